// The one place through which a module's parser records what its identifiers do: the source position of
// every declaration, and for every use a reference with the kinds only the parser knows (how an argument
// is passed, typecasts, class-reference use, reads implied by `with`, the member that follows an
// instance). It also marks which units of the uses clauses are really used and from which part, defers
// uses of overloaded routines to the overload call stack, and notes names spelled in another letter case
// than their declaration.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "foundation/string_list.h"
#include "model/locations.h"

namespace tav {

class TAbsElement;
class TOverloadCallsStack;
class TPContext;

// What the registrator asks of the rest of the system; an unset hook answers "no" or does nothing.
struct TRegistratorServices {
    // Whether the module's details are recorded.
    std::function<bool(TModIndex)> IsModuleReported;
    // The 1-based source row of a location.
    std::function<int(TLoc)> RowOfLoc;
    // Appends (element, 0-based row) to the module's source references, skipping a repeat of the last.
    std::function<void(TAbsElement *, int)> AddSourceRef;
    // Records a name written in another letter case than its declaration.
    std::function<void(std::string_view text, TLoc, TAbsElement *)> AddBadCase;
    // Whether argument `index` of the routine is an output buffer, and whether it carries API information.
    std::function<bool(const TAbsElement *routine, int index, bool &apiInfo)> IsBufferParameter;
    // The usage mask of argument `index` of an intrinsic routine; false when it has none.
    std::function<bool(const TAbsElement *routine, int index, std::uint16_t &mask)> IntrinsicArgUsage;
};

// Usage of a uses-clause entry.
namespace UnitUsage {
constexpr std::intptr_t Unused = 0;
constexpr std::intptr_t FromInterface = 1;
constexpr std::intptr_t FromImplementation = 2;
} // namespace UnitUsage

class TRefRegistrator {
public:
    TRefRegistrator(TPContext &context, TOverloadCallsStack &overloadCalls, TModIndex moduleIndex,
                    bool reported, TRegistratorServices services, const TStringList *implementationUses,
                    const TStringList *interfaceUses, std::vector<TListObject> *implementationUsesUsage,
                    std::vector<TListObject> *interfaceUsesUsage);
    TRefRegistrator(const TRefRegistrator &) = delete;
    TRefRegistrator &operator=(const TRefRegistrator &) = delete;

    void SetCurrentModule(TModIndex modIndex) noexcept { FCurrentModule = modIndex; }
    void SetReported(bool reported) noexcept { FReported = reported; }

    void NoteSourceRef(TAbsElement *element, TLoc loc);
    void RegisterDeclaration(TLoc loc, TAbsElement *element);
    void RegisterImplementation(TLoc loc, TAbsElement *subprog);
    // A plain read of any element (predefined ones too).
    void RegisterRead(TLoc loc, TAbsElement *element, bool inAsm, bool safe);
    // A read use; `instance` is the element left of the dot, or nil. `text` is the name as written.
    void RegisterUse(TLoc loc, TAbsElement *element, std::string_view text, TAbsElement *instance,
                     TRefKinds kinds);
    void RegisterWrite(TLoc loc, TAbsElement *element, std::string_view text, TRefKinds kinds);
    // An element passed at position `argIndex` to `parameter` (nil when unknown).
    void RegisterArgument(TLoc loc, TAbsElement *element, TAbsElement *parameter, std::string_view text,
                          int argIndex);
    void MarkUnitUsed(TModIndex modIndex);

private:
    void RecordUse(TLoc loc, TAbsElement *element, TRefKinds kinds, std::string_view text);
    void AdjustTypecastKinds(TAbsElement *&element, TRefKinds &kinds);
    void LinkMemberToInstance(TAbsElement *element);
    void MarkClassRefTarget(TAbsElement *instanceOrElement);
    void AddRef(TAbsElement *element, TLoc loc, TRefKinds kinds);

    TPContext &FContext;
    TModIndex FCurrentModule;
    TOverloadCallsStack &FOverloadCalls;
    bool FReported;
    TRegistratorServices FServices;
    const TStringList *FImplementationUses;
    const TStringList *FInterfaceUses;
    // One usage mark per uses-clause entry, parallel to the lists above; a list grows when marked past
    // its end.
    std::vector<TListObject> *FImplementationUsesUsage;
    std::vector<TListObject> *FInterfaceUsesUsage;
};

} // namespace tav
