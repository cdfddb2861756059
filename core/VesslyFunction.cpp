#include "core/VesslyFunction.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Vessly {
namespace {

constexpr int kSuffixCount = 57;

std::string Suffix(int index) {
    static const std::array<const char*, 5> named = {"", "k", "M", "B", "T"};
    if (index < 5) return named[index];
    int letters = index - 5;
    return {static_cast<char>('a' + letters / 26), static_cast<char>('a' + letters % 26)};
}

// The shortest text that reads back as the same float, never in exponent form.
std::string Plain(float value) {
    std::array<char, 64> buffer{};
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    return {buffer.data(), result.ptr};
}

std::string OneDecimal(float value) {
    std::array<char, 64> buffer{};
    auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1);
    return {buffer.data(), result.ptr};
}

} // namespace

std::string VesslyFunction::ScoreShow(float Score) {
    if (!(Score > 9999.0f)) return Plain(Score);
    int i = 0;
    // Stops at the last suffix, which only an infinite score would pass.
    while (i < kSuffixCount - 1 && Score >= 1000.0f) {
        ++i;
        Score = std::floor(Score / 100.0f) / 10.0f;
    }
    std::string number = std::floor(Score) == Score ? Plain(Score) : OneDecimal(Score);
    return number + Suffix(i);
}

} // namespace Vessly
