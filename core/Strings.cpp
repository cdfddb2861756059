/*
 * Cuts, formats and compares short texts, keeping no state between calls. Trim and Split serve
 * readers that work line by line. DidYouMean words the result of Nearest as the tail of an error
 * message, and Nearest ranks the candidates by the edit distance that Edits computes.
 */
#include "core/Strings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/engine/Untrusted.h"

namespace core {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (;;) {
        size_t at = text.find(separator);
        // At the last piece `at` is npos, which makes substr take the whole rest.
        pieces.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

std::string FloatText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

std::string Counted(long long count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

namespace {

// Insertions, deletions, substitutions and swaps of neighbours from one to the other, case aside.
size_t Edits(std::string_view a, std::string_view b) {
    auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    };
    // d[i][j] is the cost of turning the first i characters of `a` into the first j of `b`, built
    // up from shorter prefixes.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            // Two swapped neighbours cost one edit, not two: "paly" against "play" gives d[1][1] +
            // 1 = 1.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

} // namespace

std::vector<std::string> Nearest(std::string_view word, const std::vector<std::string>& candidates) {
    // In a word of one or two letters any slip is half of it; one far longer than any name is no slip.
    if (word.size() < 3 || word.size() > 64) return {};
    // Nine letters start with a limit of 3, which then falls to the smallest distance found.
    size_t best = std::max<size_t>(1, word.size() / 3);
    std::vector<std::string> nearest;
    for (const std::string& candidate : candidates) {
        // Only the exact word is skipped; one that differs just in case costs 0 edits and beats
        // the rest.
        if (candidate == word) continue;
        size_t edits = Edits(word, candidate);
        if (edits > best) continue;
        // A closer candidate drops the earlier ones, while an equally close one joins them.
        if (edits < best) nearest.clear();
        best = edits;
        if (std::find(nearest.begin(), nearest.end(), candidate) == nearest.end())
            nearest.push_back(candidate);
    }
    return nearest;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates) {
    std::vector<std::string> nearest = Nearest(word, candidates);
    if (nearest.empty()) return "";
    std::string text = " (did you mean ";
    for (size_t i = 0; i < nearest.size(); ++i)
        text += (i == 0 ? "" : i + 1 == nearest.size() ? " or " : ", ") + engine::Quoted(nearest[i]);
    return text + "?)";
}

} // namespace core
