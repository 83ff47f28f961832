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

    // Delphi 8 runs the Delphi 2005 .NET declaration table: 58 functions and 44 procedures more, and its
    // own Comp where the simple types of 10 (list G) have none.
    Rebuild(8);
    EXPECT_EQ(List(ilFunctions).GetCount(), 55 + 58);
    EXPECT_EQ(List(ilProcedures).GetCount(), 50 + 44);
    ASSERT_NE(Type("Comp"), nullptr);
    EXPECT_EQ(Type("Comp")->PasTypeKind, ktUnknown);
}

TEST_F(RebuildTest, PinnedElementsPerTarget) {
    struct TCase {
        int Target;
        std::uint8_t MaxIntKind;
        bool CmdLineFunction; // the name CmdLine finds the intrinsic function
    };
    for (const TCase c : {TCase{0, ktInt16, false},
                          {1, ktInt16, false},
                          {2, ktInt32, false},
                          {68, ktInt32, false},
                          {70, ktInt32, false},
                          {119, ktInt32, false}}) {
        SCOPED_TRACE(c.Target);
        Rebuild(c.Target);
        auto *maxInt = As<TPascalConstant>(Registered("MaxInt"));
        ASSERT_NE(maxInt, nullptr);
        EXPECT_EQ(maxInt->PasTypeKind, c.MaxIntKind);
        auto *cmdLine = As<TPascalFunction>(Registered("CmdLine"));
        EXPECT_EQ(cmdLine != nullptr, c.CmdLineFunction);
        if (cmdLine) {
            EXPECT_EQ(cmdLine->GetResultType(), Type("PChar"));
        }
    }
    // The declaration tables declare CmdLine again (Delphi 1 as a constant, the others as a variable), which
    // then takes the name.
    Rebuild(68);
    auto *cmdLine = As<TPascalVariable>(Registered("CmdLine"));
    ASSERT_NE(cmdLine, nullptr);
    EXPECT_EQ(cmdLine->PasType, Type("PChar"));
}

TEST_F(RebuildTest, TwoRebuildsForOneTargetAreIdentical) {
    for (int target : {0, 118, 119, 120, 121, 122, 125, 126}) {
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

// The Windows Delphi 12 tables and the Linux64 and Android 64-bit tables made from them fill three more
// pointers: TInterfacedObject, AllocMem and System's Move.
TEST_F(RebuildTest, DeclarationPointersOfTheDelphi12WindowsTargets) {
    for (int target : {107, 108, 123, 124}) {
        SCOPED_TRACE(target);
        Rebuild(target);
        const TPredefinedState &s = Predefined();
        TPascalType *intfObject = s.Types.TInterfacedObject;
        ASSERT_NE(intfObject, nullptr);
        EXPECT_EQ(intfObject->GetName(), "TInterfacedObject");
        EXPECT_EQ(intfObject->PasTypeKind, ktClass);
        EXPECT_EQ(intfObject, Type("TInterfacedObject"));
        // Android 64-bit counts references in TObject itself.
        EXPECT_NE(Member(target == 123 ? s.Types.TObject : intfObject, "FRefCount"), nullptr);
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
        ExpectHandedOverMemoryRoutines();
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
        // Delphi 1 and 2 have no root interface and no TGUID, Delphi 3 to 5 name theirs IUnknown; Delphi 1
        // declares HInstance a constant.
        const auto &rows = DeclTableForTarget(target);
        auto declares = [&rows](std::string_view name, TDeclOperation op) {
            return std::any_of(rows.begin(), rows.end(),
                               [&](const TDeclTableRow &r) { return r.Name == name && r.Operation == op; });
        };
        const auto rootInterface = std::find_if(rows.begin(), rows.end(), [](const TDeclTableRow &r) {
            return r.Operation == TDeclOperation::AddRootType && r.Kind == "ktInterface";
        });
        if (rootInterface != rows.end()) {
            ASSERT_NE(Predefined().Types.IInterface, nullptr);
            EXPECT_EQ(find(rootInterface->Name), Predefined().Types.IInterface);
        } else {
            EXPECT_EQ(Predefined().Types.IInterface, nullptr);
        }
        EXPECT_EQ(find("Exit"), Predefined().Routines.Get(TRoutineField::Exit));
        EXPECT_EQ(find("Length"), Predefined().Routines.Get(TRoutineField::Length));
        if (declares("TGUID", TDeclOperation::AddPredefinedType)) {
            ASSERT_NE(Type("TGUID"), nullptr);
            EXPECT_EQ(find("TGUID"), Type("TGUID"));
        }
        auto *hinstance = As<TAbsPascalVariable>(find("HInstance"));
        ASSERT_NE(hinstance, nullptr);
        EXPECT_TRUE(hinstance->IsPredefined());
        EXPECT_EQ(As<TPascalConstant>(hinstance) != nullptr,
                  declares("HInstance", TDeclOperation::AddPredefinedConstant));
        EXPECT_EQ(find("Self"), Predefined().SelfVariable);
    }
}

// What the iOS device table's order makes of its type names: placeholders found first by the builder and
// replaced in the registry, names declared only later, and repeated intrinsic names.
TEST_F(RebuildTest, TypeNamesOfTheIOSDeviceTable) {
    Rebuild(120);
    auto field = [this](std::string_view owner, std::string_view name) {
        return As<TPascalField>(Member(Type(owner), name));
    };
    auto *hinst = As<TPascalType>(Registered("HINST"));
    ASSERT_NE(hinst, nullptr);
    EXPECT_EQ(hinst->PasTypeKind, ktUInt32);
    TPascalType *placeholder = Type("HINST"); // the types list finds the first of the name
    ASSERT_NE(placeholder, hinst);
    EXPECT_EQ(placeholder->PasTypeKind, ktUnknown);
    EXPECT_EQ(field("TLibModule", "Instance")->PasType, placeholder);
    EXPECT_EQ(As<TPascalFunction>(Registered("FindHInstance"))->GetResultType(), placeholder);
    EXPECT_EQ(field("TInitContext", "OuterContext")->PasType, Type("PInitContext"));
    EXPECT_EQ(field("TInitContext", "OuterContext")->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalType>(Registered("PInitContext"))->PasTypeKind, ktPointer);

    // "UInt32" finds the placeholder uint32 of the first half, the registry the alias.
    TPascalType *uint32 = Type("uint32");
    ASSERT_NE(uint32, nullptr);
    EXPECT_EQ(uint32->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalType>(Registered("UInt32"))->PasTypeKind, ktUInt32);
    EXPECT_EQ(field("TInterfaceEntry", "_Filler")->PasType, uint32);
    EXPECT_EQ(field("TVarData", "VUInt32")->PasType, uint32);
    EXPECT_EQ(As<TPascalVariable>(Registered("DefaultFPSCR"))->PasType, uint32);
    EXPECT_EQ(As<TPascalVariable>(Registered("RTLExceptionPort"))->PasType, uint32);
    // Get's parameters come before the row uint32: they take the type listed last, TMachEHData.
    auto *get = As<TPascalStrucFunction>(Member(Type("TMachEHData"), "Get"));
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->GetParam(0)->PasType, Type("TMachEHData"));
    EXPECT_EQ(get->GetParam(0)->PasTypeKind, ktRecord);

    // Names no row declares take the type listed last: the record of the field, the row above the routine.
    EXPECT_EQ(field("TVarRec", "VChar")->PasType, Type("TVarRec"));
    EXPECT_EQ(field("TFileRec", "BufPtr")->PasType, Type("TFileRec"));
    EXPECT_EQ(As<TPascalVariable>(Registered("ArgValues"))->PasType, Type("TRaiseExceptionProc"));
    auto *getThisModuleHandle = As<TPascalFunction>(Registered("GetThisModuleHandle"));
    ASSERT_NE(getThisModuleHandle, nullptr);
    EXPECT_EQ(getThisModuleHandle->GetResultType(), nullptr);
    EXPECT_EQ(getThisModuleHandle->ResultVar->PasTypeKind, ktUnknown);

    // "IEnumerator<1>" names the generic twin.
    TPascalType *genericEnumerable = nullptr;
    TPascalType *genericEnumerator = nullptr;
    for (int i = 0; i < List(ilTypes).GetCount(); ++i) {
        auto *t = As<TPascalType>(List(ilTypes).GetItem(i));
        if (t->NumGenericParams == 0) continue;
        if (t->GetName() == "IEnumerable<1>") genericEnumerable = t;
        if (t->GetName() == "IEnumerator<1>") genericEnumerator = t;
    }
    ASSERT_NE(genericEnumerable, nullptr);
    ASSERT_NE(genericEnumerator, nullptr);
    auto *getEnumerator = As<TPascalStrucFunction>(Member(genericEnumerable, "GetEnumerator"));
    ASSERT_NE(getEnumerator, nullptr);
    EXPECT_EQ(getEnumerator->GetResultType(), genericEnumerator);

    // fmClosed and Flush: the table's rows replace the intrinsic ones in the registry.
    auto *fmClosed = As<TPascalConstant>(Registered("fmClosed"));
    ASSERT_NE(fmClosed, nullptr);
    EXPECT_EQ(fmClosed->PasTypeKind, ktUnknown);
    EXPECT_GE(fmClosed->ValueKey, 0);
    EXPECT_NE(As<TPascalFunction>(Registered("Flush")), nullptr);
    auto *reObjectDisposed = As<TPascalConstant>(Member(Type("TRuntimeError"), "reObjectDisposed"));
    ASSERT_NE(reObjectDisposed, nullptr);
    EXPECT_EQ(reObjectDisposed->EnumOrdinal, 30);
}

// The OSX ARM table declares the single-byte string types that the iOS device table lacks, so the same
// rows find other types there.
TEST_F(RebuildTest, TypeNamesOfTheOSXARMTable) {
    Rebuild(126);
    auto field = [this](std::string_view owner, std::string_view name) {
        return As<TPascalField>(Member(Type(owner), name));
    };
    struct TCase {
        const char *Owner, *Field, *Type;
        std::uint8_t Kind;
    } cases[] = {
        {"TVarRec", "VChar", "AnsiChar", ktAnsiChar},         {"TVarRec", "VPChar", "PAnsiChar", ktPAnsiChar},
        {"TVarRec", "VString", "PShortString", ktPointer},    {"TVarRec", "VObject", "TObject", ktClass},
        {"TFileRec", "BufPtr", "PAnsiChar", ktPAnsiChar},     {"TPackageTypeInfo", "UnitNames", "PShortString", ktPointer},
        {"TResStringRec", "Key", "MarshaledAString", ktPAnsiChar},
        {"TInitContext", "ExitDllJmpBuf", "TInitContext", ktRecord},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Field);
        TPascalField *f = field(c.Owner, c.Field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->PasType, Type(c.Type));
        EXPECT_EQ(f->PasTypeKind, c.Kind);
    }
    EXPECT_EQ(Type("PShortString")->BaseType, Type("ShortString"));
    EXPECT_EQ(Type("PShortString")->BaseTypeKind, ktShortString);
    EXPECT_EQ(Type("PPAnsiChar")->BaseType, nullptr);
    auto *tobject = Predefined().Types.TObject;
    EXPECT_EQ(Member(tobject, "FRefCount"), nullptr);
    EXPECT_NE(Member(Type("TInterfacedObject"), "FRefCount"), nullptr);
    // The builder maps the internal names of parameters and results too, so with the simple types of this
    // target they find ShortString and AnsiString rather than the type listed last.
    auto *fieldAddress = As<TPascalStrucFunction>(Member(tobject, "FieldAddress"));
    ASSERT_NE(fieldAddress, nullptr);
    EXPECT_EQ(fieldAddress->GetParam(0)->PasType, Type("ShortString"));
    auto *asAnsi = As<TPascalStrucFunction>(Member(Type("TMarshal"), "AsAnsi"));
    ASSERT_NE(asAnsi, nullptr);
    EXPECT_EQ(asAnsi->GetResultType(), Type("AnsiString"));
    auto *varToWStr = As<TPascalVariable>(Registered("VarToWStrProc"));
    ASSERT_NE(varToWStr, nullptr);
    EXPECT_EQ(varToWStr->PasType, nullptr);
}

// Without the placeholder uint32 of the Apple tables, "UInt32" finds the alias of ktUInt32 in the Android
// 32-bit table.
TEST_F(RebuildTest, UInt32OfTheAndroid32Table) {
    Rebuild(122);
    TPascalType *alias = Type("UInt32");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalField>(Member(Type("TVarData"), "VUInt32"))->PasType, alias);
    EXPECT_EQ(As<TPascalVariable>(Registered("DefaultFPSCR"))->PasType, alias);
    EXPECT_EQ(As<TPascalField>(Member(Type("pthread_attr_t"), "stack_size"))->PasTypeKind, ktUInt32);
    EXPECT_EQ(As<TPascalVariable>(Registered("TlsIndex"))->PasType, Type("Integer"));
    EXPECT_EQ(Registered("MAX_EXCEPTION_PORTS"), nullptr);
    auto *initExeCpp = As<TPascalProcedure>(Registered("InitExeCPP"));
    ASSERT_NE(initExeCpp, nullptr);
    EXPECT_EQ(initExeCpp->GetParamCount(), 0);
}


// Linux64 type texts whose row order or changed rows make them find another type than in Win64.
TEST_F(RebuildTest, Linux64TypeTextsResolveAtTheirRow) {
    Rebuild(124);
    // VclInit now comes before HINST: its hInst takes the type listed last, PackageInfo.
    auto *vclInit = As<TPascalProcedure>(Registered("VclInit"));
    ASSERT_NE(vclInit, nullptr);
    ASSERT_EQ(vclInit->GetParamCount(), 4);
    EXPECT_EQ(vclInit->GetParam(2)->PasType, Type("PackageInfo"));
    EXPECT_EQ(vclInit->GetParam(2)->PasTypeKind, ktUnknown);
    auto variable = [this](std::string_view name) { return As<TPascalVariable>(Registered(name)); };
    EXPECT_EQ(variable("TlsIndex")->PasType, Type("Cardinal"));
    EXPECT_EQ(variable("ArgValues")->PasType, Type("TRaiseExceptionProc"));
    EXPECT_EQ(variable("ExceptObjProc")->PasType, Type("TGetExceptionObject"));
    EXPECT_EQ(Type("TThreadID")->PasTypeKind, ktUInt64);
    auto field = [this](std::string_view owner, std::string_view name) {
        return As<TPascalField>(Member(Type(owner), name));
    };
    EXPECT_EQ(field("TWaitingThread", "Thread")->PasTypeKind, ktUInt64);
    EXPECT_EQ(field("TUnwindException", "exception_cleanup")->PasType, Type("TUnwindException"));
    EXPECT_EQ(field("pthread_attr_t", "__stacksize")->PasType, Type("TSize_T"));
    EXPECT_EQ(field("TExceptionRecord", "ExceptObject")->PasType, Predefined().Types.TObject);
    auto *getThisModuleHandle = As<TPascalFunction>(Registered("GetThisModuleHandle"));
    ASSERT_NE(getThisModuleHandle, nullptr);
    EXPECT_EQ(getThisModuleHandle->GetResultType(), nullptr);
    EXPECT_EQ(Registered("DelayLoadHelper"), nullptr);
    EXPECT_EQ(Registered("RTLVersion121"), nullptr);
}


// Android 64-bit type texts that find other types than in Linux64: 32-bit kinds, no single-byte simple types.
TEST_F(RebuildTest, Android64TypeTextsResolveAtTheirRow) {
    Rebuild(123);
    EXPECT_EQ(Type("IntPtr")->PasTypeKind, ktInt32);
    auto field = [this](std::string_view owner, std::string_view name) {
        return As<TPascalField>(Member(Type(owner), name));
    };
    // No PAnsiChar here: BufPtr falls back to its own record.
    EXPECT_EQ(field("TFileRec", "BufPtr")->PasType, Type("TFileRec"));
    EXPECT_EQ(field("TWaitingThread", "Thread")->PasTypeKind, ktUInt32);
    EXPECT_EQ(field("pthread_attr_t", "stack_size")->PasType, Type("TSize_T"));
    // The builder maps internal names in parameters too: "_RawByteStr" finds RawByteString (of unknown kind
    // here), not the type listed last.
    auto *setCodePage = As<TPascalProcedure>(Registered("SetCodePage"));
    ASSERT_NE(setCodePage, nullptr);
    EXPECT_EQ(setCodePage->GetParam(0)->PasType, Type("RawByteString"));
    EXPECT_EQ(setCodePage->GetParam(0)->PasTypeKind, ktUnknown);
    auto *findResource = As<TPascalFunction>(Registered("FindResource"));
    ASSERT_NE(findResource, nullptr);
    EXPECT_EQ(findResource->ResultVar->PasTypeKind, ktUInt32);
    // FindHInstance finds the early HINST of unknown kind.
    auto *findHInstance = As<TPascalFunction>(Registered("FindHInstance"));
    ASSERT_NE(findHInstance, nullptr);
    EXPECT_EQ(findHInstance->GetResultType(), Type("HINST"));
    EXPECT_EQ(findHInstance->ResultVar->PasTypeKind, ktUnknown);
    EXPECT_EQ(As<TPascalVariable>(Registered("JavaMachine"))->PasTypeKind, ktPointer);
    EXPECT_EQ(Registered("GetCPUID"), nullptr);
}

} // namespace
} // namespace tav
