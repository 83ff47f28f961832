#include "parser/parser_context.h"

#include <gtest/gtest.h>

#include "machinery_fixture.h"
#include "model/control_structures.h"
#include "model/fake_locator.h"

namespace tav {
namespace {

class ContextTest : public testing::ModuleParserTest {
protected:
    TLoc At(int line) const { return {Module, line}; }
    // Gives the element one reference with the kinds.
    static void Use(TAbsElement *e, TRefKinds kinds = RefKindBit(TRefKind::Read)) {
        As<TAbsBaseElement>(e)->EnsureRefs().Add(e, nullptr, {Module, 1}, kinds);
    }
    static TRef LastRef(TAbsElement *e) {
        const TRefList &refs = *As<TAbsBaseElement>(e)->Refs;
        return refs.GetItem(refs.GetCount() - 1);
    }
};

TEST_F(ContextTest, CountingLoopCodeTypes) {
    Open("for I := 1 to N do X;");
    Context->NewStatement(3);
    FeedThrough("for");
    EXPECT_TRUE(Context->InCodeType(MinorCode::ForVariable));
    FeedThrough("to");
    EXPECT_FALSE(Context->InCodeType(MinorCode::ForVariable));
    EXPECT_TRUE(Context->InCodeType(MinorCode::ForBounds));
    FeedThrough("do");
    EXPECT_FALSE(Context->InCodeType(MinorCode::ForBounds));
}

TEST_F(ContextTest, ForInTurnsTheVariableIntoBoundsAtIn) {
    Open("for X in L do");
    Context->NewStatement(3);
    FeedThrough("X");
    FeedThrough("in");
    TPascalVariable *x = Var("X");
    Context->ElementResolved(x, nullptr);
    EXPECT_FALSE(Context->InCodeType(MinorCode::ForVariable));
    EXPECT_TRUE(Context->InCodeType(MinorCode::ForBounds));
}

TEST_F(ContextTest, InheritedCalls) {
    Open("inherited; inherited Create(A);");
    TPascalConstructor *ctor = NewPascalConstructor("Create", At(0), 27, false, Ord(TElementFlag::Public));
    Context->PushDeclaration(ctor);
    Context->NewStatement(3);
    FeedThrough("inherited");
    EXPECT_FALSE(Context->InCodeType(MinorCode::Inherited)); // a bare call pops it at once
    EXPECT_TRUE(ctor->HasFlag(TElementFlag::InheritedCalled));
    FeedThrough(";");
    Context->NewStatement(3);
    FeedThrough("inherited");
    EXPECT_TRUE(Context->InCodeType(MinorCode::Inherited));
    FeedThrough("Create");
    FeedThrough("(");
    Context->ElementResolved(ctor, nullptr);
    EXPECT_FALSE(Context->InCodeType(MinorCode::Inherited));
}

TEST_F(ContextTest, ExitIsRecordedAtItsTokenInAReportedModule) {
    TPascalProcedure *exitRoutine = NewPascalProcedure("Exit", {1, 0}, 25);
    exitRoutine->SetPredefined(true);
    Context->ExitRoutine = exitRoutine;
    Open("begin\n\n  Exit;\nend");
    FeedThrough("Exit");
    FeedThrough(";");
    Context->ElementResolved(exitRoutine, nullptr);
    EXPECT_EQ(RefCount(exitRoutine), 0); // not reported
    SetReported(true);
    Context->ElementResolved(exitRoutine, nullptr);
    ASSERT_EQ(RefCount(exitRoutine), 1);
    EXPECT_EQ(LastRef(exitRoutine).Loc, At(2));
    EXPECT_EQ(LastRef(exitRoutine).Kinds, 0u);
}

TEST_F(ContextTest, StrAllocOfSysUtilsMarksTheTargetCreated) {
    testing::TFakeLocator locator({"Main", "System", "Unit1", "System.SysUtils", "Foo"});
    SetReported(true);
    TPascalVariable *p = Var("P");
    for (TModIndex module : {4, 3}) {
        TPascalFunction *strAlloc = NewPascalFunction("StrAlloc", {module, 1}, 26);
        Use(p, RefKinds({TRefKind::Set, TRefKind::AssignTarget, TRefKind::InAssignLeftSide}));
        Context->SetCurrentElement(p);
        Context->TokenKind = TToken::toLeftPar;
        Context->ElementResolved(strAlloc, nullptr);
        EXPECT_EQ(LastRef(p).Has(TRefKind::Created), module == 3) << module;
    }
}

TEST_F(ContextTest, AnIsTestMarksTheTestedElementAndItsType) {
    TPascalVariable *x = Var("X");
    TPascalType *foo = NewPascalType("TFoo", At(0), 27, ktClass);
    Use(x);
    Context->TokenText = "is";
    Context->TokenKind = TToken::toSymbol;
    Context->ElementResolved(x, nullptr);
    EXPECT_TRUE(LastRef(x).Has(TRefKind::Is));
    EXPECT_TRUE(LastRef(x).Has(TRefKind::SafeRead));
    Context->TokenText = "TFoo";
    Context->ElementResolved(foo, nullptr);
    EXPECT_EQ(LastRef(x).Tag1, foo);
}

TEST_F(ContextTest, ClosingATypecastMarksTheCastElementAndSteers) {
    TPascalType *foo = NewPascalType("TFoo", At(0), 27, ktClass);
    struct Case {
        bool OperatorSeen;
        TRefKind Expected;
    };
    for (Case c : {Case{false, TRefKind::Typecasted}, Case{true, TRefKind::InTypecast}}) {
        TPascalVariable *obj = Var("Obj");
        Use(obj);
        Context->PushTypecast(foo);
        if (c.OperatorSeen) Context->NoteTypecastOperator();
        Context->SetCurrentElement(obj);
        Context->CloseTypecast();
        EXPECT_TRUE(LastRef(obj).Has(c.Expected));
        EXPECT_FALSE(LastRef(obj).Has(c.OperatorSeen ? TRefKind::Typecasted : TRefKind::InTypecast));
        EXPECT_EQ(LastRef(obj).Tag1, foo);
        EXPECT_EQ(Context->TopSteerType(), foo);
        EXPECT_EQ(Context->TopSteerKind(), SteerKind::Typecast);
        EXPECT_FALSE(Context->HasTypecast());
        Context->ClearSteerTypes(false);
    }
}

TEST_F(ContextTest, SteeringRules) {
    TPascalType *boolean = NewPascalType("Boolean", {1, 0}, 25, ktBoolean);
    TPascalType *rec = NewPascalType("TRec", At(0), 27, ktRecord);
    TPascalType *pRec = NewPascalType("PRec", At(0), 27, ktPointer);
    pRec->BaseType = rec;
    Context->BooleanType = boolean;
    Context->PushSteerType(boolean, SteerKind::Plain);
    EXPECT_FALSE(Context->HasSteerType());
    Context->PushSteerType(pRec, SteerKind::Plain);
    EXPECT_EQ(Context->TopSteerType(), rec);
    // A with subject's entry survives the statements of the with body.
    Context->PushCodeType(MinorCode::WithSubjects);
    Context->PushSteerType(rec, SteerKind::Plain);
    EXPECT_EQ(Context->TopSteerKind(), SteerKind::With);
    Context->PopCodeType(MinorCode::WithSubjects);
    Context->PushCodeType(MinorCode::WithBody);
    Context->PushSteerType(pRec, SteerKind::Result);
    Context->NewStatement(3);
    EXPECT_EQ(Context->TopSteerKind(), SteerKind::With);
    Context->PopWithSteerTypes();
    EXPECT_EQ(Context->TopSteerKindOrZero(), SteerKind::Plain);
}

TEST_F(ContextTest, RaiseSurvivesNewStatementsUntilResolvedAtSemicolon) {
    Context->SetKeyword(Kw::Raise);
    Context->PushCodeType(MinorCode::AsType);
    Context->NewStatement(3);
    EXPECT_TRUE(Context->InCodeType(MinorCode::Raise));
    EXPECT_FALSE(Context->InCodeType(MinorCode::AsType));
    Context->TokenKind = TToken::toSemicolon;
    Context->ElementResolved(Var("E"), nullptr);
    EXPECT_FALSE(Context->InCodeType(MinorCode::Raise));
}

TEST_F(ContextTest, StatementCounter) {
    struct Case {
        const char *Text;
        const char *Through;
        TKeywordCode PreviousKeyword;
        std::uint64_t Counted;
    };
    const Case cases[] = {
        {"X := 1;", "X", 0, 0},
        {"Foo;", "Foo", 0, 0},
        {"Foo Bar;", "Foo", 0, 1},
    };
    for (const Case &c : cases) {
        Globals->StatementCount = 0;
        Open(c.Text);
        FeedThrough(c.Through);
        if (c.PreviousKeyword) Context->PreviousKeyword = c.PreviousKeyword;
        const std::uint8_t before = Context->StatementNo;
        Context->NewStatement(3);
        EXPECT_EQ(Globals->StatementCount, c.Counted) << c.Text;
        EXPECT_EQ(static_cast<std::uint8_t>(Context->StatementNo - before), 1);
    }
}

TEST_F(ContextTest, ExpectedArgCountOfArrayPropertyAccessors) {
    TPascalProperty *items = NewPascalProperty("Items", At(0), 27, Ord(TElementFlag::Public), false);
    TPascalProperty *count = NewPascalProperty("Count", At(0), 27, Ord(TElementFlag::Public), false);
    items->SetPasTypeKind(ktArrayStat);
    struct Case {
        TPascalProperty *Property;
        std::uint8_t Specifier;
        int Expected;
    };
    for (Case c : {Case{items, MinorDecl::ReadSpecifier, 1}, Case{items, MinorDecl::WriteSpecifier, 2},
                   Case{count, MinorDecl::ReadSpecifier, 0}, Case{count, MinorDecl::WriteSpecifier, 1}}) {
        Context->CurrentProperty = c.Property;
        Context->PushDeclType(c.Specifier);
        EXPECT_EQ(Context->ExpectedArgCount(), c.Expected);
        Context->PopDeclType(c.Specifier);
    }
    Context->PushDeclType(MinorDecl::ConstSection);
    EXPECT_EQ(Context->ExpectedArgCount(), -1);
}

TEST_F(ContextTest, ConstructorAssignmentMarksTheTargetCreated) {
    TPascalType *foo = NewPascalType("TFoo", At(0), 27, ktClass);
    TPascalConstructor *create = NewPascalConstructor("Create", At(0), 27, false, Ord(TElementFlag::Public));
    TPascalVariable *obj = Var("Obj");
    obj->PasType = foo;
    obj->SetPasTypeKind(ktClass);
    Use(obj, RefKinds({TRefKind::Set}));
    Context->BlockPart = 3;
    Context->SetAssignTarget(obj);
    Context->PushSteerType(foo, SteerKind::Plain);
    Context->SetCurrentElement(foo);
    Context->ElementResolved(create, nullptr);
    EXPECT_EQ(obj->LastSetAs, foo);
    EXPECT_TRUE(LastRef(obj).Has(TRefKind::Created));
    EXPECT_EQ(LastRef(obj).Tag2, create);
    EXPECT_TRUE(foo->HasFlag(TElementFlag::ClassInstantiated));
}

TEST_F(ContextTest, CreateAndFreeMarkTheObjectVariable) {
    TPascalType *foo = NewPascalType("TFoo", At(0), 27, ktClass);
    TPascalVariable *obj = Var("Obj");
    obj->SetPasType(foo);
    TWithStack with;
    Use(obj, RefKindBit(TRefKind::Set));
    Context->SetAssignTarget(obj);
    Context->SetPendingName("Create");
    Context->NoteCreateOrFree(with);
    EXPECT_TRUE(LastRef(obj).Has(TRefKind::Created));

    Use(obj);
    Context->BlockPart = 3;
    Context->SetPendingName("free");
    Context->NoteCreateOrFree(with); // no current element, no with subject
    EXPECT_FALSE(LastRef(obj).Has(TRefKind::Freed));
    with.Push(obj, foo, 1, 0, false, At(1));
    Context->NoteCreateOrFree(with);
    EXPECT_TRUE(LastRef(obj).Has(TRefKind::Freed));
}

// The parser's context answers the state of a use from its fields; it must agree with the single
// queries (what the interface's own GetUseState asks) in every state.
TEST_F(ContextTest, UseStateAgreesWithTheSingleQueries) {
    auto expectAgreement = [this](const char *where) {
        TUseState fast, slow;
        fast.CodeTypes = slow.CodeTypes = ~0u; // both must set every bit they own
        Context->GetUseState(fast);
        Context->TParserContext::GetUseState(slow);
        EXPECT_EQ(fast.LastIdentLoc, slow.LastIdentLoc) << where;
        EXPECT_EQ(fast.Token, slow.Token) << where;
        EXPECT_EQ(fast.Next, slow.Next) << where;
        EXPECT_EQ(fast.Previous, slow.Previous) << where;
        EXPECT_EQ(fast.StatSeqNo, slow.StatSeqNo) << where;
        EXPECT_EQ(fast.CodeTypes, slow.CodeTypes) << where;
        EXPECT_EQ(fast.DeclTypes, slow.DeclTypes) << where;
        EXPECT_EQ(fast.NextIsBooleanLiteral, slow.NextIsBooleanLiteral) << where;
        EXPECT_EQ(fast.InLoop, slow.InLoop) << where;
        EXPECT_EQ(fast.InConditionalStatement, slow.InConditionalStatement) << where;
        EXPECT_EQ(fast.InThenBranch, slow.InThenBranch) << where;
        EXPECT_EQ(fast.InElseBranch, slow.InElseBranch) << where;
        EXPECT_EQ(fast.InAssignmentTarget, slow.InAssignmentTarget) << where;
        EXPECT_EQ(fast.InAssignmentSource, slow.InAssignmentSource) << where;
    };
    expectAgreement("no buffer");
    Open("X := True;");
    Context->NewStatement(3);
    FeedThrough("X");
    expectAgreement("before :=");
    EXPECT_TRUE(Context->InAssignmentTarget());
    FeedThrough(":=");
    expectAgreement("after :=");
    EXPECT_TRUE(Context->NextIsBooleanLiteral());

    for (std::uint8_t code : UseCodeTypes)
        Context->PushCodeType(code);
    for (std::uint8_t code : UseDeclTypes)
        Context->PushDeclType(code);
    expectAgreement("every type pushed");
    TUseState s;
    Context->GetUseState(s);
    EXPECT_TRUE(s.InCodeType(CodeType::SafeRead2));
    EXPECT_TRUE(s.InPropertySpecifier());

    TIfStructure ifs({Module, 1}, nullptr);
    TWhileStructure loop({Module, 2}, &ifs);
    Context->OpenStructure(&ifs);
    expectAgreement("then branch");
    Context->OpenStructure(&loop);
    expectAgreement("loop in a then branch");
    Context->OpenStructure(nullptr);
    ifs.StartElse({Module, 3}, 0);
    expectAgreement("else branch");
    Context->OpenStructure(nullptr);
}

// Only the symbols False and True, in any letter case, are Boolean literals.
TEST_F(ContextTest, NextIsBooleanLiteral) {
    const std::pair<const char *, bool> cases[] = {
        {"X := True;", true},    {"X := false;", true},   {"X := FALSE;", true}, {"X := Truth;", false},
        {"X := Falsey;", false}, {"X := 'True';", false}, {"X := Tru;", false},  {"X := 1;", false},
    };
    for (const auto &[text, boolean] : cases) {
        Open(text);
        Context->NewStatement(3);
        FeedThrough(":=");
        EXPECT_EQ(Context->NextIsBooleanLiteral(), boolean) << text;
        TUseState s;
        Context->GetUseState(s);
        EXPECT_EQ(s.NextIsBooleanLiteral, boolean) << text;
    }
}

} // namespace
} // namespace tav
