// A small project written into a temporary folder and analysed by the driver, with the XML data file
// of the analysis at hand: the fixture of the comment, module-query and data-file tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "foundation/platform_test_support.h"
#include "model/analysis_globals.h"
#include "model/element_lists.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "project/project_options.h"
#include "site/project_xml.h"
#include "site/xml_stream_writer.h"
#include "site/xml_test_support.h"

namespace tav::testing {

// The row (from 0) of the first line of `text` that holds `marker`.
inline int RowOf(std::string_view text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    int row = 0;
    for (std::size_t i = 0; i < at && i < text.size(); ++i)
        row += text[i] == '\n';
    return row;
}

class TAnalysedProject {
public:
    // `files` maps paths relative to the project folder to their text; the first ".dpr" is the main file.
    explicit TAnalysedProject(const std::map<std::string, std::string> &files, TParserOptions options = Defaults()) {
        UseCodeParserForModules();
        options.SearchDirs = InFolder(options.SearchDirs);
        options.IdExcludeDirs = InFolder(options.IdExcludeDirs);
        for (const auto &[name, text] : files) {
            Folder.Write(name, text);
            if (options.Path.empty() && name.ends_with(".dpr")) options.Path = Folder / name;
        }
        std::string config;
        Handler = std::make_unique<TCodeHandler>();
        Handler->Prepare("", config, options);
        Handler->Parse();
    }
    ~TAnalysedProject() {
        Handler.reset();
        SetModuleParserFactory(nullptr);
    }

    static TParserOptions Defaults() {
        TParserOptions options;
        options.TargetCode = 119;
        options.ProjSettingsMode = false;
        options.IdExcludeDirs.clear();
        return options;
    }

    // The ";"-separated folders relative to the project folder made absolute.
    std::string InFolder(std::string_view folders) const {
        std::string result;
        for (std::size_t start = 0; start < folders.size();) {
            std::size_t end = folders.find(';', start);
            if (end == std::string_view::npos) end = folders.size();
            if (end > start) {
                if (!result.empty()) result += ';';
                result += Folder / std::string(folders.substr(start, end - start));
            }
            start = end + 1;
        }
        return result;
    }

    // The first element of the list with the name (without regard to case).
    TAbsElement *Find(TIdListIndex list, std::string_view name) const {
        const TIdList &elements = *Handler->Context().IdLists[list];
        for (int i = 0; i < elements.GetCount(); ++i) {
            TAbsElement *e = elements.GetItem(i);
            if (e && SameTextAscii(e->GetName(), name)) return e;
        }
        return nullptr;
    }

    // The data file of the analysis written with the options (sorted lists, as a build writes it).
    std::string WriteXml(const TDsProjectOptions &options, TProjectXmlOutput *output = nullptr) {
        Handler->SortElementLists();
        TXmlStreamWriter writer(true, true, TTextEncoding::Utf8);
        TProjectXmlOutput local;
        TProjectXmlParams params;
        params.ProjectName = "P";
        params.OutputFolder = Folder / "out";
        WriteProjectXml(*Handler, writer, params, options, output ? *output : local);
        return writer.Bytes();
    }

    test_support::TTempFolder Folder;
    std::unique_ptr<TCodeHandler> Handler;
};

} // namespace tav::testing
