#include "predefined/table_interpreter.h"

#include "predefined/predefined_builder.h"
#include "predefined/table_text.h"
#include "predefined/tables/decl_table_data.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <array>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tav {

namespace {

constexpr std::array<std::string_view, 61> kDirectiveNames = {
    "",
    "Absolute",
    "Abstract",
    "",
    "AsmCode",
    "AsmMacro",
    "Assembler",
    "Automated",
    "Cdecl",
    "DefaultProp",
    "DefaultValue",
    "Delayed",
    "",
    "Deprecated",
    "Dispid",
    "Dynamic",
    "Experimental",
    "Export",
    "Exports",
    "External",
    "Far",
    "Final",
    "Forward",
    "Implements",
    "Index",
    "InlineCode",
    "InlineMacro",
    "Interrupt",
    "Library",
    "Local",
    "Message",
    "Name",
    "Near",
    "Inline",
    "Nodefault",
    "Noreturn",
    "Operator",
    "Overload",
    "Override",
    "Pascal",
    "Platform",
    "Private",
    "Protected",
    "Public",
    "Published",
    "Read",
    "Readonly",
    "Register",
    "Reintroduce",
    "Remove",
    "Resident",
    "Safecall",
    "Sealed",
    "Static",
    "Stdcall",
    "Stored",
    "Unsafe",
    "Varargs",
    "Virtual",
    "Write",
    "Writeonly",
};

struct TVisibilityName {
    std::string_view Name;
    TElementFlag Flag;
};
constexpr TVisibilityName kVisibilities[] = {
    {"Private", TElementFlag::Private},     {"StrictPrivate", TElementFlag::StrictPrivate},
    {"Protected", TElementFlag::Protected}, {"StrictProtected", TElementFlag::StrictProtected},
    {"Public", TElementFlag::Public},       {"Published", TElementFlag::Published},
    {"Automated", TElementFlag::Automated}, {"PublicPublished", TElementFlag::PublicPublished},
};

[[noreturn]] void Unknown(std::string_view what, std::string_view name) {
    throw ETableDataError("Unknown " + std::string(what) + " \"" + std::string(name) +
                          "\" in a predefined table");
}

// The codes of a row, converted once per table from the row's names.
struct TRowCodes {
    std::uint8_t Kind = ktUnknown;
    std::uint8_t BaseKind = ktUnknown;
    std::uint8_t Visibility = 0;
    std::uint8_t MethodKind = 0;
    TDirectives Directives = 0;
    bool HasField = false;
    TRoutineField Field = TRoutineField::Addr;
    int FieldIndex = 1;
};

std::uint8_t KindOrUnknown(const std::string &name) {
    return name.empty() ? std::uint8_t(ktUnknown) : TypeKindByName(name);
}

TRowCodes CodesOf(const TRoutineTableRow &row) {
    TRowCodes c;
    c.Kind = KindOrUnknown(row.Kind);
    c.BaseKind = KindOrUnknown(row.BaseKind);
    c.Directives = DirectivesByNames(row.Directives);
    if (row.FillsPointer()) {
        if (!RoutineFieldByName(row.PointerField, c.Field)) Unknown("routine pointer", row.PointerField);
        c.HasField = true;
        c.FieldIndex = row.PointerIndex == 0 ? 1 : row.PointerIndex;
        if (c.FieldIndex > RoutineFieldPointerCount(c.Field)) Unknown("routine pointer", row.PointerText());
    }
    return c;
}

TRowCodes CodesOf(const TDeclTableRow &row) {
    TRowCodes c;
    c.Kind = KindOrUnknown(row.Kind);
    c.BaseKind = KindOrUnknown(row.BaseKind);
    c.Visibility = VisibilityByName(row.Visibility);
    c.MethodKind = row.MethodKind.empty() ? 0 : IdKindByName(row.MethodKind);
    c.Directives = DirectivesByNames(row.Directives);
    return c;
}

// The converted codes of a table's rows, made on the table's first run. The tables live for the process.
template <typename TRow> const std::vector<TRowCodes> &CodesOfTable(const std::vector<TRow> &rows) {
    static std::mutex lock;
    static std::unordered_map<const void *, std::vector<TRowCodes>> cache;
    std::lock_guard guard(lock);
    auto [it, added] = cache.try_emplace(&rows);
    if (added || it->second.size() != rows.size()) {
        std::vector<TRowCodes> codes;
        codes.reserve(rows.size());
        for (const TRow &row : rows)
            codes.push_back(CodesOf(row));
        it->second = std::move(codes);
    }
    return it->second;
}

struct TPointerName {
    std::string_view Name;
    TDeclPointer Pointer;
};
constexpr TPointerName kPointers[] = {
    {"TObject", TDeclPointer::TObject},         {"IInterface", TDeclPointer::IInterface},
    {"TMethod", TDeclPointer::TMethod},         {"TInterfacedObject", TDeclPointer::TInterfacedObject},
    {"TObjectFree", TDeclPointer::TObjectFree}, {"AllocMem", TDeclPointer::AllocMem},
    {"Move", TDeclPointer::Move},               {"GetMemory", TDeclPointer::GetMemory},
};

TDeclPointer PointerByName(std::string_view name) {
    if (name.empty()) return TDeclPointer::None;
    for (const TPointerName &p : kPointers)
        if (p.Name == name) return p.Pointer;
    Unknown("element pointer", name);
}

template <typename T> T *RowElement(const std::vector<TAbsElement *> &made, int row) {
    if (row <= 0 || row > static_cast<int>(made.size())) return nullptr;
    return As<T>(made[static_cast<std::size_t>(row - 1)]);
}

// The text of an embedded declaration table; raises ETableDataError for an unknown name.
std::string_view EmbeddedDeclTableText(std::string_view tableName) {
    for (const TEmbeddedDeclTable &table : EmbeddedDeclTableFiles())
        if (table.Name == tableName) return table.Text;
    table_text::FailMissingTable("Declaration table", tableName);
}

} // namespace

std::uint8_t TypeKindByName(std::string_view name) {
    const int kind = PasTypeKindOfName(name);
    if (kind < 0) Unknown("type kind", name);
    return static_cast<std::uint8_t>(kind);
}

std::uint8_t IdKindByName(std::string_view name) {
    const int kind = PascalIdKindOfName(name);
    if (kind < 0) Unknown("identifier kind", name);
    return static_cast<std::uint8_t>(kind);
}

std::uint8_t VisibilityByName(std::string_view name) {
    if (name.empty()) return 0;
    for (const TVisibilityName &v : kVisibilities)
        if (v.Name == name) return Ord(v.Flag);
    Unknown("visibility", name);
}

TDirectives DirectivesByNames(const std::vector<std::string> &names) {
    TDirectives set = 0;
    for (const std::string &name : names) {
        std::size_t i = 1;
        while (i < kDirectiveNames.size() && kDirectiveNames[i] != name)
            ++i;
        if (i == kDirectiveNames.size()) Unknown("directive", name);
        set |= DirectiveBit(static_cast<TDirective>(i));
    }
    return set;
}

void RunRoutineTable(const std::vector<TRoutineTableRow> &rows) {
    const std::vector<TRowCodes> &codes = CodesOfTable(rows);
    std::vector<TAbsElement *> made(rows.size(), nullptr);
    TPredefinedState &state = Predefined();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TRoutineTableRow &row = rows[i];
        const TRowCodes &c = codes[i];
        TAbsElement *e = nullptr;
        switch (row.Operation) {
        case TTableOperation::AddIntrinsicFunction:
            e = AddIntrinsicFunction(row.Name, row.Params, row.TypeName, c.Directives);
            break;
        case TTableOperation::AddIntrinsicProcedure:
            e = AddIntrinsicProcedure(row.Name, row.Params, c.Directives);
            break;
        case TTableOperation::AddIntrinsicConstant:
            e = AddIntrinsicConstant(row.Name, c.Kind);
            break;
        case TTableOperation::AddPredefinedConstant:
            e = AddPredefinedConstant(row.Name, c.Kind, row.Intrinsic,
                                      RowElement<TPascalType>(made, row.OwnerRow), row.HasValue, row.Value);
            break;
        case TTableOperation::AddIntrinsicVariable:
            e = AddIntrinsicVariable(row.Name, row.TypeName);
            break;
        case TTableOperation::AddSimpleType:
            e = AddSimpleType(row.Name, c.Kind, RowElement<TPascalType>(made, row.BaseRow), c.BaseKind);
            break;
        }
        made[i] = e;
        if (c.HasField) state.Routines.Set(c.Field, c.FieldIndex, e);
    }
}

TDeclRunTable::TDeclRunTable(std::string_view tableName, std::string_view text) {
    // Every block is reserved once at a size it cannot outgrow, so nothing is copied while the rows come:
    // the kept texts are cells of the table text, so they fit in its size, and a row has at most one
    // parameter list, of one parameter more than the list's semicolons. Room reserved and never written
    // costs no memory.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw ETableDataError("Declaration table \"" + std::string(tableName) + "\" is too large");
    const std::size_t lines = table_text::LineCount(text);
    FText.reserve(text.size());
    FParams.reserve(lines + table_text::CharCount(text, ';'));
    FRows.reserve(lines);
    auto keep = [this](const std::string &s) {
        if (s.size() > FText.capacity() - FText.size())
            throw ETableDataError("A declaration table row keeps more text than its table holds");
        const TTextPlace place{static_cast<std::uint32_t>(FText.size()), static_cast<std::uint32_t>(s.size())};
        FText += s;
        return place;
    };
    ForEachDeclTableRow(tableName, text, [&](TDeclTableRow &&row) {
        const TRowCodes c = CodesOf(row);
        TRow r;
        r.Operation = row.Operation;
        r.Kind = c.Kind;
        r.BaseKind = c.BaseKind;
        r.Visibility = c.Visibility;
        r.MethodKind = c.MethodKind;
        r.Directives = c.Directives;
        r.Intrinsic = row.Intrinsic;
        r.ClassMethod = row.ClassMethod;
        r.HasValue = row.HasValue;
        r.Pointer = PointerByName(row.PointerName);
        r.OwnerRow = row.OwnerRow;
        r.BaseRow = row.BaseRow;
        r.GenericCount = row.GenericCount;
        r.FirstParam = static_cast<std::uint32_t>(FParams.size());
        r.ParamCount = static_cast<std::uint32_t>(row.Params.size());
        std::move(row.Params.begin(), row.Params.end(), std::back_inserter(FParams));
        r.Name = keep(row.Name);
        r.TypeName = keep(row.TypeName);
        r.Value = keep(row.Value);
        FRows.push_back(r);
    });
}

const TDeclRunTable &DeclRunTableForTarget(int targetCode) {
    static const TDeclRunTable kNoTable;
    const TDeclDispatchEntry *entry = DeclDispatchFor(targetCode);
    if (!entry) return kNoTable;
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<const TDeclRunTable>, std::less<>> tables; // by table name
    std::lock_guard guard(lock);
    auto it = tables.find(entry->Table);
    if (it == tables.end())
        it = tables
                 .emplace(entry->Table,
                          std::make_unique<const TDeclRunTable>(entry->Table, EmbeddedDeclTableText(entry->Table)))
                 .first;
    return *it->second;
}

void RunDeclTable(const TDeclRunTable &table) {
    const std::span<const TDeclRunTable::TRow> rows = table.Rows();
    std::vector<TAbsElement *> made(rows.size(), nullptr);
    TPredefinedState &state = Predefined();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TDeclRunTable::TRow &row = rows[i];
        const auto params = table.Params(row);
        TAbsElement *e = nullptr;
        switch (row.Operation) {
        case TDeclOperation::AddPredefinedVariable:
            e = AddPredefinedVariable(table.Text(row.Name), table.Text(row.TypeName), row.Directives, row.Intrinsic);
            break;
        case TDeclOperation::AddPredefinedConstant:
            e = AddPredefinedConstant(table.Text(row.Name), row.Kind, row.Intrinsic,
                                      RowElement<TAbsBaseElement>(made, row.OwnerRow), row.HasValue,
                                      table.Text(row.Value));
            break;
        case TDeclOperation::AddPredefinedType:
            e = AddPredefinedType(table.Text(row.Name), row.Kind, row.Intrinsic, row.GenericCount,
                                  RowElement<TPascalType>(made, row.OwnerRow),
                                  RowElement<TAbsElement>(made, row.BaseRow), row.BaseKind);
            break;
        case TDeclOperation::AddRootType:
            e = AddRootType(table.Text(row.Name), row.Kind);
            break;
        case TDeclOperation::AddRecordField:
            e = AddRecordField(table.Text(row.Name), table.Text(row.TypeName), RowElement<TAbsBaseElement>(made, row.OwnerRow),
                               row.Visibility, row.Directives);
            break;
        case TDeclOperation::AddPredefinedProcedure:
            e = AddPredefinedProcedure(table.Text(row.Name), params, row.Directives, row.Intrinsic);
            break;
        case TDeclOperation::AddPredefinedFunction:
            e = AddPredefinedFunction(table.Text(row.Name), params, table.Text(row.TypeName), row.Directives, row.Intrinsic);
            break;
        case TDeclOperation::AddPredefinedMethod:
            e = AddPredefinedMethod(row.MethodKind, table.Text(row.Name), RowElement<TAbsBaseElement>(made, row.OwnerRow),
                                    params, row.Visibility, row.ClassMethod, row.Directives, table.Text(row.TypeName));
            break;
        }
        made[i] = e;
        switch (row.Pointer) {
        case TDeclPointer::None:
            break;
        case TDeclPointer::TObject:
            state.Types.TObject = As<TPascalType>(e);
            break;
        case TDeclPointer::IInterface:
            state.Types.IInterface = As<TPascalType>(e);
            break;
        case TDeclPointer::TMethod:
            state.Types.TMethod = As<TPascalType>(e);
            break;
        case TDeclPointer::TInterfacedObject:
            state.Types.TInterfacedObject = As<TPascalType>(e);
            break;
        case TDeclPointer::TObjectFree:
            state.Routines.Set(TRoutineField::Free, 1, e);
            break;
        case TDeclPointer::AllocMem:
            state.Routines.Set(TRoutineField::AllocMem, 1, e);
            break;
        case TDeclPointer::Move:
            state.Routines.Set(TRoutineField::Move, 1, e);
            break;
        case TDeclPointer::GetMemory:
            state.Routines.Set(TRoutineField::GetMemory, 1, e);
            break;
        }
    }
}

} // namespace tav
