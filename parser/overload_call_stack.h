// The open calls of overloaded routines whose arguments are still being read: per call the routine its
// name resolved to, the declaration it stands in, and a description of every argument, from which the
// overload is chosen once the argument list is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/locations.h"

namespace tav {

class TAbsElement;

// What an argument is.
namespace ArgKind {
constexpr std::uint8_t Unknown = 0;
constexpr std::uint8_t SetConstructor = 1;
constexpr std::uint8_t Element = 2;
constexpr std::uint8_t Integer = 3;
constexpr std::uint8_t Float = 4;
constexpr std::uint8_t AnsiString = 5;
constexpr std::uint8_t UnicodeString = 6;
} // namespace ArgKind

class TOverloadCallParam {
public:
    explicit TOverloadCallParam(TLoc loc) : Loc(loc) {}

    void AddElement(TAbsElement *element, int refCount) {
        Elements.push_back(element);
        RefCounts.push_back(refCount);
    }
    // Reads the value of an integer or float literal; a text that is no number is evaluated as a
    // constant expression, and a text that is neither gives 0. Floats are read with "." whatever the
    // locale. Other kinds are left alone.
    void SetValueText(std::string_view text);

    std::uint8_t Kind = ArgKind::Unknown;
    double FloatValue = 0;
    std::int64_t IntValue = 0;
    TLoc Loc;
    std::vector<TAbsElement *> Elements; // the elements met in the argument, in order (not owned)
    std::vector<int> RefCounts;          // each element's reference count when it was added
    TAbsElement *ArgType = nullptr;
};

class TOverloadCall {
public:
    TOverloadCall(TAbsElement *routine, TAbsElement *caller) : Caller(caller), Routine(routine) {}

    TAbsElement *Caller;
    TAbsElement *Routine;
    std::vector<std::unique_ptr<TOverloadCallParam>> Params;
};

// Owns its calls; the overload selection takes the call it pops with Pop.
class TOverloadCallsStack {
public:
    void Push(std::unique_ptr<TOverloadCall> call) { FCalls.push_back(std::move(call)); }
    std::unique_ptr<TOverloadCall> Pop();
    TOverloadCall *Peek() const noexcept { return FCalls.empty() ? nullptr : FCalls.back().get(); }
    int Count() const noexcept { return static_cast<int>(FCalls.size()); }
    // A call with exactly this routine and this caller is open.
    bool Contains(const TAbsElement *routine, const TAbsElement *caller) const noexcept;

private:
    std::vector<std::unique_ptr<TOverloadCall>> FCalls;
};

} // namespace tav
