// Routine headings in the interface and at module level, nested routines, overload matching, and the
// four kinds of body: begin ... end, asm ... end, a Borland Pascal inline byte list and external.
#include "foundation/string_table.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_pools.h"
#include "model/element_predicates.h"
#include "parser/clone_code_manager.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "parser/symbol_finder.h"
#include "source/conditional_symbols.h"

namespace tav {

namespace {

void SetDirective(TAbsElement *e, TDirective d) noexcept {
    e->Directives |= DirectiveBit(d);
}

} // namespace

TAbsSubprog *TCodeParser::TopRoutine() const noexcept {
    return As<TAbsSubprog>(Context().CurrentDeclaration());
}

std::uint8_t TCodeParser::DeclarationLevel() const noexcept {
    return Context().SectionScope();
}

void TCodeParser::SetPart(std::uint8_t part) noexcept {
    Context().ModulePart = part;
}

TAbsSubprog *TCodeParser::MakeRoutine(std::uint8_t kind, const std::string &name, TLoc loc) {
    const std::uint8_t scope = DeclarationLevel();
    TAbsSubprog *routine = nullptr;
    if (kind == ikFunction)
        routine = NewPascalFunction(name, loc, scope);
    else
        routine = NewPascalProcedure(name, loc, scope);
    Routines.push_back(routine);
    Declare(routine);
    NoteNewRoutine(routine);
    return routine;
}

void TCodeParser::AddDeclared(TAbsSubprog *routine, std::string ownerType) {
    DeclaredIndex.emplace(routine, Declared.size());
    Declared.push_back({routine, std::move(ownerType), false});
}

void TCodeParser::SetDeclaredImplemented(const TAbsSubprog *routine, bool implemented) {
    if (const auto found = DeclaredIndex.find(routine); found != DeclaredIndex.end())
        Declared[found->second].Implemented = implemented;
}

TAbsSubprog *TCodeParser::FindDeclared(std::uint8_t kind, const std::string &name) const {
    const std::size_t dot = name.rfind('.');
    const std::string owner = dot == std::string::npos ? std::string() : name.substr(0, dot);
    const std::string last = dot == std::string::npos ? name : name.substr(dot + 1);
    for (const TDeclared &d : Declared) {
        if (!SameTextAscii(d.OwnerType, owner) || !NameIs(d.Routine, last)) continue;
        const bool isFunction = IsA<TPascalFunction>(d.Routine);
        if ((kind == ikFunction) != isFunction && kind != ikConstructor && kind != ikDestructor &&
            kind != ikOperator)
            continue;
        if (!d.Implemented) return d.Routine;
    }
    return nullptr;
}

// One directive word of a routine heading; false when the word is no directive. `done` tells that the
// heading is complete (forward, external).
bool TCodeParser::ParseRoutineDirective(TAbsSubprog *routine, bool &done, bool interfaceHeading) {
    TParserToken &t = Token();
    const TKeywordCode d = t.Keyword ? t.Keyword : DirectiveCode(t.Text);
    switch (d) {
    case Kw::Assembler:
        SetDirective(routine, TDirective::Assembler);
        break;
    case Kw::Cdecl:
        SetDirective(routine, TDirective::Cdecl);
        break;
    case Kw::Deprecated:
        SetDirective(routine, TDirective::Deprecated);
        if (StatementBuf().PeekNext().Kind == TToken::toAnsiString ||
            StatementBuf().PeekNext().Kind == TToken::toUnicodeString)
            NextToken();
        break;
    case Kw::Experimental:
        SetDirective(routine, TDirective::Experimental);
        break;
    case Kw::Far:
        SetDirective(routine, TDirective::Far);
        break;
    case Kw::Library:
        SetDirective(routine, TDirective::Library);
        break;
    case Kw::Local:
        if (DeclarationLevel() == DeclLevel::Interfaced || interfaceHeading) Error(71);
        SetDirective(routine, TDirective::Local);
        break;
    case Kw::Noreturn:
        if (Target() < 118) return false;
        SetDirective(routine, TDirective::Noreturn);
        break;
    case Kw::Overload:
        AddDirective(routine, TDirective::Overload);
        AddOverloadedRoutine(routine);
        break;
    case Kw::Platform:
        SetDirective(routine, TDirective::Platform);
        break;
    case Kw::Register:
        SetDirective(routine, TDirective::Register);
        break;
    case Kw::Safecall:
        SetDirective(routine, TDirective::Safecall);
        break;
    case Kw::Stdcall:
        SetDirective(routine, TDirective::Stdcall);
        break;
    case Kw::Varargs:
        SetDirective(routine, TDirective::Varargs);
        break;
    case Kw::Forward:
        SetDirective(routine, TDirective::Forward);
        ReadOptionalSemicolon();
        done = true;
        break;
    case Kw::External:
        SetDirective(routine, TDirective::External);
        Registrator().RegisterImplementation(HeadingLoc, routine);
        routine->CodeBeginsLoc = LocNone;
        ParseExternalClause(routine);
        done = true;
        break;
    case Kw::Near:
    case Kw::Export:
    case Kw::Pascal:
    case Kw::Winapi:
    case Kw::Dynamic:
    case Kw::Virtual:
    case Kw::Override:
    case Kw::Abstract:
    case Kw::Reintroduce:
    case Kw::Static:
    case Kw::Final:
    case Kw::Message:
    case Kw::Unsafe:
        break;
    default:
        return false;
    }
    return true;
}

void TCodeParser::ParseInterfaceSubprogram(std::uint8_t kind) {
    TParserToken &t = Token();
    NextToken();
    if (!IsName(t)) Error(186);
    HeadingLoc = Location();
    TAbsSubprog *routine = MakeRoutine(kind, std::string(t.Text), HeadingLoc);
    AddDeclared(routine, {});
    // Units that use this one see the routine through its interface elements.
    if (Context().InterfaceElements) Context().InterfaceElements->Add(routine);
    NextToken();
    for (bool done = false; !done && t.Kind != TToken::toEndOfFile;) {
        t.Advance = true;
        if (t.Kind == TToken::toSymbol && HasNoIdentifierId(t.Keyword)) {
            switch (t.Keyword) {
            case Kw::Inline:
                if (Target() >= 2 && Target() <= 8) Error(188);
                if (Target() < 2) {
                    RegisterHeading(routine, HeadingLoc);
                    SkipInlineBytes();
                    done = true;
                } else {
                    SetDirective(routine, TDirective::Inline);
                }
                break;
            case Kw::Interrupt:
                break;
            case Kw::Library:
                ParseRoutineDirective(routine, done, true);
                break;
            case Kw::Const:
            case Kw::Resourcestring:
            case Kw::Exports:
            case Kw::Label:
            case Kw::Type:
            case Kw::Var:
            case Kw::Threadvar:
            case Kw::Function:
            case Kw::Procedure:
            case Kw::Implementation:
            case Kw::Constructor:
            case Kw::Destructor:
            case Kw::Class:
            case Kw::Begin:
            case Kw::End:
                // The main loop dispatches the next declaration.
                t.Advance = false;
                done = true;
                break;
            default:
                if (!ParseRoutineDirective(routine, done, true)) Error(189);
            }
        } else if (t.Kind == TToken::toSymbol) {
            if (!ParseRoutineDirective(routine, done, true)) Error(187);
        } else if (t.Kind == TToken::toColon) {
            if (kind != ikFunction) Error(190);
            ParseResultType(routine);
        } else if (t.Kind == TToken::toLeftPar) {
            ParseParameterList(routine, false);
        } else if (t.Kind == TToken::toLeftBrack) {
            ReadBracketed();
        } else if (t.Kind != TToken::toSemicolon) {
            Error(191);
        }
        if (!done && t.Advance) NextToken();
    }
}

void TCodeParser::ParseSubprogram(std::uint8_t kind, bool nested) {
    ExitLoc = RaiseLoc = LocNone;
    TParserToken &t = Token();
    const TBufToken &next = StatementBuf().PeekNext();
    if (next.Kind != TToken::toSymbol || HasNoIdentifierId(next.Keyword)) {
        NextToken();
        Error(178);
    }
    NextToken();
    std::string name(t.Text);
    const TLoc loc = Location();
    TAbsSubprog *routine = nullptr;
    if (nested) {
        routine = FindDeclared(kind, name);
        NextToken();
    } else {
        // The declaration the heading implements; the current token is the one after the name.
        const TToken after = StatementBuf().PeekNext().Kind;
        routine = As<TAbsSubprog>(ParseQualifiedMethodName(static_cast<TPascalIdKind>(kind)));
        if (after == TToken::toDot || after == TToken::toLeftChevron) (name += '.') += t.PreviousText;
        if (!routine) routine = FindDeclared(kind, name);
    }
    if (!routine) {
        if (kind != ikFunction && kind != ikProcedure) Error(179);
        const std::size_t dot = name.rfind('.');
        routine = MakeRoutine(kind, dot == std::string::npos ? name : name.substr(dot + 1), loc);
        AddDeclared(routine, dot == std::string::npos ? std::string() : name.substr(0, dot));
        if (TAbsSubprog *outer = TopRoutine(); outer && nested) ++outer->NumLocalSubprogs;
    }
    // The parameters of an overloaded name enter the scope once the heading's declaration is known.
    EnterSubprogram(routine, Target() >= 4 && IsOverloadedName(routine));
    const TLoc declLoc = Location();
    HeadingLoc = declLoc;
    bool firstSemicolon = true;
    for (bool done = false; !done;) {
        if (t.Kind == TToken::toEndOfFile) break;
        t.Advance = true;
        if (t.Kind == TToken::toLeftBrack) {
            ReadBracketed();
        } else if (t.Kind == TToken::toSemicolon) {
            if (firstSemicolon && Target() >= 4) {
                if (IsOverloadedName(routine)) {
                    // The implementation of an overloaded routine belongs to the declaration with its
                    // parameters; without one it stays with the routine its name gave.
                    std::vector<TAbsSubprog *> candidates;
                    CollectOverloadCandidates(routine, candidates);
                    if (TAbsSubprog *match =
                            candidates.empty() ? nullptr : FindOverloadByParams(candidates.front()))
                        routine = match;
                    SetCurrentSubprogram(routine);
                }
                StandaloneParams.clear();
            }
            firstSemicolon = false;
        } else if (t.Kind == TToken::toLeftPar) {
            if (HasDirective(routine->Directives, TDirective::Overload))
                ParseParameterList(nullptr, true);
            else
                ParseParameterList(routine, false);
        } else if (t.Kind == TToken::toColon) {
            if (kind != ikFunction && kind != ikOperator) Error(184);
            const bool overloaded = HasDirective(routine->Directives, TDirective::Overload);
            ParseResultType(overloaded ? nullptr : routine);
            if (auto *function = As<TPascalFunction>(routine); function && !overloaded && Target() != 0)
                if (TAbsBaseElement *type = function->GetResultType()) SetResultVariableType(Finder(), type);
        } else if (t.Kind == TToken::toSymbol && HasNoIdentifierId(t.Keyword)) {
            switch (t.Keyword) {
            case Kw::Type:
                ParseTypeSection(nullptr);
                break;
            case Kw::Var:
                ParseVarSection();
                break;
            case Kw::Threadvar:
                Error(257);
            case Kw::Const:
            case Kw::Resourcestring:
                ParseConstSection(nullptr);
                break;
            case Kw::Label:
                ParseLabelSection();
                break;
            case Kw::Function:
            case Kw::Procedure:
                EnterNesting();
                ParseSubprogram(t.Keyword == Kw::Function ? ikFunction : ikProcedure, true);
                LeaveNesting();
                break;
            case Kw::Begin:
                ParseBody(routine, declLoc);
                done = true;
                break;
            case Kw::Asm:
                if (IsDotNetTarget()) Error(181);
                ParseAsmBody(routine, declLoc);
                done = true;
                break;
            case Kw::Inline:
                if (Target() >= 2 && Target() <= 8) Error(182);
                if (Target() < 2) {
                    SetDirective(routine, TDirective::InlineMacro);
                    RegisterHeading(routine, declLoc);
                    SkipInlineBytes();
                    LeaveSubprogram(true);
                    done = true;
                } else {
                    SetDirective(routine, TDirective::Inline);
                }
                break;
            case Kw::Class:
            case Kw::Else:
            case Kw::End:
            case Kw::Interrupt:
                break;
            default:
                if (!ParseRoutineDirective(routine, done, false)) Error(183);
                if (done && HasDirective(routine->Directives, TDirective::Forward)) LeaveSubprogram(true);
            }
        } else if (t.Kind == TToken::toSymbol) {
            if (!ParseRoutineDirective(routine, done, false)) Error(180);
            if (done && HasDirective(routine->Directives, TDirective::Forward)) {
                LeaveSubprogram(true);
                // A nested forward heading is implemented by a later heading of the same name.
                SetDeclaredImplemented(routine, false);
            }
        } else {
            Error(185);
        }
        if (!done && t.Advance) NextToken();
    }
    ExitLoc = RaiseLoc = LocNone;
}

void TCodeParser::RegisterHeading(TAbsSubprog *routine, TLoc declLoc) {
    if (!routine->IsImplemented()) Registrator().RegisterImplementation(declLoc, routine);
}

void TCodeParser::ParseBody(TAbsSubprog *routine, TLoc declLoc) {
    PathTop = 0;
    PathCounters[0] = 1;
    SetDeclaredImplemented(routine, true);
    RegisterHeading(routine, declLoc);
    routine->CodeBeginsLoc = Location();
    Finder().EnterScope();
    TParserToken &t = Token();
    // The body's first token already belongs to the duplicate-code map.
    if (AnalysisGlobals && AnalysisGlobals->CloneCodeManager) AnalysisGlobals->CloneCodeManager->BeginBlock();
    Context().BlockPart = 3;
    NextToken();
    t.Advance = false;
    if (t.Keyword == Kw::End)
        AddLoc(Structures.EmptyBlockLocs, Location());
    else
        ParseStatementsUntilEnd();
    LeaveSubprogram(true);
    routine->NumCodePaths = PathCounters[0];
    t.Advance = true;
}

void TCodeParser::ParseAsmBody(TAbsSubprog *routine, TLoc declLoc) {
    SetDeclaredImplemented(routine, true);
    RegisterHeading(routine, declLoc);
    routine->CodeBeginsLoc = Location();
    SetDirective(routine, TDirective::AsmMacro);
    SkipAsmBlock();
    LeaveSubprogram(true);
}

void TCodeParser::SkipAsmBlock() {
    TParserToken &t = Token();
    for (;;) {
        NextToken();
        if (t.Kind == TToken::toEndOfFile) Error(80);
        if (t.Kind == TToken::toSymbol && t.Keyword == Kw::End) {
            // "@@end:" is an assembler label; it ends the block only before ";".
            if (t.PreviousText != "@" || StatementBuf().PeekNext().Kind == TToken::toSemicolon) return;
        }
    }
}

void TCodeParser::SkipInlineBytes() {
    TParserToken &t = Token();
    NextToken();
    if (t.Kind != TToken::toLeftPar) Error(149);
    do {
        NextToken();
        if (t.Kind == TToken::toEndOfFile) Error(150);
    } while (t.Kind != TToken::toRightPar);
}

void TCodeParser::ParseExternalClause(TAbsSubprog *routine) {
    if (TopRoutine()) LeaveSubprogram(true);
    TParserToken &t = Token();
    // The library is a constant expression; its first token is looked at before the value is read.
    const TBufToken &next = StatementBuf().PeekNext();
    const bool literal = next.Kind == TToken::toAnsiString || next.Kind == TToken::toUnicodeString;
    if (next.Kind == TToken::toSemicolon) {
        NextToken();
        return;
    }
    if (next.Kind == TToken::toSymbol && HasNoIdentifierId(next.Keyword)) {
        NextToken();
        if (t.Keyword == Kw::Begin || t.Keyword == Kw::End || t.Keyword == Kw::Function ||
            t.Keyword == Kw::Procedure) {
            t.Advance = false;
            return;
        }
        Error(126);
    }
    if (next.Kind != TToken::toSymbol && !literal && next.Kind != TToken::toLeftPar) {
        NextToken();
        Error(127);
    }
    if (literal && routine->DllNameIndex == -1 && AnalysisGlobals && AnalysisGlobals->Identifiers)
        routine->DllNameIndex = AnalysisGlobals->Identifiers->Add(AsciiLowerCase(next.Text));
    ParseClauseValue();
    for (int guard = 0; t.Kind != TToken::toEndOfFile; ++guard) {
        if (t.Kind == TToken::toSemicolon) return;
        if (t.Kind == TToken::toRightPar) {
            NextToken();
            continue;
        }
        if (t.Kind != TToken::toSymbol) Error(128);
        if (HasNoIdentifierId(t.Keyword) && t.Keyword != Kw::Index && t.Keyword != Kw::Name) {
            t.Advance = false;
            return;
        }
        const TKeywordCode d = t.Keyword ? t.Keyword : DirectiveCode(t.Text);
        if (d == Kw::Name)
            SetDirective(routine, TDirective::Name);
        else if (d == Kw::Index)
            SetDirective(routine, TDirective::Index);
        else if (d == Kw::Delayed)
            SetDirective(routine, TDirective::Delayed);
        else
            Error(28);
        if (d == Kw::Delayed)
            NextToken();
        else
            ParseClauseValue();
    }
}

} // namespace tav
