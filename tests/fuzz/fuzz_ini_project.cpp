// The ini-file reader and the loading of a project file on arbitrary bytes; the loaded options are
// saved and loaded again.
#include "fuzz_support.h"
#include "project/ini_file.h"
#include "project/project_options.h"

using namespace tav;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string path = fuzz::WriteInput("Fuzz.twk", fuzz::Bytes(data, size));
    fuzz::ExpectingOwnErrors([&] {
        TExtendedIniFile ini(path);
        (void)ini.ReadString("Project", "Path", "");
        (void)ini.ReadInteger("Options", "TargetCode", 0);
        (void)ini.ReadBool("Options", "Reported", false);
        (void)ini.ReadNumberedList("Parser", "Define");
        (void)ini.GetText();
    });
    fuzz::ExpectingOwnErrors([&] {
        TDsProjectOptionsHandler options(path, false);
        options.Load();
        options.FileName = fuzz::Scratch() / "Saved.twk";
        options.Save();
        TDsProjectOptionsHandler again(options.FileName, false);
        again.Load();
    });
    return 0;
}
