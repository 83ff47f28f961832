#include "predefined/routine_queries.h"

#include "foundation/text.h"
#include "model/analysis_globals.h"
#include "model/element_predicates.h"
#include "predefined/predefined_builder.h"
#include "predefined/table_interpreter.h"

#include <initializer_list>

namespace tav {

namespace {

using RF = TRoutineField;

bool IsAny(const TAbsElement *e, std::initializer_list<RF> fields) noexcept {
    const TPredefinedRoutines &r = Predefined().Routines;
    for (RF f : fields)
        if (r.Is(f, e)) return true;
    return false;
}

bool ContainsTextAscii(std::string_view text, std::string_view part) {
    return AsciiLowerCase(text).find(AsciiLowerCase(part)) != std::string::npos;
}

// The function Supports of SysUtils or System.SysUtils as declared there (not a predefined one).
bool IsSysUtilsSupports(const TAbsElement *e) {
    if (!e || e->IsPredefined() || !NameIs(e, "Supports")) return false;
    const std::string module = e->GetModuleName();
    return SameTextAscii(module, "SysUtils") || SameTextAscii(module, "System.SysUtils");
}

struct TUsageRow {
    int ArgIndex;
    std::initializer_list<RF> Fields;
    std::uint16_t Mask;
};

const TUsageRow kUsageRows[] = {
    {0,
     {RF::AtomicDecrement, RF::AtomicExchange, RF::AtomicIncrement, RF::Dec, RF::Exclude, RF::Inc,
      RF::Include, RF::ReallocMem},
     0x0C40},
    {0,
     {RF::Append,     RF::Assigned, RF::BlockRead, RF::BlockWrite, RF::Close, RF::CloseFile, RF::Eof,
      RF::Eoln,       RF::Erase,    RF::FilePos,   RF::FileSize,   RF::Flush, RF::FreeMem,   RF::Read,
      RF::Readln,     RF::Rename,   RF::Reset,     RF::Rewrite,    RF::Seek,  RF::SeekEof,   RF::SeekEoln,
      RF::SetTextBuf, RF::Truncate, RF::Write,     RF::Writeln},
     0x0C00},
    {0,
     {RF::Assign, RF::AssignFile, RF::AtomicCmpExchange, RF::Delete, RF::Dispose, RF::FillChar, RF::Finalize,
      RF::New, RF::SetLength, RF::SetString, RF::VarCast, RF::VarCopy},
     0x00C0},
    {1, {RF::GetDir, RF::SetTextBuf, RF::Val}, 0x00C0},
    {2, {RF::Val}, 0x00C0},
    {3, {RF::BlockRead, RF::BlockWrite}, 0x00C0},
};

} // namespace

void AddIntrinsicRoutinesForTarget() {
    Predefined().Routines.Clear();
    RunRoutineTable(RoutineTableForTarget(AnalysisGlobals->TargetCode));
}

bool IsPredefinedDec(const TAbsElement *e) noexcept {
    return Predefined().Routines.Is(RF::Dec, e);
}
bool IsPredefinedInc(const TAbsElement *e) noexcept {
    return Predefined().Routines.Is(RF::Inc, e);
}

bool IsTextIoRoutine(const TAbsElement *e) noexcept {
    return IsAny(e, {RF::Read, RF::Readln, RF::Write, RF::Writeln});
}

bool IsInquiryRoutine(const TAbsElement *e) {
    return IsAny(e, {RF::Addr, RF::Assigned, RF::GetMem, RF::GetMemory, RF::High, RF::Length, RF::Low,
                     RF::SizeOf, RF::SetLength}) ||
           IsSysUtilsSupports(e);
}

bool GetIntrinsicArgUsage(const TAbsElement *routine, int argIndex, std::uint16_t &mask) noexcept {
    mask = 0;
    if (!routine) return false;
    for (const TUsageRow &row : kUsageRows)
        if (row.ArgIndex == argIndex && IsAny(routine, row.Fields)) {
            mask = row.Mask;
            return true;
        }
    return false;
}

void MarkPredefinedCreatedFreed(const TPascalParameter *param, TRefKinds &kinds) {
    if (!IsA<TPascalParameter>(param) || !param->SubprogOwner) return;
    const TAbsSubprog *r = param->SubprogOwner;
    const TPredefinedRoutines &routines = Predefined().Routines;
    const bool first = !r->Params.empty() && r->Params.front() == param;
    if (NameIs(r, "FreeAndNil") && ContainsTextAscii(r->GetModuleName(), "SysUtils"))
        kinds |= RefKindBit(TRefKind::Freed);
    else if (routines.Is(RF::Dispose, r))
        kinds |= RefKindBit(TRefKind::Freed);
    else if (routines.Is(RF::FreeMem, r) && first)
        kinds |= RefKindBit(TRefKind::Freed);
    else if (routines.Is(RF::GetMem, r) && first)
        kinds |= RefKindBit(TRefKind::Created);
    else if (routines.Is(RF::New, r))
        kinds |= RefKindBit(TRefKind::Created);
}

} // namespace tav
