// Type sections, type forms and records: what a declaration makes and which kinds, types and element
// types its elements get.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "model/element_lists.h"
#include "tests/parser/code_parser_fixture.h"

namespace tav::testing {
namespace {

using ::testing::ElementsAre;

std::string Unit(const std::string &interface, const std::string &implementation = "") {
    return "unit U;\ninterface\n" + interface + "implementation\n" + implementation + "end.\n";
}

class CodeParserTypesTest : public CodeParserTest {
protected:
    // The first element of that name in one of the build's element lists.
    template <class T> T *Find(int list, const std::string &name) const {
        return As<T>(Context->IdLists[static_cast<std::size_t>(list)]->FindByName(name));
    }
    TPascalType *Type(const std::string &name) const { return Find<TPascalType>(ilTypes, name); }
    TPascalVariable *Variable(const std::string &name) const {
        for (TPascalVariable *v : Parser->Variables)
            if (v->GetName() == name) return v;
        ADD_FAILURE() << "no variable " << name;
        static TPascalVariable none;
        return &none;
    }
    TPascalField *Field(const std::string &name) const { return Find<TPascalField>(ilFields, name); }
    TPascalConstant *Constant(const std::string &name) const {
        return Find<TPascalConstant>(ilConstants, name);
    }
    static std::string NameOf(const TAbsElement *e) { return e ? e->GetName() : "<nil>"; }
    static std::string KindOf(const TAbsElement *e) { return PasTypeKindName(GetTypeKind(e)); }
    // "kind type base-kind base" of a typed element.
    static std::string Typing(const TAbsTypedElement *e) {
        if (!e) return "<nil>";
        return PasTypeKindName(e->PasTypeKind) + " " + NameOf(e->PasType) + " " +
               PasTypeKindName(e->BaseTypeKind) + " " + NameOf(e->BaseType);
    }
    // The 1-based rows and kinds of an element's references: "Read@3".
    static std::vector<std::string> Refs(const TAbsBaseElement *e) {
        std::vector<std::string> out;
        for (int i = 0; e && i < e->GetRefCount(); ++i) {
            const TRef r = e->Refs->GetItem(i);
            out.push_back(std::string(r.Has(TRefKind::Read)  ? "Read"
                                      : r.Has(TRefKind::Set) ? "Set"
                                                             : "Other") +
                          "@" + std::to_string(r.Loc.Line + 1));
        }
        return out;
    }
};

// ---- Type sections and declarations.

TEST_F(CodeParserTypesTest, PointerToATypeDeclaredLaterGetsItAsElementType) {
    Parse(Unit("type\n  PFoo = ^TFoo;\n  TFoo = record\n  case Integer of\n    1: (X: Integer);\n  end;\n"));
    TPascalType *pointer = Type("PFoo");
    TPascalType *record = Type("TFoo");
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(pointer->PasTypeKind, ktPointer);
    EXPECT_EQ(pointer->BaseType, record);
    EXPECT_EQ(record->PasTypeKind, ktRecord);
    EXPECT_THAT(Refs(record), ElementsAre("Read@4"));
}

TEST_F(CodeParserTypesTest, GenericTypeIsStoredWithItsParameterCountAtModuleLevel) {
    Parse(Unit("type\n  TBox<T> = record\n  case Integer of\n    1: (X: Integer);\n  end;\n"
               "  TPair<K, V> = record\n  case Integer of\n    1: (Y: Integer);\n  end;\n"));
    EXPECT_NE(Type("TBox<1>"), nullptr);
    EXPECT_NE(Type("TPair<2>"), nullptr);
    EXPECT_EQ(Type("TBox<>"), nullptr);
}

TEST_F(CodeParserTypesTest, AnonymousRecordsAreNumberedPerParser) {
    Parse(Unit("var\n  A: record case Integer of 1: (X: Integer); end;\n"
               "  B: packed record case Integer of 1: (Y: Integer); end;\n"));
    TPascalType *first = Type("@T0");
    TPascalType *second = Type("@T1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Variable("A")->PasType, first);
    EXPECT_EQ(Variable("B")->PasType, second);
    EXPECT_EQ(KindOf(Variable("B")), "ktRecord");
}

TEST_F(CodeParserTypesTest, AbsoluteMarksTheVariableAndItsSource) {
    Parse(Unit("var\n  Y: Integer;\n  X: Integer absolute Y;\n  Z: Byte absolute $40:$17;\n"));
    EXPECT_TRUE(HasDirective(Variable("X")->Directives, TDirective::Absolute));
    EXPECT_TRUE(Variable("Y")->IsAbsoluteSource());
    EXPECT_FALSE(HasDirective(Variable("Y")->Directives, TDirective::Absolute));
    EXPECT_TRUE(HasDirective(Variable("Z")->Directives, TDirective::Absolute));
    EXPECT_EQ(Typing(Variable("X")), "ktInt32 Integer ktUnknown <nil>");
}

TEST_F(CodeParserTypesTest, TypeSectionErrors) {
    EXPECT_EQ(ErrorOf(Unit("type\nbegin\n")), 246);
    EXPECT_EQ(ErrorOf(Unit("var X: class;\n")), 235);
    EXPECT_EQ(ErrorOf(Unit("var X: interface;\n")), 237);
    EXPECT_EQ(ErrorOf(Unit("var X: dispinterface;\n")), 236);
    EXPECT_EQ(ErrorOf(Unit("var X: object;\n"), 7), 239);
    EXPECT_EQ(ErrorOf(Unit("type T = object end;\n"), 8), 238);
    EXPECT_EQ(ErrorOf(Unit("var X: := 1;\n")), 240);
    EXPECT_EQ(ErrorOf(Unit("var X: Integer absolute ';';\n")), 74);
}

TEST_F(CodeParserTypesTest, AliasesPrefixesAndHints) {
    Parse(Unit("type\n  TMyInt = type Integer;\n  TRange = 1..10;\n  TOld = Integer deprecated 'use TNew';\n"
               "  TP = Integer platform;\n"));
    EXPECT_EQ(Typing(Type("TMyInt")), "ktInt32 Integer ktUnknown <nil>");
    EXPECT_TRUE(HasDirective(Type("TOld")->Directives, TDirective::Deprecated));
    EXPECT_TRUE(HasDirective(Type("TP")->Directives, TDirective::Platform));
    // Below target 6 the hint words are no directives.
    Parse(Unit("type\n  TP = Integer platform;\n"), 5);
    EXPECT_FALSE(HasDirective(Type("TP")->Directives, TDirective::Platform));
}

TEST_F(CodeParserTypesTest, ReferenceToIsAProceduralTypeAboveTarget14) {
    Parse(Unit("type\n  TProc = reference to procedure;\n  TNext = Integer;\n"), 15);
    EXPECT_EQ(KindOf(Type("TProc")), "ktProceduralType");
    EXPECT_NE(Type("TNext"), nullptr);
}

// A unit of thousands of types parses in time that grows with its size, not with its square.
TEST_F(CodeParserTypesTest, ManyTypesParseQuickly) {
    std::string types = "type\n";
    for (int i = 0; i < 5000; ++i) {
        const std::string n = std::to_string(i);
        types += "  P" + n + " = ^T" + n + ";\n  T" + n +
                 " = record case Integer of 1: (X: Integer); end;\n" + "  A" + n + " = T" + n + ";\n";
    }
    const auto start = std::chrono::steady_clock::now();
    Parse(Unit(types));
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 20.0);
    EXPECT_EQ(Type("P4999")->BaseType, Type("T4999"));
}

TEST_F(CodeParserTypesTest, DeeplyNestedTypesAreASyntaxError) {
    std::string arrays = "var A: ";
    std::string records = "type R = record case Integer of 1: (";
    for (int i = 0; i < 3000; ++i) {
        arrays += "array of\n";
        records += "F: record case Integer of 1: (\n";
    }
    EXPECT_EQ(ErrorOf(Unit(arrays + "Integer;\n")), NestingTooDeepError);
    EXPECT_EQ(ErrorOf(Unit(records + "X: Integer);\n")), NestingTooDeepError);
}

// The classes of the class library are kept in their well-known pointers when their own unit declares
// them; a class of that name in another unit is not.
TEST_F(CodeParserTypesTest, WellKnownClassesOfTheirDeclaringUnits) {
    struct Case {
        const char *Module;
        const char *Class;
        TPascalType *TPredefinedTypes::*Pointer;
        bool Stored;
    };
    const Case cases[] = {
        {"Classes", "TList", &TPredefinedTypes::TList, true},
        {"System.Classes", "TStringList", &TPredefinedTypes::TStringList, true},
        {"Vcl.Controls", "TControl", &TPredefinedTypes::TControl, true},
        {"FireDAC.Comp.Client", "TFDRDBMSDataSet", &TPredefinedTypes::TFDRDBMSDataSet, true},
        {"Comp.Client", "TFDCustomCommand", &TPredefinedTypes::TFDCustomCommand, true},
        {"Data.Db", "TDataSet", &TPredefinedTypes::TDataSet, true},
        {"Data.Win.ADODB", "TCustomADODataSet", &TPredefinedTypes::TCustomADODataSet, true},
        {"SqlExpr", "TCustomSQLDataSet", &TPredefinedTypes::TCustomSQLDataSet, true},
        {"MyLists", "TList", &TPredefinedTypes::TList, false},
        {"Classes", "TControl", &TPredefinedTypes::TControl, false},
    };
    for (const Case &c : cases) {
        const std::string module = c.Module, name = c.Class;
        // Declared forward first, as the class library does.
        Parse("unit " + module + ";\ninterface\ntype\n  " + name + " = class;\n  TOther = class\n  end;\n  " +
                  name + " = class\n  end;\nimplementation\nend.\n",
              20, false, module);
        EXPECT_EQ(Predefined().Types.*c.Pointer, c.Stored ? Type(name) : nullptr) << module << " " << name;
    }
}

TEST_F(CodeParserTypesTest, TruncatedTypeSectionsEndTheParse) {
    const std::string full =
        Unit("type\n  PR = ^TR;\n  TR = packed record\n    case Tag: Integer of\n      1: (A: array[0..3] of "
             "Byte);\n"
             "      2: (S: string[20]; F: file of Byte; E: (e1, e2 = 5));\n  end;\n"
             "  TP = procedure(X: Integer) of object; stdcall;\n  TS = set of (Red, Green);\n");
    for (std::size_t n = 0; n < full.size(); n += 2) {
        try {
            Parse(full.substr(0, n));
        } catch (const Exception &) {
        }
    }
    SUCCEED();
}

// ---- Type forms.

TEST_F(CodeParserTypesTest, StringTypeFollowsTheTarget) {
    // Targets 0 and 1 define no ShortString of their own: their string stays without a type element.
    const std::pair<int, const char *> cases[] = {
        {0, "<nil>"}, {2, "AnsiString"}, {14, "AnsiString"}, {15, "UnicodeString"}, {20, "UnicodeString"}};
    for (const auto &[target, name] : cases) {
        Parse(Unit("var\n  S: string;\n  T: string[20];\n"), target);
        EXPECT_EQ(NameOf(Variable("S")->PasType), name) << target;
        if (target >= 2) {
            EXPECT_EQ(NameOf(Variable("T")->PasType), "ShortString") << target;
        }
    }
}

TEST_F(CodeParserTypesTest, InlineStringVariableWithAValue) {
    const std::string text = Unit("", "procedure P;\nbegin\n  var S: string := 'x';\nend;\n");
    Parse(text, 76);
    EXPECT_EQ(NameOf(Variable("S")->PasType), "UnicodeString");
    EXPECT_THAT(Refs(Variable("S")), ElementsAre("Set@6"));
}

TEST_F(CodeParserTypesTest, ArrayTypes) {
    Parse(Unit("var\n  A, B: array[1..10] of Integer;\n  D: array of Byte;\n"));
    EXPECT_EQ(Typing(Variable("A")), "ktArrayStat <nil> ktInt32 Integer");
    EXPECT_EQ(Typing(Variable("B")), "ktArrayStat <nil> ktInt32 Integer");
    EXPECT_EQ(Typing(Variable("D")), "ktArrayDyn <nil> ktUInt8 Byte");
    for (int target : {9, 10, 12, 14, 15}) {
        const bool accepted = target == 10 || target == 12 || target == 14;
        EXPECT_EQ(ErrorOf(Unit("var M: array[,] of Integer;\n"), target), accepted ? 0 : 5) << target;
    }
    Parse(Unit("var M: array[,] of Integer;\n"), 12);
    EXPECT_EQ(KindOf(Variable("M")), "ktArrayDyn");
    EXPECT_EQ(ErrorOf(Unit("var M: array[1..2] begin;\n")), 76);
    EXPECT_EQ(ErrorOf(Unit("var M: array 'x';\n")), 78);
}

TEST_F(CodeParserTypesTest, SetOfAnEnumerationDeclaresItsConstants) {
    Parse(Unit("type\n  TColors = set of (Red, Green);\n  TE = (a, b = 5, c);\n"));
    EXPECT_EQ(KindOf(Type("TColors")), "ktSet");
    ASSERT_NE(Constant("Red"), nullptr);
    EXPECT_EQ(Constant("Red")->PasType, Type("TColors"));
    EXPECT_EQ(Constant("Green")->PasType, Type("TColors"));
    EXPECT_TRUE(Constant("Green")->HasFlag(TElementFlag::Enumerated));
    EXPECT_EQ(KindOf(Type("TE")), "ktEnum");
    EXPECT_EQ(Constant("c")->PasType, Type("TE"));
    EXPECT_EQ(ErrorOf(Unit("type TE = (a, b = 5);\n"), 5), 4);
    EXPECT_EQ(ErrorOf(Unit("type TE = (a, begin);\n")), 112);
    EXPECT_EQ(ErrorOf(Unit("type TS = set (a);\n")), 3);
}

TEST_F(CodeParserTypesTest, FileTypes) {
    Parse(Unit("var\n  F: file;\n  G: file of Byte;\n"));
    EXPECT_EQ(KindOf(Variable("F")), "ktFileUntyped");
    EXPECT_EQ(Typing(Variable("G")), "ktFileTyped <nil> ktUInt8 Byte");
    for (int target : {7, 8, 10, 12, 14, 15})
        EXPECT_EQ(ErrorOf(Unit("var G: file of Byte;\n"), target),
                  target == 8 || target == 10 || target == 12 || target == 14 ? 136 : 0)
            << target;
    EXPECT_EQ(ErrorOf(Unit("var G: file 1;\n")), 138);
}

TEST_F(CodeParserTypesTest, ProceduralTypeHasASignatureRoutine) {
    Parse(Unit("type\n  TProc = procedure(X: Integer) of object; stdcall;\n  TFunc = function: Integer;\n"));
    TPascalType *proc = Type("TProc");
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(KindOf(proc), "ktProceduralType");
    auto *signature = As<TAbsSubprog>(proc->ProcTypeSub);
    ASSERT_NE(signature, nullptr);
    EXPECT_TRUE(signature->HasFlag(TElementFlag::ProcTypeSub));
    EXPECT_EQ(signature->PasType, proc);
    EXPECT_EQ(signature->GetParamCount(), 1);
    EXPECT_EQ(KindOf(Type("TFunc")), "ktProceduralType");
    EXPECT_EQ(ErrorOf(Unit("type TP = procedure: Integer;\n")), 171);
    EXPECT_EQ(ErrorOf(Unit("type TP = procedure of object;\n"), 0), 4);
}

TEST_F(CodeParserTypesTest, TypeOf) {
    EXPECT_EQ(ErrorOf(Unit("type T = type of interface;\n")), 0);
    EXPECT_EQ(ErrorOf(Unit("type T = type of interface X;\n")), 6);
    EXPECT_EQ(ErrorOf(Unit("type T = type of begin;\n")), 233);
    EXPECT_EQ(ErrorOf(Unit("type T = type of 1;\n")), 234);
}

// ---- Records.

TEST_F(CodeParserTypesTest, VariantPartsNumberTheirBranches) {
    Parse(
        Unit("type\n  TV = record\n    case Tag: Integer of\n      1: (A: Integer);\n      2: (B, C: Byte);\n"
             "  end;\n"));
    EXPECT_EQ(Field("A")->CaseBranchIndex, 1);
    EXPECT_EQ(Field("B")->CaseBranchIndex, 2);
    EXPECT_EQ(Field("C")->CaseBranchIndex, 2);
    EXPECT_TRUE(Field("C")->HasFlag(TElementFlag::VariantField));
    EXPECT_EQ(Typing(Field("B")), "ktUInt8 Byte ktUnknown <nil>");
    TPascalField *tag = Field("Tag");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->CaseBranchIndex, 0);
    EXPECT_FALSE(tag->HasFlag(TElementFlag::VariantField));
    EXPECT_EQ(NameOf(tag->PasType), "Integer");
    EXPECT_EQ(tag->Owner, Type("TV"));
    EXPECT_TRUE(Type("TV")->HasFlag(TElementFlag::HasField));
}

TEST_F(CodeParserTypesTest, NestedVariantPartNumbersItsOwnBranches) {
    Parse(Unit(
        "type\n  TV = record\n    case Integer of\n      1: (A: Integer;\n"
        "          case Kind: Boolean of\n            True: (X: Integer);\n            False: (Y: Byte));\n"
        "      2: (C: Byte);\n  end;\n"));
    EXPECT_EQ(Field("A")->CaseBranchIndex, 1);
    EXPECT_EQ(Field("X")->CaseBranchIndex, 1);
    EXPECT_EQ(Field("Y")->CaseBranchIndex, 2);
    EXPECT_EQ(Field("C")->CaseBranchIndex, 2);
    // The tag name is declared, not looked up: no placeholder type of its name.
    EXPECT_EQ(Type("Kind"), nullptr);
}

TEST_F(CodeParserTypesTest, RecordErrorsByTarget) {
    for (int target : {9, 10, 12, 14, 15})
        EXPECT_EQ(ErrorOf(Unit("type TFoo = record;\n"), target),
                  target == 10 || target == 12 || target == 14 ? 0 : 5)
            << target;
    const std::string helper = Unit("type TH = record helper for TPoint end;\n");
    EXPECT_EQ(ErrorOf(helper, 8), 205);
    EXPECT_EQ(ErrorOf(Unit("type TH = record helper (TX) TPoint end;\n"), 20), 206);
    EXPECT_EQ(ErrorOf(Unit("type TR = record case Integer of 1: (X: Integer); end 1;\n")), 216);
    EXPECT_EQ(ErrorOf(Unit("type TR = record case Integer 1: (X: Integer); end;\n")), 198);
    EXPECT_EQ(ErrorOf(Unit("type TR = record begin end;\n")), 217);
    EXPECT_EQ(ErrorOf(Unit("type TR = record case Integer of 1: (X: Integer); end;\n"), 20), 0);
    EXPECT_EQ(ErrorOf(Unit("", "procedure P;\ntype TR = record procedure Q; end;\nbegin end;\n")), 210);
    EXPECT_EQ(ErrorOf(Unit("", "procedure P;\ntype TR = record property Q; end;\nbegin end;\n")), 214);
    EXPECT_EQ(ErrorOf(Unit("type TR = record class var X: Integer; end;\n"), 7), 209);
}

TEST_F(CodeParserTypesTest, EndAlignNeedsTarget18) {
    const std::string aligned = Unit("type TA = record case Integer of 1: (X: Integer); end align 16;\n");
    EXPECT_EQ(ErrorOf(aligned, 17), 4);
    EXPECT_EQ(ErrorOf(aligned, 18), 0);
}

// A nested record body gives the enclosing body back its own visibility and structure type.
TEST_F(CodeParserTypesTest, VisibilityIsRestoredAfterANestedRecord) {
    Parse(Unit("type\n  TFoo = class\n  private\n    FA: record\n    public\n      X: Integer;\n    end;\n"
               "    FB: Integer;\n  end;\n  TBar = record\n  private\n    FC: record Y: Integer; end;\n"
               "    FD: Integer;\n  end;\n"));
    EXPECT_EQ(Field("X")->GetVisibility(), Ord(TElementFlag::Public));
    EXPECT_EQ(Field("FB")->GetVisibility(), Ord(TElementFlag::Private));
    EXPECT_EQ(Field("FB")->Owner, Type("TFoo"));
    EXPECT_EQ(Field("FD")->GetVisibility(), Ord(TElementFlag::Private));
    EXPECT_EQ(Field("FD")->Owner, Type("TBar"));
}

// A name used before its declaration stands for a placeholder until the declaration takes over its uses.
TEST_F(CodeParserTypesTest, PlaceholderIsReplacedByTheLaterDeclaration) {
    Parse(Unit("type\n  TAlias = TLater;\n  TLater = record case Integer of 1: (X: Integer); end;\n"));
    auto *later = As<TPascalType>(Type("TAlias")->PasType);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->IsDeclared());
    EXPECT_EQ(later->GetDeclLine() + 1, 5);
    EXPECT_EQ(KindOf(later), "ktRecord");
    EXPECT_EQ(KindOf(Type("TAlias")), "ktRecord");
    EXPECT_THAT(Refs(later), ElementsAre("Read@4"));
}

TEST_F(CodeParserTypesTest, ForwardClassAliasTakesTheCompletedKind) {
    Parse(Unit("type\n  TFoo = class;\n  TBar = TFoo;\n  TFoo = class\n  end;\n"));
    EXPECT_EQ(KindOf(Type("TFoo")), "ktClass");
    EXPECT_EQ(KindOf(Type("TBar")), "ktClass");
    EXPECT_EQ(Type("TBar")->PasType, Type("TFoo"));
}

TEST_F(CodeParserTypesTest, RecordHelperHelpsItsType) {
    Parse(
        Unit("type\n  TP = record case Integer of 1: (X: Integer); end;\n  TH = record helper for TP end;\n"),
        9);
    EXPECT_EQ(Type("TH")->Helps, Type("TP"));
    EXPECT_THAT(Type("TP")->HelpedBy, ElementsAre(Type("TH")));
}

} // namespace
} // namespace tav::testing
