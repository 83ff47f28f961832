#include "source/location_helpers.h"

#include "foundation/string_helpers.h"
#include "model/analysis_globals.h"
#include "model/code_element.h"
#include "model/element_names.h"
#include "source/source_module.h"
#include "source/source_module_list.h"
#include "source/text_trim.h"

namespace tav {

namespace {

bool IsCommentLine(TCodeLineStatus status) {
    return status == stCommentAsterisk || status == stCommentCurly || status == stCommentSlash;
}

bool IsPartCommentLine(TCodeLineStatus status) {
    return status == stPartCommentAsterisk || status == stPartCommentCurly || status == stPartCommentSlash;
}

int ModuleCount() {
    return AnalysisGlobals && AnalysisGlobals->Modules ? AnalysisGlobals->Modules->GetCount() : 0;
}

} // namespace

TSourceModule *ModuleByIndex(TModIndex index) {
    if (index == -1 || !AnalysisGlobals || !AnalysisGlobals->Modules) return nullptr;
    return AnalysisGlobals->Modules->GetModule(index);
}

bool IsModuleReported(TModIndex index) {
    TSourceModule *module = ModuleByIndex(index);
    return module && module->Reported;
}

int ModuleRowOfLine(int line, TModIndex moduleIndex) {
    TSourceModule *module = ModuleByIndex(moduleIndex);
    return module ? module->RowOfLine(line) : line + 1;
}

int LocFormRow(TLoc loc) {
    TSourceModule *module = ModuleByIndex(loc.ModIndex);
    return module && loc.Line >= 0 && loc.Line < module->FormLines->GetCount()
               ? module->FormRowOfLine(loc.Line) + 1
               : loc.Line + 1;
}

std::string LocSourceName(TLoc loc) {
    TSourceModule *module = ModuleByIndex(loc.ModIndex);
    return module ? module->FileNameOfLine(loc.Line) : std::string("???");
}

std::string LocFilePath(TLoc loc) {
    TSourceModule *module = ModuleByIndex(loc.ModIndex);
    return module ? module->FilePathOfLine(loc.Line) : std::string("???");
}

std::string LocFileFormat(TLoc loc) {
    TSourceModule *module = ModuleByIndex(loc.ModIndex);
    return PreambleName(module ? module->Preamble : std::string());
}

bool IsLocExcluded(TLoc loc) {
    if (IsLocNone(loc) || loc.ModIndex == SystemModIndex) return true;
    TSourceModule *module = ModuleByIndex(loc.ModIndex);
    return !(module && module->Reported && !module->IsLineSuppressed(loc.Line));
}

bool IsLocReported(TLoc loc) {
    if (IsLocNone(loc) || loc.ModIndex == SystemModIndex) return false;
    return !IsLocExcluded(loc);
}

bool IsLocReportSuppressed(TLoc loc, std::uint8_t report, std::uint8_t sub) {
    if (IsLocNone(loc) || loc.ModIndex == SystemModIndex || loc.ModIndex >= ModuleCount()) return true;
    TSourceModule *module = ModuleByIndex(loc.ModIndex);
    return !(module && module->Reported && !module->IsReportSuppressed(loc.Line, report, sub));
}

bool IsLocExcludedFromReport(TLoc loc, std::uint8_t report, std::uint8_t sub) {
    TSourceModule *module =
        IsLocNone(loc) || loc.ModIndex == SystemModIndex ? nullptr : ModuleByIndex(loc.ModIndex);
    bool excluded = !module || !module->Reported || module->IsLineSuppressed(loc.Line);
    if (!excluded && report != 0) return IsLocReportSuppressed(loc, report, sub);
    return excluded;
}

bool IsElementReportSuppressed(const TAbsElement *element, std::uint8_t report, std::uint8_t sub) {
    if (report == 0 || !element) return false;
    return IsLocReportSuppressed(element->DeclBegins, report, sub);
}

std::string CleanCommentLine(std::string_view text, std::string_view stripChars,
                             std::string_view skipPrefixes) {
    std::string_view prefixes = TrimBlanks(skipPrefixes);
    if (!prefixes.empty()) {
        std::string_view trimmed = TrimBlanks(text);
        std::string_view rest = prefixes;
        while (!rest.empty()) {
            std::string_view prefix = CutToken(rest, ';');
            if (!prefix.empty() && trimmed.size() >= prefix.size() &&
                SameTextAscii(trimmed.substr(0, prefix.size()), prefix))
                return {};
        }
    }
    std::size_t pos = 0;
    for (char c : stripChars)
        while (pos < text.size() && text[pos] == c)
            ++pos;
    return std::string(text.substr(pos));
}

std::string TSourceModule::GetComment(int startLine, int stopLine, bool fromIncludes, bool before, bool after,
                                      std::string_view stripChars, std::string_view skipPrefixes) const {
    std::string result;
    const TCodeLines &lines = *Lines;
    auto take = [&](int line) {
        std::string text = CleanCommentLine(lines.GetComment(line), stripChars, skipPrefixes);
        if (text.empty()) return;
        result += text;
        result += "\r\n";
    };
    // The comment lines next to a declaration, walking away from it: blank lines are passed over until the
    // first comment line, after which a blank line ends the block.
    auto block = [&](int from, int step) {
        int found = -1;
        bool seen = false;
        for (int line = from; line >= 0 && line < lines.GetCount(); line += step) {
            if (!fromIncludes && lines.GetFileIndex(line) != 0) break;
            TCodeLineStatus status = lines.GetStatus(line);
            if (IsCommentLine(status)) {
                found = line;
                seen = true;
            } else if (status != stBlank || seen) {
                break;
            }
        }
        return found;
    };
    if (before) {
        int first = block(startLine - 1, -1);
        for (int line = first; first >= 0 && line < startLine; ++line)
            if (!lines.GetComment(line).empty()) take(line);
    }
    if (!result.empty()) result += "\r\n";
    if (IsPartCommentLine(lines.GetStatus(startLine))) take(startLine);
    for (int line = startLine + 1; line <= stopLine; ++line)
        if (IsCommentLine(lines.GetStatus(line))) take(line);
    if (after) {
        int last = block(stopLine + 1, 1);
        for (int line = stopLine + 1; line <= last; ++line)
            if (!lines.GetComment(line).empty()) take(line);
    }
    return result;
}

std::string LocComment(TLoc start, TLoc stop, bool fromIncludes, bool before, bool after,
                       std::string_view stripChars, std::string_view skipPrefixes) {
    TSourceModule *module = IsLocNone(start) ? nullptr : ModuleByIndex(start.ModIndex);
    if (!module) return {};
    return module->GetComment(start.Line, stop.Line, fromIncludes, before, after, stripChars, skipPrefixes);
}

} // namespace tav
