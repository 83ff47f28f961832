// What the element model reads of the parser's state while references are registered. The parser's
// context implements it; tests use a small fake.
#pragma once

#include <cstdint>

#include "model/locations.h"

namespace tav {

// Code types the parser pushes while it reads a statement (those the model asks about).
namespace CodeType {
constexpr std::uint8_t FinalizationSection = 5;
constexpr std::uint8_t InitializationSection = 20;
} // namespace CodeType

class TParserContext {
public:
    virtual ~TParserContext() = default;
    // The location of the last identifier token read.
    virtual TLoc LastIdentLoc() const = 0;
    // Whether the code type is on the code-type stack.
    virtual bool InCodeType(std::uint8_t code) const = 0;
    // The sequence number of the statement being parsed.
    virtual std::uint8_t StatSeqNo() const = 0;
};

} // namespace tav
