// One unit, program, library or package of the analysed project with everything needed to read it: its
// files, its text with include files expanded, its uses lists and its parser. Process() is the
// depth-first driver: every unit named in a uses clause becomes a further module, created and processed
// from inside the module that names it; interface-used units are parsed before the module's own
// interface, implementation-used units after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/dyn_arrays.h"
#include "foundation/string_list.h"
#include "foundation/text.h"
#include "model/locations.h"
#include "source/code_lines.h"
#include "source/module_parser.h"

namespace tav {

class TAbsElement;
class TDirectiveHandler;

enum class TModuleKind : std::uint8_t { Unit = 1, Program = 2, Package = 3 };

// The unit names that uses clauses gave with `in` and the quoted paths, in parallel; cleared at the start
// of every build, appended to by the uses scan.
extern TStringList UnitInNames;
extern TStringList UnitInPaths;

class TSourceModule {
public:
    // Adds itself to the module list of the current analysis context.
    static TSourceModule *Create(int depth, TModuleKind kind, TDirectiveHandler *directiveHandler,
                                 std::string_view name, std::string_view fileName,
                                 std::string_view projectDir);
    ~TSourceModule();
    TSourceModule(const TSourceModule &) = delete;
    TSourceModule &operator=(const TSourceModule &) = delete;

    // The per-module driver. Raises what the phases raise.
    void Process();
    void ScanInterfaceUses();
    void ScanImplementationUses();
    void ParseInterface();
    void ParseImplementation();
    // Reads the file (with its include files) into Lines.
    void LoadSource(const std::string &fileName, bool useCache);
    // Reads the form file (text, or binary converted to text) into FormLines; EOwnHandledError
    // "Error loading <file>" when it cannot be read.
    void LoadFormFile(const std::string &fileName);
    // Parses FormLines with the form-file parser, which borrows the module parser's symbol finder.
    void ParseFormFile();
    void DecideReported();
    bool InParseScope() const;
    void FreeParserBuffers();

    // Services once the module is parsed.
    void ReleaseParser();
    void RecordFileStamps();
    // Appends the to-do comments ("TODO: ...", "DONE ...") with their 0-based rows as objects.
    void CollectTodoComments(TStringList &list) const;

    // Accessors.
    bool IsMainModule() const noexcept { return ModuleIndex == 0; }
    std::string GetFormFileName() const;
    bool GetScopedEnums(int line) const { return Lines->GetScopedEnums(line); }
    std::string GetLineText(int line) const;
    int LineIndexOfRow(int row) const { return Lines->IndexOfSourceLine(0, row); }
    int RowOfLine(int line) const;
    int FormRowOfLine(int line) const { return FormLines->GetSourceRow(line); }
    int CountCodeLines(int fromLine, int toLine) const { return Lines->CountCodeLines(fromLine, toLine); }
    bool IsLineSuppressed(int line) const { return Lines->IsLineSuppressed(line); }
    bool IsReportSuppressed(int line, int report, int sub) const {
        return Lines->IsReportSuppressed(line, report, sub);
    }
    std::string FilePathOfLine(int line) const;
    // The comment text around the lines from startLine to stopLine (see LocComment).
    std::string GetComment(int startLine, int stopLine, bool fromIncludes, bool before, bool after,
                           std::string_view stripChars, std::string_view skipPrefixes) const;
    std::string FileNameOfLine(int line) const;

    bool IsSystem = false;
    std::string Name;
    std::string QualifiedName;
    std::string GivenFileName;
    bool IsPackage = false;
    bool IsProgram = false;
    int Depth = 0;
    bool Loaded = false;
    TTextEncoding FormEncoding = TTextEncoding::None;
    std::int32_t FormFileAge = 0;
    std::string FormFileExt;
    bool FormLoaded = false;
    std::string FormFileName;
    std::int32_t FormFileSize = -1;
    bool HasFormFile = false;
    std::vector<std::int32_t> FileAges;
    std::vector<TTextEncoding> FileEncodings;
    TStringList Files; // the object of an entry is the file's number of rows once read
    std::vector<std::int32_t> FileSizes;
    TStringList ResourceFiles;
    std::vector<std::int32_t> ResourceFileAges;
    std::vector<std::int32_t> ResourceFileSizes;
    std::unique_ptr<TCodeLines> FormLines;
    int FileCount = 0;
    bool Reported = false;
    std::unique_ptr<TCodeLines> Lines;
    std::unique_ptr<IModuleParser> Parser;
    TDirectiveHandler *DirectiveHandler = nullptr;
    int ModuleIndex = -1;
    // Uses lists, filled by the parser: the names (object: module index once known, -1 before), the line
    // index of each entry as text ("-1" for the implicit System), the names as written (replaced by the
    // used module's qualified name), and the usage values.
    TStringList InterfaceUses;
    TStringList ImplementationUses;
    TStringList InterfaceUsesLines;
    TStringList ImplementationUsesLines;
    TStringList InterfaceUsesNames;
    TStringList ImplementationUsesNames;
    std::vector<void *> InterfaceUsesUsage;
    std::vector<void *> ImplementationUsesUsage;
    TStringList SearchFolders;
    std::string ProjectDir;
    TStringList ExcludedFileNames;
    // Lent to the parser context; released with the parser.
    std::unique_ptr<std::vector<TAbsElement *>> ParserRefs;
    bool InterfaceUsesScanned = false;
    bool ImplementationUsesScanned = false;
    bool ImplementationParsed = false;
    bool InterfaceParsed = false;
    int LinesLoaded = 0;
    int ImplementationLine = -1;
    std::vector<int> BlockStartLines;
    std::vector<int> BlockEndLines;
    std::vector<TAbsElement *> BlockElements;
    // The elements the module's interface declares, in order.
    TDynPointerArray<TAbsElement> InterfaceElements{64, 64};
    std::string Preamble;

private:
    TSourceModule() = default;

    void LoadAndParse(const std::string &path);
    // Looks up, loads and parses the form file of the module's file `path` when the build reads forms.
    void ProcessFormFile(const std::string &path);
    TSourceModule *CreateAndProcess(const std::string &name);
    // Found under a scope-qualified name: the module and every uses list take that name.
    void TakeQualifiedName(const std::string &qualifiedName);
    // The used module's index becomes the entry's object; its qualified name the written name.
    void SetUsesEntry(TStringList &uses, TStringList *usesLines, TStringList &usesNames, int entry,
                      const TSourceModule &used, bool takeQualifiedName = true);
    // Raises the circular-reference error when `used` cannot be parsed before this module's interface.
    void CheckCircularReference(const TSourceModule &used) const;
    // The given file, else the module's own file, else its name.
    std::string FileForMessage() const;
    bool HeadingIsProgram() const;
    void Status(const std::string &text, const std::string &detail) const;
    void LineProgress(int line, int linesToAdd) const;
    // `text` is the text that the rows are views into, empty when they lie apart.
    void LoadRows(const std::vector<std::string_view> &rows, std::string_view text, const std::string &fileName,
                  int fileIndex);

    // The module whose interface this module waits for while its own interface is not parsed.
    TSourceModule *FWaitingOn = nullptr;
    // The include files being read, outermost first.
    std::vector<std::string> FIncludeStack;
};

} // namespace tav
