// A build's worth of model state for the parser tests: a current analysis context over freshly reset
// pools; and, for the parser's machinery, a context, registrator, symbol finder and object handler of
// one module wired as the code parser wires them, with a harness that feeds the context the tokens of a
// text the way the parser's token intake does.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_pools.h"
#include "parser/keywords.h"
#include "parser/object_handler.h"
#include "parser/overload_call_stack.h"
#include "parser/parser_context.h"
#include "parser/reference_registrator.h"
#include "parser/statement_buf.h"
#include "parser/symbol_finder.h"
#include "parser/text_source.h"
#include "parser/tokenizer.h"

namespace tav::testing {

class MachineryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetObjectPools();
        Globals = std::make_unique<TAnalysisGlobals>();
        AnalysisGlobals = Globals.get();
    }
    void TearDown() override {
        Globals.reset();
        AnalysisGlobals = nullptr;
        ResetObjectPools();
    }

    std::unique_ptr<TAnalysisGlobals> Globals;
};

// One module (index 2) being parsed, with its units 3 and 4.
class ModuleParserTest : public MachineryTest {
protected:
    static constexpr TModIndex Module = 2;

    void SetUp() override {
        MachineryTest::SetUp();
        InitKeywordsForTarget(20);
        Globals->TargetCode = 20;
        Context = std::make_unique<TPContext>();
        Context->ModIndex = Module;
        // References are placed at the last identifier read when that lies before the given place.
        Context->LastIdentifierLoc = {Module, 1 << 20};
        Context->InterfaceElements = &InterfaceElements;
        TRegistratorServices services;
        services.IsModuleReported = [this](TModIndex m) { return m == Module && Reported; };
        services.AddSourceRef = [this](TAbsElement *e, int row) { SourceRefs.emplace_back(e, row); };
        services.AddBadCase = [this](std::string_view text, TLoc, TAbsElement *) {
            BadCases.emplace_back(text);
        };
        services.IntrinsicArgUsage = [this](const TAbsElement *routine, int index, std::uint16_t &mask) {
            auto it = IntrinsicMasks.find({routine, index});
            if (it == IntrinsicMasks.end()) return false;
            mask = it->second;
            return true;
        };
        services.IsBufferParameter = [this](const TAbsElement *routine, int index, bool &apiInfo) {
            auto it = BufferParams.find({routine, index});
            if (it == BufferParams.end()) return false;
            apiInfo = it->second;
            return true;
        };
        Registrator = std::make_unique<TRefRegistrator>(*Context, OverloadCalls, Module, false, services,
                                                        &ImplementationUses, &InterfaceUses,
                                                        &ImplementationUsage, &InterfaceUsage);
        Finder = std::make_unique<TSymbolFinder>(*Context, Registrator.get(), Registry, [this](TModIndex m) {
            auto &list = UnitInterfaces[m];
            return std::span<TAbsElement *const>(list.data(), list.size());
        });
        Finder->SetCurrentModule(Module);
        Context->SymbolFinder = Finder.get();
        Handler =
            std::make_unique<TPObjectHandler>(*Context, *Registrator, *Finder, [this](std::int32_t line) {
                return ScopedEnumLines.count(line);
            });
    }

    void SetReported(bool reported) {
        Reported = reported;
        Context->Reported = reported;
        Registrator->SetReported(reported);
    }

    // Starts feeding a text; the context reads it through a statement buffer.
    void Open(std::string text) {
        Text = std::move(text);
        Tokenizer = std::make_unique<TUTF8Tokenizer>(20);
        Source = std::make_unique<TMemoryByteSource>(Text);
        Tokenizer->Reset(*Source);
        Buffer = std::make_unique<TStatementBuf>(*Tokenizer);
        Context->Buffer = Buffer.get();
    }
    // Hands the context the next token as the parser does: text, line, kind, keyword.
    const TBufToken &Next() {
        const TBufToken &t = Buffer->ReadToken();
        Context->PreviousTokenText = Context->TokenText;
        Context->TokenText = t.Text;
        Context->SetLine(t.Line);
        const TKeywordCode keyword = t.Kind == TToken::toSymbol ? t.Keyword : 0;
        Context->SetTokenKind(t.Kind, keyword);
        Context->SetKeyword(keyword);
        return t;
    }
    // Feeds tokens up to and including the first whose text is `text`.
    void FeedThrough(std::string_view text) {
        for (int guard = 0; guard < 1000; ++guard) {
            const TBufToken &t = Next();
            if (t.Text == text || t.Kind == TToken::toEndOfFile) return;
        }
    }

    TPascalVariable *Var(const char *name, TModIndex mod = Module, std::uint8_t scope = 27) {
        return NewPascalVariable(name, {mod, 1}, scope);
    }
    std::int32_t Id(const char *name) { return Globals->Identifiers->Add(AsciiLowerCase(name)); }
    static TRefKinds LastKinds(TAbsElement *e) {
        auto *b = As<TAbsBaseElement>(e);
        return b && b->Refs && b->Refs->GetCount() ? b->Refs->GetItem(b->Refs->GetCount() - 1).Kinds : 0;
    }
    static int RefCount(TAbsElement *e) {
        auto *b = As<TAbsBaseElement>(e);
        return b && b->Refs ? b->Refs->GetCount() : 0;
    }

    bool Reported = false;
    std::vector<TAbsElement *> Registry;
    std::map<TModIndex, std::vector<TAbsElement *>> UnitInterfaces;
    std::set<std::int32_t> ScopedEnumLines;
    std::map<std::pair<const TAbsElement *, int>, std::uint16_t> IntrinsicMasks;
    std::map<std::pair<const TAbsElement *, int>, bool> BufferParams;
    std::vector<std::pair<TAbsElement *, int>> SourceRefs;
    std::vector<std::string> BadCases;
    TStringList InterfaceUses, ImplementationUses;
    std::vector<TListObject> InterfaceUsage, ImplementationUsage;
    TDynPointerArray<TAbsElement> InterfaceElements{64, 64};
    TOverloadCallsStack OverloadCalls;
    std::unique_ptr<TPContext> Context;
    std::unique_ptr<TRefRegistrator> Registrator;
    std::unique_ptr<TSymbolFinder> Finder;
    std::unique_ptr<TPObjectHandler> Handler;
    std::string Text;
    std::unique_ptr<TAnsiTokenizer> Tokenizer;
    std::unique_ptr<TMemoryByteSource> Source;
    std::unique_ptr<TStatementBuf> Buffer;
};

} // namespace tav::testing
