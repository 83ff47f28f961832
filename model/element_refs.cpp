// Registering the uses of an element and correcting the last record afterwards.
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "model/parser_context.h"
#include "model/well_known.h"

namespace tav {

namespace {

constexpr TRefKinds Bit(TRefKind k) noexcept {
    return RefKindBit(k);
}

void Include(TRefKinds &kinds, TRefKind k) noexcept {
    kinds |= Bit(k);
}

void Replace(TRefKinds &kinds, TRefKind from, TRefKind to) noexcept {
    if (HasRefKind(kinds, from)) kinds = (kinds & ~Bit(from)) | Bit(to);
}

} // namespace

void TAbsBaseElement::AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) {
    DoAddRef(loc, kinds, context);
}

void TAbsBaseElement::DoAddRef(TLoc loc, TRefKinds &kinds, TParserContext *c) {
    if (IsMemberOrInstance(this)) {
        const std::uint8_t ownerKind = GetTypeKind(Owner);
        if (IsA<TAbsTypedElement>(Owner) && (ownerKind == ktClass || ownerKind == ktRecord))
            Owner->SetMustKeep(true);
    }
    if (!IsDeclared()) return;

    TAbsElement *tag1 = nullptr, *tag3 = nullptr, *tag4 = nullptr;
    TUseState s;
    if (c) {
        c->GetUseState(s);
        const TCtxToken token = s.Token;
        if (token == TCtxToken::LeftBrack || (token == TCtxToken::Symbol && s.Next == TCtxToken::LeftBrack))
            Include(kinds, TRefKind::ElementFollows);
        if (token == TCtxToken::Caret || (token != TCtxToken::Assignment && s.Next == TCtxToken::Caret)) {
            if (!(token == TCtxToken::RightPar && HasRefKind(kinds, TRefKind::Typecasted)))
                Include(kinds, TRefKind::Dereferenced);
            Replace(kinds, TRefKind::Set, TRefKind::Read); // writing through a pointer reads the pointer
        }
        if (s.InLoop) Include(kinds, TRefKind::InLoop);
        if (s.InCodeType(CodeType::AnonymousMethod)) Include(kinds, TRefKind::InAnonMethod);
        if (s.InConditionalStatement) Include(kinds, TRefKind::InCondCode);
        if (s.InCodeType(CodeType::IfCondition)) Include(kinds, TRefKind::InIfCond);
        if (s.InPropertySpecifier()) Include(kinds, TRefKind::PropDeclaration);
        if (s.InCodeType(CodeType::UntilCondition)) Include(kinds, TRefKind::RepeatCond);
        if (s.InCodeType(CodeType::WhileCondition)) Include(kinds, TRefKind::WhileCond);

        if (IsStructMember(this) && SameOwner(c->CurrentDeclaration()) && c->HasSteerType()) {
            const TAbsElement *prev = c->PrevElement();
            if (prev ? !IsA<TPascalType>(prev) && !IsA<TPascalParameter>(prev) : s.Previous == TCtxToken::Dot)
                Include(kinds, TRefKind::NotSelf);
        }

        const bool read = HasRefKind(kinds, TRefKind::Read);
        bool safe = false;
        if (read) {
            if (HasRefKind(kinds, TRefKind::AlsoMemberAccess) && !IsClassKind(this))
                safe = IsRecordTyped(this) ? Refs && Refs->HasSet() : true;
            else
                safe = s.InCodeType(CodeType::SafeRead1) || s.InCodeType(CodeType::AfterAt) ||
                       s.InCodeType(CodeType::SafeRead2) || s.InDeclType(DeclType::SafeRead);
            if (!safe && IsObjectVariable(this) &&
                (token == TCtxToken::Equals || token == TCtxToken::LeftChevron ||
                 token == TCtxToken::RightChevron))
                safe = true; // a comparison reads only the reference
        }
        if (s.InCodeType(CodeType::AfterAt)) {
            Include(kinds, TRefKind::AfterAt);
            safe = true;
        }
        if (s.InCodeType(CodeType::AfterAtBeforeBrackets)) {
            Include(kinds, TRefKind::AfterAtBeforeBrackets);
            safe = true;
        }
        if (read && safe) Include(kinds, TRefKind::SafeRead);

        if (s.InCodeType(CodeType::ForInitFrom))
            Include(kinds, TRefKind::ForInit1);
        else if (s.InCodeType(CodeType::ForInitTo))
            Include(kinds, TRefKind::ForInit2);
        if (s.InCodeType(CodeType::ExceptBlock)) Include(kinds, TRefKind::InExcept);

        if (HasRefKind(kinds, TRefKind::Read)) {
            bool link = HasRefKind(kinds, TRefKind::AssignSource);
            if (!link && !IsA<TPascalConstructor>(this) && !IsExactly<TPascalType>(this) &&
                s.InAssignmentSource && c->SubprogramDepth() == 0) {
                Include(kinds, TRefKind::AssignSource);
                link = true;
            }
            if (link) {
                // A := B: the record of B points to A, and A's last record to B.
                TAbsElement *target = c->AssignmentTarget();
                tag4 = target;
                if (auto *t = As<TAbsBaseElement>(target)) {
                    c->SetAssignmentSource(this);
                    if (t->Refs && t->Refs->GetCount() > 0) {
                        TRef &r = t->Refs->LastItem();
                        if (!r.Tag4) r.Tag4 = this;
                    }
                }
            }
        }

        if ((s.InCodeType(CodeType::Brackets) || token == TCtxToken::RightBrack) &&
            token != TCtxToken::LeftBrack)
            Include(kinds, TRefKind::InBrackets);
        if (s.InAssignmentTarget) {
            Include(kinds, TRefKind::InAssignLeftSide);
            if (HasRefKind(kinds, TRefKind::Read) && HasRefKind(kinds, TRefKind::Typecasted) &&
                !HasRefKind(kinds, TRefKind::AlsoMemberAccess))
                Replace(kinds, TRefKind::Read, TRefKind::Set); // a typecast on the left of ":=" is written
        }
        if (HasRefKind(kinds, TRefKind::Set)) {
            if (s.InCodeType(CodeType::LeftSide)) Include(kinds, TRefKind::InAssignLeftSide);
            Include(kinds, TRefKind::AssignTarget);
        }
        if (s.NextIsBooleanLiteral) Include(kinds, TRefKind::Bool);
        if (IsParamPassingKinds(kinds) && !HasRefKind(kinds, TRefKind::AlsoMemberAccess)) {
            TPascalParameter *param = c->FormalParam();
            tag3 = param;
            if (param && IsExactly<TPascalVariable>(this) && MarkCreatedFreedArgument)
                MarkCreatedFreedArgument(param, kinds);
        }
        if (HasRefKind(kinds, TRefKind::Typecasted)) tag1 = c->FirstTypecast();
    }

    if (IsA<TAbsSubprog>(this)) kinds &= ~Bit(TRefKind::AssignTarget); // the name on the left is its result

    if (c) {
        const bool inIfCond = HasRefKind(kinds, TRefKind::InIfCond);
        if (s.InThenBranch && !inIfCond)
            Include(kinds, TRefKind::InIfMain);
        else if (s.InElseBranch && !inIfCond)
            Include(kinds, TRefKind::InIfElse);
        if (s.Token == TCtxToken::Dot) Include(kinds, TRefKind::AlsoMemberAccess);
    }
    EnsureRefs().AddUse(this, c ? &s : nullptr, loc, AdjustParamRefKinds(kinds), 0, tag1, nullptr, tag3,
                        tag4);
}

// ---- Queries

TLoc TAbsBaseElement::GetLastReadLoc() const noexcept {
    if (!Refs) return LocNone;
    int index;
    const TRef r = Refs->LastRead(index);
    return index >= 0 ? r.Loc : LocNone;
}

bool TAbsBaseElement::GetLastRef(TRef &ref) const noexcept {
    if (!Refs || Refs->GetCount() == 0) {
        ref = EmptyRef;
        return false;
    }
    ref = Refs->Items().back();
    return true;
}

bool TAbsBaseElement::HasWriteRefBetween(TLoc first, TLoc last) const noexcept {
    if (!Refs) return false;
    for (const TRef &r : Refs->Items())
        if (RefIsSet(r) && LocInRange(r.Loc, first, last)) return true;
    return false;
}

// ---- Corrections of the last record (nothing without one)

void TAbsBaseElement::ReplaceLastRef(const TRef &ref) {
    if (!Refs || Refs->GetCount() == 0 || ref.Loc.ModIndex == -1) return;
    Refs->SetItem(Refs->GetCount() - 1, ref);
}

void TAbsBaseElement::RemoveLastReadRef() {
    if (Refs) Refs->RemoveLastRead();
}

void TAbsBaseElement::AddKindToLastAssignment(unsigned kind) {
    if (!Refs) return;
    for (int i = Refs->GetCount() - 1; i >= 0; --i)
        if (HasRefKind(Refs->GetKinds(i), TRefKind::Set)) {
            Refs->SetKinds(i, IncludeRefKind(Refs->GetKinds(i), kind));
            return;
        }
}

void TAbsBaseElement::MarkLastRefCreated(TAbsElement *constructor, TAbsElement *classType) {
    if (!Refs || Refs->GetCount() == 0) return;
    if (classType) classType->SetFlag(TElementFlag::ClassInstantiated, true);
    const int last = Refs->GetCount() - 1;
    TRef r = Refs->GetItem(last);
    Include(r.Kinds, TRefKind::Created);
    if (constructor) r.Tag2 = constructor;
    Refs->SetItem(last, r);
}

void TAbsBaseElement::MarkLastRefFreed() {
    if (!Refs || Refs->GetCount() == 0) return;
    const int last = Refs->GetCount() - 1;
    TRef r = Refs->GetItem(last);
    if (IsParamPassingKinds(r.Kinds)) {
        r.Kinds &= ~Bit(TRefKind::AlsoMemberAccess);
        r.Tag2 = nullptr;
    } else {
        Include(r.Kinds, TRefKind::Freed);
    }
    Refs->SetItem(last, r);
}

void TAbsElement::SetForLoopVar(bool on) {
    SetFlag(TElementFlag::ForLoopVar, on);
    if (!on) return;
    auto *base = As<TAbsBaseElement>(this);
    if (!base || !base->Refs || base->Refs->GetCount() == 0) return;
    const int last = base->Refs->GetCount() - 1;
    TRefKinds kinds = base->Refs->GetKinds(last);
    if (HasRefKind(kinds, TRefKind::Read)) {
        Replace(kinds, TRefKind::Read, TRefKind::Set);
        base->Refs->SetKinds(last, kinds);
    }
}

} // namespace tav
