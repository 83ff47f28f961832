#include "parser/reference_registrator.h"

#include <gtest/gtest.h>

#include "machinery_fixture.h"

namespace tav {
namespace {

class RegistratorTest : public testing::ModuleParserTest {
protected:
    TLoc At(int line) const { return {Module, line}; }
    // A routine with one parameter of the given kind.
    TPascalParameter *ParamOf(const char *routineName, std::uint8_t paramKind, bool predefined = false) {
        TPascalProcedure *p =
            NewPascalProcedure(routineName, predefined ? TLoc{1, 0} : At(0), predefined ? 25 : 27);
        p->SetPredefined(predefined);
        TPascalParameter *param = NewPascalParameter("A", p->DeclBegins, 28, paramKind);
        param->SubprogOwner = p;
        p->Params.push_back(param);
        return param;
    }
    std::vector<TRefKinds> KindsOf(TAbsElement *e) {
        std::vector<TRefKinds> kinds;
        for (const TRef &r : As<TAbsBaseElement>(e)->EnsureRefs().Items())
            kinds.push_back(r.Kinds);
        return kinds;
    }
};

TEST_F(RegistratorTest, ArgumentKindsFollowTheParameter) {
    using K = TRefKind;
    struct Case {
        const char *Routine;
        std::uint8_t ParamKind;
        int Mask;   // intrinsic usage of argument 0, -1 none
        int Buffer; // -1 no buffer position, 0 buffer, 1 buffer with API information
        std::vector<TRefKinds> Expected;
    };
    const std::vector<Case> cases = {
        {"Inc",
         Ord(TElementFlag::UntypedVarParam),
         0x0C40,
         -1,
         {RefKinds({K::VarP, K::Handled, K::AssignSource, K::Read}),
          RefKinds({K::VarP, K::Handled, K::AssignTarget, K::Set})}},
        {"FreeMem",
         Ord(TElementFlag::VarParam),
         0x0C00 & 0x0400,
         -1,
         {RefKinds({K::VarP, K::Handled, K::Read})}},
        {"SetLength",
         Ord(TElementFlag::VarParam),
         0x0040,
         -1,
         {RefKinds({K::VarP, K::Handled, K::Set, K::AssignTarget})}},
        {"UserVar", Ord(TElementFlag::VarParam), -1, -1, {RefKinds({K::VarP, K::Set, K::AssignTarget})}},
        {"UserConst", Ord(TElementFlag::ConstParam), -1, -1, {RefKinds({K::ConstP, K::Read})}},
        {"UserUntypedConst", Ord(TElementFlag::UntypedConstParam), -1, -1, {RefKinds({K::ConstP, K::Read})}},
        {"UserValue", Ord(TElementFlag::ValParam), -1, -1, {RefKinds({K::ValP, K::Read})}},
        {"UserOut", Ord(TElementFlag::OutParam), -1, -1, {RefKinds({K::OutP, K::Set, K::AssignTarget})}},
        {"GetName", Ord(TElementFlag::ValParam), -1, 0, {RefKinds({K::OutP, K::Set, K::AssignTarget})}},
        {"GetInfo",
         Ord(TElementFlag::VarParam),
         -1,
         1,
         {RefKinds({K::OutP, K::Set, K::ParamWinApiInfo, K::AssignTarget})}},
    };
    for (const Case &c : cases) {
        TPascalParameter *param = ParamOf(c.Routine, c.ParamKind, c.Mask >= 0);
        if (c.Mask >= 0) IntrinsicMasks[{param->SubprogOwner, 0}] = static_cast<std::uint16_t>(c.Mask);
        if (c.Buffer >= 0) BufferParams[{param->SubprogOwner, 0}] = c.Buffer == 1;
        TPascalVariable *x = Var("X");
        Registrator->RegisterArgument(At(5), x, param, "X", 0);
        EXPECT_EQ(KindsOf(x), c.Expected) << c.Routine;
        EXPECT_EQ(Context->CurrentParameter, param);
    }
    TPascalVariable *x = Var("X");
    Registrator->RegisterArgument(At(5), x, nullptr, "X", 0);
    EXPECT_EQ(KindsOf(x), std::vector<TRefKinds>{RefKinds({K::UnkP, K::Read})});
}

TEST_F(RegistratorTest, CallsOfOverloadedRoutinesAreDeferredOncePerDeclaration) {
    TPascalProcedure *routine = NewPascalProcedure("Show", At(0), 27);
    routine->Directives |= DirectiveBit(TDirective::Overload);
    TPascalProcedure *a = NewPascalProcedure("A", At(1), 27), *b = NewPascalProcedure("B", At(2), 27);
    Context->PushDeclaration(a);
    Registrator->RegisterUse(At(3), routine, "Show", nullptr, 0);
    Registrator->RegisterUse(At(4), routine, "Show", nullptr, 0);
    EXPECT_EQ(OverloadCalls.Count(), 1);
    Context->PopDeclaration();
    Context->PushDeclaration(b);
    Registrator->RegisterUse(At(5), routine, "Show", nullptr, 0);
    EXPECT_EQ(OverloadCalls.Count(), 2);
    EXPECT_TRUE(OverloadCalls.Contains(routine, b));
    EXPECT_EQ(RefCount(routine), 0);
}

TEST_F(RegistratorTest, AssigningTheFunctionNameSetsItsResult) {
    TPascalFunction *f = NewPascalFunction("Calc", At(0), 27);
    Registrator->RegisterWrite(At(3), f, "Calc", 0);
    EXPECT_EQ(RefCount(f), 0);
    EXPECT_EQ(LastKinds(f->ResultVar.get()), RefKinds({TRefKind::Set, TRefKind::AssignTarget}));
    EXPECT_TRUE(f->HasFlag(TElementFlag::NameAsResult));
}

TEST_F(RegistratorTest, PredefinedElementsGetNoReferenceFromUsesAndWrites) {
    TPascalVariable *p = Var("Pre", 1, 25);
    p->SetPredefined(true);
    Registrator->RegisterUse(At(3), p, "Pre", nullptr, 0);
    Registrator->RegisterWrite(At(3), p, "Pre", 0);
    EXPECT_EQ(RefCount(p), 0);
    TPascalVariable *v = Var("V");
    Registrator->RegisterRead(At(3), v, true, true);
    EXPECT_EQ(LastKinds(v), RefKinds({TRefKind::Read, TRefKind::AsmCode, TRefKind::SafeRead}));
}

TEST_F(RegistratorTest, AFieldSetInAWithBodyGivesItsClassAnImplicitRead) {
    TPascalType *cls = NewPascalType("TFoo", At(0), 27, ktClass);
    TPascalField *field = NewPascalField("Count", At(1), 27, Ord(TElementFlag::Public), false);
    field->Owner = cls;
    Context->PushCodeType(MinorCode::WithBody);
    Registrator->RegisterWrite(At(7), field, "Count", 0);
    EXPECT_EQ(LastKinds(field), RefKinds({TRefKind::Set, TRefKind::AssignTarget}));
    EXPECT_EQ(LastKinds(cls), RefKinds({TRefKind::Read, TRefKind::Implicit, TRefKind::AlsoMemberAccess}));
    Registrator->RegisterUse(At(7), field, "Count", nullptr, 0);
    EXPECT_EQ(RefCount(cls), 1);                                       // one implied read per place
    EXPECT_EQ(As<TAbsBaseElement>(cls)->Refs->GetItem(0).Tag2, field); // the member that followed it
}

TEST_F(RegistratorTest, UnitsAreMarkedByThePartThatUsesThem) {
    InterfaceUses.AddObject("UnitA", IntToListObject(3));
    InterfaceUses.AddObject("UnitB", IntToListObject(4));
    ImplementationUses.AddObject("UnitC", IntToListObject(5));
    TPascalVariable *a = Var("A", 3, 26), *b = Var("B", 4, 26), *c = Var("C", 5, 26);
    Context->ModulePart = ModulePartCode::Interface;
    Registrator->RegisterRead(At(1), b, false, false);
    Context->ModulePart = ModulePartCode::Implementation;
    for (TAbsElement *e :
         {static_cast<TAbsElement *>(a), static_cast<TAbsElement *>(b), static_cast<TAbsElement *>(c)})
        Registrator->RegisterRead(At(9), e, false, false);
    Registrator->RegisterRead(At(9), Var("Own"), false, false);
    auto usage = [](const std::vector<TListObject> &marks, std::size_t i) {
        return i < marks.size() ? ListObjectToInt(marks[i]) : -1;
    };
    EXPECT_EQ(usage(InterfaceUsage, 0), UnitUsage::FromImplementation);
    EXPECT_EQ(usage(InterfaceUsage, 1), UnitUsage::FromInterface);
    EXPECT_EQ(usage(ImplementationUsage, 0), UnitUsage::FromImplementation);
}

TEST_F(RegistratorTest, AMiscasedNameIsNotedOnlyInAReportedModule) {
    TPascalProcedure *routine = NewPascalProcedure("DoIt", At(0), 27);
    Registrator->RegisterUse(At(3), routine, "doit", nullptr, 0);
    EXPECT_TRUE(BadCases.empty());
    SetReported(true);
    Registrator->RegisterUse(At(4), routine, "doit", nullptr, 0);
    Registrator->RegisterUse(At(5), routine, "DoIt", nullptr, 0);
    EXPECT_EQ(BadCases, std::vector<std::string>{"doit"});
}

} // namespace
} // namespace tav
