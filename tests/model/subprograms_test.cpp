#include "model/element_classes.h"
#include "model/element_pools.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/string_list.h"
#include "model/fake_locator.h"
#include "model/fake_parser_context.h"
#include "model/model_fixture.h"

namespace tav {
namespace {

constexpr std::uint8_t kSystem = 25, kGlobal = 27, kLocal = 28;
constexpr std::uint8_t kVal = 46, kConst = 47, kUntypedConst = 48, kVar = 49, kUntypedVar = 50;

// Code lines are counted as the lines from the first to the last, both included.
class TLineCountingLocator : public testing::TFakeLocator {
public:
    TLineCountingLocator() : TFakeLocator({"Main", "System"}) {}
    int CountCodeLines(TModIndex, std::int32_t first, std::int32_t last) const override {
        return last - first + 1;
    }
};

using Subprograms = testing::ModelTest;

TPascalParameter *AddParam(TAbsSubprog *s, const char *name, std::uint8_t kind, bool withDefault = false) {
    TPascalParameter *p = NewPascalParameter(name, s->DeclBegins, kLocal, kind);
    p->SetDefaultParam(withDefault);
    p->SubprogOwner = s;
    s->Params.push_back(p);
    return p;
}

TEST_F(Subprograms, DefaultAndRequiredParameterCounts) {
    TPascalProcedure *p = NewPascalProcedure("P", {0, 1}, kGlobal);
    AddParam(p, "a", kVal);
    AddParam(p, "b", kVal, true);
    TPascalParameter *c = AddParam(p, "c", kVal);
    AddParam(p, "d", kVal, true);
    EXPECT_EQ(p->GetDefaultParamCount(), 1);
    EXPECT_EQ(p->GetRequiredParamCount(), 2);
    EXPECT_EQ(c->GetIndex(), 2);
    EXPECT_EQ(p->GetParam(2), c);
    EXPECT_THROW(p->GetParam(4), std::out_of_range);
    EXPECT_EQ(NewPascalParameter("x", {0, 1}, kLocal, kVal)->GetIndex(), -1);

    TPascalProcedure *q = NewPascalProcedure("Q", {0, 2}, kGlobal);
    AddParam(q, "a", kVal);
    AddParam(q, "b", kVal, true);
    AddParam(q, "c", kVal, true);
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(q->AcceptsArgCount(n), n >= 1 && n <= 3) << n;
}

TEST_F(Subprograms, CodeLinesAndDecisionPoints) {
    TLineCountingLocator locator;
    TPascalProcedure *fresh = NewPascalProcedure("Fresh", {0, 1}, kGlobal);
    EXPECT_EQ(fresh->GetCodeLineCount(), -1);
    EXPECT_EQ(fresh->GetDecisionPoints(), 0);
    EXPECT_EQ(fresh->DllNameIndex, -1);
    EXPECT_TRUE(IsLocNone(fresh->ImplementationBeginsLoc));

    struct Case {
        int lines;
        bool external;
        int expected;
    } cases[] = {{5, false, 3}, {5, true, 2}, {2, false, 2}};
    for (const Case &c : cases) {
        TPascalProcedure *p = NewPascalProcedure("P", {0, 1}, kGlobal);
        p->CodeBeginsLoc = {0, 10};
        p->CodeEndsLoc = {0, 10 + c.lines - 1};
        p->DecisionPoints = 2;
        if (c.external) p->Directives |= DirectiveBit(TDirective::External);
        EXPECT_EQ(p->GetCodeLineCount(), c.lines);
        EXPECT_EQ(p->GetDecisionPoints(), c.expected) << c.lines << " " << c.external;
    }
}

TEST_F(Subprograms, AssignmentsToTheNameSetTheResult) {
    TPascalFunction *f = NewPascalFunction("Sum", {0, 1}, kGlobal);
    f->SetImplemented(true);
    const TRefKinds set = RefKindBit(TRefKind::Set);
    f->AddRef({0, 5}, set, nullptr);
    f->AddRef({0, 7}, set, nullptr);
    EXPECT_EQ(f->ResultSet->GetCount(), 2);
    EXPECT_EQ(f->GetRefCount(), 0);
    TPascalProcedure *p = NewPascalProcedure("Run", {0, 2}, kGlobal);
    p->AddRef({0, 5}, set, nullptr);
    EXPECT_EQ(p->GetRefCount(), 0);
}

TEST_F(Subprograms, UseOfARoutineNotYetImplemented) {
    TPascalProcedure *p = NewPascalProcedure("Later", {0, 1}, kGlobal);
    testing::TFakeParserContext context;
    const TRefKinds read = RefKindBit(TRefKind::Read);
    p->AddRef({0, 5}, read, &context);
    EXPECT_EQ(p->GetRefCount(), 0);
    context.Section = 1;
    p->AddRef({0, 6}, read, &context);
    EXPECT_EQ(p->GetRefCount(), 1);
    context.Section = 2;
    TPascalProcedure *caller = NewPascalProcedure("Caller", {0, 2}, kGlobal);
    context.Declaration = caller;
    p->AddRef({0, 7}, read, &context);
    EXPECT_EQ(p->GetRefCount(), 2);
}

TEST_F(Subprograms, StrucFunctionInInheritedCallIsCalledAsFunction) {
    TPascalStrucFunction *f = NewPascalStrucFunction("Get", {0, 1}, kGlobal, false, 33, false);
    f->SetImplemented(true);
    testing::TFakeParserContext context;
    context.CodeTypes = {CodeType::InheritedCall};
    f->AddRef({0, 4}, RefKindBit(TRefKind::Read), &context);
    EXPECT_TRUE(f->HasFlag(TElementFlag::CalledAsFunc));
}

TEST_F(Subprograms, ClearLeavesOnlyTheResultVarFlag) {
    TPascalFunction *f = NewPascalFunction("F", {0, 1}, kGlobal);
    f->ResultVar->SetPossiblyUsed(true);
    f->ResultSet->Add({0, 3});
    f->AddCalledAsProcRef({0, 4}, nullptr);
    f->Clear();
    TElementFlags onlyResult;
    onlyResult.Include(TElementFlag::ResultVar);
    EXPECT_EQ(f->ResultVar->Flags, onlyResult);
    EXPECT_EQ(f->ResultSet->GetCount(), 0);
    EXPECT_EQ(f->CalledAsProc, nullptr);
}

TEST_F(Subprograms, SignaturesAndCallers) {
    TPascalType *integer = NewPascalType("Integer", {1, 1}, kSystem, ktInt32);
    auto withParam = [&](const char *paramName, std::uint8_t kind) {
        TPascalProcedure *p = NewPascalProcedure("Run", {0, 1}, kGlobal);
        AddParam(p, paramName, kind)->SetPasType(integer);
        return p;
    };
    TPascalProcedure *a = withParam("X", kVal);
    EXPECT_TRUE(a->HasSameSignature(withParam("Y", kVal)));
    EXPECT_FALSE(a->HasSameSignature(withParam("X", kConst)));
    EXPECT_FALSE(a->HasSameSignature(nullptr));
    TPascalFunction *f = NewPascalFunction("Run", {0, 2}, kGlobal);
    AddParam(f, "X", kVal)->SetPasType(integer);
    EXPECT_FALSE(f->HasSameSignature(a));

    EXPECT_FALSE(a->IsOnlyCalledBySelf());
    a->AddCall(a);
    a->AddCall(a);
    EXPECT_EQ(a->GetCalledByCount(), 1);
    EXPECT_TRUE(a->IsOnlyCalledBySelf());
}

// Callers and callees are entered once each, in the order of their first call, both for short lists and
// for lists long enough to be looked up through their index; a list emptied and filled again starts over.
TEST_F(Subprograms, CallListsHoldEachRoutineOnceInFirstCallOrder) {
    for (const int count : {3, 16, 17, 200}) {
        SCOPED_TRACE(count);
        TPascalProcedure *hub = NewPascalProcedure("Hub", {0, 1}, kGlobal);
        TPascalProcedure *caller = NewPascalProcedure("Caller", {0, 2}, kGlobal);
        std::vector<TAbsSubprog *> others;
        for (int i = 0; i < count; ++i)
            others.push_back(NewPascalProcedure("R" + std::to_string(i), {0, 3 + i}, kGlobal));
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < count; ++i) {
                // Every other routine calls the hub, and the caller calls every other routine, in reverse
                // order after the first round.
                TAbsSubprog *other = others[static_cast<std::size_t>(round == 0 ? i : count - 1 - i)];
                other->AddCall(hub);
                caller->AddCall(other);
            }
        EXPECT_EQ(hub->CalledBy, others);
        EXPECT_EQ(caller->Calls, others);
        for (TAbsSubprog *other : others) {
            EXPECT_EQ(other->Calls, std::vector<TAbsSubprog *>{hub});
            EXPECT_EQ(other->CalledBy, std::vector<TAbsSubprog *>{caller});
        }

        hub->Clear();
        EXPECT_TRUE(hub->CalledBy.empty());
        for (auto it = others.rbegin(); it != others.rend(); ++it) {
            (*it)->AddCall(hub);
            (*it)->AddCall(hub);
        }
        EXPECT_EQ(hub->CalledBy, std::vector<TAbsSubprog *>(others.rbegin(), others.rend()));
    }
}

TEST_F(Subprograms, ParameterDisplayNamesAndKinds) {
    TPascalType *str = NewPascalType("string", {1, 1}, kSystem, ktUnicodeString);
    TPascalType *integer = NewPascalType("Integer", {1, 2}, kSystem, ktInt32);
    TPascalParameter *s = NewPascalParameter("S", {0, 1}, kLocal, kVar);
    s->SetPasType(str);
    TPascalParameter *i = NewPascalParameter("I", {0, 1}, kLocal, kVal);
    i->SetPasType(integer);
    EXPECT_EQ(s->GetDisplayName(), "var S : string");
    EXPECT_EQ(i->GetDisplayName(), "I : Integer");
    EXPECT_EQ(NewPascalParameter("B", {0, 1}, kLocal, kUntypedConst)->GetDisplayName(), "const B");
    EXPECT_EQ(NewPascalParameter("X", {0, 1}, kLocal, kUntypedVar)->GetDisplayName(), "var X");

    TPascalParameter *both = NewPascalParameter("Z", {0, 1}, kLocal, kVal);
    both->Flags.Include(TElementFlag::VarParam);
    EXPECT_EQ(both->GetParamKind(), kVal);
    TPascalParameter *c = NewPascalParameter("C", {0, 1}, kLocal, kConst);
    c->SetParamKind(kVar);
    EXPECT_FALSE(c->HasFlag(TElementFlag::ConstParam));
    EXPECT_TRUE(c->IsVarOrOut());
    EXPECT_FALSE(c->IsUntyped());
}

TEST_F(Subprograms, ParametersCompareByNameKindAndType) {
    TPascalType *t1 = NewPascalType("TA", {0, 1}, kGlobal, ktRecord);
    TPascalType *t2 = NewPascalType("TB", {0, 2}, kGlobal, ktRecord);
    TPascalParameter *a = NewPascalParameter("P", {0, 3}, kLocal, kVal);
    TPascalParameter *b = NewPascalParameter("P", {0, 4}, kLocal, kVal);
    a->SetPasType(t1);
    b->SetPasType(t2);
    EXPECT_TRUE(a->SameAs(*b)); // neither type has a type of its own
    TPascalParameter *other = NewPascalParameter("Q", {0, 4}, kLocal, kVal);
    other->SetPasType(t1);
    EXPECT_FALSE(a->SameAs(*other));
}

TEST_F(Subprograms, ParameterIsFoundOnTheImplementationHeading) {
    TPascalProcedure *p = NewPascalProcedure("P", {0, 1}, kGlobal);
    TPascalParameter *x = AddParam(p, "X", kVal);
    EXPECT_FALSE(x->IsAtLoc({0, 21}));
    p->ImplementationBeginsLoc = {0, 20};
    p->CodeBeginsLoc = {0, 21};
    EXPECT_TRUE(x->IsAtLoc({0, 21}));
    EXPECT_FALSE(x->IsAtLoc({0, 22}));
    EXPECT_FALSE(x->IsAtLoc(LocNone));
}

TEST_F(Subprograms, DumpOfAProceduralTypeRoutineListsOnlyParameters) {
    testing::TFakeLocator locator({"Main", "System"});
    TPascalProcedure *p = NewPascalProcedure("TNotify", {0, 1}, kGlobal);
    p->SetProcTypeSub(true);
    p->CodeBeginsLoc = {0, 2};
    AddParam(p, "Sender", kVal);
    TStringList lines;
    p->DumpTo(lines, 0);
    EXPECT_EQ(lines[lines.GetCount() - 1], "Param[0]=Sender ValParam");
    for (int i = 0; i < lines.GetCount(); ++i) {
        EXPECT_EQ(lines[i].rfind("DP=", 0), std::string::npos);
        EXPECT_EQ(lines[i].rfind("CodeBeginsLoc=", 0), std::string::npos);
    }
}

} // namespace
} // namespace tav
