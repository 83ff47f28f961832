// Shared pieces of the fuzz targets: a scratch folder that lives as long as the process, input files
// written into it, and the small project the analysis targets run on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "source/module_parser.h"
#include "parser/module_code_parser.h"

namespace tav::fuzz {

inline std::string_view Bytes(const std::uint8_t *data, std::size_t size) {
    return {reinterpret_cast<const char *>(data), size};
}

// The scratch folder of the process.
inline const test_support::TTempFolder &Scratch() {
    static test_support::TTempFolder folder;
    return folder;
}

// Writes `bytes` as the file `name` of the scratch folder and returns its path.
inline std::string WriteInput(const std::string &name, std::string_view bytes) {
    const std::string path = Scratch() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Runs `body`; our own errors are the expected outcome of bad input, anything else escapes and is a
// finding.
template <typename F> void ExpectingOwnErrors(F &&body) {
    try {
        body();
    } catch (const Exception &) {
    }
}

// The fixed files beside the fuzzed one: a used unit with a class, and an include file. Written once per
// process; later calls do nothing.
inline void WriteProjectFixtures() {
    static bool written = false;
    if (written) return;
    written = true;
    Scratch().Write("Used.pas", "unit Used;\ninterface\n{$I Inc.inc}\ntype\n  TBase = class\n"
                                "    procedure Run; virtual;\n    property Count: Integer read FCount;\n"
                                "  private\n    FCount: Integer;\n  end;\n  TPoint = record X, Y: Integer; end;\n"
                                "function Twice(A: Integer): Integer;\nimplementation\n"
                                "procedure TBase.Run; begin end;\n"
                                "function Twice(A: Integer): Integer; begin Result := A * 2; end;\nend.\n");
    Scratch().Write("Inc.inc", "{$IFNDEF INC_SEEN}{$DEFINE INC_SEEN}\nconst IncValue = 3;\n{$ENDIF}\n");
}

// A whole build of the main file `mainFile` of the scratch folder with the real parser, then `after` on
// the parsed build; the build's own errors are expected.
inline void ParseProject(const std::string &mainFile, std::uint8_t target,
                         const std::function<void(TCodeHandler &)> &after = nullptr) {
    static const bool parserSet = [] {
        UseCodeParserForModules();
        return true;
    }();
    (void)parserSet;
    TParserOptions options;
    options.TargetCode = target;
    options.Path = Scratch() / mainFile;
    options.ProjSettingsMode = false;
    options.IdExcludeDirs.clear();
    ExpectingOwnErrors([&] {
        TCodeHandler handler;
        std::string config;
        handler.Prepare("", config, options);
        handler.Parse();
        if (after) after(handler);
    });
}

} // namespace tav::fuzz
