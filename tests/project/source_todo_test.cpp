#include "project/source_todo.h"

#include <gtest/gtest.h>

#include <map>

#include "project/project_test_support.h"

namespace tav {
namespace {

using testing::TTempFolder;

const std::string Fixtures = std::string(TAV_FIXTURES_DIR) + "/ideimport/";

struct TExpectedItem {
    bool Done;
    int Priority;
    const char *Owner;
    const char *Category;
    const char *Text;
};

void ExpectItem(const TSourceTodoItem *Item, const TExpectedItem &Expected, const std::string &Context) {
    ASSERT_NE(Item, nullptr) << Context;
    EXPECT_EQ(Item->Done, Expected.Done) << Context;
    EXPECT_EQ(Item->Priority, Expected.Priority) << Context;
    EXPECT_EQ(Item->Owner, Expected.Owner) << Context;
    EXPECT_EQ(Item->Category, Expected.Category) << Context;
    EXPECT_EQ(Item->Text, Expected.Text) << Context;
}

// A handler for a main source that has no to-do file.
TSourceTodoHandler EmptyHandler(const TTempFolder &Temp, bool UpperFirst) {
    return TSourceTodoHandler(Temp / "Main.dpr", UpperFirst);
}

TEST(SourceTodo, ParsesRawTexts) {
    const struct {
        const char *Raw;
        TExpectedItem Expected;
    } rows[] = {
        {"TODO 2 -oQA -cParser: handle the rest", {false, 2, "QA", "Parser", "Handle the rest"}},
        {"TODO fix this", {false, 0, "", "", ""}},
        {"DONE: shipped", {true, 0, "", "", "Shipped"}},
        {"done 5 -cUI: \xC3\xA9tat r\xC3\xA9gl\xC3\xA9",
         {true, 5, "", "UI", "\xC3\xA9tat r\xC3\xA9gl\xC3\xA9"}},
        {"TODO:x", {false, 0, "", "", "X"}},
        {"TODO 7: later", {false, 0, "", "", "Later"}},
        {"TODO -oAnn: check", {false, 0, "Ann", "", "Check"}},
        {"TODO -oAnn: see the -c switch", {false, 0, "Ann", "", "See the -c switch"}},
        {"TODO -oAnn -cDocs no colon", {false, 0, "Ann", "", ""}},
        {"TODO 1-oBob-cX:y", {false, 1, "Bob", "X", "Y"}},
        {"NOTE: any four characters", {false, 0, "", "", "Any four characters"}},
    };
    TTempFolder temp;
    TSourceTodoHandler handler = EmptyHandler(temp, true);
    for (const auto &row : rows)
        handler.AddItem(row.Raw, 4, 17);
    ASSERT_EQ(handler.CountForModule(4), static_cast<int>(std::size(rows)));
    const TSourceTodoItem *item = handler.FindFirst(4);
    for (const auto &row : rows) {
        ExpectItem(item, row.Expected, row.Raw);
        if (item) {
            EXPECT_EQ(item->Line, 17);
        }
        item = handler.FindNext(4);
    }
    EXPECT_EQ(item, nullptr);
}

TEST(SourceTodo, ShortTextsAreIgnoredAndUpperFirstIsAnOption) {
    TTempFolder temp;
    TSourceTodoHandler handler = EmptyHandler(temp, false);
    for (const char *raw : {"", "TODO", "abcde", "TODO:"})
        handler.AddItem(raw, 0, 0);
    EXPECT_EQ(handler.CountForModule(0), 0);
    handler.AddItem("TODO: lower case stays", 0, 0);
    ExpectItem(handler.FindFirst(0), {false, 0, "", "", "lower case stays"}, "no UpperFirst");
}

TEST(SourceTodo, ReadsTheTodoFileBesideTheMainSource) {
    TSourceTodoHandler handler(Fixtures + "Proj.dpr", true);
    EXPECT_EQ(handler.FileName(), Fixtures + "Proj.todo");
    // A "}" before any "{" opens no block, {TODO} is too short, "{a {b}" holds "a {b", and the last block
    // is never closed.
    ASSERT_EQ(handler.CountForModule(-1), 2);
    ExpectItem(handler.FindFirst(-1), {false, 1, "Ann", "Build", "Ship the installer"}, "first block");
    ExpectItem(handler.FindNext(-1), {true, 0, "", "", "Write the readme"}, "second block");
    EXPECT_EQ(handler.FindNext(-1), nullptr);
    EXPECT_EQ(handler.ItemList().front()->Line, -1);
}

TEST(SourceTodo, TodoFileNames) {
    const struct {
        const char *Main;
        const char *Todo;
    } rows[] = {{"/p/Proj.dpr", "/p/Proj.todo"},
                {"/p/Proj", "/p/Proj.todo"},
                {"/p.x/Proj", "/p.x/Proj.todo"},
                {"C:\\p\\Proj.dpk", "C:\\p\\Proj.todo"},
                {"Proj.pas", "Proj.todo"}};
    for (const auto &row : rows)
        EXPECT_EQ(TodoFileName(row.Main), row.Todo) << row.Main;
}

TEST(SourceTodo, UnreadableTodoFileRaises) {
    TTempFolder temp;
    temp.Write("Main.todo", "\xEF\xBB\xBF{TODO: \xFF\xFE}");
    EXPECT_THROW(TSourceTodoHandler(temp / "Main.dpr", true), EFileError);
}

// Modules 0 and 2 are loaded, module 1 is not.
class TFakeModules : public ITodoCommentSource {
public:
    int ModuleCount() const override { return 3; }
    bool IsModuleLoaded(int ModuleIndex) const override { return ModuleIndex != 1; }
    void CollectTodoComments(int ModuleIndex, TStringList &List) const override {
        for (const auto &[row, text] : FComments.at(ModuleIndex))
            List.AddObject(text, IntToListObject(row));
    }

private:
    std::map<int, std::vector<std::pair<int, std::string>>> FComments = {
        {0, {{4, "TODO 3: first"}, {9, "DONE -oAnn: second"}}},
        {1, {{0, "TODO: not loaded"}}},
        {2, {{12, "TODO -cUnits: third"}, {13, "TODO"}}},
    };
};

TEST(SourceTodo, CollectsTheCommentsOfLoadedModulesAfterTheFileItems) {
    TFakeModules modules;
    TSourceTodoHandler handler(Fixtures + "Proj.dpr", true, &modules);
    EXPECT_EQ(handler.CountForModule(-1), 2);
    EXPECT_EQ(handler.CountForModule(0), 2);
    EXPECT_EQ(handler.CountForModule(1), 0);
    EXPECT_EQ(handler.CountForModule(2), 1);
    EXPECT_EQ(handler.FindFirst(3), nullptr);

    const TSourceTodoItem *item = handler.FindFirst(0);
    ExpectItem(item, {false, 3, "", "", "First"}, "module 0, first");
    EXPECT_EQ(item->Line, 4);
    item = handler.FindNext(0);
    ExpectItem(item, {true, 0, "Ann", "", "Second"}, "module 0, second");
    EXPECT_EQ(item->Line, 9);
    EXPECT_EQ(handler.FindNext(0), nullptr);
    item = handler.FindFirst(2);
    ExpectItem(item, {false, 0, "", "Units", "Third"}, "module 2");
    EXPECT_EQ(item->ModuleIndex, 2);
    EXPECT_EQ(item->Line, 12);
    EXPECT_EQ(handler.ItemList().size(), 5u);
}

} // namespace
} // namespace tav
