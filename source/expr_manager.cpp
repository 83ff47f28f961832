#include "source/expr_manager.h"

#include "foundation/text.h"
#include "model/code_element.h"

namespace tav {

TExprManager::TExprManager() {
    Expressions.push_back(std::make_unique<TBaseExpression>(LocNone, ekNone));
}

TExprManager::~TExprManager() {
    while (!Expressions.empty())
        Expressions.pop_back();
}

void TExprManager::AddToken(std::string_view text) {
    if (!text.empty()) PendingTokens.Add(text);
}

void TExprManager::RemoveLastToken() {
    if (PendingTokens.Any()) PendingTokens.Delete(PendingTokens.Count() - 1);
}

void TExprManager::BindIdentifier(TAbsElement *element) {
    if (!element) return;
    std::string name = element->GetName();
    for (int i = PendingTokens.Count() - 1; i >= 0; --i) {
        if (SameTextAscii(PendingTokens[i], name)) {
            PendingTokens.PutObject(i, element);
            return;
        }
    }
}

TBaseExpression *TExprManager::CreateExpression(TLoc loc, TExprKind kind, int level, TAbsElement *owner,
                                                bool flag) {
    if (!PendingTokens.Any()) return nullptr;
    for (int i = PendingTokens.Count() - 1; i >= 0; --i)
        if (SameTextAscii(PendingTokens[i], "end")) PendingTokens.Delete(i);
    std::unique_ptr<TBaseExpression> expression;
    int count = PendingTokens.Count();
    if (count == 1 || count == 2)
        expression = CreateLiteralExpression(PendingTokens[0], count == 2 ? PendingTokens[1] : "", loc, kind);
    if (!expression) {
        std::vector<TExpression::TToken> tokens;
        for (const TStringItem &item : PendingTokens)
            tokens.push_back({item.Text, static_cast<TAbsElement *>(item.Object)});
        expression = std::make_unique<TExpression>(loc, kind, tokens);
    }
    if (flag) expression->Flags |= efParserFlag;
    expression->Owner = owner;
    expression->Level = std::int16_t(level);
    if (!owner && level > 0) {
        for (std::size_t i = Expressions.size() - 1; i >= 1; --i) {
            if (Expressions[i]->Level == level - 1) {
                expression->Owner = Expressions[i]->Owner;
                break;
            }
        }
    }
    expression->Id = int(Expressions.size());
    Expressions.push_back(std::move(expression));
    PendingTokens.Clear();
    return Expressions.back().get();
}

} // namespace tav
