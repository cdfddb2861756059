#include "platform/engine/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine::Json {
namespace {

std::string ShortestText(float value) {
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

double NumberOfText(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// Where the nesting first goes past kMaxDepth, found before the parser builds anything; the brackets of
// a text that is not JSON are the parser's to refuse.
bool TooDeep(const std::string& text, size_t* at) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                *at = i;
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

double FloatToNumber(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    return NumberOfText(ShortestText(value));
}

float FloatFromNumber(double number) {
    // Halfway between the largest float and 2^128 is where rounding leaves the float range.
    const double beyond = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::isnan(number)) return NAN;
    if (std::fabs(number) >= beyond) return number > 0 ? INFINITY : -INFINITY;
    float nearest = static_cast<float>(number);
    // Going through double may round a float's shortest form onto a neighbour; the float we wrote is the
    // one whose shortest form reads back as this very number.
    for (float candidate : {nearest, std::nextafter(nearest, -INFINITY), std::nextafter(nearest, INFINITY)}) {
        if (FloatToNumber(candidate) == number) return candidate;
    }
    return nearest;
}

std::string Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Parse(const std::string& text, nlohmann::ordered_json* out, std::string* error) {
    if (text.size() > kMaxTextBytes) {
        if (error) *error = "longer than " + std::to_string(kMaxTextBytes) + " bytes";
        return false;
    }
    if (size_t at = 0; TooDeep(text, &at)) {
        if (error)
            *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels at byte " +
                     std::to_string(at + 1);
        return false;
    }
    try {
        *out = nlohmann::ordered_json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& failure) {
        if (error) {
            // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and what.
            std::string what = failure.what();
            auto tagEnd = what.find("] ");
            *error = tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
        }
        return false;
    }
}

std::string TypeName(const nlohmann::ordered_json& value) {
    return value.type_name();
}

} // namespace engine::Json
