// Form files of units: looked up by the unit's file name, read as text or binary, parsed after the unit's
// code; a missing one is skipped, a broken one ends the build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "parser/form_stream_writer.h"
#include "source/module_test_support.h"

namespace tav {
namespace {

using test_support::ModuleTestBase;
using test_support::ParserLog;
using ::testing::ElementsAre;

class FormFileTest : public ModuleTestBase {
protected:
    // A unit whose implementation names its form file.
    void FormUnit(const std::string &name) {
        Folder.Write(name + ".pas", "unit " + name + ";\ninterface\nimplementation\n{$R *.dfm}\nend.\n");
    }
    // The names of the form objects that module `name` made.
    std::vector<std::string> FormObjects(const std::string &name) {
        std::vector<std::string> names;
        const TIdList &objects = *Context->IdLists[ilDfmObjects];
        for (int i = 0; i < objects.GetCount(); ++i)
            if (objects.GetItem(i)->GetModIdx() == Module(name).ModuleIndex)
                names.push_back(objects.GetItem(i)->GetName());
        return names;
    }
    std::string ErrorOf(const std::string &mainFile) {
        try {
            Run(mainFile);
        } catch (const EOwnHandledError &e) {
            return e.Message();
        }
        return "no error";
    }
};

TEST_F(FormFileTest, TextAndBinaryFormsGiveTheSameLinesAndObjects) {
    const std::string text = testing::ReadFormFixture("twin_form.dfm");
    Folder.Write("Main.dpr", "program Main;\nuses Txt, Bin, Utf8, Utf16;\n{$R *.dfm}\nbegin\nend.\n");
    for (const char *name : {"Txt", "Bin", "Utf8", "Utf16"})
        FormUnit(name);
    Folder.Write("Main.dfm", "object Main: TMain\nend\n"); // a program's form is not read
    Folder.Write("Txt.dfm", text);
    Folder.Write("Bin.dfm",
                 testing::TFormStreamWriter::WithResourceHeader("TFORM1", testing::FormTwinStream()));
    Folder.Write("Utf8.dfm", "\xEF\xBB\xBF" + text);
    Folder.Write("Utf16.dfm", "\xFF\xFE" + Utf8ToUtf16(text, false));
    std::vector<std::string> status;
    Context->OnStatus = [&](const std::string &what, const std::string &detail) {
        if (what.starts_with("Parsing")) status.push_back(what + detail);
    };
    Run("Main.dpr");

    const TSourceModule &txt = Module("Txt");
    EXPECT_TRUE(txt.FormLoaded);
    EXPECT_EQ(txt.FormFileName, Folder / "Txt.dfm");
    EXPECT_EQ(txt.FormEncoding, TTextEncoding::Ansi);
    EXPECT_EQ(txt.FormLines->GetLine(0), "inherited Form1: TForm1");
    EXPECT_EQ(txt.FormLines->GetRow(3), 4);
    for (const char *name : {"Bin", "Utf8", "Utf16"}) {
        EXPECT_EQ(Module(name).FormLines->GetText(), txt.FormLines->GetText()) << name;
        EXPECT_EQ(FormObjects(name), FormObjects("Txt")) << name;
    }
    EXPECT_EQ(Module("Utf16").FormEncoding, TTextEncoding::Utf16LE);
    EXPECT_THAT(FormObjects("Txt"),
                ElementsAre("Form1", "Button1", "Frame1", "Panel1", "Label1", "-noname-"));
    EXPECT_EQ(Module("Main").FormLines->GetCount(), 0);
    // Each form after its unit's code.
    EXPECT_THAT(std::vector<std::string>(status.begin(), status.begin() + 3),
                ElementsAre("Parsing unit interface: Txt", "Parsing unit implementation: Txt",
                            "Parsing form file: Txt.dfm"));
}

TEST_F(FormFileTest, MissingFormIsSkipped) {
    Folder.Write("Main.dpr", "program Main;\nuses A, B;\nbegin\nend.\n");
    FormUnit("A");
    FormUnit("B");
    Folder.Write("B.dfm", "object B: TB\nend\n");
    Run("Main.dpr");
    EXPECT_TRUE(Module("A").HasFormFile);
    EXPECT_FALSE(Module("A").FormLoaded);
    EXPECT_EQ(Module("A").FormLines->GetCount(), 0);
    EXPECT_TRUE(Module("B").FormLoaded);
    EXPECT_THAT(FormObjects("B"), ElementsAre("B"));
}

TEST_F(FormFileTest, BrokenFormEndsTheBuild) {
    struct Case {
        std::string content;
        std::string error;
    };
    const Case cases[] = {
        {"this is no form", "Error loading " + (Folder / "A.dfm")},
        {"TPF0\x06TForm1\x05", "Error loading " + (Folder / "A.dfm")},
        {testing::TFormStreamWriter::WithResourceHeader("X", "TPF0\x06TForm1"),
         "Error loading " + (Folder / "A.dfm")},
        {"object A: TA\n  Left = 1\n  X = *\nend\n",
         "DFM Syntax error #265 (*) at A.dfm row 3...\r\n1     object A: TA\r\n2       Left = 1\r\n"
         "3       X = *\r\n..."},
        {std::string("object A: TA\n  Caption = 'a") + '\0' + "b'\nend\n",
         "Invalid character NUL in A.dfm on line 2"},
    };
    for (const Case &c : cases) {
        Restart();
        FormUnit("A");
        Folder.Write("A.dfm", c.content);
        EXPECT_EQ(ErrorOf("A.pas").substr(0, c.error.size()), c.error);
    }
}

TEST_F(FormFileTest, CancelWhileLoadingIsNoLoadError) {
    FormUnit("A");
    Folder.Write("A.dfm", "object A: TA\nend\n");
    Context->OnStatus = [](const std::string &what, const std::string &detail) {
        if (what == "Loading " && detail == "A.dfm") throw ECancelled();
    };
    EXPECT_THROW(Run("A.pas"), ECancelled);
}

TEST_F(FormFileTest, FormsAreReadOnlyWhenTheBuildAsksForThem) {
    struct Case {
        int target;
        int filesParsedMode;
        bool read;
    };
    for (const Case c : {Case{119, 0, true}, Case{119, 1, false}, Case{0, 0, false}, Case{1, 0, true}}) {
        Restart();
        Context->TargetCode = static_cast<std::uint8_t>(c.target);
        Context->FilesParsedMode = static_cast<std::uint8_t>(c.filesParsedMode);
        FormUnit("A");
        Folder.Write("A.dfm", "object A: TA\nend\n");
        Run("A.pas");
        EXPECT_EQ(Module("A").FormLoaded, c.read) << c.target << " " << c.filesParsedMode;
    }
}

} // namespace
} // namespace tav
