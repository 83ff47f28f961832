// The form parser in the scope of its unit: classes of the form's objects, the form class's fields and
// event handlers used by the form, placeholder classes, and the uses entries that dotted values mark. The
// unit is parsed by the code parser first; the form class and the classes the form names are made here
// through the element pools and bound in that parser's symbol table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/element_classes.h"
#include "model/element_lists.h"
#include "model/element_pools.h"
#include "parser/dfm_parser.h"
#include "parser/symbol_finder.h"
#include "tests/parser/code_parser_fixture.h"

namespace tav {
namespace {

constexpr TModIndex UnitIndex = 2; // the module index of the parsed unit

class DfmScopeTest : public testing::CodeParserTest {
protected:
    void SetUp() override { Parse("unit Unit1;\ninterface\nimplementation\nend.\n", 20, false, "Unit1"); }

    TSymbolFinder &Finder() { return Parser->Finder(); }

    // A class declared in module `module` and bound in the unit's scope.
    TPascalType *Class(const std::string &name, TModIndex module = UnitIndex) {
        TPascalType *t = NewPascalType(name, TLoc{module, 1}, Ord(TElementFlag::ModuleGlobal_Scope), ktClass);
        Finder().AddSymbol(t);
        return t;
    }
    TPascalField *Field(TPascalType *owner, const std::string &name) {
        TPascalField *f = NewPascalField(name, TLoc{UnitIndex, 2}, Ord(TElementFlag::ModuleGlobal_Scope),
                                         Ord(TElementFlag::Published), false);
        f->Owner = owner;
        owner->AddMember(f);
        return f;
    }
    TPascalStrucProcedure *Method(TPascalType *owner, const std::string &name) {
        TPascalStrucProcedure *m =
            NewPascalStrucProcedure(name, TLoc{UnitIndex, 3}, Ord(TElementFlag::ModuleGlobal_Scope), false,
                                    Ord(TElementFlag::Published));
        m->Owner = owner;
        owner->AddMember(m);
        return m;
    }

    // Parses the form text for the unit; the form objects it added.
    std::vector<TDfmObject *> ParseForm(const std::string &text) {
        FormText = text;
        FormLines = std::make_unique<TMemoryLines>("Unit1.dfm", FormText);
        TIdList &objects = *Context->IdLists[ilDfmObjects];
        const int before = objects.GetCount();
        TDfmParser parser(*FormLines, &Finder(), {&IntfUnits, &ImplUnits, &IntfUnitUsage, &ImplUnitUsage});
        TMemoryByteSource bytes(FormText);
        parser.Parse(bytes, UnitIndex);
        std::vector<TDfmObject *> r;
        for (int i = before; i < objects.GetCount(); ++i)
            r.push_back(static_cast<TDfmObject *>(objects.GetItem(i)));
        return r;
    }
    int TypeCount() const { return Context->IdLists[ilTypes]->GetCount(); }

    std::string FormText;
    std::unique_ptr<TMemoryLines> FormLines;
    TStringList IntfUnits, ImplUnits;
    std::vector<void *> IntfUnitUsage, ImplUnitUsage;
};

TEST_F(DfmScopeTest, EventHandlerAndComponentFieldAreUsedByTheForm) {
    TPascalType *form = Class("TForm1");
    TPascalType *button = Class("TButton", 3);
    TPascalField *buttonField = Field(form, "Button1");
    TPascalField *editField = Field(form, "Edit1");
    TPascalField *unused = Field(form, "Label1");
    TPascalStrucProcedure *handler = Method(form, "Button1Click");
    TPascalStrucProcedure *other = Method(form, "FormCreate");
    const auto objects = ParseForm("object Form1: TForm1\n"
                                   "  object Button1: TButton\n"
                                   "    OnClick = Button1Click\n"
                                   "  end\n"
                                   "  object Label2: TButton\n"
                                   "    FocusControl = Edit1\n"
                                   "  end\n"
                                   "end\n");
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->DfmType, form);
    EXPECT_EQ(objects[1]->DfmType, button);
    EXPECT_TRUE(handler->IsFormRef());
    EXPECT_TRUE(buttonField->IsFormRef());
    EXPECT_TRUE(editField->IsFormRef());
    EXPECT_FALSE(unused->IsFormRef());
    EXPECT_FALSE(other->IsFormRef());
    EXPECT_TRUE(objects[1]->HasFlag(TElementFlag::HasOnClickEvent));
    EXPECT_FALSE(objects[0]->HasFlag(TElementFlag::HasOnClickEvent));
    EXPECT_TRUE(objects[2]->HasFlag(TElementFlag::HasFocusControl));
    // The objects' names are bound in the unit's scope.
    bool isSelf = false;
    EXPECT_EQ(Finder().FindSymbol(objects[1]->NameId, isSelf, nullptr, -1, true), objects[1]);
}

TEST_F(DfmScopeTest, UnknownClassGetsOnePlaceholderType) {
    Class("TForm1");
    const int typesBefore = TypeCount();
    const auto objects = ParseForm("object Form1: TForm1\n"
                                   "  object A: TGadget\n  end\n"
                                   "  object TGadget\n    Caption = 'x'\n  end\n"
                                   "  object B: TGadget\n  end\n"
                                   "  object C: TWidget\n  end\n"
                                   "end\n");
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(TypeCount() - typesBefore, 2);
    auto *placeholder = As<TPascalType>(objects[1]->DfmType);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetName(), "TGadget");
    EXPECT_EQ(placeholder->PasTypeKind, ktUnknown);
    EXPECT_EQ(placeholder->DeclBegins, LocNone);
    EXPECT_EQ(objects[2]->DfmType, placeholder); // the unnamed object of that class
    EXPECT_EQ(objects[2]->GetName(), "-noname-");
    EXPECT_EQ(objects[3]->DfmType, placeholder);
    EXPECT_NE(objects[4]->DfmType, placeholder);
    EXPECT_EQ(Finder().FindType(placeholder->NameId), placeholder); // bound in the unit's scope
}

// An unnamed object does not hide its class from the objects after it.
TEST_F(DfmScopeTest, UnnamedObjectKeepsItsClassVisible) {
    Class("TForm1");
    TPascalType *item = Class("TMenuItem", 3);
    const auto objects = ParseForm("object Form1: TForm1\n"
                                   "  object TMenuItem\n    Caption = '-'\n  end\n"
                                   "  object Item2: TMenuItem\n  end\n"
                                   "end\n");
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[1]->DfmType, item);
    EXPECT_EQ(objects[2]->DfmType, item);
}

TEST_F(DfmScopeTest, DottedValueMarksTheUsesEntryOfItsUnit) {
    Class("TForm1");
    IntfUnits.AddObject("System", IntToListObject(1));
    IntfUnits.AddObject("Data", IntToListObject(4));
    ImplUnits.AddObject("Other", IntToListObject(6));
    ImplUnits.AddObject("DataMod", IntToListObject(5));
    TPascalVariable *module2 =
        NewPascalVariable("DataModule2", TLoc{5, 4}, Ord(TElementFlag::Interfaced_Scope));
    Finder().AddSymbol(module2);
    TPascalVariable *sets = NewPascalVariable("Sets", TLoc{4, 4}, Ord(TElementFlag::Interfaced_Scope));
    Finder().AddSymbol(sets);
    ParseForm("object Form1: TForm1\n"
              "  object Grid1: TGrid\n"
              "    DataSource = DataModule2.DataSource1\n"
              "    Styles = Sets.Plain\n"
              "    Link = Nowhere.Thing\n"
              "  end\n"
              "end\n");
    EXPECT_TRUE(module2->IsFormRef());
    EXPECT_TRUE(sets->IsFormRef());
    ASSERT_EQ(ImplUnitUsage.size(), 2u);
    EXPECT_EQ(ImplUnitUsage[0], nullptr);
    EXPECT_EQ(ListObjectToInt(ImplUnitUsage[1]), 2);
    ASSERT_EQ(IntfUnitUsage.size(), 2u);
    EXPECT_EQ(ListObjectToInt(IntfUnitUsage[1]), 1);
}

// Collection items are no form objects, but what their properties name is used by the form.
TEST_F(DfmScopeTest, CollectionItemPropertiesReachTheFormClass) {
    TPascalType *form = Class("TForm1");
    TPascalStrucProcedure *handler = Method(form, "SaveExecute");
    const int before = Context->IdLists[ilDfmObjects]->GetCount();
    ParseForm("object Form1: TForm1\n"
              "  object Actions: TActionList\n"
              "    Items = <\n      item\n        OnExecute = SaveExecute\n      end>\n"
              "  end\n"
              "end\n");
    EXPECT_TRUE(handler->IsFormRef());
    EXPECT_EQ(Context->IdLists[ilDfmObjects]->GetCount() - before, 2);
}

TEST_F(DfmScopeTest, InheritedFormLinksToTheAncestorForm) {
    TPascalType *base = Class("TBaseForm", 3);
    TPascalType *derived = Class("TForm2");
    derived->Owner = base;
    const auto ancestor = ParseForm("object BaseForm: TBaseForm\nend\n");
    const auto objects = ParseForm("inherited Form2: TForm2\n  inherited Panel1: TBaseForm\n  end\nend\n");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->AncestorForm, ancestor[0]);
    EXPECT_EQ(objects[1]->AncestorForm, nullptr); // only top-level forms
}

} // namespace
} // namespace tav
