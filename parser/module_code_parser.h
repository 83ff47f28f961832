// The parser a source module drives: the code parser over the module's line store. It reads the heading
// and the uses clauses into the module's lists, hands the files named with "in 'file'" and the scope of a
// dotted unit heading to the build, and parses the interface and the implementation, declaring the
// interface's elements for the units that use this one.
#pragma once

#include <memory>

#include "parser/code_parser.h"
#include "source/module_parser.h"

namespace tav {

class TModuleCodeParser final : public IModuleParser {
public:
    explicit TModuleCodeParser(TSourceModule &module);
    ~TModuleCodeParser() override;
    TModuleCodeParser(const TModuleCodeParser &) = delete;
    TModuleCodeParser &operator=(const TModuleCodeParser &) = delete;

    void SetReported(bool reported) override;
    void ScanUses(const TCodeLines &lines, bool interfacePart, bool isProgram, bool isPackage) override;
    void ParseModuleInterface(const TCodeLines &lines, TModIndex moduleIndex, bool isProgram,
                              bool isPackage) override;
    void ParseImplementation(const TCodeLines &lines) override;
    void FreeStatementBuf() override;

    bool IsProgram() const override;
    bool IsLibrary() const override;
    bool IsPackage() const override;
    int ImplementationLine() const override;
    TSymbolFinder *SymbolFinder() const override;

    // The code parser, made with the module's name as it stands at the first use.
    TCodeParser &CodeParser();
    bool Reported() const noexcept { return FReported; }

private:
    // Prepares the parser for one pass over the module's lines.
    void BeginPass(const TCodeLines &lines);
    // Hands what the heading and uses scan found for the whole build to the build.
    void PublishScanResults();

    TSourceModule &FModule;
    std::unique_ptr<TCodeParser> FParser;
    bool FReported = false;
};

// Makes every source module of later builds parse with TModuleCodeParser.
void UseCodeParserForModules();

} // namespace tav
