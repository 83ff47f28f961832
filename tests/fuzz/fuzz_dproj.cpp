// The IDE project-file reader on arbitrary bytes, for a target whose platform groups it reads.
#include "fuzz_support.h"
#include "foundation/string_list.h"
#include "project/ide_project_reader.h"

using namespace tav;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const int targets[] = {119, 96, 20, 2};
    const std::string path = fuzz::WriteInput("Fuzz.dproj", fuzz::Bytes(data, size));
    fuzz::ExpectingOwnErrors([&] {
        TStringList switches;
        TDelphiProjectReader reader(targets[size % 4]);
        reader.Switches = &switches;
        reader.LoadFromFile(path);
    });
    fuzz::ExpectingOwnErrors([&] { (void)ReadDprojMainSource(path); });
    return 0;
}
