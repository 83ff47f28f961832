// The rebuild of the predefined identifiers per target: order and hiding, Self and "T", every target's
// counts, repeatability, nothing left over from an earlier target, and the System declarations of the
// Delphi 13 targets.
#include "foundation/text.h"
#include "model/well_known.h"
#include "parser/keywords.h"
#include "parser/symbol_table.h"
#include "predefined/decl_table_rows.h"
#include "predefined/rebuild_fixture.h"
#include "predefined/routine_manifest.h"
#include "predefined/routine_queries.h"
#include "predefined/simple_types.h"
#include "source/expression_tokens.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace tav {
namespace {

using testing::RebuildTest;

int CountDecl(int target, TDeclOperation op) {
    const auto &rows = DeclTableForTarget(target);
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [op](const auto &r) { return r.Operation == op; }));
}

// Every element the rebuild left reachable: lists, registry, well-known pointers, members and parameters.
std::set<const TAbsElement *> Reachable(const TIdLists &lists) {
    std::set<const TAbsElement *> seen;
    std::vector<const TAbsElement *> todo;
    auto push = [&](const TAbsElement *e) {
        if (e && seen.insert(e).second) todo.push_back(e);
    };
    for (const auto &list : lists)
        for (int i = 0; i < list->GetCount(); ++i)
            push(list->GetItem(i));
    for (TAbsElement *e : Predefined().Registry())
        push(e);
    const TPredefinedState &s = Predefined();
    for (TPascalType *t : s.Types.Simple)
        push(t);
    push(s.Types.TObject);
    push(s.Types.IInterface);
    push(s.Types.TMethod);
    push(s.Types.TInterfacedObject);
    push(s.SelfVariable);
    push(s.GenericParamType);
    for (const auto &slots : s.Routines.Slots)
        for (TAbsElement *e : slots)
            push(e);
    while (!todo.empty()) {
        const TAbsElement *e = todo.back();
        todo.pop_back();
        if (auto *b = As<TAbsBaseElement>(e)) {
            push(b->Owner);
            push(b->PasType);
        }
        if (auto *t = As<TAbsTypedElement>(e)) push(t->BaseType);
        if (auto *t = As<TPascalType>(e)) {
            for (TAbsBaseElement *m : t->Members.Items())
                push(m);
            for (TAbsBaseElement *m : t->ClassMembers.Items())
                push(m);
        }
        if (auto *r = As<TAbsSubprog>(e))
            for (TPascalParameter *p : r->Params)
                push(p);
    }
    return seen;
}

// The names, classes, flags and kinds of the lists in order, and the registry's content.
std::vector<std::string> Snapshot(const TIdLists &lists) {
    std::vector<std::string> out;
    for (const auto &list : lists)
        for (int i = 0; i < list->GetCount(); ++i) {
            const TAbsElement *e = list->GetItem(i);
            out.push_back(e->GetName() + " " + e->ClassName() + " " + ElementFlagsDebugText(e->Flags) + " " +
                          std::to_string(GetTypeKind(e)));
        }
    int slot = 0;
    for (TAbsElement *e : Predefined().Registry()) {
        if (e) out.push_back(std::to_string(slot) + "=" + e->GetName() + ElementFlagsDebugText(e->Flags));
        ++slot;
    }
    return out;
}

TEST_F(RebuildTest, EveryTargetRebuildsWithTheTableCounts) {
    for (const TManifest &m : Manifest())
        for (int target : m.Codes) {
            SCOPED_TRACE(target);
            ASSERT_NO_THROW(Rebuild(target));
            const int simple = static_cast<int>(SimpleTypeListForTarget(target).size());
            EXPECT_EQ(List(ilFunctions).GetCount(),
                      m.Functions + CountDecl(target, TDeclOperation::AddPredefinedFunction));
            EXPECT_EQ(List(ilProcedures).GetCount(),
                      m.Procedures + CountDecl(target, TDeclOperation::AddPredefinedProcedure));
            EXPECT_EQ(List(ilConstants).GetCount(),
                      m.IntrinsicConstants + m.PredefinedConstants + 2 +
                          CountDecl(target, TDeclOperation::AddPredefinedConstant));
            EXPECT_EQ(List(ilVariables).GetCount(),
                      m.Variables + 1 + CountDecl(target, TDeclOperation::AddPredefinedVariable));
            EXPECT_EQ(List(ilTypes).GetCount(), simple + m.Types +
                                                    CountDecl(target, TDeclOperation::AddPredefinedType) +
                                                    CountDecl(target, TDeclOperation::AddRootType));
            int pointers = 0;
            for (std::size_t f = 0; f < RoutineFieldCount; ++f)
                for (int n = 1; n <= RoutineFieldPointerCount(TRoutineField(f)); ++n)
                    pointers += Predefined().Routines.Get(TRoutineField(f), n) != nullptr;
            // The declaration table adds the routine pointers its rows name (Free, GetMemory, AllocMem,
            // Move).
            int declPointers = 0;
            for (const TDeclTableRow &r : DeclTableForTarget(target))
                declPointers += r.PointerName == "TObjectFree" || r.PointerName == "GetMemory" ||
                                r.PointerName == "AllocMem" || r.PointerName == "Move";
            EXPECT_EQ(pointers, m.Pointers + declPointers);
        }
}

TEST_F(RebuildTest, SelfIsDeclaredAndTIsNeitherListedNorRegistered) {
    for (auto [target, selfType] : {std::pair{0, "Pointer"}, {109, "PWideChar"}, {119, "TObject"}}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        TPascalVariable *self = Predefined().SelfVariable;
        ASSERT_NE(self, nullptr);
        EXPECT_TRUE(self->IsDeclared());
        EXPECT_FALSE(self->IsPredefined());
        EXPECT_EQ(Registered("Self"), self);
        EXPECT_EQ(List(ilVariables).GetItem(List(ilVariables).GetCount() - 1), self);
        EXPECT_EQ(self->PasType->GetName(), selfType);

        TPascalType *t = Predefined().GenericParamType;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetName(), "T");
        EXPECT_TRUE(t->IsPredefined());
        EXPECT_FALSE(t->HasFlag(TElementFlag::Intrinsic));
        EXPECT_EQ(Registered("T"), nullptr);
        for (int i = 0; i < List(ilTypes).GetCount(); ++i)
            EXPECT_NE(List(ilTypes).GetItem(i), t);
    }
}

TEST_F(RebuildTest, TargetsThatShareTables) {
    Rebuild(119);
    const std::vector<std::string> of119 = Snapshot(Context->IdLists);
    Rebuild(127);
    EXPECT_EQ(Snapshot(Context->IdLists), of119); // only the pointer completions differ
    EXPECT_EQ(Type("PLongInt")->BaseTypeKind, ktInt64);

    Rebuild(8);
    EXPECT_EQ(List(ilFunctions).GetCount(), 55);
    EXPECT_EQ(List(ilProcedures).GetCount(), 50);
    EXPECT_EQ(Type("Comp"), nullptr); // the simple types of 10 (list G)
}

TEST_F(RebuildTest, PinnedElementsPerTarget) {
    struct TCase {
        int Target;
        std::uint8_t MaxIntKind;
        bool HasCmdLine;
    };
    for (const TCase c : {TCase{0, ktInt16, false},
                          {1, ktInt16, true},
                          {2, ktInt32, true},
                          {68, ktInt32, true},
                          {70, ktInt32, false},
                          {119, ktInt32, false}}) {
        SCOPED_TRACE(c.Target);
        Rebuild(c.Target);
        auto *maxInt = As<TPascalConstant>(Registered("MaxInt"));
        ASSERT_NE(maxInt, nullptr);
        EXPECT_EQ(maxInt->PasTypeKind, c.MaxIntKind);
        auto *cmdLine = As<TPascalFunction>(Registered("CmdLine"));
        EXPECT_EQ(cmdLine != nullptr, c.HasCmdLine);
        if (cmdLine) {
            EXPECT_EQ(cmdLine->GetResultType(), Type("PChar"));
        }
    }
}

TEST_F(RebuildTest, TwoRebuildsForOneTargetAreIdentical) {
    for (int target : {0, 118, 119, 125}) {
        Rebuild(target);
        const std::vector<std::string> first = Snapshot(Context->IdLists);
        Rebuild(target);
        EXPECT_EQ(Snapshot(Context->IdLists), first) << target;
    }
}

TEST_F(RebuildTest, AnEarlierTargetLeavesNothingReachable) {
    Rebuild(119);
    ASSERT_NE(Registered("TObject"), nullptr);
    Rebuild(0);
    std::set<const TAbsElement *> used;
    TObjectPools &pools = ObjectPools();
    auto collect = [&used](auto &pool) {
        for (int i = 0; i < pool.GetUsed(); ++i)
            used.insert(pool.GetObject(i));
    };
    collect(pools.Fields), collect(pools.StrucFunctions), collect(pools.StrucProcedures);
    collect(pools.Operators), collect(pools.Constants), collect(pools.Constructors);
    collect(pools.Destructors), collect(pools.Functions), collect(pools.Parameters);
    collect(pools.Procedures), collect(pools.Types), collect(pools.Variables);
    for (const TAbsElement *e : Reachable(Context->IdLists)) {
        if (IsA<TPascalVariable>(e) && e->HasFlag(TElementFlag::ResultVar)) continue; // owned by its function
        EXPECT_TRUE(used.count(e)) << e->GetName();
    }
    EXPECT_EQ(Predefined().Types.Get(TSimpleType::UnicodeString), nullptr);
    EXPECT_EQ(Predefined().Types.TObject, nullptr);
    EXPECT_EQ(RootObjectType, nullptr);
    EXPECT_EQ(Predefined().Routines.Get(TRoutineField::GetMemory), nullptr);
    EXPECT_EQ(Predefined().Routines.Get(TRoutineField::Assign), nullptr);
    EXPECT_EQ(Registered("TObject"), nullptr);
    EXPECT_EQ(Registered("IInterface"), nullptr);
}

TEST_F(RebuildTest, RootTypesAndAncestorsFor119) {
    Rebuild(119);
    TPascalType *tobject = Predefined().Types.TObject;
    TPascalType *iinterface = Predefined().Types.IInterface;
    ASSERT_NE(tobject, nullptr);
    ASSERT_NE(iinterface, nullptr);
    EXPECT_EQ(tobject, RootObjectType);
    EXPECT_EQ(iinterface, RootInterfaceType);
    EXPECT_EQ(tobject->Owner, nullptr);
    EXPECT_EQ(iinterface->Owner, nullptr);
    EXPECT_EQ(Registered("TObject"), tobject);
    int classes = 0;
    for (int i = 0; i < List(ilTypes).GetCount(); ++i) {
        auto *t = As<TPascalType>(List(ilTypes).GetItem(i));
        if (t == tobject || t->PasTypeKind != ktClass) continue;
        ++classes;
        EXPECT_EQ(t->Owner, tobject) << t->GetName();
    }
    EXPECT_GT(classes, 0);
}

TEST_F(RebuildTest, DeclarationPointersAndMembersFor119) {
    Rebuild(119);
    const TPredefinedState &s = Predefined();
    TPascalType *tobject = s.Types.TObject;
    TAbsElement *free = s.Routines.Get(TRoutineField::Free);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->GetName(), "Free");
    EXPECT_EQ(As<TAbsBaseElement>(free)->Owner, tobject);
    ASSERT_NE(s.Types.TMethod, nullptr);
    EXPECT_EQ(s.Types.TMethod->GetName(), "TMethod");
    auto *getMemory = As<TPascalFunction>(s.Routines.Get(TRoutineField::GetMemory));
    ASSERT_NE(getMemory, nullptr);
    EXPECT_EQ(getMemory->GetParamCount(), 1);
    EXPECT_EQ(getMemory->GetParam(0)->GetName(), "Size");
    EXPECT_EQ(getMemory->GetParam(0)->PasType, Type("NativeInt"));
    EXPECT_EQ(getMemory->GetResultType(), Type("Pointer"));
    EXPECT_TRUE(HasDirective(getMemory->Directives, TDirective::Cdecl));

    // TObject's members as the rows give them.
    auto *create = As<TPascalConstructor>(Member(tobject, "Create"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->GetResultType(), nullptr); // a constructor keeps an untyped Result
    auto *className = As<TPascalStrucFunction>(Member(tobject, "ClassName"));
    ASSERT_NE(className, nullptr);
    EXPECT_TRUE(className->HasFlag(TElementFlag::ClassMethod));
    EXPECT_EQ(className->ResultVar->PasTypeKind, ktUnicodeString);
    auto *fieldAddress = As<TPascalStrucFunction>(Member(tobject, "FieldAddress"));
    ASSERT_NE(fieldAddress, nullptr);
    EXPECT_EQ(fieldAddress->GetParam(0)->PasType, Type("ShortString")); // "_ShortStr" normalized
    EXPECT_TRUE(fieldAddress->GetParam(0)->HasFlag(TElementFlag::ConstParam));
    auto *getInterface = As<TPascalStrucFunction>(Member(tobject, "GetInterface"));
    ASSERT_NE(getInterface, nullptr);
    // TGUID and TClass come later in the table: a name not yet listed resolves to the type added last.
    EXPECT_EQ(getInterface->GetParam(0)->PasType, tobject);
    EXPECT_EQ(As<TPascalStrucFunction>(Member(tobject, "ClassType"))->GetResultType(), tobject);
    EXPECT_TRUE(getInterface->GetParam(1)->HasFlag(TElementFlag::UntypedOutParam));
    EXPECT_EQ(getInterface->GetResultType(), Type("Boolean"));
    auto *getDisposed = As<TAbsBaseElement>(Member(tobject, "GetDisposed"));
    ASSERT_NE(getDisposed, nullptr);
    EXPECT_EQ(getDisposed->GetVisibility(), Ord(TElementFlag::Protected));
    auto *destroy = As<TPascalDestructor>(Member(tobject, "Destroy"));
    ASSERT_NE(destroy, nullptr);
    EXPECT_TRUE(HasDirective(destroy->Directives, TDirective::Virtual));
    for (TAbsElement *m : {static_cast<TAbsElement *>(create), static_cast<TAbsElement *>(className)})
        EXPECT_EQ(Registered(m->GetName()) == m, false); // methods are never registered

    // TGUID's fields and methods.
    TPascalType *guid = Type("TGUID");
    ASSERT_NE(guid, nullptr);
    EXPECT_EQ(guid->PasTypeKind, ktRecord);
    EXPECT_TRUE(guid->HasField());
    for (auto [name, typeName] : {std::pair{"D1", "Cardinal"}, {"D2", "Word"}, {"D3", "Word"}}) {
        auto *f = As<TPascalField>(Member(guid, name));
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->PasType, Type(typeName));
        EXPECT_EQ(f->GetVisibility(), Ord(TElementFlag::Public));
    }
    auto *d4 = As<TPascalField>(Member(guid, "D4"));
    ASSERT_NE(d4, nullptr);
    EXPECT_EQ(d4->PasTypeKind, ktArrayDyn);
    auto *equal = As<TPascalOperator>(Member(guid, "Equal"));
    ASSERT_NE(equal, nullptr);
    EXPECT_EQ(equal->GetParamCount(), 2);
    EXPECT_EQ(equal->GetResultType(), Type("Boolean"));
    auto *guidCreate = As<TPascalStrucFunction>(Member(guid, "Create", 2));
    ASSERT_NE(guidCreate, nullptr);
    EXPECT_TRUE(guidCreate->GetParam(2)->HasDefaultParam());
    EXPECT_EQ(guidCreate->GetResultType(), guid);

    // Move: the declaration's procedure hides the routine table's and is the registered one.
    auto *move = As<TPascalProcedure>(Registered("Move"));
    ASSERT_NE(move, nullptr);
    EXPECT_FALSE(move->HasFlag(TElementFlag::Intrinsic));
    ASSERT_EQ(move->GetParamCount(), 3);
    EXPECT_TRUE(move->GetParam(0)->HasFlag(TElementFlag::UntypedConstParam));
    EXPECT_TRUE(move->GetParam(1)->HasFlag(TElementFlag::UntypedVarParam));
    EXPECT_EQ(move->GetParam(2)->PasType, Type("NativeInt"));
    auto *fillChar = As<TPascalProcedure>(s.Routines.Get(TRoutineField::FillChar));
    ASSERT_NE(fillChar, nullptr);
    ASSERT_EQ(fillChar->GetParamCount(), 3);
    EXPECT_TRUE(fillChar->GetParam(0)->HasFlag(TElementFlag::UntypedVarParam));
    EXPECT_EQ(fillChar->GetParam(1)->PasType, Type("Integer"));
    EXPECT_TRUE(fillChar->HasFlag(TElementFlag::Intrinsic));
    EXPECT_NE(As<TPascalVariable>(Registered("HInstance")), nullptr);
}

TEST_F(RebuildTest, PointerTypeCompletions) {
    struct TCase {
        int Target;
        std::uint8_t LongInt, LongWord;
    };
    for (const TCase c : {TCase{118, ktInt32, ktUInt32},
                          {119, ktInt32, ktUInt32},
                          {125, ktInt64, ktUInt64},
                          {127, ktInt64, ktUInt64}}) {
        SCOPED_TRACE(c.Target);
        Rebuild(c.Target);
        TPascalType *plongint = Type("PLongInt");
        ASSERT_NE(plongint, nullptr);
        EXPECT_EQ(plongint->BaseTypeKind, c.LongInt);
        EXPECT_EQ(plongint->BaseType, Type("LongInt"));
        if (TPascalType *plongword = Type("PLongWord")) {
            EXPECT_EQ(plongword->BaseTypeKind, c.LongWord);
        }
        if (TPascalType *pdouble = Type("PDouble")) {
            EXPECT_EQ(pdouble->BaseTypeKind, ktDouble);
            EXPECT_EQ(pdouble->BaseType, Type("Double"));
        }
        if (TPascalType *pvardata = Type("PVarData")) {
            EXPECT_EQ(pvardata->BaseType, Type("TVarData"));
        }
    }
}

TEST_F(RebuildTest, ExpressionHooksFollowTheRebuild) {
    Rebuild(119);
    EXPECT_EQ(PredefinedIntrinsicElements[2], Predefined().Routines.Get(TRoutineField::Length));
    EXPECT_NE(PredefinedIntrinsicElements[2], nullptr);
    EXPECT_EQ(PredefinedIntrinsicElements[2]->GetName(), "Length");
    EXPECT_EQ(TokenKindOfElement(Registered("SizeOf")), et_SizeOf);
    InitKeywordsForTarget(119); // what the build does before it tokenizes
    EXPECT_EQ(TokenKindOfText("begin"), etKeyword);
    EXPECT_EQ(::tav::MarkCreatedFreedArgument, &MarkPredefinedCreatedFreed);
}

} // namespace
} // namespace tav

namespace tav {
namespace {

// The Windows Delphi 12 tables fill three more pointers: TInterfacedObject, AllocMem and System's Move.
TEST_F(RebuildTest, DeclarationPointersOfTheDelphi12WindowsTargets) {
    for (int target : {107, 108}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        const TPredefinedState &s = Predefined();
        TPascalType *intfObject = s.Types.TInterfacedObject;
        ASSERT_NE(intfObject, nullptr);
        EXPECT_EQ(intfObject->GetName(), "TInterfacedObject");
        EXPECT_EQ(intfObject->PasTypeKind, ktClass);
        EXPECT_EQ(intfObject, Type("TInterfacedObject"));
        EXPECT_NE(Member(intfObject, "FRefCount"), nullptr);
        auto *allocMem = As<TPascalFunction>(s.Routines.Get(TRoutineField::AllocMem));
        ASSERT_NE(allocMem, nullptr);
        EXPECT_EQ(allocMem->Owner, nullptr); // System's AllocMem, not TMarshal's
        EXPECT_EQ(allocMem->GetResultType(), Type("Pointer"));
        auto *move = As<TPascalProcedure>(s.Routines.Get(TRoutineField::Move));
        ASSERT_NE(move, nullptr);
        ASSERT_EQ(move->GetParamCount(), 3);
        EXPECT_TRUE(move->GetParam(0)->HasFlag(TElementFlag::UntypedConstParam));
        EXPECT_TRUE(move->GetParam(1)->HasFlag(TElementFlag::UntypedVarParam));
    }
    // The other Delphi 12 tables store only Free, TMethod and GetMemory.
    Rebuild(116);
    EXPECT_EQ(Predefined().Types.TInterfacedObject, nullptr);
    EXPECT_EQ(Predefined().Routines.Get(TRoutineField::AllocMem), nullptr);
    EXPECT_NE(Predefined().Routines.Get(TRoutineField::GetMemory), nullptr);
}

// The Delphi 11 mobile and Linux tables fill TInterfacedObject, AllocMem and Move; the Windows and OSX ones
// store only Free, TMethod and GetMemory.
TEST_F(RebuildTest, DeclarationPointersOfTheDelphi11Targets) {
    for (int target : {100, 101, 102, 103, 104}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        const TPredefinedState &s = Predefined();
        ASSERT_NE(s.Types.TInterfacedObject, nullptr);
        EXPECT_EQ(s.Types.TInterfacedObject, Type("TInterfacedObject"));
        auto *allocMem = As<TPascalFunction>(s.Routines.Get(TRoutineField::AllocMem));
        ASSERT_NE(allocMem, nullptr);
        EXPECT_EQ(allocMem->Owner, nullptr);
        auto *move = As<TPascalProcedure>(s.Routines.Get(TRoutineField::Move));
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->GetParamCount(), 3);
        EXPECT_NE(s.Routines.Get(TRoutineField::GetMemory), nullptr);
    }
    for (int target : {96, 97, 105, 106}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        EXPECT_EQ(Predefined().Types.TInterfacedObject, nullptr);
        EXPECT_EQ(Predefined().Routines.Get(TRoutineField::AllocMem), nullptr);
        EXPECT_EQ(Predefined().Routines.Get(TRoutineField::Move), nullptr);
        auto *getMemory = As<TPascalFunction>(Predefined().Routines.Get(TRoutineField::GetMemory));
        ASSERT_NE(getMemory, nullptr);
        EXPECT_EQ(getMemory->GetName(), "GetMemory");
        EXPECT_EQ(Predefined().Types.TMethod, Type("TMethod"));
    }
}

// Delphi 11 type texts resolved when their row runs.
TEST_F(RebuildTest, Delphi11TypeTextsResolveAtTheirRow) {
    Rebuild(97);
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt64);
    Rebuild(96);
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt32);
    // On OSX the lower-case uint32 of the exception-port record comes first, so a later UInt32 finds it.
    for (int target : {105, 106}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        TPascalType *uint32 = Type("uint32");
        ASSERT_NE(uint32, nullptr);
        EXPECT_EQ(uint32->PasTypeKind, ktUnknown);
        auto *fpscr = As<TPascalVariable>(Registered(target == 105 ? "DefaultFPEnv" : "DefaultFPSCR"));
        ASSERT_NE(fpscr, nullptr);
        EXPECT_EQ(fpscr->PasType, uint32);
        EXPECT_EQ(fpscr->PasTypeKind, ktUnknown);
    }
    // OSX ARM's reference count belongs to TInterfacedObject, OSX 64's to TObject.
    Rebuild(106);
    EXPECT_NE(Member(Type("TInterfacedObject"), "FRefCount"), nullptr);
    EXPECT_EQ(Member(Predefined().Types.TObject, "FRefCount"), nullptr);
    Rebuild(105);
    EXPECT_EQ(Member(Type("TInterfacedObject"), "FRefCount"), nullptr);
    EXPECT_NE(Member(Predefined().Types.TObject, "FRefCount"), nullptr);
}

// Type texts that find an earlier namesake, a later row or nothing, per target.
TEST_F(RebuildTest, Delphi12TypeTextsResolveAtTheirRow) {
    Rebuild(108);
    // Two PInitContext types; OuterContext finds the first, of unknown kind.
    TPascalType *initContext = Type("TInitContext");
    ASSERT_NE(initContext, nullptr);
    auto *outer = As<TPascalField>(Member(initContext, "OuterContext"));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->PasTypeKind, ktUnknown);
    // "__TExitDllJumpBuf" names no type: the field gets its own record, the type added last.
    auto *jmpBuf = As<TPascalField>(Member(initContext, "ExitDllJmpBuf"));
    ASSERT_NE(jmpBuf, nullptr);
    EXPECT_EQ(jmpBuf->PasType, initContext);
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt64);

    Rebuild(107);
    TPascalType *tvarrec = Type("TVarRec");
    EXPECT_EQ(As<TPascalField>(Member(tvarrec, "VChar"))->PasType, Type("AnsiChar"));
    EXPECT_EQ(As<TPascalField>(Member(tvarrec, "VString"))->PasType, Type("PShortString"));
    EXPECT_EQ(As<TPascalField>(Member(Type("TInitContext"), "OuterContext"))->PasTypeKind, ktPointer);

    // Android 32-bit has no AnsiChar: TFileRec.BufPtr ("_PAnsiChr") falls back to its own record; Linux64
    // gets the simple type PAnsiChar.
    Rebuild(113);
    TPascalType *fileRec = Type("TFileRec");
    EXPECT_EQ(As<TPascalField>(Member(fileRec, "BufPtr"))->PasType, fileRec);
    Rebuild(115);
    EXPECT_EQ(As<TPascalField>(Member(Type("TFileRec"), "BufPtr"))->PasType, Type("PAnsiChar"));
}

// A unit's lookups of TObject, IInterface, TGUID, Exit, Length and HInstance, for every target that runs a
// declaration table.
TEST_F(RebuildTest, AUnitsLookupsFindThePredefinedElementsOfEveryDeclarationTarget) {
    for (int target = 0; target < kRoutineTargetCount; ++target) {
        if (!DeclDispatchFor(target)) continue;
        SCOPED_TRACE(target);
        Rebuild(target);
        TSymbolTable table(Predefined().Registry(),
                           [](TModIndex) { return std::span<TAbsElement *const>(); });
        table.SetCurrentModule(2);
        // The unit declares a class; its default ancestor is the predefined TObject.
        TPascalType *form = NewPascalType("TMyForm", {2, 5}, Ord(TElementFlag::Interfaced_Scope), ktClass);
        table.AddSymbol(form);
        EXPECT_EQ(form->Owner, Predefined().Types.TObject);
        auto find = [&table](std::string_view name) {
            return table.Find(AnalysisGlobals->Identifiers->IndexOf(AsciiLowerCase(name)));
        };
        EXPECT_EQ(find("TMyForm"), form);
        ASSERT_NE(Predefined().Types.TObject, nullptr);
        EXPECT_EQ(find("TObject"), Predefined().Types.TObject);
        ASSERT_NE(Predefined().Types.IInterface, nullptr);
        EXPECT_EQ(find("IInterface"), Predefined().Types.IInterface);
        EXPECT_EQ(find("Exit"), Predefined().Routines.Get(TRoutineField::Exit));
        EXPECT_EQ(find("Length"), Predefined().Routines.Get(TRoutineField::Length));
        ASSERT_NE(Type("TGUID"), nullptr);
        EXPECT_EQ(find("TGUID"), Type("TGUID"));
        auto *hinstance = As<TPascalVariable>(find("HInstance"));
        ASSERT_NE(hinstance, nullptr);
        EXPECT_TRUE(hinstance->IsPredefined());
        EXPECT_EQ(find("Self"), Predefined().SelfVariable);
    }
}

} // namespace
} // namespace tav
