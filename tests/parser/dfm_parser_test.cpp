#include "parser/dfm_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/string_list.h"
#include "model/element_lists.h"
#include "parser/binary_form_reader.h"
#include "parser/form_stream_writer.h"
#include "parser_fixture.h"

namespace tav {
namespace {

class DfmParserTest : public testing::ParserTest {
protected:
    // Parses `text` as the form file Unit1.dfm; returns the form objects it added.
    std::vector<TDfmObject *> ParseForm(const std::string &text) {
        const int before = ObjectList().GetCount();
        IByteSource &bytes = Source("Unit1.dfm", text);
        Parser = std::make_unique<TDfmParser>(*Lines);
        Parser->Parse(bytes, 0);
        std::vector<TDfmObject *> r;
        for (int i = before; i < ObjectList().GetCount(); ++i)
            r.push_back(static_cast<TDfmObject *>(ObjectList().GetItem(i)));
        return r;
    }
    std::string ErrorOf(const std::string &text) {
        try {
            ParseForm(text);
        } catch (const EOwnHandledError &e) {
            return e.Message();
        }
        return "no error";
    }
    TIdList &ObjectList() { return *Context->IdLists[ilDfmObjects]; }

    std::unique_ptr<TDfmParser> Parser;
};

std::vector<std::string> PropValues(const TDfmObject *o) {
    std::vector<std::string> r;
    for (int i = 0; i < o->PropValues.GetCount(); ++i)
        r.push_back(o->PropValues.Get(i));
    return r;
}

using Strings = std::vector<std::string>;

TEST_F(DfmParserTest, ObjectsAndPropertyValues) {
    const auto objects = ParseForm(R"(object Form1: TForm1
  Left = -8
  Top = $10
  Width = 1.5
  BorderIcons = [biSystemMenu, biHelp]
  Caption = 'a' + 'b'
  Hint = ''
  Position = poScreenCenter
  BorderStyle = bsToolWindow
  FormStyle = fsUnknown
  ShowHint = True
  TabStop = False
  Picture.Data = {
    0A0B}
  Items.Strings = (
    'x'
    'y')
  Columns = <
    item
      Caption = 'c1'
    end
    item [1]
      Caption = 'c2'
    end>
  Empty = <>
  object Button1: TButton [2]
    BorderIcons = [biHelp]
    OnClick = Button1Click
    TabOrder = 65537
  end
  object TMenuItem
    Caption = 'x'
    Hint = 'h'
  end
  object Bare end
end
)");
    ASSERT_EQ(objects.size(), 4u);
    const TDfmObject *form = objects[0];
    EXPECT_EQ(form->GetName(), "Form1");
    EXPECT_EQ(form->Level, 1);
    EXPECT_EQ(Parser->RootObject, form);
    EXPECT_EQ(form->Left, -8);
    EXPECT_EQ(form->Top, 16);
    EXPECT_EQ(form->Width, TDfmObject::NotGiven);
    EXPECT_EQ(form->BorderIcons, 18);
    EXPECT_EQ(form->Position, 5);
    EXPECT_EQ(form->BorderStyle, 5);
    EXPECT_EQ(form->FormStyle, 0);
    EXPECT_TRUE(form->HasFlag(TElementFlag::ShowHint));
    EXPECT_FALSE(form->HasFlag(TElementFlag::TabStop));
    EXPECT_FALSE(form->HasFlag(TElementFlag::HasHint));
    EXPECT_TRUE(form->HasFlag(TElementFlag::DfmParent));
    EXPECT_EQ(form->CaptionKey, Context->Literals->IndexOf("a"));
    EXPECT_EQ(PropValues(form),
              (Strings{"-8", "$10", "BorderIcons;[biSystemMenu,biHelp]", "Caption;'a'", "Hint;''",
                       "Position;poScreenCenter", "BorderStyle;bsToolWindow", "FormStyle;fsUnknown",
                       "ShowHint;True", "TabStop;False", "Items.Strings;(xy)"}));

    const TDfmObject *button = objects[1];
    EXPECT_EQ(button->GetName(), "Button1");
    EXPECT_EQ(button->Level, 2);
    EXPECT_EQ(button->Parent, form);
    EXPECT_EQ(button->OwnerForm, form);
    EXPECT_EQ(button->BorderIcons, 1); // only a form's border icons count
    EXPECT_TRUE(button->HasFlag(TElementFlag::HasOnClickEvent));
    EXPECT_EQ(button->TabOrder, 1);
    EXPECT_EQ(PropValues(button), (Strings{"BorderIcons;[biHelp]", "OnClick;Button1Click", "65537"}));

    const TDfmObject *menuItem = objects[2];
    EXPECT_EQ(menuItem->GetName(), "-noname-");
    EXPECT_TRUE(menuItem->HasFlag(TElementFlag::HasHint));
    EXPECT_EQ(PropValues(menuItem), (Strings{"Caption;'x'", "Hint;'h'"}));

    EXPECT_EQ(objects[3]->GetName(), "Bare");
    EXPECT_EQ(objects[3]->Level, 2);
    EXPECT_EQ(Parser->Level, 0); // every end matched its header
}

TEST_F(DfmParserTest, CollectionItemsAreObjectsOutsideTheList) {
    SetTarget(20);
    const int poolBefore = ObjectList().GetCount();
    const auto objects =
        ParseForm("object F: TF\n  object G: TG\n    Cols = <\n      item\n        Caption = 'a'\n"
                  "      end\n      item\n        FocusControl = Edit1\n      end>\n  end\nend\n");
    EXPECT_EQ(ObjectList().GetCount() - poolBefore, 2);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(Parser->Level, 0);
}

TEST_F(DfmParserTest, SecondTopLevelObjectHasTheFirstAsParent) {
    const auto objects = ParseForm("object A: TA\nend\nobject B: TB\nend\n");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]->Parent, objects[0]);
    EXPECT_EQ(objects[1]->Level, 1);
    EXPECT_TRUE(objects[0]->HasFlag(TElementFlag::DfmParent));
}

TEST_F(DfmParserTest, HeaderWordsByTarget) {
    SetTarget(1); // no inherited below 2: passed over, the next header is read as a top-level object
    auto objects = ParseForm("inherited F: TF\n  object B: TB\n  end\nend\n");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetName(), "B");
    SetTarget(4); // inline below 5 is a property name without "=": the frame's items go to the form
    // The token after "THeader" is passed over with it, so Tag is lost and Left is read.
    objects =
        ParseForm("object F: TF\n  inline H: THeader\n    Tag = 1\n    Left = 3\n  end\n  Top = 4\nend\n");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->Left, 3);
    EXPECT_EQ(objects[0]->Top, TDfmObject::NotGiven); // the frame's end closed the form
    SetTarget(20);
    objects = ParseForm("inherited F: TF\n  inline H: THeader\n    Left = 3\n  end\n  Top = 4\nend\n");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(objects[0]->IsFormInherited());
    EXPECT_EQ(objects[0]->Top, 4);
    EXPECT_EQ(objects[1]->Left, 3);
}

TEST_F(DfmParserTest, SyntaxErrors) {
    std::string deep;
    for (int i = 0; i < 400; ++i)
        deep += "object A: T\n";
    struct Case {
        std::string text;
        const char *start;
    };
    const Case cases[] = {
        {"object", "DFM Syntax error #264 ("},
        {"object 5", "DFM Syntax error #263 (5)"},
        {"object A: TA\n  Tags = [1, 2\n", "DFM Syntax error #1 ("},
        {"object A: TA\n  Data = (1\n", "DFM Syntax error #2 ("},
        {"object A: TA\n  C = <\n    column\n", "DFM Syntax error #258 (column)"},
        {"object A: TA\n  C = <\n    5\n", "DFM Syntax error #259 (5)"},
        {"object A: TA\n  C = <\n", "DFM Syntax error #260 ("},
        {"object A: 5\nend\n", "DFM Syntax error #261 (5)"},
        {"object A = 5\nend\n", "DFM Syntax error #262 (=)"},
        {"object A: TA\n  X = *\nend\n", "DFM Syntax error #265 (*)"},
        {"object A: TA\n  X = - -8\nend\n", "DFM Syntax error #265 (-)"},
        {"object A: TA\n  Left = 5000000000\nend\n", "DFM Syntax error #265 (5000000000)"},
        {"object A: TA\n  Left = 1\n", "DFM Syntax error #264 ("},
        {"object A: TA\n  Caption =", "DFM Syntax error #264 ("},
        {"object A: TA\n  object B: TB\n    Left = 1\n  end\n", "DFM Syntax error #264 ("},
        {deep, "DFM Syntax error #263 (object)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ErrorOf(c.text).rfind(c.start, 0), 0u) << ErrorOf(c.text).substr(0, 60);
    SetTarget(0);
    EXPECT_EQ(ErrorOf("object A: TA\n  C = <>\nend\n").rfind("DFM Syntax error #265 (<)", 0), 0u);
}

// A form text cut anywhere parses or ends in a form-file syntax error (never a hang or a crash).
TEST_F(DfmParserTest, EveryCutOfAFormEnds) {
    const std::string text = testing::ReadFormFixture("twin_form.dfm");
    for (std::size_t n = 0; n < text.size(); ++n) {
        const std::string error = ErrorOf(text.substr(0, n));
        EXPECT_TRUE(error == "no error" || error.rfind("DFM Syntax error #", 0) == 0) << n << ": " << error;
    }
    EXPECT_EQ(ErrorOf(text), "no error");
}

TEST_F(DfmParserTest, ErrorTextNamesFileRowAndContext) {
    EXPECT_EQ(ErrorOf("object A: TA\n  Left = 1\n  X = *\nend\n"),
              "DFM Syntax error #265 (*) at Unit1.dfm row 3...\r\n"
              "1     object A: TA\r\n2       Left = 1\r\n3       X = *\r\n...");
}

TEST_F(DfmParserTest, LargeNumbersOnlyMatterWhereTheyAreStored) {
    const auto objects = ParseForm("object A: TA\n  Tag = 5000000000\n  Left = $FFFFFFFF\nend\n");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->Left, -1);
    EXPECT_EQ(PropValues(objects[0]), (Strings{"5000000000", "$FFFFFFFF"}));
}

TEST_F(DfmParserTest, LineProgressAtHeaderAndEnd) {
    std::vector<std::pair<int, int>> reports;
    Context->OnLineProgress = [&](int line, int add) { reports.emplace_back(line, add); };
    ParseForm("object A: TA\n  Left = 1\n  Top = 2\nend\n");
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 0}, {4, 3}}));
}

// The binary twin, as the reader test builds it, converted to text, parses into the same objects.
TEST_F(DfmParserTest, TextFormAndBinaryTwinParseAlike) {
    const auto dump = [&](const std::string &form) {
        TStringList lines;
        for (TDfmObject *o : ParseForm(form))
            o->DumpTo(lines, 0);
        return lines.GetText();
    };
    const std::string text = dump(testing::ReadFormFixture("twin_form.dfm"));
    EXPECT_EQ(dump(BinaryFormToText(testing::FormTwinStream())), text);
    EXPECT_NE(text.find("PropValues[0]=-8"), std::string::npos) << text;
    EXPECT_NE(text.find("Name=Button1"), std::string::npos) << text;
}

TEST(FormIntegerValue, Texts) {
    struct Case {
        const char *text;
        TFormInteger kind;
        std::int32_t value;
    };
    const Case cases[] = {
        {"0", TFormInteger::Ok, 0},
        {"-8", TFormInteger::Ok, -8},
        {"+12", TFormInteger::Ok, 12},
        {"$10", TFormInteger::Ok, 16},
        {"-$10", TFormInteger::Ok, -16},
        {"$ff", TFormInteger::Ok, 255},
        {"$FFFFFFFF", TFormInteger::Ok, -1},
        {"2147483647", TFormInteger::Ok, 2147483647},
        {"-2147483648", TFormInteger::Ok, INT32_MIN},
        {"2147483648", TFormInteger::OutOfRange, 0},
        {"$100000000", TFormInteger::OutOfRange, 0},
        {"99999999999999999999999", TFormInteger::OutOfRange, 0},
        {"1.5", TFormInteger::NotInteger, 0},
        {"$", TFormInteger::NotInteger, 0},
        {"", TFormInteger::NotInteger, 0},
        {"12a", TFormInteger::NotInteger, 0},
    };
    for (const Case &c : cases) {
        std::int32_t v = 77;
        EXPECT_EQ(FormIntegerValue(c.text, v), c.kind) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

} // namespace
} // namespace tav
