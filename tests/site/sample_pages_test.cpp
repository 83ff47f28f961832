// The program-made HTML of the sample project (examples/Inventory): the listing of every documented
// module with links, ids and highlights, and its uses, used-by and form diagrams are balanced and use
// only the classes the templates style.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "foundation/platform_test_support.h"
#include "foundation/string_helpers.h"
#include "foundation/string_list.h"
#include "model/analysis_globals.h"
#include "model/element_classes.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/project_options.h"
#include "site/hierarchies.h"
#include "site/html_test_support.h"
#include "site/module_queries.h"
#include "site/project_xml.h"
#include "site/source_listing.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

const std::string SampleProject =
    (fs::path(TAV_FIXTURES_DIR).parent_path().parent_path() / "examples" / "Inventory" / "Inventory.twk").string();

std::string PageLink(const TCodeHandler &handler, const TAbsElement *e) {
    return AnchorLink(ElementIdText(e) + ".htm", e->GetName(), true, HtmlEscape(handler.GetFullName(e)));
}

TEST(SamplePagesTest, ListingsAndDiagramsAreBalancedAndUseKnownClasses) {
    test_support::THomeSandbox home;
    UseCodeParserForModules();
    TDsProjectOptionsHandler project(SampleProject, false);
    project.Load();
    TCodeHandler handler;
    std::string config = project.ParserOptions.BuildConfig;
    handler.Prepare(SampleProject, config, project.ParserOptions);
    handler.Parse();
    handler.SortElementLists();

    // Identifiers resolve by name to the first declared element of that name; linked kinds get a link.
    std::map<std::string, TAbsElement *> byName;
    for (TIdListIndex list : {ilModules, ilTypes, ilProcedures, ilFunctions, ilConstants, ilVariables, ilFields,
                              ilProperties, ilStrucProcedures, ilStrucFunctions, ilConstructors})
        for (int i = 0; i < handler.Context().IdLists[list]->GetCount(); ++i) {
            TAbsElement *e = handler.Context().IdLists[list]->GetItem(i);
            if (e) byName.emplace(AsciiLowerCase(e->GetName()), e);
        }
    const TLinkResolver resolver = [&](std::string &link, std::string_view id, const TAbsElement *, TAbsElement *&found,
                                       TLoc) {
        const auto it = byName.find(AsciiLowerCase(id));
        if (it == byName.end()) return;
        found = it->second;
        if (IsA<TAbsSubprog>(found) || IsA<TPascalType>(found)) link = PageLink(handler, found);
    };
    const TLinkMaker linkMaker = [&](std::string &html, const TAbsElement *e) { html = PageLink(handler, e); };

    TSourceListingOptions options;
    options.SourceListing = true;
    options.HiLiUnusedIds = true;
    options.HiLiExposedIds = true;
    const std::set<std::string> known = {"Kw",  "Id", "Const", "XId", "EId", "Num",    "Str",
                                         "Cmt", "Def", "Uh",   "Ln",  "No",  "HierId", "HierIdEmp"};
    std::set<std::string> seen;
    int listed = 0, diagrams = 0;
    const TSourceModuleList &modules = *handler.Context().Modules;
    for (int m = 0; m < modules.GetCount(); ++m) {
        const TSourceModule *module = modules.GetModule(m);
        if (!module || !module->Reported || module->Files.GetCount() == 0) continue;
        SCOPED_TRACE(module->Name);
        TAbsElement *unit = GetModuleElement(*module, *handler.Context().IdLists[ilModules]);
        ASSERT_NE(unit, nullptr);
        TStringList lines;
        lines.LoadFromFile(module->Files.Get(0));
        THtmlCodeStream stream(true, true, true, module);
        WriteSourceListing(lines, unit, stream, resolver, module, module->ModuleIndex, 0, options, false);
        EXPECT_EQ(testing::HtmlBalanceProblem(stream.Text(), true), "");
        for (const std::string &c : testing::HtmlClasses(stream.Text()))
            seen.insert(c);
        ++listed;
        for (const std::string &html : {ModuleUsesHierarchy(unit, 0, linkMaker), ModuleUsedByHierarchy(unit, 2, linkMaker),
                                        FormHierarchy(unit, linkMaker, handler)}) {
            if (html == "-") continue;
            ++diagrams;
            EXPECT_EQ(testing::HtmlBalanceProblem(html, false), "");
            for (const std::string &c : testing::HtmlClasses(html))
                seen.insert(c);
        }
    }
    EXPECT_GE(listed, 6);
    EXPECT_GE(diagrams, 6);
    for (const std::string &c : seen)
        EXPECT_TRUE(known.contains(c)) << c;
    // The sample shows the common classes.
    for (const char *c : {"Kw", "Id", "Str", "Cmt", "Def", "Uh", "Ln", "HierId", "HierIdEmp"})
        EXPECT_TRUE(seen.contains(c)) << c;
    SetModuleParserFactory(nullptr);
}

} // namespace
} // namespace tav
