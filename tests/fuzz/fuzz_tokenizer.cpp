// The tokenizers on arbitrary bytes: each flavour and target comes to the end of the text, one token
// at least per byte read.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "parser/keywords.h"
#include "parser/tokenizer.h"

using namespace tav;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The flavour and target come from the length, so that every byte of the input is text.
    static const std::uint8_t targets[] = {0, 20, 120};
    const std::uint8_t target = targets[(size / 3) % 3];
    InitKeywordsForTarget(target);
    std::unique_ptr<TAnsiTokenizer> tokenizer;
    switch (size % 3) {
    case 0: tokenizer = std::make_unique<TAnsiTokenizer>(target); break;
    case 1: tokenizer = std::make_unique<TUTF8Tokenizer>(target); break;
    default: tokenizer = std::make_unique<TUTF8DisplayTokenizer>(target); break;
    }
    tokenizer->SourceName = "Fuzz";
    TMemoryByteSource source(fuzz::Bytes(data, size));
    fuzz::ExpectingOwnErrors([&] {
        tokenizer->Reset(source);
        std::string text;
        TToken kind;
        TKeywordCode keyword;
        std::size_t count = 0;
        do {
            tokenizer->NextToken(kind, keyword, text);
            if (++count > size + 2) std::abort(); // no progress
        } while (kind != TToken::toEndOfFile);
    });
    return 0;
}
