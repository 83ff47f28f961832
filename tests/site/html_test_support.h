// Checks of the HTML that the program writes itself (source listings, tree diagrams): balanced span and
// font tags, the classes used, and the visible text.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tav::testing {

// What is unbalanced about the span and font tags of the HTML; empty when every start tag is closed by an
// end tag of its own kind. With `lineSpans`, a CR LF must stand outside every span, as between the line
// spans of a listing.
inline std::string HtmlBalanceProblem(std::string_view html, bool lineSpans) {
    std::vector<std::string_view> open;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html.compare(i, 2, "\r\n") == 0 && lineSpans && !open.empty())
            return "line break inside a span at " + std::to_string(i);
        if (html[i] != '<') continue;
        const std::string_view rest = html.substr(i);
        for (std::string_view tag : {"span", "font"}) {
            const std::size_t after = 1 + tag.size();
            if (rest.size() > after && rest.substr(1).starts_with(tag) && (rest[after] == ' ' || rest[after] == '>')) {
                open.push_back(tag);
            } else if (rest.substr(1).starts_with("/") && rest.substr(2).starts_with(tag)) {
                if (open.empty() || open.back() != tag) return "unmatched </" + std::string(tag) + "> at " + std::to_string(i);
                open.pop_back();
            }
        }
    }
    return open.empty() ? std::string() : std::to_string(open.size()) + " tags left open";
}

// The values of every class attribute.
inline std::set<std::string> HtmlClasses(std::string_view html) {
    std::set<std::string> classes;
    constexpr std::string_view marker = "class=\"";
    for (std::size_t at = html.find(marker); at != std::string_view::npos; at = html.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        classes.emplace(html.substr(start, html.find('"', start) - start));
    }
    return classes;
}

// The text a browser shows: tags dropped, the four escapes and "&nbsp;" and numeric references undone
// (each reference counts as one character "#").
inline std::string VisibleText(std::string_view html) {
    std::string text;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            i = html.find('>', i) + 1;
            continue;
        }
        if (html[i] == '&') {
            const std::size_t end = html.find(';', i);
            const std::string_view entity = html.substr(i, end - i + 1);
            if (entity == "&amp;") text += '&';
            else if (entity == "&lt;") text += '<';
            else if (entity == "&gt;") text += '>';
            else if (entity == "&quot;") text += '"';
            else if (entity == "&nbsp;") text += ' ';
            else text += '#';
            i = end + 1;
            continue;
        }
        text += html[i++];
    }
    return text;
}

} // namespace tav::testing
