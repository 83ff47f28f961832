#include "parser/symbol_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "foundation/string_list.h"
#include "machinery_fixture.h"
#include "model/element_pools.h"

namespace tav {
namespace {

constexpr TModIndex Current = 2, UnitA = 3, UnitB = 4;

class SymbolTableTest : public testing::MachineryTest {
public:
    TPascalVariable *Var(const char *name, TModIndex mod, int line = 0) {
        return NewPascalVariable(name, {mod, line}, mod == Current ? 27 : 26);
    }
    TPascalVariable *Predefined(const char *name) {
        TPascalVariable *v = NewPascalVariable(name, {SystemModIndex, 0}, 25);
        v->SetPredefined(true);
        return v;
    }
    TSymbolTable MakeTable(std::vector<TAbsElement *> registry = {}) {
        Registry = std::move(registry);
        return TSymbolTable(Registry, [this](TModIndex m) {
            auto &list = Interfaces[m];
            return std::span<TAbsElement *const>(list.data(), list.size());
        });
    }
    static TStringList Uses(std::initializer_list<TModIndex> modules) {
        TStringList list;
        for (TModIndex m : modules)
            list.AddObject("U" + std::to_string(m), IntToListObject(m));
        return list;
    }

    std::vector<TAbsElement *> Registry;
    std::map<TModIndex, std::vector<TAbsElement *>> Interfaces;
};

// Each case builds a table, binds and pops, and names the element the name should resolve to.
struct TableCase {
    const char *Name;
    std::function<void(SymbolTableTest &, TAbsElement *&expected, TAbsElement *&found)> Run;
};

TEST_F(SymbolTableTest, Bindings) {
    const std::vector<TableCase> cases = {
        {"the unit listed later wins",
         [](SymbolTableTest &t, TAbsElement *&expected, TAbsElement *&found) {
             auto *a = t.Var("X", UnitA), *b = t.Var("X", UnitB);
             t.Interfaces[UnitA] = {a};
             t.Interfaces[UnitB] = {b};
             TSymbolTable table = t.MakeTable();
             table.SetCurrentModule(Current);
             table.AddUnits(Uses({UnitA, UnitB}));
             expected = b;
             found = table.Find(a->NameId);
         }},
        {"a used unit replaces a predefined name",
         [](SymbolTableTest &t, TAbsElement *&expected, TAbsElement *&found) {
             auto *p = t.Predefined("Y");
             auto *a = t.Var("Y", UnitA);
             t.Interfaces[UnitA] = {a};
             std::vector<TAbsElement *> registry(static_cast<std::size_t>(p->NameId + 1));
             registry.back() = p;
             TSymbolTable table = t.MakeTable(registry);
             EXPECT_EQ(table.Find(p->NameId), p);
             table.SetCurrentModule(Current);
             table.AddUnits(Uses({UnitA}));
             expected = a;
             found = table.Find(p->NameId);
         }},
        {"the module's own binding is never replaced",
         [](SymbolTableTest &t, TAbsElement *&expected, TAbsElement *&found) {
             auto *own = t.Var("Z", Current), *a = t.Var("Z", UnitA);
             t.Interfaces[UnitA] = {a};
             TSymbolTable table = t.MakeTable();
             table.SetCurrentModule(Current);
             table.AddSymbol(own);
             table.AddUnits(Uses({UnitA})); // the implementation uses come later
             expected = own;
             found = table.Find(own->NameId);
         }},
        {"the first declaration per module keeps the binding",
         [](SymbolTableTest &t, TAbsElement *&expected, TAbsElement *&found) {
             auto *first = t.Var("W", UnitA, 1), *second = t.Var("W", UnitA, 2);
             t.Interfaces[UnitA] = {first, second};
             TSymbolTable table = t.MakeTable();
             table.SetCurrentModule(Current);
             table.AddUnits(Uses({UnitA}));
             expected = first;
             found = table.Find(first->NameId);
         }},
        {"a local hides a global until popped",
         [](SymbolTableTest &t, TAbsElement *&expected, TAbsElement *&found) {
             auto *global = t.Var("V", Current), *local = t.Var("V", Current, 5);
             TSymbolTable table = t.MakeTable();
             table.SetCurrentModule(Current);
             table.AddSymbol(global);
             table.PushSymbol(local);
             EXPECT_EQ(table.Find(local->NameId), local);
             table.PopSymbols(1);
             expected = global;
             found = table.Find(global->NameId);
         }},
        {"two pushes of one name undo to the binding before both",
         [](SymbolTableTest &t, TAbsElement *&expected, TAbsElement *&found) {
             auto *global = t.Var("Q", Current), *l1 = t.Var("Q", Current, 5), *l2 = t.Var("Q", Current, 6);
             TSymbolTable table = t.MakeTable();
             table.AddSymbol(global);
             table.PushSymbol(l1);
             table.PushSymbol(l2);
             table.PopSymbols(2);
             EXPECT_EQ(table.UndoCount(), 0);
             expected = global;
             found = table.Find(global->NameId);
         }},
        {"a pop restores the pushed-over binding even after AddSymbol",
         [](SymbolTableTest &t, TAbsElement *&expected, TAbsElement *&found) {
             auto *local = t.Var("R", Current, 5), *unit = t.Var("R", UnitA);
             TSymbolTable table = t.MakeTable();
             table.SetCurrentModule(Current);
             table.PushSymbol(local);
             table.AddSymbol(unit); // replaces nothing: the slot holds the module's own local
             table.PopSymbols(1);
             expected = nullptr;
             found = table.Find(local->NameId);
         }},
        {"pops of 0, below 0 and beyond the pushes",
         [](SymbolTableTest &t, TAbsElement *&expected, TAbsElement *&found) {
             auto *global = t.Var("S", Current), *local = t.Var("S", Current, 5);
             TSymbolTable table = t.MakeTable();
             table.AddSymbol(global);
             table.PopSymbols(3); // empty undo stack
             table.PushSymbol(local);
             table.PopSymbols(0);
             table.PopSymbols(-1);
             EXPECT_EQ(table.Find(local->NameId), local);
             table.PopSymbols(5); // only the one push is taken back
             EXPECT_EQ(table.UndoCount(), 0);
             expected = global;
             found = table.Find(global->NameId);
         }},
        {"an id beyond every binding and a negative id find nothing",
         [](SymbolTableTest &t, TAbsElement *&expected, TAbsElement *&found) {
             TSymbolTable table = t.MakeTable();
             EXPECT_EQ(table.Find(-1), nullptr);
             expected = nullptr;
             found = table.Find(1 << 20);
         }},
        {"unbind clears the slot",
         [](SymbolTableTest &t, TAbsElement *&expected, TAbsElement *&found) {
             auto *g = t.Var("G", Current);
             TSymbolTable table = t.MakeTable();
             table.AddSymbol(g);
             table.Unbind(g);
             expected = nullptr;
             found = table.Find(g->NameId);
         }},
    };
    for (const TableCase &c : cases) {
        TAbsElement *expected = nullptr, *found = reinterpret_cast<TAbsElement *>(1);
        c.Run(*this, expected, found);
        EXPECT_EQ(found, expected) << c.Name;
        Interfaces.clear();
    }
}

TEST_F(SymbolTableTest, BindsIdsFarBeyondTheInitialRoom) {
    TSymbolTable table = MakeTable();
    TPascalVariable *v = Var("Far", Current);
    v->NameId = 70000;
    table.AddSymbol(v);
    EXPECT_EQ(table.Find(70000), v);
    EXPECT_EQ(table.Find(69999), nullptr);
}

// Ids that land just past the room, in the next step and well beyond it, bound in rising order with a
// local pushed over one of them: every grown slot in between stays empty and the pop restores the
// binding it hid.
TEST_F(SymbolTableTest, GrowsStepByStepKeepingEarlierBindings) {
    TPascalVariable *predefined = Predefined("P");
    TSymbolTable table = MakeTable({predefined});
    table.SetCurrentModule(Current);
    const std::int32_t ids[] = {1025, 1026, 2050, 2051, 3100, 9000, 9001, 30000};
    std::vector<TPascalVariable *> bound;
    for (std::int32_t id : ids) {
        TPascalVariable *v = Var("G", Current, static_cast<int>(bound.size()));
        v->NameId = id;
        table.AddSymbol(v);
        bound.push_back(v);
    }
    TPascalVariable *local = Var("L", Current, 99);
    local->NameId = 2050;
    table.PushSymbol(local);
    TPascalVariable *far = Var("F", Current, 100);
    far->NameId = 40000;
    table.PushSymbol(far);
    EXPECT_EQ(table.Find(2050), local);
    EXPECT_EQ(table.Find(40000), far);
    table.PopSymbols(2);
    EXPECT_EQ(table.Find(40000), nullptr);
    for (std::size_t i = 0; i < bound.size(); ++i) {
        EXPECT_EQ(table.Find(ids[i]), bound[i]) << ids[i];
        EXPECT_EQ(table.Find(ids[i] + 2), nullptr) << ids[i] + 2;
    }
    EXPECT_EQ(table.Find(0), predefined);
}

} // namespace
} // namespace tav
