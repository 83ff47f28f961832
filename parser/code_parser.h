// The Object Pascal parser of one module: module headings and blocks, routine headings and bodies,
// statements, the variable, constant, label and exports sections, the control structures with their
// code-path counts, and expressions. The declaration parsers for types, class bodies and designators
// hang on the virtual hooks below; until they exist the hooks read the construct over.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/string_loc_array.h"
#include "model/code_structures.h"
#include "model/element_enums.h"
#include "model/locations.h"
#include "parser/base_code_parser.h"
#include "parser/object_handler.h"
#include "parser/parser_stacks.h"
#include "parser/symbol_table.h"

namespace tav {

class TAbsElement;
class TAbsBaseElement;
class TAbsSubprog;
class TModule;
class TJumpLabel;
class TPascalConstant;
class TPascalParameter;
class TPascalType;
class TPascalVariable;
class TTryStructure;
class TStructure;
class TOverloadCallsStack;
class TRefRegistrator;
class TSymbolFinder;
class TCaseStructure;
class TPascalParameter;
class TAbsTypedElement;
class TPascalType;
class TPObjectHandler;

// Forward-declared types waiting for their full declaration, found by name id.
class TPendingTypes {
public:
    void Add(TPascalType *type);
    // The type of that name added last; nil when none waits.
    TPascalType *Find(std::int32_t nameId) const;
    void Remove(const TPascalType *type);
    void Clear() noexcept { FByName.clear(); }
    bool Empty() const noexcept { return FByName.empty(); }

private:
    std::unordered_map<std::int32_t, std::vector<TPascalType *>> FByName;
};

// A set of identifier kinds, one bit per TPascalIdKind; 0 is the empty set (any kind).
using TPascalIdKinds = std::uint64_t;
constexpr TPascalIdKinds IdKindBit(TPascalIdKind kind) noexcept {
    return TPascalIdKinds{1} << kind;
}

class TCodeParser : public TBaseCodeParser {
public:
    // `interfaceElementsOf` gives the interface declarations of a used unit; the module's own interface
    // declarations go to `interfaceElements` (both optional).
    TCodeParser(std::string moduleName, const TUsesClause &interfaceUses,
                const TUsesClause &implementationUses, TCodeStructures structures,
                TInterfaceElementsOf interfaceElementsOf = {},
                TDynPointerArray<TAbsElement> *interfaceElements = nullptr);
    ~TCodeParser() override;

    // Parses the heading and everything up to implementation (a program, library or package: the whole
    // text).
    // `lookup` gives the module index of a used unit's name (none: the uses keep the indexes they have).
    void ParseModuleInterface(IByteSource &source, TModIndex moduleIndex, bool isProgram, bool isPackage,
                              const TModuleIndexLookup &lookup = {});
    void SetReported(bool value) noexcept { Reported = value; }

    // ---- Module level.
    void ParseProgramHeading();
    void ParseLibraryHeading();
    void ParseUnitHeading();
    void OpenModuleBlock(int codeType, std::uint8_t blockKind);

    // ---- Routines.
    // The routine kinds are ikConstructor, ikDestructor, ikFunction, ikOperator and ikProcedure.
    void ParseInterfaceSubprogram(std::uint8_t kind);
    void ParseSubprogram(std::uint8_t kind, bool nested);
    // `declLoc` is the place of the implementation heading, the routine's implementation location.
    void ParseBody(TAbsSubprog *routine, TLoc declLoc);
    void ParseAsmBody(TAbsSubprog *routine, TLoc declLoc);
    // Marks a routine implemented by the heading at `declLoc`, unless an earlier heading did.
    void RegisterHeading(TAbsSubprog *routine, TLoc declLoc);
    void SkipAsmBlock();
    void SkipInlineBytes();
    void ParseExternalClause(TAbsSubprog *routine);

    // ---- Statements and sections.
    // Reads one statement; false when the statement sequence ended.
    bool ParseStatement(TLoc &endLoc);
    bool ParseStatement() {
        TLoc endLoc;
        return ParseStatement(endLoc);
    }
    void ParseGoto();
    void ParseAnonymousMethod(bool isFunction);
    // Declares the parameters of an anonymous method for its body; the current token is "(".
    void DeclareAnonymousMethodParams();
    // Registers the call of the ancestor's method that a bare `inherited` makes.
    void RegisterBareInherited();
    // Ends the scope of the inline variables declared in a begin-end block opened at `scopeMark`.
    void EndBlockScope(int scopeMark);
    void ParseVarSection();
    void ParseVariableDeclaration(bool inlineDeclaration);
    void ParseConstantDeclaration(bool inlineDeclaration);
    // The value after "=" of a typed constant or an initialised variable.
    void ParseTypedValue(TAbsTypedElement *element);
    void ParseLabelSection();
    void ParseExports();

    // ---- Control structures and code paths.
    void ParseIf();
    void ParseCase();
    bool ParseCaseBranch(bool first, TCaseStructure *structure);
    void ParseFor();
    void ParseWhile();
    void ParseRepeat();
    void ParseTry();
    void ParseExceptionHandler();
    void PushPathCounter();
    void PopPathCounter(bool add);
    void DecPathCounter() noexcept;
    std::uint64_t PathCount() const noexcept { return PathCounters[PathTop]; }

    // ---- Expressions.
    // Reads an expression up to the token that ends it (";", a reserved word such as then, do, of, to,
    // end, else, or a closing bracket that it did not open), which stays current.
    void ParseExpression();

    // Full form: mode 0 an expression of a statement or declaration, 1 one argument of an argument list,
    // 2 the contents of square brackets. `callee`/`argIndex` name the call an argument belongs to;
    // `steer` is handed through to designators; `formatCall` while reading the arguments of Format.
    void ParseExpression(std::uint8_t mode, TAbsSubprog *callee, int argIndex, TAbsElement *steer,
                         bool formatCall);
    // The bracket before a declaration (a custom attribute or a GUID constant).
    bool ParseBracketContent();
    void RecordBooleanComparison();
    // Marks the assignment target as a needless zero-initialisation (a field set to 0, '', False or
    // Unassigned in its constructor, a local string set to '').
    void CheckVariantZeroInit();
    void CheckLiteralZeroInit();
    void CheckFalseZeroInit();

    // ---- Designators (code_parser_designators.cpp).
    // Reads one designator starting at the current token (its first name), resolves and registers each
    // name and returns the element of the last resolved name (nil when none resolved). On return the
    // current token is the first one that is not part of it; its Advance flag tells whether the caller
    // reads past it.
    TAbsElement *ParseDesignator(TPascalIdKinds expectedKinds, TPascalType *steerType, TAbsSubprog *callee,
                                 int argIndex, TAbsElement *steer, bool collectFormat);
    void ParseUnitQualifier(int &moduleIndex);
    int FindModuleByQualifier(const std::string &name) const;
    void RecordFreeCall(TAbsElement *element);
    void AddWithSubject(TAbsElement *element, TAbsElement *typeElement, bool flag);
    // The subjects of the open with statements.
    TWithStack WithStack;
    // Counts the commas of a with subject list (the with statement starts it at 1, do resets it).
    std::uint8_t WithCommaCount = 0;
    // The position of the current subject in its with statement (0 for the first); it keys the
    // subject's entry on the with stack.
    std::int32_t WithSubjectIndex = 0;
    // The buffer position and line of the last comma counted.
    TLoc LastWithComma = LocNone;
    // The inline variable declared without a type whose initial value is being read, and whether its
    // ":=" was reached.
    TAbsBaseElement *PendingInlineVar = nullptr;
    bool InlineVarAssigned = false;
    // The names met in type positions that resolved to nothing, with their places (sorted).
    IStringLocArray UnresolvedTypeRefs = NewStringLocArray(true);

    // ---- Calls and overload choice (code_parser_calls.cpp).
    TAbsSubprog *ParseCall(TAbsSubprog *routine);
    void ParseCallArguments(TAbsSubprog *callee);
    void AddLiteralArgument(TToken tokenKind, int argIndex);
    void AddElementArgument(TAbsElement *element, int argIndex, TAbsElement *typeElement);
    TAbsSubprog *ChooseOverload();

private:
    // One overload choice: the popped call, the candidates (nil = dropped), their scores, and per
    // candidate and argument the mark of a same-size integer match.
    struct TOverloadChoice;
    void DropForVarParameters(TOverloadChoice &choice) const;
    void DropForLiteralArguments(TOverloadChoice &choice) const;
    TAbsSubprog *ScoreCandidates(TOverloadChoice &choice) const;
    void ApplyChosenOverload(TOverloadChoice &choice, TAbsSubprog *chosen);
    void FixArgumentKinds(TAbsSubprog *chosen, TPascalParameter *param, TAbsElement *element, int argIndex);
    // Lists a routine the parser made where the overload search finds it and notes the well-known ones.
    void NoteNewRoutine(TAbsSubprog *routine);
    // Makes sure the innermost open overloaded call belongs to this call of `routine`; see the source.
    void ClaimOverloadCall(TAbsSubprog *routine);
    // Per overloaded call being read, the depth of the overload call stack it owns.
    std::vector<int> OverloadCallOwners;

public:
    // ---- Declared values (code_parser_values.cpp).
    void ParseDeclaredValue(TAbsElement *element, TPascalType *typeElement, bool stopAtComma,
                            bool stopAtColon, bool readHints, bool stopAtClauseWords = false);
    // The value after external, name or index in external and exports clauses: it ends before the next
    // clause word (name, index, delayed, resident), a semicolon or a comma.
    void ParseClauseValue() { ParseDeclaredValue(nullptr, nullptr, true, false, false, true); }

    // ---- Generic lists and qualified method names (code_parser_generics.cpp).
    int ParseGenericParams(TPascalType *generic);
    void ParseGenericArgs(TAbsElement *&element);
    TAbsElement *ParseQualifiedMethodName(TPascalIdKind kind);

private:
    TAbsElement *QualifyingType(const std::string &name, std::int32_t nameId, int genericCount) const;
    TAbsElement *NestedTypeOf(TAbsElement *type, const std::string &part, std::int32_t partId,
                              int genericCount) const;

public:
    // ---- Type sections, type declarations and type forms (code_parser_types.cpp,
    // code_parser_type_forms.cpp, code_parser_records.cpp).
    void ParseTypeSection(TPascalType *owner);
    void ParseTypeDeclaration(TPascalType *owner);
    // Stores a class of the class library in its well-known type pointer when this unit declares it.
    void NoteWellKnownType(TPascalType *type) const;
    TPascalType *ParseType(TAbsElement *declared, bool keepStrings, bool inSet);
    void ParseAbsoluteClause();
    void ParseHintDirectives(TAbsElement *element);
    void SetTypeKindOfDeclared(TPasTypeKind kind);
    void SetTypeOfDeclared(TPascalType *typeElement);
    void SetEndLineOfDeclared();
    void CloseTypeDeclaration(TPascalType *type);
    TPascalType *ParseArrayType(bool isParameter);
    void ParseEnumeration(TAbsElement *declared, bool inSet);
    void ParseSetType(TAbsElement *declared);
    void ParseFileType();
    TPascalType *ParseStringType(bool keepStrings);
    void ParseProceduralType(bool isFunction);
    void ParseTypeOf();
    void ParseRecordBody(TPascalType *recType);
    void ParseVariantPart(TPascalType *recType);
    // Kinds whose elements keep their own kind when a type is applied: the type becomes their element type.
    static bool IsContainerKind(std::uint8_t kind) noexcept;
    // A reserved word other than as, in, is and on.
    static bool IsReservedToken(const TParserToken &t) noexcept;
    // The generic parameter names of the type declaration being read.
    std::vector<std::string> GenericParamNames;

    // ---- Class, object and interface bodies, method headings, properties (code_parser_classes.cpp,
    // code_parser_headings.cpp, code_parser_properties.cpp).
    void ParseClassBody(TPascalType *classType);
    void ParseObjectBody(TPascalType *objType);
    void ParseInterfaceBody(TPascalType *intfType, bool isDispInterface);
    void ParseAncestorList(bool allowInterfaces, TPascalType *theType);
    TPascalType *ResolveListedType(TPasTypeKind kind, bool isClassOf);
    void ParseGuid();
    void ParseFieldList(bool inClass, TPascalType *owner, bool classVarMode);
    void ParseConstSection(TPascalType *owner);
    // The current token is a name in a structure body: a visibility word (private, strict protected ...)
    // sets CurrentVisibility and gives true. `ownerKind` is ktClass, ktOldObject or ktRecord; nested
    // const and type sections pass ktUnknown.
    bool ParseVisibilityWord(TPasTypeKind ownerKind);
    // The pointer types declared before `type` that point to a placeholder of its name get it as their
    // base type.
    void FixUpPointerTypes(TPascalType *type);
    // Gives the first unresolved use of the type's name in a type position (an ancestor list, `class
    // of`, a parameter type ...) written before the type was declared its reference.
    void SettleUnresolvedTypeRef(TPascalType *type);

    void ParseMemberHeading(TPascalIdKind kind, TPascalType *owner);
    // After "Intf." in a method heading: reads "Name = Impl;" (error 91 where no clause may stand).
    bool ParseMethodResolutionClause(TPascalIdKind kind, TPascalType *owner, const std::string &intfName);
    void FindMethodResolutionTarget(TPascalType *owner, const std::string &intfName,
                                    const std::string &methodName, const std::string &implName,
                                    TPascalIdKind kind);
    void ResolveMethodResolutions(TPascalType *owner);
    TAbsSubprog *CreateMember(TPascalIdKind kind, TPascalType *owner, const std::string &name, TLoc loc);
    void ParseParameterList(TAbsSubprog *routine, bool standalone);
    void ParseParameterGroup(bool create, bool standalone, TAbsSubprog *routine, char paramKind, int &count);
    void MarkUntypedParameters();
    void ParseParameterType();
    void ParseResultType(TAbsSubprog *func);
    void AddDirective(TAbsElement *element, TDirective directive);
    bool LinkOverload(TAbsSubprog *routine);
    // Appends a routine carrying overload to OverloadedRoutines (once).
    void AddOverloadedRoutine(TAbsSubprog *routine);
    // Overload matching of implementation headings: the name is declared more than once with overload;
    // the not yet implemented declarations; the one whose parameters agree with StandaloneParams.
    bool IsOverloadedName(const TAbsSubprog *routine) const;
    void CollectOverloadCandidates(const TAbsSubprog *routine, std::vector<TAbsSubprog *> &list) const;
    TAbsSubprog *FindOverloadByParams(const TAbsSubprog *candidate);
    void ParseProperty(TPasTypeKind ownerKind, TPascalType *owner);
    void ParseDefaultPropertyMark();

    // ---- State of the class, heading and property readers.
    // The visibility (element-flag code 29..36) given to the members made next.
    std::uint8_t CurrentVisibility = 33;
    // Forward-declared types waiting for their full declaration.
    TPendingTypes PendingTypes;
    // The method resolution clauses of the class being read: implementing name, interface method.
    // The method resolution clauses of the class body being read: implementing name, interface method,
    // where the clause stands.
    struct TMethodResolution {
        std::string ImplName;
        TAbsSubprog *IntfMethod;
        TLoc Loc;
    };
    std::vector<TMethodResolution> MethodResolutions;
    // The parameters of an overloaded implementation heading, made without a routine.
    std::vector<TPascalParameter *> StandaloneParams;
    // Keeps the visibility and the structure type of an enclosing body while a nested body is read.
    class TNestedBodyGuard {
    public:
        explicit TNestedBodyGuard(TCodeParser &parser);
        ~TNestedBodyGuard();
        TNestedBodyGuard(const TNestedBodyGuard &) = delete;
        TNestedBodyGuard &operator=(const TNestedBodyGuard &) = delete;

    private:
        TCodeParser &FParser;
        std::uint8_t FVisibility;
        TPascalType *FStructType;
    };
    TPObjectHandler &ObjectHandler() noexcept { return *FObjectHandler; }

    TSymbolFinder &Finder() noexcept { return *FFinder; }
    TRefRegistrator &Registrator() noexcept { return *FRegistrator; }

    // ---- Results.
    TModule *ModuleElement = nullptr;
    // Every routine made or implemented by this parser, in order of their headings.
    std::vector<TAbsSubprog *> Routines;
    // The module blocks (main, initialization, finalization).
    std::vector<TAbsSubprog *> ModuleBlocks;
    // Locations of assignments of 0, nil, False or '' to a field of the class inside its constructor.
    std::vector<TLoc> NeedlessInitLocs;
    // The variables, constants and labels declared, in order.
    std::vector<TPascalVariable *> Variables;
    std::vector<TPascalConstant *> Constants;
    std::vector<TJumpLabel *> Labels;
    // The entries of exports clauses.
    struct TExportEntry {
        std::string Name;
        std::string Index;
        std::string ExportName;
        bool Resident = false;
    };
    std::vector<TExportEntry> Exports;
    // The lines that hold more than one statement.
    std::vector<TLoc> MultiStatementLocs;
    TCodeStructures Structures;
    bool Reported = false;

protected:
    void ParseKeyword() override;
    void ResetContext() override;
    void BindImplementationUses() override;

    // Reads the result type of an anonymous method up to the token that ends it; its name is resolved.
    std::string ParseTypeName();

private:
    // The target code of the build; .NET targets; a name that is no reserved word.
    static std::uint8_t Target() noexcept;
    static bool IsDotNetTarget() noexcept;
    static bool IsName(const TParserToken &t) noexcept;
    // The innermost open routine or module block; nil when none is open.
    TAbsSubprog *TopRoutine() const noexcept;
    std::uint8_t DeclarationLevel() const noexcept;
    void SetPart(std::uint8_t part) noexcept;
    TAbsSubprog *MakeRoutine(std::uint8_t kind, const std::string &name, TLoc loc);
    TAbsSubprog *FindDeclared(std::uint8_t kind, const std::string &name) const;
    bool ParseRoutineDirective(TAbsSubprog *routine, bool &done, bool interfaceHeading);
    void ParseStatementsUntilEnd();
    void CheckEnd(int code);
    void AddLoc(const ILocList &list, TLoc loc);
    void EnterNesting();
    void LeaveNesting() noexcept { --FNesting; }
    void ParseWith();

    struct TDeclared {
        TAbsSubprog *Routine;
        std::string OwnerType;
        bool Implemented;
    };
    std::vector<TDeclared> Declared;
    // The position of each routine in Declared.
    std::unordered_map<const TAbsSubprog *, std::size_t> DeclaredIndex;
    void AddDeclared(TAbsSubprog *routine, std::string ownerType);
    void SetDeclaredImplemented(const TAbsSubprog *routine, bool implemented);
    // The state of one designator being read.
    struct TDesignatorState {
        TPascalIdKinds Expected = 0;
        TAbsSubprog *Callee = nullptr;
        int ArgIndex = -1;
        TAbsElement *Steer = nullptr;
        TAbsElement *Result = nullptr;
        bool First = true;
        bool Resolving = true;
        bool DotSeen = false;
        bool AtDot = false;
        bool AfterDot = false;
        bool GenericDone = false;
        int ModuleIndex = -1;
    };
    // Resolves and registers the designator's pending name (`genericCount` type arguments follow it);
    // the element, or nil when the name is unknown. Without a pending name the designator's result
    // stays as it is.
    TAbsElement *ResolveIdentifier(TDesignatorState &state, bool asTarget, int genericCount);
    TAbsElement *ResolveIfPending(TDesignatorState &state);
    TAbsElement *ResolveForIndex(TDesignatorState &state);
    TAbsElement *PlaceholderType(const std::string &name, std::int32_t nameId);
    void RegisterFound(TDesignatorState &state, TAbsElement *element, bool asTarget);
    void UseLastAssignedRoutine(TAbsElement *&element);
    void CountWithComma();
    // The expression loop; `readFirst` when the current token is the one before the expression.
    void ReadExpression(bool readFirst, std::uint8_t mode, TAbsSubprog *callee, int argIndex,
                        TAbsElement *steer, bool formatCall);
    void TypeInlineVariable(TAbsElement *lastElement);
    bool EndsPlainExpression() const;
    bool InConstructorCode() const;
    void MarkZeroInit(TAbsElement *target, std::uint8_t probably, std::uint8_t certain);
    void Declare(TAbsBaseElement *element);
    std::unique_ptr<TOverloadCallsStack> FOverloadCalls;
    std::unique_ptr<TRefRegistrator> FRegistrator;
    std::unique_ptr<TSymbolFinder> FFinder;
    std::unique_ptr<TPObjectHandler> FObjectHandler;
    // OverloadedRoutines by name id and owner, in declaration order.
    std::map<std::pair<std::int32_t, const void *>, std::vector<TAbsSubprog *>> FOverloadsByName;
    // Pointer types whose base type is a placeholder, by the placeholder's name id; the analysis
    // context's type list is examined from FPointerScanPos on.
    std::unordered_map<std::int32_t, std::vector<TAbsTypedElement *>> FPendingPointers;
    int FPointerScanPos = 0;
    const void *FPointerScanList = nullptr;
    // Reads a type name through the designator reader: the type found, or nil. On return the current
    // token is the one after the name and the advance flag is clear.
    TPascalType *ReadTypeDesignator();
    // `class` in a class or object body; the helper part of a class helper.
    void ParseClassWord(TPascalType *owner, bool &classVar);
    // The reserved words of a class or object body that both treat alike (class, const, the routine
    // words, property, type, var); false for any other word.
    bool ParseMemberSection(TPascalType *owner, TPasTypeKind ownerKind, bool &classVar);
    void ParseClassHelperFor(TPascalType *classType);
    TAbsElement *ParseSpecifierTarget(TPascalType *owner);
    // The member directives of a method heading; false for a word the table does not hold.
    bool ApplyMemberDirective(TAbsSubprog *member, TPascalType *owner, TKeywordCode directive);
    void ReadFinalAfter(TAbsSubprog *member);
    // Reads the rest of a directive's value up to its ";".
    void ReadDirectiveValue();
    std::vector<TTryStructure *> TryStack;
    // Slot 0 is set for each routine and every deeper slot when it is pushed: no slot is read before it
    // is written, so the block (32 KB) is left uncleared.
    std::array<std::uint64_t, 4097> PathCounters;
    std::uint16_t PathTop = 0;
    TLoc ExitLoc = LocNone;
    TLoc RaiseLoc = LocNone;
    // The place of the routine heading being read; an external directive implements the routine there.
    TLoc HeadingLoc = LocNone;
    std::int32_t LastStatementLine = -1;
    TToken LastStatementKind = TToken::toNone;
    TKeywordCode LastStatementKeyword = 0;
    int LoopDepth = 0;
    int ExceptDepth = 0;
    int FNesting = 0;
    // ---- Type declarations (code_parser_types.cpp, code_parser_type_forms.cpp, code_parser_records.cpp).
    void CompletePendingType(TPascalType *pending, TPascalType *type);
    std::vector<TPascalType *> RetargetAliases(TPascalType *pending, TPascalType *type);
    void PushTypeDeclType(std::uint8_t code);
    void IndexModuleTypes();
    bool ParseVariants(TPascalType *recType);
    void ParseVariantFields(TPascalType *recType, int branchIndex);
    bool ParseVariantFieldType();
    // Pointer types declared before the type they point to, by the lower-case name pointed to.
    std::unordered_map<std::string, std::vector<TPascalType *>> ForwardPointerNames;
    // Types of this module that alias a type (their type is that type), by the aliased type.
    std::unordered_map<const TAbsElement *, std::vector<TPascalType *>> Aliases;
    // This module's types by declaration line, for the references moved to a completed type.
    std::unordered_map<std::int32_t, std::vector<TPascalType *>> TypesByLine;
    int TypesIndexed = 0;
    std::string PendingAssignTarget;
};

// The depth of nested statements, expressions and blocks the parser accepts.
constexpr int MaxParserNesting = 1000;

} // namespace tav
