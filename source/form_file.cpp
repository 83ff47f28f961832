// A unit's form file: looked up by the unit's own file name with the form extension of its resource
// directive, read as text or as a binary form converted to text, and parsed after the unit's code.
#include <string>
#include <string_view>

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "parser/binary_form_reader.h"
#include "parser/dfm_parser.h"
#include "source/file_finder.h"
#include "source/source_module.h"

namespace tav {

namespace {

// The form lines as the form parser reads them: every line comes from the form file, at its own row.
class TFormLineSource final : public ILineSource {
public:
    TFormLineSource(const TCodeLines &lines, std::string fileName)
        : FLines(lines), FFileName(std::move(fileName)) {}
    int GetLineCount() const override { return FLines.GetLineCount(); }
    std::string_view GetLineText(int line) const override { return FLines.GetLineText(line); }
    std::string GetSourceName(int) const override { return FFileName; }
    int GetRow(int line) const override { return FLines.GetRow(line); }
    std::string GetFileFormat() const override { return FLines.GetFileFormat(); }

private:
    const TCodeLines &FLines;
    std::string FFileName;
};

// The form text of a text form file's bytes after its byte-order mark.
std::string FormText(std::string_view bytes, TTextEncoding mark) {
    if (mark != TTextEncoding::None) return std::string(bytes);
    std::string text;
    TTextEncoding detected;
    DecodeText(bytes, text, detected); // without a mark: UTF-8 when valid, else Windows-1252
    return text;
}

} // namespace

void TSourceModule::ProcessFormFile(const std::string &path) {
    if (!AnalysisGlobals || AnalysisGlobals->TargetCode < 1 || !HasFormFile || !InParseScope() ||
        AnalysisGlobals->FilesParsedMode != 0 || HeadingIsProgram())
        return;
    const std::string_view ext = ExtractFileExt(path);
    const std::string formFile = std::string(path.substr(0, path.size() - ext.size())) + FormFileExt;
    std::string found;
    if (!FindSourceFile(formFile, ProjectDir, SearchFolders, ExcludedFileNames, found, false, false)) return;
    FormFileName = found;
    LinesLoaded = 0;
    LoadFormFile(FormFileName);
    LinesLoaded = 0;
    Status("Parsing form file: ", std::string(ExtractFileName(FormFileName)));
    LineProgress(0, 0);
    ParseFormFile();
}

void TSourceModule::LoadFormFile(const std::string &fileName) {
    try {
        std::string bytes;
        LoadStreamWithRetry(fileName, bytes);
        std::size_t markLength = 0;
        const TTextEncoding mark = DetectBom(bytes, markLength);
        FormEncoding = mark == TTextEncoding::None ? TTextEncoding::Ansi : mark;
        std::string_view content = std::string_view(bytes).substr(markLength);
        Status("Loading ", std::string(ExtractFileName(fileName)));
        // A form marked as UTF-16 is form text: tested and read as UTF-8.
        std::string converted;
        if (mark == TTextEncoding::Utf16LE || mark == TTextEncoding::Utf16BE) {
            converted = Utf16ToUtf8(content, mark == TTextEncoding::Utf16BE);
            content = converted;
        }
        switch (TestFormStreamFormat(content)) {
        case TFormStreamFormat::Binary:
            FormLines->LoadFromText(BinaryFormToText(content));
            break;
        case TFormStreamFormat::Text:
            FormLines->LoadFromText(FormText(content, mark));
            break;
        case TFormStreamFormat::Utf8Text:
            break;
        default:
            throw EFormReadError("not a form");
        }
        FormLines->SetFileIndexForAll(0);
        FormLoaded = true;
    } catch (const ECancelled &) {
        throw;
    } catch (const std::exception &) {
        throw EOwnHandledError("Error loading " + fileName);
    }
}

void TSourceModule::ParseFormFile() {
    TFormLineSource lines(*FormLines, GetFormFileName());
    TFormUses uses{&InterfaceUses, &ImplementationUses, &InterfaceUsesUsage, &ImplementationUsesUsage};
    TDfmParser parser(lines, Parser ? Parser->SymbolFinder() : nullptr, uses);
    TLineSourceReader reader(lines);
    // Its errors name the form file and row already: they pass on unchanged.
    parser.Parse(reader, ModuleIndex);
    FormLoaded = true;
}

} // namespace tav
