// Test support for the source modules: an analysis context with a directive handler, a temporary project
// folder, and a fake parser that reads headings and uses clauses line by line and logs its phases.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/platform_test_support.h"
#include "foundation/string_list.h"
#include "foundation/string_loc_array.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_pools.h"
#include "source/directive_handler.h"
#include "source/module_parser.h"
#include "source/namespace_handler.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav::test_support {

inline std::vector<std::string> Texts(const TStringList &list) {
    std::vector<std::string> texts;
    for (const TStringItem &item : list)
        texts.push_back(item.Text);
    return texts;
}

// The phases the fake parsers ran, in order: "uses A", "impluses A", "intf A", "impl A".
inline std::vector<std::string> &ParserLog() {
    static std::vector<std::string> log;
    return log;
}

// Reads "program X;" / "unit X;" headings and one-line "uses A, B in 'b.pas';" clauses. A line holding
// "@error E" makes the interface parse raise the syntax error "E".
class TFakeParser final : public IModuleParser {
public:
    explicit TFakeParser(TSourceModule &module) : FModule(module) {}

    void SetReported(bool) override {}
    void ScanUses(const TCodeLines &lines, bool interfacePart, bool, bool) override {
        int implementation = -1;
        for (int i = 0; i < lines.GetCount(); ++i)
            if (Word(lines.GetLine(i), 0) == "implementation") implementation = i;
        if (interfacePart) {
            ParserLog().push_back("uses " + FModule.Name);
            for (int i = 0; i < lines.GetCount(); ++i) {
                std::string first = Word(lines.GetLine(i), 0);
                if (first.empty()) continue;
                FProgram = first == "program";
                FLibrary = first == "library";
                FPackage = first == "package";
                break;
            }
            Add(FModule.InterfaceUses, &FModule.InterfaceUsesLines, FModule.InterfaceUsesNames, "System", -1);
            ReadUses(lines, 0, implementation < 0 ? lines.GetCount() : implementation, true);
        } else {
            ParserLog().push_back("impluses " + FModule.Name);
            if (implementation < 0) throw EOwnHandledError("Implementation expected in " + FModule.Name);
            ReadUses(lines, implementation, lines.GetCount(), false);
        }
    }
    void ParseModuleInterface(const TCodeLines &lines, TModIndex, bool, bool) override {
        ParserLog().push_back("intf " + FModule.Name);
        for (int i = 0; i < lines.GetCount(); ++i) {
            std::size_t at = lines.GetLine(i).find("@error ");
            if (at != std::string::npos) throw EParserError(std::string(lines.GetLine(i).substr(at + 7)));
        }
    }
    void ParseImplementation(const TCodeLines &) override { ParserLog().push_back("impl " + FModule.Name); }
    void FreeStatementBuf() override {}
    bool IsProgram() const override { return FProgram; }
    bool IsLibrary() const override { return FLibrary; }
    bool IsPackage() const override { return FPackage; }
    int ImplementationLine() const override { return 0; }

private:
    static std::string Word(std::string_view line, std::size_t from) {
        std::size_t start = line.find_first_not_of(" ", from);
        if (start == std::string::npos) return {};
        std::size_t end = line.find_first_of(" ;,", start);
        return std::string(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    void Add(TStringList &uses, TStringList *lines, TStringList &names, const std::string &name, int line) {
        uses.AddObject(name, IntToListObject(-1));
        if (lines) lines->AddObject(std::to_string(line), IntToListObject(-1));
        names.Add(name);
    }
    void ReadUses(const TCodeLines &lines, int from, int to, bool interfacePart) {
        for (int i = from; i < to; ++i) {
            const std::string line(lines.GetLine(i));
            if (Word(line, 0) != "uses") continue;
            std::string rest = line.substr(line.find("uses") + 4);
            rest = rest.substr(0, rest.find(';'));
            std::size_t start = 0;
            while (start <= rest.size()) {
                std::size_t comma = rest.find(',', start);
                std::string entry =
                    rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                std::string name = Word(entry, 0);
                std::size_t quote = entry.find('\'');
                if (quote != std::string::npos) {
                    UnitInNames.Add(name);
                    UnitInPaths.Add(entry.substr(quote + 1, entry.rfind('\'') - quote - 1));
                }
                if (interfacePart)
                    Add(FModule.InterfaceUses, &FModule.InterfaceUsesLines, FModule.InterfaceUsesNames, name,
                        i);
                else
                    Add(FModule.ImplementationUses, &FModule.ImplementationUsesLines,
                        FModule.ImplementationUsesNames, name, i);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            return;
        }
    }

    TSourceModule &FModule;
    bool FProgram = false, FLibrary = false, FPackage = false;
};

// A build's context: analysis globals, a directive handler for a target, a project folder.
class ModuleTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ResetObjectPools();
        Context = std::make_unique<TAnalysisGlobals>();
        AnalysisGlobals = Context.get();
        Context->TargetCode = 119;
        Context->ExcludedFiles = "System.pas";
        UnitInNames.Clear();
        UnitInPaths.Clear();
        ParserLog().clear();
        SetModuleParserFactory([](TSourceModule &module) { return std::make_unique<TFakeParser>(module); });
        MakeHandler("", {"H+"});
    }
    void TearDown() override {
        SetModuleParserFactory(nullptr);
        Context.reset();
        Handler.reset();
        ResetObjectPools();
    }

    // A new build in the same project folder.
    void Restart() {
        TearDown();
        SetUp();
    }

    void MakeHandler(std::string_view defines, std::initializer_list<const char *> switches) {
        TStringList switchList(dupIgnore, true);
        for (const char *s : switches)
            switchList.Add(s);
        TDirectiveReportLists lists{&Undefined, &Defined, &FalseConds, &TrueConds, &Redefined, &Repeated};
        Handler = std::make_unique<TDirectiveHandler>(defines, switchList, "", lists);
    }

    std::string ProjectDir() const { return Folder.Path().string(); }

    // The main module of the file (relative to the project folder).
    TSourceModule &MainModule(const std::string &file) {
        std::string path = Folder / file;
        std::string ext = AsciiLowerCase(std::filesystem::path(file).extension().string());
        TModuleKind kind = ext == ".dpr"   ? TModuleKind::Program
                           : ext == ".dpk" ? TModuleKind::Package
                                           : TModuleKind::Unit;
        return *TSourceModule::Create(0, kind, Handler.get(), std::filesystem::path(file).stem().string(),
                                      path, std::filesystem::path(path).parent_path().string());
    }

    // A module named `name` whose store holds `lines` (with the file `file` as its own), not yet
    // pre-processed.
    TSourceModule &ModuleWithLines(const std::string &name, std::initializer_list<std::string> lines,
                                   const std::string &file = "/p/Unit1.pas") {
        TSourceModule &module = *TSourceModule::Create(1, TModuleKind::Unit, Handler.get(), name, file, "/p");
        module.Files.Add(file);
        module.FileCount = 1;
        int row = 0;
        for (const std::string &line : lines)
            module.Lines->AddLine(line, 0, row++, 0);
        return module;
    }

    // Processes the main module of the file.
    TSourceModule &Run(const std::string &mainFile) {
        TSourceModule &main = MainModule(mainFile);
        main.Process();
        return main;
    }
    TSourceModule &Module(const std::string &name) {
        TSourceModule *module = Context->Modules->FindByName(name);
        EXPECT_NE(module, nullptr) << name;
        return *module;
    }
    // Writes the unit `name` with the given interface and implementation uses.
    void Unit(const std::string &name, const std::string &intfUses = "", const std::string &implUses = "") {
        Folder.Write(name + ".pas", UnitText(name, intfUses, implUses));
    }
    static std::string UnitText(const std::string &name, const std::string &intfUses = "",
                                const std::string &implUses = "") {
        std::string text = "unit " + name + ";\ninterface\n";
        if (!intfUses.empty()) text += "uses " + intfUses + ";\n";
        text += "implementation\n";
        if (!implUses.empty()) text += "uses " + implUses + ";\n";
        return text + "end.\n";
    }

    std::vector<std::string> ModuleNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < Context->Modules->GetCount(); ++i)
            names.push_back(Context->Modules->GetModuleName(i));
        return names;
    }

    TTempFolder Folder;
    std::unique_ptr<TAnalysisGlobals> Context;
    std::unique_ptr<TDirectiveHandler> Handler;
    TStringList Undefined, Defined, FalseConds, TrueConds;
    TStringLocArray Redefined{true}, Repeated{true};
};

} // namespace tav::test_support
