// A build's worth of predefined identifiers for a test: a fresh analysis context over reset pools,
// rebuilt for one target, with helpers to find what the rebuild made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "model/analysis_globals.h"
#include "model/element_pools.h"
#include "predefined/predefined_builder.h"
#include "predefined/predefined_rebuild.h"

namespace tav::testing {

class RebuildTest : public ::testing::Test {
protected:
    // A fresh context for the target, without predefined identifiers.
    void NewContext(int target) {
        Context.reset();
        ResetObjectPools();
        Context = std::make_unique<TAnalysisGlobals>();
        AnalysisGlobals = Context.get();
        Context->TargetCode = static_cast<std::uint8_t>(target);
        Predefined().ElementRegistry.Clear(); // what the rebuild does first
    }
    void Rebuild(int target) {
        NewContext(target);
        InitPredefinedIdentifiers(Context->IdLists);
    }
    void TearDown() override {
        Context.reset();
        ResetObjectPools();
    }

    TIdList &List(TIdListIndex i) { return *Context->IdLists[i]; }
    TAbsElement *Registered(std::string_view name) { return Predefined().RegisteredByName(name); }
    TPascalType *Type(std::string_view name) { return As<TPascalType>(List(ilTypes).FindByName(name)); }
    // The first member of that name of a type (either member list).
    TAbsBaseElement *Member(TPascalType *type, std::string_view name, int nth = 1) {
        for (const TMembers *list : {&type->Members, &type->ClassMembers})
            for (TAbsBaseElement *m : list->Items())
                if (m && m->GetName() == name && --nth == 0) return m;
        return nullptr;
    }

    // The elements a table hands to TInterfacedObject, AllocMem, Move and GetMemory: the class and the System
    // routines, not the TMarshal methods of the same names.
    void ExpectHandedOverMemoryRoutines() {
        const TPredefinedState &s = Predefined();
        ASSERT_NE(s.Types.TInterfacedObject, nullptr);
        EXPECT_EQ(s.Types.TInterfacedObject, Type("TInterfacedObject"));
        auto *allocMem = As<TPascalFunction>(s.Routines.Get(TRoutineField::AllocMem));
        ASSERT_NE(allocMem, nullptr);
        EXPECT_EQ(allocMem->Owner, nullptr);
        auto *move = As<TPascalProcedure>(s.Routines.Get(TRoutineField::Move));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->GetParamCount(), 3);
        auto *getMemory = As<TPascalFunction>(s.Routines.Get(TRoutineField::GetMemory));
        ASSERT_NE(getMemory, nullptr);
        EXPECT_EQ(getMemory->GetName(), "GetMemory");
    }

    std::unique_ptr<TAnalysisGlobals> Context;
};

} // namespace tav::testing
