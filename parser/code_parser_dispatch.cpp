// The code parser's construction, module entry, headings, module blocks and the keyword dispatch.
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "model/element_pools.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/object_handler.h"
#include "parser/overload_call_stack.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "parser/symbol_finder.h"
#include "predefined/buffer_routines.h"
#include "predefined/predefined_builder.h"
#include "predefined/routine_queries.h"
#include "source/conditional_symbols.h"

namespace tav {

namespace {

constexpr std::uint8_t ProgramModule = 18;
constexpr std::uint8_t PackageModule = 19;
constexpr std::uint8_t LibraryModule = 20;
constexpr std::uint8_t UnitModule = 21;
constexpr std::uint8_t MainBlock = 22;
constexpr std::uint8_t InitBlock = 23;
constexpr std::uint8_t FinalBlock = 24;

} // namespace

TCodeParser::TCodeParser(std::string moduleName, const TUsesClause &interfaceUses,
                         const TUsesClause &implementationUses, TCodeStructures structures,
                         TInterfaceElementsOf interfaceElementsOf,
                         TDynPointerArray<TAbsElement> *interfaceElements)
    : TBaseCodeParser(std::move(moduleName), interfaceUses, implementationUses),
      Structures(std::move(structures)) {
    PathCounters[0] = 1;
    FOverloadCalls = std::make_unique<TOverloadCallsStack>();
    TRegistratorServices services;
    services.IsModuleReported = [this](TModIndex m) { return Reported && m == ModIndex; };
    services.IsBufferParameter = [](const TAbsElement *routine, int index, bool &apiInfo) {
        return IsBufferParameter(routine, index, apiInfo);
    };
    services.IntrinsicArgUsage = [](const TAbsElement *routine, int index, std::uint16_t &mask) {
        return GetIntrinsicArgUsage(routine, index, mask);
    };
    services.AddBadCase = [this](std::string_view text, TLoc loc, TAbsElement *element) {
        if (Structures.BadCaseElements) Structures.BadCaseElements->Add(std::string(text), loc, element);
    };
    FRegistrator = std::make_unique<TRefRegistrator>(
        Context(), *FOverloadCalls, ModIndex, false, services, &ImplementationUses().Names,
        &InterfaceUses().Names, &ImplementationUses().Usage, &InterfaceUses().Usage);
    FFinder = std::make_unique<TSymbolFinder>(Context(), FRegistrator.get(), Predefined().Registry(),
                                              std::move(interfaceElementsOf));
    Context().InterfaceElements = interfaceElements;
    FFinder->SetStructures(&Structures);
    Context().SymbolFinder = FFinder.get();
    FObjectHandler = std::make_unique<TPObjectHandler>(Context(), *FRegistrator, *FFinder,
                                                       [](std::int32_t) { return false; });
}

std::uint8_t TCodeParser::Target() noexcept {
    return static_cast<std::uint8_t>(CurrentTargetCode());
}

bool TCodeParser::IsDotNetTarget() noexcept {
    const std::uint8_t t = Target();
    return t == 8 || t == 10 || t == 12 || t == 14;
}

bool TCodeParser::IsName(const TParserToken &t) noexcept {
    return t.Kind == TToken::toSymbol && !HasNoIdentifierId(t.Keyword);
}

TCodeParser::~TCodeParser() {
    Context().SymbolFinder = nullptr;
}

void TCodeParser::Declare(TAbsBaseElement *element) {
    FRegistrator->RegisterDeclaration(element->DeclBegins, element);
    Context().DeclareSymbol(element);
}

void TCodeParser::ResetContext() {
    TBaseCodeParser::ResetContext();
    TryStack.clear();
    PathTop = 0;
    PathCounters[0] = 1;
    ExitLoc = RaiseLoc = LocNone;
    FNesting = 0;
    LoopDepth = 0;
    CurrentVisibility = Ord(TElementFlag::Public);
    MethodResolutions.clear();
    StandaloneParams.clear();
}

void TCodeParser::EnterNesting() {
    if (++FNesting > MaxParserNesting) Error(NestingTooDeepError);
}

void TCodeParser::AddLoc(const ILocList &list, TLoc loc) {
    if (Reported && list) list->Add(loc);
}

void TCodeParser::ParseModuleInterface(IByteSource &source, TModIndex moduleIndex, bool isProgram,
                                       bool isPackage, const TModuleIndexLookup &lookup) {
    ResetContext();
    SetPart(2);
    MapInterfaceUses(lookup);
    ModIndex = moduleIndex;
    Context().ModIndex = moduleIndex;
    FRegistrator->SetCurrentModule(moduleIndex);
    FRegistrator->SetReported(Reported);
    Context().Reported = Reported;
    FFinder->SetCurrentModule(moduleIndex);
    FFinder->AddUsedUnits(InterfaceUses().Names);
    StartModule(source);
    NextToken();
    const TParserToken &t = Token();
    if (isProgram && t.Keyword != Kw::Program && t.Keyword != Kw::Library) {
        IsProgram = true;
        Context().SetDeclarationLevel(DeclLevel::ModuleGlobal);
        SetPart(1);
        ModuleElement = ObjectHandler().AddModule(ModuleName(), Location(), ProgramModule);
    } else if (isPackage && t.Keyword == Kw::Package) {
        IsPackage = true;
        Context().SetDeclarationLevel(DeclLevel::ModuleGlobal);
        SetPart(1);
        ModuleElement = ObjectHandler().AddModule(ModuleName(), Location(), PackageModule);
    } else if (!isProgram && !isPackage && t.Keyword != Kw::Library && t.Keyword != Kw::Package &&
               t.Keyword != Kw::Program && t.Keyword != Kw::Unit) {
        Error(14);
    }
    ParseMain(true);
    if (IsProgram || IsPackage || IsLibrary) LeaveSubprogram(true);
}

void TCodeParser::BindImplementationUses() {
    FFinder->AddUsedUnits(ImplementationUses().Names);
}

void TCodeParser::ParseKeyword() {
    TParserToken &t = Token();
    switch (t.Keyword) {
    case Kw::Begin: {
        if (IsProgram)
            OpenModuleBlock(Part() == 1 ? -1 : 20, Part() == 1 ? MainBlock : InitBlock);
        else {
            SetPart(4);
            OpenModuleBlock(20, InitBlock);
        }
        NextToken();
        t.Advance = false;
        if (t.Keyword != Kw::End || IsLibrary)
            ParseStatementsUntilEnd();
        else
            AddLoc(Structures.EmptyBlockLocs, Location());
        LeaveSubprogram(true);
        break;
    }
    case Kw::Const:
    case Kw::Resourcestring:
        ParseConstSection(nullptr);
        break;
    case Kw::Type:
        ParseTypeSection(nullptr);
        break;
    case Kw::Var:
        if (TopRoutine()) Context().SetDeclarationLevel(DeclLevel::Local);
        ParseVarSection();
        break;
    case Kw::Exports:
        ParseExports();
        break;
    case Kw::Library:
        IsLibrary = true;
        Context().SetDeclarationLevel(DeclLevel::ModuleGlobal);
        SetPart(1);
        ParseLibraryHeading();
        break;
    case Kw::Program:
        IsProgram = true;
        Context().SetDeclarationLevel(DeclLevel::ModuleGlobal);
        SetPart(1);
        ParseProgramHeading();
        break;
    case Kw::Unit:
        ParseUnitHeading();
        break;
    case Kw::Constructor:
        ParseSubprogram(ikConstructor, false);
        break;
    case Kw::Destructor:
        ParseSubprogram(ikDestructor, false);
        break;
    case Kw::Finalization:
        LeaveSubprogram(true);
        SetPart(5);
        OpenModuleBlock(5, FinalBlock);
        ParseStatementsUntilEnd();
        break;
    case Kw::Function:
    case Kw::Procedure: {
        const std::uint8_t kind = t.Keyword == Kw::Function ? ikFunction : ikProcedure;
        if (Part() == 2)
            ParseInterfaceSubprogram(kind);
        else
            ParseSubprogram(kind, false);
        break;
    }
    case Kw::Initialization:
        SetPart(4);
        OpenModuleBlock(20, InitBlock);
        ParseStatementsUntilEnd();
        break;
    case Kw::Interface:
        Context().SetDeclarationLevel(DeclLevel::Interfaced);
        break;
    case Kw::Implementation:
        Context().SetDeclarationLevel(DeclLevel::ModuleGlobal);
        SetPart(3);
        break;
    case Kw::Label:
        ParseLabelSection();
        break;
    case Kw::Threadvar:
        if (TopRoutine()) Error(257);
        ParseVarSection();
        break;
    case Kw::Class:
        if (SameTextAscii(StatementBuf().PeekNext().Text, "operator")) {
            TTargetSet targets;
            targets.set();
            for (int code = 0; code <= 7; ++code)
                targets.reset(static_cast<std::size_t>(code));
            targets.reset(9);
            CheckTargetSet(targets);
            NextToken();
            ParseSubprogram(ikOperator, false);
        }
        break;
    default:
        break;
    }
}

void TCodeParser::OpenModuleBlock(int codeType, std::uint8_t blockKind) {
    (void)codeType;
    TModuleBlock *block = NewModuleBlock(Location(), blockKind);
    block->CodeBeginsLoc = Location();
    ModuleBlocks.push_back(block);
    if (AnalysisGlobals) AnalysisGlobals->IdLists[ilModuleBlocks]->Add(block);
    EnterSubprogram(block, true);
}

void TCodeParser::ParseStatementsUntilEnd() {
    while (ParseStatement() && Token().Kind != TToken::toEndOfFile) {
    }
}

void TCodeParser::ParseProgramHeading() {
    const std::string name = ReadQualifiedName();
    if (name.find('.') != std::string::npos && Target() < 7) Error(174);
    ModuleElement = ObjectHandler().AddModule(name, Location(), ProgramModule);
    TParserToken &t = Token();
    for (;;) {
        NextToken();
        if (t.Kind == TToken::toEndOfFile) Error(177);
        if (t.Kind == TToken::toLeftPar) {
            do {
                NextToken();
                if (t.Kind == TToken::toEndOfFile) Error(175);
            } while (t.Kind != TToken::toRightPar);
        } else if (t.Kind == TToken::toSemicolon) {
            return;
        } else {
            Error(176);
        }
    }
}

void TCodeParser::ParseLibraryHeading() {
    const std::string name = ReadQualifiedName();
    if (name.find('.') != std::string::npos && Target() < 7) Error(159);
    ModuleElement = ObjectHandler().AddModule(name, Location(), LibraryModule);
    ExpectSemicolon();
}

void TCodeParser::ParseUnitHeading() {
    const std::string name = ReadQualifiedName();
    if (name.find('.') != std::string::npos && Target() < 7) Error(248);
    ModuleElement = ObjectHandler().AddModule(name, Location(), UnitModule);
    NextToken();
    TParserToken &t = Token();
    // The hint directives of the unit name.
    while (t.Kind == TToken::toSymbol && t.Keyword == 0) {
        const TKeywordCode d = DirectiveCode(t.Text);
        if (d != Kw::Deprecated && d != Kw::Platform && d != Kw::Experimental && d != Kw::Library) break;
        NextToken();
        if (d == Kw::Deprecated && (t.Kind == TToken::toAnsiString || t.Kind == TToken::toUnicodeString))
            NextToken();
    }
    if (t.Kind == TToken::toSymbol && t.Keyword == Kw::Library) NextToken();
    if (t.Kind != TToken::toSemicolon) Error(249);
}

} // namespace tav
