// The Format-call collector: format texts, argument classification, nesting and the insert protocol.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "model/element_pools.h"
#include "project/format_calls.h"

namespace tav {
namespace {

constexpr std::uint8_t Scope = 27;

class FormatCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Context = std::make_unique<TAnalysisGlobals>();
        AnalysisGlobals = Context.get();
        Collector.Reset();
    }
    void TearDown() override {
        Collector.Reset();
        Context.reset();
        AnalysisGlobals = nullptr;
        ResetObjectPools();
    }
    TPascalType *Type(const char *name, std::uint8_t kind, TAbsElement *base = nullptr) {
        TPascalType *t = NewPascalType(name, {2, 1}, Scope, kind);
        t->BaseType = base;
        return t;
    }
    TPascalVariable *Var(const char *name, TPascalType *type) {
        TPascalVariable *v = NewPascalVariable(name, {2, 3}, Scope);
        v->SetPasType(type);
        return v;
    }
    // One call with one argument of these tokens; its classification.
    TFormatArgType Classify(const std::vector<std::pair<TToken, TAbsElement *>> &tokens) {
        TRawFormatCall call;
        call.Args.emplace_back();
        for (auto [kind, element] : tokens) {
            call.Args[0].Segment.Tokens.push_back(kind);
            call.Args[0].Segment.Elements.push_back(element);
        }
        ClassifyFormatArguments(call);
        return call.Args[0].ArgType;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto &call : Context->FormatCalls)
            texts.push_back(call->FormatText);
        return texts;
    }

    std::unique_ptr<TAnalysisGlobals> Context;
    TFormatCallCollector Collector;
};

TEST_F(FormatCallsTest, ArgumentsAreClassifiedByElementsAndLiterals) {
    TPascalType *integer = Type("Integer", ktInt32);
    TPascalType *dbl = Type("Double", ktDouble);
    TPascalType *str = Type("string", ktUnicodeString);
    TPascalType *pdouble = Type("PDouble", ktPointer, dbl);
    TPascalType *pchar = Type("PChar", ktPWideChar);
    TPascalType *proc = Type("TProc", ktProceduralType);
    TPascalType *ints = Type("TInts", ktArrayDyn, integer);
    TPascalVariable *i = Var("I", integer);
    TPascalVariable *p = Var("P", pdouble);
    TPascalVariable *pc = Var("PC", pchar);
    TPascalVariable *s = Var("S", str);
    TPascalVariable *event = Var("Event", proc);
    TPascalVariable *list = Var("List", ints);
    list->BaseType = integer;
    TPascalFunction *count = NewPascalFunction("Count", {2, 5}, Scope);
    count->ResultVar->SetPasType(integer);

    using T = TToken;
    struct Case {
        const char *what;
        std::vector<std::pair<TToken, TAbsElement *>> tokens;
        TFormatArgType expected;
    } cases[] = {
        {"nothing", {}, atNone},
        {"X: Integer", {{T::toSymbol, i}}, atInteger},
        {"1.5", {{T::toFloat, nullptr}}, atFloat},
        {"'a'", {{T::toAnsiString, nullptr}}, atString},
        {"S: string", {{T::toSymbol, s}}, atString},
        {"PC: PChar", {{T::toSymbol, pc}}, atPointerToString},
        {"P: PDouble", {{T::toSymbol, p}}, atPointer},
        {"P^ points to a Double", {{T::toSymbol, p}, {T::toCaret, nullptr}}, atFloat},
        {"I / 2", {{T::toSymbol, i}, {T::toDiv, nullptr}, {T::toInteger, nullptr}}, atFloat},
        {"Count / 2", {{T::toSymbol, count}, {T::toDiv, nullptr}, {T::toInteger, nullptr}}, atFloat},
        {"Count", {{T::toSymbol, count}}, atInteger},
        {"PC + 1", {{T::toSymbol, pc}, {T::toPlus, nullptr}, {T::toSymbol, pc}}, atInteger},
        {"I + S (last token wins)", {{T::toSymbol, i}, {T::toPlus, nullptr}, {T::toSymbol, s}}, atString},
        {"List: array of Integer", {{T::toSymbol, list}}, atInteger},
        {"Event: a variable of a procedural type", {{T::toSymbol, event}}, atNone},
        {"TProc: the procedural type itself", {{T::toSymbol, proc}}, atPointer},
        {"nil", {{T::toSymbol, nullptr}}, atNone},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Classify(c.tokens), c.expected) << c.what;
}

TEST_F(FormatCallsTest, FormatTextFromLiteralsAndConstants) {
    TPascalConstant *fmt = NewPascalConstant("cFmt", {2, 1}, Scope, false);
    fmt->ValueKey = Context->Literals->Add("%s=%d");
    TPascalConstant *unknown = NewPascalConstant("cNone", {2, 1}, Scope, false);
    TPascalVariable *v = NewPascalVariable("V", {2, 1}, Scope);

    struct Case {
        const char *what;
        std::vector<std::pair<TToken, TAbsElement *>> tokens;
        const char *expected;
    } cases[] = {
        {"'%d'", {{TToken::toAnsiString, nullptr}}, "%d"},
        {"'%d' + '%d'", {{TToken::toAnsiString, nullptr}, {TToken::toUnicodeString, nullptr}}, "%d%d"},
        {"cFmt", {{TToken::toSymbol, fmt}}, "%s=%d"},
        {"'%d' + cFmt", {{TToken::toAnsiString, nullptr}, {TToken::toSymbol, fmt}}, "%d%s=%d"},
        {"V", {{TToken::toSymbol, v}}, ""},
        {"'%d' + V", {{TToken::toAnsiString, nullptr}, {TToken::toSymbol, v}}, "%d"},
        {"cNone", {{TToken::toSymbol, unknown}}, "?"},
        {"123", {{TToken::toInteger, nullptr}}, "?"},
    };
    for (const Case &c : cases) {
        Collector.BeginCall(nullptr, {2, 7});
        for (auto [kind, element] : c.tokens)
            Collector.AddFormatText(kind, element, kind == TToken::toSymbol ? "x" : "%d");
        Collector.EndCall();
        EXPECT_EQ(Context->FormatCalls.back()->FormatText, c.expected) << c.what;
    }
}

TEST_F(FormatCallsTest, OneCallWithOneIntegerArgument) {
    TPascalVariable *x = Var("X", Type("Integer", ktInt32));
    Collector.BeginCall(nullptr, {2, 4});
    Collector.AddFormatText(TToken::toAnsiString, nullptr, "%d");
    Collector.BeginArgument();
    Collector.AddArgumentToken(TToken::toSymbol, x, false);
    Collector.EndCall();
    ASSERT_EQ(Context->FormatCalls.size(), 1u);
    const TRawFormatCall &call = *Context->FormatCalls[0];
    EXPECT_EQ(call.FormatText, "%d");
    EXPECT_EQ(call.Loc, (TLoc{2, 4}));
    ASSERT_EQ(call.Args.size(), 1u);
    EXPECT_EQ(call.Args[0].ArgType, atInteger);
    EXPECT_TRUE(Collector.Empty());
}

TEST_F(FormatCallsTest, InnerCallsComeFirstAndOwnTheirTokens) {
    Collector.BeginCall(nullptr, {2, 1});
    Collector.AddFormatText(TToken::toAnsiString, nullptr, "%s %d");
    Collector.BeginArgument();
    Collector.BeginCall(nullptr, {2, 1});
    Collector.AddFormatText(TToken::toAnsiString, nullptr, "%f");
    Collector.BeginArgument();
    Collector.AddArgumentToken(TToken::toFloat, nullptr, false);
    Collector.EndCall();
    Collector.AddArgumentToken(TToken::toAnsiString, nullptr, false);
    Collector.BeginArgument();
    Collector.AddArgumentToken(TToken::toInteger, nullptr, false);
    Collector.EndCall();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"%f", "%s %d"}));
    const TRawFormatCall &outer = *Context->FormatCalls[1];
    ASSERT_EQ(outer.Args.size(), 2u);
    EXPECT_EQ(outer.Args[0].ArgType, atString);
    EXPECT_EQ(outer.Args[1].ArgType, atInteger);
    EXPECT_EQ(Context->FormatCalls[0]->Args[0].ArgType, atFloat);
}

TEST_F(FormatCallsTest, EmptyArrayAndTokensBeforeAnyArgumentRecordNothing) {
    Collector.BeginCall(nullptr, {2, 1});
    Collector.AddFormatText(TToken::toAnsiString, nullptr, "%s");
    Collector.AddArgumentToken(TToken::toInteger, nullptr, false);
    EXPECT_EQ(Collector.CurrentArgTokenCount(), 0);
    Collector.EndCall();
    ASSERT_EQ(Context->FormatCalls.size(), 1u);
    EXPECT_TRUE(Context->FormatCalls[0]->Args.empty());
    // Calls without a call open change nothing.
    Collector.BeginArgument();
    Collector.AddFormatText(TToken::toAnsiString, nullptr, "x");
    Collector.EndCall();
    EXPECT_EQ(Context->FormatCalls.size(), 1u);
}

// The identifier of a dereferenced pointer is recorded after its designator recorded the "^"; it goes
// before it, at the count the parser read before the designator.
TEST_F(FormatCallsTest, InsertedIdentifierGoesBeforeItsDesignatorsTokens) {
    TPascalType *dbl = Type("Double", ktDouble);
    TPascalVariable *p = Var("P", Type("PDouble", ktPointer, dbl));
    TPascalVariable *i = Var("I", Type("Integer", ktInt32));
    Collector.BeginCall(nullptr, {2, 1});
    Collector.BeginArgument();
    // I + P^
    EXPECT_EQ(Collector.CurrentArgTokenCount(), 0);
    EXPECT_EQ(Collector.CurrentArgTokenCount(), 0);
    Collector.AddArgumentToken(TToken::toSymbol, i, false);
    Collector.AddArgumentToken(TToken::toPlus, nullptr, false);
    EXPECT_EQ(Collector.CurrentArgTokenCount(), 2);
    Collector.AddArgumentToken(TToken::toCaret, nullptr, false);
    EXPECT_EQ(Collector.CurrentArgTokenCount(), 3);
    Collector.AddArgumentToken(TToken::toSymbol, p, true);
    // P^
    Collector.BeginArgument();
    EXPECT_EQ(Collector.CurrentArgTokenCount(), 0);
    Collector.AddArgumentToken(TToken::toCaret, nullptr, false);
    EXPECT_EQ(Collector.CurrentArgTokenCount(), 1);
    Collector.AddArgumentToken(TToken::toSymbol, p, true);
    Collector.EndCall();
    const TRawFormatCall &call = *Context->FormatCalls[0];
    ASSERT_EQ(call.Args.size(), 2u);
    const TFormatSegment &first = call.Args[0].Segment;
    EXPECT_EQ(first.Tokens,
              (std::vector<TToken>{TToken::toSymbol, TToken::toPlus, TToken::toSymbol, TToken::toCaret}));
    EXPECT_EQ(first.Elements, (std::vector<TAbsElement *>{i, nullptr, p, nullptr}));
    EXPECT_EQ(call.Args[1].Segment.Elements, (std::vector<TAbsElement *>{p, nullptr}));
    EXPECT_EQ(call.Args[1].ArgType, atFloat);
}

TEST_F(FormatCallsTest, ResetForgetsOpenCalls) {
    Collector.BeginCall(nullptr, {2, 1});
    Collector.BeginCall(nullptr, {2, 2});
    EXPECT_FALSE(Collector.Empty());
    Collector.Reset();
    EXPECT_TRUE(Collector.Empty());
    Collector.EndCall();
    EXPECT_TRUE(Context->FormatCalls.empty());
}

TEST_F(FormatCallsTest, OnlyTheNotedFormatRoutinesAreFormatCalls) {
    TPascalFunction *f = NewPascalFunction("Format", {2, 1}, Scope);
    EXPECT_FALSE(Collector.IsFormatCall(f, {2, 1}));
    EXPECT_FALSE(Collector.IsFormatCall(nullptr, {2, 1}));
}

} // namespace
} // namespace tav
