#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/raised_text.h"
#include "foundation/string_helpers.h"
#include "model/source_locator.h"
#include "source/module_test_support.h"

namespace tav {
namespace {

using test_support::ModuleTestBase;
using test_support::ParserLog;
using test_support::Texts;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using ModuleDriverTest = ModuleTestBase;

TEST_F(ModuleDriverTest, ProgramUsingTwoUnits) {
    Folder.Write("Main.dpr", "program Main;\nuses A, B;\nbegin\nend.\n");
    Unit("A");
    Unit("B");
    Run("Main.dpr");
    EXPECT_THAT(ModuleNames(), ElementsAre("Main", "System", "A", "B"));
    EXPECT_FALSE(Module("System").Loaded);
    EXPECT_TRUE(Module("A").Loaded);
    EXPECT_THAT(ParserLog(), ElementsAre("uses Main", "uses A", "intf A", "impluses A", "impl A", "uses B",
                                         "intf B", "impluses B", "impl B", "intf Main"));
    TSourceModule &main = Module("Main");
    EXPECT_THAT(Texts(main.InterfaceUses), ElementsAre("System", "A", "B"));
    EXPECT_EQ(ListObjectToInt(main.InterfaceUses.GetObject(0)), 1);
    EXPECT_EQ(ListObjectToInt(main.InterfaceUses.GetObject(2)), 3);
    EXPECT_EQ(ListObjectToInt(main.InterfaceUsesLines.GetObject(2)), 3);
    EXPECT_THAT(Texts(Context->InterfaceParsedModules), ElementsAre("A", "B", "Main"));
    EXPECT_THAT(Texts(Context->Modules->DirectlyUsed), ElementsAre("System", "A", "B"));
}

TEST_F(ModuleDriverTest, ImplementationUnitsAfterTheInterface) {
    Folder.Write("Main.pas", UnitText("Main", "A", "C"));
    Unit("A", "D");
    Unit("C");
    Unit("D");
    Run("Main.pas");
    EXPECT_THAT(ParserLog(), ElementsAre("uses Main", "uses A", "uses D", "intf D", "impluses D", "impl D",
                                         "intf A", "impluses A", "impl A", "intf Main", "impluses Main",
                                         "uses C", "intf C", "impluses C", "impl C", "impl Main"));
}

TEST_F(ModuleDriverTest, CircularInterfaceUses) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> units;
        std::string first, second;
    } cases[] = {
        {{{"A", "B"}, {"B", "A"}}, "B", "A"},
        {{{"A", "B"}, {"B", "C"}, {"C", "A"}}, "B", "A"},
        {{{"A", "B"}, {"B", "C"}, {"C", "D"}, {"D", "A"}}, "B", "A"},
    };
    for (const Case &c : cases) {
        Restart();
        Folder.Write("Main.dpr", "program Main;\nuses A;\nbegin\nend.\n");
        for (const auto &[name, uses] : c.units)
            Unit(name, uses);
        EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Run("Main.dpr"); }),
                  "Circular reference between " + Folder / (c.first + ".pas") + " and " +
                      Folder / (c.second + ".pas"))
            << c.units.size();
    }
}

TEST_F(ModuleDriverTest, CyclesThroughImplementationsAreNoError) {
    Folder.Write("Main.dpr", "program Main;\nuses A;\nbegin\nend.\n");
    Unit("A", "B", "");
    Unit("B", "", "C");
    Unit("C", "A", "");
    Unit("D", "", "A");
    Run("Main.dpr");
    for (const char *name : {"A", "B", "C"}) {
        EXPECT_TRUE(Module(name).InterfaceParsed) << name;
        EXPECT_TRUE(Module(name).ImplementationParsed) << name;
    }
}

TEST_F(ModuleDriverTest, LongChainsOfUnits) {
    // Each unit uses the next one in its interface; beyond the nesting limit the build ends with an error
    // instead of exhausting the stack.
    auto chain = [&](int count) {
        Restart();
        Folder.Write("Main.dpr", "program Main;\nuses U0;\nbegin\nend.\n");
        for (int i = 0; i < count; ++i)
            Unit("U" + std::to_string(i), i + 1 < count ? "U" + std::to_string(i + 1) : "");
        Run("Main.dpr");
    };
    chain(300);
    EXPECT_EQ(Context->Modules->GetCount(), 302);
    EXPECT_EQ(Context->InterfaceParsedModules[0], "U299");
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { chain(2010); }), "Units are nested too deeply at U2000");
}

TEST_F(ModuleDriverTest, FilesParsedModes) {
    Folder.Write("Main.pas", UnitText("Main", "A", "C"));
    Unit("A", "D");
    Unit("C");
    Unit("D");
    Context->FilesParsed = 2;
    Run("Main.pas");
    EXPECT_THAT(ModuleNames(), ElementsAre("Main", "System", "A", "C"));
    for (const char *name : {"System", "A", "C"})
        EXPECT_FALSE(Module(name).Loaded) << name;

    Restart(); // the same files
    Context->FilesParsed = 1;
    Run("Main.pas");
    EXPECT_TRUE(Module("A").Loaded);
    EXPECT_TRUE(Module("C").Loaded);
    EXPECT_FALSE(Module("D").Loaded);
    // The implementation uses were scanned before the interface units were processed.
    EXPECT_EQ(ParserLog()[1], "impluses Main");

    // A directly used qualified name brings the short name into scope.
    Context->Modules->DirectlyUsed.Add("System.SysUtils");
    EXPECT_TRUE(
        TSourceModule::Create(1, TModuleKind::Unit, Handler.get(), "SysUtils", "", "/p")->InParseScope());
    EXPECT_FALSE(
        TSourceModule::Create(1, TModuleKind::Unit, Handler.get(), "Other", "", "/p")->InParseScope());
}

TEST_F(ModuleDriverTest, UnitFoundUnderItsQualifiedName) {
    Folder.Write("Main.dpr", "program Main;\nuses SysUtils, Later;\nbegin\nend.\n");
    Folder.Write("System.SysUtils.pas", UnitText("System.SysUtils"));
    Unit("Later", "System.SysUtils");
    SplitSemicolonList("System;Winapi", Context->NamespaceHandler->Namespaces, true);
    TSourceModule &main = Run("Main.dpr");
    TSourceModule &sysUtils = *Context->Modules->GetModule(2);
    EXPECT_EQ(sysUtils.Name, "System.SysUtils");
    EXPECT_EQ(sysUtils.QualifiedName, "System.SysUtils");
    EXPECT_THAT(Texts(main.InterfaceUses), ElementsAre("System", "System.SysUtils", "Later"));
    EXPECT_THAT(Texts(main.InterfaceUsesNames), ElementsAre("System", "System.SysUtils", "Later"));
    EXPECT_THAT(Texts(Context->Modules->DirectlyUsed), ElementsAre("System", "System.SysUtils", "Later"));
    // The list keeps the short name; the later full name leads to the same module index.
    EXPECT_THAT(ModuleNames(), ElementsAre("Main", "System", "SysUtils", "Later", "System.SysUtils"));
    EXPECT_EQ(Context->Modules->GetModule(4)->ModuleIndex, 2);
    EXPECT_EQ(ListObjectToInt(Module("Later").InterfaceUses.GetObject(1)), 2);
    EXPECT_EQ(LocToStr({2, 0}), "System.SysUtils(1)");
}

TEST_F(ModuleDriverTest, UnitGivenWithAPath) {
    Folder.Write("prj/Main.dpr", "program Main;\nuses X in '..\\src\\X.pas';\nbegin\nend.\n");
    Folder.Write("src/X.pas", "unit X;\ninterface\n{$I defs.inc}\nimplementation\nend.\n");
    Folder.Write("src/defs.inc", "const C = 1;");
    TSourceModule &main = MainModule("prj/Main.dpr");
    main.Process();
    TSourceModule &x = Module("X");
    EXPECT_EQ(x.GivenFileName, Folder / "src/X.pas");
    EXPECT_TRUE(x.Loaded);
    EXPECT_THAT(Texts(x.Files), ElementsAre(Folder / "src/X.pas", Folder / "src/defs.inc"));
    EXPECT_EQ(x.SearchFolders[x.SearchFolders.GetCount() - 1], Folder / "src");
}

TEST_F(ModuleDriverTest, ErrorsAndMissingUnits) {
    Folder.Write("Main.dpr", "program Main;\nuses Missing, A;\nbegin\nend.\n");
    Folder.Write("A.pas", "unit A;\ninterface\n@error E\nimplementation\nend.\n");
    EXPECT_EQ(RaisedText<EParserError>([&] { Run("Main.dpr"); }), "E in A");
    EXPECT_FALSE(Module("Missing").Loaded);

    Restart();
    Folder.Write("Main.dpr", "program Main;\nuses A;\nbegin\nend.\n");
    Folder.Write("A.pas", "unit A;\ninterface\n{ cut off here");
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Run("Main.dpr"); }), "Syntax error at row 3 in A");

    Restart();
    Folder.Write("Main.dpr", "program Main;\nuses A;\nbegin\nend.\n");
    Folder.Write("A.pas", std::string("\x7F"
                                      "ELF\x02\x01\x01\0\0\0",
                                      10));
    EXPECT_EQ(RaisedText<EOwnHandledError>([&] { Run("Main.dpr"); }),
              "Cannot read " + Folder / "A.pas" + ": it is not a text file (NUL byte at row 1)");
}

TEST_F(ModuleDriverTest, ReportedModulesAndExcludedFolders) {
    Folder.Write("Main.dpr", "program Main;\nuses A, B, C;\nbegin\nend.\n");
    Folder.Write("lib/A.pas", UnitText("A"));
    Folder.Write("lib/sub/B.pas", UnitText("B"));
    Folder.Write("other/C.pas", UnitText("C"));
    Context->SearchPath = Folder / "lib" + ";;" + Folder / "lib/sub" + ";" + Folder / "other";
    Context->IdExcludedFolders.AddObject(Folder / "lib", SubfoldersMarkerObject());
    Context->IdExcludedFolders.Add(Folder / "other/*.pas");
    Run("Main.dpr");
    EXPECT_TRUE(Module("Main").Reported);
    for (const char *name : {"A", "B", "C"}) {
        EXPECT_TRUE(Module(name).Loaded) << name;
        EXPECT_FALSE(Module(name).Reported) << name;
        // Units that are not documented are parsed down to their interface only.
        EXPECT_FALSE(Module(name).ImplementationParsed) << name;
    }
}

} // namespace
} // namespace tav
