#include "parser/object_handler.h"

#include <gtest/gtest.h>

#include "foundation/raised_text.h"
#include "machinery_fixture.h"

namespace tav {
namespace {

class ObjectHandlerTest : public testing::ModuleParserTest {
protected:
    TLoc At(int line) const { return {Module, line}; }
    bool IsInterfaceElement(const TAbsElement *e) const { return InterfaceElements.IndexOf(e) >= 0; }
    bool IsBound(const TAbsElement *e) const { return Finder->Symbols().Find(e->NameId) == e; }
};

TEST_F(ObjectHandlerTest, ConstantsOfAClassAreNeitherBoundNorInterfaceElements) {
    Context->SetDeclarationLevel(DeclLevel::Interfaced);
    TPascalType *cls = Handler->AddType("TFoo", nullptr, At(1));
    Context->TokenText = "Limit";
    TPascalConstant *member = Handler->AddConstant(At(2), cls, false);
    Context->TokenText = "Global";
    Context->PushDeclType(MinorDecl::ConstSection);
    Context->PushDeclType(MinorDecl::ResourceString);
    TPascalConstant *global = Handler->AddConstant(At(3), nullptr, true);

    EXPECT_FALSE(IsBound(member));
    EXPECT_FALSE(IsInterfaceElement(member));
    EXPECT_TRUE(IsBound(global));
    EXPECT_TRUE(IsInterfaceElement(global));
    EXPECT_TRUE(global->HasFlag(TElementFlag::ResourceString));
    EXPECT_FALSE(Context->InDeclType(MinorDecl::ResourceString)); // ends with the constant
    EXPECT_TRUE(Context->InDeclType(MinorDecl::ConstSection));
    EXPECT_TRUE(IsInterfaceElement(cls)); // types are listed, bound by the caller
    EXPECT_FALSE(IsBound(cls));
    EXPECT_EQ(Globals->IdLists[ilConstants]->GetCount(), 2);
}

TEST_F(ObjectHandlerTest, ScopedEnumerationValuesStayUnbound) {
    Context->SetDeclarationLevel(DeclLevel::ModuleGlobal);
    TPascalType *plain = Handler->AddType("TPlain", nullptr, At(1));
    TPascalType *scoped = Handler->AddType("TScoped", nullptr, At(2));
    ScopedEnumLines.insert(2);
    Context->TokenText = "pRed";
    TPascalConstant *p = Handler->AddEnumValue(At(1), plain);
    Context->TokenText = "sRed";
    TPascalConstant *s = Handler->AddEnumValue(At(2), scoped);
    EXPECT_TRUE(IsBound(p));
    EXPECT_FALSE(IsBound(s));
    EXPECT_EQ(s->Owner, scoped);
    EXPECT_TRUE(s->HasFlag(TElementFlag::Enumerated));
}

TEST_F(ObjectHandlerTest, TheWordClassAppliesToOneMember) {
    Context->SetDeclarationLevel(DeclLevel::ModuleGlobal);
    Context->PushDeclType(MinorDecl::ClassMember);
    TPascalStrucProcedure *first = Handler->AddStrucProcedure("Make", At(1), Ord(TElementFlag::Public));
    TPascalStrucProcedure *second = Handler->AddStrucProcedure("Run", At(2), Ord(TElementFlag::Public));
    EXPECT_TRUE(first->HasFlag(TElementFlag::ClassMethod));
    EXPECT_FALSE(second->HasFlag(TElementFlag::ClassMethod));
}

TEST_F(ObjectHandlerTest, DirectTypeNamesCountOnAcrossBuilds) {
    Context->SetDeclarationLevel(DeclLevel::ModuleGlobal);
    EXPECT_EQ(Handler->AddDirectType(At(1))->GetName(), "@Direct1");
    EXPECT_EQ(Handler->AddDirectType(At(2))->GetName(), "@Direct2");
    // A second build in the same run: fresh pools and context, the numbering goes on.
    TearDown();
    SetUp();
    Context->SetDeclarationLevel(DeclLevel::ModuleGlobal);
    EXPECT_EQ(Handler->AddDirectType(At(1))->GetName(), "@Direct3");
}

TEST_F(ObjectHandlerTest, ParametersOfAnInterfaceHeadingAreNotBound) {
    Context->TokenText = "AValue";
    Context->SetDeclarationLevel(DeclLevel::Interfaced);
    TPascalParameter *heading = Handler->AddParameter(At(1), Ord(TElementFlag::ConstParam));
    EXPECT_FALSE(IsBound(heading));
    EXPECT_TRUE(heading->IsLocalScope());
    EXPECT_EQ(heading->GetParamKind(), Ord(TElementFlag::ConstParam));

    // In a routine body the parameter waits for the routine's scope.
    TPascalProcedure *routine = Handler->AddProcedure("Run", At(2));
    Context->SetDeclarationLevel(DeclLevel::Local);
    Context->PushDeclaration(routine);
    TPascalParameter *body = Handler->AddParameter(At(2), Ord(TElementFlag::ValParam));
    EXPECT_FALSE(IsBound(body));
    EXPECT_EQ(body->SubprogOwner, routine);
    Finder->EnterScope();
    EXPECT_TRUE(IsBound(body));
    Context->LeaveRoutineScope();
    EXPECT_FALSE(IsBound(body));
    EXPECT_TRUE(IsBound(routine));
}

TEST_F(ObjectHandlerTest, OperatorsOfARecordAreChained) {
    Context->SetDeclarationLevel(DeclLevel::ModuleGlobal);
    TPascalType *rec = Handler->AddType("TVec", nullptr, At(1));
    rec->SetPasTypeKind(ktRecord);
    TPascalType *other = Handler->AddType("TOther", nullptr, At(1));
    other->SetPasTypeKind(ktRecord);
    std::vector<TAbsElement *> pairs;
    TPascalOperator *add = Handler->AddOperator("Add", At(2), Ord(TElementFlag::Public), rec, &pairs);
    add->Owner = rec;
    TPascalOperator *foreign = Handler->AddOperator("Add", At(3), Ord(TElementFlag::Public), other, &pairs);
    foreign->Owner = other;
    EXPECT_TRUE(pairs.empty());
    TPascalOperator *sub = Handler->AddOperator("Subtract", At(4), Ord(TElementFlag::Public), rec, &pairs);
    EXPECT_EQ(pairs, (std::vector<TAbsElement *>{add, sub}));
    EXPECT_EQ(add->Overloads, sub);
    EXPECT_EQ(sub->OverloadedBy, add);
    EXPECT_TRUE(HasDirective(add->Directives, TDirective::Overload));
    EXPECT_TRUE(HasDirective(sub->Directives, TDirective::Overload));
    EXPECT_FALSE(HasDirective(foreign->Directives, TDirective::Overload));
}

TEST_F(ObjectHandlerTest, AddObjectDispatchesOnTheExactClass) {
    Context->SetDeclarationLevel(DeclLevel::ModuleGlobal);
    EXPECT_TRUE(IsExactly<TPascalField>(Handler->AddObject(TElemClass::PascalField, "F", At(1), 0, false)));
    auto *f = Handler->AddObject(TElemClass::PascalStrucFunction, "G", At(1), 0, true);
    EXPECT_TRUE(IsExactly<TPascalStrucFunction>(f));
    Context->TokenText = "K";
    EXPECT_EQ(Handler->AddObject(TElemClass::PascalConstant, "ignored", At(1), 0, false)->GetName(), "K");
    EXPECT_EQ(
        RaisedText<Exception>([&] { Handler->AddObject(TElemClass::PascalVariable, "V", At(1), 0, false); }),
        "ERROR in AddObject");
}

TEST_F(ObjectHandlerTest, SourcePositionsOfReportedModules) {
    SetReported(true);
    Context->SetDeclarationLevel(DeclLevel::ModuleGlobal);
    Context->TokenText = "V";
    TPascalVariable *v = Handler->AddVariable(At(4));
    TModule *m = Handler->AddModule("Unit1", At(0), Ord(TElementFlag::Unit));
    ASSERT_EQ(SourceRefs.size(), 1u);
    EXPECT_EQ(SourceRefs[0], (std::pair<TAbsElement *, int>{v, 4}));
    EXPECT_TRUE(m->HasFlag(TElementFlag::Unit));
}

} // namespace
} // namespace tav
