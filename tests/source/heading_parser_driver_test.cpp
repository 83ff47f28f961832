// The module driver with the real heading and uses parser on files of a temporary project folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "foundation/raised_text.h"
#include "foundation/string_helpers.h"
#include "parser/module_code_parser.h"
#include "project/target_codes.h"
#include "source/module_test_support.h"

namespace tav {
namespace {

using test_support::ModuleTestBase;
using test_support::Texts;
using ::testing::ElementsAre;
using namespace std::string_literals;

class HeadingParserDriverTest : public ModuleTestBase {
protected:
    void SetUp() override {
        ModuleTestBase::SetUp();
        UseCodeParserForModules();
    }
};

TEST_F(HeadingParserDriverTest, ProgramWithUnitsGivenByPathAndByName) {
    Folder.Write("P.dpr", "program P; uses A in 'a.pas', B;\nbegin\nend.\n");
    Folder.Write("a.pas", "unit A;\ninterface\nuses B;\nimplementation\nend.\n");
    Unit("B");
    TSourceModule &main = Run("P.dpr");
    EXPECT_THAT(Texts(main.InterfaceUses), ElementsAre("System", "A", "B"));
    EXPECT_THAT(Texts(main.InterfaceUsesLines), ElementsAre("-1", "0", "0"));
    EXPECT_THAT(Texts(UnitInNames), ElementsAre("A"));
    EXPECT_THAT(Texts(UnitInPaths), ElementsAre("a.pas"));
    EXPECT_THAT(ModuleNames(), ElementsAre("P", "System", "A", "B"));
    EXPECT_THAT(Texts(Module("A").Files), ElementsAre(Folder / "a.pas"));
    EXPECT_EQ(ListObjectToInt(main.InterfaceUses.GetObject(2)), 3);
    EXPECT_EQ(ListObjectToInt(Module("A").InterfaceUses.GetObject(1)), 3);
    for (const char *name : {"A", "B"}) {
        EXPECT_TRUE(Module(name).InterfaceParsed) << name;
        EXPECT_TRUE(Module(name).ImplementationParsed) << name;
    }
    EXPECT_EQ(Module("A").ImplementationLine, 3);
    EXPECT_THAT(Texts(Context->InterfaceParsedModules), ElementsAre("B", "A", "P"));
}

TEST_F(HeadingParserDriverTest, DottedUnitHeadingSetsTheUnitScope) {
    Folder.Write("Abc.Tools.pas", "unit Abc.Tools;\ninterface\nimplementation\nend.\n");
    Run("Abc.Tools.pas");
    EXPECT_EQ(Context->NamespaceHandler->GetUnitScope(), "Abc");
}

TEST_F(HeadingParserDriverTest, SyntaxErrorsCarryTheirPlaceAndTheModule) {
    // The offending token stands on row 12 of unit U, which the main program uses.
    struct Case {
        const char *Rows11And12;
        const char *Rest;
        int Target;
        int Code;
        const char *Token;
    } cases[] = {
        {"uses\n  X, X2 X3;", "implementation\nend.\n", 119, 22, "X3"},
        {"uses\n  A.B;", "implementation\nend.\n", 6, 15, "B"},
        {"implementation\nuses A in 'a.pas';", "end.\n", 119, 20, "in"},
        {"uses\n  X begin", "implementation\nend.\n", 119, 21, "begin"},
        {"uses\n  U;", "implementation\nend.\n", 119, 16, ";"},
    };
    for (const Case &c : cases) {
        Restart();
        Context->TargetCode = static_cast<std::uint8_t>(c.Target);
        std::string text = "unit U;\ninterface\n";
        for (int row = 3; row <= 10; ++row)
            text += "{ row " + std::to_string(row) + " }\n";
        text += c.Rows11And12 + std::string("\n") + c.Rest;
        Folder.Write("U.pas", text);
        Folder.Write("Main.dpr", "program Main;\nuses U;\nbegin\nend.\n");
        const std::string message = RaisedText<EParserError>([&] { Run("Main.dpr"); });
        const std::string head =
            "Syntax error type #" + std::to_string(c.Code) + " (" + c.Token + ") at U row 12";
        EXPECT_EQ(message.substr(0, head.size()), head) << message;
        EXPECT_NE(
            message.find("\r\n\r\nFormat: ANSI\r\nCompiler: " + TargetCodeName(c.Target) + "\r\nToken: "),
            std::string::npos)
            << message;
        EXPECT_TRUE(message.ends_with("\r\n... in U")) << message;
    }
}

TEST_F(HeadingParserDriverTest, FullSyntaxErrorText) {
    std::string text = "unit U;\ninterface\nuses\n";
    std::string listing = "...\r\n2     interface\r\n3     uses\r\n";
    for (int row = 4; row <= 11; ++row) {
        const std::string line = "  A" + std::to_string(row) + ",";
        text += line + "\n";
        listing += (std::to_string(row) + "      ").substr(0, 6) + line + "\r\n";
    }
    text += "  X2 X3;\nimplementation\nend.\n";
    listing += "12      X2 X3;\r\n...";
    Folder.Write("U.pas", text);
    Folder.Write("Main.dpr", "program Main;\nuses U;\nbegin\nend.\n");
    EXPECT_EQ(RaisedText<EParserError>([&] { Run("Main.dpr"); }),
              "Syntax error type #22 (X3) at U row 12\r\n\r\nFormat: ANSI\r\nCompiler: " +
                  TargetCodeName(119) + "\r\nToken: toSymbol\r\n\r\n" + listing + " in U");
}

TEST_F(HeadingParserDriverTest, ModuleErrors) {
    // A unit without implementation, a unit file that starts with something else, a NUL byte.
    Folder.Write("Main.dpr", "program Main;\nuses U;\nbegin\nend.\n");
    Folder.Write("U.pas", "unit U;\ninterface\nconst C = 1;\nend.\n");
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Run("Main.dpr"); }), "Implementation expected in U");

    Restart();
    Folder.Write("U.pas", "begin\nend.\n");
    EXPECT_EQ(RaisedText<EParserError>([&] { Run("Main.dpr"); }),
              "Error loading module U.\r\nCheck that the file format is ANSI or UTF8. in U");

    Restart();
    Folder.Write("U.pas", "unit U;\ninterface\nconst C = 1;\0\nimplementation\nend.\n"s);
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Run("Main.dpr"); }),
              "Cannot read " + Folder / "U.pas" + ": it is not a text file (NUL byte at row 3)");

    // A unit found under its scope-qualified name is named so.
    Restart();
    Folder.Write("Main.dpr", "program Main;\nuses SysUtils;\nbegin\nend.\n");
    Folder.Write("System.SysUtils.pas", "unit System.SysUtils;\ninterface\nend.\n");
    SplitSemicolonList("System", Context->NamespaceHandler->Namespaces, true);
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Run("Main.dpr"); }),
              "Implementation expected in System.SysUtils");

    Restart();
    Folder.Write("Main.pas", "unit Main;\ninterface\nend.\n");
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Run("Main.pas"); }), "Implementation expected in Main");
}

TEST_F(HeadingParserDriverTest, InClausesOpenRegularFilesOnly) {
    // A folder and a named pipe given as unit files are not read (reading the pipe would block).
    std::filesystem::create_directory(Folder / "d.pas");
    ASSERT_EQ(mkfifo(std::string(Folder / "f.pas").c_str(), 0600), 0);
    Folder.Write("Main.dpr", "program Main;\nuses D in 'd.pas', F in 'f.pas', G;\nbegin\nend.\n");
    Unit("G");
    TSourceModule &main = Run("Main.dpr");
    EXPECT_THAT(Texts(main.InterfaceUses), ElementsAre("System", "D", "F", "G"));
    EXPECT_FALSE(Module("D").Loaded);
    EXPECT_FALSE(Module("F").Loaded);
    EXPECT_TRUE(Module("G").InterfaceParsed);
}

TEST_F(HeadingParserDriverTest, UnitCycles) {
    // Through implementation uses a cycle is allowed.
    Folder.Write("Main.dpr", "program Main;\nuses A;\nbegin\nend.\n");
    Unit("A", "B", "");
    Unit("B", "", "C");
    Unit("C", "A", "");
    Run("Main.dpr");
    for (const char *name : {"A", "B", "C"}) {
        EXPECT_TRUE(Module(name).InterfaceParsed) << name;
        EXPECT_TRUE(Module(name).ImplementationParsed) << name;
    }
    EXPECT_THAT(Texts(Module("B").ImplementationUses), ElementsAre("C"));

    // Through interface uses it is an error.
    Restart();
    Unit("A", "B", "");
    Unit("B", "C", "");
    Unit("C", "A", "");
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Run("Main.dpr"); }),
              "Circular reference between " + Folder / "B.pas" + " and " + Folder / "A.pas");
}

} // namespace
} // namespace tav
