// A parse of one in-memory module by the code parser, in an analysis context for a chosen target with
// that target's predefined identifiers; what the parse made is shown as compact text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/string_list.h"
#include "model/analysis_globals.h"
#include "model/code_structures.h"
#include "model/element_classes.h"
#include "model/element_lists.h"
#include "model/element_pools.h"
#include "model/source_locator.h"
#include "parser/code_parser.h"
#include "parser/keywords.h"
#include "parser/text_source.h"
#include "predefined/predefined_builder.h"
#include "predefined/predefined_rebuild.h"
#include "source/code_lines.h"
#include "source/source_module.h"
#include "tests/parser/parser_fixture.h"

namespace tav::testing {

class CodeParserTest : public ::testing::Test {
protected:
    void TearDown() override {
        Parser.reset();
        SetSourceLocator(nullptr);
        Context.reset();
        AnalysisGlobals = nullptr;
        ResetObjectPools();
    }

    // Parses `text` as module `name` at `target`; a program when the text does not start with unit.
    TCodeParser &Parse(const std::string &text, int target = 20, bool isProgram = false,
                       const std::string &name = "Test") {
        Parser.reset();
        Context.reset();
        ResetObjectPools();
        Context = std::make_unique<TAnalysisGlobals>();
        AnalysisGlobals = Context.get();
        Context->TargetCode = static_cast<std::uint8_t>(target);
        Predefined().ElementRegistry.Clear();
        InitPredefinedIdentifiers(Context->IdLists);
        InitKeywordsForTarget(static_cast<std::uint8_t>(target));
        Text = text;
        Lines = std::make_unique<TMemoryLines>(name, Text);
        Locator = std::make_unique<TLinesLocator>(*Lines);
        SetSourceLocator(Locator.get());
        if (WithReportedModule) AddReportedModule(name);
        Parser = std::make_unique<TCodeParser>(name, TUsesClause{IntfUses, IntfLines, IntfNames, IntfUsage},
                                               TUsesClause{ImplUses, ImplLines, ImplNames, ImplUsage},
                                               TCodeStructures::Create());
        Parser->SetReported(true);
        TMemoryByteSource first(Text);
        Parser->ParseModuleInterface(first, 2, isProgram, false);
        if (!Parser->IsProgram && !Parser->IsLibrary && !Parser->IsPackage) {
            TMemoryByteSource second(Text);
            Parser->ParseImplementation(second, nullptr);
        }
        return *Parser;
    }

    // The build's modules 0 to 2, the parsed one (2) reported and holding the text's lines, so that the
    // findings recorded only at reported places are made.
    void AddReportedModule(const std::string &name) {
        for (int i = 0; i <= 2; ++i) {
            TSourceModule *m = TSourceModule::Create(1, TModuleKind::Unit, nullptr,
                                                     i == 2 ? name : "M" + std::to_string(i), "", "/p");
            if (i != 2) continue;
            m->Reported = true;
            std::size_t start = 0;
            for (int row = 0; start <= Text.size(); ++row) {
                const std::size_t end = std::min(Text.find('\n', start), Text.size());
                m->Lines->AddLine(Text.substr(start, end - start), 0, row, 0);
                start = end + 1;
            }
            m->Lines->Preprocess();
        }
    }
    bool WithReportedModule = false;

    // The number of the syntax error the text raises; 0 when it parses.
    int ErrorOf(const std::string &text, int target = 20, bool isProgram = false) {
        try {
            Parse(text, target, isProgram);
        } catch (const Exception &e) {
            std::smatch m;
            const std::string message = e.Message();
            if (std::regex_search(message, m, std::regex("#(\\d+)"))) return std::stoi(m[1]);
            ADD_FAILURE() << "no error number in: " << message;
            return -1;
        }
        return 0;
    }

    // One line per routine: name, code paths, and the marks that matter.
    std::string RoutineText(const TAbsSubprog *r) const {
        std::string s = r->GetName() + " paths=" + std::to_string(r->NumCodePaths);
        if (r->IsImplemented()) s += " impl";
        if (r->Overloads) s += " overloads=" + r->Overloads->GetName();
        return s;
    }
    TAbsSubprog *Routine(const std::string &name, int nth = 1) const {
        for (TAbsSubprog *r : Parser->Routines)
            if (r->GetName() == name && --nth == 0) return r;
        return nullptr;
    }
    // The 1-based rows of a location list.
    static std::vector<int> Rows(const ILocList &list) {
        std::vector<int> rows;
        for (int i = 0; list && i < list->GetCount(); ++i)
            rows.push_back(list->GetItem(i).Line + 1);
        return rows;
    }
    static std::vector<int> Rows(const std::vector<TLoc> &list) {
        std::vector<int> rows;
        for (TLoc loc : list)
            rows.push_back(loc.Line + 1);
        return rows;
    }

    // The names of the generic instances among the build's types, in the order they were made.
    std::vector<std::string> Instances() const {
        std::vector<std::string> names;
        const TIdList &types = *Context->IdLists[ilTypes];
        for (int i = 0; i < types.GetCount(); ++i)
            if (const auto *t = As<TAbsBaseElement>(types.GetItem(i)); t && t->IsGenericInstance())
                names.push_back(t->GetName());
        return names;
    }

    std::unique_ptr<TAnalysisGlobals> Context;
    std::unique_ptr<TCodeParser> Parser;
    std::string Text;
    std::unique_ptr<TMemoryLines> Lines;
    std::unique_ptr<TLinesLocator> Locator;
    TStringList IntfUses, IntfLines, IntfNames, ImplUses, ImplLines, ImplNames;
    std::vector<TListObject> IntfUsage, ImplUsage;
};

} // namespace tav::testing
