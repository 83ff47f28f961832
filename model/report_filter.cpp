#include "model/report_filter.h"

#include <array>

#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "model/element_tests.h"
#include "model/subprog_queries.h"
#include "model/usage_analysis.h"

namespace tav {

TReportSuppressionTest IsElementReportSuppressed = nullptr;

namespace {

struct TFilterRow {
    std::uint8_t Report;
    std::uint8_t Sub;
    TElementFilter Filter;
};

constexpr std::uint64_t Range(unsigned first, unsigned last) noexcept {
    std::uint64_t set = 0;
    for (unsigned b = first; b <= last; ++b)
        set |= std::uint64_t(1) << b;
    return set;
}

constexpr std::uint64_t VarKinds = FilterBits({3, 7, 14, 23, 25, 28, 32, 34});
constexpr std::uint64_t LocalKinds = FilterBits({14, 34});
constexpr std::uint64_t RoutineKinds = FilterBits({4, 5, 15, 22, 29, 30});
constexpr std::uint64_t FieldLikeKinds = FilterBits({3, 14, 28, 34});

const std::array<TFilterRow, 22> FilterTable{{
    {3, 1, {FilterBits({7, 13, 18, 32}), FilterBits({1}), 0}},
    {3, 3, {FilterBits({4, 5, 6, 15, 22, 24, 29, 30, 31}), FilterBits({0, 1}), FilterBits({28})}},
    {3, 4, {VarKinds, FilterBits({1, 35}), FilterBits({15})}},
    {3, 5, {VarKinds, FilterBits({1, 2, 9, 20}), FilterBits({3})}},
    {3, 6, {VarKinds, FilterBits({1}), 0}},
    {3, 8, {VarKinds, FilterBits({1, 21}), 0}},
    {4,
     1,
     {Range(1, 9) | Range(11, 13) | Range(15, 19) | FilterBits({21, 22, 24}) | Range(26, 34),
      FilterBits({19}), FilterBits({12, 17, 30})}},
    {4, 2, {FilterBits({3, 4, 5, 6, 7}), FilterBits({19}), FilterBits({17})}},
    {4, 3, {LocalKinds, FilterBits({1, 2, 20, 34}), FilterBits({3, 15, 17, 24, 26, 36, 39, 40})}},
    {4, 4, {LocalKinds, FilterBits({1, 2, 20, 34}), FilterBits({3, 15, 17, 24, 26, 36, 39, 40})}},
    {4, 7, {LocalKinds, FilterBits({1, 2, 20}), FilterBits({3, 8, 15, 18, 26, 36, 39})}},
    {4, 8, {LocalKinds, FilterBits({1, 2, 20}), FilterBits({3, 8, 15, 18, 26, 36, 39})}},
    {4, 18, {RoutineKinds, 0, FilterBits({4, 5, 6, 7, 10, 12, 40})}},
    {4, 44, {RoutineKinds, 0, 0}},
    {4, 46, {FieldLikeKinds, FilterBits({1, 2, 20}), FilterBits({3, 11, 13, 16, 40})}},
    {4, 49, {FilterBits({8, 15, 24, 33, 34}), 0, 0}},
    {4, 51, {FilterBits({23}), FilterBits({27}), FilterBits({4, 32, 41})}},
    {4, 52, {FieldLikeKinds, FilterBits({1}), FilterBits({31, 37})}},
    {4, 54, {FieldLikeKinds, FilterBits({1, 2}), 0}},
    {4, 55, {FilterBits({2, 3, 4, 5, 6, 11, 12, 16, 17, 22}), FilterBits({22}), FilterBits({31, 37})}},
    {5, 5, {FilterBits({4, 6}), FilterBits({38}), 0}},
    {6, 6, {FilterBits({34}), FilterBits({1, 20, 23}), FilterBits({3})}},
}};

// The property bits looked at in each set.
constexpr std::uint64_t RequiredLooked = FilterBits(
    {0, 1, 2, 4, 8, 9, 11, 13, 16, 18, 19, 20, 21, 22, 23, 27, 29, 30, 31, 32, 34, 35, 37, 38, 41});
constexpr std::uint64_t ExcludedLooked =
    FilterBits({3,  4,  5,  6,  7,  8,  10, 11, 12, 13, 15, 16, 17, 18, 19, 22,
                23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 36, 37, 38, 39, 40, 41});

const TAbsSubprog *SubprogOwnerOf(const TAbsElement *e) noexcept {
    const auto *base = As<TAbsBaseElement>(e);
    return base ? base->SubprogOwner : nullptr;
}

bool HasMemberOwnerKind(const TAbsElement *e, std::uint8_t kind) noexcept {
    const auto *base = As<TAbsBaseElement>(e);
    return base && GetTypeKind(base->Owner) == kind && IsA<TAbsTypedElement>(base->Owner);
}

bool HasKind(const TAbsElement *e, unsigned bit) {
    switch (bit) {
    case 1:
        return IsConstructor(e) && HasMemberOwnerKind(e, ktClass);
    case 2:
        return IsDestructor(e) && HasMemberOwnerKind(e, ktClass);
    case 3:
        return IsField(e) && HasMemberOwnerKind(e, ktClass);
    case 4:
        return IsStrucFunction(e) && HasMemberOwnerKind(e, ktClass);
    case 5:
        return IsOperator(e) && HasMemberOwnerKind(e, ktClass);
    case 6:
        return IsStrucProcedure(e) && HasMemberOwnerKind(e, ktClass);
    case 7:
        return IsProperty(e) && HasMemberOwnerKind(e, ktClass);
    case 8:
        return IsConstant(e);
    case 9:
        return IsConstructor(e);
    case 10:
        return IsDestructor(e);
    case 11:
        return IsStrucFunction(e) && HasMemberOwnerKind(e, ktDispInterface);
    case 12:
        return IsStrucProcedure(e) && HasMemberOwnerKind(e, ktDispInterface);
    case 13:
        return IsProperty(e) && HasMemberOwnerKind(e, ktDispInterface);
    case 14:
        return IsFieldInstance(e);
    case 15:
        return IsPlainFunction(e);
    case 16:
        return IsStrucFunction(e) && HasMemberOwnerKind(e, ktInterface);
    case 17:
        return IsStrucProcedure(e) && HasMemberOwnerKind(e, ktInterface);
    case 18:
        return IsProperty(e) && HasMemberOwnerKind(e, ktInterface);
    case 19:
        return IsJumpLabel(e);
    case 20:
        return IsModule(e);
    case 21:
        return IsModuleBlock(e);
    case 22:
        return IsOperator(e);
    case 23:
        return IsParameter(e);
    case 24:
        return IsProcedure(e);
    case 25:
        return IsPropertyInstance(e);
    case 26:
        return IsConstructor(e) && HasMemberOwnerKind(e, ktRecord);
    case 27:
        return IsDestructor(e) && HasMemberOwnerKind(e, ktRecord);
    case 28:
        return IsField(e) && HasMemberOwnerKind(e, ktRecord);
    case 29:
        return IsStrucFunction(e) && HasMemberOwnerKind(e, ktRecord);
    case 30:
        return IsOperator(e) && HasMemberOwnerKind(e, ktRecord);
    case 31:
        return IsStrucProcedure(e) && HasMemberOwnerKind(e, ktRecord);
    case 32:
        return IsProperty(e) && HasMemberOwnerKind(e, ktRecord);
    case 33:
        return IsType(e);
    case 34:
        return IsVariable(e);
    default:
        return false;
    }
}

const TRefList &RefListOf(const TAbsElement *e) {
    static const TRefList Empty;
    const auto *base = As<TAbsBaseElement>(e);
    return base && base->Refs ? *base->Refs : Empty;
}

bool BottomTypeIsFormatSettings(const TAbsElement *e) {
    const auto *base = As<TAbsBaseElement>(e);
    const TAbsElement *bottom = base ? base->GetBottomType() : nullptr;
    if (!bottom || !AnalysisGlobals || !AnalysisGlobals->Identifiers) return false;
    const int id = AnalysisGlobals->Identifiers->IndexOf("tformatsettings");
    return id >= 0 && bottom->NameId == id;
}

// Property `bit`; `required` tells which set asks (only bit 16 answers differently).
bool HasProperty(const TAbsElement *e, unsigned bit, bool required) {
    switch (bit) {
    case 0:
        return !IsSubprog(e) || static_cast<const TAbsSubprog *>(e)->GetCallsCount() > 0;
    case 1:
        return HasReferences(e);
    case 2:
        return SubprogOwnerOf(e) != nullptr;
    case 3:
        return IsAbsolute(e) || e->IsAbsoluteSource();
    case 4:
        return IsAbstract(SubprogOwnerOf(e));
    case 5:
        return IsAsmCode(e);
    case 6:
        return IsAsmMacro(e);
    case 7:
        return IsAssembler(e);
    case 8:
        return IsManagedValue(e);
    case 9:
        return IsObjectVariable(e) || IsPointerVariable(e);
    case 10:
        return HasShortBody(e);
    case 11:
        return IsExceptionVariable(e);
    case 12:
        return IsExternal(e);
    case 13:
        return IsFieldInstance(e);
    case 15:
        return IsNestedFieldInstance(e);
    case 16:
        // Elements that are no variables count as having it when required, as lacking it when excluded.
        return IsPascalVariable(e) ? e->IsForLoopVar() : required;
    case 17:
        return IsFormRefElement(e);
    case 18:
        return HasInitializeOperator(e);
    case 19:
        return e->HasFlag(TElementFlag::Interfaced_Scope);
    case 20:
        return e->HasFlag(TElementFlag::Local_Scope);
    case 21:
        return IsLongStringTyped(e) || IsDynArrayTyped(e);
    case 22:
        return IsMemberOrInstance(e);
    case 23:
        return IsClassKind(e);
    case 24:
        return IsOldObjectTyped(e);
    case 25:
        return IsBaseElement(e) && RefListOf(e).AllReadsInLoop();
    case 26:
        return IsBaseElement(e) && RefListOf(e).AllImplicit();
    case 27:
        return IsOutParameter(e);
    case 28:
        return IsOverload(e);
    case 29:
        return IsPointerVariable(e);
    case 30:
        return e->IsProcTypeSub();
    case 31:
        return IsProcTypeVariable(e);
    case 32:
        return IsRecordTyped(e);
    case 34:
        return NeedsInitialization(e);
    case 35:
        return IsStaticArrayTyped(e);
    case 36:
        return BottomTypeIsFormatSettings(e);
    case 37:
        return IsVariantTyped(e);
    case 38:
        return IsVirtualOrDynamic(e);
    case 39:
        return IsBaseElement(e) && static_cast<const TAbsBaseElement *>(e)->HasParameterOwner();
    case 40:
        return SubprogOwnerOf(e) && DeclaresLabels(SubprogOwnerOf(e));
    case 41:
        return SubprogOwnerOf(e) && IsPossibleEventHandler(SubprogOwnerOf(e));
    default:
        return false;
    }
}

} // namespace

const TElementFilter *FindReportFilter(std::uint8_t report, std::uint8_t sub) noexcept {
    for (const TFilterRow &row : FilterTable)
        if (row.Report == report && row.Sub == sub) return &row.Filter;
    return nullptr;
}

bool MatchesFilter(const TAbsElement *element, const TElementFilter &filter) {
    if (!element) return false;
    bool kindFound = false;
    for (unsigned bit = 0; bit < 64 && !kindFound; ++bit)
        if ((filter.KindBits >> bit & 1) && HasKind(element, bit)) kindFound = true;
    if (!kindFound) return false;
    const std::uint64_t required = filter.RequiredBits & RequiredLooked;
    for (unsigned bit = 0; bit < 64; ++bit)
        if ((required >> bit & 1) && !HasProperty(element, bit, true)) return false;
    const std::uint64_t excluded = filter.ExcludedBits & ExcludedLooked;
    for (unsigned bit = 0; bit < 64; ++bit)
        if ((excluded >> bit & 1) && HasProperty(element, bit, false)) return false;
    return true;
}

bool PassesReportFilter(const TAbsElement *element, std::uint8_t report, std::uint8_t sub) {
    if (element != SelfVariable && AnalysisGlobals && AnalysisGlobals->UseSuppressionComments &&
        IsElementReportSuppressed && IsElementReportSuppressed(element, report, sub))
        return false;
    const TElementFilter *filter = FindReportFilter(report, sub);
    return !filter || MatchesFilter(element, *filter);
}

} // namespace tav
