// The module loader and line pre-pass on arbitrary bytes: encodings, include directives, comments,
// conditional compilation and $IF expressions. The unit's folder holds an include file.
#include "fuzz_support.h"
#include "model/analysis_globals.h"
#include "model/element_pools.h"
#include "foundation/string_loc_array.h"
#include "source/code_lines.h"
#include "source/directive_handler.h"
#include "source/source_module.h"

using namespace tav;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::WriteProjectFixtures();
    static const std::uint8_t targets[] = {0, 2, 7, 20, 96, 119};
    const std::string path = fuzz::WriteInput("Unit1.pas", fuzz::Bytes(data, size));

    ResetObjectPools();
    auto context = std::make_unique<TAnalysisGlobals>();
    AnalysisGlobals = context.get();
    context->TargetCode = targets[size % 6];
    TStringList switches(dupIgnore, true);
    switches.Add("H+");
    TStringList undefined, defined, falseConds, trueConds;
    TStringLocArray redefined{true}, repeated{true};
    TDirectiveReportLists lists{&undefined, &defined, &falseConds, &trueConds, &redefined, &repeated};
    auto handler = std::make_unique<TDirectiveHandler>("DEBUG;MSWINDOWS", switches,
                                                       "CompilerVersion=35;RTLVersion=35", lists);
    fuzz::ExpectingOwnErrors([&] {
        TSourceModule &module = *TSourceModule::Create(0, TModuleKind::Unit, handler.get(), "Unit1", path,
                                                        fuzz::Scratch().Path().string());
        module.Files.Add(path);
        module.FileCount = 1;
        module.LoadSource(path, false);
        module.Lines->Preprocess();
    });
    context.reset();
    AnalysisGlobals = nullptr;
    handler.reset();
    ResetObjectPools();
    return 0;
}
