// Class, object and interface bodies, method headings and parameter lists, and properties: what a
// declaration makes (elements, kinds, owners, flags, directives) and the errors it raises.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/element_tests.h"
#include "tests/parser/code_parser_fixture.h"

namespace tav::testing {
namespace {

using ::testing::ElementsAre;

std::string Unit(const std::string &interface, const std::string &implementation = "") {
    return "unit U;\ninterface\n" + interface + "implementation\n" + implementation + "end.\n";
}

class ClassesTest : public CodeParserTest {
protected:
    void ParseOrFail(const std::string &text, int target = 20) {
        try {
            Parse(text, target);
        } catch (const Exception &e) {
            FAIL() << e.Message();
        }
    }
    // The declared types of that name, in the order made.
    std::vector<TPascalType *> Types(const std::string &name) const {
        std::vector<TPascalType *> found;
        const TIdList &list = *Context->IdLists[ilTypes];
        for (int i = 0; i < list.GetCount(); ++i)
            if (auto *t = As<TPascalType>(list.GetItem(i)); t && t->GetName() == name) found.push_back(t);
        return found;
    }
    TPascalType *Type(const std::string &name) const {
        const auto found = Types(name);
        return found.empty() ? nullptr : found.back();
    }
    // The last member of that name (instance or class level) of a type.
    static TAbsBaseElement *Member(const TPascalType *type, const std::string &name, int nth = 1) {
        if (!type) return nullptr;
        for (const TMembers *list : {&type->Members, &type->ClassMembers})
            for (TAbsBaseElement *m : list->Items())
                if (m->GetName() == name && --nth == 0) return m;
        return nullptr;
    }
    static std::string Names(const std::vector<TPascalType *> &types) {
        std::string s;
        for (const TPascalType *t : types)
            s += (s.empty() ? "" : ",") + (t ? t->GetName() : std::string("nil"));
        return s;
    }
    // "name:kind" of every parameter of a routine, the kind as its character ("." value ... "4").
    static std::string Params(const TAbsSubprog *r) {
        std::string s;
        for (const TPascalParameter *p : r->Params) {
            const char kind = static_cast<char>('.' + (p->GetParamKind() - Ord(TElementFlag::ValParam)));
            s += (s.empty() ? "" : " ") + p->GetName() + ":" + kind;
            if (p->PasType) s += ":" + p->PasType->GetName();
        }
        return s;
    }
};

// ---- The acceptance unit.

TEST_F(ClassesTest, WarehouseUnitParsesAtTarget119) {
    std::ifstream in(std::string(TAV_FIXTURES_DIR) + "/parser/warehouse_inventory.pas", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream stream;
    stream << in.rdbuf();
    const std::string text = stream.str();
    ASSERT_GT(std::count(text.begin(), text.end(), '\n'), 2000);
    try {
        Parse(text, 119, false, "Warehouse.Inventory");
    } catch (const Exception &e) {
        FAIL() << e.Message();
    }
    TPascalType *warehouse = Type("TWarehouse");
    ASSERT_NE(warehouse, nullptr);
    EXPECT_EQ(warehouse->PasTypeKind, ktClass);
    EXPECT_NE(Member(warehouse, "Receive"), nullptr);
    EXPECT_NE(Type("TVolumeRule"), nullptr);
    EXPECT_NE(Member(Type("TCharityRule"), "Summary"), nullptr);
}

// ---- Class bodies.

// A type's declaration runs from its name to its end: a structured type's closing "end", the last line of
// an enumeration, routine type or range; forward and reference declarations end on their own line (rows
// count from 0).
TEST_F(ClassesTest, StructuredTypesEndOnTheirEndLine) {
    ParseOrFail(Unit("type\n"                              // row 2
                     "  TFwd = class;\n"                   // 3
                     "  TRef = class of TFwd;\n"           // 4
                     "  TFwd = class(TObject)\n"           // 5
                     "    F: Integer;\n"                   // 6
                     "  end;\n"                            // 7
                     "  IIntf = interface\n"               // 8
                     "    procedure P;\n"                  // 9
                     "  end;\n"                            // 10
                     "  TRec = record\n"                   // 11
                     "    A, B: Integer;\n"                // 12
                     "    case Integer of 0: (C: Byte);\n" // 13
                     "  end;\n"                            // 14
                     "  TObj = object\n"                   // 15
                     "  end platform;\n"                   // 16
                     "  TKind = (kOne,\n"                  // 17
                     "    kTwo,\n"                         // 18
                     "    kThree);\n"                      // 19
                     "  TFunc = function(A: Integer;\n"    // 20
                     "    B: Integer): Boolean;\n"         // 21
                     "  TRange = 1..\n"                    // 22
                     "    10;\n"),                         // 23
                20);
    const struct {
        const char *Name;
        int Begin, End;
    } cases[] = {{"TRef", 4, 4}, {"TFwd", 5, 7}, {"IIntf", 8, 10}, {"TRec", 11, 14}, {"TObj", 15, 16},
                 {"TKind", 17, 19},  {"TFunc", 20, 21}, {"TRange", 22, 23}};
    for (const auto &c : cases) {
        const TPascalType *t = Type(c.Name);
        ASSERT_NE(t, nullptr) << c.Name;
        EXPECT_EQ(t->DeclBegins.Line, c.Begin) << c.Name;
        EXPECT_EQ(t->DeclEndLine, c.End) << c.Name;
    }
}

TEST_F(ClassesTest, ForwardClassStaysUndefinedUntilCompleted) {
    Parse(Unit("type\n  TFoo = class;\n"));
    ASSERT_NE(Type("TFoo"), nullptr);
    EXPECT_EQ(Type("TFoo")->PasTypeKind, ktClassUndefined);

    Parse(Unit("type\n  TFoo = class;\n  TBar = class\n  end;\n  TFoo = class(TBar)\n  end;\n"));
    ASSERT_EQ(Types("TFoo").size(), 1u);
    EXPECT_EQ(Type("TFoo")->PasTypeKind, ktClass);
    EXPECT_EQ(Type("TFoo")->Owner, Type("TBar"));
    EXPECT_EQ(Type("TBar")->Owner, RootObjectType);
}

TEST_F(ClassesTest, AncestorAndInterfaceList) {
    const std::string text = Unit("type\n  IA = interface\n  end;\n  IB = interface\n  end;\n"
                                  "  TBar = class\n  end;\n  TFoo = class(TBar, IA, IB)\n  end;\n");
    EXPECT_EQ(ErrorOf(text, 2), 105);
    Parse(text, 3);
    EXPECT_EQ(Type("TFoo")->Owner, Type("TBar"));
    EXPECT_EQ(Names(Type("TFoo")->GetInterfaces()), "IA,IB");
    // An object takes no interfaces.
    EXPECT_EQ(ErrorOf(Unit("type\n  TA = object\n  end;\n  TB = object(TA, TA)\n  end;\n")), 105);
}

TEST_F(ClassesTest, ClassReference) {
    Parse(Unit("type\n  TFoo = class\n  end;\n  TFooClass = class of TFoo;\n"));
    EXPECT_EQ(Type("TFooClass")->PasTypeKind, ktClassRef);
    EXPECT_EQ(Type("TFooClass")->Owner, Type("TFoo"));
    EXPECT_EQ(Type("TFoo")->PasTypeKind, ktClass);
}

TEST_F(ClassesTest, ClassReferenceBeforeTheClass) {
    // A placeholder waits for the class.
    Parse(Unit("type\n  TFooClass = class of TFoo;\n"));
    auto *placeholder = As<TPascalType>(Type("TFooClass")->Owner);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetName(), "TFoo");
    EXPECT_EQ(placeholder->PasTypeKind, ktClassUndefined);
    EXPECT_EQ(Parser->PendingTypes.Find(placeholder->NameId), placeholder);
    // The declaration takes over the use.
    Parse(Unit("type\n  TFooClass = class of TFoo;\n  TFoo = class\n  end;\n"));
    EXPECT_EQ(Type("TFoo")->PasTypeKind, ktClass);
    EXPECT_GE(Type("TFoo")->GetRefCount(), 1);
}

TEST_F(ClassesTest, StrictVisibilityByTarget) {
    const std::string text = Unit("type\n  TFoo = class\n  strict private\n    FA: Integer;\n  end;\n");
    Parse(text, 7);
    EXPECT_NE(Member(Type("TFoo"), "strict"), nullptr);
    Parse(text, 8);
    EXPECT_EQ(Member(Type("TFoo"), "strict"), nullptr);
    ASSERT_NE(Member(Type("TFoo"), "FA"), nullptr);
    EXPECT_EQ(Member(Type("TFoo"), "FA")->GetVisibility(), Ord(TElementFlag::StrictPrivate));
    EXPECT_EQ(ErrorOf(Unit("type\n  TFoo = class\n  strict public\n  end;\n"), 8), 50);
}

TEST_F(ClassesTest, VisibilityOfMembers) {
    Parse(Unit("type\n  TFoo = class\n    FDefault: Integer;\n  private\n    FA: Integer;\n"
               "  protected\n    procedure P;\n  public\n    function F: Integer;\n"
               "  published\n    property Q: Integer read FA;\n  end;\n"));
    TPascalType *foo = Type("TFoo");
    EXPECT_EQ(Member(foo, "FDefault")->GetVisibility(), Ord(TElementFlag::PublicPublished));
    EXPECT_EQ(Member(foo, "FA")->GetVisibility(), Ord(TElementFlag::Private));
    EXPECT_EQ(Member(foo, "P")->GetVisibility(), Ord(TElementFlag::Protected));
    EXPECT_EQ(Member(foo, "F")->GetVisibility(), Ord(TElementFlag::Public));
    EXPECT_EQ(Member(foo, "Q")->GetVisibility(), Ord(TElementFlag::Published));
    EXPECT_TRUE(foo->HasField());
}

// A nested class body leaves the visibility and structure of the enclosing body as they were.
TEST_F(ClassesTest, VisibilityIsRestoredAfterANestedBody) {
    Parse(Unit("type\n  TOuter = class\n  private\n    type\n      TInner = class\n      public\n"
               "        X: Integer;\n      end;\n    var\n    FB: Integer;\n  end;\n"),
          20);
    TPascalType *outer = Type("TOuter");
    ASSERT_NE(Member(outer, "FB"), nullptr);
    EXPECT_EQ(Member(outer, "FB")->GetVisibility(), Ord(TElementFlag::Private));
    EXPECT_EQ(Member(Type("TInner"), "X")->GetVisibility(), Ord(TElementFlag::Public));
    EXPECT_TRUE(outer->HasFlag(TElementFlag::HasNestedTypes));
}

TEST_F(ClassesTest, ClassFieldsAndModifiers) {
    Parse(Unit("type\n  TFoo = class abstract\n    class var Count: Integer;\n    Also: Integer;\n"
               "  public\n    Plain: Integer;\n  end;\n  TBar = class sealed\n  end;\n"),
          20);
    EXPECT_TRUE(Type("TFoo")->HasFlag(TElementFlag::AbstractClass));
    EXPECT_TRUE(Type("TBar")->HasFlag(TElementFlag::SealedClass));
    EXPECT_TRUE(Member(Type("TFoo"), "Count")->HasFlag(TElementFlag::ClassVar));
    EXPECT_TRUE(Member(Type("TFoo"), "Also")->HasFlag(TElementFlag::ClassVar));
    EXPECT_FALSE(Member(Type("TFoo"), "Plain")->HasFlag(TElementFlag::ClassVar));
}

TEST_F(ClassesTest, InterfaceGuids) {
    Parse(Unit("const\n  SIdFoo = '{11111111-2222-3333-4444-555555555555}';\ntype\n"
               "  IGood = interface\n    ['{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}']\n  end;\n"
               "  IBad = interface\n    ['{0A1B2C3D-4E5F}']\n  end;\n"
               "  IPlain = interface(IGood)\n    procedure P;\n  end;\n"));
    EXPECT_TRUE(Type("IGood")->HasFlag(TElementFlag::HasGUID));
    EXPECT_FALSE(Type("IBad")->HasFlag(TElementFlag::HasGUID));
    EXPECT_EQ(Type("IPlain")->Owner, Type("IGood"));
    EXPECT_EQ(Type("IGood")->Owner, RootInterfaceType);
    ASSERT_NE(Member(Type("IPlain"), "P"), nullptr);
    EXPECT_TRUE(IsStrucProcedure(Member(Type("IPlain"), "P")));
}

TEST_F(ClassesTest, ClassHelpers) {
    const std::string helper = "type\n  TFoo = class\n  end;\n  TH = class helper for TFoo\n";
    Parse(Unit(helper + "    class var Count: Integer;\n    procedure P;\n  end;\n"), 8);
    EXPECT_EQ(Type("TH")->Helps, Type("TFoo"));
    EXPECT_THAT(Type("TFoo")->HelpedBy, ElementsAre(Type("TH")));
    EXPECT_EQ(ErrorOf(Unit(helper + "    FX: Integer;\n  end;\n"), 8), 99);
    EXPECT_EQ(ErrorOf(Unit(helper + "  end;\n"), 7), 4);
    EXPECT_EQ(ErrorOf(Unit("type\n  TH = class helper(TBase) TFoo\n  end;\n"), 8), 97);
}

TEST_F(ClassesTest, ObjectBodies) {
    Parse(Unit("type\n  PNode = ^TNode;\n  TNode = object\n    Next: PNode;\n    constructor Init;\n"
               "    procedure Show; virtual;\n  end;\n"),
          0);
    TPascalType *node = Type("TNode");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->PasTypeKind, ktOldObject);
    EXPECT_TRUE(HasDirective(Member(node, "Show")->Directives, TDirective::Virtual));
}

TEST_F(ClassesTest, ConstSectionsNestedAndAtModuleLevel) {
    TCodeParser &p =
        Parse(Unit("const\n  A = 1;\nresourcestring\n  SB = 'b';\ntype\n  TFoo = class\n"
                   "  private\n    const\n      Limit = 10;\n  public\n    X: Integer;\n  end;\n"),
              20);
    ASSERT_EQ(p.Constants.size(), 3u);
    TAbsBaseElement *limit = Member(Type("TFoo"), "Limit");
    ASSERT_NE(limit, nullptr);
    EXPECT_TRUE(limit->IsNestedConstant());
    EXPECT_EQ(limit->GetVisibility(), Ord(TElementFlag::Private));
    EXPECT_EQ(Member(Type("TFoo"), "X")->GetVisibility(), Ord(TElementFlag::Public));
    EXPECT_TRUE(Type("TFoo")->HasFlag(TElementFlag::HasNestedConstants));
}

TEST_F(ClassesTest, BodyErrors) {
    struct Case {
        std::string Text;
        int Target;
        int Error;
    };
    const Case cases[] = {
        {Unit("type\n  TFoo = class\n  class bogus;\n  end;\n"), 20, 100},
        {Unit("type\n  TFoo = class\n  begin\n  end;\n"), 20, 102},
        {Unit("type\n  TFoo = class\n  = \n  end;\n"), 20, 103},
        {"unit U;\ninterface\ntype\n  TFoo = class\n    X: Integer;\n", 20, 104},
        {Unit("type\n  TFoo = class\n  class var X: Integer;\n  end;\n"), 7, 5},
        {Unit("type\n  TFoo = class\n  class threadvar X: Integer;\n  end;\n"), 15, 4},
        {Unit("type\n  TFoo = class\n  const X = 1;\n  end;\n"), 7, 4},
        {Unit("type\n  TFoo = object\n  published\n  end;\n"), 20, 51},
        {Unit("type\n  TFoo = object\n  end\n"), 20, 160},
        {Unit("type\n  TFoo = object\n  begin\n"), 20, 161},
        {Unit("type\n  TFoo = class\n    A: Integer = 1;\n  end;\n"), 20, 103},
        {Unit("type\n  TFoo = class\n    X case Y: Integer of\n  end;\n"), 20, 129},
        {Unit("type\n  IFoo = interface\n  end\n"), 20, 152},
        {Unit("type\n  IFoo = interface\n    var X: Integer;\n  end;\n"), 20, 153},
        {Unit("type\n  IFoo = dispinterface(IBar)\n  end;\n"), 20, 154},
        {Unit("type\n  IFoo = interface\n    X: Integer;\n  end;\n"), 20, 155},
        {Unit("", "procedure P;\ntype\n  IFoo = interface\n  end;\nbegin\nend;\n"), 20, 151},
        {Unit("const\n  begin\n"), 20, 108},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(c.Text, c.Target), c.Error) << c.Text << " @" << c.Target;
}

// ---- Method headings.

TEST_F(ClassesTest, VirtualAbstractAndTheirOrder) {
    Parse(Unit("type\n  TFoo = class\n    procedure A; virtual; abstract;\n"
               "    procedure B; dynamic;\n    function C: Integer; virtual; final;\n  end;\n"),
          20);
    TAbsBaseElement *a = Member(Type("TFoo"), "A");
    EXPECT_TRUE(HasDirective(a->Directives, TDirective::Virtual));
    EXPECT_TRUE(HasDirective(a->Directives, TDirective::Abstract));
    EXPECT_TRUE(HasDirective(Member(Type("TFoo"), "C")->Directives, TDirective::Final));
    EXPECT_EQ(ErrorOf(Unit("type\n  TFoo = class\n    procedure A; abstract; virtual;\n  end;\n")), 42);
}

TEST_F(ClassesTest, HeadingErrors) {
    struct Case {
        std::string Heading;
        int Target;
        int Error;
    };
    const Case cases[] = {
        {"procedure P; inline;", 8, 93},
        {"procedure P; inline;", 9, 0},
        {"constructor Create; cdecl;", 20, 29},
        {"destructor Destroy; stdcall;", 20, 46},
        {"procedure P; cdecl;", 20, 0},
        {"procedure P: Integer;", 20, 92},
        {"procedure P; dispid 3;", 20, 31},
        {"procedure P; reintroduce; virtual;", 20, 0},
        {"procedure P; virtual; reintroduce;", 20, 40},
        {"procedure P(A B: Integer);", 20, 166},
        {"procedure P(const);", 20, 168},
        {"procedure P(A: Integer = 1);", 3, 4},
        {"procedure P(A: begin);", 20, 243},
        {"procedure P(A: 5);", 20, 244},
        {"function F: begin;", 20, 241},
        {"function F: 5;", 20, 242},
        {"procedure P; 5", 20, 94},
        {"procedure P = 5;", 20, 96},
        {"procedure IFoo.P = Q;", 20, 91},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(Unit("type\n  TFoo = class\n    " + c.Heading + "\n  end;\n"), c.Target), c.Error)
            << c.Heading << " @" << c.Target;
    EXPECT_EQ(ErrorOf(Unit("type\n  IFoo = interface\n    procedure P; virtual;\n  end;\n")), 48);
    EXPECT_EQ(ErrorOf(Unit("type\n  IFoo = dispinterface\n    procedure P; overload;\n  end;\n")), 35);
    EXPECT_EQ(ErrorOf(Unit("type\n  IFoo = interface\n    procedure P; dispid 3;\n  end;\n")), 0);
}

TEST_F(ClassesTest, OverloadsAreLinkedWithinOneClass) {
    Parse(Unit("type\n  TA = class\n    procedure Foo(X: Integer); overload;\n"
               "    procedure Foo(X: string); overload;\n  end;\n"
               "  TB = class\n    procedure Foo(X: Integer); overload;\n  end;\n"));
    auto *first = As<TAbsSubprog>(Member(Type("TA"), "Foo", 1));
    auto *second = As<TAbsSubprog>(Member(Type("TA"), "Foo", 2));
    auto *other = As<TAbsSubprog>(Member(Type("TB"), "Foo"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Overloads, first);
    EXPECT_EQ(first->OverloadedBy, second);
    EXPECT_EQ(other->Overloads, nullptr);
    EXPECT_EQ(second->OverloadedBy, nullptr);
}

TEST_F(ClassesTest, ParameterKinds) {
    ParseOrFail(Unit("type\n  TFoo = class\n    procedure A(const X; var Y; out Z);\n"
                     "    procedure B(out: Integer; out W: Integer; V, U: Integer; const S: Integer = 0);\n"
                     "    function C<T>(X: T): T;\n  end;\n"));
    auto *a = As<TAbsSubprog>(Member(Type("TFoo"), "A"));
    EXPECT_EQ(Params(a), "X:0 Y:2 Z:4");
    for (TPascalParameter *p : a->Params)
        EXPECT_EQ(p->PasTypeKind, ktUnknown);
    auto *b = As<TAbsSubprog>(Member(Type("TFoo"), "B"));
    EXPECT_EQ(Params(b), "out:.:Integer W:3:Integer V:.:Integer U:.:Integer S:/:Integer");
    EXPECT_TRUE(b->Params.back()->HasDefaultParam());
    EXPECT_EQ(b->Params.front()->SubprogOwner, b);
    EXPECT_NE(Member(Type("TFoo"), "C<>"), nullptr);
}

TEST_F(ClassesTest, ResultsAndConstructors) {
    Parse(Unit("type\n  TFoo = class\n    constructor Create;\n    function Name: string;\n"
               "    function Count: Integer;\n  end;\n"),
          20);
    auto *create = As<TPascalFunction>(Member(Type("TFoo"), "Create"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->ResultVar->PasType, Type("TFoo"));
    EXPECT_EQ(As<TPascalFunction>(Member(Type("TFoo"), "Name"))->ResultVar->PasTypeKind, ktUnicodeString);
    auto *count = As<TPascalFunction>(Member(Type("TFoo"), "Count"));
    ASSERT_NE(count->ResultVar->PasType, nullptr);
    EXPECT_EQ(count->ResultVar->PasType->GetName(), "Integer");
    Parse(Unit("type\n  TFoo = class\n    function Name: string;\n  end;\n"), 14);
    EXPECT_EQ(As<TPascalFunction>(Member(Type("TFoo"), "Name"))->ResultVar->PasTypeKind, ktAnsiString);
}

TEST_F(ClassesTest, MethodResolutionClauses) {
    Parse(
        Unit("type\n  IFoo = interface\n    function Bar: Integer;\n    procedure Baz;\n  end;\n"
             "  TBase = class(TInterfacedObject)\n  private\n    function MyBar: Integer;\n"
             "    procedure MyBaz;\n  end;\n"
             "  TFoo = class(TBase, IFoo)\n    function IFoo.Bar = MyBar;\n    procedure IFoo.Baz = MyBaz;\n"
             "  end;\n  TOwn = class(TInterfacedObject, IFoo)\n    function IFoo.Bar = MyBar;\n"
             "    function MyBar: Integer;\n    procedure Baz;\n  end;\n"));
    TAbsBaseElement *bar = Member(Type("IFoo"), "Bar");
    TAbsBaseElement *baz = Member(Type("IFoo"), "Baz");
    // A private function of an ancestor does not implement an interface function; a procedure does.
    EXPECT_EQ(As<TPascalStrucFunction>(Member(Type("TBase"), "MyBar"))->ImplInterfaceFunction, nullptr);
    EXPECT_EQ(As<TPascalStrucProcedure>(Member(Type("TBase"), "MyBaz"))->ImplInterfaceProcedure, baz);
    EXPECT_EQ(As<TPascalStrucFunction>(Member(Type("TOwn"), "MyBar"))->ImplInterfaceFunction, bar);
    // A method of the same name and signature implements the interface method directly.
    EXPECT_EQ(As<TPascalStrucProcedure>(Member(Type("TOwn"), "Baz"))->ImplInterfaceProcedure, baz);
}

TEST_F(ClassesTest, OverloadedImplementationsAreMatchedByParameters) {
    Parse(
        Unit("type\n  TFoo = class\n    procedure Foo(X: Integer); overload;\n"
             "    procedure Foo(X: Double); overload;\n  end;\n",
             "procedure TFoo.Foo(X: Double);\nbegin\nend;\nprocedure TFoo.Foo(X: Integer);\nbegin\nend;\n"));
    auto *first = As<TAbsSubprog>(Member(Type("TFoo"), "Foo", 1));
    auto *second = As<TAbsSubprog>(Member(Type("TFoo"), "Foo", 2));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->IsImplemented());
    EXPECT_TRUE(second->IsImplemented());
    EXPECT_LT(second->CodeBeginsLoc.Line, first->CodeBeginsLoc.Line);
}

// ---- Properties.

TEST_F(ClassesTest, ArrayPropertyWithDefaultMark) {
    TCodeParser &p =
        Parse(Unit("type\n  TItem = class\n  end;\n  TFoo = class\n    function GetItem(I: Integer): TItem;\n"
                   "    procedure SetItem(I: Integer; V: TItem);\n"
                   "    property Items[I: Integer]: TItem read GetItem write SetItem; default;\n  end;\n"));
    TPascalType *foo = Type("TFoo");
    auto *items = As<TPascalProperty>(Member(foo, "Items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->PasTypeKind, ktArrayStat);
    EXPECT_EQ(items->BaseType, Type("TItem"));
    EXPECT_EQ(items->Directives, DirectiveBit(TDirective::Read) | DirectiveBit(TDirective::Write) |
                                     DirectiveBit(TDirective::DefaultProp));
    EXPECT_EQ(items->ReadObj, Member(foo, "GetItem"));
    EXPECT_EQ(items->WriteObj, Member(foo, "SetItem"));
    EXPECT_TRUE(Member(foo, "GetItem")->HasFlag(TElementFlag::CalledAsFunc));
    EXPECT_EQ(foo->DefaultProperty, items);
    // No parameter is made for the index: GetItem's I and SetItem's I and V are all there are.
    EXPECT_EQ(Context->IdLists[ilParameters]->GetCount(), 3);
    (void)p;
}

TEST_F(ClassesTest, RedeclaredPropertyTakesTheAncestorsType) {
    Parse(Unit("type\n  TBase = class\n  private\n    FCaption: string;\n  protected\n"
               "    property Caption: string read FCaption;\n  end;\n"
               "  TFoo = class(TBase)\n  published\n    property Caption;\n    property Other;\n  end;\n"));
    auto *base = As<TPascalProperty>(Member(Type("TBase"), "Caption"));
    auto *caption = As<TPascalProperty>(Member(Type("TFoo"), "Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->PasTypeKind, base->PasTypeKind);
    EXPECT_EQ(caption->PasType, base->PasType);
    EXPECT_EQ(caption->GetVisibility(), Ord(TElementFlag::Published));
    EXPECT_EQ(As<TPascalProperty>(Member(Type("TFoo"), "Other"))->PasType, nullptr);
}

TEST_F(ClassesTest, PropertySpecifiersAndTheirErrors) {
    Parse(Unit(
        "type\n  IDisp = dispinterface\n    property P: Integer readonly dispid 1;\n  end;\n"
        "  TFoo = class\n    FX: Integer;\n    property X: Integer read FX write FX nodefault stored True;\n"
        "    property Y: Integer index 0 read FX;\n  end;\n"));
    EXPECT_EQ(Member(Type("IDisp"), "P")->Directives,
              DirectiveBit(TDirective::Readonly) | DirectiveBit(TDirective::Dispid));
    EXPECT_EQ(Member(Type("TFoo"), "X")->Directives,
              DirectiveBit(TDirective::Read) | DirectiveBit(TDirective::Write) |
                  DirectiveBit(TDirective::Stored) | DirectiveBit(TDirective::Nodefault));
    EXPECT_EQ(Member(Type("TFoo"), "Y")->Directives, DirectiveBit(TDirective::Read));
    // The accessor's reference made by the specifier is marked as one.
    TRef last;
    ASSERT_TRUE(Member(Type("TFoo"), "FX")->GetLastRef(last));
    EXPECT_NE(last.Kinds & RefKindBit(TRefKind::PropDeclaration), 0u);
    struct Case {
        std::string Body;
        int Error;
    };
    const Case cases[] = {
        {"dispinterface\n    property P: Integer read F;", 65},
        {"interface\n    property P: Integer readonly;", 67},
        {"class\n    property P: Integer implements IFoo;", 58},
        {"interface\n    property P: Integer read F default 1;", 55},
        {"dispinterface\n    property P: Integer index 1;", 193},
        {"class\n    property P: Integer read F; default", 6},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(Unit("type\n  TFoo = " + c.Body + "\n  end;\n")), c.Error) << c.Body;
    EXPECT_EQ(ErrorOf("unit U;\ninterface\ntype\n  TFoo = class\n    property P: Integer read F"), 197);
}

// ---- Robustness and speed.

TEST_F(ClassesTest, TruncatedDeclarationsEndTheParse) {
    const std::string full =
        Unit("type\n  IFoo = interface\n    ['{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}']\n    function "
             "Bar(const A; B: Integer): string;\n"
             "  end;\n  TFoo = class(TInterfacedObject, IFoo)\n  strict private\n    FA, FB: Integer;\n"
             "    class var C: Integer;\n  public\n    function IFoo.Bar = Baz;\n"
             "    function Baz(const A; B: Integer = 1): string; virtual; abstract;\n"
             "    property Items[I: Integer]: Integer read FA write FB; default;\n  end;\n");
    for (std::size_t n = 0; n < full.size(); n += 7) {
        try {
            Parse(full.substr(0, n));
        } catch (const Exception &) {
        }
    }
    SUCCEED();
}

TEST_F(ClassesTest, DeeplyNestedClassesAreASyntaxError) {
    std::string text = "type\n";
    const int n = 3000;
    for (int i = 0; i < n; ++i)
        text += "  T" + std::to_string(i) + " = class\n  type\n";
    EXPECT_NE(ErrorOf(Unit(text)), 0);
}

// Thousands of classes, interfaces, overloads and properties parse in time linear in their number.
TEST_F(ClassesTest, ManyTypesParseQuickly) {
    auto unit = [](int n) {
        std::string intf = "type\n";
        std::string impl;
        for (int i = 0; i < n; ++i) {
            const std::string k = std::to_string(i);
            intf +=
                "  I" + k + " = interface\n    function Get" + k +
                ": Integer;\n    procedure Run(A: Integer);\n"
                "    property Value: Integer read Get" +
                k +
                ";\n  end;\n"
                "  PObj" +
                k + " = ^TObj" + k +
                ";\n"
                "  TObj" +
                k +
                " = object\n    X: Integer;\n  end;\n"
                "  T" +
                k + " = class(TInterfacedObject, I" + k +
                ")\n  private\n    FValue: Integer;\n"
                "    function I" +
                k + ".Get" + k +
                " = GetIt;\n    function GetIt: Integer;\n"
                "  public\n    procedure Run(A: Integer); overload; virtual;\n"
                "    procedure Run(A: string); overload;\n    property Value: Integer read FValue;\n  end;\n";
            impl += "procedure T" + k + ".Run(A: string);\nbegin\nend;\n";
        }
        return Unit(intf, impl);
    };
    const auto time = [&](int n) {
        const std::string text = unit(n);
        const auto start = std::chrono::steady_clock::now();
        Parse(text);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double small = time(800);
    const double large = time(3200);
    EXPECT_LT(large, 120.0);
    // Four times the types: well below the sixteen times a quadratic scan would take.
    EXPECT_LT(large, small * 10 + 2.0) << small << " s for 800, " << large << " s for 3200";
    EXPECT_EQ(As<TPascalStrucFunction>(Member(Type("T3199"), "GetIt"))->ImplInterfaceFunction,
              Member(Type("I3199"), "Get3199"));
}

} // namespace
} // namespace tav::testing
