#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/string_helpers.h"
#include "source/module_test_support.h"

namespace tav {
namespace {

using test_support::ModuleTestBase;
using test_support::Texts;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class UnitScopesTest : public ModuleTestBase {
protected:
    TNamespaceHandler &Scopes() { return *Context->NamespaceHandler; }
    void AddModule(const std::string &name) {
        TSourceModule::Create(1, TModuleKind::Unit, Handler.get(), name, "", "/p");
    }
};

TEST_F(UnitScopesTest, CandidatesInOrderOfScopes) {
    struct Case {
        const char *unitScope;
        const char *defaults;
        const char *namespaces;
        const char *name;
        std::vector<std::string> candidates;
    } cases[] = {
        {"", "", "System;Winapi", "SysUtils", {"SysUtils", "System.SysUtils", "Winapi.SysUtils"}},
        {"Vcl", "Data", "System", "Forms", {"Forms", "Vcl.Forms", "Data.Forms", "System.Forms"}},
        // The same scope as default namespace and namespace adds one candidate.
        {"", "System", "System;Winapi", "Classes", {"Classes", "System.Classes", "Winapi.Classes"}},
        // A qualified name whose rest is no known module is looked for first as written.
        {"", "", "System", "System.Types", {"System.Types", "System.System.Types"}},
    };
    for (const Case &c : cases) {
        Scopes().UnitScope = c.unitScope;
        Scopes().DefaultNamespace.Clear();
        Scopes().Namespaces.Clear();
        SplitSemicolonList(c.defaults, Scopes().DefaultNamespace, true);
        SplitSemicolonList(c.namespaces, Scopes().Namespaces, true);
        bool known = true;
        int index = -1;
        Scopes().ResolveUnitName(c.name, known, index);
        EXPECT_FALSE(known) << c.name;
        EXPECT_THAT(Texts(Scopes().GetCandidates()), ElementsAreArray(c.candidates)) << c.name;
    }
}

TEST_F(UnitScopesTest, KnownModulesEndTheResolution) {
    AddModule("Main");
    AddModule("System.Classes");
    AddModule("Types");
    SplitSemicolonList("System;Winapi", Scopes().Namespaces, true);
    bool known = false;
    int index = -1;
    // A candidate that is a module already.
    Scopes().ResolveUnitName("classes", known, index);
    EXPECT_TRUE(known);
    EXPECT_EQ(index, 1);
    EXPECT_THAT(Texts(Scopes().GetCandidates()), ElementsAre("classes"));
    // A scope-qualified name whose rest is a module: no candidates at all.
    Scopes().ResolveUnitName("System.Types", known, index);
    EXPECT_TRUE(known);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(Texts(Scopes().GetCandidates()).empty());
}

TEST_F(UnitScopesTest, ScopesAndNames) {
    Scopes().UnitScope = "Vcl";
    SplitSemicolonList("System;Winapi", Scopes().Namespaces, true);
    EXPECT_TRUE(Scopes().IsScope("vcl"));
    EXPECT_TRUE(Scopes().IsScope("WINAPI"));
    EXPECT_FALSE(Scopes().IsScope("Data"));
    EXPECT_EQ(Scopes().GetNamespacesText(), "System;Winapi");
    EXPECT_EQ(ExtractScopeName("System.Win.Registry"), "System.Win");
    EXPECT_EQ(ExtractScopeName("Forms"), "Forms");
    EXPECT_TRUE(IsDottedName("A.B"));
    EXPECT_FALSE(IsDottedName("AB"));
}

} // namespace
} // namespace tav
