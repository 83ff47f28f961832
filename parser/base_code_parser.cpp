#include "parser/base_code_parser.h"

#include "foundation/exceptions.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_predicates.h"
#include "model/element_tests.h"
#include "parser/keywords.h"
#include "parser/parser_stacks.h"

namespace tav {

namespace {

std::uint8_t CurrentTarget() noexcept {
    return AnalysisGlobals ? AnalysisGlobals->TargetCode : 0;
}

bool IsDotNetTarget(std::uint8_t target) noexcept {
    return target == 8 || target == 10 || target == 12 || target == 14;
}

// The alias target of a unit name from the build's unit aliases, or the name itself.
std::string Unaliased(std::string name) {
    if (AnalysisGlobals == nullptr) return name;
    const TStringList &names = AnalysisGlobals->AliasNames;
    for (int i = 0; i < names.GetCount(); ++i)
        if (SameTextAscii(names.Get(i), name) && i < AnalysisGlobals->AliasTargets.GetCount())
            return AnalysisGlobals->AliasTargets.Get(i);
    return name;
}

} // namespace

TBaseCodeParser::TBaseCodeParser(std::string moduleName, const TUsesClause &interfaceUses,
                                 const TUsesClause &implementationUses)
    : TAbstractParser(std::move(moduleName)), FInterfaceUses(interfaceUses),
      FImplementationUses(implementationUses) {}

void TBaseCodeParser::ResetContext() {
    Token() = TParserToken{};
    Context().Reset();
    Context().ModulePart = ModulePartCode::Main;
    Context().SetDeclarationLevel(DeclLevel::ModuleGlobal);
}

void TBaseCodeParser::ScanUses(IByteSource &source, bool interfacePart, bool isProgram, bool isPackage) {
    if (!interfacePart && (isProgram || isPackage)) Error(10);
    ResetContext();
    Context().HeadingScan = true;
    Context().ModulePart = interfacePart ? ModulePartCode::Interface : ModulePartCode::Implementation;
    StartModule(source);
    NextToken();
    const TParserToken &t = Token();
    if (isPackage) {
        if (!SameTextAscii(t.Text, "package")) Error(11);
        IsPackage = true;
    } else if (!isProgram && t.Keyword != Kw::Program && t.Keyword != Kw::Unit && t.Keyword != Kw::Library) {
        Error(12);
    }
    if (t.Keyword == Kw::Program || t.Keyword == Kw::Unit || t.Keyword == Kw::Library) {
        const bool isUnit = t.Keyword == Kw::Unit;
        IsProgram = t.Keyword == Kw::Program;
        IsLibrary = t.Keyword == Kw::Library;
        const std::string name = ReadQualifiedName();
        const std::size_t lastDot = name.rfind('.');
        if (lastDot != std::string::npos) {
            CheckMinTarget(7);
            if (isUnit) UnitScope = name.substr(0, lastDot);
        }
    }
    if (interfacePart) {
        FInterfaceUses.Names.AddObject("System", IntToListObject(-1));
        FInterfaceUses.Lines.AddObject("-1", IntToListObject(-1));
        FInterfaceUses.UsesNames.Add("System");
        FInterfaceUses.Usage.push_back(IntToListObject(0));
        ++InterfaceUsesCount;
    } else {
        FindImplementation();
    }
    while (t.Kind != TToken::toEndOfFile) {
        if (t.Kind == TToken::toSymbol) {
            switch (t.Keyword) {
            case Kw::Asm:
                if (IsDotNetTarget(CurrentTarget())) Error(13);
                return;
            case Kw::Begin:
                return;
            case Kw::Implementation:
                if (interfacePart) return;
                Context().SetDeclarationLevel(DeclLevel::ModuleGlobal);
                Context().ModulePart = ModulePartCode::Implementation;
                break;
            case Kw::Uses:
                while (ReadUsesEntry(false)) {
                }
                return;
            default:
                if (IsPackage && DirectiveCode(t.Text) == Kw::Contains) {
                    while (ReadUsesEntry(true)) {
                    }
                    return;
                }
                break;
            }
        }
        NextToken();
    }
}

bool TBaseCodeParser::ReadUsesEntry(bool isContains) {
    std::string name = ReadQualifiedName();
    if (name.find('.') != std::string::npos && CurrentTarget() < 7) Error(15);
    name = Unaliased(std::move(name));
    const TParserToken &t = Token();
    const TUsesClause *clause;
    if (Part() == ModulePartCode::Main || Part() == ModulePartCode::Interface)
        clause = &FInterfaceUses;
    else if (Part() == ModulePartCode::Implementation)
        clause = &FImplementationUses;
    else
        throw EOwnHandledError("Unexpected error");
    clause->Names.AddObject(name, IntToListObject(-1));
    clause->Lines.AddObject(std::to_string(t.Line), IntToListObject(-1));
    clause->UsesNames.Add(name);
    clause->Usage.push_back(IntToListObject(isContains ? 1 : 0));
    if (clause == &FInterfaceUses) ++InterfaceUsesCount;
    NextToken();
    if (SameTextAscii(name, ModuleName()) && t.Keyword != Kw::In) Error(16);
    if (t.Kind == TToken::toSymbol) {
        if (t.Keyword == 0) Error(22);
        if (t.Keyword != Kw::In) Error(21);
        if (Part() == ModulePartCode::Implementation) Error(20);
        NextToken();
        if (t.Kind == TToken::toAnsiString) UnitInFiles.push_back({name, std::string(t.Text)});
        NextToken();
        if (t.Kind == TToken::toSemicolon) return false;
        if (t.Kind == TToken::toComma) return true;
        Error(19);
    }
    if (t.Kind == TToken::toSemicolon) return false;
    if (t.Kind == TToken::toComma) return true;
    Error(23);
}

void TBaseCodeParser::MapUses(const TUsesClause &clause, const TModuleIndexLookup &lookup) {
    if (!lookup) return;
    for (int i = 0; i < clause.Names.GetCount(); ++i) {
        const int index = lookup(clause.Names.Get(i));
        if (index < 0) continue;
        clause.Names.PutObject(i, IntToListObject(index));
        if (i < clause.Lines.GetCount()) clause.Lines.PutObject(i, IntToListObject(index));
    }
}

void TBaseCodeParser::MapInterfaceUses(const TModuleIndexLookup &lookup) {
    MapUses(FInterfaceUses, lookup);
}

void TBaseCodeParser::MapImplementationUses(const TModuleIndexLookup &lookup) {
    MapUses(FImplementationUses, lookup);
}

void TBaseCodeParser::FindImplementation() {
    if (SkipToImplementation(FImplementationPlace)) return;
    if (ModIndex != 0 || Part() == ModulePartCode::Implementation)
        throw EOwnHandledError("Implementation expected in " + ModuleName());
}

void TBaseCodeParser::ParseImplementation(IByteSource &source, const TModuleIndexLookup &lookup) {
    ResetContext();
    Context().ModulePart = ModulePartCode::Implementation;
    MapImplementationUses(lookup);
    BindImplementationUses();
    StartModule(source);
    NextToken();
    FindImplementation();
    ImplementationLine = Location().Line;
    ParseMain(false);
    LeaveSubprogram(true);
}

bool TBaseCodeParser::NextIsExternal() {
    const TBufToken &next = StatementBuf().PeekNext();
    return next.Kind == TToken::toSymbol && SameTextAscii(next.Text, "external");
}

void TBaseCodeParser::DeclareResultVariable(TAbsSubprog *routine) {
    if (CurrentTarget() == 0 || !IsFunction(routine)) return;
    if (TPascalVariable *result = static_cast<TPascalFunction *>(routine)->ResultVar.get())
        Context().DeclareSymbol(result);
}

void TBaseCodeParser::DeclareParameters(TAbsSubprog *routine) {
    for (TPascalParameter *param : routine->Params)
        Context().DeclareSymbol(param);
}

void TBaseCodeParser::EnterSubprogram(TAbsSubprog *routine, bool skipParameters) {
    TPContext &c = Context();
    if (auto *open = As<TAbsSubprog>(c.CurrentDeclaration()); open && !routine->SubprogOwner)
        routine->SubprogOwner = open;
    c.PushDeclaration(routine);
    c.SetDeclarationLevel(DeclLevel::Local);
    if (!NextIsExternal()) DeclareResultVariable(routine);
    if (!skipParameters) DeclareParameters(routine);
}

void TBaseCodeParser::SetCurrentSubprogram(TAbsSubprog *routine) {
    TPContext &c = Context();
    if (TCurrentSubProg *top = c.TopDeclaration()) {
        top->Routine = routine;
    } else {
        c.PushDeclaration(routine);
        c.SetDeclarationLevel(DeclLevel::Local);
    }
    DeclareParameters(routine);
    DeclareResultVariable(routine);
}

void TBaseCodeParser::LeaveSubprogram(bool popScope) {
    TPContext &c = Context();
    if (!c.TopDeclaration()) {
        c.SetDeclarationLevel(DeclLevel::ModuleGlobal);
        return;
    }
    if (auto *routine = As<TAbsSubprog>(c.CurrentDeclaration()); routine && !IsExternal(routine)) {
        routine->CodeEndsLoc = Location();
        if (BlockElements && BlockEndLines)
            for (std::size_t i = 0; i < BlockElements->size() && i < BlockEndLines->size(); ++i)
                if ((*BlockElements)[i] == routine) (*BlockEndLines)[i] = routine->CodeEndsLoc.Line;
    }
    if (popScope) c.LeaveRoutineScope();
    c.PopDeclaration();
    if (!c.TopDeclaration()) c.SetDeclarationLevel(DeclLevel::ModuleGlobal);
}

void TBaseCodeParser::ReportParsedLines() {
    const std::int32_t line = Token().Line;
    if (line == FLastReportedLine) return;
    const std::int32_t added = line - FLastReportedLine;
    FLastReportedLine = line;
    if (AnalysisGlobals != nullptr && AnalysisGlobals->OnLineProgress)
        AnalysisGlobals->OnLineProgress(line + 1, added);
}

void TBaseCodeParser::ParseMain(bool stopAtImplementation) {
    TParserToken &t = Token();
    if (stopAtImplementation) FImplementationPlace = {};
    while (t.Kind != TToken::toEndOfFile) {
        t.Advance = true;
        if (t.Kind == TToken::toSymbol && HasNoIdentifierId(t.Keyword)) {
            if (t.Keyword == Kw::Class) HasClassKeyword = true;
            if (stopAtImplementation && t.Keyword == Kw::Implementation) {
                FImplementationPlace = Context().FirstImplementation;
                return;
            }
            ReportParsedLines();
            try {
                ParseKeyword();
            } catch (const EParserNestingTooDeep &) {
                // A full stack is a syntax error at the token that would have gone past it.
                Error(NestingTooDeepError);
            }
        }
        if (t.Advance) NextToken();
    }
    ReportParsedLines();
}

} // namespace tav
