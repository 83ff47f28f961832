#include "model/source_locator.h"

namespace tav {
namespace {
const ISourceLocator *gInstalled = nullptr;
const ISourceLocator *gDefault = nullptr;
}

void SetSourceLocator(const ISourceLocator *locator) noexcept {
    gInstalled = locator;
}
void SetDefaultSourceLocator(const ISourceLocator *locator) noexcept {
    gDefault = locator;
}
const ISourceLocator *CurrentSourceLocator() noexcept {
    return gInstalled ? gInstalled : gDefault;
}

std::string LocShortSourceName(TLoc loc) {
    if (loc.ModIndex == SystemModIndex) return "System";
    if (loc.ModIndex < 0 || !CurrentSourceLocator()) return {};
    return CurrentSourceLocator()->ShortSourceName(loc);
}

int LocRow(TLoc loc) {
    if (CurrentSourceLocator() && loc.ModIndex >= 0 && loc.ModIndex != SystemModIndex) return CurrentSourceLocator()->Row(loc);
    return loc.Line + 1;
}

std::string LocToStr(TLoc loc) {
    if (IsLocNone(loc) || loc.Line == -1) return "<undefined>";
    if (loc.ModIndex == SystemModIndex) return "<System>";
    std::string source = CurrentSourceLocator() && loc.ModIndex >= 0 ? CurrentSourceLocator()->SourceName(loc) : std::string("???");
    return source + "(" + std::to_string(LocRow(loc)) + ")";
}

std::string LocLineText(TLoc loc) {
    if (!CurrentSourceLocator() || loc.ModIndex < 0 || loc.ModIndex == SystemModIndex) return {};
    return CurrentSourceLocator()->LineText(loc);
}

std::string ModuleName(TModIndex index) {
    if (index == SystemModIndex) return "System";
    if (index < 0 || !CurrentSourceLocator()) return {};
    return CurrentSourceLocator()->ModuleName(index);
}

void ReadModuleName(TModIndex index, std::string &name) {
    if (index == SystemModIndex)
        name = "System";
    else if (index < 0 || !CurrentSourceLocator())
        name.clear();
    else
        CurrentSourceLocator()->ReadModuleName(index, name);
}

int ModuleCodeLineCount(TModIndex index, std::int32_t firstLine, std::int32_t lastLine) {
    const ISourceLocator *locator = CurrentSourceLocator();
    return locator ? locator->CountCodeLines(index, firstLine, lastLine) : -1;
}

std::int32_t ModuleImplementationLine(TModIndex index) {
    const ISourceLocator *locator = CurrentSourceLocator();
    return locator ? locator->ImplementationLine(index) : -1;
}

} // namespace tav
