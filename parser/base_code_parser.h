// The outline of a Pascal module: its heading (program, library, unit or package), its uses and contains
// clauses, where the implementation part begins, and the main loop that hands every reserved word to the
// keyword handler of the code parser.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/string_list.h"
#include "parser/abstract_parser.h"

namespace tav {

class TAbsElement;
class TAbsSubprog;

// The syntax error that ends a parse whose input nests deeper than the parser's fixed stacks hold.
constexpr int NestingTooDeepError = 299;

// The uses lists of one part of a module (its interface or main part, or its implementation); the
// source module owns them, the parser fills them.
struct TUsesClause {
    // The unit names; each entry's object is the module index of the unit (-1 until it is loaded).
    TStringList &Names;
    // The 0-based line of each entry's last name token as text ("-1" for the implicit System); objects
    // as for Names.
    TStringList &Lines;
    // The unit names once more, in the same order.
    TStringList &UsesNames;
    // Per entry: 1 for an entry of a contains clause, 0 otherwise (later passes mark used entries); the
    // values are stored as list objects (IntToListObject).
    std::vector<TListObject> &Usage;
};

// A unit named with "in 'file'" by a uses or contains clause.
struct TUnitInFile {
    std::string Unit;
    std::string Path;
};

// The module index of the first module of the build whose name equals a text ignoring case, -1 for none.
using TModuleIndexLookup = std::function<int(std::string_view name)>;

class TBaseCodeParser : public TAbstractParser {
public:
    TBaseCodeParser(std::string moduleName, const TUsesClause &interfaceUses,
                    const TUsesClause &implementationUses);

    // The heading and uses pre-pass over a module text: the first uses (or, for a package, contains)
    // clause of the interface part or of the implementation part.
    void ScanUses(IByteSource &source, bool interfacePart, bool isProgram, bool isPackage);
    // Reads one entry of a uses or contains clause; true when a "," follows.
    bool ReadUsesEntry(bool isContains);
    // Gives every uses entry the module index of the module of its name.
    void MapInterfaceUses(const TModuleIndexLookup &lookup);
    void MapImplementationUses(const TModuleIndexLookup &lookup);
    // Reads on to the keyword implementation; "Implementation expected in <module>" when there is none.
    void FindImplementation();
    // Parses the implementation part of a unit, reading the text from its start.
    void ParseImplementation(IByteSource &source, const TModuleIndexLookup &lookup);
    // The main keyword loop: every reserved word other than as, in, is and on goes to ParseKeyword.
    virtual void ParseMain(bool stopAtImplementation);

    // The routine stack. Opens a routine: an open routine becomes the owner of a routine that has none,
    // the declaration level becomes local, a function's Result (not at target 0, not before external)
    // and, unless skipped, the parameters are declared.
    void EnterSubprogram(TAbsSubprog *routine, bool skipParameters);
    // The innermost open routine now stands for `routine` (a forward or interface declaration met by its
    // implementation); its parameters and Result are declared.
    void SetCurrentSubprogram(TAbsSubprog *routine);
    // Closes the innermost open routine: its code ends here (a block of the module records the line),
    // with `popScope` its locals leave the symbol table; without open routines only the declaration
    // level returns to module level.
    virtual void LeaveSubprogram(bool popScope);

    int InterfaceUsesCount = 0;
    bool IsProgram = false;
    bool IsLibrary = false;
    bool IsPackage = false;
    bool HasClassKeyword = false;
    std::int32_t ImplementationLine = -1;
    // The "in 'file'" entries met by the scans, in order; the module driver hands them on to the build.
    std::vector<TUnitInFile> UnitInFiles;
    // The scope part of a dotted unit name in the heading ("Abc" of "Abc.Tools"); empty otherwise.
    std::string UnitScope;

    // Kept for the declaration parsers: the routines of this module declared with the overload directive,
    // in declaration order (not owned), and the names that pointer types pointed to before the type was
    // declared (object: the pointer type).
    std::vector<TAbsElement *> OverloadedRoutines;
    // The module's block elements and the end line of each (the source module's lists; may be unset).
    const std::vector<TAbsElement *> *BlockElements = nullptr;
    std::vector<int> *BlockEndLines = nullptr;
    TStringList ForwardPointerNames{dupAccept, false};

    // The part being parsed (the context's module part): 1 heading and main block, 2 interface,
    // 3 implementation, 4 initialization, 5 finalization.
    std::uint8_t Part() const noexcept { return Context().ModulePart; }

protected:
    // Handles the reserved word that is the current token.
    virtual void ParseKeyword() = 0;
    // Resets the state kept between tokens before a text is parsed.
    virtual void ResetContext();
    // Binds the interface symbols of the implementation's used units (the symbol finder).
    virtual void BindImplementationUses() {}
    const TUsesClause &InterfaceUses() const noexcept { return FInterfaceUses; }
    const TUsesClause &ImplementationUses() const noexcept { return FImplementationUses; }

private:
    bool NextIsExternal();
    void DeclareResultVariable(TAbsSubprog *routine);
    void DeclareParameters(TAbsSubprog *routine);
    void ReportParsedLines();
    static void MapUses(const TUsesClause &clause, const TModuleIndexLookup &lookup);

    TUsesClause FInterfaceUses;
    TUsesClause FImplementationUses;
    std::int32_t FLastReportedLine = 0;
    // Where the text's first implementation keyword was read by the interface pass that stopped at it:
    // the later passes skip to it from there. No place when that pass stopped elsewhere or failed.
    TStatementPlace FImplementationPlace;
};

} // namespace tav
