#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/raised_text.h"
#include "model/element_classes.h"
#include "model/element_pools.h"
#include "parser/base_code_parser.h"
#include "parser/parser_fixture.h"

namespace tav {
namespace {

// A code parser whose keyword handler only notes the reserved words it is handed.
class TOutlineParser : public TBaseCodeParser {
public:
    using TBaseCodeParser::TBaseCodeParser;
    std::vector<std::string> Keywords;

    void ParseInterface(IByteSource &source) {
        ResetContext();
        Context().ModulePart = 2;
        StartModule(source);
        NextToken();
        ParseMain(true);
    }

protected:
    void ParseKeyword() override { Keywords.emplace_back(Token().Text); }
};

std::string Joined(const TStringList &list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i)
        out += (i ? "," : "") + list.Get(i);
    return out;
}

// The uses lists of one part, as a source module holds them.
struct TUsesLists {
    TStringList Names, Lines, UsesNames;
    std::vector<TListObject> Usage;
    TUsesClause Clause() { return {Names, Lines, UsesNames, Usage}; }
    std::string UsageText() const {
        std::string out;
        for (TListObject o : Usage)
            out += std::to_string(ListObjectToInt(o));
        return out;
    }
};

class BaseCodeParserTest : public testing::ParserTest {
protected:
    TOutlineParser &Parser(const std::string &module, int target = 20) {
        SetTarget(target);
        P.reset();
        Intf = std::make_unique<TUsesLists>();
        Impl = std::make_unique<TUsesLists>();
        P = std::make_unique<TOutlineParser>(module, Intf->Clause(), Impl->Clause());
        return *P;
    }
    std::unique_ptr<TUsesLists> Intf, Impl;
    std::unique_ptr<TOutlineParser> P;
};

TEST_F(BaseCodeParserTest, ProgramUsesWithInClause) {
    TOutlineParser &p = Parser("P");
    p.ScanUses(Source("P", "program P;\r\nuses\r\n  A in 'a.pas',\r\n  B;\r\nbegin end."), true, true, false);
    EXPECT_TRUE(p.IsProgram);
    EXPECT_EQ(Joined(Intf->Names), "System,A,B");
    EXPECT_EQ(Joined(Intf->UsesNames), "System,A,B");
    EXPECT_EQ(Joined(Intf->Lines), "-1,2,3");
    EXPECT_EQ(p.InterfaceUsesCount, 3);
    ASSERT_EQ(p.UnitInFiles.size(), 1u);
    EXPECT_EQ(p.UnitInFiles[0].Unit, "A");
    EXPECT_EQ(p.UnitInFiles[0].Path, "a.pas");
    EXPECT_EQ(ListObjectToInt(Intf->Names.GetObject(1)), -1);
    p.MapInterfaceUses([](std::string_view name) { return name == "B" ? 5 : -1; });
    EXPECT_EQ(ListObjectToInt(Intf->Names.GetObject(2)), 5);
    EXPECT_EQ(ListObjectToInt(Intf->Lines.GetObject(2)), 5);
    EXPECT_EQ(ListObjectToInt(Intf->Names.GetObject(1)), -1);
}

TEST_F(BaseCodeParserTest, HeadingsAndClauses) {
    // A program without a heading, a unit whose interface uses nothing, a package's contains clause.
    TOutlineParser &p = Parser("Prog");
    p.ScanUses(Source("Prog", "uses X;"), true, true, false);
    EXPECT_EQ(Joined(Intf->Names), "System,X");

    TOutlineParser &u = Parser("U");
    u.ScanUses(Source("U", "unit U; interface const C = 1; implementation uses Z;"), true, false, false);
    EXPECT_EQ(Joined(Intf->Names), "System");
    EXPECT_EQ(Joined(Impl->Names), "");
    u.ScanUses(Again(), false, false, false);
    EXPECT_EQ(Joined(Impl->Names), "Z");
    EXPECT_EQ(u.Part(), 3);

    TOutlineParser &pk = Parser("Pk");
    pk.ScanUses(Source("Pk", "package Pk; requires rtl, vcl; contains A, B in 'b.pas';"), true, false, true);
    EXPECT_TRUE(pk.IsPackage);
    EXPECT_EQ(Joined(Intf->Names), "System,A,B");
    EXPECT_EQ(Intf->UsageText(), "011");

    TOutlineParser &dotted = Parser("Abc.Tools", 7);
    dotted.ScanUses(Source("Abc.Tools", "unit Abc.Tools; interface"), true, false, false);
    EXPECT_EQ(dotted.UnitScope, "Abc");

    Parser("L");
    Context->AliasNames.Add("WinTypes");
    Context->AliasTargets.Add("Windows");
    P->ScanUses(Source("L", "library L; uses wintypes, A.B;"), true, false, false);
    EXPECT_TRUE(P->IsLibrary);
    EXPECT_EQ(Joined(Intf->Names), "System,Windows,A.B");
}

TEST_F(BaseCodeParserTest, ScanErrors) {
    struct Case {
        const char *Text;
        int Target;
        bool InterfacePart, IsProgram, IsPackage;
        const char *Start;
    } cases[] = {
        {"unit U; interface uses X, X2 X3;", 20, true, false, false, "Syntax error type #22 (X3) at U row 1"},
        {"unit U; interface uses A.B;", 6, true, false, false, "Syntax error type #15 (B)"},
        {"unit U; interface uses A begin", 20, true, false, false, "Syntax error type #21 (begin)"},
        {"unit U; interface uses U;", 20, true, false, false, "Syntax error type #16 (;)"},
        {"unit U; interface uses u in 'u.pas';", 20, true, false, false, "<nothing raised>"},
        {"unit U; interface uses A in 'a.pas' x;", 20, true, false, false, "Syntax error type #19 (x)"},
        {"unit U; interface uses A);", 20, true, false, false, "Syntax error type #23 ())"},
        {"unit U; interface implementation uses A in 'a.pas';", 20, false, false, false,
         "Syntax error type #20 (in)"},
        {"unit U; interface", 20, false, true, false, "Syntax error type #10 "},
        {"pack P;", 20, true, false, true, "Syntax error type #11 (pack)"},
        {"begin end.", 20, true, false, false,
         "Error loading module U.\r\nCheck that the file format is ANSI or UTF8."},
        {"unit A.B; interface", 6, true, false, false, "Syntax error type #4 (B)"},
        {"program U; asm end;", 8, true, true, false, "Syntax error type #13 (asm)"},
        {"program U; asm end;", 7, true, true, false, "<nothing raised>"},
        {"unit U; interface end.", 20, false, false, false, "Implementation expected in U"},
    };
    for (const Case &c : cases) {
        std::string message;
        {
            ::testing::ScopedTrace trace(__FILE__, __LINE__, c.Text);
            TOutlineParser &p = Parser("U", c.Target);
            try {
                p.ScanUses(Source("U", c.Text), c.InterfacePart, c.IsProgram, c.IsPackage);
                message = "<nothing raised>";
            } catch (const EOwnHandledError &e) {
                message = e.what();
            }
        }
        EXPECT_TRUE(message.starts_with(c.Start)) << c.Text << "\n  gave: " << message;
    }
}

TEST_F(BaseCodeParserTest, MainLoopAndLineEvents) {
    const std::string text = "unit U;\r\ninterface\r\ntype\r\n  C = class end;\r\n\r\nimplementation\r\n"
                             "uses Z;\r\nprocedure P;\r\nbegin\r\nend;\r\n\r\nend.\r\n";
    std::vector<std::pair<int, int>> events;
    Context->OnLineProgress = [&](int line, int added) { events.emplace_back(line, added); };
    TOutlineParser &p = Parser("U");
    p.ModIndex = 2;
    p.ScanUses(Source("U", text), true, false, false);
    p.ParseInterface(Again());
    EXPECT_TRUE(p.HasClassKeyword);
    EXPECT_EQ(p.Token().Keyword, Kw::Implementation);
    p.ParseImplementation(Again(), nullptr);
    EXPECT_EQ(p.ImplementationLine, 5);
    EXPECT_EQ(p.Part(), 3);
    const std::vector<std::string> expected = {"unit", "interface", "type",  "class", "end", "implementation",
                                               "uses", "procedure", "begin", "end",   "end"};
    EXPECT_EQ(p.Keywords, expected);
    int sum = 0;
    for (auto [line, added] : events)
        sum += added;
    EXPECT_EQ(sum, Lines->GetLineCount());
    EXPECT_EQ(events.back().first, Lines->GetLineCount() + 1);

    // A stop asked for from the line event leaves the parse unchanged.
    Context->OnLineProgress = [](int, int) { throw ECancelled(); };
    TOutlineParser &q = Parser("U");
    EXPECT_EQ(RaisedText<ECancelled>([&] { q.ParseInterface(Source("U", "unit U;\r\ninterface")); }),
              "Cancelled by user");
}

// An in-memory text that notes the offsets it is asked to move to.
struct TSeekNotingSource : TMemoryByteSource {
    using TMemoryByteSource::TMemoryByteSource;
    bool Seek(std::size_t offset) override {
        Seeks.push_back(offset);
        return TMemoryByteSource::Seek(offset);
    }
    std::vector<std::size_t> Seeks;
};

// Once an interface pass has stopped at the implementation keyword, the implementation uses scan and the
// implementation pass start reading at the statement that holds it (here after a comment and a string
// that name it, with a comment over two lines before it); they find what reading the whole text finds.
// An interface pass that failed leaves the whole text to read. (Long lines put the keyword past the
// tokenizer's first buffer: the source is asked to move.)
TEST_F(BaseCodeParserTest, ImplementationPassesStartAtTheKeywordsStatement) {
    const std::string longLine = "{" + std::string(30000, 'c') + "}\r\n";
    const std::string text = "unit U; { implementation }\r\ninterface\r\n" + longLine + longLine + longLine +
                             "const S = 'implementation';\r\n(* a comment\r\n over lines *) implementation\r\n"
                             "uses Z, Y;\r\nprocedure P;\r\nbegin\r\nend;\r\n\r\nend.\r\n";
    enum TInterface { None, Complete, Failed };
    const auto run = [&](TInterface pass, std::vector<std::size_t> &seeks) {
        TOutlineParser &p = Parser("U");
        p.ModIndex = 2;
        p.ScanUses(Source("U", text), true, false, false);
        if (pass != None) p.ParseInterface(Again());
        if (pass == Failed) {
            Context->OnLineProgress = [](int, int) { throw ECancelled(); };
            EXPECT_THROW(p.ParseInterface(Again()), ECancelled);
            Context->OnLineProgress = nullptr;
        }
        p.Keywords.clear();
        TSeekNotingSource scan(text), parse(text);
        p.ScanUses(scan, false, false, false);
        p.ParseImplementation(parse, nullptr);
        seeks = scan.Seeks;
        seeks.insert(seeks.end(), parse.Seeks.begin(), parse.Seeks.end());
        std::string outcome = Joined(Impl->Names) + " at " + Joined(Impl->Lines) + ";";
        for (const std::string &k : p.Keywords)
            outcome += " " + k;
        return outcome + "; implementation line " + std::to_string(p.ImplementationLine) + ", end line " +
               std::to_string(p.Token().Line);
    };
    std::vector<std::size_t> seeks;
    const std::string whole = run(None, seeks);
    EXPECT_EQ(whole, "Z,Y at 8,8; implementation uses procedure begin end end; implementation line 7, end line 14");
    EXPECT_TRUE(seeks.empty());
    const std::size_t statement = text.find("';") + 2;
    EXPECT_EQ(run(Complete, seeks), whole);
    EXPECT_EQ(seeks, (std::vector<std::size_t>{statement, statement}));
    EXPECT_EQ(run(Failed, seeks), whole);
    EXPECT_TRUE(seeks.empty());
}

TEST_F(BaseCodeParserTest, TokensReachTheContext) {
    TOutlineParser &p = Parser("U");
    p.ModIndex = 2;
    p.StartModule(Source("U", "unit U;\r\nuses Foo;"));
    const TPContext &c = p.Context();
    EXPECT_EQ(c.ModIndex, 2);
    p.NextToken();
    p.NextToken();
    EXPECT_EQ(c.TokenText, "U");
    EXPECT_EQ(c.PreviousTokenText, "unit");
    EXPECT_EQ(c.TokenKind, TToken::toSymbol);
    EXPECT_EQ(c.PreviousTokenKind, TToken::toSymbol);
    EXPECT_EQ(c.Keyword, 0);
    EXPECT_EQ(c.IdentifierId, p.Token().IdentId);
    EXPECT_GE(c.IdentifierId, 0);
    EXPECT_EQ(c.LastIdentifierLoc, (TLoc{2, 0}));
    p.NextToken();
    p.NextToken();
    EXPECT_EQ(c.Keyword, Kw::Uses);
    EXPECT_EQ(c.Line, 1);
    EXPECT_EQ(c.IdentifierId, -1);
    EXPECT_EQ(c.LastIdentifierLoc, (TLoc{2, 0}));
    EXPECT_EQ(c.NextTokenKind(), TToken::toSymbol);
    p.FreeStatementBuf();
    EXPECT_EQ(c.Buffer, nullptr);
    EXPECT_EQ(c.NextTokenKind(), TToken::toNone);
    // The texts were the freed buffer's: the parser keeps copies.
    EXPECT_EQ(c.TokenText, "uses");
    EXPECT_EQ(c.PreviousTokenText, ";");
    EXPECT_EQ(p.Token().PreviousText, ";");
}

TEST_F(BaseCodeParserTest, RoutineStack) {
    ResetObjectPools();
    TOutlineParser &p = Parser("U");
    p.ModIndex = 2;
    const TPContext &c = p.Context();
    TPascalFunction *f = NewPascalFunction("F", {2, 1}, 27);
    TPascalParameter *a = NewPascalParameter("A", {2, 1}, 28, 0);
    f->Params.push_back(a);
    TPascalProcedure *inner = NewPascalProcedure("Inner", {2, 2}, 28);
    inner->Params.push_back(NewPascalParameter("B", {2, 2}, 28, 0));
    std::vector<TAbsElement *> blocks = {inner, f};
    std::vector<int> blockEnds = {-1, -1};
    p.BlockElements = &blocks;
    p.BlockEndLines = &blockEnds;

    // Closing with nothing open only returns to module level.
    p.Context().SetDeclarationLevel(DeclLevel::Local);
    p.LeaveSubprogram(true);
    EXPECT_EQ(c.DeclarationLevel, DeclLevel::ModuleGlobal);

    p.StartModule(Source(
        "U",
        "function F(A: Integer): Integer;\r\n  procedure Inner(B: Integer);\r\n  begin end;\r\nbegin end;"));
    p.NextToken();
    p.EnterSubprogram(f, false);
    EXPECT_EQ(c.DeclarationLevel, DeclLevel::Local);
    ASSERT_EQ(c.GetDeclarationStack().size(), 1u);
    EXPECT_EQ(c.TopDeclaration()->Locals, (std::vector<TAbsBaseElement *>{f->ResultVar.get(), a}));

    // A nested routine whose parameters were declared by its heading already.
    p.EnterSubprogram(inner, true);
    EXPECT_EQ(inner->SubprogOwner, f);
    EXPECT_TRUE(c.TopDeclaration()->Locals.empty());
    while (p.Token().Line < 2)
        p.NextToken();
    p.LeaveSubprogram(true);
    EXPECT_EQ(inner->CodeEndsLoc, (TLoc{2, 2}));
    EXPECT_EQ(blockEnds, (std::vector<int>{2, -1}));
    EXPECT_EQ(c.CurrentDeclaration(), f);
    EXPECT_EQ(c.DeclarationLevel, DeclLevel::Local);

    // The implementation of a forward declaration takes over the open entry.
    TPascalFunction *g = NewPascalFunction("G", {2, 3}, 27);
    p.SetCurrentSubprogram(g);
    EXPECT_EQ(c.CurrentDeclaration(), g);
    EXPECT_EQ(c.TopDeclaration()->Locals.back(), g->ResultVar.get());
    p.LeaveSubprogram(false);
    EXPECT_TRUE(c.GetDeclarationStack().empty());
    EXPECT_EQ(c.DeclarationLevel, DeclLevel::ModuleGlobal);
    EXPECT_EQ(blockEnds[1], -1);

    // No Result variable before external, nor at target 0; an external routine has no code end.
    TPascalFunction *e = NewPascalFunction("E", {2, 1}, 27);
    e->Directives |= DirectiveBit(TDirective::External);
    p.StartModule(Source("U", "function E: Integer; external 'k.dll';"));
    for (int i = 0; i < 5; ++i)
        p.NextToken();
    ASSERT_EQ(p.Token().Kind, TToken::toSemicolon);
    p.EnterSubprogram(e, false);
    EXPECT_TRUE(c.TopDeclaration()->Locals.empty());
    p.LeaveSubprogram(true);
    EXPECT_TRUE(IsLocNone(e->CodeEndsLoc));

    TOutlineParser &old = Parser("U", 0);
    old.StartModule(Source("U", "function F: Integer; begin end;"));
    old.NextToken();
    old.EnterSubprogram(NewPascalFunction("F", {0, 0}, 27), false);
    EXPECT_TRUE(old.Context().TopDeclaration()->Locals.empty());
    ResetObjectPools();
}

} // namespace
} // namespace tav
