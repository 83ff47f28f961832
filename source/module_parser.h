// What a source module asks of its parser. The module creates one parser per module through the
// installed factory and drives it in phases: the heading and uses scan of the interface, the same for
// the implementation, the interface parse and the implementation parse. The parser reads the module's
// pre-processed line store and fills the module's uses lists (see TSourceModule).
#pragma once

#include <functional>
#include <memory>

#include "foundation/exceptions.h"
#include "model/locations.h"

namespace tav {

class TCodeLines;
class TSourceModule;
class TSymbolFinder;

class IModuleParser {
public:
    virtual ~IModuleParser() = default;

    // Whether the module is documented; detail recording follows it.
    virtual void SetReported(bool reported) = 0;
    // With `interfacePart`: reads the heading (setting the heading flags) and the interface uses, "System"
    // first; otherwise checks for the implementation and reads its uses.
    virtual void ScanUses(const TCodeLines &lines, bool interfacePart, bool isProgram, bool isPackage) = 0;
    // The heading, the uses and the interface section (for a program, library or package the whole file).
    virtual void ParseModuleInterface(const TCodeLines &lines, TModIndex moduleIndex, bool isProgram,
                                      bool isPackage) = 0;
    // The implementation section; afterwards ImplementationLine() tells where it starts.
    virtual void ParseImplementation(const TCodeLines &lines) = 0;
    // Frees the statement buffer; the parser stays usable.
    virtual void FreeStatementBuf() = 0;

    // The heading flags set by the interface scan.
    virtual bool IsProgram() const = 0;
    virtual bool IsLibrary() const = 0;
    virtual bool IsPackage() const = 0;
    virtual int ImplementationLine() const = 0;
    // The finder of the module's scope once its code is parsed, which the form file's parser borrows;
    // nil when the parser keeps none.
    virtual TSymbolFinder *SymbolFinder() const { return nullptr; }
};

using TModuleParserFactory = std::function<std::unique_ptr<IModuleParser>(TSourceModule &module)>;

// Installs the factory that makes each module's parser (an empty one: modules have no parser).
void SetModuleParserFactory(TModuleParserFactory factory);
const TModuleParserFactory &ModuleParserFactory();

} // namespace tav
