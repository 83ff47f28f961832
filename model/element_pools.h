// Process-wide pools of code elements, grown in blocks as builds take elements and reset (not freed)
// between builds. Objects live in blocks that never move, so every element keeps its address for the life
// of the process.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "model/element_classes.h"
#include "model/pool_arena.h"

namespace tav {

template <class T> class TObjectPool {
public:
    // The largest block that growth adds at once.
    static constexpr int MaxGrowth = 4096;

    TObjectPool() = default;
    TObjectPool(const TObjectPool &) = delete;
    TObjectPool &operator=(const TObjectPool &) = delete;
    ~TObjectPool() {
        for (int i = FConstructed - 1; i >= 0; --i)
            FObjects[static_cast<std::size_t>(i)]->~T();
        if (!FArena)
            for (const TBlock &block : FBlocks)
                std::allocator<T>().deallocate(block.Slots, block.Count);
    }

    // Makes room for `initialCount` objects; later growth adds a block as large as the pool already is,
    // at least `growthStep` and at most MaxGrowth objects, so a pool costs what a build uses of it. Blocks
    // come from `arena` when one is given (it must outlive the pool), else from the heap.
    void Init(int initialCount, int growthStep, TPoolArena *arena = nullptr) {
        FArena = arena;
        FGrowthStep = growthStep < 1 ? 1 : growthStep;
        FUsed = 0;
        AddObjects(initialCount);
    }
    // Appends a block of room for n objects. An object is made on its first hand-out, so the memory of
    // slots never handed out is never touched.
    void AddObjects(int n) {
        if (n <= 0) return;
        const auto count = static_cast<std::size_t>(n);
        FObjects.reserve(FObjects.size() + count);
        T *slots = FArena ? static_cast<T *>(FArena->Allocate(count * sizeof(T), alignof(T)))
                          : std::allocator<T>().allocate(count);
        FBlocks.push_back({slots, count});
        for (std::size_t i = 0; i < count; ++i)
            FObjects.push_back(slots + i);
    }
    void Grow() { AddObjects(std::max(FGrowthStep, std::min(GetCapacity(), MaxGrowth))); }
    // The next unused object, growing the pool when every object is handed out.
    T *Take() {
        if (FUsed == GetCapacity()) Grow();
        T *object = FObjects[static_cast<std::size_t>(FUsed)];
        if (FUsed == FConstructed) {
            ::new (static_cast<void *>(object)) T();
            ++FConstructed;
        }
        ++FUsed;
        return object;
    }
    // Clears every object handed out, from the last to the first; the next taker starts again at the
    // first object.
    void Reset() {
        for (int i = FUsed - 1; i >= 0; --i)
            FObjects[static_cast<std::size_t>(i)]->Clear();
        FUsed = 0;
    }
    int GetUsed() const noexcept { return FUsed; }
    int GetCapacity() const noexcept { return static_cast<int>(FObjects.size()); }
    int GetGrowthStep() const noexcept { return FGrowthStep; }
    // The object at a place of the pool; past the objects handed out so far only its address is valid.
    T *GetObject(int index) const noexcept {
        assert(index >= 0 && index < GetCapacity());
        return FObjects[static_cast<std::size_t>(index)];
    }

private:
    struct TBlock {
        T *Slots;
        std::size_t Count;
    };
    std::vector<TBlock> FBlocks;
    std::vector<T *> FObjects; // every slot, in hand-out order
    int FUsed = 0;
    int FConstructed = 0; // the objects made so far: the first FConstructed slots
    int FGrowthStep = 1;
    TPoolArena *FArena = nullptr;
};

struct TObjectPools {
    TObjectPools();

    TPoolArena Arena; // first: the pools' blocks live in it, so it goes after them

    TObjectPool<TPascalField> Fields;
    TObjectPool<TPascalStrucFunction> StrucFunctions;
    TObjectPool<TPascalStrucProcedure> StrucProcedures;
    TObjectPool<TPascalOperator> Operators;
    TObjectPool<TPascalConstant> Constants;
    TObjectPool<TPascalConstructor> Constructors;
    TObjectPool<TPascalDestructor> Destructors;
    TObjectPool<TDfmObject> DfmObjects;
    TObjectPool<TPascalFunction> Functions;
    TObjectPool<TPascalParameter> Parameters;
    TObjectPool<TPascalProcedure> Procedures;
    TObjectPool<TPascalProperty> Properties;
    TObjectPool<TPascalPropertyInstance> PropertyInstances;
    TObjectPool<TPascalFieldInstance> FieldInstances;
    TObjectPool<TPascalType> Types;
    TObjectPool<TPascalVariable> Variables;
    TObjectPool<TJumpLabel> JumpLabels;
    TObjectPool<TModule> Modules;
    TObjectPool<TModuleBlock> ModuleBlocks;

    void Reset();
};

// The pools of the process, made with room for their initial objects on first use.
TObjectPools &ObjectPools();
void CreateObjectPools();
// Clears every object handed out since the last reset (called at the start of every build).
void ResetObjectPools();
// Frees the pools and every object in them (at the end of the process).
void FreeObjectPools() noexcept;

// Private members declared in an interface section get the module-global scope instead.
std::uint8_t AdjustedMemberScope(std::uint8_t scope, std::uint8_t visibility) noexcept;

// ---- Takers: the next object of a pool, set up. Scope, visibility, parameter, module and block kinds
// are element-flag codes; the type kind a TPasTypeKind.
TPascalField *NewPascalField(std::string_view name, TLoc loc, std::uint8_t scope, std::uint8_t visibility,
                             bool classVar);
TPascalStrucFunction *NewPascalStrucFunction(std::string_view name, TLoc loc, std::uint8_t scope,
                                             bool classMethod, std::uint8_t visibility, bool noResultName);
TPascalStrucProcedure *NewPascalStrucProcedure(std::string_view name, TLoc loc, std::uint8_t scope,
                                               bool classMethod, std::uint8_t visibility);
TPascalOperator *NewPascalOperator(std::string_view name, TLoc loc, std::uint8_t scope,
                                   std::uint8_t visibility);
TPascalConstant *NewPascalConstant(std::string_view name, TLoc loc, std::uint8_t scope,
                                   std::uint8_t typeKind);
TPascalConstructor *NewPascalConstructor(std::string_view name, TLoc loc, std::uint8_t scope,
                                         bool classMethod, std::uint8_t visibility);
TPascalDestructor *NewPascalDestructor(std::string_view name, TLoc loc, std::uint8_t scope, bool classMethod,
                                       std::uint8_t visibility);
TDfmObject *NewDfmObject(std::string_view name, TLoc loc);
TPascalFunction *NewPascalFunction(std::string_view name, TLoc loc, std::uint8_t scope);
TPascalParameter *NewPascalParameter(std::string_view name, TLoc loc, std::uint8_t scope,
                                     std::uint8_t paramKind);
TPascalProcedure *NewPascalProcedure(std::string_view name, TLoc loc, std::uint8_t scope);
TPascalProperty *NewPascalProperty(std::string_view name, TLoc loc, std::uint8_t scope,
                                   std::uint8_t visibility, bool classProperty);
TPascalPropertyInstance *NewPascalPropertyInstance(std::string_view name, TLoc loc, std::uint8_t scope);
TPascalFieldInstance *NewPascalFieldInstance(std::string_view name, TLoc loc, std::uint8_t scope);
// Becomes RootObjectType for ktClass, else RootInterfaceType, before its type kind is set.
TPascalType *NewRootPascalType(std::string_view name, TLoc loc, std::uint8_t scope, std::uint8_t typeKind);
TPascalType *NewPascalType(std::string_view name, TLoc loc, std::uint8_t scope, std::uint8_t typeKind);
TPascalVariable *NewPascalVariable(std::string_view name, TLoc loc, std::uint8_t scope);
TJumpLabel *NewJumpLabel(std::string_view name, TLoc loc, std::uint8_t scope);
TModule *NewModule(std::string_view name, TLoc loc, std::uint8_t moduleKind);
TModuleBlock *NewModuleBlock(TLoc loc, std::uint8_t blockKind);

} // namespace tav
