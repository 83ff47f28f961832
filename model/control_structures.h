// The control-structure tree of routine bodies: every if, case, for, while, repeat and try statement and
// every `on` handler becomes a structure with a start and stop location, a nesting level, its enclosing
// structure and its blocks (the main block, and an else block for conditional structures). Blocks link
// to the block that encloses their structure and list the structures nested directly in them.
//
// A structure owns its blocks; a try structure owns its handlers and a case structure its labels. A
// block's Structures array only refers to structures. The remaining structures are owned by the
// code-structure store of the run (model/code_structures.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/locations.h"

namespace tav {

class TAbsElement;
class TAbsPascalVariable;
class TPascalType;
class TStringList;
class TStructure;
class TCaseLabel;

// The id the next block gets; 1 at program start, never reset, so ids keep growing across builds.
extern std::int32_t NextBlockID;

// A run of lines with the statement counts at its ends.
class TBlock {
public:
    TBlock();
    virtual ~TBlock() = default;
    TBlock(const TBlock &) = delete;
    TBlock &operator=(const TBlock &) = delete;

    // Each sets the location; the statement count is taken the first time the location is real.
    void SetStart(TLoc loc) noexcept;
    void SetStop(TLoc loc) noexcept;
    std::int32_t NumStatements() const noexcept { return StopStatementCount - StartStatementCount; }
    virtual void DumpTo(TStringList &list, int indent) const;

    std::int32_t ID;
    TLoc Start = LocNone;
    TLoc Stop = LocNone;
    std::int32_t StartStatementCount = 0;
    std::int32_t StopStatementCount = 0;
};

// A block of the structure tree.
class TStrucBlock : public TBlock {
public:
    TStrucBlock(TStrucBlock *parentBlock, TStructure *ownerStructure, bool isMainBlock);
    bool HasStructures() const noexcept { return !Structures.empty(); }
    void DumpTo(TStringList &list, int indent) const override;

    std::vector<TStructure *> Structures; // nested directly here, in the order appended; not owned
    bool IsMainBlock;
    TStrucBlock *ParentBlock;
    TStructure *OwnerStructure;
};

// The concrete class of a structure (exact-class tests compare it).
enum class TStructureClass : std::uint8_t { If, CaseLabel, Case, For, Repeat, While, Try, ExceptionHandler };

class TStructure {
public:
    virtual ~TStructure();
    TStructure(const TStructure &) = delete;
    TStructure &operator=(const TStructure &) = delete;

    TStructureClass StructureClass() const noexcept { return FClass; }
    const char *ClassName() const noexcept;

    virtual void SetStop(TLoc loc);
    // The block that receives the statements being parsed now (nil for a case in its else part).
    virtual TStrucBlock *GetCurrentBlock() const;
    virtual void DumpTo(TStringList &list, int indent) const;
    virtual bool HasNestedStructures() const;
    virtual bool HasElse() const { return false; }
    virtual bool InMainBlock(TLoc loc) const = 0;
    // The element is written between Start and Stop.
    virtual bool AssignsOnAllPaths(const TAbsElement *element) const;

    std::int32_t MainBlockID() const noexcept { return MainBlock->ID; }
    TStrucBlock *GetParentBlock() const noexcept { return MainBlock->ParentBlock; }
    // In the module of Start and of Stop, on a line from Start's to Stop's.
    bool ContainsLoc(TLoc loc) const noexcept { return LocInRange(loc, Start, Stop); }

    bool IsIfStructure() const noexcept { return FClass == TStructureClass::If; }
    bool IsCaseStructure() const noexcept { return FClass == TStructureClass::Case; }
    bool IsCaseLabel() const noexcept { return FClass == TStructureClass::CaseLabel; }
    bool IsForStructure() const noexcept { return FClass == TStructureClass::For; }
    bool IsRepeatStructure() const noexcept { return FClass == TStructureClass::Repeat; }
    bool IsWhileStructure() const noexcept { return FClass == TStructureClass::While; }

    std::int16_t Level;
    std::unique_ptr<TStrucBlock> MainBlock;
    TStructure *Parent;
    TLoc Start;
    TLoc Stop = LocNone;

protected:
    TStructure(TStructureClass cls, TLoc start, TStructure *parent);
    void DumpHeaderAndLocs(TStringList &list, int indent) const;

private:
    TStructureClass FClass;
};

// A structure with an alternative branch.
class TCondStructure : public TStructure {
public:
    void SetStop(TLoc loc) override;
    TStrucBlock *GetCurrentBlock() const override;
    void DumpTo(TStringList &list, int indent) const override;
    bool HasNestedStructures() const override;
    bool HasElse() const override { return ElseBlock != nullptr; }
    bool InMainBlock(TLoc loc) const override;

    // Opens the else block; the position code (1 to 4) of the else keyword says where the main block
    // stops and the else block starts.
    virtual void StartElse(TLoc loc, int positionCode);
    virtual bool CoversAllValues() const { return false; }
    virtual bool InSameBranch(TLoc loc1, TLoc loc2) const;

    std::unique_ptr<TStrucBlock> ElseBlock;

protected:
    TCondStructure(TStructureClass cls, TLoc start, TStructure *parent) : TStructure(cls, start, parent) {}
    void NewElseBlock();
};

class TIfStructure : public TCondStructure {
public:
    TIfStructure(TLoc start, TStructure *parent) : TCondStructure(TStructureClass::If, start, parent) {}
    // Also written between the else block's start and stop; false without an else part.
    bool AssignsOnAllPaths(const TAbsElement *element) const override;
    bool CoversAllValues() const override { return HasElse(); }

protected:
    TIfStructure(TStructureClass cls, TLoc start, TStructure *parent) : TCondStructure(cls, start, parent) {}
};

class TLoopStructure : public TCondStructure {
public:
    // The repeat condition counts as body: lines up to the structure's own stop.
    bool InMainBlock(TLoc loc) const override;

protected:
    TLoopStructure(TStructureClass cls, TLoc start, TStructure *parent)
        : TCondStructure(cls, start, parent) {}
};

class TForStructure : public TLoopStructure {
public:
    TForStructure(TLoc start, TStructure *parent) : TLoopStructure(TStructureClass::For, start, parent) {}
    void DumpTo(TStringList &list, int indent) const override;
    // The loop variable's ForInit1 record inside the statement has a literal expression.
    bool LoopsAtLeastOnce() const;
    bool LoopVariableUsed() const;

    TAbsPascalVariable *LoopVariable = nullptr;
    bool LoopWithIn = false;
};

class TRepeatStructure : public TLoopStructure {
public:
    TRepeatStructure(TLoc start, TStructure *parent)
        : TLoopStructure(TStructureClass::Repeat, start, parent) {}
};

class TWhileStructure : public TLoopStructure {
public:
    TWhileStructure(TLoc start, TStructure *parent) : TLoopStructure(TStructureClass::While, start, parent) {}
};

// One `on` handler of a try statement; the parser passes the try structure as its parent.
class TExceptionHandler : public TCondStructure {
public:
    TExceptionHandler(TLoc start, TStructure *parent, std::string exceptionTypeName, bool catchesAll);

    bool CatchesAll;
    std::string ExceptionTypeName;
};

class TTryStructure : public TCondStructure {
public:
    TTryStructure(TLoc start, TStructure *parent) : TCondStructure(TStructureClass::Try, start, parent) {}
    void DumpTo(TStringList &list, int indent) const override;
    // Appends a handler made by the caller and keeps it.
    TExceptionHandler *AddHandler(std::unique_ptr<TExceptionHandler> handler);

    std::int32_t ExceptLine = -1; // in the module of Start; -1 = none
    std::int32_t FinallyLine = -1;
    std::vector<std::unique_ptr<TExceptionHandler>> ExceptionHandlers;
};

class TCaseStructure;

// One label of a case statement: an if structure whose main block is the label's statement and whose
// else block is everything after it.
class TCaseLabel : public TIfStructure {
public:
    void SetStop(TLoc loc) override;
    void DumpTo(TStringList &list, int indent) const override;
    // Opens the label's else block; code 0 (from the next label) and 3 keep the main block on `loc`.
    void StartElse(TLoc loc, int code) override;
    // Records one value (high is nil for a single value); the first enumeration constant fixes the
    // selector type of the case statement.
    void AddRange(TAbsElement *low, TAbsElement *high);

    bool Empty = false;
    TCaseStructure *CaseStructure;
    std::vector<TAbsElement *> CaseListsLow;
    std::vector<TAbsElement *> CaseListsHigh;

private:
    friend class TCaseStructure;
    // Closes the previous label of the case structure and stands one level below it (made only by
    // TCaseStructure::AddLabel, which lists it).
    TCaseLabel(TLoc start, TCaseStructure *caseStructure);
    TCaseLabel(TLoc start, TCaseStructure *caseStructure, std::int16_t level);
    static std::int16_t CloseLastLabel(TLoc start, TCaseStructure *caseStructure);
};

class TCaseStructure : public TCondStructure {
public:
    TCaseStructure(TLoc start, TStructure *parent);
    ~TCaseStructure() override;

    void SetStop(TLoc loc) override;
    void DumpTo(TStringList &list, int indent) const override;
    // At least one label, and the last one has an else block.
    bool HasElse() const override;
    bool AssignsOnAllPaths(const TAbsElement *element) const override;
    // The case statement's else: closes the last label (nothing without labels).
    void StartElse(TLoc loc, int positionCode) override;
    bool InSameBranch(TLoc loc1, TLoc loc2) const override;

    // Makes the next label: closes the previous one, then lists the new one (kept by the case structure).
    TCaseLabel *AddLabel(TLoc start);

    std::vector<std::unique_ptr<TCaseLabel>> CaseLabels; // in source order
    TPascalType *SelectorType = nullptr;
};

} // namespace tav
