// The analysis driver of one build: it makes the build's analysis context, prepares it from the parser
// options of a project (folders, defines, aliases, switches, the IDE's option file), parses the main
// source with every unit it reaches, and runs the passes that turn the parsed model into the model the
// output reads. Progress goes to an IProgress; a Stop takes effect at the next progress report.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/string_list.h"
#include "foundation/string_loc_array.h"
#include "model/code_structures.h"

namespace tav {

class IProgress;
class TAbsBaseElement;
class TAbsElement;
class TAnalysisGlobals;
class TDirectiveHandler;
class TIdList;
class TSourceTodoHandler;
struct TRef;
struct TParserOptions;

// The 103 identifiers and 9 literals that the driver interns first in every build; their ids are valid
// while that build's context lives (-1 before).
inline constexpr int WellKnownIdentifierCount = 103;
inline constexpr int WellKnownLiteralCount = 9;
extern std::array<std::int32_t, WellKnownIdentifierCount> WellKnownIdentifierIds;
extern std::array<std::int32_t, WellKnownLiteralCount> WellKnownLiteralIds;
// The id of a well-known identifier text (lower case, as listed); -1 for any other text.
std::int32_t WellKnownIdentifierId(std::string_view text);
// Appends the texts to the current context's tables (no look-up first) and keeps their ids.
void InternWellKnownIdentifiers();

class TCodeHandler {
public:
    // Makes the build's context and makes it the current one. Progress reports go to `progress`
    // (none: they only honour a Stop).
    explicit TCodeHandler(IProgress *progress = nullptr);
    ~TCodeHandler();
    TCodeHandler(const TCodeHandler &) = delete;
    TCodeHandler &operator=(const TCodeHandler &) = delete;

    // Prepares the build. `projectFile` is empty for a project never saved; `buildConfig` comes back
    // as the configuration the IDE option import used. A non-empty `outputFolder` is created.
    void Prepare(const std::string &projectFile, std::string &buildConfig, const TParserOptions &options,
                 const std::string &outputFolder = "");
    // Parses the main file with every unit it reaches, then runs the post-parse passes.
    void Parse();
    void RunPostParsePasses();
    void SortElementLists();

    // The to-do items of the build: the blocks of the to-do file beside the main source, then the TODO
    // and DONE comments of every loaded module. Raises EFileError when the to-do file cannot be read.
    std::unique_ptr<TSourceTodoHandler> CollectTodoItems(bool upperFirst) const;

    std::string GetUnitName(const TAbsElement *element) const;
    std::string GetFullName(const TAbsElement *element) const;
    bool IsInSelectedModule(const TAbsElement *element) const;

    // The two progress events of the context.
    void DoStatus(const std::string &text, const std::string &detail);
    void DoLineProgress(int currentLine, int linesToAdd);

    // The passes that carry uses between members and from instances to their variables.
    void CarryGenericInstanceUses();
    void CopyCallReferencesToDescendants();
    void MarkOverridesOfCalledMembers();
    void CopySelfCallsToOverrides();
    void MarkThreadExecuteUsed();
    void MarkVirtualOverridesUsed();
    void MergeInstanceReferences();
    // Filters one element list by the keep rule of the documented model.
    void FilterElementList(TIdList &list) const;

    TAnalysisGlobals &Context() const noexcept { return *FContext; }
    TDirectiveHandler *DirectiveHandler() const noexcept { return FDirectiveHandler.get(); }
    TCodeStructures &CodeStructures() noexcept { return FCodeStructures; }
    bool ParseCompleted() const noexcept { return FParseCompleted; }

    std::string Defines;
    std::string UnitAliases;
    std::string IdExcludeDirs;
    std::string MainFile;
    std::string ParseSeconds;
    std::string ParseRate;
    int LinesParsed = 0;
    TStringList Switches;
    TStringList IdeVariableOverrides;
    std::string OutputFolder;
    // The namespaces and default namespaces of the build, ";"-separated.
    std::string NamespacesText;
    std::string DefaultNamespaceText;

private:
    std::string Expand(std::string_view text) const;
    void ImportIdeOptions(const std::string &optionFileBase, std::string &buildConfig,
                          const TParserOptions &options);
    void CleanUpFindings();
    void FilterStructures();
    void FixDuplicateLines();
    void NumberReferences();

    IProgress *FProgress;
    std::unique_ptr<TAnalysisGlobals> FContext;
    std::unique_ptr<TDirectiveHandler> FDirectiveHandler;
    std::array<TStringList, 4> FDirectiveLists;
    std::array<std::unique_ptr<TStringLocArray>, 2> FDirectiveLocLists;
    TCodeStructures FCodeStructures;
    std::string FProjectDir;
    bool FPrepared = false;
    bool FParseCompleted = false;
};

// Merges one reference into an element and, where it is new there, up the element's instance owners.
void MergeReference(TAbsBaseElement *target, const TRef &source);

} // namespace tav
