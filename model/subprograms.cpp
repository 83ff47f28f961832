// Routines (parameters, calls, counts, result, signature, uses) and their parameters.
#include <algorithm>

#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "model/parser_context.h"
#include "model/source_locator.h"

namespace tav {

// ---- Copying

void TAbsSubprog::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                         TParserContext *context) {
    const auto *src = As<TAbsSubprog>(&source);
    if (!src) throw EInvalidCast();
    TAbsBaseElement::Assign(source, objectHandler, newLoc, context);
    WorkCounters = src->WorkCounters;
    if (!src->CalledBy.empty()) {
        CalledBy = src->CalledBy;
        CalledByIndex.reset();
    }
    if (!src->Calls.empty()) {
        Calls = src->Calls;
        CallsIndex.reset();
    }
    CodeBeginsLoc = src->CodeBeginsLoc;
    CodeEndsLoc = src->CodeEndsLoc;
    DllNameIndex = src->DllNameIndex;
    DecisionPoints = src->DecisionPoints;
    ImplementationBeginsLoc = src->ImplementationBeginsLoc;
    NumLocalSubprogs = src->NumLocalSubprogs;
    Params.insert(Params.end(), src->Params.begin(), src->Params.end()); // the same parameter elements
}

void TPascalFunction::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                             TParserContext *context) {
    const auto *src = As<TPascalFunction>(&source);
    if (!src) throw EInvalidCast();
    TAbsSubprog::Assign(source, objectHandler, newLoc, context);
    if (src->CalledAsProc && src->CalledAsProc->GetCount() > 0) CalledAsProc = std::make_unique<TRefList>(4);
    ResultVar->SetPasType(src->ResultVar->PasType);
}

void TPascalStrucProcedure::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                                   TParserContext *context) {
    TPascalProcedure::Assign(source, objectHandler, newLoc, context);
    if (const auto *src = As<TPascalStrucProcedure>(&source))
        ImplInterfaceProcedure = src->ImplInterfaceProcedure;
}

void TPascalStrucFunction::Assign(const TAbsElement &source, TObjectHandler *objectHandler, TLoc newLoc,
                                  TParserContext *context) {
    TPascalFunction::Assign(source, objectHandler, newLoc, context);
    if (const auto *src = As<TPascalStrucFunction>(&source))
        ImplInterfaceFunction = src->ImplInterfaceFunction;
}

// ---- Parameters and calls

int TAbsSubprog::GetDefaultParamCount() const noexcept {
    int n = 0;
    for (auto it = Params.rbegin(); it != Params.rend() && (*it)->HasDefaultParam(); ++it)
        ++n;
    return n;
}

int TAbsSubprog::GetRequiredParamCount() const noexcept {
    return static_cast<int>(std::count_if(Params.begin(), Params.end(),
                                          [](const TPascalParameter *p) { return !p->HasDefaultParam(); }));
}

bool TAbsSubprog::AcceptsArgCount(int n) const noexcept {
    if (GetDefaultParamCount() == 0) return n == GetParamCount();
    return GetRequiredParamCount() <= n && n <= GetParamCount();
}

bool TAbsSubprog::IsOnlyCalledBySelf() const noexcept {
    return !CalledBy.empty() &&
           std::all_of(CalledBy.begin(), CalledBy.end(), [this](const TAbsSubprog *s) { return s == this; });
}

namespace {

// Whether `list` holds `s`. A short list is scanned; a long one is looked up in its index, which first
// takes in what was appended since. A list shorter than what was indexed was replaced behind the index's
// back: the index starts again.
bool ListHolds(const std::vector<TAbsSubprog *> &list, std::unique_ptr<TAbsSubprog::TListIndex> &index,
               const TAbsSubprog *s) {
    constexpr std::size_t ScanLimit = 16;
    if (list.size() <= ScanLimit) return std::find(list.begin(), list.end(), s) != list.end();
    if (!index || index->Indexed > list.size()) index = std::make_unique<TAbsSubprog::TListIndex>();
    for (; index->Indexed < list.size(); ++index->Indexed)
        index->Entries.insert(list[index->Indexed]);
    return index->Entries.count(s) != 0;
}

// Appends to a call list, starting it with room for a few entries rather than growing it one by one.
void AppendCall(std::vector<TAbsSubprog *> &list, TAbsSubprog *s) {
    if (list.capacity() == 0) list.reserve(4);
    list.push_back(s);
}

} // namespace

void TAbsSubprog::AddCall(TAbsSubprog *callee) {
    if (!callee) return;
    if (!ListHolds(Calls, CallsIndex, callee)) AppendCall(Calls, callee);
    if (!ListHolds(callee->CalledBy, callee->CalledByIndex, this)) AppendCall(callee->CalledBy, this);
}

int TAbsSubprog::GetCodeLineCount() const {
    if (IsLocNone(CodeBeginsLoc) || IsLocNone(CodeEndsLoc)) return -1;
    return ModuleCodeLineCount(CodeBeginsLoc.ModIndex, CodeBeginsLoc.Line, CodeEndsLoc.Line);
}

int TAbsSubprog::GetDecisionPoints() const {
    if (CodeEndsLoc.Line == -1) return 0;
    int points = DecisionPoints;
    if (GetCodeLineCount() >= 3 && !HasDirective(Directives, TDirective::External)) ++points;
    return points;
}

bool ImplementsInterfaceMethod(const TAbsElement *m) noexcept {
    if (IsExactly<TPascalStrucProcedure>(m))
        return static_cast<const TPascalStrucProcedure *>(m)->ImplInterfaceProcedure != nullptr;
    if (IsExactly<TPascalStrucFunction>(m))
        return static_cast<const TPascalStrucFunction *>(m)->ImplInterfaceFunction != nullptr;
    return false;
}

// ---- Locations and names

bool TAbsSubprog::ContainsLoc(TLoc loc) const noexcept {
    if (TAbsElement::ContainsLoc(loc)) return true;
    return IsImplemented() && loc.ModIndex == ImplementationBeginsLoc.ModIndex &&
           loc.ModIndex == CodeEndsLoc.ModIndex && ImplementationBeginsLoc.Line <= loc.Line &&
           loc.Line <= CodeEndsLoc.Line;
}

std::string TModuleBlock::GetFullName() const {
    switch (GetBlockKind()) {
    case Ord(TElementFlag::Main_Block):
        return "main block";
    case Ord(TElementFlag::Init_Block):
        return "initialization";
    case Ord(TElementFlag::Final_Block):
        return "finalization";
    default:
        return {};
    }
}

TAbsElement *TPascalFunction::GetSteeringType() const {
    return ResultVar->GetBottomType();
}

// ---- Signatures

bool TAbsSubprog::HasSameSignature(const TAbsSubprog *other) const {
    if (!other || other->NameId != NameId || other->GetParamCount() != GetParamCount()) return false;
    for (std::size_t i = 0; i < Params.size(); ++i) {
        const TPascalParameter *a = Params[i], *b = other->Params[i];
        if (a->GetParamKind() != b->GetParamKind() || a->PasType != b->PasType ||
            a->PasTypeKind != b->PasTypeKind || a->BaseType != b->BaseType ||
            a->BaseTypeKind != b->BaseTypeKind)
            return false;
    }
    return true;
}

bool TPascalFunction::HasSameSignature(const TAbsSubprog *other) const {
    if (!TAbsSubprog::HasSameSignature(other)) return false;
    const auto *f = As<TPascalFunction>(other);
    return f && f->ResultVar->PasTypeKind == ResultVar->PasTypeKind &&
           f->ResultVar->PasType == ResultVar->PasType;
}

// ---- Uses

void TAbsSubprog::AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) {
    if (HasRefKind(kinds, TRefKind::Set)) return;
    if (context && !IsImplemented() && context->SectionCode() != 1 && context->DeclarationStackEmpty())
        return;
    TAbsBaseElement::AddRef(loc, kinds, context);
}

void TPascalFunction::AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) {
    if (HasRefKind(kinds, TRefKind::Set)) {
        ResultSet->Add(loc);
        return;
    }
    TAbsSubprog::AddRef(loc, kinds, context);
}

void TPascalStrucFunction::AddRef(TLoc loc, TRefKinds kinds, TParserContext *context) {
    TPascalFunction::AddRef(loc, kinds, context);
    if (context && context->InCodeType(CodeType::InheritedCall)) SetCalledAsFunc(true);
}

void TPascalFunction::AddCalledAsProcRef(TLoc loc, TParserContext *context) {
    if (!CalledAsProc) CalledAsProc = std::make_unique<TRefList>(4);
    TRefKinds kinds = 0;
    if (context && context->InThenBranch())
        kinds = RefKindBit(TRefKind::InIfMain);
    else if (context && context->InElseBranch())
        kinds = RefKindBit(TRefKind::InIfElse);
    CalledAsProc->Add(this, context, loc, kinds);
}

// ---- Parameters

bool TPascalParameter::IsUntyped() const noexcept {
    const std::uint8_t k = GetParamKind();
    return k == Ord(TElementFlag::UntypedConstParam) || k == Ord(TElementFlag::UntypedVarParam) ||
           k == Ord(TElementFlag::UntypedOutParam);
}

bool TPascalParameter::IsVarOrOut() const noexcept {
    const std::uint8_t k = GetParamKind();
    return k >= Ord(TElementFlag::VarParam) && k <= Ord(TElementFlag::UntypedOutParam);
}

bool TPascalParameter::SameAs(const TPascalParameter &other) const noexcept {
    if (NameId != other.NameId || !SameKind(other)) return false;
    if (!PasType && !other.PasType && PasTypeKind == other.PasTypeKind) return true;
    if (PasType == other.PasType) return true;
    if (PasType && other.PasType && PasType->SharesTypeWith(other.PasType)) return true;
    if (BaseType || other.BaseType) return BaseType == other.BaseType;
    return BaseTypeKind == other.BaseTypeKind && BaseTypeKind != 0;
}

int TPascalParameter::GetIndex() const noexcept {
    if (!SubprogOwner) return -1;
    const auto &params = SubprogOwner->Params;
    const auto it = std::find(params.begin(), params.end(), this);
    return it == params.end() ? -1 : static_cast<int>(it - params.begin());
}

bool TPascalParameter::IsInterfaceMethodParam() const noexcept {
    return SubprogOwner && IsInterfaceTyped(SubprogOwner->Owner);
}

std::string TPascalParameter::GetDisplayName() const {
    std::string text;
    switch (GetParamKind()) {
    case Ord(TElementFlag::ConstParam):
    case Ord(TElementFlag::UntypedConstParam):
        text = "const ";
        break;
    case Ord(TElementFlag::VarParam):
    case Ord(TElementFlag::UntypedVarParam):
        text = "var ";
        break;
    case Ord(TElementFlag::OutParam):
    case Ord(TElementFlag::UntypedOutParam):
        text = "out ";
        break;
    default:
        break;
    }
    text += GetName();
    if (PasType) text += " : " + PasType->GetName();
    return text;
}

bool TPascalParameter::IsAtLoc(TLoc loc) const noexcept {
    if (TAbsBaseElement::IsAtLoc(loc)) return true;
    if (!SubprogOwner) return false;
    const TLoc impl = SubprogOwner->ImplementationBeginsLoc, code = SubprogOwner->CodeBeginsLoc;
    if (IsLocNone(impl) || IsLocNone(code)) return false;
    return loc.ModIndex == impl.ModIndex && loc.ModIndex == code.ModIndex && impl.Line <= loc.Line &&
           loc.Line <= code.Line;
}

} // namespace tav
