// Resolution checked against annotated sources: every folder under fixtures/resolve is a small program
// whose comments mark declarations with `{@label}` and uses with `{#label}`. The analysis runs on the
// program, and each marked use must be a reference, on its line, to the element marked with its label.
//
// A declaration mark names the element declared on its line: the one whose name is the label (ignoring
// case), or, when the line declares several elements of other names, the one named after "=" in
// `{@label=Name}`. A use mark holds when the labelled element has a reference on the mark's line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/code_element.h"
#include "model/debug_texts.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

const fs::path ResolveFixtures = fs::path(TAV_FIXTURES_DIR) / "resolve";

// Marks that do not hold yet, as "<fixture>/<file>:<line> #<label>" for a use and "... @<label>" for a
// declaration. A mark listed here that holds fails the test too, so the list only ever shrinks.
const std::set<std::string> KnownFailures = {};

struct TMark {
    std::string File; // the name inside the fixture folder
    int Line = 0;     // 1-based
    std::string Label;
    std::string Name; // declarations: the element's name
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The marks of one source file, in line order.
void ReadMarks(const fs::path &file, std::vector<TMark> &declarations, std::vector<TMark> &uses) {
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        for (std::size_t at = line.find('{'); at != std::string::npos; at = line.find('{', at + 1)) {
            if (at + 1 >= line.size() || (line[at + 1] != '@' && line[at + 1] != '#')) continue;
            const std::size_t end = line.find('}', at);
            if (end == std::string::npos) break;
            TMark mark{file.filename().string(), number, line.substr(at + 2, end - at - 2), {}};
            if (line[at + 1] == '#') {
                uses.push_back(mark);
                continue;
            }
            const std::size_t eq = mark.Label.find('=');
            mark.Name = eq == std::string::npos ? mark.Label : mark.Label.substr(eq + 1);
            if (eq != std::string::npos) mark.Label.resize(eq);
            declarations.push_back(mark);
        }
    }
}

// Every element of the model with its references, predefined ones included.
std::vector<const TAbsBaseElement *> AllElements(const TAnalysisGlobals &context) {
    std::vector<const TAbsBaseElement *> elements;
    for (int list = 0; list < IdListCount; ++list) {
        if (!context.IdLists[list]) continue;
        const TIdList &items = *context.IdLists[list];
        for (int i = 0; i < items.GetCount(); ++i)
            if (const auto *e = As<TAbsBaseElement>(items.GetItem(i))) elements.push_back(e);
    }
    return elements;
}

bool HasOwnRefAt(const TAbsBaseElement *e, TLoc loc) {
    for (int i = 0; i < e->GetRefCount(); ++i)
        if (e->Refs->GetItem(i).Loc == loc) return true;
    return false;
}

// The member a field or property instance stands for; nil for other elements.
const TAbsBaseElement *InstanceMember(const TAbsBaseElement *e) {
    if (const auto *field = As<TPascalFieldInstance>(e)) return field->StrucField;
    if (const auto *prop = As<TPascalPropertyInstance>(e)) return prop->Prop;
    return nullptr;
}

// A use of V.F is recorded on the instance of F that belongs to V: it counts as a use of F.
bool HasRefAt(const TAbsBaseElement *e, TLoc loc, const std::vector<const TAbsBaseElement *> &elements) {
    if (HasOwnRefAt(e, loc)) return true;
    for (const TAbsBaseElement *instance : elements)
        if (InstanceMember(instance) == e && HasOwnRefAt(instance, loc)) return true;
    return false;
}

std::string Describe(const TAbsBaseElement *e) {
    std::string text = OwnerQualifiedDebugName(e) + " [" + e->ClassName() + "]";
    const TLoc loc = e->DeclBegins;
    if (IsLocNone(loc)) return text + " (predefined)";
    return text + " (" + ElemModuleName(e) + ":" + std::to_string(loc.Line + 1) + ")";
}

// Runs the analysis of one fixture folder and returns its failures, one line each.
std::vector<std::string> CheckFixture(const std::string &fixture) {
    const fs::path folder = ResolveFixtures / fixture;
    std::vector<TMark> declarations, uses;
    std::string mainFile;
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path &file : files) {
        const std::string ext = Lower(file.extension().string());
        if (ext == ".dpr") mainFile = file.string();
        if (ext == ".dpr" || ext == ".pas") ReadMarks(file, declarations, uses);
    }
    std::vector<std::string> failures;
    if (mainFile.empty()) return {"no program file"};

    UseCodeParserForModules();
    TCodeHandler handler;
    TParserOptions options;
    options.Path = mainFile;
    options.SearchDirs = folder.string();
    std::string config;
    try {
        handler.Prepare("", config, options);
        handler.Parse();
    } catch (const std::exception &error) {
        SetModuleParserFactory(nullptr);
        return {std::string("analysis failed: ") + error.what()};
    }
    SetModuleParserFactory(nullptr);
    const TAnalysisGlobals &context = handler.Context();

    std::map<std::string, TModIndex> modules; // file name -> module
    for (int i = 0; i < context.Modules->GetCount(); ++i) {
        const TSourceModule *module = context.Modules->GetModule(i);
        if (module && module->Loaded && module->Files.GetCount() > 0)
            modules[fs::path(module->Files.Get(0)).filename().string()] = i;
    }
    auto locOf = [&](const TMark &mark) {
        const auto found = modules.find(mark.File);
        return found == modules.end() ? LocNone : MakeLoc(found->second, mark.Line - 1);
    };
    auto where = [&](const TMark &mark) { return fixture + "/" + mark.File + ":" + std::to_string(mark.Line); };

    const std::vector<const TAbsBaseElement *> elements = AllElements(context);
    std::map<std::string, const TAbsBaseElement *> labelled;
    for (const TMark &mark : declarations) {
        const TLoc loc = locOf(mark);
        const TAbsBaseElement *found = nullptr;
        for (const TAbsBaseElement *e : elements)
            if ((e->DeclBegins == loc || e->GetDefinitionLoc() == loc) && Lower(e->GetName()) == Lower(mark.Name))
                found = e;
        const std::string key = where(mark) + " @" + mark.Label;
        const bool known = KnownFailures.count(key) != 0;
        if (found && known) failures.push_back(key + ": declared now; take it off the known failures");
        if (!found && !known) failures.push_back(key + ": no element " + mark.Name + " declared here");
        if (!found) continue;
        if (!labelled.emplace(mark.Label, found).second)
            failures.push_back(where(mark) + " @" + mark.Label + ": label used twice");
    }
    for (const TMark &mark : uses) {
        const std::string key = where(mark) + " #" + mark.Label;
        const auto target = labelled.find(mark.Label);
        const bool known = KnownFailures.count(key) != 0;
        if (target == labelled.end()) {
            if (!known) failures.push_back(key + ": no declaration has this label");
            continue;
        }
        const TLoc loc = locOf(mark);
        const bool resolved = HasRefAt(target->second, loc, elements);
        if (resolved && known) failures.push_back(key + ": resolves now; take it off the known failures");
        if (resolved || known) continue;
        std::string elsewhere;
        const std::string name = Lower(target->second->GetName());
        for (const TAbsBaseElement *e : elements)
            if (e != target->second && InstanceMember(e) != target->second && Lower(e->GetName()) == name &&
                HasOwnRefAt(e, loc))
                elsewhere += (elsewhere.empty() ? "" : ", ") + Describe(e);
        failures.push_back(key + (elsewhere.empty() ? ": missing" : ": resolved elsewhere, to " + elsewhere));
    }
    return failures;
}

std::vector<std::string> FixtureNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(ResolveFixtures, error))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ResolutionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ResolutionTest, EveryMarkedUseReachesItsDeclaration) {
    const std::vector<std::string> failures = CheckFixture(GetParam());
    std::ostringstream text;
    for (const std::string &failure : failures)
        text << "  " << failure << "\n";
    EXPECT_TRUE(failures.empty()) << GetParam() << ":\n" << text.str();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ResolutionTest, ::testing::ValuesIn(FixtureNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

TEST(ResolutionFixturesTest, EveryFixtureHasMarkedUses) {
    const std::vector<std::string> names = FixtureNames();
    ASSERT_FALSE(names.empty());
    for (const std::string &name : names) {
        std::vector<TMark> declarations, uses;
        for (const auto &entry : fs::directory_iterator(ResolveFixtures / name))
            ReadMarks(entry.path(), declarations, uses);
        EXPECT_FALSE(uses.empty()) << name;
    }
}

} // namespace
} // namespace tav

