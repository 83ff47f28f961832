// A parse run through the driver on a small project: progress reports, a Stop during the parse, and an
// error that must reach the caller as itself even when a Stop is pending.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/platform_test_support.h"
#include "model/analysis_globals.h"
#include "parser/module_code_parser.h"
#include "project/code_handler.h"
#include "project/parser_options.h"
#include "project/progress.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {
namespace {

using test_support::TTempFolder;

// Records what a build reports; raises the Stop at the status report numbered StopAtStatus (from 1).
class TProgressRecorder final : public IProgress {
public:
    void StatusText(const std::string &text, const std::string &detail) override {
        Statuses.push_back(text + detail);
        if (++StatusCount == StopAtStatus) CancelRequested = true;
    }
    void LineProgress(int currentLine, int linesToAdd) override {
        Lines.emplace_back(currentLine, linesToAdd);
    }
    void DocumentsProgress(int, int) override {}
    void TimeLeft(int) override {}
    bool AskYesNo(const std::string &) override { return true; }
    void Warning(const std::string &) override {}

    std::vector<std::string> Statuses;
    std::vector<std::pair<int, int>> Lines;
    int StatusCount = 0;
    int StopAtStatus = -1;
};

class CodeHandlerParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseCodeParserForModules();
        Folder.Write("Main.dpr", "program Main;\nuses A;\nbegin\nend.\n");
        Folder.Write("A.pas", "unit A;\ninterface\nuses B;\nimplementation\nend.\n");
        Folder.Write("B.pas", "unit B;\ninterface\nimplementation\nend.\n");
        Options.TargetCode = 119;
        Options.Path = Folder / "Main.dpr";
        Options.ProjSettingsMode = false;
    }
    void TearDown() override {
        SetModuleParserFactory(nullptr);
        CancelRequested = false;
    }
    void Prepare(TCodeHandler &handler) {
        std::string config;
        handler.Prepare("", config, Options);
    }
    // The parse ends with "Cancelled by user", the Stop is cleared and the parse does not count as done.
    static void ParseExpectingCancel(TCodeHandler &handler) {
        try {
            handler.Parse();
            FAIL() << "no cancel";
        } catch (const ECancelled &error) {
            EXPECT_EQ(error.Message(), "Cancelled by user");
        }
        EXPECT_FALSE(CancelRequested);
        EXPECT_FALSE(handler.ParseCompleted());
    }
    static std::vector<std::string> ModuleNames(const TCodeHandler &handler) {
        std::vector<std::string> names;
        for (int i = 0; i < handler.Context().Modules->GetCount(); ++i)
            names.push_back(handler.Context().Modules->GetModuleName(i));
        return names;
    }

    TTempFolder Folder;
    TParserOptions Options;
    TProgressRecorder Recorder;
};

TEST_F(CodeHandlerParseTest, ParsesTheMainFileAndTheUnitsItReaches) {
    TCodeHandler handler(&Recorder);
    Prepare(handler);
    CancelRequested = true; // a Stop before the parse is forgotten
    handler.Parse();
    EXPECT_TRUE(handler.ParseCompleted());
    EXPECT_THAT(ModuleNames(handler), ::testing::ElementsAre("Main", "System", "A", "B"));
    EXPECT_FALSE(Recorder.Statuses.empty());
    ASSERT_FALSE(Recorder.Lines.empty());
    // The line display goes back to zero before the passes.
    EXPECT_EQ(Recorder.Lines.back(), std::make_pair(0, 0));
}

TEST_F(CodeHandlerParseTest, FilesParsedLimitsTheModulesThatAreRead) {
    // Main uses A, A uses B; A also uses C in its implementation.
    Folder.Write("A.pas", "unit A;\ninterface\nuses B;\nimplementation\nuses C;\nend.\n");
    Folder.Write("C.pas", "unit C;\ninterface\nimplementation\nend.\n");
    const struct {
        int FilesParsed;
        std::vector<std::string> Loaded;
    } rows[] = {
        {0, {"Main", "A", "B", "C"}},
        {1, {"Main", "A"}}, // the main file and the units it uses directly
        {2, {"Main"}},      // the main file only
    };
    for (const auto &row : rows) {
        Options.FilesParsed = static_cast<std::uint8_t>(row.FilesParsed);
        TCodeHandler handler(&Recorder);
        Prepare(handler);
        handler.Parse();
        EXPECT_TRUE(handler.ParseCompleted()) << row.FilesParsed;
        std::vector<std::string> loaded;
        const TSourceModuleList &modules = *handler.Context().Modules;
        for (int i = 0; i < modules.GetCount(); ++i)
            if (modules.IsModuleLoaded(i) && !modules.GetModule(i)->IsSystem)
                loaded.push_back(modules.GetModuleName(i));
        EXPECT_EQ(loaded, row.Loaded) << "FilesParsed " << row.FilesParsed;
    }
}

TEST_F(CodeHandlerParseTest, AStopDuringTheParseCancelsIt) {
    TCodeHandler handler(&Recorder);
    Prepare(handler);
    Recorder.StopAtStatus = 2;
    ParseExpectingCancel(handler);
    EXPECT_EQ(Recorder.Lines.back(), std::make_pair(0, 0));
}

// The real parser with two hooks: before a module's uses scan and after each part of it was parsed (a
// program has its one part).
class THookedParser final : public IModuleParser {
public:
    using THook = std::function<void(TSourceModule &)>;
    THookedParser(TSourceModule &module, THook beforeUses, THook afterPart)
        : FModule(module), FInner(module), FBeforeUses(std::move(beforeUses)),
          FAfterPart(std::move(afterPart)) {}
    void SetReported(bool reported) override { FInner.SetReported(reported); }
    void ScanUses(const TCodeLines &lines, bool interfacePart, bool isProgram, bool isPackage) override {
        if (FBeforeUses) FBeforeUses(FModule);
        FInner.ScanUses(lines, interfacePart, isProgram, isPackage);
    }
    void ParseModuleInterface(const TCodeLines &lines, TModIndex index, bool isProgram,
                              bool isPackage) override {
        FInner.ParseModuleInterface(lines, index, isProgram, isPackage);
        if (FAfterPart) FAfterPart(FModule);
    }
    void ParseImplementation(const TCodeLines &lines) override {
        FInner.ParseImplementation(lines);
        if (FAfterPart) FAfterPart(FModule);
    }
    void FreeStatementBuf() override { FInner.FreeStatementBuf(); }
    bool IsProgram() const override { return FInner.IsProgram(); }
    bool IsLibrary() const override { return FInner.IsLibrary(); }
    bool IsPackage() const override { return FInner.IsPackage(); }
    int ImplementationLine() const override { return FInner.ImplementationLine(); }

private:
    TSourceModule &FModule;
    TModuleCodeParser FInner;
    THook FBeforeUses;
    THook FAfterPart;
};

TEST_F(CodeHandlerParseTest, AStopWhenTheModulesAreParsedCancelsBeforeThePasses) {
    // The Stop comes after the last module (the program itself) was parsed; the line display's reset
    // before the passes is the next report and ends the build there.
    SetModuleParserFactory([](TSourceModule &module) {
        return std::make_unique<THookedParser>(module, nullptr, [](TSourceModule &parsed) {
            if (parsed.IsMainModule()) CancelRequested = true;
        });
    });
    TCodeHandler handler(&Recorder);
    Prepare(handler);
    ParseExpectingCancel(handler);
    // The passes did not run: they would have released the parsers.
    EXPECT_NE(handler.Context().Modules->GetModule(0)->Parser, nullptr);
    EXPECT_EQ(Recorder.Lines.back(), std::make_pair(0, 0));
}

TEST_F(CodeHandlerParseTest, AnErrorIsReportedAsItselfEvenWithAStopPending) {
    // Unit B's uses scan meets a Stop and a fault at the same moment.
    SetModuleParserFactory([](TSourceModule &module) {
        return std::make_unique<THookedParser>(
            module,
            [](TSourceModule &scanned) {
                if (scanned.Name != "B") return;
                CancelRequested = true;
                throw EParserError("Syntax error");
            },
            nullptr);
    });
    TCodeHandler handler(&Recorder);
    Prepare(handler);
    try {
        handler.Parse();
        FAIL() << "no error";
    } catch (const ECancelled &) {
        FAIL() << "the Stop replaced the error";
    } catch (const EParserError &error) {
        EXPECT_THAT(error.Message(), ::testing::StartsWith("Syntax error"));
    }
    EXPECT_FALSE(handler.ParseCompleted());
    EXPECT_EQ(Recorder.Lines.back(), std::make_pair(0, 0));
}

TEST_F(CodeHandlerParseTest, ASyntaxErrorOfTheRealParserReachesTheCaller) {
    Folder.Write("B.pas", "unit B;\ninterface\nuses ;\nimplementation\nend.\n");
    TCodeHandler handler(&Recorder);
    Prepare(handler);
    EXPECT_THROW(handler.Parse(), EOwnHandledError);
    EXPECT_FALSE(handler.ParseCompleted());
}

TEST_F(CodeHandlerParseTest, ProgressCountsLinesAndCutsLongTexts) {
    TCodeHandler handler(&Recorder);
    handler.DoLineProgress(10, 10);
    handler.DoLineProgress(25, 15);
    EXPECT_EQ(handler.LinesParsed, 25);
    handler.DoStatus(std::string(300, 'x'), "y");
    ASSERT_EQ(Recorder.Statuses.size(), 1u);
    EXPECT_EQ(Recorder.Statuses[0], std::string(255, 'x') + "y");
    CancelRequested = true;
    EXPECT_THROW(handler.DoLineProgress(1, 1), ECancelled);
    EXPECT_FALSE(CancelRequested);
    EXPECT_EQ(handler.LinesParsed, 25);
}

// Each uses entry ends the parse marked by the part that first used its unit: 1 from the heading or the
// interface, 2 only from the implementation (initialization included), 0 never.
TEST_F(CodeHandlerParseTest, UsesEntriesAreMarkedByThePartThatUsesThem) {
    Folder.Write("Main.dpr", "program Main;\nuses A, B, Idle;\nbegin\n  B.Go;\nend.\n");
    Folder.Write("A.pas", "unit A;\ninterface\nuses B, C, Idle;\nvar X: TB;\nimplementation\nuses D, Idle2;\n"
                          "initialization\n  Y := 1;\n  Z := 2;\nend.\n");
    Folder.Write("B.pas", "unit B;\ninterface\ntype TB = Integer;\nprocedure Go;\nimplementation\n"
                          "procedure Go; begin end;\nend.\n");
    Folder.Write("C.pas", "unit C;\ninterface\nvar Y: Integer;\nimplementation\nend.\n");
    Folder.Write("D.pas", "unit D;\ninterface\nvar Z: Integer;\nimplementation\nend.\n");
    Folder.Write("Idle.pas", "unit Idle;\ninterface\nimplementation\nend.\n");
    Folder.Write("Idle2.pas", "unit Idle2;\ninterface\nimplementation\nend.\n");
    TCodeHandler handler(&Recorder);
    Prepare(handler);
    handler.Parse();
    auto mark = [&](const char *module, bool interfacePart, const char *unit) -> std::intptr_t {
        const TSourceModule *m = handler.Context().Modules->FindByName(module);
        const TStringList &uses = interfacePart ? m->InterfaceUses : m->ImplementationUses;
        const std::vector<void *> &marks = interfacePart ? m->InterfaceUsesUsage : m->ImplementationUsesUsage;
        const int entry = uses.IndexOf(unit);
        if (entry < 0 || static_cast<std::size_t>(entry) >= marks.size()) return -1;
        return ListObjectToInt(marks[static_cast<std::size_t>(entry)]);
    };
    const struct {
        const char *Module;
        bool Interface;
        const char *Unit;
        std::intptr_t Mark;
    } cases[] = {
        {"Main", true, "B", 1}, {"Main", true, "A", 0},  {"Main", true, "Idle", 0},
        {"A", true, "B", 1},    {"A", true, "C", 2},     {"A", true, "Idle", 0},
        {"A", false, "D", 2},   {"A", false, "Idle2", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mark(c.Module, c.Interface, c.Unit), c.Mark) << c.Module << " " << c.Unit;
}

} // namespace
} // namespace tav
