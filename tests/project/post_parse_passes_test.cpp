// The post-parse passes on hand-built model elements: uses carried to members of descendant types,
// overrides marked as possibly used, instance references merged into their variables, and the filter
// that keeps the documented model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/analysis_globals.h"
#include "model/control_structures.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "model/element_pools.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {
namespace {

constexpr std::uint8_t Public = static_cast<std::uint8_t>(TElementFlag::Public);
constexpr std::uint8_t Private = static_cast<std::uint8_t>(TElementFlag::Private);
constexpr std::uint8_t StrictPrivate = static_cast<std::uint8_t>(TElementFlag::StrictPrivate);
constexpr std::uint8_t Interfaced = static_cast<std::uint8_t>(TElementFlag::Interfaced_Scope);
const TRefKinds Call = RefKinds({TRefKind::Read, TRefKind::CRef});

class PostParsePassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TParserOptions options;
        options.Path = "";
        options.ProjSettingsMode = false;
        std::string config;
        Handler.Prepare("", config, options);
        // Module 0 is documented, module 1 is not.
        for (const char *name : {"Shapes", "Other"})
            TSourceModule::Create(1, TModuleKind::Unit, Handler.DirectiveHandler(), name,
                                  std::string("/p/") + name + ".pas", "/p");
        Handler.Context().Modules->GetModule(0)->Reported = true;
    }

    TIdList &List(TIdListIndex index) { return *Handler.Context().IdLists[index]; }

    TPascalType *Class(const char *name, TModIndex module, TPascalType *ancestor = nullptr) {
        TPascalType *t = NewPascalType(name, MakeLoc(module, 1), Interfaced, ktClass);
        t->SetDeclared(true);
        t->Owner = ancestor;
        List(ilTypes).Add(t);
        return t;
    }
    TPascalStrucProcedure *Method(const char *name, TPascalType *owner, TModIndex module,
                                  std::uint8_t visibility = Public,
                                  TDirective directive = TDirective::Virtual) {
        TPascalStrucProcedure *m =
            NewPascalStrucProcedure(name, MakeLoc(module, 2), Interfaced, false, visibility);
        m->SetDeclared(true);
        m->SetImplemented(true);
        m->Owner = owner;
        m->Directives = DirectiveBit(directive);
        List(ilStrucProcedures).Add(m);
        return m;
    }
    static void AddRef(TAbsBaseElement *e, TModIndex module, int line, TRefKinds kinds) {
        TRef r;
        r.Loc = MakeLoc(module, line);
        r.Kinds = kinds;
        e->EnsureRefs().Append(r);
    }
    static std::vector<int> Lines(const TAbsBaseElement *e) {
        std::vector<int> lines;
        for (int i = 0; i < e->GetRefCount(); ++i)
            lines.push_back(e->Refs->GetItem(i).Loc.Line);
        return lines;
    }

    TCodeHandler Handler;
};

TEST_F(PostParsePassesTest, ACallThroughTheAncestorReachesTheDescendantsMethodByVisibility) {
    struct Case {
        std::uint8_t Visibility;
        TModIndex CallModule;
        bool Copied;
    } cases[] = {
        {Public, 0, true},
        {StrictPrivate, 1, false},
        {Private, 0, false}, // the call lies outside TCircle's module
        {Private, 1, true},
    };
    for (const Case &c : cases) {
        List(ilStrucProcedures).Clear();
        TPascalType *shape = Class("TShape", 0);
        TPascalType *circle = Class("TCircle", 1, shape);
        TPascalStrucProcedure *draw = Method("Draw", shape, 0);
        TPascalStrucProcedure *circleDraw = Method("Draw", circle, 1, c.Visibility, TDirective::Override);
        AddRef(draw, c.CallModule, 20, Call);
        Handler.CopyCallReferencesToDescendants();
        Handler.MarkOverridesOfCalledMembers();
        EXPECT_EQ(circleDraw->GetRefCount(), c.Copied ? 1 : 0) << int(c.Visibility);
        // TCircle.Draw may be reached by the call whether or not the call was copied to it.
        EXPECT_TRUE(circleDraw->HasFlag(TElementFlag::PossiblyUsed));
        EXPECT_FALSE(draw->HasFlag(TElementFlag::PossiblyUsed));
    }
}

TEST_F(PostParsePassesTest, TargetZeroCopiesNoCallsAndAbstractMethodsKeepTheirReferences) {
    Handler.Context().TargetCode = 0;
    TPascalType *shape = Class("TShape", 0);
    TPascalType *circle = Class("TCircle", 0, shape);
    TPascalStrucProcedure *draw = Method("Draw", shape, 0, Public, TDirective::Abstract);
    draw->Directives |= DirectiveBit(TDirective::Virtual);
    TPascalStrucProcedure *circleDraw = Method("Draw", circle, 0);
    AddRef(draw, 0, 20, Call);
    Handler.CopyCallReferencesToDescendants();
    Handler.CopySelfCallsToOverrides();
    EXPECT_EQ(circleDraw->GetRefCount(), 0);
    EXPECT_EQ(draw->GetRefCount(), 1);
    Handler.Context().TargetCode = 119;
    Handler.CopySelfCallsToOverrides();
    EXPECT_EQ(draw->GetRefCount(), 0);
}

TEST_F(PostParsePassesTest, AVirtualCallInsideItsClassCountsForTheOverrides) {
    TPascalType *shape = Class("TShape", 0);
    TPascalType *circle = Class("TCircle", 0, shape);
    TPascalStrucProcedure *paint = Method("Paint", shape, 0);
    TPascalStrucProcedure *refresh = Method("Refresh", shape, 0, Public, TDirective::Overload);
    refresh->CodeBeginsLoc = MakeLoc(0, 30);
    refresh->CodeEndsLoc = MakeLoc(0, 40);
    shape->Members.Add(paint->NameId, paint);
    shape->Members.Add(refresh->NameId, refresh);
    TPascalStrucProcedure *circlePaint = Method("Paint", circle, 0, Public, TDirective::Override);
    AddRef(paint, 0, 35, RefKinds({TRefKind::Read})); // inside Refresh
    AddRef(paint, 0, 80, RefKinds({TRefKind::Read})); // outside the class
    Handler.CopySelfCallsToOverrides();
    EXPECT_THAT(Lines(circlePaint), ::testing::ElementsAre(35));
}

TEST_F(PostParsePassesTest, ExecuteOfAThreadClassIsPossiblyUsed) {
    TPascalType *thread = Class("TThread", 1);
    TPascalType *worker = Class("TWorker", 0, thread);
    TPascalStrucProcedure *threadExecute = Method("Execute", thread, 1);
    TPascalStrucProcedure *workerExecute = Method("Execute", worker, 0, Public, TDirective::Override);
    Handler.MarkThreadExecuteUsed();
    EXPECT_TRUE(workerExecute->HasFlag(TElementFlag::PossiblyUsed));
    EXPECT_FALSE(threadExecute->HasFlag(TElementFlag::PossiblyUsed));
}

TEST_F(PostParsePassesTest, InstanceReferencesMergeIntoTheirVariables) {
    TPascalVariable *v = NewPascalVariable("V", MakeLoc(0, 1), Interfaced);
    TPascalVariable *w = NewPascalVariable("W", MakeLoc(0, 1), Interfaced);
    TPascalFieldInstance *f = NewPascalFieldInstance("F", MakeLoc(0, 1), Interfaced);
    TPascalFieldInstance *g = NewPascalFieldInstance("G", MakeLoc(0, 1), Interfaced);
    TPascalFieldInstance *wf = NewPascalFieldInstance("F", MakeLoc(0, 1), Interfaced);
    f->Owner = v;
    g->Owner = f;
    wf->Owner = w;
    for (TAbsElement *e :
         {static_cast<TAbsElement *>(f), static_cast<TAbsElement *>(g), static_cast<TAbsElement *>(wf)})
        List(ilFieldInstances).Add(e);
    const TRefKinds read = RefKinds({TRefKind::Read});
    AddRef(f, 0, 5, read); // two uses V.F on one line
    AddRef(f, 0, 5, read);
    AddRef(f, 0, 7, RefKinds({TRefKind::Implicit}));
    AddRef(g, 0, 9, read); // V.F.G
    AddRef(w, 0, 12, RefKinds({TRefKind::Set}));
    AddRef(wf, 0, 12, read); // W := W.F on one line
    Handler.MergeInstanceReferences();
    EXPECT_THAT(Lines(v), ::testing::ElementsAre(5, 9));
    EXPECT_THAT(Lines(f), ::testing::ElementsAre(5, 5, 7, 9));
    ASSERT_THAT(Lines(w), ::testing::ElementsAre(12));
    EXPECT_EQ(w->Refs->GetItem(0).Kinds, RefKinds({TRefKind::Set}));
}

TEST_F(PostParsePassesTest, TheFilterKeepsDeclaredElementsOfDocumentedModulesWithoutDummies) {
    struct Case {
        const char *Name;
        TModIndex Module;
        bool Predefined;
        bool Kept;
    } cases[] = {
        {"Keep", 0, false, true},       {"DummyHandler", 0, false, false}, {"xDUMMYy", 0, false, false},
        {"Elsewhere", 1, false, false}, {"Builtin", 0, true, false},
    };
    TIdList &procedures = List(ilProcedures);
    for (const Case &c : cases) {
        TPascalProcedure *p = NewPascalProcedure(c.Name, MakeLoc(c.Module, 3), Interfaced);
        p->SetDeclared(true);
        p->SetPredefined(c.Predefined);
        procedures.Add(p);
    }
    Handler.FilterElementList(procedures);
    std::vector<std::string> kept, expected;
    for (int i = 0; i < procedures.GetCount(); ++i)
        kept.push_back(procedures.GetItem(i)->GetName());
    for (const Case &c : cases)
        if (c.Kept) expected.push_back(c.Name);
    EXPECT_EQ(kept, expected);
}

TEST_F(PostParsePassesTest, TheWholeSequenceRunsOnAHandBuiltModel) {
    TPascalType *shape = Class("TShape", 0);
    TPascalType *intf = NewPascalType("IShape", MakeLoc(0, 1), Interfaced, ktInterface);
    intf->SetDeclared(true);
    List(ilTypes).Add(intf);
    TPascalStrucProcedure *intfDraw = Method("Draw", intf, 0, Public, TDirective::Overload);
    TPascalType *circle = Class("TCircle", 0, shape);
    TPascalStrucProcedure *draw = Method("Draw", shape, 0);
    TPascalStrucProcedure *circleDraw = Method("Draw", circle, 0, Public, TDirective::Override);
    Method("DummyDraw", circle, 0);
    AddRef(draw, 0, 20, Call);
    // A parameter of the interface method goes, one of a class method stays.
    std::vector<TPascalParameter *> params;
    for (TAbsSubprog *owner : std::initializer_list<TAbsSubprog *>{intfDraw, draw}) {
        TPascalParameter *p = NewPascalParameter("Canvas", MakeLoc(0, 2), Interfaced,
                                                 static_cast<std::uint8_t>(TElementFlag::ValParam));
        p->SetDeclared(true);
        p->SubprogOwner = owner;
        List(ilParameters).Add(p);
        params.push_back(p);
    }
    Handler.RunPostParsePasses();
    EXPECT_EQ(circleDraw->GetRefCount(), 1);
    EXPECT_EQ(List(ilStrucProcedures).GetCount(), 3);
    EXPECT_EQ(List(ilTypes).GetCount(), 3);
    ASSERT_EQ(List(ilParameters).GetCount(), 1);
    EXPECT_EQ(List(ilParameters).GetItem(0), params[1]);
}

TEST_F(PostParsePassesTest, GenericInstancesGoAndGenericDeclarationsAreNamedWithTheirParameterCount) {
    TPascalType *t = NewPascalType("T", MakeLoc(0, 1), Interfaced, ktUnknown);
    TPascalType *box = Class("TBox", 0);
    box->AddGenericParam(t);
    box->NumGenericParams = 1;
    TPascalType *intBox = Class("TBox", 0);
    intBox->AddGenericArg(t);
    TPascalStrucProcedure *put = Method("Put", box, 0);
    Method("Put", intBox, 0); // a method of the instance
    Handler.RunPostParsePasses();
    ASSERT_EQ(List(ilStrucProcedures).GetCount(), 1);
    EXPECT_EQ(List(ilStrucProcedures).GetItem(0), put);
    EXPECT_EQ(box->NameId, Handler.Context().Identifiers->Add("tbox<1>"));
}

TEST_F(PostParsePassesTest, StructuresOfUndocumentedModulesGoAndDuplicateLinesStayWithinOneStructure) {
    TCodeStructures &store = Handler.CodeStructures();
    for (auto [module, first, last] : {std::tuple{0, 10, 20}, std::tuple{0, 30, 40}, std::tuple{1, 10, 20}}) {
        auto s = std::make_unique<TIfStructure>(MakeLoc(module, first), nullptr);
        s->SetStop(MakeLoc(module, last));
        store.AddStructure(std::move(s));
    }
    auto &pairs = Handler.Context().DuplicateLines;
    pairs.push_back({MakeLoc(0, 50), MakeLoc(0, 60)}); // both outside every structure
    pairs.push_back({MakeLoc(0, 12), MakeLoc(0, 35)}); // two different structures
    pairs.push_back({MakeLoc(0, 12), MakeLoc(0, 15)}); // one structure
    Handler.RunPostParsePasses();
    EXPECT_EQ(store.IfStructures->GetCount(), 2);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].First, MakeLoc(0, 12));
    EXPECT_EQ(pairs[1].First, MakeLoc(0, 50));
}

TEST_F(PostParsePassesTest, UnitAndFullNamesAndTheDocumentedPart) {
    TSourceModule &shapes = *Handler.Context().Modules->GetModule(0);
    shapes.Files.Add("/p/Shapes.pas");
    TModule *module = NewModule("Shapes", MakeLoc(0, 0), static_cast<std::uint8_t>(TElementFlag::Unit));
    TPascalType *shape = Class("TShape", 0);
    TPascalType *other = Class("TOther", 1);
    EXPECT_EQ(Handler.GetUnitName(module), "");
    EXPECT_EQ(Handler.GetFullName(module), "/p/Shapes.pas");
    EXPECT_EQ(Handler.GetUnitName(shape), "Shapes");
    EXPECT_EQ(Handler.GetFullName(shape), "Shapes.TShape");
    EXPECT_TRUE(Handler.IsInSelectedModule(shape));
    EXPECT_FALSE(Handler.IsInSelectedModule(other));
    EXPECT_FALSE(Handler.IsInSelectedModule(nullptr));
}

} // namespace
} // namespace tav
