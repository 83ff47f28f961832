// Form files come in two kinds: the text form ("object Form1: TForm1" ... "end") and the binary component
// stream, usually wrapped in a resource header. This reader turns a binary form into the text form that the
// IDE writes, so that both kinds go through the one form parser and give the same form lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/exceptions.h"

namespace tav {

// What a form file holds, judged from its first bytes.
enum class TFormStreamFormat : std::uint8_t {
    Unknown = 0,
    Binary = 1,   // a component stream, bare ("TPF0") or behind a resource header
    Text = 2,     // form text starting with object, inherited or inline
    Utf8Text = 3, // form text behind a UTF-8 byte-order mark
};

TFormStreamFormat TestFormStreamFormat(std::string_view bytes) noexcept;

// The value types of the component stream, by their byte in the stream.
enum class TFormValueType : std::uint8_t {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,
    Int64 = 19,
    Utf8String = 20,
    Double = 21,
};

// Prefix flags of an object in the stream (high nibble 0xF marks the prefix byte).
inline constexpr std::uint8_t kFormFlagInherited = 0x01;
inline constexpr std::uint8_t kFormFlagChildPos = 0x02;
inline constexpr std::uint8_t kFormFlagInline = 0x04;

// The signature that starts every component stream.
inline constexpr std::string_view kFormSignature = "TPF0";

// Deepest nesting of objects, lists and collections that a binary form may have.
inline constexpr int kMaxFormNesting = 256;

// A binary form that cannot be read: truncated, corrupt or beyond the reader's limits.
class EFormReadError : public Exception {
public:
    using Exception::Exception;
};

// The form text (UTF-8, lines ended by CR LF) of a binary form: either a resource with its header or a bare
// component stream. Raises EFormReadError when the data is not a readable binary form.
std::string BinaryFormToText(std::string_view bytes);

} // namespace tav
