// A whole build whose main unit is the input, with the real parser: the folder also holds a used unit
// and an include file, so that input naming them reaches across modules.
#include "fuzz_support.h"

using namespace tav;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    fuzz::WriteProjectFixtures();
    static const std::uint8_t targets[] = {119, 20, 7, 96, 2, 0};
    fuzz::WriteInput("Main.pas", fuzz::Bytes(data, size));
    fuzz::ParseProject("Main.pas", targets[size % 6]);
    return 0;
}
