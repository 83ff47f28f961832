// To-do items: the "{...}" blocks of the to-do file beside the main source file (items of the whole
// project) and the TODO and DONE comments of the parsed modules (items of their module), each parsed
// for done mark, priority, owner ("-o"), category ("-c") and text (after ":"), as in
//     {TODO 2 -oAnn -cParser: handle the rest}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/string_list.h"

namespace tav {

struct TSourceTodoItem {
    std::string Category;
    int Line = -1; // row of the comment in its module, from 0; -1 for the to-do file
    bool Done = false;
    int ModuleIndex = -1; // -1 for the to-do file
    std::string Owner;
    int Priority = 0; // 1 to 5; 0 when none is given
    std::string Text;
};

// Where the TODO and DONE comments of the parsed modules come from. The analysis driver supplies one
// over its module list once modules are parsed; without one the handler holds the to-do file's items only.
class ITodoCommentSource {
public:
    virtual ~ITodoCommentSource() = default;
    virtual int ModuleCount() const = 0;
    // The module's source file was found and read.
    virtual bool IsModuleLoaded(int ModuleIndex) const = 0;
    // Adds the raw text of each TODO and DONE comment of the module (from "TODO" or "DONE" on, without the
    // comment characters), in source order, each with its row (from 0) as the object value.
    virtual void CollectTodoComments(int ModuleIndex, TStringList &List) const = 0;
};

class TSourceModuleList;

// The TODO and DONE comments of the modules of a build's module list.
class TModuleListTodoComments final : public ITodoCommentSource {
public:
    explicit TModuleListTodoComments(const TSourceModuleList &Modules) : FModules(Modules) {}
    int ModuleCount() const override;
    bool IsModuleLoaded(int ModuleIndex) const override;
    void CollectTodoComments(int ModuleIndex, TStringList &List) const override;

private:
    const TSourceModuleList &FModules;
};

class TSourceTodoHandler {
public:
    // Loads the items: the to-do file's, then those of every loaded module of Modules (when given). Raises
    // EFileError when an existing to-do file cannot be read.
    TSourceTodoHandler(std::string_view MainSourceFile, bool UpperFirst,
                       const ITodoCommentSource *Modules = nullptr);

    // Parses one raw text (a block's content, or a comment from "TODO"/"DONE" on) and appends its item;
    // a text of five characters or fewer gives none.
    void AddItem(std::string_view RawText, int ModuleIndex, int Line);

    // The number of items of the module (-1: of the to-do file).
    int CountForModule(int ModuleIndex) const;
    // The first item of the module, or none; FindNext continues after the item returned last.
    const TSourceTodoItem *FindFirst(int ModuleIndex);
    const TSourceTodoItem *FindNext(int ModuleIndex);

    const std::string &FileName() const noexcept { return FFileName; }
    const std::vector<std::unique_ptr<TSourceTodoItem>> &ItemList() const noexcept { return FItemList; }

private:
    void LoadItems(const ITodoCommentSource *Modules);

    int FCursor = -1;
    bool FUpperFirst;
    std::vector<std::unique_ptr<TSourceTodoItem>> FItemList;
    std::string FFileName;
};

// The to-do file of a main source file: its extension replaced by ".todo", or ".todo" appended.
std::string TodoFileName(std::string_view MainSourceFile);

} // namespace tav
