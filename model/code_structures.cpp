#include "model/code_structures.h"

#include <algorithm>
#include <utility>

#include "foundation/exceptions.h"
#include "foundation/list_errors.h"
#include "model/element_classes.h"

namespace tav {

// ---- Names in another letter case.

void TBadCaseElements::Add(std::string spelling, TLoc loc, TAbsElement *element) {
    TBadCaseLocation record{loc, std::move(spelling)};
    auto found = FIndex.find(element);
    if (found != FIndex.end()) {
        Elements[found->second]->Locations.push_back(std::move(record));
        return;
    }
    auto entry = std::make_unique<TBadCaseElement>(element);
    entry->Locations.push_back(std::move(record));
    FIndex.emplace(element, Elements.size());
    Elements.push_back(std::move(entry));
}

TBadCaseElement &TBadCaseElements::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError(ListIndexErrorText(index, GetCount()));
    return *Elements[static_cast<std::size_t>(index)];
}

void TBadCaseElements::SetList(TBadCaseElementList list) {
    Elements = std::move(list);
    FIndex.clear();
    // The first entry of an element is the one Add extends.
    for (std::size_t i = 0; i < Elements.size(); ++i)
        FIndex.emplace(Elements[i]->Element, i);
}

// ---- The store.

TCodeStructures TCodeStructures::Create() {
    TCodeStructures s;
    s.WithMemberLocs = NewLocList(64, 64);
    s.WithMemberElements = std::make_shared<TVelList<TAbsElement>>(64);
    s.FindingLocs = NewLocList(16, 16);
    s.FindingElements = std::make_shared<TVelList<TAbsElement>>(16);
    s.FindingTexts = std::make_shared<TStringList>();
    s.StatementAfterExitLocs = NewLocList(64, 64);
    s.EmptyParenthesesLocs = NewLocList(64, 64);
    s.BadCaseElements = std::make_shared<TBadCaseElements>();
    s.StatementAfterRaiseLocs = NewLocList(64, 64);
    s.TrueFalseLocs = NewLocList(64, 64);
    s.CaseStructures = std::make_shared<TStructureList>(64);
    s.NumberLiterals = std::make_shared<TStringLocArray>();
    s.StringLiterals = std::make_shared<TStringLocArray>();
    s.DeclStrings = std::make_shared<TStringLocArray>();
    s.WithLocs = NewLocList(64, 64);
    s.BooleanComparisonLocs = NewLocList(64, 64);
    s.EmptyBlockLocs = NewLocList(64, 64);
    s.MultiSubjectWithLocs = NewLocList(64, 64);
    s.EmptyForBodyLocs = NewLocList(64, 64);
    s.EmptyBranchLocs = NewLocList(64, 64);
    s.EmptyHandlerLocs = NewLocList(64, 64);
    s.EmptyRepeatLocs = NewLocList(64, 64);
    s.EmptyWhileBodyLocs = NewLocList(64, 64);
    s.ForStructures = std::make_shared<TStructureList>(64);
    s.IfStructures = std::make_shared<TStructureList>(64);
    s.Raises = std::make_shared<std::vector<TRaise>>();
    s.RepeatStructures = std::make_shared<TStructureList>(64);
    s.ResourceStrings = std::make_shared<TStringLocArray>();
    s.TryStructures = std::make_shared<TStructureList>(64);
    s.WhileStructures = std::make_shared<TStructureList>(64);
    s.OwnedStructures = std::make_shared<std::vector<std::unique_ptr<TStructure>>>();
    s.Indexes = std::make_shared<std::vector<TModuleIndexes>>(8);
    return s;
}

TStructureList *TCodeStructures::StructureList(int kind) const noexcept {
    switch (kind) {
    case skCase:
        return CaseStructures.get();
    case skFor:
        return ForStructures.get();
    case skIf:
        return IfStructures.get();
    case skRepeat:
        return RepeatStructures.get();
    case skTry:
        return TryStructures.get();
    case skWhile:
        return WhileStructures.get();
    default:
        return nullptr;
    }
}

namespace {

int KindOf(const TStructure &s) noexcept {
    switch (s.StructureClass()) {
    case TStructureClass::Case:
        return skCase;
    case TStructureClass::For:
        return skFor;
    case TStructureClass::If:
        return skIf;
    case TStructureClass::Repeat:
        return skRepeat;
    case TStructureClass::Try:
        return skTry;
    case TStructureClass::While:
        return skWhile;
    default:
        return 0;
    }
}

} // namespace

TStructure *TCodeStructures::AddStructure(std::unique_ptr<TStructure> structure) {
    if (!structure) return nullptr;
    TStructureList *list = StructureList(KindOf(*structure));
    if (!list) return nullptr; // a label or handler: its owner keeps it
    TStructure *s = structure.get();
    OwnedStructures->push_back(std::move(structure));
    list->Add(s);
    return s;
}

TModuleIndexes BuildIndexArrays(const std::vector<TModIndex> &entryModules) {
    TModuleIndexes result;
    const std::size_t n = entryModules.size();
    TModIndex maxMod = -1;
    for (TModIndex m : entryModules)
        maxMod = std::max(maxMod, m);
    result.First.assign(static_cast<std::size_t>(maxMod + 1), -1);
    result.Last.assign(static_cast<std::size_t>(maxMod + 1), -1);
    for (std::size_t t = 0; t < n; ++t) {
        const TModIndex m = entryModules[t];
        if (t > 0) {
            const TModIndex p = entryModules[t - 1];
            if (p >= 0 && p != m) result.Last[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(t - 1);
        }
        if (m < 0) continue; // an entry without module belongs to no module's range
        auto &first = result.First[static_cast<std::size_t>(m)];
        if (first == -1) first = static_cast<std::int32_t>(t);
        if (t == n - 1) result.Last[static_cast<std::size_t>(m)] = static_cast<std::int32_t>(t);
    }
    return result;
}

void TCodeStructures::BuildModuleIndexes(const TAbsBaseElement *predefinedExit) {
    std::vector<TModIndex> mods;
    for (int kind = skCase; kind <= skWhile; ++kind) {
        const TStructureList *list = StructureList(kind);
        mods.clear();
        for (const TStructure *s : *list)
            mods.push_back(s ? s->Start.ModIndex : -1);
        (*Indexes)[static_cast<std::size_t>(kind)] = BuildIndexArrays(mods);
    }
    mods.clear();
    if (predefinedExit && predefinedExit->Refs)
        for (const TRef &r : predefinedExit->Refs->Items())
            mods.push_back(r.Loc.ModIndex);
    (*Indexes)[skExitRefs] = BuildIndexArrays(mods);
}

bool TCodeStructures::GetModuleRange(TModIndex modIndex, int kind, std::int32_t &first,
                                     std::int32_t &last) const {
    first = -1;
    last = -1;
    if (!Indexes || kind < skCase || kind > skExitRefs) return false;
    const TModuleIndexes &arrays = (*Indexes)[static_cast<std::size_t>(kind)];
    if (arrays.First.empty() || modIndex < 0 || static_cast<std::size_t>(modIndex) >= arrays.First.size())
        return false;
    first = arrays.First[static_cast<std::size_t>(modIndex)];
    last = arrays.Last[static_cast<std::size_t>(modIndex)];
    return first != -1;
}

// ---- Lookups.

TStructure *FindStructureOfKindAt(TLoc loc, int kind, const TCodeStructures &store) {
    std::int32_t first = -1;
    std::int32_t last = -1;
    const TStructureList *list = store.StructureList(kind);
    if (!list || !store.GetModuleRange(loc.ModIndex, kind, first, last) || last < first) return nullptr;
    // The index arrays may be older than the list: stay inside it.
    last = std::min<std::int32_t>(last, static_cast<std::int32_t>(list->GetCount()) - 1);
    for (std::int32_t i = last; i >= first; --i) {
        TStructure *s = list->GetItem(i);
        if (s && s->ContainsLoc(loc)) return s;
    }
    return nullptr;
}

TStructure *LaterStructure(TStructure *a, TStructure *b) noexcept {
    if (a && b) return a->Start.Line < b->Start.Line ? b : a;
    return a ? a : b;
}

TStructure *FindInnermostStructure(TLoc loc, const TCodeStructures &store) {
    TStructure *result = nullptr;
    for (int kind : {skCase, skIf, skFor, skRepeat, skTry, skWhile})
        result = LaterStructure(result, FindStructureOfKindAt(loc, kind, store));
    return result;
}

} // namespace tav
