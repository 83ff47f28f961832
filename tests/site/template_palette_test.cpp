// The colours of the default site's stylesheet: every text colour against the background it stands on
// reaches 4.5:1, in the light scheme and in the dark one.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>

#include "foundation/platform_test_support.h"

namespace tav {
namespace {

using TPalette = std::map<std::string, std::string>; // variable name (without "--") -> "#rrggbb"

// The custom properties of the first ":root {...}" block at or after `from`.
TPalette RootVariables(const std::string &css, std::size_t from) {
    const std::size_t open = css.find(":root {", from);
    const std::size_t close = css.find('}', open);
    if (open == std::string::npos || close == std::string::npos) return {};
    const std::string block = css.substr(open, close - open);
    TPalette palette;
    static const std::regex variable(R"(--([a-z-]+):\s*(#[0-9a-fA-F]{6})\s*;)");
    for (std::sregex_iterator it(block.begin(), block.end(), variable), end; it != end; ++it)
        palette[(*it)[1]] = (*it)[2];
    return palette;
}

double Luminance(const std::string &hex) {
    double channels[3];
    for (int i = 0; i < 3; ++i) {
        const double c = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
        channels[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * channels[0] + 0.7152 * channels[1] + 0.0722 * channels[2];
}

double Contrast(const std::string &a, const std::string &b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(TemplatePalette, EveryTextColourReachesFourAndAHalfToOneInBothSchemes) {
    const std::string css = test_support::ReadFile(std::string(TAV_TEMPLATES_DIR) + "/site.css");
    ASSERT_FALSE(css.empty());
    const std::size_t dark = css.find("@media (prefers-color-scheme: dark)");
    ASSERT_NE(dark, std::string::npos);
    const TPalette light = RootVariables(css, 0), night = RootVariables(css, dark);

    // Foreground, background: what the pages put on what.
    const std::pair<const char *, const char *> pairs[] = {
        {"fg", "bg"},       {"muted", "bg"},     {"link", "bg"},     {"visited", "bg"},
        {"fg", "head-bg"},  {"link", "head-bg"}, {"muted", "head-bg"}, {"fg", "code-bg"},
        {"link", "code-bg"}, {"kw", "code-bg"},  {"id", "code-bg"},  {"const", "code-bg"},
        {"xid", "code-bg"}, {"eid", "code-bg"},  {"num", "code-bg"}, {"str", "code-bg"},
        {"cmt", "code-bg"}, {"def", "code-bg"},  {"uh", "code-bg"},  {"ln", "code-bg"},
        {"no", "code-bg"},  {"hier", "code-bg"}, {"hier-emp", "code-bg"}, {"fg", "mark-bg"},
        {"kw", "mark-bg"},  {"id", "mark-bg"},   {"cmt", "mark-bg"}, {"link", "mark-bg"},
    };
    for (const auto &[scheme, palette] : {std::pair{"light", light}, std::pair{"dark", night}}) {
        for (const auto &[fg, bg] : pairs) {
            ASSERT_TRUE(palette.count(fg) && palette.count(bg)) << scheme << ": --" << fg << " or --" << bg;
            EXPECT_GE(Contrast(palette.at(fg), palette.at(bg)), 4.5)
                << scheme << ": --" << fg << " " << palette.at(fg) << " on --" << bg << " " << palette.at(bg);
        }
    }
}

} // namespace
} // namespace tav
