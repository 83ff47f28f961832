// A build context for parser tests: an analysis context with a target, the reserved words of that target,
// and a source locator that answers from in-memory lines.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/analysis_globals.h"
#include "model/source_locator.h"
#include "parser/keywords.h"
#include "parser/text_source.h"

namespace tav::testing {

// Answers every module index from one set of lines.
class TLinesLocator : public ISourceLocator {
public:
    explicit TLinesLocator(const ILineSource &lines) : FLines(lines) {}
    std::string ShortSourceName(TLoc loc) const override { return FLines.GetSourceName(loc.Line); }
    std::string SourceName(TLoc loc) const override { return FLines.GetSourceName(loc.Line); }
    int Row(TLoc loc) const override { return FLines.GetRow(loc.Line); }
    std::string LineText(TLoc loc) const override {
        if (loc.Line < 0 || loc.Line >= FLines.GetLineCount()) throw std::out_of_range("line");
        return std::string(FLines.GetLineText(loc.Line));
    }
    std::string ModuleName(TModIndex) const override { return FLines.GetSourceName(0); }
    bool HasModules() const override { return true; }

private:
    const ILineSource &FLines;
};

class ParserTest : public ::testing::Test {
protected:
    void SetUp() override { SetTarget(20); }
    void TearDown() override {
        SetSourceLocator(nullptr);
        AnalysisGlobals = nullptr;
    }

    void SetTarget(int target) {
        if (!Context) {
            Context = std::make_unique<TAnalysisGlobals>();
            AnalysisGlobals = Context.get();
        }
        Context->TargetCode = static_cast<std::uint8_t>(target);
        InitKeywordsForTarget(static_cast<std::uint8_t>(target));
    }

    // Makes `text` the text of module `name`: its lines answer the locator, its bytes the parser.
    IByteSource &Source(const std::string &name, std::string text) {
        Text = std::move(text);
        Lines = std::make_unique<TMemoryLines>(name, Text);
        Locator = std::make_unique<TLinesLocator>(*Lines);
        SetSourceLocator(Locator.get());
        Bytes = std::make_unique<TMemoryByteSource>(Text);
        return *Bytes;
    }
    // The same text once more from its start (a second pass).
    IByteSource &Again() {
        Bytes = std::make_unique<TMemoryByteSource>(Text);
        return *Bytes;
    }

    std::unique_ptr<TAnalysisGlobals> Context;
    std::string Text;
    std::unique_ptr<TMemoryLines> Lines;
    std::unique_ptr<TLinesLocator> Locator;
    std::unique_ptr<TMemoryByteSource> Bytes;
};

} // namespace tav::testing
