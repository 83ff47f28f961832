// The exception classes every subsystem raises and catches.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tav {

// Base of all our errors: a message that handlers may extend before they rethrow with `throw;`.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const char *what() const noexcept override { return FMessage.c_str(); }
    const std::string &Message() const noexcept { return FMessage; }
    void SetMessage(std::string message) { FMessage = std::move(message); }
    void AppendMessage(std::string_view text) { FMessage += text; }

private:
    std::string FMessage;
};

// The message is already the complete text for the user.
class EOwnHandledError : public Exception {
public:
    using Exception::Exception;
};

// A syntax error of the analysed code; the message is the complete error text. The source module
// appends " in " and its name before passing it on.
class EParserError : public EOwnHandledError {
public:
    using EOwnHandledError::EOwnHandledError;
};

// The build was stopped by the user.
class ECancelled : public Exception {
public:
    ECancelled() : Exception("Cancelled by user") {}
    using Exception::Exception;
};

// Index outside a checked list: "List index out of bounds (%d)".
class EListError : public Exception {
public:
    using Exception::Exception;
};

// Errors of the string list (duplicates, sorted-list operations).
class EStringListError : public Exception {
public:
    using Exception::Exception;
};

// A fixed-size container ran out of room.
class EOverflowError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be read, written or decoded.
class EFileError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace tav
