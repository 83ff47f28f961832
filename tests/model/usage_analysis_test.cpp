#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/element_ancestry.h"
#include "model/element_lookups.h"
#include "model/element_pools.h"
#include "model/element_queries.h"
#include "model/element_tests.h"
#include "model/report_filter.h"
#include "model/subprog_queries.h"
#include "model/usage_analysis.h"
#include "model/well_known.h"
#include "model_fixture.h"

namespace tav::testing {
namespace {

constexpr std::uint8_t Interfaced = Ord(TElementFlag::Interfaced_Scope);
constexpr std::uint8_t Local = Ord(TElementFlag::Local_Scope);
constexpr std::uint8_t Public = Ord(TElementFlag::Public);

constexpr TLoc L(int line, int mod = 0) {
    return {mod, line};
}

// A small class world: TObject and the well-known ids the analyses compare with.
class AnalysisTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        WellKnownIds = {};
        WellKnownIds.TForm = Context->Identifiers->Add("tform");
        WellKnownIds.Sender = Context->Identifiers->Add("sender");
        WellKnownIds.TControl = Context->Identifiers->Add("tcontrol");
        WellKnownIds.TComponent = Context->Identifiers->Add("tcomponent");
        WellKnownIds.Exception = Context->Identifiers->Add("exception");
        TObject = NewRootPascalType("TObject", LocNone, Ord(TElementFlag::System_Scope), ktClass);
        Context->TargetCode = 20;
    }
    void TearDown() override {
        WellKnownIds = {};
        ModelTest::TearDown();
    }

    TPascalType *Class(const char *name, TPascalType *ancestor = nullptr, int line = 1) {
        TPascalType *t = NewPascalType(name, L(line), Interfaced, ktClass);
        if (ancestor) t->SetOwner(ancestor);
        Context->IdLists[ilTypes]->Add(t);
        return t;
    }
    TPascalStrucProcedure *Method(const char *name, TPascalType *owner, int line = 5) {
        TPascalStrucProcedure *m = NewPascalStrucProcedure(name, L(line), Interfaced, false, Public);
        m->SetOwner(owner);
        Context->IdLists[ilStrucProcedures]->Add(m);
        return m;
    }
    TPascalParameter *Param(const char *name, TAbsSubprog *routine, TAbsBaseElement *type = nullptr) {
        TPascalParameter *p =
            NewPascalParameter(name, L(routine->GetDeclLine()), Local, Ord(TElementFlag::ValParam));
        p->SubprogOwner = routine;
        if (type) p->SetPasType(type);
        routine->Params.push_back(p);
        return p;
    }

    TPascalType *TObject = nullptr;
};

TEST_F(AnalysisTest, SenderOfAFormEventHandlerIsNotMarkedUnused) {
    TPascalType *form = Class("TForm", TObject);
    TPascalType *form1 = Class("TForm1", form);
    TPascalStrucProcedure *click = Method("Button1Click", form1);
    TPascalParameter *sender = Param("Sender", click, TObject);
    EXPECT_TRUE(IsPossibleEventHandler(click));
    EXPECT_FALSE(IsUnusedIdentifier(sender));

    // The same parameter in a plain class is marked.
    TPascalType *plain = Class("TPlain", TObject);
    TPascalStrucProcedure *run = Method("Run", plain);
    TPascalParameter *other = Param("Other", run, TObject);
    EXPECT_FALSE(IsPossibleEventHandler(run));
    EXPECT_TRUE(IsUnusedIdentifier(other));

    // A method of a form class without parameters is an event handler only with FormRef.
    TPascalStrucProcedure *bare = Method("FormShow", form1);
    EXPECT_FALSE(IsPossibleEventHandler(bare));
    bare->SetFormRef(true);
    EXPECT_TRUE(IsPossibleEventHandler(bare));
}

TEST_F(AnalysisTest, ParametersOfFixedSignaturesAreNotMarkedUnused) {
    TPascalType *plain = Class("TPlain", TObject);
    TPascalStrucProcedure *passed = Method("Passed", plain);
    TPascalParameter *a = Param("A", passed);
    EXPECT_TRUE(IsUnusedIdentifier(a));
    TRef asValue;
    asValue.Loc = L(30);
    asValue.Kinds = RefKinds({TRefKind::Read, TRefKind::ValP});
    passed->EnsureRefs().Append(asValue);
    EXPECT_FALSE(IsUnusedIdentifier(a)) << "the routine is passed as a value";

    TPascalProcedure *external = NewPascalProcedure("Ext", L(8), Interfaced);
    external->Directives |= DirectiveBit(TDirective::External);
    TPascalParameter *x = Param("X", external);
    EXPECT_TRUE(HasImplicitUse(x));
    EXPECT_FALSE(IsUnusedIdentifier(x));

    TPascalProcedure *assembler = NewPascalProcedure("Asm", L(9), Interfaced);
    assembler->Directives |= DirectiveBit(TDirective::Assembler);
    TPascalVariable *local = NewPascalVariable("Tmp", L(10), Local);
    local->SubprogOwner = assembler;
    EXPECT_FALSE(IsUnusedIdentifier(local));
}

TEST_F(AnalysisTest, OverrideDependsOnTheTarget) {
    TPascalType *base = Class("TBase", TObject);
    TPascalStrucProcedure *m = Method("Paint", base);
    m->Directives |= DirectiveBit(TDirective::Virtual);
    Context->TargetCode = 0;
    EXPECT_TRUE(IsOverride(m));
    Context->TargetCode = 1;
    EXPECT_FALSE(IsOverride(m));
    m->Directives |= DirectiveBit(TDirective::Override);
    EXPECT_TRUE(IsOverride(m));
}

TEST_F(AnalysisTest, InitializeOperatorFromTarget86) {
    TPascalType *rec = NewPascalType("TRec", L(1), Interfaced, ktRecord);
    TPascalOperator *op = NewPascalOperator("Initialize", L(2), Interfaced, Public);
    op->SetOwner(rec);
    TPascalVariable *v = NewPascalVariable("R", L(3), Local);
    v->PasType = rec;
    Context->TargetCode = 85;
    EXPECT_FALSE(HasInitializeOperator(rec));
    Context->TargetCode = 86;
    EXPECT_TRUE(HasInitializeOperator(rec));
    EXPECT_TRUE(HasInitializeOperator(v));
    TPascalType *plainRec = NewPascalType("TPlainRec", L(4), Interfaced, ktRecord);
    EXPECT_FALSE(HasInitializeOperator(plainRec));
}

TEST_F(AnalysisTest, ManagedValuesAndInitialisation) {
    TPascalVariable *result = NewPascalVariable("Result", L(3), Local);
    result->SetPasTypeKind(ktUnicodeString);
    result->SetFlag(TElementFlag::ResultVar, true);
    EXPECT_FALSE(IsManagedValue(result));
    EXPECT_TRUE(NeedsInitialization(result));
    TPascalVariable *s = NewPascalVariable("S", L(4), Local);
    s->SetPasTypeKind(ktUnicodeString);
    EXPECT_TRUE(IsManagedValue(s));
    EXPECT_FALSE(NeedsInitialization(s));
    EXPECT_TRUE(NeedsInitialization(NewModule("M", L(0), Ord(TElementFlag::Unit))));
}

TEST_F(AnalysisTest, ReportFilterRows) {
    TPascalType *cls = Class("TThing", TObject);
    TPascalField *field = NewPascalField("FCount", L(3), Interfaced, Public, false);
    field->SetOwner(cls);
    EXPECT_TRUE(PassesReportFilter(field, 4, 9)) << "no row";
    EXPECT_TRUE(PassesReportFilter(nullptr, 4, 9));
    EXPECT_TRUE(PassesReportFilter(field, 4, 1));
    field->SetFormRef(true);
    EXPECT_FALSE(PassesReportFilter(field, 4, 1)) << "excluded by FormRef";

    TElementFilter none;
    EXPECT_FALSE(MatchesFilter(field, none));

    TPascalType *rec = NewPascalType("TRec", L(1), Interfaced, ktRecord);
    TPascalField *recField = NewPascalField("X", L(2), Interfaced, Public, false);
    recField->SetOwner(rec);
    TPascalFieldInstance *instance = NewPascalFieldInstance("X", L(2), Local);
    const TElementFilter recordFields{FilterBits({28}), 0, 0};
    const TElementFilter classFields{FilterBits({3}), 0, 0};
    const TElementFilter instances{FilterBits({14}), 0, 0};
    EXPECT_TRUE(MatchesFilter(recField, recordFields));
    EXPECT_FALSE(MatchesFilter(recField, classFields));
    EXPECT_TRUE(MatchesFilter(instance, instances));
    EXPECT_FALSE(MatchesFilter(instance, recordFields));
}

TEST_F(AnalysisTest, ForLoopPropertyCountsDifferentlyForNonVariables) {
    TPascalType *cls = Class("TThing", TObject);
    const TElementFilter requireLoopVar{FilterBits({33}), FilterBits({16}), 0};
    const TElementFilter excludeLoopVar{FilterBits({33}), 0, FilterBits({16})};
    EXPECT_TRUE(MatchesFilter(cls, requireLoopVar));
    EXPECT_TRUE(MatchesFilter(cls, excludeLoopVar));
}

bool SuppressAll(const TAbsElement *, std::uint8_t, std::uint8_t) {
    return true;
}

TEST_F(AnalysisTest, SuppressionCommentsCountOnlyWhenSwitchedOn) {
    TPascalVariable *v = NewPascalVariable("V", L(3), Local);
    IsElementReportSuppressed = SuppressAll;
    EXPECT_TRUE(PassesReportFilter(v, 4, 9));
    Context->UseSuppressionComments = true;
    EXPECT_FALSE(PassesReportFilter(v, 4, 9));
    SelfVariable = v;
    EXPECT_TRUE(PassesReportFilter(v, 4, 9)) << "Self is never suppressed";
    SelfVariable = nullptr;
    IsElementReportSuppressed = nullptr;
}

TEST_F(AnalysisTest, NeedlesslyPublicMethod) {
    TPascalType *cls = Class("TThing", TObject);
    TPascalStrucProcedure *m = Method("Work", cls);
    TRef call;
    call.Loc = L(20);
    call.Kinds = RefKinds({TRefKind::Read});
    m->EnsureRefs().Append(call);
    ASSERT_TRUE(m->IsUsed());
    EXPECT_TRUE(IsNeedlesslyPublic(m));
    m->Directives |= DirectiveBit(TDirective::Virtual);
    EXPECT_FALSE(IsNeedlesslyPublic(m));
}

// ---- Ancestry, overloads and lookups.

TEST_F(AnalysisTest, RootClassBelowTObject) {
    TPascalType *a = Class("TA", TObject);
    TPascalType *b = Class("TB", a);
    TPascalType *c = Class("TC", b);
    TPascalType *loose = NewPascalType("TLoose", L(1), Interfaced, ktOldObject);
    EXPECT_EQ(RootClassBelowTObject(TObject), TObject);
    EXPECT_EQ(RootClassBelowTObject(a), a);
    EXPECT_EQ(RootClassBelowTObject(c), a);
    EXPECT_EQ(RootClassBelowTObject(loose), loose);
    EXPECT_TRUE(IsAncestorType(a, c));
    EXPECT_FALSE(IsAncestorType(c, a));
    EXPECT_TRUE(HasAncestorNamed(a->NameId, c));
}

TEST_F(AnalysisTest, AncestorCycleEnds) {
    TPascalType *a = Class("TA", TObject);
    TPascalType *b = Class("TB", a);
    a->Owner = b; // broken source
    EXPECT_FALSE(IsAncestorType(TObject, a));
    EXPECT_EQ(RootClassBelowTObject(a), a);
    std::vector<TAbsBaseElement *> chain;
    AddOwnerChain(a, chain);
    EXPECT_LE(chain.size(), 1001u);
}

TEST_F(AnalysisTest, FindImplementingClassNeedsASingleImplementer) {
    TPascalType *intf = NewPascalType("IFoo", L(1), Interfaced, ktInterface);
    TPascalType *one = Class("TOne", TObject);
    one->AddInterface(intf);
    TPascalType *found = nullptr;
    EXPECT_TRUE(FindImplementingClass(intf, *Context->IdLists[ilTypes], found));
    EXPECT_EQ(found, one);
    Class("TTwo", TObject)->AddInterface(intf);
    EXPECT_FALSE(FindImplementingClass(intf, *Context->IdLists[ilTypes], found));
}

// The answer follows every change made after an earlier question: types gaining the interface before
// and after the ones already looked at, a reordered list, a cleared type, a dropped and an added entry.
TEST_F(AnalysisTest, FindImplementingClassFollowsChangesAfterAQuestion) {
    TPascalType *intf = NewPascalType("IFoo", L(1), Interfaced, ktInterface);
    TPascalType *zed = Class("TZed", TObject);
    TPascalType *alpha = Class("TAlpha", TObject);
    TIdList &types = *Context->IdLists[ilTypes];
    TPascalType *late = nullptr;
    struct TStep {
        const char *What;
        std::function<void()> Change;
        bool Unique;
        TPascalType *const *Found; // nil: `found` keeps what it had
    };
    const TStep steps[] = {
        {"no implementer", [] {}, false, nullptr},
        {"the later entry", [&] { alpha->AddInterface(intf); }, true, &alpha},
        {"an entry already passed", [&] { zed->AddInterface(intf); }, false, &zed},
        {"sorted by name", [&] { types.Sort(); }, false, &alpha},
        {"first one cleared", [&] { alpha->Clear(); }, true, &zed},
        {"dropped",
         [&] {
             for (int i = 0; i < types.GetCount(); ++i)
                 if (types.GetItem(i) == zed) types.SetItem(i, nullptr);
             types.Pack();
         },
         false, nullptr},
        {"appended", [&] { (late = Class("TLate", TObject))->AddInterface(intf); }, true, &late},
    };
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.What);
        step.Change();
        TPascalType *const sentinel = TObject;
        TPascalType *found = sentinel;
        EXPECT_EQ(FindImplementingClass(intf, types, found), step.Unique);
        EXPECT_EQ(found, step.Found ? *step.Found : sentinel);
    }
}

TEST_F(AnalysisTest, AcceptsArgCountWithDefaults) {
    TPascalProcedure *p = NewPascalProcedure("P", L(1), Interfaced);
    Param("A", p);
    Param("B", p)->SetDefaultParam(true);
    Param("C", p)->SetDefaultParam(true);
    const bool expected[] = {false, true, true, true, false};
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(p->AcceptsArgCount(n), expected[n]) << n;
}

TEST_F(AnalysisTest, FindSubprogOverloadsNeedsTheOverloadDirective) {
    auto proc = [&](const char *name, bool overload, int params) {
        TPascalProcedure *p = NewPascalProcedure(name, L(1), Interfaced);
        if (overload) p->Directives |= DirectiveBit(TDirective::Overload);
        for (int i = 0; i < params; ++i)
            Param("X", p);
        Context->IdLists[ilProcedures]->Add(p);
        return p;
    };
    TPascalProcedure *e = proc("Foo", true, 1);
    TPascalProcedure *withOverload = proc("Foo", true, 1);
    proc("Foo", false, 1);
    proc("Foo", true, 2);
    proc("Bar", true, 1);
    std::vector<TAbsElement *> found;
    FindSubprogOverloads(e, 1, 0, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], withOverload);

    // The index follows the list as it grows.
    TPascalProcedure *later = proc("Foo", true, 1);
    found.clear();
    FindSubprogOverloads(e, 1, 0, found);
    EXPECT_EQ(found, (std::vector<TAbsElement *>{withOverload, later}));

    std::vector<TAbsElement *> same;
    CollectSameNameSubprogs(e, same);
    EXPECT_EQ(same.size(), 5u);

    // A shorter list (an entry dropped, the rest moved up) makes the index again.
    TIdList &procs = *Context->IdLists[ilProcedures];
    procs.SetItem(1, nullptr);
    procs.Pack();
    found.clear();
    FindSubprogOverloads(e, 1, 0, found);
    EXPECT_EQ(found, (std::vector<TAbsElement *>{later}));
}

TEST_F(AnalysisTest, SameParametersComparesNamesOnRequest) {
    TPascalProcedure *a = NewPascalProcedure("A", L(1), Interfaced);
    TPascalProcedure *b = NewPascalProcedure("B", L(1), Interfaced);
    Param("X", a, TObject);
    Param("Y", b, TObject);
    EXPECT_TRUE(SameParameters(a, b, false));
    EXPECT_FALSE(SameParameters(a, b, true));
}

TEST_F(AnalysisTest, ParseUnitAliases) {
    struct Row {
        const char *text;
        std::vector<std::string> names;
        std::vector<std::string> values;
    };
    const Row rows[] = {
        {"WinTypes=Windows;WinProcs=Windows", {"wintypes", "winprocs"}, {"windows", "windows"}},
        {"Foo", {"foo"}, {""}},
        {"A=B;", {"a", ""}, {"b", ""}},
        {"  ", {}, {}},
        {"A = B", {"a "}, {" b"}},
    };
    for (const Row &row : rows) {
        TStringList names;
        TStringList values;
        ParseUnitAliases(row.text, names, values);
        std::vector<std::string> n;
        std::vector<std::string> v;
        for (int i = 0; i < names.GetCount(); ++i)
            n.push_back(names[i]);
        for (int i = 0; i < values.GetCount(); ++i)
            v.push_back(values[i]);
        EXPECT_EQ(n, row.names) << row.text;
        EXPECT_EQ(v, row.values) << row.text;
    }
}

TEST_F(AnalysisTest, FindElementAtLocPrefersProcedures) {
    TPascalType *cls = Class("TThing", TObject);
    TPascalStrucProcedure *method = Method("Work", cls, 10);
    method->DeclEndLine = 20;
    TPascalProcedure *nested = NewPascalProcedure("Inner", L(12), Local);
    nested->DeclEndLine = 14;
    Context->IdLists[ilProcedures]->Add(nested);
    EXPECT_EQ(FindElementAtLoc(L(13)), nested);
    EXPECT_EQ(FindElementAtLoc(L(15)), method);
    EXPECT_EQ(FindElementAtLoc(L(15, 3)), nullptr);
    // An element added later is found (the index is made again).
    TPascalProcedure *late = NewPascalProcedure("Late", L(30), Local);
    late->DeclEndLine = 31;
    Context->IdLists[ilProcedures]->Add(late);
    EXPECT_EQ(FindElementAtLoc(L(31)), late);
}

TEST_F(AnalysisTest, AbstractMethodsAndTheirOverridesAreImplicitlyUsed) {
    TPascalType *base = Class("TBase", TObject);
    TPascalType *derived = Class("TDerived", base);
    TPascalStrucProcedure *abstractDraw = Method("Draw", base);
    abstractDraw->Directives |= DirectiveBit(TDirective::Virtual) | DirectiveBit(TDirective::Abstract);
    TPascalStrucProcedure *draw = Method("Draw", derived);
    EXPECT_FALSE(HasImplicitUse(abstractDraw)) << "no override yet";
    draw->Directives |= DirectiveBit(TDirective::Override);
    EXPECT_TRUE(HasImplicitUse(abstractDraw));
    EXPECT_TRUE(HasImplicitUse(draw));

    std::vector<TAbsElement *> overridden;
    CollectOverriddenMethods(draw, overridden, *Context->IdLists[ilStrucProcedures], 0);
    EXPECT_EQ(overridden, std::vector<TAbsElement *>{abstractDraw});
}

TEST_F(AnalysisTest, IsFormClassByFormRefMembersOrAncestry) {
    TPascalType *form = Class("TForm", TObject);
    TPascalType *dialog = Class("TDialog", form);
    TPascalType *frame = Class("TFrameLike", TObject);
    EXPECT_TRUE(IsFormClass(dialog));
    EXPECT_FALSE(IsFormClass(frame));
    TPascalField *button = NewPascalField("Button1", L(3), Interfaced, Public, false);
    button->SetOwner(frame);
    button->SetFormRef(true);
    Context->IdLists[ilFields]->Add(button);
    EXPECT_TRUE(IsFormClass(frame));
}

TEST_F(AnalysisTest, ClassSubtreeInDisplayOrder) {
    TPascalType *a = Class("TA", TObject);
    TPascalType *c = Class("TC", a);
    TPascalType *b = Class("TB", TObject);
    std::vector<TPascalType *> classes;
    std::vector<int> levels;
    int maxLevel = 0;
    AddClassSubtree(classes, levels, {a, c, b}, TObject, 0, maxLevel);
    EXPECT_EQ(classes, (std::vector<TPascalType *>{TObject, a, c, b}));
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(maxLevel, 3);
    int again = 0;
    AddClassSubtree(classes, levels, {a, c, b}, a, 1, again);
    EXPECT_EQ(classes.size(), 4u);
    EXPECT_GE(again, 1);
}

TEST_F(AnalysisTest, TypeCompatibilityOfClassesAndInterfaces) {
    TPascalType *a = Class("TA", TObject);
    TPascalType *a1 = Class("TA1", a);
    TPascalType *a2 = Class("TA2", a);
    TPascalType *b = Class("TB", TObject);
    TPascalType *intf = NewPascalType("IFoo", L(1), Interfaced, ktInterface);
    EXPECT_TRUE(IsTypeCompatibleWith(a1, a2)) << "one root below TObject";
    EXPECT_FALSE(IsTypeCompatibleWith(a1, b));
    EXPECT_TRUE(IsTypeCompatibleWith(TObject, b));
    EXPECT_FALSE(IsTypeCompatibleWith(a1, intf));
    a1->AddInterface(intf);
    EXPECT_TRUE(IsTypeCompatibleWith(a1, intf));
    EXPECT_TRUE(IsTypeCompatibleWith(intf, a1));
    EXPECT_FALSE(IsTypeCompatibleWith(a1, nullptr));
}

TEST_F(AnalysisTest, LocalRoutinesBlocksAndLabels) {
    TPascalProcedure *outer = NewPascalProcedure("Outer", L(1), Interfaced);
    TPascalFunction *f = NewPascalFunction("F", L(3), Local);
    TPascalProcedure *p = NewPascalProcedure("P", L(3), Local);
    f->SubprogOwner = outer;
    p->SubprogOwner = outer;
    Context->IdLists[ilFunctions]->Add(f);
    Context->IdLists[ilProcedures]->Add(p);
    EXPECT_EQ(FirstLocalSubprog(outer), p) << "a procedure before a function on one line";
    EXPECT_EQ(FirstLocalSubprog(p), nullptr);

    TModuleBlock *main = NewModuleBlock(L(40), Ord(TElementFlag::Main_Block));
    Context->IdLists[ilModuleBlocks]->Add(main);
    EXPECT_EQ(FindModuleBlock(0, Ord(TElementFlag::Main_Block)), main);
    EXPECT_EQ(FindModuleBlock(0, Ord(TElementFlag::Final_Block)), nullptr);

    EXPECT_FALSE(DeclaresLabels(outer));
    TJumpLabel *label = NewJumpLabel("L1", L(2), Local);
    label->SubprogOwner = outer;
    Context->IdLists[ilJumpLabels]->Add(label);
    EXPECT_TRUE(DeclaresLabels(outer));
    EXPECT_FALSE(DeclaresLabels(nullptr));
}

TEST_F(AnalysisTest, FormObjectsOfClasses) {
    TPascalType *form1 = Class("TForm1", TObject);
    TPascalType *form2 = Class("TForm2", form1);
    TDfmObject *obj = NewDfmObject("Form2", L(0));
    obj->DfmType = form2;
    TIdList &forms = *Context->IdLists[ilDfmObjects];
    forms.Add(obj);
    TDfmObject *found = nullptr;
    EXPECT_TRUE(FindFormObject(form2, forms, found));
    EXPECT_EQ(found, obj);
    EXPECT_FALSE(FindFormObject(form1, forms, found));
    TAbsElement *ancestor = nullptr;
    EXPECT_FALSE(FindInheritedFormAncestor(0, forms, ancestor)) << "not inherited";
    obj->SetFormInherited(true);
    EXPECT_TRUE(FindInheritedFormAncestor(0, forms, ancestor));
    EXPECT_EQ(ancestor, form1);
    TAbsElement *namesake = nullptr;
    EXPECT_FALSE(FindNamesakeInModule(obj, *Context->IdLists[ilTypes], namesake));
    EXPECT_EQ(namesake, nullptr);
}

} // namespace
} // namespace tav::testing
