#include "project/status_report.h"

#include <algorithm>
#include <cstdint>

#include "foundation/app_info.h"
#include "foundation/platform_folders.h"
#include "foundation/small_tools.h"
#include "foundation/string_helpers.h"
#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "project/code_handler.h"
#include "project/ide_environment.h"
#include "project/project_handler.h"
#include "project/target_codes.h"
#include "site/module_queries.h"
#include "source/conditional_symbols.h"

namespace tav {

namespace {

// The name the report gives the program, whatever its file is called.
constexpr const char *ProgramName = "tav";
constexpr std::size_t ErrorWidth = 60;
constexpr std::size_t WrappedListWidth = 77;

bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

// Appends one line of text (no line breaks) cut into lines of at most maxChars code points.
void WrapLine(std::string_view line, std::size_t maxChars, std::vector<std::string> &lines) {
    std::vector<std::size_t> starts; // byte offset of each code point
    for (std::size_t i = 0; i < line.size();) {
        starts.push_back(i);
        Utf8Next(line, i);
    }
    const std::size_t count = starts.size();
    starts.push_back(line.size());
    // mayBreakAfter[k]: a line may end after code point k.
    std::vector<bool> mayBreakAfter(count, false);
    char quote = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const char c = line[starts[k]];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else {
            mayBreakAfter[k] = IsBlank(c) || c == '-';
        }
    }
    auto charAt = [&](std::size_t k) { return line[starts[k]]; };
    // Code points of [from, to) without the blanks at its end.
    auto shownLength = [&](std::size_t from, std::size_t to) {
        while (to > from && IsBlank(charAt(to - 1)))
            --to;
        return to - from;
    };
    auto emit = [&](std::size_t from, std::size_t to) {
        while (to > from && IsBlank(charAt(to - 1)))
            --to;
        lines.emplace_back(line.substr(starts[from], starts[to] - starts[from]));
    };

    std::size_t lineStart = 0;
    bool emitted = false;
    while (count - lineStart > maxChars) {
        std::size_t end = 0; // exclusive end of the next line; 0 for none
        for (std::size_t e = std::min(count, lineStart + maxChars + 1); e > lineStart; --e)
            if (mayBreakAfter[e - 1] && shownLength(lineStart, e) <= maxChars &&
                shownLength(lineStart, e) > 0) {
                end = e;
                break;
            }
        if (end == 0) // a word longer than a line stays whole
            for (std::size_t e = lineStart + maxChars + 1; e < count; ++e)
                if (mayBreakAfter[e - 1]) {
                    end = e;
                    break;
                }
        if (end == 0) break;
        emit(lineStart, end);
        emitted = true;
        lineStart = end;
        while (lineStart < count && IsBlank(charAt(lineStart)))
            ++lineStart;
    }
    if (lineStart < count || !emitted) emit(lineStart, count);
}

// The text of a stored byte option, or its number when the table has no text for it.
std::string OptionText(std::uint8_t value, std::initializer_list<const char *> texts) {
    return value < texts.size() ? std::string(texts.begin()[value]) : std::to_string(value);
}

} // namespace

std::string StatusLine(std::string_view Label, std::string_view Value) {
    return PadRight(Label, StatusLabelWidth, ' ') + std::string(Value);
}

void WriteSortedFieldList(TStringList &Lines, std::string_view Label, std::string_view Text) {
    if (Text.empty()) {
        Lines.Add(StatusLine(Label, "(none)"));
        return;
    }
    std::vector<std::string> fields;
    for (int i = 1, n = FieldCount(Text, ';'); i <= n; ++i)
        fields.push_back(GetField(i, Text, ';'));
    std::stable_sort(fields.begin(), fields.end(),
                     [](const std::string &a, const std::string &b) { return CompareTextLocale(a, b) < 0; });
    for (std::size_t i = 0; i < fields.size(); ++i)
        Lines.Add(i == 0 ? StatusLine(Label, fields[i]) : StatusLine("", fields[i]));
    Lines.Add("");
}

void WriteWrappedList(TStringList &Lines, std::string_view Label, const TStringList &List) {
    if (!List.Any()) {
        Lines.Add(StatusLine(Label, "(none)"));
    } else {
        std::string line = StatusLine(Label, "");
        for (const TStringItem &item : List) {
            if (Utf8Length(line) + Utf8Length(item.Text) < WrappedListWidth) {
                line += item.Text + ";";
            } else {
                line.pop_back();
                Lines.Add(line);
                line = StatusLine("", item.Text + ";");
            }
        }
        line.pop_back();
        Lines.Add(line);
    }
    Lines.Add("");
}

std::vector<std::string> WrapText(std::string_view Text, std::size_t MaxChars) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = Text.find_first_of("\r\n", pos);
        WrapLine(Text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos),
                 std::max<std::size_t>(MaxChars, 1), lines);
        if (end == std::string_view::npos) break;
        pos = end + (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

void TDsProjectHandler::WriteStatusReport(const std::string &ErrorText) {
    CheckOutputRoot();
    const TCodeHandler &driver = Driver();
    const TAnalysisGlobals &context = driver.Context();
    const TDsProjectOptions &options = OptionsHandler.Options;
    const TParserOptions &parserOptions = OptionsHandler.ParserOptions;
    const bool succeeded = ErrorText.empty();
    TStringList lines;

    lines.Add("");
    lines.Add("Status Report");
    lines.Add(DupeChar('-', 46));
    lines.Add("");
    lines.Add(StatusLine("Processed by:", std::string(ProgramName) + " version " + GetAppVersionText()));
    if (succeeded) {
        std::string parse = std::to_string(LinesParsed) + " lines in " + driver.ParseSeconds + " seconds ";
        if (!driver.ParseRate.empty()) parse += " (" + driver.ParseRate + " lines/sec)";
        lines.Add(StatusLine("Parse speed:", parse));
        const int seconds = static_cast<int>(BuildMilliseconds / 1000);
        std::string build = std::to_string(DocumentCount) + " documents in " + SecondsToText(seconds);
        if (DocumentCount > 0)
            build += " (" + FormatFixed(static_cast<double>(seconds) / DocumentCount, 3) + " secs/document)";
        else
            build += ".";
        lines.Add(StatusLine("Build speed:", build));
    }
    lines.Add("");

    if (!ProjectFile.empty())
        lines.Add(StatusLine("Project:", ProjectFile));
    else
        lines.Add(StatusLine("Source path:", ""));
    if (!options.Description.empty()) lines.Add(StatusLine("Description:", options.Description));
    lines.Add(StatusLine("Main source file:", parserOptions.Path));
    lines.Add(StatusLine("Default templates:", BoolToYesNo(options.UseDefaultTemplates)));
    lines.Add(StatusLine("Templates folder:",
                         options.UseDefaultTemplates
                             ? GetDocumentsSubfolder("Velkora", "Tarnwick", "Templates/Default/")
                             : options.TemplatesDir));
    if (!options.UseDefaultTemplates)
        for (std::size_t i = 0; i < options.PrimaryTemplates.size(); ++i)
            lines.Add(
                StatusLine("Primary template " + std::to_string(i + 1) + ":", options.PrimaryTemplates[i]));
    lines.Add(StatusLine("Output folder:", GetOutputFolder()));
    lines.Add("");
    lines.Add(StatusLine("Create CHM project files:", BoolToYesNo(options.CreateChmProjectFiles)));
    lines.Add(StatusLine("Compile CHM project:", BoolToYesNo(options.CompileChmProject)));
    lines.Add("");

    lines.Add(StatusLine("Compiler:", TargetCodeName(context.TargetCode)));
    lines.Add(
        StatusLine("File types parsed:", OptionText(parserOptions.FilesParsedMode,
                                                    {"Both source and form files", "Only source files"})));
    lines.Add(StatusLine("Files parsed:",
                         OptionText(parserOptions.FilesParsed,
                                    {"All files", "Main file and directly used", "Only main file"})));
    lines.Add("");

    IdeVariables.Clear();
    ReadRsVars(parserOptions.TargetCode, IdeVariables);
    auto expand = [this](std::string_view text, int targetCode) {
        return ExpandIdeVariables(text, targetCode, IdeVariables);
    };
    WriteSortedFieldList(lines, "Searched folders:", expand(context.SearchPath, context.TargetCode));
    WriteSortedFieldList(
        lines, "Excluded search folders:",
        expand(DescribeFolderList(JoinCheckedList(context.ExcludedSearchFolders)), context.TargetCode));
    WriteSortedFieldList(lines, "Excluded files:", expand(context.ExcludedFiles, context.TargetCode));
    if (context.TargetCode > 1) WriteSortedFieldList(lines, "Unit aliases:", driver.UnitAliases);

    TStringList predefined;
    AddPredefinedConditionals(predefined, context.TargetCode);
    if (!driver.Defines.empty()) {
        TStringList defines;
        SplitSemicolonList(driver.Defines, defines, true);
        if (IsDefaultPlatformMissing(defines, context.TargetCode)) predefined.Add("MSDOS");
    }
    WriteWrappedList(lines, "Predefined:", predefined);
    WriteSortedFieldList(lines, "Conditional defines:", driver.Defines);
    WriteSortedFieldList(lines, "Excluded for reporting:",
                         expand(DescribeFolderList(parserOptions.IdExcludeDirs), parserOptions.TargetCode));
    if (IsDotNetTarget(parserOptions.TargetCode) || parserOptions.TargetCode > 17) {
        WriteSortedFieldList(lines, IsDotNetTarget(parserOptions.TargetCode) ? "Namespaces:" : "Unit scopes:",
                             parserOptions.Namespaces);
        lines.Add(StatusLine("Default namespace:", parserOptions.DefaultNamespace));
    }

    if (!succeeded) {
        lines.Add("");
        lines.Add(DupeChar('=', ErrorWidth));
        lines.Add("Error:");
        for (std::string &line : WrapText(ErrorText, ErrorWidth))
            lines.Add(std::move(line));
        lines.Add(DupeChar('=', ErrorWidth));
        lines.Add("");
    }
    // Windows-1252 when every character has a form there, UTF-8 with a byte-order mark otherwise.
    lines.SaveToFile(GetStatusFilePath());
}

} // namespace tav
