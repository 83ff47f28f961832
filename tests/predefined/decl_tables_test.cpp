// The embedded System declaration tables against the counts, rows and members that their targets must get.
#include "predefined/decl_table_rows.h"
#include "predefined/decl_table_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tav {
namespace {

using namespace decl_table_test;

struct TDeclManifest {
    const char *Table;
    std::vector<int> Codes;
    const char *Operation;
    int Rows;
    std::vector<int> Regions; // rows of R1, R2, ...
    int TObjectMembers;
    std::map<std::string, int> Pointers; // pointer name -> row number
};

const std::vector<TDeclManifest> &Manifest() {
    // clang-format off
    static const std::vector<TDeclManifest> m = {
        //  table              codes       operation                          rows   R1   R2   R3   R4   R5   R6   R7  TObject
        {"delphi11_win32", {96},       "AddPredefinedDeclsDelphi11Win32", 1307, {221, 135, 307, 121, 204, 89, 104, 126}, 36,
         {{"TObject", 185}, {"TObjectFree", 187}, {"TMethod", 247}, {"IInterface", 357}, {"GetMemory", 1261}}},
        {"delphi11_win64", {97},       "AddPredefinedDeclsDelphi11Win64", 1315, {227, 136, 308, 121, 204, 89, 104, 126}, 39,
         {{"TObject", 188}, {"TObjectFree", 190}, {"TMethod", 254}, {"IInterface", 364}, {"GetMemory", 1269}}},
        {"delphi11_osx64", {105},      "AddPredefinedDeclsDelphi11OSX64", 1290, {198, 137, 300, 121, 191, 82, 106, 155}, 46,
         {{"TObject", 152}, {"TObjectFree", 154}, {"TMethod", 225}, {"IInterface", 336}, {"GetMemory", 1235}}},
        {"delphi11_osxarm64", {106},   "AddPredefinedDeclsDelphi11OSXARM64", 1276, {188, 136, 308, 121, 178, 84, 106, 155}, 39,
         {{"TObject", 149}, {"TObjectFree", 151}, {"TMethod", 215}, {"IInterface", 325}, {"GetMemory", 1221}}},
        {"delphi11_iosdevice64", {100}, "AddPredefinedDeclsDelphi11IOSDevice64", 1272, {630, 642}, 46,
         {{"TObject", 151}, {"TObjectFree", 153}, {"TMethod", 224}, {"IInterface", 335}, {"TInterfacedObject", 362},
          {"AllocMem", 860}, {"Move", 921}, {"GetMemory", 1217}}},
        {"delphi11_iossimulator64", {101}, "AddPredefinedDeclsDelphi11IOSSimulator64", 1291, {626, 665}, 43,
         {{"TObject", 152}, {"TObjectFree", 154}, {"TMethod", 221}, {"IInterface", 332}, {"TInterfacedObject", 359},
          {"AllocMem", 890}, {"Move", 951}, {"GetMemory", 1236}}},
        {"delphi11_android32", {102}, "AddPredefinedDeclsDelphi11Android32", 1277, {617, 660}, 46,
         {{"TObject", 139}, {"TObjectFree", 141}, {"TMethod", 211}, {"IInterface", 322}, {"TInterfacedObject", 349},
          {"AllocMem", 847}, {"Move", 909}, {"GetMemory", 1214}}},
        {"delphi11_android64", {103}, "AddPredefinedDeclsDelphi11Android64", 1282, {622, 660}, 46,
         {{"TObject", 139}, {"TObjectFree", 141}, {"TMethod", 212}, {"IInterface", 322}, {"TInterfacedObject", 349},
          {"AllocMem", 853}, {"Move", 915}, {"GetMemory", 1219}}},
        {"delphi11_linux64", {104}, "AddPredefinedDeclsDelphi11Linux64", 1293, {216, 147, 315, 172, 221, 222}, 39,
         {{"TObject", 140}, {"TObjectFree", 142}, {"TMethod", 206}, {"IInterface", 316}, {"TInterfacedObject", 343},
          {"AllocMem", 873}, {"Move", 940}, {"GetMemory", 1235}}},
        {"delphi12_win32", {107},      "AddPredefinedDeclsDelphi12Win32", 1315, {786, 529}, 36,
         {{"TObject", 186}, {"TObjectFree", 188}, {"TMethod", 248}, {"IInterface", 358}, {"TInterfacedObject", 385},
          {"AllocMem", 923}, {"Move", 984}, {"GetMemory", 1267}}},
        {"delphi12_win64", {108},      "AddPredefinedDeclsDelphi12Win64", 1320, {794, 526}, 39,
         {{"TObject", 189}, {"TObjectFree", 191}, {"TMethod", 255}, {"IInterface", 365}, {"TInterfacedObject", 392},
          {"AllocMem", 931}, {"Move", 992}, {"GetMemory", 1272}}},
        {"delphi12_osx64", {116},      "AddPredefinedDeclsDelphi12OSX64", 1295, {199, 132, 217, 210, 174, 142, 110, 111}, 46,
         {{"TObject", 153}, {"TObjectFree", 155}, {"TMethod", 226}, {"IInterface", 337}, {"GetMemory", 1238}}},
        {"delphi12_osxarm64", {117},   "AddPredefinedDeclsDelphi12OSXARM64", 1280, {189, 131, 228, 207, 160, 144, 110, 111}, 39,
         {{"TObject", 150}, {"TObjectFree", 152}, {"TMethod", 216}, {"IInterface", 326}, {"GetMemory", 1223}}},
        {"delphi12_iosdevice64", {111}, "AddPredefinedDeclsDelphi12IOSDevice64", 1276, {198, 132, 217, 206, 159, 144, 109, 111}, 46,
         {{"TObject", 152}, {"TObjectFree", 154}, {"TMethod", 225}, {"IInterface", 336}, {"GetMemory", 1219}}},
        {"delphi12_iossimulator64", {112}, "AddPredefinedDeclsDelphi12IOSSimulator64", 1296, {196, 131, 217, 205, 194, 152, 90, 111}, 43,
         {{"TObject", 153}, {"TObjectFree", 155}, {"TMethod", 222}, {"IInterface", 333}, {"GetMemory", 1239}}},
        {"delphi12_android32", {113}, "AddPredefinedDeclsDelphi12Android32", 1281, {186, 158, 138, 188, 98, 159, 181, 173}, 46,
         {{"TObject", 140}, {"TObjectFree", 142}, {"TMethod", 212}, {"IInterface", 323}, {"GetMemory", 1216}}},
        {"delphi12_android64", {114}, "AddPredefinedDeclsDelphi12Android64", 1286, {186, 158, 142, 189, 98, 160, 181, 172}, 46,
         {{"TObject", 140}, {"TObjectFree", 142}, {"TMethod", 213}, {"IInterface", 323}, {"GetMemory", 1221}}},
        {"delphi12_linux64", {115},   "AddPredefinedDeclsDelphi12Linux64", 1298, {180, 158, 149, 193, 98, 181, 179, 160}, 39,
         {{"TObject", 141}, {"TObjectFree", 143}, {"TMethod", 207}, {"IInterface", 317}, {"GetMemory", 1238}}},
        {"delphi13_win32", {118},      "AddPredefinedDeclsDelphi13Win32", 1313, {183, 221, 174, 234, 221, 134, 146}, 36,
         {{"TObject", 184}, {"TObjectFree", 186}, {"TMethod", 246}, {"IInterface", 356}, {"GetMemory", 1265}}},
        {"delphi13_win64", {119, 127}, "AddPredefinedDeclsDelphi13Win64", 1318, {186, 225, 174, 235, 221, 134, 143}, 39,
         {{"TObject", 187}, {"TObjectFree", 189}, {"TMethod", 253}, {"IInterface", 363}, {"GetMemory", 1270}}},
        {"delphi13_osx64", {125},      "AddPredefinedDeclsDelphi13OSX64", 1293, {150, 226, 170, 238, 201, 136, 172}, 46,
         {{"TObject", 151}, {"TObjectFree", 153}, {"TMethod", 224}, {"IInterface", 335}, {"GetMemory", 1236}}},
    };
    // clang-format on
    return m;
}

// Rows per operation of a region where its description states them.
struct TOperationManifest {
    const char *Table;
    int Region;
    // variable, constant, type, root type, field, procedure, function, method
    std::array<int, 8> Counts;
};

// clang-format off
const TOperationManifest kOperationManifest[] = {
    //  table             region  var const type root field proc func meth
    {"delphi11_win32", 1, {17, 98, 38, 1, 23,  4,   4,  36}},
    {"delphi11_win32", 2, {0,  14, 29, 0, 32,  4,   4,  52}},
    {"delphi11_win32", 3, {0,  51, 108, 1, 120, 0,  0,  27}},
    {"delphi11_win32", 4, {0,   0, 12, 0, 33,  0,   0,  76}},
    {"delphi11_win32", 5, {62, 18, 34, 0, 34, 22,  34,   0}},
    {"delphi11_win32", 6, {2,  19,  2, 0,  0, 18,  48,   0}},
    {"delphi11_win32", 7, {4,   9, 19, 0, 15, 13,  17,  27}},
    {"delphi11_win32", 8, {0,  32, 11, 0, 20, 30,  33,   0}},
    {"delphi12_win32", 1, {17, 163, 189, 2, 208, 8,   8, 191}},
    {"delphi12_win32", 2, {69,  78,  68, 0,  70, 83, 134, 27}},
    {"delphi12_win64", 1, {17, 165, 191, 2, 209, 8,   8, 194}},
    {"delphi12_win64", 2, {69,  78,  68, 0,  67, 82, 135, 27}},
    {"delphi13_win32", 2, {0,  15, 46, 2, 35,  4,  4, 115}},
    {"delphi13_win32", 3, {0,  50, 81, 0, 43,  0,  0,   0}},
    {"delphi13_osx64", 3, {0,  50, 77, 0, 43,  0,  0,   0}},
    {"delphi13_win32", 4, {0,   7, 36, 0, 115, 0,  0,  76}},
    {"delphi13_win32", 5, {65, 30, 23, 0, 26, 32, 45,   0}},
    {"delphi13_win64", 5, {65, 30, 23, 0, 26, 32, 45,   0}},
    {"delphi13_osx64", 5, {58, 32, 25, 0, 26, 22, 38,   0}},
    {"delphi13_win32", 6, {3,   9, 19, 0, 15, 18, 43,  27}},
    {"delphi13_win32", 7, {1,  32, 13, 0, 21, 33, 46,   0}},
};
// clang-format on

TEST(DeclTables, CountsMatchTheManifest) {
    ASSERT_EQ(EmbeddedDeclTables().Tables.size(), Manifest().size());
    for (const TDeclManifest &m : Manifest()) {
        SCOPED_TRACE(m.Table);
        const auto &rows = Rows(m.Table);
        EXPECT_EQ(static_cast<int>(rows.size()), m.Rows);
        for (int region = 1; region <= static_cast<int>(m.Regions.size()); ++region) {
            const auto count = std::count_if(rows.begin(), rows.end(),
                                             [region](const TDeclTableRow &r) { return r.Region == region; });
            EXPECT_EQ(count, m.Regions[region - 1]) << "R" << region;
        }
        EXPECT_EQ(rows.back().Region, static_cast<int>(m.Regions.size()));
        for (int code : m.Codes) {
            const TDeclDispatchEntry *entry = DeclDispatchFor(code);
            ASSERT_NE(entry, nullptr) << code;
            EXPECT_EQ(entry->Table, m.Table);
            EXPECT_EQ(entry->Operation, m.Operation);
        }
    }
    for (const TOperationManifest &m : kOperationManifest) {
        SCOPED_TRACE(std::string(m.Table) + " R" + std::to_string(m.Region));
        std::array<int, 8> counts{};
        for (const TDeclTableRow &r : Rows(m.Table))
            if (r.Region == m.Region) ++counts[static_cast<std::size_t>(r.Operation)];
        EXPECT_EQ(counts, m.Counts);
    }
}

TEST(DeclTables, DispatchServesFourTargets) {
    std::set<int> served;
    for (int code = 0; code < kRoutineTargetCount; ++code)
        if (DeclDispatchFor(code)) served.insert(code);
    EXPECT_EQ(served, (std::set<int>{96,  97,  100, 101, 102, 103, 104, 105, 106, 107, 108,
                                     111, 112, 113, 114, 115, 116, 117, 118, 119, 125, 127}));
    EXPECT_EQ(&DeclTableForTarget(127), &DeclTableForTarget(119));
    EXPECT_TRUE(DeclTableForTarget(0).empty());
    EXPECT_TRUE(DeclTableForTarget(124).empty());
    EXPECT_THROW(DeclDispatchFor(128), ETableDataError);
    EXPECT_THROW(DeclDispatchFor(-1), ETableDataError);
}

TEST(DeclTables, PointersArePinnedToTheirRows) {
    for (const TDeclManifest &m : Manifest()) {
        SCOPED_TRACE(m.Table);
        const auto &rows = Rows(m.Table);
        std::map<std::string, int> pointers;
        for (const TDeclTableRow &r : rows)
            if (r.FillsPointer()) pointers[r.PointerName] = r.Number;
        EXPECT_EQ(pointers, m.Pointers);
        const TDeclTableRow &tobject = rows[m.Pointers.at("TObject") - 1];
        EXPECT_EQ(tobject.Operation, TDeclOperation::AddRootType);
        EXPECT_EQ(tobject.Kind, "ktClass");
        EXPECT_EQ(tobject.Region, m.Regions.size() == 7 ? 2 : 1);
        const TDeclTableRow &intf = rows[m.Pointers.at("IInterface") - 1];
        EXPECT_EQ(intf.Operation, TDeclOperation::AddRootType);
        EXPECT_EQ(intf.Kind, "ktInterface");
        const TDeclTableRow &free = rows[m.Pointers.at("TObjectFree") - 1];
        EXPECT_EQ(free.Name, "Free");
        EXPECT_EQ(free.OwnerRow, tobject.Number);
        EXPECT_EQ(free.MethodKind, "ikClassProcedure");
        const TDeclTableRow &method = rows[m.Pointers.at("TMethod") - 1];
        EXPECT_EQ(method.Name, "TMethod");
        EXPECT_EQ(method.Kind, "ktRecord");
        EXPECT_EQ(Members(rows, "TMethod").size(), 8u);
        const TDeclTableRow &getMemory = rows[m.Pointers.at("GetMemory") - 1];
        EXPECT_EQ(getMemory.Operation, TDeclOperation::AddPredefinedFunction);
        EXPECT_EQ(getMemory.Region, static_cast<int>(m.Regions.size()));
        if (m.Pointers.count("TInterfacedObject")) {
            const TDeclTableRow &intfObject = rows[m.Pointers.at("TInterfacedObject") - 1];
            EXPECT_EQ(intfObject.Kind, "ktClass");
            // The reference count and its methods live in TObject where TObject has the field FRefCount.
            const auto tobjectMembers = Members(rows, "TObject");
            const bool countInTObject =
                std::any_of(tobjectMembers.begin(), tobjectMembers.end(),
                            [](const TDeclTableRow *r) { return r->Name == "FRefCount"; });
            EXPECT_EQ(Members(rows, "TInterfacedObject").size(), countInTObject ? 3u : 10u);
            const TDeclTableRow &allocMem = rows[m.Pointers.at("AllocMem") - 1];
            EXPECT_EQ(allocMem.Name, "AllocMem");
            EXPECT_EQ(allocMem.Operation, TDeclOperation::AddPredefinedFunction);
            const TDeclTableRow &move = rows[m.Pointers.at("Move") - 1];
            EXPECT_EQ(move.Name, "Move");
            EXPECT_EQ(move.Operation, TDeclOperation::AddPredefinedProcedure);
        }
        // The two root types are the only ones of the table, TObject first.
        std::vector<std::string> roots;
        for (const TDeclTableRow &r : rows)
            if (r.Operation == TDeclOperation::AddRootType) roots.push_back(r.Name);
        EXPECT_EQ(roots, (std::vector<std::string>{"TObject", "IInterface"}));
    }
}

TEST(DeclTables, TObjectMembers) {
    const std::vector<std::string> win32 = {"Create",
                                            "Free",
                                            "DisposeOf",
                                            "CleanupInstance",
                                            "ClassType",
                                            "FieldAddress",
                                            "FieldAddress",
                                            "GetInterface",
                                            "Equals",
                                            "GetHashCode",
                                            "ToString",
                                            "SafeCallException",
                                            "AfterConstruction",
                                            "BeforeDestruction",
                                            "Dispatch",
                                            "DefaultHandler",
                                            "FreeInstance",
                                            "Destroy",
                                            "GetDisposed",
                                            "CheckDisposed",
                                            "InitInstance",
                                            "ClassName",
                                            "ClassNameIs",
                                            "ClassParent",
                                            "ClassInfo",
                                            "InstanceSize",
                                            "InheritsFrom",
                                            "MethodAddress",
                                            "MethodAddress",
                                            "MethodName",
                                            "QualifiedClassName",
                                            "GetInterfaceEntry",
                                            "GetInterfaceTable",
                                            "UnitName",
                                            "UnitScope",
                                            "NewInstance"};
    EXPECT_EQ(Names(Members(Rows("delphi13_win32"), "TObject")), win32);
    for (const TDeclManifest &m : Manifest())
        EXPECT_EQ(static_cast<int>(Members(Rows(m.Table), "TObject").size()), m.TObjectMembers) << m.Table;

    // Win64 adds CPP_ABI_1 to 3 right after Destroy; OSX64 also constants, a field and hidden methods.
    const auto win64 = Names(Members(Rows("delphi13_win64"), "TObject"));
    const auto destroy = std::find(win64.begin(), win64.end(), "Destroy");
    ASSERT_NE(destroy, win64.end());
    EXPECT_EQ(std::vector<std::string>(destroy + 1, destroy + 4),
              (std::vector<std::string>{"CPP_ABI_1", "CPP_ABI_2", "CPP_ABI_3"}));
    const auto osx = Members(Rows("delphi13_osx64"), "TObject");
    std::map<std::string, const TDeclTableRow *> osxByName;
    for (const TDeclTableRow *r : osx)
        osxByName.emplace(r->Name, r);
    EXPECT_EQ(osxByName.at("Destroy")->Visibility, "Protected");
    EXPECT_EQ(osxByName.at("CPP_ABI_2")->Visibility, "Protected");
    EXPECT_EQ(osxByName.at("objDisposedFlag")->Operation, TDeclOperation::AddPredefinedConstant);
    EXPECT_EQ(osxByName.at("FRefCount")->Operation, TDeclOperation::AddRecordField);
    EXPECT_TRUE(osxByName.at("__SetDisposed")->ClassMethod);
    EXPECT_TRUE(osxByName.at("DisposeOf")->Directives.empty());

    // Columns of a few members, the same in every table.
    struct Case {
        const char *Name;
        int Nth;
        const char *MethodKind;
        const char *Params;
        const char *Result;
        const char *Visibility;
        bool ClassMethod;
        std::vector<std::string> Directives;
    } cases[] = {
        {"Create", 1, "ikConstructor", "", "TObject", "Public", false, {}},
        {"FieldAddress", 1, "ikClassFunction", "/Name:_ShortStr", "Pointer", "Public", false, {"Overload"}},
        {"FieldAddress",
         2,
         "ikClassFunction",
         "/Name:UnicodeString",
         "Pointer",
         "Public",
         false,
         {"Overload"}},
        {"GetInterface", 1, "ikClassFunction", "/IID:TGUID;4Obj", "Boolean", "Public", false, {}},
        {"ToString", 1, "ikClassFunction", "", "string", "Public", false, {"Virtual"}},
        {"Dispatch", 1, "ikClassProcedure", "2Message", "", "Public", false, {"Virtual"}},
        {"GetDisposed", 1, "ikClassFunction", "", "Boolean", "Protected", false, {}},
        {"InheritsFrom", 1, "ikClassFunction", ".AClass:TClass", "Boolean", "Public", true, {}},
        {"MethodAddress",
         2,
         "ikClassFunction",
         "/Name:UnicodeString",
         "Pointer",
         "Public",
         true,
         {"Overload"}},
        {"NewInstance", 1, "ikClassFunction", "", "TObject", "Public", true, {"Virtual"}},
    };
    for (const TDeclManifest &m : Manifest()) {
        const auto &rows = Rows(m.Table);
        const int tobject = m.Pointers.at("TObject");
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(m.Table) + " " + c.Name);
            const TDeclTableRow *row = Find(rows, c.Name, c.Nth);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->Operation, TDeclOperation::AddPredefinedMethod);
            EXPECT_EQ(row->OwnerRow, tobject);
            EXPECT_EQ(row->MethodKind, c.MethodKind);
            EXPECT_EQ(ParamText(*row), c.Params);
            EXPECT_EQ(row->TypeName, c.Result);
            EXPECT_EQ(row->Visibility, c.Visibility);
            EXPECT_EQ(row->ClassMethod, c.ClassMethod);
            EXPECT_EQ(row->Directives, c.Directives);
        }
    }
}

TEST(DeclTables, TGUIDMembers) {
    for (const TDeclManifest &m : Manifest()) {
        SCOPED_TRACE(m.Table);
        const auto &rows = Rows(m.Table);
        const auto members = Members(rows, "TGUID");
        ASSERT_EQ(Names(members), (std::vector<std::string>{"D1", "D2", "D3", "D4", "IsEmpty", "Equal",
                                                            "NotEqual", "Empty", "Create", "Create"}));
        const char *fieldTypes[] = {"Cardinal", "Word", "Word", "array"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(members[i]->Operation, TDeclOperation::AddRecordField);
            EXPECT_EQ(members[i]->TypeName, fieldTypes[i]);
            EXPECT_EQ(members[i]->Visibility, "Public");
        }
        EXPECT_EQ(members[4]->MethodKind, "ikRecordFunction");
        EXPECT_FALSE(members[4]->ClassMethod);
        EXPECT_EQ(members[5]->MethodKind, "ikOperator");
        EXPECT_EQ(ParamText(*members[5]), "/Left:TGUID;/Right:TGUID");
        EXPECT_EQ(members[6]->TypeName, "Boolean");
        EXPECT_TRUE(members[7]->ClassMethod);
        EXPECT_EQ(members[7]->TypeName, "TGUID");
        EXPECT_EQ(ParamText(*members[8]), "0Data;.BigEndian:Boolean?");
        EXPECT_EQ(ParamText(*members[9]), "/Data:array;.AStartIndex:Cardinal;.BigEndian:Boolean?");
        EXPECT_TRUE(members[9]->HasDirective("Overload"));
        EXPECT_TRUE(members[9]->ClassMethod);
        // GetInterface names TGUID before the row that declares it.
        EXPECT_LT(Find(rows, "GetInterface")->Number, Find(rows, "TGUID")->Number);
    }
}

TEST(DeclTables, Routines) {
    for (const TDeclManifest &m : Manifest()) {
        SCOPED_TRACE(m.Table);
        const auto &rows = Rows(m.Table);
        // System.Move is a procedure of its own; TMarshal's Move is a method of the same name.
        const TDeclTableRow *move = Find(rows, "Move", 2);
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->Operation, TDeclOperation::AddPredefinedProcedure);
        EXPECT_EQ(ParamText(*move), "0Source;2Dest;.Count:NativeInt");
        EXPECT_TRUE(move->Directives.empty());
        EXPECT_FALSE(move->Intrinsic);
        // With the runtime routines: the second half of the two-half tables, R5 of the seven-region ones, the
        // sixth section of the eight-section ones.
        // The Delphi 11 tables cut their sections elsewhere: Move opens no section of its own there.
        const bool delphi11 = std::string_view(m.Table).starts_with("delphi11_");
        const std::map<std::size_t, int> moveRegion =
            delphi11 ? std::map<std::size_t, int>{{2, 2}, {6, 5}, {8, 5}}
                     : std::map<std::size_t, int>{{2, 2}, {7, 5}, {8, 6}};
        EXPECT_EQ(move->Region, moveRegion.at(m.Regions.size()));
        const TDeclTableRow *marshalMove = Find(rows, "Move", 1);
        EXPECT_EQ(marshalMove->Operation, TDeclOperation::AddPredefinedMethod);
        EXPECT_EQ(rows[marshalMove->OwnerRow - 1].Name, "TMarshal");
        EXPECT_EQ(Find(rows, "Move", 3), nullptr);

        const TDeclTableRow &getMemory = rows[m.Pointers.at("GetMemory") - 1];
        EXPECT_EQ(ParamText(getMemory), ".Size:NativeInt");
        EXPECT_EQ(getMemory.TypeName, "Pointer");
        EXPECT_EQ(getMemory.Directives, (std::vector<std::string>{"Cdecl"}));
        // The version routines close the newer tables; Delphi 11 has none.
        if (!delphi11) {
            EXPECT_EQ(rows.back().Name, "GetRTLVersion");
            EXPECT_EQ(rows[rows.size() - 2].Name, "GetCompilerVersion");
        } else {
            EXPECT_EQ(Find(rows, "GetCompilerVersion"), nullptr);
        }
    }
    // FillChar is an intrinsic routine of the routine tables, not a declaration row.
    for (int code : {107, 108, 111, 112, 113, 114, 115, 116, 117, 118, 119, 125, 127}) {
        EXPECT_EQ(Find(DeclTableForTarget(code), "FillChar"), nullptr) << code;
        const auto &routines = RoutineTableForTarget(code);
        const auto fillChar = std::find_if(routines.begin(), routines.end(),
                                           [](const TRoutineTableRow &r) { return r.Name == "FillChar"; });
        ASSERT_NE(fillChar, routines.end()) << code;
        EXPECT_EQ(fillChar->Operation, TTableOperation::AddIntrinsicProcedure);
        ASSERT_EQ(fillChar->Params.size(), 3u);
        EXPECT_EQ(fillChar->Params[0].Kind, '2');
        EXPECT_EQ(fillChar->Params[1].TypeName, "Integer");
        EXPECT_EQ(fillChar->Params[2].TypeName, "Byte");
        EXPECT_EQ(fillChar->PointerText(), "FillChar");
    }
}

TEST(DeclTables, TargetDifferences) {
    const auto &w32 = Rows("delphi13_win32");
    const auto &w64 = Rows("delphi13_win64");
    const auto &osx = Rows("delphi13_osx64");
    EXPECT_EQ(Find(w32, "IntPtr")->Kind, "ktInt32");
    EXPECT_EQ(Find(w64, "IntPtr")->Kind, "ktInt64");
    EXPECT_EQ(Find(osx, "IntPtr")->Kind, "ktInt32");
    EXPECT_EQ(Find(w64, "THandle")->Kind, "ktUInt64");
    EXPECT_EQ(Find(w64, "NumSmallBlockTypes")->Value, "46");
    EXPECT_EQ(Find(osx, "NumSmallBlockTypes")->Value, "55");
    // HINST twice in the Windows tables (the first without kind), once in OSX64.
    EXPECT_EQ(Find(w32, "HINST", 1)->Kind, "ktUnknown");
    EXPECT_EQ(Find(w32, "HINST", 2)->Kind, "ktUInt32");
    EXPECT_EQ(Find(w64, "HINST", 2)->Kind, "ktUInt64");
    EXPECT_EQ(Find(osx, "HINST", 1)->Kind, "ktUInt32");
    EXPECT_EQ(Find(osx, "HINST", 2), nullptr);
    EXPECT_EQ(Find(osx, "PShortString"), nullptr);
    EXPECT_EQ(Find(osx, "ImgDelayDescr"), nullptr);
    EXPECT_EQ(Members(w32, "ImgDelayDescr").size(), 8u);
    EXPECT_EQ(ParamText(*Find(w64, "VclInit")), ".isDLL:Boolean;.isPkg:Boolean;.hInst:HINST;.isGui:Boolean");
    EXPECT_EQ(Find(w32, "vmtSelfPtr")->Value, "0");
    EXPECT_FALSE(Find(w64, "vmtSelfPtr")->HasValue);
    EXPECT_TRUE(Find(w64, "vmtArcOffset")->HasValue);
    EXPECT_FALSE(Find(osx, "vmtArcOffset")->HasValue);
    EXPECT_EQ(Find(w64, "femALLEXCEPT")->Value, "$1F80");
    EXPECT_EQ(Find(osx, "femALLEXCEPT")->Value, "$003F");
    EXPECT_EQ(Members(osx, "TVarRec").size(), 17u);
    EXPECT_EQ(Find(w64, "TVarArgList")->Kind, "ktPointer");
    EXPECT_EQ(Members(osx, "TVarArgList").size(), 4u);
    EXPECT_EQ(Members(w32, "TInterfacedObject").size(), 10u);
    EXPECT_EQ(Members(osx, "TInterfacedObject").size(), 3u);
    EXPECT_EQ(Members(w32, "TInitContext").size(), 12u);
    EXPECT_EQ(Members(w64, "TInitContext").size(), 9u);
    EXPECT_EQ(Members(osx, "TInitContext").size(), 8u);
    EXPECT_EQ(Members(osx, "TRuntimeError").size(), 31u);
    EXPECT_EQ(Find(w32, "FPower10")->Operation, TDeclOperation::AddPredefinedProcedure);
    EXPECT_EQ(Find(w64, "FPower10")->Operation, TDeclOperation::AddPredefinedFunction);
    EXPECT_EQ(Find(osx, "LibCPP")->Value, "stdc++");
    // The generic twins: the plain IEnumerator first, the generic one with one parameter after it.
    EXPECT_EQ(Find(w32, "IEnumerator", 1)->GenericCount, 0);
    EXPECT_EQ(Find(w32, "IEnumerator", 2)->GenericCount, 1);
    EXPECT_EQ(Names(Members(w32, "IEnumerator", 2)), (std::vector<std::string>{"GetCurrent"}));
    EXPECT_EQ(Find(w32, "TArray")->GenericCount, 1);
    // Nested types of TMonitor name it as their enclosing type.
    const TDeclTableRow *monitor = Find(w32, "TMonitor");
    for (const char *nested : {"PWaitingThread", "TWaitingThread", "TSpinWait", "TSpinLock"})
        EXPECT_EQ(Find(w32, nested)->OwnerRow, monitor->Number) << nested;
    EXPECT_EQ(Members(w32, "TMonitor").size(), 38u);
}

TEST(DeclTables, RowsKeepTheirInvariants) {
    const std::set<std::string> classMethodKinds = {"ikClassFunction",  "ikClassProcedure",
                                                    "ikConstructor",    "ikDestructor",
                                                    "ikRecordFunction", "ikRecordProcedure"};
    for (const auto &table : EmbeddedDeclTables().Tables) {
        SCOPED_TRACE(table.Name);
        for (const TDeclTableRow &row : table.Rows) {
            SCOPED_TRACE(row.Name);
            // Every constant is intrinsic, nothing else is.
            EXPECT_EQ(row.Intrinsic, row.Operation == TDeclOperation::AddPredefinedConstant);
            EXPECT_EQ(row.BaseRow, 0);
            EXPECT_LE(row.GenericCount, 1);
            if (row.Operation == TDeclOperation::AddPredefinedConstant) {
                // The version flags RTLVersion121 to 123 and 131 are the only Boolean constants.
                EXPECT_TRUE(row.Kind == "ktUnknown" ||
                            (row.Name.starts_with("RTLVersion1") && row.Kind == "ktBoolean"))
                    << row.Kind;
            }
            if (row.Operation == TDeclOperation::AddPredefinedMethod && row.ClassMethod) {
                EXPECT_TRUE(classMethodKinds.count(row.MethodKind)) << row.MethodKind;
            }
            for (const TDeclTableParam &p : row.Params) {
                const bool untyped = p.Kind == '0' || p.Kind == '2' || p.Kind == '4';
                EXPECT_EQ(untyped, p.TypeName.empty()) << p.Name;
            }
        }
    }
}

} // namespace
} // namespace tav
