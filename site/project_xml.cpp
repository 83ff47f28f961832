#include "site/project_xml.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "foundation/app_info.h"
#include "foundation/platform_folders.h"
#include "foundation/small_tools.h"
#include "foundation/string_helpers.h"
#include "model/analysis_globals.h"
#include "model/element_ancestry.h"
#include "model/element_classes.h"
#include "model/element_ids.h"
#include "model/element_lookups.h"
#include "model/element_names.h"
#include "model/source_locator.h"
#include "model/type_kinds.h"
#include "project/code_handler.h"
#include "project/project_options.h"
#include "project/source_todo.h"
#include "project/target_codes.h"
#include "site/comments.h"
#include "site/module_queries.h"
#include "site/output_filters.h"
#include "site/xml_stream_writer.h"
#include "source/conditional_symbols.h"
#include "source/location_helpers.h"
#include "source/namespace_handler.h"
#include "source/source_module.h"
#include "source/source_module_list.h"

namespace tav {

std::string ElementIdText(const TAbsElement *element) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(ElementId(element)));
    return text;
}

std::string XmlDateTimeText(std::int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

namespace {

// A file age as packed DOS date and time; empty for a missing file.
std::string FileAgeText(std::int32_t age) {
    if (age == -1) return {};
    const auto packed = static_cast<std::uint32_t>(age);
    const std::uint32_t date = packed >> 16, time = packed & 0xFFFF;
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", (date >> 9) + 1980, (date >> 5) & 15,
                  date & 31, time >> 11, (time >> 5) & 63, (time & 31) * 2);
    return text;
}

const char *BoolText(bool b) {
    return b ? "1" : "0";
}

// The entries of a folder list that marks "with subfolders" by the object 1, joined with ";" and "<+>"
// after each marked folder.
std::string CheckedListText(const TStringList &list) {
    std::string text;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.Get(i).empty()) continue; // an IDE variable that expanded to nothing
        if (!text.empty()) text += ';';
        text += list.Get(i);
        if (ListObjectToInt(list.GetObject(i)) == 1) text += "<+>";
    }
    return text;
}

bool IsClassType(const TAbsElement *e) {
    return IsExactly<TPascalType>(e) && static_cast<const TPascalType *>(e)->PasTypeKind == ktClass;
}

bool IsStructureMethod(const TAbsElement *e) {
    switch (e->ElemClass()) {
    case TElemClass::PascalStrucProcedure:
    case TElemClass::PascalStrucFunction:
    case TElemClass::PascalConstructor:
    case TElemClass::PascalDestructor:
    case TElemClass::PascalOperator: return true;
    default: return false;
    }
}

bool IsStructureMember(const TAbsElement *e) {
    switch (e->ElemClass()) {
    case TElemClass::PascalField:
    case TElemClass::PascalFieldInstance:
    case TElemClass::PascalProperty: return true;
    default: return IsStructureMethod(e);
    }
}

// The list whose entries may override a method of the element's class; none for operators and others.
int OverriderListIndex(const TAbsElement *e) {
    switch (e->ElemClass()) {
    case TElemClass::PascalStrucProcedure: return ilStrucProcedures;
    case TElemClass::PascalStrucFunction: return ilStrucFunctions;
    case TElemClass::PascalConstructor: return ilConstructors;
    case TElemClass::PascalDestructor: return ilDestructors;
    default: return -1;
    }
}

class TProjectXmlWriter {
public:
    TProjectXmlWriter(TCodeHandler &codeHandler, TXmlStreamWriter &writer, const TProjectXmlParams &params,
                      const TDsProjectOptions &options, TProjectXmlOutput &output)
        : FCodeHandler(codeHandler), FContext(codeHandler.Context()), FWriter(writer), FParams(params),
          FOptions(options), FOutput(output) {
        FElementComments.UpperFirst = options.CommentsUpperFirst;
        FElementComments.CollectMode = options.CommentsCollectMode;
        FElementComments.HtmlEncode = options.HtmlEncode;
        FElementComments.FromIncludes = options.ShowCommentsFromIncludes;
        FElementComments.SubprogMode = options.CommentsSubprogMode;
        FElementComments.AlsoOver = options.CommentsAlsoOverElement;
        FElementComments.AlsoUnder = options.CommentsAlsoUnderElement;
        FElementComments.TrimChars = options.CommentsTrimChars;
        FElementComments.SkipWords = options.CommentsSkipWords;
        FModuleComments = FElementComments;
        FModuleComments.AlsoOver = options.CommentsAlsoOverModule;
        FModuleComments.AlsoUnder = options.CommentsAlsoUnderModule;
    }

    void Write() {
        FTodos = FCodeHandler.CollectTodoItems(FOptions.TodosUpperFirst);
        FWriter.StartElement("Items");
        WriteGeneral();
        Status("Creating XML for todo items");
        WriteTodos(nullptr);
        Status("Creating XML for modules");
        WriteModules();
        static const struct {
            TIdListIndex List;
            const char *Title;
            bool IncludeLocals;
        } lists[] = {
            {ilConstructors, "constructors", false},
            {ilDestructors, "destructors", false},
            {ilStrucFunctions, "structure functions", false},
            {ilStrucProcedures, "structure procedures", false},
            {ilFields, "fields", false},
            {ilProperties, "properties", false},
            {ilOperators, "operators", false},
            {ilFunctions, "functions", true},
            {ilProcedures, "procedures", true},
            {ilModuleBlocks, "code blocks", false},
            {ilConstants, "constants", false},
            {ilVariables, "variables", false},
        };
        for (const auto &list : lists)
            WriteElementList(List(list.List), list.Title, list.IncludeLocals);
        WriteTypeList(List(ilTypes));
        FWriter.EndElement();
        ShuffleList(FOutput.Pages);
    }

private:
    const TIdList &List(TIdListIndex index) const { return *FContext.IdLists[index]; }

    void Status(const std::string &text) { FCodeHandler.DoStatus(text, ""); }

    bool IsDocumented(const TAbsElement *e) const { return FCodeHandler.IsInSelectedModule(e); }

    // ---- General section.

    void WriteList(std::string_view text, const char *listTag) {
        FWriter.StartElement(listTag);
        const int count = FieldCount(text, ';');
        for (int i = 1; i <= count; ++i)
            FWriter.WriteElement("Item", GetField(i, text, ';'));
        FWriter.EndElement();
    }

    template <class Strings> void WriteItems(const char *tag, const Strings &items) {
        FWriter.StartElement(tag);
        for (const auto &item : items)
            FWriter.WriteElement("Item", item);
        FWriter.EndElement();
    }

    void WriteGeneral() {
        const int target = FContext.TargetCode;
        FWriter.StartElement("General");
        FWriter.WriteElement("AppName", "Tarnwick");
        FWriter.WriteElement("AppVersion", GetAppVersionText());
        FWriter.WriteElement("DateTime", XmlDateTimeText(std::time(nullptr)));
        FWriter.WriteElement("ProjectName", FParams.ProjectName);
        FWriter.WriteElement("ProjectPath", FParams.ProjectFile);
        FWriter.WriteElement("DirectSourceName", FParams.DirectSourceName);
        FWriter.WriteElement("DirectSourcePath", FParams.DirectSourceFile);
        FWriter.WriteElement("MainPath", FCodeHandler.MainFile);
        FWriter.WriteElement("OutputFolder", FParams.OutputFolder);
        FWriter.WriteElement("DefaultTemplates", BoolText(FOptions.UseDefaultTemplates));
        FWriter.WriteElement("TemplatesFolder", FOptions.UseDefaultTemplates
                                                    ? GetDocumentsSubfolder("Velkora", "Tarnwick", "Templates/Default/")
                                                    : FOptions.TemplatesDir);
        if (!FOptions.UseDefaultTemplates && !FOptions.PrimaryTemplates.empty())
            WriteItems("PrimaryTemplates", FOptions.PrimaryTemplates);
        FWriter.WriteElement("Compiler", TargetCodeName(target));
        FWriter.WriteElement("Description", FOptions.Description);
        FWriter.WriteElement("FilesParsedMode", FilesParsedModeText(FContext.FilesParsedMode));
        FWriter.WriteElement("FilesParsed", FilesParsedText(FContext.FilesParsed));
        WriteList(FContext.SearchPath, "SearchFolders");
        WriteList(DescribeFolderList(CheckedListText(FContext.ExcludedSearchFolders)), "ExcludedSearchFolders");
        WriteList(FContext.ExcludedFiles, "ExcludedFiles");
        WriteList(FCodeHandler.UnitAliases, "UnitAliases");
        TStringList predefined;
        AddPredefinedConditionals(predefined, target);
        if (!FCodeHandler.Defines.empty()) {
            TStringList defines;
            const int count = FieldCount(FCodeHandler.Defines, ';');
            for (int i = 1; i <= count; ++i)
                defines.Add(GetField(i, FCodeHandler.Defines, ';'));
            if (IsDefaultPlatformMissing(defines, target)) predefined.Add("MSDOS");
        }
        FWriter.StartElement("Predefined");
        for (int i = 0; i < predefined.GetCount(); ++i)
            FWriter.WriteElement("Item", predefined.Get(i));
        FWriter.EndElement();
        WriteList(FCodeHandler.Defines, "Directives");
        WriteList(DescribeFolderList(CheckedListText(FContext.IdExcludedFolders)), "ExcludedFolders");
        if (IsDotNetTarget(target) && FContext.NamespaceHandler) {
            WriteList(FContext.NamespaceHandler->GetNamespacesText(), "NameSpaces");
            const TStringList &defaults = FContext.NamespaceHandler->GetDefaultNamespaceList();
            FWriter.StartElement("DefaultNameSpaces");
            for (int i = 0; i < defaults.GetCount(); ++i)
                FWriter.WriteElement("Item", defaults.Get(i));
            FWriter.EndElement();
        }
        FWriter.WriteElement("IncludeSourceCode", BoolText(FOptions.IncludeSourceCode));
        FWriter.WriteElement("IncludeJS", BoolText(FOptions.IncludeJS));
        FWriter.WriteElement("XMLComments", BoolText(FOptions.CommentsCollectMode == 1));
        FWriter.EndElement();
    }

    // ---- To-do items.

    void WriteTodos(const TAbsElement *module) {
        const int index = module ? module->GetModIdx() : -1;
        if (!FTodos || FTodos->CountForModule(index) == 0) return;
        FWriter.StartElement(module ? "Todos" : "GlobalTodos");
        for (const TSourceTodoItem *item = FTodos->FindFirst(index); item; item = FTodos->FindNext(index)) {
            std::string attributes = std::string("done=\"") + BoolText(item->Done) + "\"";
            if (module)
                attributes += " modid=\"" + ElementIdText(module) + "\" line=\"" + std::to_string(item->Line + 1) + "\"";
            FWriter.StartElement("Todo", attributes);
            FWriter.WriteElement("Text", item->Text);
            if (item->Priority != 0) FWriter.WriteElement("Priority", std::to_string(item->Priority));
            FWriter.WriteElement("Owner", item->Owner);
            FWriter.WriteElement("Category", item->Category);
            FWriter.EndElement();
        }
        FWriter.EndElement();
    }

    // ---- Modules.

    // The module item of a module index: the modules-list element named like the source module.
    TAbsElement *ModuleItem(TModIndex index) {
        if (index < 0) return nullptr;
        const auto slot = static_cast<std::size_t>(index);
        if (slot >= FModuleItems.size()) FModuleItems.resize(slot + 1, Unknown());
        if (FModuleItems[slot] == Unknown()) {
            const TSourceModule *module = ModuleByIndex(index);
            FModuleItems[slot] = module ? GetModuleElement(*module, List(ilModules)) : nullptr;
        }
        return FModuleItems[slot];
    }
    static TAbsElement *Unknown() { return reinterpret_cast<TAbsElement *>(&UnknownMarker); }
    static inline char UnknownMarker = 0;

    std::string ModuleItemIdText(TModIndex index) {
        const TAbsElement *item = ModuleItem(index);
        return item ? ElementIdText(item) : "0";
    }

    void WriteModules() {
        const TIdList &modules = List(ilModules);
        for (int i = 0; i < modules.GetCount(); ++i) {
            TAbsElement *m = modules.GetItem(i);
            if (m && IsDocumented(m)) WriteModule(m);
        }
    }

    void WriteModule(TAbsElement *m) {
        WriteItemHead(m);
        const std::string entry = m->GetName() + ";" + ElementIdText(m);
        if (FOutput.ChmModules) FOutput.ChmModules->Add(entry);
        FWriter.WriteElement("Name", m->GetName());
        WriteDirectives(m);
        TSourceModule *module = ModuleByIndex(m->GetModIdx());
        if (m->GetModIdx() == 0) FOutput.MainModuleEntry = entry;
        if (module) {
            module->RecordFileStamps();
            if (module->Files.GetCount() > 0) {
                FWriter.WriteElement("Path", module->Files.Get(0));
                FWriter.WriteElement("Modified", FileAgeText(module->FileAges.at(0)));
                FWriter.WriteElement("Size", std::to_string(module->FileSizes.at(0)));
            }
        }
        FWriter.WriteElement("MainFile", BoolText(m->GetModIdx() == 0));
        FWriter.WriteElement("HasMain", BoolText(HasMainBlock(m)));
        FWriter.WriteElement("IsForm", BoolText(module && module->HasFormFile));
        FWriter.WriteElement("HasIni", BoolText(HasInitializationBlock(m)));
        FWriter.WriteElement("HasFin", BoolText(HasFinalizationBlock(m)));
        if (module) WriteUses(*module);
        WriteTodos(m);
        WriteComments(m);
        FWriter.EndElement();
    }

    // The documented module items of a uses list, in its order.
    void CollectUsedItems(const TStringList &uses, std::vector<TAbsElement *> &items) {
        for (int i = 0; i < uses.GetCount(); ++i) {
            TAbsElement *item = ModuleItem(static_cast<TModIndex>(ListObjectToInt(uses.GetObject(i))));
            if (item && IsDocumented(item)) items.push_back(item);
        }
    }

    void WriteUses(const TSourceModule &module) {
        std::vector<TAbsElement *> interfaceItems, implementationItems;
        CollectUsedItems(module.InterfaceUses, interfaceItems);
        CollectUsedItems(module.ImplementationUses, implementationItems);
        if (interfaceItems.empty() && implementationItems.empty()) return;
        FWriter.StartElement("Used");
        for (TAbsElement *item : interfaceItems) {
            WriteItemRef(item, " interface=\"1\"");
            FOutput.Pages.push_back(item);
        }
        for (TAbsElement *item : implementationItems) {
            WriteItemRef(item, " interface=\"0\"");
            FOutput.Pages.push_back(item);
        }
        FWriter.EndElement();
    }

    // ---- Element items.

    bool IsWritten(const TAbsElement *e, bool includeLocals) const {
        return e && e->IsDeclared() && !e->IsPredefined() && IsModuleReported(e->GetModIdx()) &&
               (includeLocals || !e->IsLocalScope());
    }

    void WriteElementList(const TIdList &list, const std::string &title, bool includeLocals) {
        Status("Creating XML for " + title);
        for (int i = 0; i < list.GetCount(); ++i) {
            TAbsElement *e = list.GetItem(i);
            if (IsWritten(e, includeLocals)) WriteElementItem(e);
        }
    }

    void WriteTypeList(const TIdList &list) {
        Status("Creating XML for types");
        for (int i = 0; i < list.GetCount(); ++i) {
            TAbsElement *t = list.GetItem(i);
            if (!IsWritten(t, false)) continue;
            WriteElementItem(t);
            if (FOutput.ChmTypes) FOutput.ChmTypes->Add(t->GetName() + ";" + ElementIdText(t));
        }
    }

    void WriteElementItem(TAbsElement *e) {
        WriteItemHead(e);
        WriteItemName(e);
        WriteDirectives(e);
        WriteTypeDetails(e);
        const auto *base = As<TAbsBaseElement>(e);
        if (!IsA<TAbsSubprog>(e) && base && base->GetRefCount() > 0) {
            FWriter.StartElement("RefBy");
            for (int i = 0; i < base->Refs->GetCount(); ++i)
                WriteLoc(base->Refs->GetItem(i));
            FWriter.EndElement();
        }
        WriteComments(e);
        FWriter.EndElement();
    }

    void WriteItemHead(TAbsElement *e) {
        const bool link = IsLinkedElement(e, FOptions, FCodeHandler);
        const std::string modId = IsExactly<TModule>(e) ? ElementIdText(e) : ModuleItemIdText(e->GetModIdx());
        FWriter.StartElement("Item", "kind=\"" + ElementKindName(e) + "\" id=\"" + ElementIdText(e) + "\" modid=\"" +
                                         modId + "\" link=\"" + BoolText(link) + "\"");
        if (link) FOutput.Pages.push_back(e);
    }

    void WriteItemName(const TAbsElement *e) {
        if (IsExactly<TModuleBlock>(e))
            FWriter.WriteElement("Name", FCodeHandler.GetUnitName(e) + "." + GenericDisplayFullName(e));
        else
            FWriter.WriteElement("Name", GenericDisplayName(e));
    }

    void WriteDirectives(const TAbsElement *e) {
        TStringList names;
        AddDirectiveNames(names, e);
        if (names.GetCount() == 0) return;
        FWriter.StartElement("Directives");
        for (int i = 0; i < names.GetCount(); ++i)
            FWriter.WriteElement("Item", names.Get(i));
        FWriter.EndElement();
    }

    void WriteItemRef(const TAbsElement *e, std::string_view extra) {
        FWriter.WriteEmptyElement("Item", "id=\"" + ElementIdText(e) + "\"" + std::string(extra));
    }

    void WriteLoc(const TRef &ref) {
        const TAbsElement *container = FindElementAtLoc(ref.Loc);
        const std::string attributes = "type=\"\" modid=\"" + ModuleItemIdText(ref.Loc.ModIndex) + "\" line=\"" +
                                       std::to_string(LocRow(ref.Loc)) + "\"";
        if (container) {
            FWriter.StartElement("Loc", attributes);
            WriteItemRef(container, "");
            FWriter.EndElement();
        } else {
            FWriter.WriteEmptyElement("Loc", attributes);
        }
    }

    void WriteComments(const TAbsElement *e) {
        const TCommentOptions &options = IsExactly<TModule>(e) ? FModuleComments : FElementComments;
        if (FOptions.CommentsCollectMode != 0) {
            TStringList tags, contents;
            if (!SplitXmlComment(e, options, tags, contents)) {
                FWriter.WriteIndent();
                FWriter.WriteLine("<!-- Badly formed XML comment ignored for \"" + e->GetName() + "\" -->");
                return;
            }
            if (tags.GetCount() == 0) return;
            FWriter.StartElement("Info");
            for (int i = 0; i < tags.GetCount(); ++i) {
                if (!contents.Get(i).empty())
                    FWriter.WriteRawElement(tags.Get(i), contents.Get(i));
                else
                    FWriter.WriteEmptyElement(tags.Get(i));
            }
            FWriter.EndElement();
            return;
        }
        const std::string text = GetPlainComment(e, options);
        if (text.empty()) return;
        FWriter.StartElement("Info");
        FWriter.WriteRawElement("Comments", text);
        FWriter.EndElement();
    }

    // ---- Type details.

    // The related element as ...ID when it has an item of its own, else as ...Name.
    void WriteIdOrName(const char *idTag, const char *nameTag, const TAbsElement *related) {
        if (related->IsDeclared() && IsDocumented(related))
            FWriter.WriteElement(idTag, ElementIdText(related));
        else
            FWriter.WriteElement(nameTag, related->GetName());
    }

    void WriteTypeDetails(TAbsElement *e) {
        const bool classType = IsClassType(e);
        if (classType) FWriter.WriteElement("IsFormClass", BoolText(IsFormClass(static_cast<TPascalType *>(e))));
        const bool member = IsStructureMember(e);
        if (member) FWriter.WriteElement("ClaScope", ElementVisibilityName(e));
        auto *base = As<TAbsBaseElement>(e);
        if (base && base->PasType)
            WriteIdOrName("TypeID", "TypeName", base->PasType);
        else if (const auto *typed = As<TAbsTypedElement>(e))
            FWriter.WriteElement("TypeName", TypeKindDisplayName(typed->PasTypeKind));
        if (base && base->Owner) {
            if (classType)
                WriteIdOrName("InheritsID", "InheritsName", base->Owner);
            else
                WriteIdOrName("OwnerTypeID", "OwnerTypeName", base->Owner);
        }
        if (classType) WriteInheritedBy(static_cast<TPascalType *>(e));
        if (IsExactly<TPascalField>(e)) WriteFormObject(e);
        if (!member) FWriter.WriteElement("Scope", e->GetScopeName());
        if (base && base->SubprogOwner) FWriter.WriteElement("SubProgOwnerID", ElementIdText(base->SubprogOwner));
        if (IsStructureMethod(e)) {
            WriteOverrides(base);
            WriteOverriddenBy(base);
        }
        if (const auto *routine = As<TAbsSubprog>(e)) {
            WriteRoutineRefs("Calls", routine->Calls);
            WriteRoutineRefs("CalledBy", routine->CalledBy);
        }
    }

    void WriteInheritedBy(const TPascalType *cls) {
        if (!FDescendantsMade) {
            const TIdList &types = List(ilTypes);
            for (int i = 0; i < types.GetCount(); ++i) {
                auto *t = As<TPascalType>(types.GetItem(i));
                if (t && t->Owner && (t->PasTypeKind == ktClass || t->PasTypeKind == ktOldObject))
                    FDescendants[t->Owner].push_back(t);
            }
            FDescendantsMade = true;
        }
        const auto found = FDescendants.find(cls);
        if (found == FDescendants.end()) return;
        bool any = false;
        for (TPascalType *d : found->second) {
            if (!IsDocumented(d)) continue;
            if (!any) FWriter.StartElement("InheritedBy");
            any = true;
            WriteItemHead(d);
            WriteItemName(d);
            FWriter.EndElement();
        }
        if (any) FWriter.EndElement();
    }

    void WriteFormObject(const TAbsElement *field) {
        if (!FFormObjectsMade) {
            const TIdList &forms = List(ilDfmObjects);
            for (int i = 0; i < forms.GetCount(); ++i) {
                auto *f = As<TDfmObject>(forms.GetItem(i));
                if (f) FFormObjects.try_emplace(NameInModuleKey(f), f);
            }
            FFormObjectsMade = true;
        }
        const auto found = FFormObjects.find(NameInModuleKey(field));
        if (found == FFormObjects.end()) return;
        const TDfmObject *form = found->second;
        if (form->OwnerForm) {
            FWriter.WriteElement("OwnerFormID", ElementIdText(form->OwnerForm));
            FWriter.WriteElement("OwnerFormName", form->OwnerForm->GetName());
        }
        if (form->Parent) {
            FWriter.WriteElement("ParentControlID", ElementIdText(form->Parent));
            FWriter.WriteElement("ParentControlName", form->Parent->GetName());
        }
    }

    static std::uint64_t NameInModuleKey(const TAbsElement *e) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(e->NameId)) << 32) |
               static_cast<std::uint32_t>(e->GetModIdx());
    }

    void WriteOverrides(TAbsBaseElement *method) {
        if (!IsOverride(method) || !method->Owner) return;
        std::vector<TAbsBaseElement *> chain;
        AddOwnerChain(method->Owner, chain);
        TAbsBaseElement *type = nullptr;
        const TAbsBaseElement *overridden = FindMemberInTypes(method, chain, 1, type);
        if (!overridden || !IsDocumented(overridden)) return;
        FWriter.StartElement("Overrides");
        WriteItemRef(overridden, "");
        FWriter.EndElement();
    }

    void WriteOverriddenBy(const TAbsBaseElement *method) {
        const int listIndex = OverriderListIndex(method);
        if (listIndex < 0 || !IsExactly<TPascalType>(method->Owner) || GetTypeKind(method->Owner) != ktClass) return;
        auto &byName = FMethodsByName[static_cast<std::size_t>(listIndex)];
        if (!FMethodsByNameMade[static_cast<std::size_t>(listIndex)]) {
            const TIdList &list = List(static_cast<TIdListIndex>(listIndex));
            for (int i = 0; i < list.GetCount(); ++i)
                if (TAbsElement *x = list.GetItem(i)) byName[x->NameId].push_back(x);
            FMethodsByNameMade[static_cast<std::size_t>(listIndex)] = true;
        }
        const auto found = byName.find(method->NameId);
        if (found == byName.end()) return;
        bool any = false;
        for (const TAbsElement *x : found->second) {
            if (!IsOverriderOf(method, x)) continue;
            if (!any) FWriter.StartElement("OverriddenBy");
            any = true;
            if (IsDocumented(x)) WriteItemRef(x, "");
        }
        if (any) FWriter.EndElement();
    }

    void WriteRoutineRefs(const char *tag, const std::vector<TAbsSubprog *> &routines) {
        bool any = false;
        for (const TAbsSubprog *r : routines) {
            if (!IsDocumented(r)) continue;
            if (!any) FWriter.StartElement(tag);
            any = true;
            WriteItemRef(r, "");
        }
        if (any) FWriter.EndElement();
    }

    TCodeHandler &FCodeHandler;
    TAnalysisGlobals &FContext;
    TXmlStreamWriter &FWriter;
    const TProjectXmlParams &FParams;
    const TDsProjectOptions &FOptions;
    TProjectXmlOutput &FOutput;
    TCommentOptions FElementComments;
    TCommentOptions FModuleComments;
    std::unique_ptr<TSourceTodoHandler> FTodos;
    std::vector<TAbsElement *> FModuleItems;
    // Indexes made on first use, once per file.
    bool FDescendantsMade = false;
    std::unordered_map<const TAbsElement *, std::vector<TPascalType *>> FDescendants;
    bool FFormObjectsMade = false;
    std::unordered_map<std::uint64_t, const TDfmObject *> FFormObjects;
    std::array<bool, IdListCount> FMethodsByNameMade{};
    std::array<std::unordered_map<std::int32_t, std::vector<TAbsElement *>>, IdListCount> FMethodsByName;
};

} // namespace

void WriteProjectXml(TCodeHandler &codeHandler, TXmlStreamWriter &writer, const TProjectXmlParams &params,
                     const TDsProjectOptions &options, TProjectXmlOutput &output) {
    TProjectXmlWriter(codeHandler, writer, params, options, output).Write();
}

void BuildWithXmlDataFile(TCodeHandler &codeHandler, const TDsProjectOptions &options, const TProjectXmlParams &params,
                          const std::function<void(TXmlDataFile &)> &buildSite) {
    TXmlDataFile data;
    TProjectXmlOutput output;
    if (options.CreateChmProjectFiles) {
        output.ChmModules = &data.ChmModules;
        output.ChmTypes = &data.ChmTypes;
    }
    codeHandler.SortElementLists();
    data.FileName = params.XmlFileName;
    {
        TXmlStreamWriter writer(true, true, TTextEncoding::Utf8);
        WriteProjectXml(codeHandler, writer, params, options, output);
        writer.SaveToFile(data.FileName);
    }
    data.Pages = std::move(output.Pages);
    data.MainModuleEntry = std::move(output.MainModuleEntry);
    if (buildSite) buildSite(data);
    if (!options.KeepXML) {
        std::error_code ignored;
        std::filesystem::remove(data.FileName, ignored);
    }
}

} // namespace tav
