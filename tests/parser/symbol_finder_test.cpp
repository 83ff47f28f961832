#include "parser/symbol_finder.h"

#include <gtest/gtest.h>

#include "foundation/raised_text.h"
#include "machinery_fixture.h"
#include "model/code_structures.h"

namespace tav {
namespace {

class FinderTest : public testing::ModuleParserTest {
protected:
    TLoc At(int line) const { return {Module, line}; }
    TPascalField *FieldOf(TPascalType *type, const char *name) {
        TPascalField *f = NewPascalField(name, At(1), 27, Ord(TElementFlag::Public), false);
        f->SetOwner(type);
        return f;
    }
    TAbsElement *Find(const char *name, const TWithStack *with = nullptr) {
        bool isSelf = false;
        return Find(name, isSelf, with);
    }
    TAbsElement *Find(const char *name, bool &isSelf, const TWithStack *with = nullptr) {
        Context->SetPendingName(name);
        return Finder->FindSymbol(Id(name), isSelf, with);
    }
};

TEST_F(FinderTest, StringResolvesByTarget) {
    TPascalType *ansi = NewPascalType("AnsiString", {1, 0}, 25, ktAnsiString);
    TPascalType *unicode = NewPascalType("UnicodeString", {1, 0}, 25, ktUnicodeString);
    Context->AnsiStringType = ansi;
    Context->UnicodeStringType = unicode;
    bool isSelf = false;
    Context->SetPendingName("String");
    for (auto [target, expected] : {std::pair{15, unicode}, std::pair{20, unicode}, std::pair{14, ansi}}) {
        Globals->TargetCode = static_cast<std::uint8_t>(target);
        EXPECT_EQ(Finder->FindSymbol(-1, isSelf, nullptr), expected) << target;
    }
}

TEST_F(FinderTest, AnAttributeFindsTheClassWithTheSuffixFirst) {
    TPascalType *plain = NewPascalType("Foo", At(1), 27, ktClass);
    TPascalType *suffixed = NewPascalType("FooAttribute", At(2), 27, ktClass);
    TPascalType *bar = NewPascalType("Bar", At(3), 27, ktClass);
    for (TAbsElement *e : {plain, suffixed, bar})
        Finder->AddSymbol(e);
    Context->InAttribute = true;
    EXPECT_EQ(Find("Foo"), suffixed);
    EXPECT_EQ(Find("Bar"), bar); // no BarAttribute
    EXPECT_EQ(Find("fooattribute"), suffixed);
    Context->InAttribute = false;
    EXPECT_EQ(Find("Foo"), plain);
}

TEST_F(FinderTest, ParameterBeatsFieldBeatsGlobalInsideAMethod) {
    TPascalType *cls = NewPascalType("TFoo", At(1), 27, ktClass);
    TPascalField *field = FieldOf(cls, "Value");
    TPascalVariable *global = Var("Value");
    Finder->AddSymbol(global);
    TPascalStrucProcedure *method =
        NewPascalStrucProcedure("Run", At(5), 27, false, Ord(TElementFlag::Public));
    method->Owner = cls;

    EXPECT_EQ(Find("Value"), global); // outside the method

    Context->PushDeclaration(method);
    Context->SetDeclarationLevel(DeclLevel::Local);
    EXPECT_EQ(Find("Value"), field);

    TPascalParameter *param = NewPascalParameter("Value", At(5), 28, Ord(TElementFlag::ValParam));
    Context->DeclareSymbol(param);
    EXPECT_EQ(Find("Value"), field); // not visible before the scope is entered
    Finder->EnterScope();
    EXPECT_EQ(Find("Value"), param);
    Context->LeaveRoutineScope();
    EXPECT_EQ(Find("Value"), field);
}

TEST_F(FinderTest, SelfInsideAndOutsideAMethod) {
    TPascalVariable *selfVar = NewPascalVariable("Self", {1, 0}, 25);
    Registry.assign(static_cast<std::size_t>(Id("self")) + 1, nullptr);
    Registry.back() = selfVar;
    Finder = std::make_unique<TSymbolFinder>(*Context, Registrator.get(), Registry, nullptr);
    Context->SymbolFinder = Finder.get();
    bool isSelf = true;
    EXPECT_EQ(Find("Self", isSelf), selfVar);
    EXPECT_FALSE(isSelf);

    TPascalType *cls = NewPascalType("TFoo", At(1), 27, ktClass);
    TPascalStrucProcedure *method =
        NewPascalStrucProcedure("Run", At(5), 27, false, Ord(TElementFlag::Public));
    method->Owner = cls;
    Context->PushDeclaration(method);
    EXPECT_EQ(Find("self", isSelf), cls);
    EXPECT_TRUE(isSelf);
}

TEST_F(FinderTest, InheritedLooksInTheAncestor) {
    TPascalType *base = NewPascalType("TBase", At(1), 27, ktClass);
    TPascalType *derived = NewPascalType("TDerived", At(2), 27, ktClass);
    derived->Owner = base;
    TPascalField *inBase = FieldOf(base, "Size");
    TPascalField *inDerived = FieldOf(derived, "Size");
    TPascalStrucProcedure *method =
        NewPascalStrucProcedure("Run", At(5), 27, false, Ord(TElementFlag::Public));
    method->Owner = derived;
    Context->PushDeclaration(method);
    EXPECT_EQ(Find("Size"), inDerived);
    Context->PushCodeType(MinorCode::Inherited);
    EXPECT_EQ(Find("Size"), inBase);
}

TEST_F(FinderTest, TheInnerWithWins) {
    TPascalType *outerType = NewPascalType("TOuter", At(1), 27, ktRecord);
    TPascalType *innerType = NewPascalType("TInner", At(2), 27, ktRecord);
    FieldOf(outerType, "X");
    TPascalField *innerX = FieldOf(innerType, "X");
    TPascalField *onlyOuter = FieldOf(outerType, "Y");
    TWithStack with;
    with.Push(Var("A"), outerType, 1, 0, false, At(3));
    with.Push(Var("B"), innerType, 2, 0, false, At(4));
    EXPECT_EQ(Find("X", &with), innerX);
    EXPECT_EQ(Find("Y", &with), onlyOuter);
    // A member of a with subject hides what the table binds, as the innermost scope.
    Finder->AddSymbol(Var("X"));
    EXPECT_EQ(Find("X", &with), innerX);
    // A name no subject declares is still the table's.
    TPascalVariable *global = Var("Z");
    Finder->AddSymbol(global);
    EXPECT_EQ(Find("Z", &with), global);
}

TEST_F(FinderTest, AMemberFoundThroughWithWhileTheNameIsBoundIsRecorded) {
    TCodeStructures structures = TCodeStructures::Create();
    Finder->SetStructures(&structures);
    TPascalType *rec = NewPascalType("TRec", At(1), 27, ktRecord);
    TPascalField *x = FieldOf(rec, "X");
    Finder->AddSymbol(Var("X"));
    TWithStack with;
    with.Push(rec, rec, 1, 0, false, At(3));
    Context->PreviousTokenKind = TToken::toDot;
    Context->SetLine(7);
    for (bool reported : {false, true}) {
        SetReported(reported);
        EXPECT_EQ(Find("X", &with), x);
    }
    ASSERT_EQ(structures.WithMemberElements->GetCount(), 1);
    EXPECT_EQ(structures.WithMemberElements->GetItem(0), x);
    EXPECT_EQ(structures.WithMemberLocs->GetItem(0).Line, 7);
    Finder->SetStructures(nullptr);
}

TEST_F(FinderTest, AFieldReachedThroughAWithVariableIsThatVariablesInstance) {
    TPascalType *cls = NewPascalType("TFoo", At(1), 27, ktClass);
    TPascalField *count = FieldOf(cls, "Count");
    TPascalProperty *items = NewPascalProperty("Items", At(1), 27, Ord(TElementFlag::Public), false);
    items->SetOwner(cls);
    TPascalVariable *a = Var("A");
    a->SetPasType(cls);
    TWithStack with;
    with.Push(a, cls, 1, 0, false, At(3));
    TAbsElement *first = Find("Count", &with);
    ASSERT_TRUE(IsExactly<TPascalFieldInstance>(first));
    EXPECT_EQ(static_cast<TPascalFieldInstance *>(first)->StrucField, count);
    EXPECT_EQ(Find("Count", &with), first); // made once
    TAbsElement *p1 = Find("Items", &with);
    ASSERT_TRUE(IsExactly<TPascalPropertyInstance>(p1));
    EXPECT_NE(Find("Items", &with), p1); // a new one each time
}

TEST_F(FinderTest, AnOverloadedMethodIsChosenByTheArgumentsThatFollow) {
    TPascalType *cls = NewPascalType("TFoo", At(1), 27, ktClass);
    auto method = [&](const char *name, int params) {
        TPascalStrucProcedure *p = NewPascalStrucProcedure(name, At(2), 27, false, Ord(TElementFlag::Public));
        p->Directives |= DirectiveBit(TDirective::Overload);
        for (int i = 0; i < params; ++i) {
            TPascalParameter *param = NewPascalParameter("P", At(2), 28, Ord(TElementFlag::ValParam));
            param->SubprogOwner = p;
            p->Params.push_back(param);
        }
        p->SetOwner(cls);
        return p;
    };
    TPascalStrucProcedure *one = method("Show", 1);
    TPascalStrucProcedure *two = method("Show", 2);
    one->Overloads = two;
    TPascalProcedure *global = NewPascalProcedure("Show", At(0), 27);
    Finder->AddSymbol(global);
    TPascalStrucProcedure *run = method("Run", 0);
    Context->PushDeclaration(run);
    for (auto [text, expected] : {std::pair<const char *, TAbsElement *>{"Show(1)", one},
                                  {"Show(1, 2)", two},
                                  {"Show(1, 2, 3)", global}}) {
        Open(text);
        FeedThrough("Show");
        EXPECT_EQ(Find("Show"), expected) << text;
    }
}

TEST_F(FinderTest, NestedTypesAndRoutinesOfAModule) {
    TPascalType *outer = NewPascalType("TOuter", At(1), 27, ktClass);
    TPascalType *inner = NewPascalType("TInner", At(2), 27, ktClass);
    inner->SetNestedOuter(outer);
    TPascalType *item = NewPascalType("TItem", At(3), 27, ktRecord);
    item->SetNestedOuter(outer);
    EXPECT_EQ(Finder->FindNestedType(item->NameId, inner), item); // found in the enclosing type
    Context->PushDeclType(MinorDecl::TypeSection);
    Context->CurrentStructType = inner;
    EXPECT_EQ(Find("TItem"), item);
    Context->PopDeclType(MinorDecl::TypeSection);

    TPascalProcedure *done = NewPascalProcedure("Done", At(4), 27);
    done->SetImplemented(true);
    TPascalProcedure *open = NewPascalProcedure("Open", At(5), 27);
    Finder->AddSymbol(done);
    Finder->AddSymbol(open);
    EXPECT_EQ(Finder->FindSubprogInModule(open->NameId, 0, Module), open);
    EXPECT_EQ(Finder->FindSubprogInModule(open->NameId, 0, 3), nullptr);
    EXPECT_EQ(Finder->FindSubprogInModule(done->NameId, 0, Module), nullptr); // already implemented
}

TEST_F(FinderTest, UnitQualifiedNamesSearchTheModuleLists) {
    constexpr TModIndex unit = 3;
    TPascalVariable *v = NewPascalVariable("Count", {unit, 1}, 26);
    TPascalType *t = NewPascalType("Count", {unit, 2}, 26, ktInt32);
    TPascalConstant *c = NewPascalConstant("Count", {unit, 3}, 26, 0);
    Globals->IdLists[ilVariables]->Add(v);
    Globals->IdLists[ilTypes]->Add(t);
    bool isSelf = false;
    EXPECT_EQ(Finder->FindSymbol(Id("Count"), isSelf, nullptr, unit), t); // types before variables
    Globals->IdLists[ilConstants]->Add(c);
    EXPECT_EQ(Finder->FindSymbol(Id("Count"), isSelf, nullptr, unit), c);
    Context->PushDeclType(MinorDecl::TypeDefinition);
    EXPECT_EQ(Finder->FindSymbol(Id("Count"), isSelf, nullptr, unit), t);
    EXPECT_EQ(Finder->FindSymbol(Id("Count"), isSelf, nullptr, 4), nullptr);
}

TEST_F(FinderTest, FindTypeRefusesAnElementThatIsNoType) {
    TPascalVariable *v = Var("V");
    Finder->AddSymbol(v);
    EXPECT_EQ(Finder->FindType(Id("Nothing")), nullptr);
    EXPECT_EQ(RaisedText<Exception>([&] { Finder->FindType(v->NameId); }), "Invalid class typecast");
}

TEST_F(FinderTest, ForwardDeclarationsAreSearchedWithinTheModule) {
    TPascalProcedure *owner = NewPascalProcedure("Outer", At(1), 27);
    TPascalFunction *fwd = NewPascalFunction("Helper", At(2), 28);
    fwd->Directives |= DirectiveBit(TDirective::Forward);
    fwd->SubprogOwner = owner;
    TPascalFunction *other = NewPascalFunction("Other", {3, 1}, 26);
    Globals->IdLists[ilFunctions]->Add(fwd);
    EXPECT_EQ(Finder->FindForwardFunction("HELPER", owner), fwd);
    Globals->IdLists[ilFunctions]->Add(other); // a function of another module ends the search
    EXPECT_EQ(Finder->FindForwardFunction("Helper", owner), nullptr);
}

TEST_F(FinderTest, LeaveScopeBindsPendingLocalsAndPopsExactlyTheRoutines) {
    TPascalVariable *global = Var("L");
    Finder->AddSymbol(global);
    TPascalProcedure *routine = NewPascalProcedure("P", At(1), 27);
    Context->PushDeclaration(routine);
    Context->SetDeclarationLevel(DeclLevel::Local);
    TPascalVariable *l1 = Var("L", Module, 28), *l2 = Var("M", Module, 28);
    Context->DeclareSymbol(l1);
    Finder->EnterScope();
    Context->DeclareSymbol(l2); // still pending when the routine ends
    EXPECT_EQ(Context->TopDeclaration()->LocalCount, 2u);
    Context->LeaveRoutineScope();
    EXPECT_EQ(Find("L"), global);
    EXPECT_EQ(Find("M"), nullptr);
    EXPECT_EQ(Finder->Symbols().UndoCount(), 0);
}

} // namespace
} // namespace tav
