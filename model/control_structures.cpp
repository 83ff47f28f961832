#include "model/control_structures.h"

#include <cstdint>
#include <string>

#include "foundation/string_list.h"
#include "model/analysis_globals.h"
#include "model/debug_texts.h"
#include "model/element_classes.h"
#include "model/source_locator.h"
#include "source/const_expressions.h"
#include "source/expr_manager.h"

namespace tav {

std::int32_t NextBlockID = 1;

namespace {

// The low 32 bits of the build's statement counter.
std::int32_t CurrentStatementCount() noexcept {
    return AnalysisGlobals
               ? static_cast<std::int32_t>(static_cast<std::uint32_t>(AnalysisGlobals->StatementCount))
               : 0;
}

std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), ' ');
}

const char *Bit(bool b) {
    return b ? "1" : "0";
}

// The element's write-between test; false for nil and for elements without references.
bool WrittenBetween(const TAbsElement *element, TLoc first, TLoc last) {
    const auto *base = As<TAbsBaseElement>(element);
    return base && base->HasWriteRefBetween(first, last);
}

TRefSpan RefsOf(const TAbsElement *element) {
    const auto *base = As<TAbsBaseElement>(element);
    return base && base->Refs ? base->Refs->Items() : TRefSpan();
}

} // namespace

// ---- Blocks.

TBlock::TBlock() : ID(NextBlockID++) {}

void TBlock::SetStart(TLoc loc) noexcept {
    Start = loc;
    if (!IsLocNone(loc) && StartStatementCount == 0) StartStatementCount = CurrentStatementCount();
}

void TBlock::SetStop(TLoc loc) noexcept {
    Stop = loc;
    if (!IsLocNone(loc) && StopStatementCount == 0) StopStatementCount = CurrentStatementCount();
}

void TBlock::DumpTo(TStringList &list, int indent) const {
    const std::string ind = Blanks(indent);
    list.Add(ind + "ID=" + std::to_string(ID));
    if (!IsLocNone(Start)) list.Add(ind + "Start: " + LocToStr(Start));
    if (!IsLocNone(Stop)) list.Add(ind + "Stop: " + LocToStr(Stop));
    list.Add(ind + "NumStatements: " + std::to_string(NumStatements()));
}

TStrucBlock::TStrucBlock(TStrucBlock *parentBlock, TStructure *ownerStructure, bool isMainBlock)
    : IsMainBlock(isMainBlock), ParentBlock(parentBlock), OwnerStructure(ownerStructure) {}

void TStrucBlock::DumpTo(TStringList &list, int indent) const {
    TBlock::DumpTo(list, indent);
    if (ParentBlock && !(OwnerStructure && OwnerStructure->IsCaseLabel())) {
        list.Add(Blanks(indent) + "ParentBlock:");
        ParentBlock->DumpTo(list, indent + 2);
    }
}

// ---- TStructure.

TStructure::TStructure(TStructureClass cls, TLoc start, TStructure *parent)
    : Level(parent ? static_cast<std::int16_t>(parent->Level + 1) : 0), Parent(parent), Start(start),
      FClass(cls) {
    MainBlock = std::make_unique<TStrucBlock>(parent ? parent->GetCurrentBlock() : nullptr, this, true);
    MainBlock->SetStart(LocNone);
}

TStructure::~TStructure() = default;

const char *TStructure::ClassName() const noexcept {
    switch (FClass) {
    case TStructureClass::If:
        return "TIfStructure";
    case TStructureClass::CaseLabel:
        return "TCaseLabel";
    case TStructureClass::Case:
        return "TCaseStructure";
    case TStructureClass::For:
        return "TForStructure";
    case TStructureClass::Repeat:
        return "TRepeatStructure";
    case TStructureClass::While:
        return "TWhileStructure";
    case TStructureClass::Try:
        return "TTryStructure";
    case TStructureClass::ExceptionHandler:
        return "TExceptionHandler";
    }
    return "TStructure";
}

void TStructure::SetStop(TLoc loc) {
    Stop = loc;
    if (loc.Line < MainBlock->Start.Line) MainBlock->SetStart(loc);
    if (MainBlock->Stop.Line == -1) MainBlock->SetStop(loc);
}

TStrucBlock *TStructure::GetCurrentBlock() const {
    return MainBlock.get();
}

void TStructure::DumpHeaderAndLocs(TStringList &list, int indent) const {
    const std::string ind = Blanks(indent);
    if (!IsCaseLabel()) {
        list.Add(std::string(ClassName()) + " @" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) +
                 " " + LocToStr(Start));
        list.Add(ind + "Level: " + std::to_string(Level));
    }
    if (!IsLocNone(Start)) list.Add(ind + "Start: " + LocToStr(Start));
    if (!IsLocNone(Stop)) list.Add(ind + "Stop: " + LocToStr(Stop));
    if (MainBlock) {
        list.Add(ind + "MainBlock:");
        MainBlock->DumpTo(list, indent + 2);
    }
}

void TStructure::DumpTo(TStringList &list, int indent) const {
    DumpHeaderAndLocs(list, indent);
}

bool TStructure::HasNestedStructures() const {
    return MainBlock->HasStructures();
}

bool TStructure::AssignsOnAllPaths(const TAbsElement *element) const {
    return WrittenBetween(element, Start, Stop);
}

// ---- TCondStructure.

void TCondStructure::SetStop(TLoc loc) {
    TStructure::SetStop(loc);
    if (ElseBlock) {
        if (loc.Line < ElseBlock->Start.Line) ElseBlock->SetStart(loc);
        ElseBlock->SetStop(loc);
    }
}

TStrucBlock *TCondStructure::GetCurrentBlock() const {
    // Asks the virtual HasElse: a case structure has no else block of its own and answers nil once its
    // last label has one.
    return HasElse() ? ElseBlock.get() : MainBlock.get();
}

void TCondStructure::DumpTo(TStringList &list, int indent) const {
    DumpHeaderAndLocs(list, indent);
    const std::string ind = Blanks(indent);
    if (ElseBlock) {
        list.Add(ind + "ElseBlock:");
        ElseBlock->DumpTo(list, indent + 2);
    }
    if (!IsCaseLabel()) list.Add(ind + "CoversAllValues: " + Bit(CoversAllValues()));
}

bool TCondStructure::HasNestedStructures() const {
    return MainBlock->HasStructures() || (ElseBlock && ElseBlock->HasStructures());
}

bool TCondStructure::InMainBlock(TLoc loc) const {
    return LocInRange(loc, MainBlock->Start, MainBlock->Stop);
}

void TCondStructure::NewElseBlock() {
    ElseBlock = std::make_unique<TStrucBlock>(MainBlock->ParentBlock, this, false);
}

void TCondStructure::StartElse(TLoc loc, int positionCode) {
    NewElseBlock();
    if (positionCode >= 1 && positionCode <= 4) {
        if (IsLocNone(MainBlock->Stop)) MainBlock->SetStop(positionCode <= 2 ? LineBefore(loc) : loc);
        ElseBlock->SetStart(positionCode == 1 || positionCode == 3 ? LineAfter(loc) : loc);
    }
    if (MainBlock->Stop.Line < MainBlock->Start.Line) MainBlock->SetStop(MainBlock->Start);
}

bool TCondStructure::InSameBranch(TLoc loc1, TLoc loc2) const {
    if (ElseBlock && LocInRange(loc1, ElseBlock->Start, Stop) && LocInRange(loc2, ElseBlock->Start, Stop))
        return true;
    return InMainBlock(loc1) && InMainBlock(loc2);
}

// ---- If, loops, handlers, try.

bool TIfStructure::AssignsOnAllPaths(const TAbsElement *element) const {
    return TStructure::AssignsOnAllPaths(element) && ElseBlock &&
           WrittenBetween(element, ElseBlock->Start, ElseBlock->Stop);
}

bool TLoopStructure::InMainBlock(TLoc loc) const {
    return loc.Line >= MainBlock->Start.Line && loc.Line <= Stop.Line &&
           loc.ModIndex >= MainBlock->Start.ModIndex && loc.ModIndex == Stop.ModIndex;
}

bool TForStructure::LoopsAtLeastOnce() const {
    const TRefSpan refs = RefsOf(LoopVariable);
    const TExprManager *manager = AnalysisGlobals ? AnalysisGlobals->ExprManager.get() : nullptr;
    for (const TRef &r : refs) {
        if (r.Loc.ModIndex != Start.ModIndex || r.Loc.Line < Start.Line || r.Loc.Line > Stop.Line) continue;
        if (!RefIsForInit1(r) || r.ExprIndex == 0 || !manager) continue;
        const auto &expressions = manager->GetExpressions();
        // An index outside the list is no literal (the list may have been emptied).
        if (r.ExprIndex > 0 && static_cast<std::size_t>(r.ExprIndex) < expressions.size() &&
            expressions[static_cast<std::size_t>(r.ExprIndex)] &&
            expressions[static_cast<std::size_t>(r.ExprIndex)]->IsLiteral())
            return true;
    }
    return false;
}

bool TForStructure::LoopVariableUsed() const {
    const TRefSpan refs = RefsOf(LoopVariable);
    for (const TRef &r : refs)
        if (InMainBlock(r.Loc)) return true;
    return false;
}

void TForStructure::DumpTo(TStringList &list, int indent) const {
    TCondStructure::DumpTo(list, indent);
    const std::string ind = Blanks(indent);
    list.Add(ind + "LoopVariable=" + ElemDebugName(LoopVariable));
    list.Add(ind + "LoopsAtLeastOnce=" + Bit(LoopsAtLeastOnce()));
    list.Add(ind + "LoopVariableUsed=" + Bit(LoopVariableUsed()));
    list.Add(ind + "LoopWithIn=" + Bit(LoopWithIn));
}

TExceptionHandler::TExceptionHandler(TLoc start, TStructure *parent, std::string exceptionTypeName,
                                     bool catchesAll)
    : TCondStructure(TStructureClass::ExceptionHandler, start, parent), CatchesAll(catchesAll),
      ExceptionTypeName(std::move(exceptionTypeName)) {}

TExceptionHandler *TTryStructure::AddHandler(std::unique_ptr<TExceptionHandler> handler) {
    ExceptionHandlers.push_back(std::move(handler));
    return ExceptionHandlers.back().get();
}

void TTryStructure::DumpTo(TStringList &list, int indent) const {
    TCondStructure::DumpTo(list, indent);
    const std::string ind = Blanks(indent);
    if (ExceptLine != -1) list.Add(ind + "ExceptLoc=" + LocToStr({Start.ModIndex, ExceptLine}));
    if (FinallyLine != -1) list.Add(ind + "FinallyLoc=" + LocToStr({Start.ModIndex, FinallyLine}));
    for (std::size_t i = 0; i < ExceptionHandlers.size(); ++i) {
        const TExceptionHandler &h = *ExceptionHandlers[i];
        list.Add(ind + "ExceptionHandlers[" + std::to_string(i) + "]=" + h.ExceptionTypeName + " " +
                 LocToStr(h.Start) + " " + LocToStr(h.Stop) + " MB.Start=" + LocToStr(h.MainBlock->Start) +
                 " MB.Stop=" + LocToStr(h.MainBlock->Stop) + " CatchesAll=" + Bit(h.CatchesAll));
    }
}

// ---- Case labels.

std::int16_t TCaseLabel::CloseLastLabel(TLoc start, TCaseStructure *caseStructure) {
    if (!caseStructure) return 0;
    if (caseStructure->CaseLabels.empty()) return caseStructure->Level;
    TCaseLabel *previous = caseStructure->CaseLabels.back().get();
    previous->StartElse(LineBefore(start), 0);
    previous->SetStop(LineBefore(start));
    return static_cast<std::int16_t>(previous->Level + 1);
}

TCaseLabel::TCaseLabel(TLoc start, TCaseStructure *caseStructure)
    : TCaseLabel(start, caseStructure, CloseLastLabel(start, caseStructure)) {}

TCaseLabel::TCaseLabel(TLoc start, TCaseStructure *caseStructure, std::int16_t level)
    : TIfStructure(TStructureClass::CaseLabel, start, caseStructure), CaseStructure(caseStructure) {
    Level = level;
    MainBlock->SetStart(start);
}

void TCaseLabel::SetStop(TLoc loc) {
    Stop = loc;
    if (!ElseBlock) MainBlock->SetStop(loc);
}

void TCaseLabel::StartElse(TLoc loc, int code) {
    NewElseBlock();
    switch (code) {
    case 1:
        ElseBlock->SetStart(LineAfter(loc));
        MainBlock->SetStop(LineBefore(loc));
        break;
    case 2:
        ElseBlock->SetStart(loc);
        MainBlock->SetStop(LineBefore(loc));
        break;
    case 4:
        ElseBlock->SetStart(loc);
        MainBlock->SetStop(loc);
        break;
    default:
        ElseBlock->SetStart(LineAfter(loc));
        MainBlock->SetStop(loc);
        break;
    }
}

void TCaseLabel::AddRange(TAbsElement *low, TAbsElement *high) {
    CaseListsLow.push_back(low);
    CaseListsHigh.push_back(high);
    if (!CaseStructure || CaseStructure->SelectorType) return;
    if (const auto *constant = As<TPascalConstant>(low))
        if (auto *owner = As<TPascalType>(constant->Owner)) CaseStructure->SelectorType = owner;
}

void TCaseLabel::DumpTo(TStringList &list, int indent) const {
    TCondStructure::DumpTo(list, indent);
    const std::string ind = Blanks(indent);
    if (Empty) list.Add(ind + "Empty=1");
    for (std::size_t i = 0; i < CaseListsLow.size(); ++i)
        list.Add(ind + "CaseListsLow[" + std::to_string(i) + "]=" + ElemDebugName(CaseListsLow[i]));
    for (std::size_t i = 0; i < CaseListsHigh.size(); ++i)
        list.Add(ind + "CaseListsHigh[" + std::to_string(i) + "]=" + ElemDebugName(CaseListsHigh[i]));
}

// ---- Case structures.

TCaseStructure::TCaseStructure(TLoc start, TStructure *parent)
    : TCondStructure(TStructureClass::Case, start, parent) {
    MainBlock->SetStart(LineAfter(start));
}

TCaseStructure::~TCaseStructure() {
    while (!CaseLabels.empty())
        CaseLabels.pop_back();
}

TCaseLabel *TCaseStructure::AddLabel(TLoc start) {
    std::unique_ptr<TCaseLabel> label(new TCaseLabel(start, this));
    CaseLabels.push_back(std::move(label));
    return CaseLabels.back().get();
}

void TCaseStructure::SetStop(TLoc loc) {
    TCondStructure::SetStop(loc);
    const TLoc before = LineBefore(loc);
    for (const auto &label : CaseLabels) {
        if (label->ElseBlock) label->ElseBlock->SetStop(before);
        label->SetStop(before);
    }
    MainBlock->SetStop(before);
}

bool TCaseStructure::HasElse() const {
    return !CaseLabels.empty() && CaseLabels.back()->ElseBlock != nullptr;
}

bool TCaseStructure::AssignsOnAllPaths(const TAbsElement *element) const {
    for (const auto &label : CaseLabels)
        if (!WrittenBetween(element, label->Start, label->Stop)) return false;
    if (!HasElse()) return true;
    return WrittenBetween(element, CaseLabels.back()->ElseBlock->Start, Stop);
}

void TCaseStructure::StartElse(TLoc loc, int positionCode) {
    if (CaseLabels.empty()) return; // the parser reports the error
    TCaseLabel *last = CaseLabels.back().get();
    const TLoc at = positionCode == 2 ? LineBefore(loc) : loc;
    MainBlock->SetStop(at);
    last->SetStop(at);
    last->MainBlock->SetStop(at);
    last->StartElse(loc, positionCode);
}

bool TCaseStructure::InSameBranch(TLoc loc1, TLoc loc2) const {
    if (TCondStructure::InSameBranch(loc1, loc2)) return true;
    auto labelIndex = [this](TLoc loc) {
        for (std::size_t i = 0; i < CaseLabels.size(); ++i)
            if (CaseLabels[i]->ContainsLoc(loc)) return static_cast<int>(i);
        return -1;
    };
    const int i1 = labelIndex(loc1);
    const int i2 = labelIndex(loc2);
    return i1 == -1 || i2 == -1 || i1 == i2;
}

void TCaseStructure::DumpTo(TStringList &list, int indent) const {
    TCondStructure::DumpTo(list, indent);
    const std::string ind = Blanks(indent);
    if (SelectorType) list.Add(ind + "SelectorType: " + ElemDebugName(SelectorType));
    for (std::size_t i = 0; i < CaseLabels.size(); ++i) {
        list.Add("");
        list.Add(ind + "CaseLabel[" + std::to_string(i) + "]:");
        CaseLabels[i]->DumpTo(list, indent + 2);
    }
}

} // namespace tav
