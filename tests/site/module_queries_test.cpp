// Module queries over an analysed project, folder-list texts and the two HTML helpers.
#include <gtest/gtest.h>

#include "model/element_classes.h"
#include "site/module_queries.h"
#include "site/site_test_support.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {
namespace {

TEST(ModuleQueriesTest, DescribeFolderList) {
    const struct {
        const char *In, *Out;
    } cases[] = {
        {"", ""},
        {"a<+>;b", "a (and subfolders);b;"},
        {"a<+>rest;b", "a (and subfolders);b;"},
        {"c:\\x;", "c:\\x;"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DescribeFolderList(c.In), c.Out) << c.In;
}

TEST(ModuleQueriesTest, AnchorLinkAndPadding) {
    EXPECT_EQ(AnchorLink("1A.htm", "a<b", true, ""), "<a href=\"1A.htm\">a&lt;b</a>");
    EXPECT_EQ(AnchorLink("1A.htm", "<b>x</b>", false, "U.T"), "<a href=\"1A.htm\" title=\"U.T\"><b>x</b></a>");
    EXPECT_EQ(NbspPadding(-3), "");
    EXPECT_EQ(NbspPadding(0), "");
    EXPECT_EQ(NbspPadding(2), "&nbsp;&nbsp;");
}

class ModuleQueriesProjectTest : public ::testing::Test {
protected:
    testing::TAnalysedProject Project{{
        {"Main.dpr", "program Main;\nuses A, C;\nbegin\n  A.Run;\nend.\n"},
        {"A.pas", "unit A;\ninterface\nuses B;\nprocedure Run;\nimplementation\nuses C;\n"
                  "procedure Run; begin C.Go; end;\ninitialization\nfinalization\nend.\n"},
        {"B.pas", "unit B;\ninterface\nimplementation\nend.\n"},
        {"C.pas", "unit C;\ninterface\nprocedure Go;\nimplementation\nprocedure Go; begin end;\nend.\n"},
    }};
    TSourceModule &Module(const char *name) { return *Project.Handler->Context().Modules->FindByName(name); }

};

TEST_F(ModuleQueriesProjectTest, ModuleElementsAndBlocks) {
    ASSERT_EQ(Project.Handler->Context().Modules->GetCount(), 5);
    EXPECT_EQ(FindModuleElement(7), nullptr);
    TAbsElement *main = FindModuleElement(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetName(), "Main");
    TAbsElement *a = GetModuleElement(Module("A"), *Project.Handler->Context().IdLists[ilModules]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, FindModuleElement(Module("A").ModuleIndex));
    EXPECT_TRUE(HasMainBlock(main));
    EXPECT_FALSE(HasMainBlock(a));
    EXPECT_TRUE(HasInitializationBlock(a));
    EXPECT_TRUE(HasFinalizationBlock(a));
    EXPECT_FALSE(HasInitializationBlock(main));
}

TEST_F(ModuleQueriesProjectTest, UnitUsageAndUsesBetweenReportedModules) {
    TSourceModule &a = Module("A");
    const int b = Module("B").ModuleIndex, c = Module("C").ModuleIndex;
    EXPECT_EQ(GetUnitUsage(0, a), 1);
    EXPECT_EQ(GetUnitUsage(c, a), 2);  // used from the implementation only
    EXPECT_EQ(GetUnitUsage(b, a), 0);  // listed, never used
    EXPECT_TRUE(IsUsedByReportedModule(FindModuleElement(c)));
    EXPECT_FALSE(IsUsedByReportedModule(FindModuleElement(b)));
    EXPECT_TRUE(UsesReportedModule(FindModuleElement(a.ModuleIndex)));
    EXPECT_FALSE(UsesReportedModule(FindModuleElement(c)));
    EXPECT_TRUE(IsUsedByReportedModule(FindModuleElement(a.ModuleIndex)));

    // A unit in both lists, unused through the interface entry and used through the implementation one.
    a.ImplementationUses.AddObject("B", IntToListObject(b));
    a.ImplementationUsesUsage.push_back(IntToListObject(2));
    EXPECT_EQ(GetUnitUsage(b, a), 2);
}

TEST_F(ModuleQueriesProjectTest, ResetModuleMarksClearsTheVisitFlags) {
    TAbsElement *main = FindModuleElement(0);
    main->SetFlag1(true);
    main->SetFlag2(true);
    main->SetFlag3(true);
    ResetModuleMarks();
    EXPECT_FALSE(main->HasFlag(TElementFlag::Flag1));
    EXPECT_FALSE(main->IsFlag2());
    EXPECT_FALSE(main->HasFlag(TElementFlag::Flag3));
}

} // namespace
} // namespace tav
