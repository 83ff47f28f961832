// Calls and the overload choice: candidates made by hand, arguments recorded as the expression reader
// records them, then the choice and what it does to the chosen routine and the argument references.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/element_lists.h"
#include "model/element_predicates.h"
#include "parser/reference_registrator.h"
#include "parser/symbol_finder.h"
#include "project/format_calls.h"
#include "tests/parser/code_parser_fixture.h"

namespace tav::testing {
namespace {

constexpr std::uint8_t Global = 27;
constexpr std::uint8_t ValParam = Ord(TElementFlag::ValParam);
constexpr std::uint8_t VarParam = Ord(TElementFlag::VarParam);

class CallsTest : public CodeParserTest {
protected:
    void SetUp() override { Parse("program P;\nbegin\nend.\n", 20, true); }

    static TPascalType *Simple(TSimpleType t) { return Predefined().Types.Get(t); }

    // An overloaded procedure `name` with one parameter per entry (type, parameter kind), listed where
    // the overload search looks.
    TPascalProcedure *Overload(const char *name, std::vector<std::pair<TPascalType *, std::uint8_t>> params) {
        TPascalProcedure *p = NewPascalProcedure(name, {2, Line++}, Global);
        p->Directives |= DirectiveBit(TDirective::Overload);
        p->SetImplemented(true);
        int i = 0;
        for (auto [type, kind] : params) {
            TPascalParameter *param = NewPascalParameter("A" + std::to_string(i++), {2, Line}, Global, kind);
            param->SetPasType(type);
            param->SubprogOwner = p;
            p->Params.push_back(param);
        }
        Context->IdLists[ilProcedures]->Add(p);
        return p;
    }
    TPascalVariable *Var(const char *name, TPascalType *type) {
        TPascalVariable *v = NewPascalVariable(name, {2, Line++}, Global);
        v->SetPasType(type);
        return v;
    }
    // Opens a call of `routine` as registering its name does.
    void Open(TAbsSubprog *routine) {
        Parser->Registrator().RegisterUse(Parser->Location(), routine, routine->GetName(), nullptr, 0);
    }
    // A literal argument with its text as the current token's text.
    void Literal(TToken kind, const std::string &text, int index) {
        Parser->Token().Text = text;
        Parser->AddLiteralArgument(kind, index);
    }

    int Line = 10;
};

TEST_F(CallsTest, LiteralAndVariableArgumentsChooseTheirOverload) {
    TPascalType *integer = Simple(TSimpleType::Integer);
    TPascalType *str = Simple(TSimpleType::UnicodeString);
    TPascalProcedure *byInt = Overload("Foo", {{integer, ValParam}});
    TPascalProcedure *byStr = Overload("Foo", {{str, ValParam}});
    TPascalVariable *x = Var("X", integer);
    TPascalVariable *s = Var("S", str);

    struct Case {
        const char *what;
        std::function<void()> arguments;
        TAbsSubprog *expected;
    } cases[] = {
        {"Foo('x')", [&] { Literal(TToken::toAnsiString, "x", 0); }, byStr},
        {"Foo(1)", [&] { Literal(TToken::toInteger, "1", 0); }, byInt},
        {"Foo(X)", [&] { Parser->AddElementArgument(x, 0, nullptr); }, byInt},
        {"Foo(S)", [&] { Parser->AddElementArgument(s, 0, nullptr); }, byStr},
    };
    for (const Case &c : cases) {
        Open(byInt);
        c.arguments();
        EXPECT_EQ(Parser->ChooseOverload(), c.expected) << c.what;
    }
}

TEST_F(CallsTest, ByTypeSizeAndRange) {
    TPascalType *byte = Simple(TSimpleType::Byte);
    TPascalType *word = Simple(TSimpleType::Word);
    TPascalType *integer = Simple(TSimpleType::Integer);
    TPascalType *int64 = Simple(TSimpleType::Int64);
    TPascalType *cardinal = Simple(TSimpleType::Cardinal);
    TPascalType *smallint = Simple(TSimpleType::SmallInt);

    // Foo(300) with Byte and Word: the Byte candidate cannot take the value.
    TPascalProcedure *fooWord = Overload("Foo", {{byte, ValParam}});
    fooWord = Overload("Foo", {{word, ValParam}});
    Open(fooWord);
    Literal(TToken::toInteger, "300", 0);
    EXPECT_EQ(Parser->ChooseOverload(), fooWord);

    // Bar(I) with Int64 and Integer, I: Integer: the exact type wins before any scoring.
    Overload("Bar", {{int64, ValParam}});
    TPascalProcedure *barInt = Overload("Bar", {{integer, ValParam}});
    Open(barInt);
    Parser->AddElementArgument(Var("I", integer), 0, nullptr);
    EXPECT_EQ(Parser->ChooseOverload(), barInt);

    // Baz(I) with Int64 and Cardinal: no exact type, the same-size integer wins.
    TPascalProcedure *bazCard = Overload("Baz", {{int64, ValParam}});
    bazCard = Overload("Baz", {{cardinal, ValParam}});
    Open(bazCard);
    Parser->AddElementArgument(Var("J", integer), 0, nullptr);
    EXPECT_EQ(Parser->ChooseOverload(), bazCard);

    // Qux(B) with Int64 and SmallInt, B: Byte: the smallest size difference wins.
    Overload("Qux", {{int64, ValParam}});
    TPascalProcedure *quxSmall = Overload("Qux", {{smallint, ValParam}});
    Open(quxSmall);
    Parser->AddElementArgument(Var("B", byte), 0, nullptr);
    EXPECT_EQ(Parser->ChooseOverload(), quxSmall);
}

TEST_F(CallsTest, VarParametersNeedVariables) {
    TPascalType *integer = Simple(TSimpleType::Integer);
    TPascalProcedure *byVar = Overload("Foo", {{integer, VarParam}, {integer, ValParam}});
    TPascalProcedure *byValue =
        Overload("Foo", {{Simple(TSimpleType::Double), ValParam}, {integer, ValParam}});
    Open(byVar);
    Literal(TToken::toFloat, "1.5", 0);
    Literal(TToken::toInteger, "2", 1);
    EXPECT_EQ(Parser->ChooseOverload(), byValue);
}

TEST_F(CallsTest, NoCandidateLeftMeansNoRoutineAndNoReference) {
    TPascalProcedure *a = Overload("Foo", {{Simple(TSimpleType::UnicodeString), ValParam}});
    TPascalProcedure *b = Overload("Foo", {{Simple(TSimpleType::Double), ValParam}});
    Open(a);
    Literal(TToken::toInteger, "1", 0);
    EXPECT_EQ(Parser->ChooseOverload(), nullptr);
    EXPECT_EQ(a->GetRefCount() + b->GetRefCount(), 0);
}

TEST_F(CallsTest, ChosenOverloadGetsTheReferenceAndTheArgumentItsParameterKind) {
    TPascalType *integer = Simple(TSimpleType::Integer);
    TPascalProcedure *byVar = Overload("Foo", {{integer, VarParam}});
    TPascalProcedure *byStr = Overload("Foo", {{Simple(TSimpleType::UnicodeString), ValParam}});
    TPascalVariable *x = Var("X", integer);
    Open(byStr);
    x->AddRef(Parser->Location(), RefKinds({TRefKind::Read, TRefKind::UnkP}), &Parser->Context());
    Parser->AddElementArgument(x, 0, nullptr);
    EXPECT_EQ(Parser->ChooseOverload(), byVar);
    EXPECT_EQ(byVar->GetRefCount(), 1);
    EXPECT_EQ(byStr->GetRefCount(), 0);
    TRef r;
    ASSERT_TRUE(x->GetLastRef(r));
    EXPECT_TRUE(r.Has(TRefKind::VarP));
    EXPECT_TRUE(r.Has(TRefKind::Set));
    EXPECT_FALSE(r.Has(TRefKind::UnkP));
    EXPECT_FALSE(r.Has(TRefKind::Read));
    EXPECT_EQ(r.Tag3, byVar->Params[0]);
}

// An overloaded accessor named in a property's read or write specifier is no call: it gets its
// reference at once, and no overloaded call is left open to take the arguments of a later call.
TEST_F(CallsTest, AccessorInAPropertySpecifierOpensNoCall) {
    TPascalType *integer = Simple(TSimpleType::Integer);
    TPascalProcedure *getInt = Overload("GetItem", {{integer, ValParam}});
    Overload("GetItem", {{Simple(TSimpleType::UnicodeString), ValParam}});
    TPascalProcedure *fooInt = Overload("Foo", {{integer, ValParam}});
    Overload("Foo", {{Simple(TSimpleType::UnicodeString), ValParam}});
    for (std::uint8_t specifier : {MinorDecl::ReadSpecifier, MinorDecl::WriteSpecifier}) {
        Parser->Context().PushDeclType(specifier);
        Open(getInt);
        Parser->Context().PopDeclType(specifier);
    }
    EXPECT_EQ(getInt->GetRefCount(), 2);
    // The next call chooses by its own argument.
    Open(fooInt);
    Literal(TToken::toInteger, "1", 0);
    EXPECT_EQ(Parser->ChooseOverload(), fooInt);
}

// An argument index beyond the recorded ones fills the gap with unknown arguments; only the first token
// of an argument describes a literal.
TEST_F(CallsTest, ArgumentsAreRecordedByPosition) {
    TPascalType *integer = Simple(TSimpleType::Integer);
    TPascalProcedure *foo = Overload("Foo", {{integer, ValParam}, {integer, ValParam}, {integer, ValParam}});
    Open(foo);
    Parser->AddElementArgument(Var("X", integer), 2, nullptr);
    Literal(TToken::toInteger, "1", 1);
    Literal(TToken::toInteger, "1", 5);
    // One candidate: it is chosen whatever the arguments say.
    EXPECT_EQ(Parser->ChooseOverload(), foo);
}

} // namespace
} // namespace tav::testing

namespace tav::testing {
namespace {

class CallSyntaxTest : public CodeParserTest {
protected:
    static std::string Program(const std::string &body, const std::string &decls = "") {
        return "program P;\n" + decls + "procedure Q;\nbegin\nend;\nvar Count: Integer;\nbegin\n" + body +
               "end.\n";
    }
    // The kinds of every reference of an element, one text per reference.
    static std::vector<std::string> RefTexts(const TAbsBaseElement *e) {
        std::vector<std::string> texts;
        for (int i = 0; e && e->Refs && i < e->Refs->GetCount(); ++i) {
            const TRefKinds kinds = e->Refs->GetKinds(i);
            std::string s;
            for (TRefKind k : {TRefKind::Read, TRefKind::Set, TRefKind::AssignSource, TRefKind::AssignTarget,
                               TRefKind::VarP, TRefKind::Handled})
                if (HasRefKind(kinds, k)) s += std::string(s.empty() ? "" : ",") + RefKindName(k);
            texts.push_back(s);
        }
        return texts;
    }
    static const char *RefKindName(TRefKind k) {
        switch (k) {
        case TRefKind::Read:
            return "Read";
        case TRefKind::Set:
            return "Set";
        case TRefKind::AssignSource:
            return "AssignSource";
        case TRefKind::AssignTarget:
            return "AssignTarget";
        case TRefKind::VarP:
            return "VarP";
        case TRefKind::Handled:
            return "Handled";
        default:
            return "?";
        }
    }
};

// ParseCall starts at the token after the routine's name: the text below stands for what follows it.
TEST_F(CallSyntaxTest, WhatMayFollowARoutineName) {
    struct Case {
        const char *after;
        int error;
    } cases[] = {
        {"X;", 81}, {"if;", 82}, {"'x';", 83},  {":= 1;", 83}, {"..2;", 83},
        {";", 0},   {"();", 0},  {":8:2);", 0}, {"then", 0},   {"default;", 0},
        {"^;", 0},  {".X;", 83}, {"= 1;", 0},   {"+ 1;", 0},   {"", 0},
    };
    for (const Case &c : cases) {
        Parse(Program("  Q;\n"), 20, true);
        TAbsSubprog *q = Routine("Q");
        ASSERT_TRUE(q);
        const std::string text = std::string(c.after) + "\n";
        TMemoryByteSource source(text);
        Parser->StartModule(source);
        Parser->NextToken();
        const int depth = Parser->Context().SubprogramDepth();
        int error = 0;
        try {
            Parser->ParseCall(q);
        } catch (const Exception &e) {
            std::smatch m;
            const std::string message = e.Message();
            error = std::regex_search(message, m, std::regex("#(\\d+)")) ? std::stoi(m[1]) : -1;
        }
        EXPECT_EQ(error, c.error) << c.after;
        if (c.error == 0) {
            EXPECT_EQ(Parser->Context().SubprogramDepth(), depth) << c.after;
        }
    }
}

TEST_F(CallSyntaxTest, DeeplyNestedCallsEndInASyntaxError) {
    std::string call = "Count";
    for (int i = 0; i < 600; ++i)
        call = "SizeOf(" + call + ")";
    EXPECT_EQ(ErrorOf(Program("  Count := " + call + ";\n"), 20, true), NestingTooDeepError);
}

TEST_F(CallSyntaxTest, IncReadsAndWritesItsVariable) {
    TCodeParser &p = Parse(Program("  Inc(Count);\n"), 20, true);
    ASSERT_FALSE(p.Variables.empty());
    EXPECT_EQ(RefTexts(p.Variables.back()),
              (std::vector<std::string>{"Read,AssignSource,VarP,Handled", "Set,AssignTarget,VarP,Handled"}));
}

TEST_F(CallSyntaxTest, CallsAndCalledBy) {
    TCodeParser &p = Parse(
        Program("  Q;\n", "procedure R;\nbegin\nend;\nprocedure S;\nbegin\n  R;\n  R;\nend;\n"), 20, true);
    TAbsSubprog *r = Routine("R");
    TAbsSubprog *s = Routine("S");
    ASSERT_TRUE(r && s);
    EXPECT_EQ(s->Calls, (std::vector<TAbsSubprog *>{r}));
    EXPECT_EQ(r->CalledBy, (std::vector<TAbsSubprog *>{s}));
    (void)p;
}

} // namespace
} // namespace tav::testing

namespace tav::testing {
namespace {

// Calls of overloaded functions read from source: the functions are made by hand and bound, the calls
// are parsed as a statement of the program.
class NestedOverloadsTest : public CodeParserTest {
protected:
    void SetUp() override { Parse("program P;\nvar I: Integer;\n  S: string;\nbegin\nend.\n", 20, true); }
    TPascalFunction *Function(const char *name, TSimpleType result, std::vector<TSimpleType> params) {
        TPascalFunction *f = NewPascalFunction(name, {2, Line++}, 27);
        f->Directives |= DirectiveBit(TDirective::Overload);
        f->SetImplemented(true);
        f->ResultVar->SetPasType(Predefined().Types.Get(result));
        int i = 0;
        for (TSimpleType t : params) {
            TPascalParameter *param =
                NewPascalParameter("A" + std::to_string(i++), {2, Line}, 27, Ord(TElementFlag::ValParam));
            param->SetPasType(Predefined().Types.Get(t));
            param->SubprogOwner = f;
            f->Params.push_back(param);
        }
        Context->IdLists[ilFunctions]->Add(f);
        if (!Parser->Finder().Symbols().Find(f->NameId)) Parser->Finder().Symbols().AddSymbol(f);
        return f;
    }
    void Statement(const std::string &text) {
        StatementText = text + "\n";
        Source = std::make_unique<TMemoryByteSource>(StatementText);
        Parser->StartModule(*Source);
        Parser->NextToken();
        Parser->ParseStatement();
    }
    int Line = 20;
    std::string StatementText;
    std::unique_ptr<TMemoryByteSource> Source;
};

// In Max(Max(I, I), I) the inner call opens an entry of its own: each call chooses its overload, and
// the arguments of the two calls do not mix.
TEST_F(NestedOverloadsTest, NestedCallsOfOneRoutineChooseEachTheirOverload) {
    TPascalFunction *maxInt =
        Function("Max", TSimpleType::Integer, {TSimpleType::Integer, TSimpleType::Integer});
    TPascalFunction *maxStr =
        Function("Max", TSimpleType::UnicodeString, {TSimpleType::UnicodeString, TSimpleType::UnicodeString});
    Statement("I := Max(Max(I, I), I);");
    EXPECT_EQ(maxInt->GetRefCount(), 2);
    EXPECT_EQ(maxStr->GetRefCount(), 0);
    Statement("S := Max(Max(S, S), S);");
    EXPECT_EQ(maxInt->GetRefCount(), 2);
    EXPECT_EQ(maxStr->GetRefCount(), 2);
}

// In Bar(Foo(X)) Foo is chosen first and its result is argument 0 of Bar.
TEST_F(NestedOverloadsTest, TheInnerResultIsTheOuterArgument) {
    TPascalFunction *fooInt = Function("Foo", TSimpleType::Integer, {TSimpleType::Integer});
    TPascalFunction *fooStr = Function("Foo", TSimpleType::UnicodeString, {TSimpleType::UnicodeString});
    TPascalFunction *barInt = Function("Bar", TSimpleType::Integer, {TSimpleType::Integer});
    TPascalFunction *barStr = Function("Bar", TSimpleType::Integer, {TSimpleType::UnicodeString});
    Statement("I := Bar(Foo(S));");
    EXPECT_EQ(fooStr->GetRefCount(), 1);
    EXPECT_EQ(barStr->GetRefCount(), 1);
    Statement("I := Bar(Foo(I));");
    EXPECT_EQ(fooInt->GetRefCount(), 1);
    EXPECT_EQ(barInt->GetRefCount(), 1);
}

} // namespace
} // namespace tav::testing

namespace tav::testing {
namespace {

// Overloads declared and called in source.
class OverloadSourceTest : public CodeParserTest {
protected:
    // The 1-based declaration rows of the routines named `name` that the calls referenced, one per
    // reference, in the order of the references' rows.
    std::vector<int> ChosenRows(const std::string &name) const {
        std::vector<std::pair<int, int>> refs; // (reference row, declaration row)
        for (TAbsSubprog *r : Parser->Routines)
            if (r->GetName() == name)
                for (int i = 0; i < r->GetRefCount(); ++i)
                    refs.emplace_back(r->Refs->GetItem(i).Loc.Line, r->DeclBegins.Line + 1);
        std::sort(refs.begin(), refs.end());
        std::vector<int> rows;
        for (auto [ref, decl] : refs)
            rows.push_back(decl);
        return rows;
    }
};

TEST_F(OverloadSourceTest, CallsPickTheOverloadTheArgumentsFit) {
    Parse("program P;\n"
          "procedure Foo(A: Integer); overload;\nbegin\nend;\n" // row 2
          "procedure Foo(A: string); overload;\nbegin\nend;\n"  // row 5
          "procedure Bar(A: Byte); overload;\nbegin\nend;\n"    // row 8
          "procedure Bar(A: Word); overload;\nbegin\nend;\n"    // row 11
          "var X: Integer;\n"
          "begin\n  Foo('x');\n  Foo(1);\n  Foo(X);\n  Bar(300);\nend.\n",
          20, true);
    EXPECT_EQ(ChosenRows("Foo"), (std::vector<int>{5, 2, 2}));
    EXPECT_EQ(ChosenRows("Bar"), (std::vector<int>{11}));
}

TEST_F(OverloadSourceTest, NestedCallsFromSource) {
    Parse(
        "program P;\n"
        "function Max(A, B: Integer): Integer; overload;\nbegin\nend;\n" // row 2
        "function Max(A, B: string): string; overload;\nbegin\nend;\n"   // row 5
        "function Foo(A: Integer): Integer; overload;\nbegin\nend;\n"    // row 8
        "function Foo(A: string): string; overload;\nbegin\nend;\n"      // row 11
        "procedure Bar(A: Integer); overload;\nbegin\nend;\n"            // row 14
        "procedure Bar(A: string); overload;\nbegin\nend;\n"             // row 17
        "var I: Integer;\n  S: string;\n"
        "begin\n  S := Max(Max(S, S), S);\n  I := Max(Max(I, I), I);\n  Bar(Foo(S));\n  Bar(Foo(I));\nend.\n",
        20, true);
    EXPECT_EQ(ChosenRows("Max"), (std::vector<int>{5, 5, 2, 2}));
    EXPECT_EQ(ChosenRows("Foo"), (std::vector<int>{11, 8}));
    EXPECT_EQ(ChosenRows("Bar"), (std::vector<int>{17, 14}));
}

} // namespace
} // namespace tav::testing

namespace tav::testing {
namespace {

class FormatCallsParseTest : public CodeParserTest {
protected:
    void SetUp() override {
        WithReportedModule = true;
        FormatCallCollector().Reset();
    }
    // "text: argument types" per collected call, in the order the calls were finished.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto &call : Context->FormatCalls) {
            std::string s = call->FormatText + ":";
            for (const TFormatArg &a : call->Args)
                s += " " + std::to_string(a.ArgType);
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(FormatCallsParseTest, CallsOfTheSysUtilsFormatAreCollected) {
    const std::string heading = "function Format(const Fmt: string; const Args: array of const): string;\n";
    Parse("unit MySysUtils;\ninterface\n" + heading + "implementation\n" + heading +
              "begin\nend;\n"
              "procedure P;\nvar X: Integer;\n  S: string;\nbegin\n"
              "  Format('%d', [X]);\n"
              "  Format('%s', [Format('%f', [1.5])]);\n"
              "  Format('%s', []);\n"
              "  Format(S, [S, 2]);\n"
              "end;\nend.\n",
          20, false, "MySysUtils");
    EXPECT_TRUE(FormatCallCollector().Empty());
    // atInteger 3, atFloat 4, atString 2.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"%d: 3", "%f: 4", "%s: 2", "%s:", ": 2 3"}));
}

TEST_F(FormatCallsParseTest, OtherFormatRoutinesAreNotCollected) {
    Parse("unit Other;\ninterface\nfunction Format(const Fmt: string; const Args: array of const): string;\n"
          "implementation\nfunction Format(const Fmt: string; const Args: array of const): string;\n"
          "begin\nend;\nprocedure P;\nbegin\n  Format('%d', [1]);\nend;\nend.\n",
          20, false, "Other");
    EXPECT_TRUE(Context->FormatCalls.empty());
}

} // namespace
} // namespace tav::testing
