// The binary form reader on arbitrary bytes: a readable stream gives form text, anything else its read
// error.
#include "fuzz_support.h"
#include "parser/binary_form_reader.h"

using namespace tav;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    (void)TestFormStreamFormat(bytes);
    fuzz::ExpectingOwnErrors([&] { (void)BinaryFormToText(bytes); });
    return 0;
}
