#include "model/analysis_globals.h"

#include "model/generic_one_alt_ids.h"
#include "parser/clone_code_manager.h"
#include "project/format_call.h"
#include "source/expr_manager.h"
#include "source/include_file_cache.h"
#include "source/namespace_handler.h"
#include "source/source_module_list.h"

namespace tav {

TAnalysisGlobals *AnalysisGlobals = nullptr;

TAnalysisGlobals::TAnalysisGlobals() {
    ForgetGenericOneAltIds();
    CreateIdLists(IdLists);
    CloneCodeManager = std::make_unique<TCloneCodeManager>();
    ExprManager = std::make_unique<TExprManager>();
    IncludeFileCache = std::make_unique<TIncludeFileCache>();
    StatementLocs = NewLocList(10, 10);
    NamespaceHandler = std::make_unique<TNamespaceHandler>();
    RefListCache = std::make_unique<TRefListCache>(10000);
    CollectStatementRefs = true;
    Modules = std::make_unique<TSourceModuleList>();
    SearchHits.SetDuplicates(dupIgnore);
    SearchHits.SetSorted(true);
    SearchMisses.SetDuplicates(dupIgnore);
    SearchMisses.SetSorted(true);
    Identifiers = std::make_unique<TStringTable>(false);
    Literals = std::make_unique<TStringTable>(true);
}

// The name tables go last: modules and lists freed before them may still read element names. While
// the context is being freed it is no longer the current one, so elements never reach its tables
// afterwards.
TAnalysisGlobals::~TAnalysisGlobals() {
    if (AnalysisGlobals == this) AnalysisGlobals = nullptr;
    StatementRefs.clear();
    RefListCache.reset();
    Modules.reset();
    IncludeFileCache.reset();
    while (!GuidObjects.empty())
        GuidObjects.pop_back();
    FormatCalls.clear();
    ExprManager.reset();
    DuplicateLines.clear();
    CloneCodeManager.reset();
    FreeIdLists(IdLists);
    NamespaceHandler.reset();
    Literals.reset();
    Identifiers.reset();
    ForgetGenericOneAltIds();
}

void TAnalysisGlobals::FreeIncludeFileCache() noexcept {
    IncludeFileCache.reset();
}

} // namespace tav
