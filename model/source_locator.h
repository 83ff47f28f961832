// The location and module-name texts the model needs (short source name, row, location text, module
// name, line text). The source modules answer them for a build by installing a locator; the fixed
// answers for none and for the System module are given here, so they hold with or without one.
#pragma once

#include <string>

#include "model/locations.h"

namespace tav {

class ISourceLocator {
public:
    virtual ~ISourceLocator() = default;
    // The file-name part of the file the line comes from (".pas" dropped); module index >= 0, not 1.
    virtual std::string ShortSourceName(TLoc loc) const = 0;
    // The file (module name or include path) the line comes from, "???" when unknown.
    virtual std::string SourceName(TLoc loc) const = 0;
    // 1-based row of the line in its own file.
    virtual int Row(TLoc loc) const = 0;
    // The text of the line in the module's line store; may throw when the line cannot be read.
    virtual std::string LineText(TLoc loc) const = 0;
    // The module's name; index >= 0, not 1.
    virtual std::string ModuleName(TModIndex index) const = 0;
    // ModuleName into `name`, whose storage is kept (for callers that read many names in a row).
    virtual void ReadModuleName(TModIndex index, std::string &name) const { name = ModuleName(index); }
    // Whether a module list exists.
    virtual bool HasModules() const = 0;
    // The code lines of a module from one line to another, both included; -1 when unknown.
    virtual int CountCodeLines(TModIndex, std::int32_t, std::int32_t) const { return -1; }
    // The line at which the module's implementation section starts; -1 when unknown.
    virtual std::int32_t ImplementationLine(TModIndex) const { return -1; }
};

// Installs a locator that takes precedence over the default one (nullptr removes it). Not owned.
void SetSourceLocator(const ISourceLocator *locator) noexcept;
// The locator answering when none is installed: the module list of the current build sets it once.
void SetDefaultSourceLocator(const ISourceLocator *locator) noexcept;
const ISourceLocator *CurrentSourceLocator() noexcept;

// "System" for module 1; "" for none or without a locator; else the locator's short source name.
std::string LocShortSourceName(TLoc loc);
// The row in the file the line comes from; line + 1 without a locator.
int LocRow(TLoc loc);
// "<undefined>" for none or line -1, "<System>" for module 1, else source name + "(" + row + ")".
std::string LocToStr(TLoc loc);
// The text of the line; "" without a locator.
std::string LocLineText(TLoc loc);
// "System" for 1, "" for -1, else the module's name ("" without a locator).
std::string ModuleName(TModIndex index);
// ModuleName(index) into `name`, reusing its storage.
void ReadModuleName(TModIndex index, std::string &name);
// The locator's answers; -1 without a locator.
int ModuleCodeLineCount(TModIndex index, std::int32_t firstLine, std::int32_t lastLine);
std::int32_t ModuleImplementationLine(TModIndex index);

} // namespace tav
