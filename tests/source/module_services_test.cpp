#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/source_locator.h"
#include "source/location_helpers.h"
#include "source/module_test_support.h"

namespace tav {
namespace {

using test_support::ModuleTestBase;
using test_support::Texts;
using ::testing::ElementsAre;

class ModuleServicesTest : public ModuleTestBase {
protected:
    // Main (0) and System (1) first, then a pre-processed unit at index 2.
    TSourceModule &Unit(std::initializer_list<std::string> lines) {
        TSourceModule::Create(0, TModuleKind::Program, Handler.get(), "Main", "/p/Main.dpr", "/p");
        TSourceModule::Create(1, TModuleKind::Unit, Handler.get(), "System", "", "/p");
        TSourceModule &module = ModuleWithLines("Unit1", lines);
        module.Reported = true;
        module.Lines->Preprocess();
        return module;
    }
};

TEST_F(ModuleServicesTest, LocationTexts) {
    EXPECT_EQ(ModuleName(1), "System");
    TSourceModule &module = Unit({"a;", "b;", "c;"});
    module.Files.Add("/p/defs.inc");
    module.Lines->AddLine("i;", 1, 2, 0);
    module.Lines->AddLine("j;", 7, 0, 0);
    struct Case {
        TLoc loc;
        const char *text;
        const char *shortName;
    } cases[] = {
        {LocNone, "<undefined>", ""},  {{2, -1}, "<undefined>", "Unit1"},      {{1, 5}, "<System>", "System"},
        {{2, 1}, "Unit1(2)", "Unit1"}, {{2, 3}, "/p/defs.inc(3)", "defs.inc"}, {{2, 4}, "?\?\?(1)", "?\?\?"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LocToStr(c.loc), c.text) << c.text;
        EXPECT_EQ(LocShortSourceName(c.loc), c.shortName) << c.text;
    }
    EXPECT_EQ(LocFilePath({2, 0}), "/p/Unit1.pas");
    EXPECT_EQ(LocFilePath({2, 4}), "???");
    EXPECT_EQ(LocSourceName({2, 3}), "/p/defs.inc");
    EXPECT_EQ(LocLineText({2, 1}), "b;");
    EXPECT_EQ(ModuleName(2), "Unit1");
    EXPECT_EQ(LocFileFormat({2, 0}), "ANSI");
    EXPECT_EQ(module.LineIndexOfRow(2), 2);
}

TEST_F(ModuleServicesTest, ReportedLocations) {
    Unit({"a;"});
    TSourceModule &hidden = *TSourceModule::Create(1, TModuleKind::Unit, Handler.get(), "Hidden", "", "/p");
    hidden.Reported = false;
    EXPECT_TRUE(IsLocReported({2, 0}));
    EXPECT_FALSE(IsLocExcluded({2, 0}));
    EXPECT_FALSE(IsLocReported({3, 0}));
    EXPECT_FALSE(IsLocReported(LocNone));
    EXPECT_FALSE(IsLocReported({1, 0}));
    EXPECT_TRUE(IsLocExcluded({1, 0}));
    EXPECT_TRUE(IsLocReportSuppressed({9, 0}, 4, 0));
    EXPECT_FALSE(IsLocReportSuppressed({2, 0}, 4, 0));
    EXPECT_TRUE(IsLocExcludedFromReport({3, 0}, 0, 0));
    EXPECT_FALSE(IsLocExcludedFromReport({2, 0}, 4, 0));
    EXPECT_TRUE(IsModuleReported(2));
    EXPECT_FALSE(IsModuleReported(-1));
}

TEST_F(ModuleServicesTest, CommentsAroundADeclaration) {
    TSourceModule &module = Unit({"{ far away }", "", "// first", "/// second", "", "procedure P; // on it",
                                  "// inside", "end;", "", "// below", "x;"});
    EXPECT_EQ(module.GetComment(5, 7, false, true, false, "/@*", ""),
              " first\r\n second\r\n\r\n on it\r\n inside\r\n");
    EXPECT_EQ(LocComment({2, 5}, {2, 7}, false, false, true, "", ""), " on it\r\n inside\r\n below\r\n");
    EXPECT_EQ(module.GetComment(5, 5, false, true, false, "", "/ SEC;XYZ"), " first\r\n\r\n on it\r\n");
    EXPECT_EQ(CleanCommentLine("/x", "/@*", ""), "x");
    EXPECT_EQ(CleanCommentLine(" x", "/@*", ""), " x");
    EXPECT_EQ(CleanCommentLine("@/*x", "/@*", ""), "/*x");
    EXPECT_EQ(CleanCommentLine("/@*x", "/@*", ""), "x");
}

TEST_F(ModuleServicesTest, TodoComments) {
    TSourceModule &module =
        Unit({"// TODO: fix", "x := 1; { todo: a }", "// see TODO: x", "// TODO:", "// TODO:x", "/// DONE b",
              "{ a } x; { TODO: second }", "(* TODO: star *)", "// TODO fix"});
    TStringList list;
    module.CollectTodoComments(list);
    EXPECT_THAT(Texts(list), ElementsAre("TODO: fix", "todo: a", "TODO:x", "TODO: second", "TODO: star"));
    EXPECT_EQ(ListObjectToInt(list.GetObject(1)), 1);
    EXPECT_EQ(ListObjectToInt(list.GetObject(3)), 6);
}

TEST_F(ModuleServicesTest, FileStampsAndRelease) {
    TSourceModule &module = Unit({"a;"});
    std::string file = Folder.Write("Unit1.pas", "unit Unit1;");
    module.Files.Put(0, file);
    module.Files.Add(Folder / "gone.inc");
    module.ResourceFiles.Add(Folder / "gone.res");
    module.RecordFileStamps();
    EXPECT_EQ(module.FileSizes[0], 11);
    EXPECT_GT(module.FileAges[0], 0);
    EXPECT_EQ(module.FileSizes[1], -1);
    EXPECT_EQ(module.FileAges[1], -1);
    EXPECT_EQ(module.ResourceFileSizes[0], -1);
    module.ReleaseParser();
    EXPECT_EQ(module.Parser, nullptr);
    EXPECT_EQ(module.ParserRefs, nullptr);
    TSourceModule &system = *Context->Modules->GetModule(1);
    system.ReleaseParser();
    EXPECT_NE(system.Parser, nullptr);
    EXPECT_EQ(system.ParserRefs, nullptr);
}

} // namespace
} // namespace tav
