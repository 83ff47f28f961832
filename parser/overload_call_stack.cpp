#include "parser/overload_call_stack.h"

#include <charconv>

#include "source/numeric_evaluator.h"

namespace tav {

namespace {

template <class T> bool ReadWhole(std::string_view text, T &value) {
    const char *first = text.data(), *last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last;
}

} // namespace

void TOverloadCallParam::SetValueText(std::string_view text) {
    bool error = false;
    if (Kind == ArgKind::Integer) {
        if (ReadWhole(text, IntValue)) return;
        const std::int64_t value = EvaluateIntExpression(text, error);
        IntValue = error ? 0 : value;
    } else if (Kind == ArgKind::Float) {
        if (ReadWhole(text, FloatValue)) return;
        const double value = EvaluateFloatExpression(text, error);
        FloatValue = error ? 0 : value;
    }
}

std::unique_ptr<TOverloadCall> TOverloadCallsStack::Pop() {
    if (FCalls.empty()) return nullptr;
    std::unique_ptr<TOverloadCall> call = std::move(FCalls.back());
    FCalls.pop_back();
    return call;
}

bool TOverloadCallsStack::Contains(const TAbsElement *routine, const TAbsElement *caller) const noexcept {
    for (auto it = FCalls.rbegin(); it != FCalls.rend(); ++it)
        if ((*it)->Routine == routine && (*it)->Caller == caller) return true;
    return false;
}

} // namespace tav
