#include "source/report_codes.h"

#include <charconv>
#include <string>

#include "foundation/string_helpers.h"
#include "foundation/text.h"
#include "source/text_trim.h"

namespace tav {

namespace {

// Decimal integer with an optional sign, as the usual string-to-integer conversion reads it.
bool ToInteger(std::string_view s, long long &value) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size();
}

} // namespace

std::uint8_t ReportCodeToNumber(std::string_view code) noexcept {
    static constexpr std::string_view Codes[] = {
        "CONT", "STAT", "STWA", "WARN", "OPTI", "MEMO", "REDU", "CONV", "INCA", "PREF", "NEXT", "TOTA",
        "MTOT", "COMP", "OOME", "MODU", "IDEN", "DUPI", "SIMI", "EXCP", "LSTR", "SUBI", "BIND", "CLON",
        "THPA", "MOCA", "CTRE", "RCTR", "CIND", "BXRE", "XREF", "UOUT", "SUBP", "USES", "COND", "DIRE",
        "TODO", "MCTR", "HELP", "SEAR", "MAPF", "SECU", "CLIX", "CLSU", "CLHI", "CLOF", "COIN", "COAL",
        "COSI", "COTA", "COWA", "PRVA", "MIPR", "FORM", "EVEN", "MWAR", "MOPT", "MRED", "MUSE"};
    for (std::size_t i = 0; i < std::size(Codes); ++i)
        if (Codes[i] == code) return static_cast<std::uint8_t>(i + 1);
    return 0;
}

TCodeLineStatus ParseSuppressionText(std::string_view text, std::string_view marker, int line,
                                     TSuppressedLineInfoArray &suppressions) {
    TSuppressedLineInfo info{line, {}};
    std::size_t at = marker.empty() ? std::string_view::npos : text.find(marker);
    if (at == std::string_view::npos) return stCodeSuppressed;
    std::size_t from = at + marker.size() + 1;
    std::string list =
        AsciiUpperCase(TrimBlanks(from < text.size() ? text.substr(from) : std::string_view()));
    std::string_view rest = list;
    while (!rest.empty()) {
        std::string_view item = TrimBlanks(CutToken(rest, ';'));
        if (item.size() < 4) continue;
        std::uint8_t report = ReportCodeToNumber(item.substr(0, 4));
        if (report == 0) continue;
        std::string_view subText = item.substr(4);
        long long sub = 0;
        if (!subText.empty() && !ToInteger(subText, sub)) continue;
        info.Reports.push_back({report, static_cast<std::uint8_t>(sub & 0xFF)});
    }
    if (info.Reports.empty()) return stCodeSuppressed;
    suppressions.push_back(std::move(info));
    return stPartCodeSuppressed;
}

} // namespace tav
