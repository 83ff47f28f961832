// The code-structure store: what the parser learns about the statement parts of the analysed code apart
// from the elements themselves (the control structures of every kind, the raise statements, names
// written in another letter case, and lists of places and literals), with the per-module index arrays
// that the post-parse passes build over the structure lists.
//
// The record is copied by value into every source module and parser of a run; its fields are shared
// references, so every copy reads and fills the same lists. The structures appended through
// AddStructure are kept (and freed) by the store's shared owner list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/pointer_list.h"
#include "foundation/string_list.h"
#include "foundation/string_loc_array.h"
#include "model/control_structures.h"
#include "model/loc_list.h"

namespace tav {

class TAbsElement;
class TAbsBaseElement;

// One raise statement: the raised expression's text ("re-raise" for a bare raise) and its extent.
struct TRaise {
    std::string Text;
    TLoc Start = LocNone;
    TLoc Stop = LocNone;
};

struct TBadCaseLocation {
    TLoc Loc = LocNone;
    std::string Spelling; // the name as written there
};

// An element whose name was written in another letter case than at its declaration, with the places.
class TBadCaseElement {
public:
    explicit TBadCaseElement(TAbsElement *element) : Element(element) {}
    TAbsElement *Element;
    std::vector<TBadCaseLocation> Locations;
};

using TBadCaseElementList = std::vector<std::unique_ptr<TBadCaseElement>>;

// The names written in another letter case, one entry per element in the order first met.
class TBadCaseElements {
public:
    // Appends the place to the element's entry, or makes the entry.
    void Add(std::string spelling, TLoc loc, TAbsElement *element);
    int GetCount() const noexcept { return static_cast<int>(Elements.size()); }
    // Raise EListError for an index outside the list.
    TBadCaseElement &GetItem(int index) const;
    TAbsElement *GetElement(int index) const { return GetItem(index).Element; }
    const TBadCaseElementList &GetList() const noexcept { return Elements; }
    // Replaces the entries.
    void SetList(TBadCaseElementList list);

private:
    TBadCaseElementList Elements;
    std::unordered_map<const TAbsElement *, std::size_t> FIndex; // element -> entry
};

using IBadCaseElements = std::shared_ptr<TBadCaseElements>;

using TStructureList = TVelList<TStructure>;
using IStructureList = std::shared_ptr<TStructureList>;
using IElementList = std::shared_ptr<TVelList<TAbsElement>>;
using IStringListShared = std::shared_ptr<TStringList>;

// The kinds by which the lookups select a list and its index arrays.
enum TStructureKind : int {
    skCase = 1,
    skFor = 2,
    skIf = 3,
    skRepeat = 4,
    skTry = 5,
    skWhile = 6,
    skExitRefs = 7, // the references of the predefined procedure Exit
};

// The per-module index arrays of one kind: First[m] and Last[m] are the first and last index in the
// kind's list of module m's entries, -1 when it has none. Empty until built.
struct TModuleIndexes {
    std::vector<std::int32_t> First;
    std::vector<std::int32_t> Last;
};

struct TCodeStructures {
    // Makes every list (the index arrays stay empty).
    static TCodeStructures Create();

    // Takes a structure made by the parser and appends it to the list of its kind. Case labels and
    // exception handlers belong to their case or try structure and are refused (returned unlisted).
    TStructure *AddStructure(std::unique_ptr<TStructure> structure);

    // Builds the index arrays of kinds 1 to 6 from the structure lists' start modules, and those of kind
    // 7 from the reference list of the predefined Exit procedure (nil: empty arrays).
    void BuildModuleIndexes(const TAbsBaseElement *predefinedExit);
    // First and last index of the module's entries of a kind; false when the arrays are empty, the
    // module lies outside them or has no entry.
    bool GetModuleRange(TModIndex modIndex, int kind, std::int32_t &first, std::int32_t &last) const;
    // The structure list of kinds 1 to 6, nil for any other kind.
    TStructureList *StructureList(int kind) const noexcept;

    // ---- Result lists of the parser. The fields no part of the system fills are left out.
    // Members found through `with` although the name is also bound in the symbol table, with their places.
    ILocList WithMemberLocs;         // 64/64
    IElementList WithMemberElements; // parallel to WithMemberLocs
    // A parallel triple of place, element and text per recorded finding; the post-parse clean-up drops
    // the entries without module from all three.
    ILocList FindingLocs;         // 16/16
    IElementList FindingElements; // 16
    IStringListShared FindingTexts;
    ILocList StatementAfterExitLocs;  // an Exit followed by a further statement of its sequence
    ILocList EmptyParenthesesLocs;    // an empty pair of parentheses as parameter list
    IBadCaseElements BadCaseElements; // names written in another letter case
    ILocList StatementAfterRaiseLocs; // a raise followed by a statement that begins with a name
    ILocList TrueFalseLocs;           // uses of the identifiers true or false (each place once)
    IStringLocArray DeclStrings;      // string tokens of two or more characters in declarations
    IStringLocArray NumberLiterals;   // integer literals other than "0" in code
    IStringLocArray StringLiterals;   // string tokens longer than one character in code
    ILocList WithLocs;                // every with statement
    ILocList BooleanComparisonLocs;   // "=" followed by True or False
    ILocList EmptyBlockLocs;          // a block whose first token is its end
    ILocList MultiSubjectWithLocs;    // with statements with several subjects
    ILocList EmptyForBodyLocs;
    ILocList EmptyBranchLocs; // after then/else of an if, the else of a case, except or finally
    ILocList EmptyHandlerLocs;
    ILocList EmptyRepeatLocs;
    ILocList EmptyWhileBodyLocs;
    std::shared_ptr<std::vector<TRaise>> Raises; // in source order
    IStringLocArray ResourceStrings;             // string tokens in resource-string sections

    // ---- The structure lists (not owning; the structures' owner is OwnedStructures) and their index
    // arrays, by kind.
    IStructureList CaseStructures;   // 1: every case structure
    IStructureList ForStructures;    // 2
    IStructureList IfStructures;     // 3: the if structures, not the case labels
    IStructureList RepeatStructures; // 4
    IStructureList TryStructures;    // 5
    IStructureList WhileStructures;  // 6
    std::shared_ptr<std::vector<std::unique_ptr<TStructure>>> OwnedStructures;
    // Index arrays of kinds 1 to 7 (element 0 unused).
    std::shared_ptr<std::vector<TModuleIndexes>> Indexes;
};

// The innermost structure of one kind (1 to 6) that holds the location, or nil.
TStructure *FindStructureOfKindAt(TLoc loc, int kind, const TCodeStructures &store);
// The one of two structures with the later start line (A on a tie); nil only when both are nil.
TStructure *LaterStructure(TStructure *a, TStructure *b) noexcept;
// The structure of any kind that holds the location and starts last; on a tie the kind earlier in the
// order case, if, for, repeat, try, while wins.
TStructure *FindInnermostStructure(TLoc loc, const TCodeStructures &store);

// The index arrays of a list whose entries lie in these modules (in list order).
TModuleIndexes BuildIndexArrays(const std::vector<TModIndex> &entryModules);

} // namespace tav
