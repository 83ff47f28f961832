// The embedded intrinsic-routine tables against the counts and rows that their targets must get.
#include "predefined/routine_manifest.h"
#include "predefined/table_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tav {
namespace {

// The well-known routine pointer fields that the tables fill, with their number of pointers.
const std::map<std::string, int> &PointerFields() {
    static const std::map<std::string, int> fields = {
        {"Addr", 1},
        {"Append", 1},
        {"Assign", 3},
        {"Assigned", 1},
        {"AssignFile", 3},
        {"AtomicCmpExchange", 6},
        {"AtomicDecrement", 2},
        {"AtomicExchange", 3},
        {"AtomicIncrement", 2},
        {"Break", 1},
        {"BlockRead", 1},
        {"BlockWrite", 1},
        {"BuiltInArcTan", 3},
        {"BuiltInArcTan2", 3},
        {"BuiltInCos", 3},
        {"BuiltInLn", 3},
        {"BuiltInXPlus1", 3},
        {"BuiltInLog10", 3},
        {"BuiltInLog2", 3},
        {"BuiltInSin", 3},
        {"BuiltInSqrt", 3},
        {"BuiltInTan", 3},
        {"Close", 1},
        {"CloseFile", 1},
        {"Continue", 1},
        {"Dec", 1},
        {"Default", 1},
        {"Delete", 1},
        {"Dispose", 1},
        {"Eof", 2},
        {"Eoln", 1},
        {"Erase", 1},
        {"Exclude", 1},
        {"Exit", 1},
        {"Fail", 1},
        {"FilePos", 2},
        {"FileSize", 1},
        {"FillChar", 1},
        {"Finalize", 2},
        {"Flush", 1},
        {"FreeMem", 1},
        {"GetDir", 1},
        {"GetMem", 1},
        {"GetTypeKind", 1},
        {"Halt", 1},
        {"HasWeakRef", 1},
        {"Hi", 1},
        {"High", 1},
        {"Inc", 1},
        {"Include", 1},
        {"Initialize", 2},
        {"IsConstValue", 1},
        {"IsManagedType", 1},
        {"Length", 1},
        {"Lo", 1},
        {"Low", 1},
        {"MemoryBarrier", 1},
        {"Move", 1},
        {"MulDivInt64", 2},
        {"New", 1},
        {"Ord", 1},
        {"Read", 1},
        {"Readln", 1},
        {"ReallocMem", 1},
        {"Rename", 2},
        {"Reset", 1},
        {"ReturnAddress", 1},
        {"Rewrite", 1},
        {"Seek", 1},
        {"SeekEof", 1},
        {"SeekEoln", 1},
        {"SetLength", 2},
        {"SetString", 1},
        {"SetTextBuf", 2},
        {"SizeOf", 1},
        {"Truncate", 1},
        {"TypeHandle", 1},
        {"Val", 1},
        {"VarCast", 1},
        {"VarCopy", 1},
        {"Write", 1},
        {"Writeln", 1},
    };
    return fields;
}

int CountOp(const std::vector<TRoutineTableRow> &rows, TTableOperation op) {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [op](const auto &r) { return r.Operation == op; }));
}

const TRoutineTableRow *Find(const std::vector<TRoutineTableRow> &rows, std::string_view name, int nth = 1) {
    for (const TRoutineTableRow &r : rows)
        if (r.Name == name && --nth == 0) return &r;
    return nullptr;
}

TEST(RoutineTables, CountsMatchTheManifest) {
    const TRoutineTables &tables = EmbeddedTables();
    ASSERT_EQ(tables.Tables.size(), Manifest().size());
    for (const TManifest &m : Manifest()) {
        SCOPED_TRACE(m.Table);
        const auto &rows = tables.Rows(m.Table);
        EXPECT_EQ(static_cast<int>(rows.size()), m.Rows);
        EXPECT_EQ(CountOp(rows, TTableOperation::AddIntrinsicFunction), m.Functions);
        EXPECT_EQ(CountOp(rows, TTableOperation::AddIntrinsicProcedure), m.Procedures);
        EXPECT_EQ(CountOp(rows, TTableOperation::AddIntrinsicConstant), m.IntrinsicConstants);
        EXPECT_EQ(CountOp(rows, TTableOperation::AddPredefinedConstant), m.PredefinedConstants);
        EXPECT_EQ(CountOp(rows, TTableOperation::AddIntrinsicVariable), m.Variables);
        EXPECT_EQ(CountOp(rows, TTableOperation::AddSimpleType), m.Types);
        EXPECT_EQ(
            std::count_if(rows.begin(), rows.end(), [](const auto &r) { return r.HasDirective("Overload"); }),
            m.Overloads);
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto &r) { return r.FillsPointer(); }),
                  m.Pointers);
        for (int code : m.Codes)
            EXPECT_EQ(RoutineDispatchFor(code).Table, m.Table) << "code " << code;
    }
}

TEST(RoutineTables, DispatchCoversEveryTargetOnce) {
    std::multiset<int> codes;
    for (const TManifest &m : Manifest())
        codes.insert(m.Codes.begin(), m.Codes.end());
    ASSERT_EQ(codes.size(), 128u);
    for (int code = 0; code < kRoutineTargetCount; ++code) {
        EXPECT_EQ(codes.count(code), 1u) << code;
        const TRoutineDispatchEntry &entry = RoutineDispatchFor(code);
        EXPECT_EQ(entry.TargetCode, code);
        EXPECT_TRUE(entry.Operation.starts_with("AddPredefinedRoutines")) << entry.Operation;
    }
    EXPECT_EQ(RoutineDispatchFor(127).Operation, RoutineDispatchFor(119).Operation);
    EXPECT_EQ(RoutineDispatchFor(127).Operation, "AddPredefinedRoutinesDelphi13Win64");
    EXPECT_EQ(&RoutineTableForTarget(127), &RoutineTableForTarget(119));
    EXPECT_EQ(RoutineDispatchFor(0).Operation, "AddPredefinedRoutinesBorlandPascal7");
    EXPECT_EQ(RoutineDispatchFor(87).Operation, "AddPredefinedRoutinesDelphi104Win64");
    // Every code but 127 runs an operation of its own.
    std::set<std::string> operations;
    for (int code = 0; code < 127; ++code)
        operations.insert(RoutineDispatchFor(code).Operation);
    EXPECT_EQ(operations.size(), 127u);
}

TEST(RoutineTables, RowsKeepTheirInvariants) {
    for (const auto &table : EmbeddedTables().Tables) {
        SCOPED_TRACE(table.Name);
        std::set<std::string> pointers;
        for (const TRoutineTableRow &row : table.Rows) {
            SCOPED_TRACE(row.Name);
            bool optionalSeen = false;
            for (const TRoutineTableParam &p : row.Params) {
                // Typed kinds carry a type, untyped kinds never do; optional parameters come last.
                const bool typedKind = p.Kind == '/' || p.Kind == '1' || p.Kind == '3';
                const bool untypedKind = p.Kind == '0' || p.Kind == '2' || p.Kind == '4';
                EXPECT_TRUE(!typedKind || !p.TypeName.empty()) << p.Name;
                EXPECT_TRUE(!untypedKind || p.TypeName.empty()) << p.Name;
                EXPECT_TRUE(p.Optional || !optionalSeen) << p.Name;
                optionalSeen = optionalSeen || p.Optional;
            }
            for (const std::string &d : row.Directives)
                EXPECT_TRUE(d == "Overload" || d == "AsmMacro") << d;
            EXPECT_FALSE(row.HasValue);
            EXPECT_EQ(row.OwnerRow, 0);
            EXPECT_TRUE(row.Intrinsic);
            if (!row.FillsPointer()) continue;
            EXPECT_EQ(row.PointerField, row.Name);
            auto field = PointerFields().find(row.PointerField);
            ASSERT_NE(field, PointerFields().end()) << row.PointerField;
            if (field->second == 1) {
                EXPECT_EQ(row.PointerIndex, 0);
            } else {
                EXPECT_TRUE(row.PointerIndex >= 1 && row.PointerIndex <= field->second) << row.PointerText();
            }
            EXPECT_TRUE(pointers.insert(row.PointerText()).second) << "filled twice: " << row.PointerText();
        }
    }
}

TEST(RoutineTables, ReadPointerHoldsTheSecondRead) {
    for (const auto &table : EmbeddedTables().Tables) {
        SCOPED_TRACE(table.Name);
        const TRoutineTableRow *first = Find(table.Rows, "Read", 1);
        const TRoutineTableRow *second = Find(table.Rows, "Read", 2);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(Find(table.Rows, "Read", 3), nullptr);
        EXPECT_EQ(second->Number, first->Number + 1);
        EXPECT_FALSE(first->FillsPointer());
        EXPECT_TRUE(first->HasDirective("Overload"));
        ASSERT_EQ(first->Params.size(), 1u);
        EXPECT_EQ(first->Params[0].Kind, '.');
        EXPECT_EQ(second->PointerText(), "Read");
        EXPECT_TRUE(second->Directives.empty());
        ASSERT_EQ(second->Params.size(), 1u);
        EXPECT_EQ(second->Params[0].Kind, '1');
        EXPECT_EQ(second->Params[0].TypeName, "Text");
    }
}

TEST(RoutineTables, PinnedRows) {
    // CmdLine: a function without parameters on Win32, Win64 and Linux64, absent elsewhere.
    const TRoutineTableRow *cmdLine = Find(RoutineTableForTarget(68), "CmdLine");
    ASSERT_NE(cmdLine, nullptr);
    EXPECT_EQ(cmdLine->Number, 15);
    EXPECT_EQ(cmdLine->Operation, TTableOperation::AddIntrinsicFunction);
    EXPECT_TRUE(cmdLine->Params.empty());
    EXPECT_EQ(cmdLine->TypeName, "PChar");
    EXPECT_EQ(Find(RoutineTableForTarget(70), "CmdLine"), nullptr);
    EXPECT_EQ(RoutineTableForTarget(70)[14].Name, "Concat");

    // Row 29: the built-in math block on the Win32 targets of Delphi 12 and 13 only.
    for (int code : {107, 118}) {
        const auto &rows = RoutineTableForTarget(code);
        EXPECT_EQ(rows[27].Name, "Break");
        EXPECT_EQ(rows[28].Name, "BuiltInArcTan");
        EXPECT_EQ(rows[28].Params[0].TypeName, "Extended");
        EXPECT_EQ(rows[28].PointerText(), "BuiltInArcTan#1");
        EXPECT_EQ(rows[57].Name, "BuiltInTan");
        EXPECT_EQ(rows[57].Params[0].TypeName, "Single");
        EXPECT_EQ(rows[58].Name, "Chr");
    }
    EXPECT_EQ(RoutineTableForTarget(108)[28].Name, "Chr");
    EXPECT_EQ(Find(RoutineTableForTarget(108), "BuiltInArcTan"), nullptr);

    // MaxInt: 16-bit on targets 0 and 1, 32-bit from 2 on.
    for (int code = 0; code < kRoutineTargetCount; ++code) {
        const TRoutineTableRow *maxInt = Find(RoutineTableForTarget(code), "MaxInt");
        ASSERT_NE(maxInt, nullptr) << code;
        EXPECT_EQ(maxInt->Kind, code < 2 ? "ktInt16" : "ktInt32") << code;
        EXPECT_EQ(Find(RoutineTableForTarget(code), "MaxLongInt")->Kind, "ktInt32") << code;
    }
}

TEST(RoutineTables, DifferencesBetweenNeighbouringTables) {
    // Target 0's single Initialize takes the second pointer; target 1 has none.
    const TRoutineTableRow *init = Find(RoutineTableForTarget(0), "Initialize");
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->PointerText(), "Initialize#2");
    EXPECT_EQ(Find(RoutineTableForTarget(0), "Initialize", 2), nullptr);
    EXPECT_EQ(Find(RoutineTableForTarget(1), "Initialize"), nullptr);
    // Target 1 alone has the type TClass, added before the variable that uses it.
    const TRoutineTableRow *tclass = Find(RoutineTableForTarget(1), "TClass");
    ASSERT_NE(tclass, nullptr);
    EXPECT_EQ(tclass->Kind, "ktClassRef");
    EXPECT_EQ(Find(RoutineTableForTarget(1), "ExceptionClass")->Number, tclass->Number + 1);
    // The optional AmtTransferred arrives with target 1; both Pos overloads of target 3 take AnsiString.
    EXPECT_FALSE(Find(RoutineTableForTarget(0), "BlockRead")->Params[3].Optional);
    EXPECT_TRUE(Find(RoutineTableForTarget(1), "BlockRead")->Params[3].Optional);
    EXPECT_EQ(Find(RoutineTableForTarget(2), "Pos")->Params[0].TypeName, "string");
    EXPECT_EQ(Find(RoutineTableForTarget(3), "Pos", 1)->Params[0].TypeName, "AnsiString");
    EXPECT_EQ(Find(RoutineTableForTarget(3), "Pos", 2)->Params[1].TypeName, "WideString");
    EXPECT_TRUE(Find(RoutineTableForTarget(3), "Pos", 2)->HasDirective("AsmMacro"));
    // The .NET variables; RandSeed on 8 and 14 only.
    EXPECT_EQ(Find(RoutineTableForTarget(8), "RandSeed")->Operation, TTableOperation::AddIntrinsicVariable);
    EXPECT_EQ(Find(RoutineTableForTarget(10), "RandSeed"), nullptr);
    EXPECT_EQ(Find(RoutineTableForTarget(12), "Input")->TypeName, "Text");
    // Hi, Lo and Initialize fill pointers from Delphi 10.2 on, not before.
    EXPECT_FALSE(Find(RoutineTableForTarget(62), "Hi")->FillsPointer());
    EXPECT_EQ(Find(RoutineTableForTarget(68), "Hi")->PointerText(), "Hi");
    EXPECT_EQ(Find(RoutineTableForTarget(68), "Initialize", 2)->PointerText(), "Initialize#2");
    // The Delphi 13 Linux64 and macOS table has the rows of Win64 with fewer pointers.
    const auto &win64 = RoutineTableForTarget(119);
    const auto &linux64 = RoutineTableForTarget(124);
    ASSERT_EQ(win64.size(), linux64.size());
    for (std::size_t i = 0; i < win64.size(); ++i) {
        EXPECT_EQ(win64[i].Name, linux64[i].Name);
        EXPECT_EQ(win64[i].Params.size(), linux64[i].Params.size());
    }
    EXPECT_EQ(Find(win64, "Hi")->PointerText(), "Hi");
    EXPECT_FALSE(Find(linux64, "Hi")->FillsPointer());
    // AssignFile takes a const FileName up to Delphi 11 and a value FileName from Delphi 12 on.
    EXPECT_EQ(Find(RoutineTableForTarget(96), "AssignFile")->Params[1].Kind, '/');
    EXPECT_EQ(Find(win64, "AssignFile")->Params[1].Kind, '.');
    EXPECT_EQ(Find(win64, "AssignFile", 3)->PointerText(), "AssignFile#3");
}

} // namespace
} // namespace tav
