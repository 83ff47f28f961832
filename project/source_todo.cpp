#include "project/source_todo.h"

#include <algorithm>
#include <filesystem>

#include "foundation/exceptions.h"
#include "foundation/file_utils.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "project/ini_file.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {

namespace {

std::string_view Trimmed(std::string_view S) {
    return TrimIniText(S);
}

// S without its first Count characters (code points).
std::string_view DropChars(std::string_view S, std::size_t Count) {
    return S.substr(std::min(Utf8Offset(S, Count), S.size()));
}

} // namespace

int TModuleListTodoComments::ModuleCount() const {
    return FModules.GetCount();
}

bool TModuleListTodoComments::IsModuleLoaded(int ModuleIndex) const {
    const TSourceModule *module = FModules.GetModule(ModuleIndex);
    return module && module->Loaded && module->Lines;
}

void TModuleListTodoComments::CollectTodoComments(int ModuleIndex, TStringList &List) const {
    if (IsModuleLoaded(ModuleIndex)) FModules.GetModule(ModuleIndex)->CollectTodoComments(List);
}

std::string TodoFileName(std::string_view MainSourceFile) {
    const std::string_view ext = ExtractFileExt(MainSourceFile);
    return std::string(MainSourceFile.substr(0, MainSourceFile.size() - ext.size())) + ".todo";
}

TSourceTodoHandler::TSourceTodoHandler(std::string_view MainSourceFile, bool UpperFirst,
                                       const ITodoCommentSource *Modules)
    : FUpperFirst(UpperFirst), FFileName(TodoFileName(MainSourceFile)) {
    LoadItems(Modules);
}

void TSourceTodoHandler::LoadItems(const ITodoCommentSource *Modules) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(NormalizePathSeparators(FFileName), ec)) {
        std::string bytes;
        LoadStreamWithRetry(FFileName, bytes);
        std::string text;
        TTextEncoding encoding = TTextEncoding::None;
        if (!DecodeText(bytes, text, encoding))
            throw EFileError("An encoding error occurred in " + FFileName +
                             ". Please check the file for any invalid characters.");
        // Each "{" opens a block that the next "}" after it closes; braces do not nest, and a "}" that
        // comes before any "{" belongs to no block.
        std::string_view rest(text);
        for (;;) {
            const std::size_t open = rest.find('{');
            if (open == std::string_view::npos) break;
            const std::size_t close = rest.find('}', open + 1);
            if (close == std::string_view::npos) break;
            AddItem(rest.substr(open + 1, close - open - 1), -1, -1);
            rest.remove_prefix(close + 1);
        }
    }

    if (!Modules) return;
    for (int index = 0; index < Modules->ModuleCount(); ++index) {
        if (!Modules->IsModuleLoaded(index)) continue;
        TStringList comments(dupAccept, false);
        Modules->CollectTodoComments(index, comments);
        for (const TStringItem &comment : comments)
            AddItem(comment.Text, index, static_cast<int>(ListObjectToInt(comment.Object)));
    }
}

void TSourceTodoHandler::AddItem(std::string_view RawText, int ModuleIndex, int Line) {
    if (Utf8Length(RawText) <= 5) return;
    auto item = std::make_unique<TSourceTodoItem>();
    item->ModuleIndex = ModuleIndex;
    item->Line = Line;
    item->Done = SameTextAscii(RawText.substr(0, Utf8Offset(RawText, 4)), "DONE");

    // "TODO" or "DONE" (or whatever stands there), then an optional priority digit as the second
    // character after it.
    std::string_view text = DropChars(RawText, 4);
    if (const std::size_t second = Utf8Offset(text, 1);
        second < text.size() && text[second] >= '1' && text[second] <= '5') {
        item->Priority = text[second] - '0';
        text.remove_prefix(second + 1);
    }
    text = Trimmed(text);

    if (Utf8Length(text) >= 2) {
        // "-o" owner, ending where the category or the text begins, whichever comes first.
        if (text.starts_with("-o")) {
            const std::string_view body = text.substr(2);
            const std::size_t stop = std::min(body.find("-c"), body.find(':'));
            if (stop != std::string_view::npos) {
                item->Owner = Trimmed(body.substr(0, stop));
                text = Trimmed(body.substr(stop));
            }
        }
        if (text.starts_with("-c")) {
            const std::string_view body = text.substr(2);
            if (const std::size_t colon = body.find(':'); colon != std::string_view::npos) {
                item->Category = Trimmed(body.substr(0, colon));
                text = Trimmed(body.substr(colon));
            }
        }
    }

    const std::size_t colon = text.find(':');
    std::string result(colon == std::string_view::npos ? std::string_view()
                                                       : Trimmed(text.substr(colon + 1)));
    if (FUpperFirst && !result.empty()) result[0] = AsciiUpper(result[0]);
    item->Text = std::move(result);
    FItemList.push_back(std::move(item));
}

int TSourceTodoHandler::CountForModule(int ModuleIndex) const {
    return static_cast<int>(
        std::count_if(FItemList.begin(), FItemList.end(),
                      [ModuleIndex](const auto &item) { return item->ModuleIndex == ModuleIndex; }));
}

const TSourceTodoItem *TSourceTodoHandler::FindFirst(int ModuleIndex) {
    FCursor = -1;
    return FindNext(ModuleIndex);
}

const TSourceTodoItem *TSourceTodoHandler::FindNext(int ModuleIndex) {
    for (int i = FCursor + 1; i < static_cast<int>(FItemList.size()); ++i)
        if (FItemList[static_cast<std::size_t>(i)]->ModuleIndex == ModuleIndex) {
            FCursor = i;
            return FItemList[static_cast<std::size_t>(i)].get();
        }
    return nullptr;
}

} // namespace tav
