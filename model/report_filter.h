// The fixed filter of the numbered sub-reports: per (report, sub-report) a row naming the kinds of
// element the sub-report looks at, the properties they must all have and those they must not have.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace tav {

class TAbsElement;

struct TElementFilter {
    std::uint64_t KindBits = 0;     // at least one of these kinds
    std::uint64_t RequiredBits = 0; // every one of these properties
    std::uint64_t ExcludedBits = 0; // none of these properties
};

constexpr std::uint64_t FilterBits(std::initializer_list<unsigned> bits) noexcept {
    std::uint64_t set = 0;
    for (unsigned b : bits)
        set |= std::uint64_t(1) << b;
    return set;
}

// The row of a (report, sub-report); nil when the pair has none.
const TElementFilter *FindReportFilter(std::uint8_t report, std::uint8_t sub) noexcept;

// Whether the element belongs in the sub-report by the fixed filter (true for a pair without row);
// false when a suppression comment excludes it and suppression comments are on.
bool PassesReportFilter(const TAbsElement *element, std::uint8_t report, std::uint8_t sub);
bool MatchesFilter(const TAbsElement *element, const TElementFilter &filter);

// Whether a suppression comment excludes the element from a sub-report; installed by the source modules
// (nil: nothing is suppressed).
using TReportSuppressionTest = bool (*)(const TAbsElement *element, std::uint8_t report, std::uint8_t sub);
extern TReportSuppressionTest IsElementReportSuppressed;

} // namespace tav
