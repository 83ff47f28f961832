#include "parser/expression_recorder.h"

#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "parser/parser_context.h"
#include "source/expr_manager.h"

namespace tav {

namespace {

int RefCount(const TAbsElement *element) noexcept {
    const auto *base = As<TAbsBaseElement>(element);
    return base && base->Refs ? base->Refs->GetCount() : 0;
}

} // namespace

TExprManager *TExprRecorder::Manager() noexcept {
    return AnalysisGlobals ? AnalysisGlobals->ExprManager.get() : nullptr;
}

void TExprRecorder::Start(TExprKind kind) {
    TExprManager *manager = Manager();
    if (Recording || Suspended || !manager || manager->IsRecording() == 0) return;
    Recording = true;
    StartLoc = Context.ParserLocation();
    PendingElement = nullptr;
    PendingRefIndex = 0;
    const bool continues = (Kind == ekIdx && kind == ekIdx) || (Kind == ekArrHiDec && kind == ekArrLoDec) ||
                           (Kind == ekAssFor && kind == ekToCond);
    if (!continues) {
        if (kind != ekParam) OwnerElement = nullptr;
        CurrentExpression = nullptr;
        ExpressionIndex = 0;
    }
    Kind = kind;
}

void TExprRecorder::Suspend() {
    Stop();
    Suspended = true;
}

void TExprRecorder::AddToken(std::string_view text) {
    if (Recording)
        if (TExprManager *manager = Manager()) manager->AddToken(text);
}

void TExprRecorder::ReplaceElement(TAbsElement *oldElement, TAbsElement *newElement) {
    TExprManager *manager = Manager();
    if (!Recording || !manager) return;
    TStringList &tokens = manager->PendingTokens;
    for (int i = tokens.Count() - 1; i >= 0; --i)
        if (tokens.GetObject(i) == oldElement) {
            tokens.PutObject(i, newElement);
            return;
        }
}

bool TExprRecorder::Make(std::int32_t level, TAbsElement *owner) {
    TExprManager *manager = Manager();
    CurrentExpression = manager->CreateExpression(StartLoc, Kind, level, owner, Context.Reported);
    ExpressionIndex = static_cast<std::int32_t>(manager->GetExpressions().size()) - 1;
    if (!CurrentExpression) return false;
    CurrentExpression->Structure = Context.InnermostStructure();
    if (CurrentExpression->IsExpression())
        for (TAbsElement *element : static_cast<TExpression *>(CurrentExpression)->TokenObjects)
            if (element) StampAtStart(element);
    return true;
}

void TExprRecorder::Stamp(TAbsElement *element, std::int32_t refIndex) {
    auto *base = As<TAbsBaseElement>(element);
    if (!base || !base->Refs || refIndex < 0 || refIndex >= base->Refs->GetCount()) return;
    TRef r = base->Refs->GetItem(refIndex);
    if (r.ExprIndex != 0) {
        if (Kind == ekIdx)
            (r.Reserved1 == 0 ? r.Reserved1 : r.Reserved2) = ExpressionIndex;
        else if (Kind == ekToCond) {
            if (r.Reserved1 == 0)
                r.Reserved1 = ExpressionIndex;
            else if (r.Reserved2 == 0)
                r.Reserved2 = ExpressionIndex;
        }
    } else {
        r.ExprIndex = ExpressionIndex;
        if (Kind == ekIdx) {
            TAbsElement *other =
                Context.CurrentElement == element ? Context.PreviousElement : Context.CurrentElement;
            auto *o = As<TAbsBaseElement>(other);
            if (o && o->Refs && o->Refs->GetCount() > 0) {
                const int last = o->Refs->GetCount() - 1;
                TRef l = o->Refs->GetItem(last);
                if (l.Has(TRefKind::ElementFollows) && l.ExprIndex == 0) {
                    l.ExprIndex = ExpressionIndex;
                    o->Refs->SetItem(last, l);
                }
            }
        }
    }
    base->Refs->SetItem(refIndex, r);
}

void TExprRecorder::StampLast(TAbsElement *element) {
    if (const int n = RefCount(element)) Stamp(element, n - 1);
}

void TExprRecorder::Stop() {
    TExprManager *manager = Manager();
    if (!Recording || !manager) return;
    Recording = false;
    manager->RemoveLastToken();
    const bool commaOrIndexFollows = Context.CommaOrIndexFollows();
    auto appendTo = [&](auto member) {
        for (TAbsElement *e : Context.DeclarationList)
            if (auto *typed = As<TAbsTypedElement>(e)) (typed->*member).push_back(CurrentExpression);
    };
    switch (Kind) {
    case ekAss:
    case ekAssFor:
        if (Make(0, PendingElement) && PendingElement) {
            if (PendingRefIndex != -1) Stamp(PendingElement, PendingRefIndex);
            if (Kind == ekAss) OwnerElement = PendingElement;
            if (!commaOrIndexFollows) PendingElement = nullptr;
        }
        break;
    case ekDefParam: {
        TAbsElement *first = Context.DeclarationList.empty() ? nullptr : Context.DeclarationList.front();
        auto *firstBase = As<TAbsBaseElement>(first);
        if (Make(Context.CurrentArgIndex(), firstBase ? firstBase->SubprogOwner : nullptr) && firstBase) {
            if (auto *typed = As<TAbsTypedElement>(first)) typed->Expressions.push_back(CurrentExpression);
            if (firstBase->SubprogOwner) OwnerElement = firstBase->SubprogOwner;
        }
        break;
    }
    case ekIdx:
        if (PendingElement && PendingRefIndex != -1) Stamp(PendingElement, PendingRefIndex);
        if (Make(0, OwnerElement)) {
            StampLast(OwnerElement);
            if (PendingElement && PendingRefIndex != -1) Stamp(PendingElement, PendingRefIndex);
            if (!OwnerElement) OwnerElement = PendingElement;
            if (!commaOrIndexFollows) PendingElement = nullptr;
        }
        break;
    case ekParam:
        Make(Context.CurrentArgIndex(), Context.CurrentCall());
        break;
    case ekToCond:
        if (Make(0, PendingElement)) StampLast(OwnerElement);
        break;
    case ekArrHiDec:
        if (Make(0, PendingElement)) appendTo(&TAbsTypedElement::HighArray);
        break;
    case ekArrLoDec:
        if (Make(0, PendingElement)) appendTo(&TAbsTypedElement::LowArray);
        break;
    case ekConDec:
        if (Make(0, PendingElement)) appendTo(&TAbsTypedElement::Expressions);
        break;
    default:
        Make(0, PendingElement);
        break;
    }
}

void TExprRecorder::ElementResolved(TAbsElement *element) {
    TExprManager *manager = Manager();
    if (!manager) return;
    if (Recording) {
        switch (Kind) {
        case ekAss:
        case ekAssFor:
        case ekIdx:
            if (!manager->GetTokens().Any()) {
                PendingElement = element;
                PendingRefIndex = RefCount(element) - 1;
            } else {
                manager->BindIdentifier(element);
            }
            break;
        case ekDefParam:
        case ekParam:
            manager->BindIdentifier(element);
            if (!manager->GetTokens().Any() && IsA<TAbsSubprog>(element)) OwnerElement = element;
            break;
        default:
            manager->BindIdentifier(element);
            break;
        }
    }
    if (Kind == ekAssFor) OwnerElement = element;
    if (CurrentExpression && CurrentExpression->IsExpression()) {
        static_cast<TExpression *>(CurrentExpression)->BindIdentifier(element);
        StampAtStart(element);
        CurrentExpression = nullptr;
        ExpressionIndex = 0;
    }
}

void TExprRecorder::StampAtStart(TAbsElement *element) {
    auto *base = As<TAbsBaseElement>(element);
    if (!base || !base->Refs) return;
    for (int i = base->Refs->GetCount() - 1; i >= 0; --i) {
        const TLoc loc = base->Refs->GetItem(i).Loc;
        if (loc == StartLoc)
            Stamp(element, i);
        else if (loc.ModIndex == StartLoc.ModIndex && loc.Line < StartLoc.Line)
            break;
    }
}

} // namespace tav
