// The Delphi 10.3 System declaration tables: the rows that set them apart from each other and from the
// newer tables, and what the builder makes of their type texts.
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"
#include "predefined/rebuild_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;

// Rows per operation of each whole table.
TEST(DeclTablesDelphi103, CountsPerOperation) {
    struct TCase {
        const char *Table;
        // variable, constant, type, root type, field, procedure, function, method
        std::array<int, 8> Counts;
    };
    // clang-format off
    const TCase cases[] = {
        //  table               var const type root field proc func meth
        {"delphi103_win32",    {83, 237, 251, 2, 277, 91, 135, 217}},
    };
    // clang-format on
    for (const TCase &c : cases)
        EXPECT_EQ(OperationCounts(Rows(c.Table)), c.Counts) << c.Table;
}

TEST(DeclTablesDelphi103, Win32TellingRows) {
    const auto &rows = Rows("delphi103_win32");
    const TDeclTableRow *rtl = Find(rows, "RTLVersion");
    ASSERT_NE(rtl, nullptr);
    EXPECT_EQ(rtl->Value, "33.00");
    EXPECT_EQ(Find(rows, "RTLVersion121"), nullptr);

    const TDeclTableRow &getMemory = rows[1247 - 1];
    EXPECT_EQ(getMemory.Name, "GetMemory");
    EXPECT_EQ(getMemory.Directives, (std::vector<std::string>{"Cdecl"}));
    EXPECT_EQ(getMemory.PointerName, "GetMemory");

    // The class-layout offsets up to vmtParent pass "0", the later ones no value at all.
    EXPECT_EQ(Find(rows, "vmtArcOffset")->Value, "0");
    EXPECT_EQ(Find(rows, "vmtParent")->Value, "0");
    EXPECT_FALSE(Find(rows, "vmtEquals")->HasValue);
    EXPECT_FALSE(Find(rows, "hfFieldSize")->HasValue);
    EXPECT_EQ(Find(rows, "hfMonitorOffset")->Value, "0");
    EXPECT_EQ(Find(rows, "varUInt32")->Value, Find(rows, "varLongWord")->Value);

    // Two HINST and two PackageInfo types: the early ones of unknown kind, the later ones typed.
    EXPECT_EQ(Find(rows, "HINST", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(rows, "HINST", 2)->Kind, "ktUInt32");
    EXPECT_EQ(Find(rows, "PackageInfo", 2)->Kind, "ktPointer");
    EXPECT_EQ(Find(rows, "IntPtr")->Kind, "ktInt32");

    // TMarshal's copy and write methods take their operands by value, the generic parameters as written.
    EXPECT_EQ(ParamText(*Find(rows, "Copy")),
              ".Src:TArray<Byte>;.StartIndex:Integer;.Dest:TPtrWrapper;.Count:Integer");
    EXPECT_EQ(ParamText(*Find(rows, "WritePtr")), ".Ptr:TPtrWrapper;.Ofs:NativeInt;.Value:TPtrWrapper");
    EXPECT_EQ(Find(rows, "FixArray<1>")->OwnerRow, Find(rows, "TMarshal")->Number);

    // Generic namesakes own their own members; the records after the description records own none.
    EXPECT_EQ(Names(Members(rows, "IEnumerator", 1)),
              (std::vector<std::string>{"GetCurrent", "MoveNext", "Reset"}));
    EXPECT_EQ(Names(Members(rows, "IEnumerator", 2)), (std::vector<std::string>{"GetCurrent"}));
    for (const char *name : {"TImgDelayDescr", "TDelayLoadProc", "TDelayLoadInfo", "TExtendedRec"})
        EXPECT_TRUE(Members(rows, name).empty()) << name;
    EXPECT_EQ(Members(rows, "IDispatch").size(), 4u);
    EXPECT_EQ(Members(rows, "TVariantManager").size(), 44u);
    // The monitor's nested types are enclosed by it; its own fields and methods follow them.
    const int monitor = Find(rows, "TMonitor")->Number;
    for (const char *name : {"PWaitingThread", "TWaitingThread", "TSpinWait", "TSpinLock"})
        EXPECT_EQ(Find(rows, name)->OwnerRow, monitor) << name;
    EXPECT_EQ(Find(rows, "FQueueLock")->OwnerRow, monitor);
}

} // namespace

namespace testing {
namespace {

// Type texts that match no earlier type take the type added last.
TEST_F(RebuildTest, Delphi103Win32TypeTextsResolveAtTheirRow) {
    Rebuild(76);
    // The builder maps internal names in every type text, so "_PAnsiChr" finds the simple type.
    auto *unload = As<TPascalProcedure>(Registered("UnloadDelayLoadedDLL2"));
    ASSERT_NE(unload, nullptr);
    EXPECT_EQ(unload->GetParam(0)->PasType, Type("PAnsiChar"));

    TPascalType *tobject = Predefined().Types.TObject;
    auto *classType = As<TPascalStrucFunction>(Member(tobject, "ClassType"));
    ASSERT_NE(classType, nullptr);
    EXPECT_EQ(classType->GetResultType(), tobject);

    TPascalType *varRec = Type("TVarRec");
    EXPECT_EQ(As<TPascalField>(Member(varRec, "VChar"))->PasType, Type("AnsiChar"));
    EXPECT_EQ(As<TPascalField>(Member(varRec, "VString"))->PasType, Type("PShortString"));

    // HINST finds the first type of that name, of unknown kind, not the ktUInt32 one added later.
    auto *instance = As<TPascalField>(Member(Type("TLibModule"), "Instance"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->PasTypeKind, ktUnknown);
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt32);
}

} // namespace
} // namespace testing
} // namespace tav
