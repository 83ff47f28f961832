// The questions about predefined routines (argument usage, created and freed arguments, text I/O,
// inquiry routines) and the routines with output-buffer parameters.
#include "predefined/buffer_routines.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_queries.h"

#include "model/element_pools.h"
#include "model/fake_locator.h"
#include "model/well_known.h"

#include <gmock/gmock.h>

namespace tav {
namespace {

using testing::RebuildTest;
using RF = TRoutineField;

class RoutineQueriesTest : public RebuildTest {
protected:
    TAbsElement *Routine(RF f, int n = 1) { return Predefined().Routines.Get(f, n); }
    // A procedure declared in module `mod` (a project unit) with `params` value parameters.
    TPascalProcedure *Declared(std::string_view name, TModIndex mod, int params) {
        TPascalProcedure *p = NewPascalProcedure(name, {mod, 3}, Ord(TElementFlag::Interfaced_Scope));
        for (int i = 0; i < params; ++i) {
            TPascalParameter *param =
                NewPascalParameter("P" + std::to_string(i), {mod, 3}, Ord(TElementFlag::Local_Scope),
                                   Ord(TElementFlag::ValParam));
            param->SubprogOwner = p;
            p->GetParams().push_back(param);
        }
        return p;
    }
    testing::TFakeLocator Locator{{"Main", "System", "Winapi.Windows", "Utils", "X.SysUtilsEx",
                                   "System.SysUtils", "Vcl.FileCtrl", "Windows"}};
};

TEST_F(RoutineQueriesTest, IntrinsicArgumentUsage) {
    Rebuild(119);
    struct TCase {
        RF Field;
        int Arg;
        bool Known;
        std::uint16_t Mask;
    };
    const TCase cases[] = {
        {RF::Val, 0, false, 0},
        {RF::Val, 1, true, 0x00C0},
        {RF::Val, 2, true, 0x00C0},
        {RF::BlockRead, 0, true, 0x0C00},
        {RF::BlockRead, 1, false, 0},
        {RF::BlockRead, 2, false, 0},
        {RF::BlockRead, 3, true, 0x00C0},
        {RF::SetTextBuf, 0, true, 0x0C00},
        {RF::SetTextBuf, 1, true, 0x00C0},
        {RF::Inc, 0, true, 0x0C40},
        {RF::Inc, 4, false, 0},
        {RF::New, 0, true, 0x00C0},
        {RF::AtomicCmpExchange, 0, true, 0x00C0},
    };
    for (const TCase &c : cases) {
        std::uint16_t mask = 0xFFFF;
        EXPECT_EQ(GetIntrinsicArgUsage(Routine(c.Field), c.Arg, mask), c.Known)
            << RoutineFieldName(c.Field) << " " << c.Arg;
        EXPECT_EQ(mask, c.Mask) << RoutineFieldName(c.Field) << " " << c.Arg;
    }
    // The fifth overload of AtomicCmpExchange counts like the first; a user routine named Inc does not.
    std::uint16_t mask = 0;
    EXPECT_TRUE(GetIntrinsicArgUsage(Routine(RF::AtomicCmpExchange, 5), 0, mask));
    EXPECT_FALSE(GetIntrinsicArgUsage(Declared("Inc", 3, 1), 0, mask));
    EXPECT_FALSE(GetIntrinsicArgUsage(nullptr, 0, mask));
}

TEST_F(RoutineQueriesTest, ReadKeepsItsSecondOverloadAndOlderTargetsLackAtomics) {
    Rebuild(119);
    auto *read = As<TPascalProcedure>(Routine(RF::Read));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetParam(0)->HasFlag(TElementFlag::VarParam));
    EXPECT_EQ(Registered("Read"), read);
    EXPECT_TRUE(IsTextIoRoutine(read));
    for (int i = 0; i < List(ilProcedures).GetCount(); ++i) {
        TAbsElement *p = List(ilProcedures).GetItem(i);
        if (p->GetName() == "Read" && p != read) {
            EXPECT_FALSE(IsTextIoRoutine(p));
            std::uint16_t mask = 0;
            EXPECT_FALSE(GetIntrinsicArgUsage(p, 0, mask));
        }
    }
    EXPECT_TRUE(IsPredefinedInc(Registered("Inc")));
    EXPECT_TRUE(IsPredefinedDec(Registered("Dec")));
    EXPECT_FALSE(IsPredefinedInc(nullptr));
    EXPECT_TRUE(IsInquiryRoutine(Registered("SizeOf")));
    EXPECT_TRUE(IsInquiryRoutine(Routine(RF::SetLength, 2)));
    EXPECT_TRUE(IsInquiryRoutine(Routine(RF::GetMemory)));
    EXPECT_FALSE(IsInquiryRoutine(Registered("Inc")));
    EXPECT_TRUE(IsInquiryRoutine(Declared("Supports", 5, 2)));
    EXPECT_FALSE(IsInquiryRoutine(Declared("Supports", 3, 2)));

    Rebuild(106);
    for (RF f :
         {RF::Assign, RF::AtomicCmpExchange, RF::AtomicDecrement, RF::AtomicExchange, RF::AtomicIncrement})
        EXPECT_EQ(Routine(f), nullptr) << RoutineFieldName(f);
}

TEST_F(RoutineQueriesTest, CreatedAndFreedArguments) {
    Rebuild(119);
    auto kindsFor = [](const TAbsElement *routine, int arg) {
        TRefKinds kinds = 0;
        MarkCreatedFreedArgument(As<TAbsSubprog>(routine)->GetParam(arg), kinds);
        return kinds;
    };
    const TRefKinds created = RefKindBit(TRefKind::Created), freed = RefKindBit(TRefKind::Freed);
    EXPECT_EQ(kindsFor(Routine(RF::New), 0), created);
    EXPECT_EQ(kindsFor(Routine(RF::Dispose), 0), freed);
    EXPECT_EQ(kindsFor(Routine(RF::FreeMem), 0), freed);
    EXPECT_EQ(kindsFor(Routine(RF::FreeMem), 1), 0u);
    EXPECT_EQ(kindsFor(Routine(RF::GetMem), 0), created);
    EXPECT_EQ(kindsFor(Routine(RF::GetMem), 1), 0u);
    EXPECT_EQ(kindsFor(Declared("FreeAndNil", 4, 1), 0), freed); // X.SysUtilsEx
    EXPECT_EQ(kindsFor(Declared("freeandnil", 5, 1), 0), freed); // System.SysUtils
    EXPECT_EQ(kindsFor(Declared("FreeAndNil", 3, 1), 0), 0u);    // Utils
    TRefKinds kinds = 0;
    MarkCreatedFreedArgument(nullptr, kinds);
    EXPECT_EQ(kinds, 0u);
}

TEST_F(RoutineQueriesTest, OutputBufferParameters) {
    Rebuild(119);
    struct TCase {
        const char *Name;
        TModIndex Module;
        int Position;
        bool Buffer, ApiInfo;
    };
    const TCase cases[] = {
        {"MoveMemory", 2, 0, true, false},
        {"MOVEMEMORY", 2, 0, true, false},
        {"MoveMemory", 7, 0, true, false},
        {"MoveMemory", 2, 1, false, false},
        {"MoveMemory", 3, 0, false, false}, // a project unit's routine of that name
        {"GetComputerName", 2, 0, true, false},
        {"GetComputerNameW", 2, 1, false, true},
        {"VerQueryValue", 2, 2, true, false},
        {"VerQueryValueA", 2, 3, true, true},
        {"DrawText", 2, 1, false, true},
        {"DrawText", 2, 3, false, true},
        {"DrawText", 2, 0, false, false},
        {"AccessCheckByTypeAndAuditAlarm", 2, 15, true, false},
        {"AccessCheckByTypeAndAuditAlarm", 2, 16, false, false},
        {"StrCopy", 5, 0, true, false},
        {"StrCopy", 5, 1, false, false},
        {"SelectDirectory", 6, 2, true, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Position));
        bool apiInfo = !c.ApiInfo;
        EXPECT_EQ(IsBufferParameter(Declared(c.Name, c.Module, 17), c.Position, apiInfo), c.Buffer);
        EXPECT_EQ(apiInfo, c.ApiInfo);
    }
    TAbsElement *setString = Routine(RF::SetString);
    ASSERT_NE(setString, nullptr);
    bool apiInfo = true;
    EXPECT_TRUE(IsBufferParameter(setString, 1, apiInfo));
    EXPECT_FALSE(apiInfo);
    EXPECT_FALSE(IsBufferParameter(setString, 0, apiInfo));
    EXPECT_FALSE(IsBufferParameter(nullptr, 1, apiInfo));
}

} // namespace
} // namespace tav
