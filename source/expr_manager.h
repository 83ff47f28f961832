// The constant expressions of a build; a reference's expression index indexes its list. The parser's
// recorder feeds the manager token by token and asks it to create an expression at the end of each place
// where a constant value matters. Recording is never switched on in this system, so a build's list holds
// only the placeholder at index 0.
#pragma once

#include "foundation/string_list.h"
#include "source/const_expressions.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tav {

class TExprManager {
public:
    TExprManager();
    ~TExprManager();
    TExprManager(const TExprManager &) = delete;
    TExprManager &operator=(const TExprManager &) = delete;

    int IsRecording() const { return RecordingEnabled; }
    const std::vector<std::unique_ptr<TBaseExpression>> &GetExpressions() const { return Expressions; }
    const TStringList &GetTokens() const { return PendingTokens; }

    // Appends a non-empty token text.
    void AddToken(std::string_view text);
    void RemoveLastToken();
    // The last pending token named like the element gets it as its object.
    void BindIdentifier(TAbsElement *element);
    // Makes an expression of the pending tokens (nil when there are none) and records it.
    TBaseExpression *CreateExpression(TLoc loc, TExprKind kind, int level, TAbsElement *owner, bool flag);

    TStringList PendingTokens; // each object the element bound to the token
    std::vector<std::unique_ptr<TBaseExpression>> Expressions;
    int RecordingEnabled = 0;
};

} // namespace tav
