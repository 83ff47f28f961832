// Follows the parser's tokens and hands selected expressions (conditions, assignment sources, bounds,
// constant and default values, arguments, indexes) to the build's expression manager. It records only
// while the manager's recording switch is on; nothing turns that switch on, so in every build Start
// returns at once and every other operation leaves the state as it is.
#pragma once

#include <cstdint>

#include "model/locations.h"
#include "source/const_expressions.h"

namespace tav {

class TAbsElement;
class TExprManager;
class TPContext;

class TExprRecorder {
public:
    explicit TExprRecorder(TPContext &context) : Context(context) {}
    TExprRecorder(const TExprRecorder &) = delete;
    TExprRecorder &operator=(const TExprRecorder &) = delete;

    // Kinds are the expression kinds (ekArrHiDec .. ekWhileCond).
    void Start(TExprKind kind);
    void Stop();
    // Around an anonymous method: stops a running recording and holds off new ones until Resume.
    void Suspend();
    void Resume() noexcept { Suspended = false; }
    void ElementResolved(TAbsElement *element);
    // Hands a token text to the manager while recording.
    void AddToken(std::string_view text);
    // While recording, the last pending token bound to `oldElement` gets `newElement`.
    void ReplaceElement(TAbsElement *oldElement, TAbsElement *newElement);

    TPContext &Context;
    TAbsElement *PendingElement = nullptr;
    TAbsElement *OwnerElement = nullptr;
    std::int32_t PendingRefIndex = -1;
    TLoc StartLoc = LocNone;
    TExprKind Kind = ekNone;
    bool Recording = false;
    TBaseExpression *CurrentExpression = nullptr;
    std::int32_t ExpressionIndex = 0;
    bool Suspended = false;

private:
    // The build's manager; nil without one.
    static TExprManager *Manager() noexcept;
    bool Make(std::int32_t level, TAbsElement *owner);
    void Stamp(TAbsElement *element, std::int32_t refIndex);
    void StampLast(TAbsElement *element);
    // Stamps the element's references on the start line, from the last back to the first earlier line.
    void StampAtStart(TAbsElement *element);
};

} // namespace tav
