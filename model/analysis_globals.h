// The state of one build: element lists, the identifier and literal tables, the module list, caches and
// managers, the copies of the project options the analysis reads, and the two progress events. Element
// objects do not belong to it: they belong to the pools.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/string_list.h"
#include "foundation/string_table.h"
#include "model/element_lists.h"
#include "model/loc_list.h"
#include "model/ref_list_cache.h"

namespace tav {

struct TCodeStructures;

class TCloneCodeManager;
class TExprManager;
class TIncludeFileCache;
class TNamespaceHandler;
class TSourceModuleList;
struct TRawFormatCall;

struct TGuid {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::uint8_t D4[8] = {};
    bool operator==(const TGuid &) const noexcept = default;
};

// A GUID met in an interface declaration, with the place where it was met.
class TGuidObject {
public:
    TGuidObject(const TGuid &guid, TLoc loc) : Guid(guid), Loc(loc) {}
    TGuid Guid;
    TLoc Loc;
};

// The two places of a duplicated line.
struct TDuplicateLine {
    TLoc First = LocNone;
    TLoc Second = LocNone;
};

// Raised without a message when an include directive is cut off at the end of a line.
class EIncludeBroken : public Exception {
public:
    EIncludeBroken() : Exception("") {}
};

using TStatusEvent = std::function<void(const std::string &text, const std::string &detail)>;
using TLineProgressEvent = std::function<void(int line, int linesToAdd)>;

class TAnalysisGlobals {
public:
    TAnalysisGlobals();
    ~TAnalysisGlobals();
    TAnalysisGlobals(const TAnalysisGlobals &) = delete;
    TAnalysisGlobals &operator=(const TAnalysisGlobals &) = delete;

    // Frees the include-file cache (the post-parse passes no longer need it).
    void FreeIncludeFileCache() noexcept;

    TIdLists IdLists;
    bool ShowGenericParamNames = false;
    // Set while several threads read the model (the site's page workers): element names are then worked
    // out without being kept, so that no reader writes to an element another one reads.
    bool NamesShared = false;
    bool BreakOnMissingInc = false;
    std::unique_ptr<TCloneCodeManager> CloneCodeManager;
    std::uint8_t TargetCode = 0;
    bool CompleteParsing = false;
    std::vector<TDuplicateLine> DuplicateLines;
    std::string ExcludedFiles;
    TStringList IdExcludedFolders;
    TStringList ExcludedSearchFolders;
    std::unique_ptr<TExprManager> ExprManager;
    std::uint8_t FilesParsed = 0;
    std::uint8_t FilesParsedMode = 0;
    std::vector<std::unique_ptr<TRawFormatCall>> FormatCalls;
    std::vector<std::unique_ptr<TGuidObject>> GuidObjects;
    std::unique_ptr<TIncludeFileCache> IncludeFileCache;
    ILocList StatementLocs;
    std::unique_ptr<TNamespaceHandler> NamespaceHandler;
    TStringList AliasTargets;
    TStringList AliasNames;
    TStringList InterfaceParsedModules;
    std::vector<TAbsElement *> StatementRefs;
    bool CollectStatementRefs = false;
    std::string SearchPath;
    TStringList SearchTerms;
    // The project folder followed by the search path without repeats: made once for the project folder
    // and search path it names, copied by every module.
    TStringList ModuleSearchFolders;
    std::string ModuleSearchFoldersDir;
    std::string ModuleSearchFoldersPath;
    std::unique_ptr<TSourceModuleList> Modules;
    // The result lists of the build's structure analysis, shared by every module's parser (nil: each
    // parser keeps its own).
    TCodeStructures *CodeStructures = nullptr;
    TStringList SearchHits;
    TStringList SearchMisses;
    std::unique_ptr<TStringTable> Identifiers;
    std::unique_ptr<TStringTable> Literals;
    bool UseSuppressionComments = false;
    std::string SuppressionMarker;
    TStatusEvent OnStatus;
    TLineProgressEvent OnLineProgress;
    std::unique_ptr<TRefListCache> RefListCache;
    std::uint64_t StatementCount = 0;
};

// The context of the current build; nil between builds. A context that is destroyed while it is the
// current one clears this first.
extern TAnalysisGlobals *AnalysisGlobals;

} // namespace tav
