#include "platform/engine/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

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

using Value = nlohmann::ordered_json;
using Members = Value::object_t::Container;

// The library's own document builder finds each key by a walk over the members already read, which makes
// a large object quadratic; this one keeps an index of each large object's keys while it is being read.
class LinearBuilder {
  public:
    using number_integer_t = Value::number_integer_t;
    using number_unsigned_t = Value::number_unsigned_t;
    using number_float_t = Value::number_float_t;
    using string_t = Value::string_t;
    using binary_t = Value::binary_t;

    explicit LinearBuilder(size_t maxMembers) : maxMembers_(maxMembers) {}

    bool null() { return Add(nullptr) != nullptr; }
    bool boolean(bool value) { return Add(value) != nullptr; }
    bool number_integer(number_integer_t value) { return Add(value) != nullptr; }
    bool number_unsigned(number_unsigned_t value) { return Add(value) != nullptr; }
    bool number_float(number_float_t value, const string_t&) { return Add(value) != nullptr; }
    bool string(string_t& value) { return Add(std::move(value)) != nullptr; }
    bool binary(binary_t& value) { return Add(Value::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) { return Open(Value::object()); }
    bool start_array(std::size_t) { return Open(Value::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(string_t& name) {
        Frame& top = stack_.back();
        if (++top.keys > maxMembers_) {
            error_ = "an object of more than " + std::to_string(maxMembers_) + " members";
            return false;
        }
        top.key = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
        // Drop the library's "[json.exception.parse_error.101] " tag; the rest says where and what.
        std::string what = failure.what();
        auto tagEnd = what.find("] ");
        error_ = tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
        return false;
    }

    Value& root() { return root_; }
    const std::string& error() const { return error_; }

  private:
    // Below this many members a walk is as quick as an index.
    static constexpr size_t kIndexFrom = 16;

    struct Frame {
        Value* value;
        std::string key;
        size_t keys = 0;
        std::unordered_map<std::string, size_t> index;
    };

    // Where the member named `key` of `frame`'s object sits, or its size when it has none.
    static size_t Place(Frame& frame, Members& members) {
        if (!frame.index.empty() || members.size() >= kIndexFrom) {
            if (frame.index.empty())
                for (size_t i = 0; i < members.size(); ++i)
                    frame.index.emplace(members[i].first, i);
            auto [found, added] = frame.index.try_emplace(frame.key, members.size());
            return found->second;
        }
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].first == frame.key) return i;
        return members.size();
    }

    template <class V> Value* Add(V&& value) {
        if (stack_.empty()) {
            root_ = Value(std::forward<V>(value));
            return &root_;
        }
        Frame& top = stack_.back();
        if (top.value->is_array()) {
            auto& elements = top.value->get_ref<Value::array_t&>();
            elements.emplace_back(std::forward<V>(value));
            return &elements.back();
        }
        Members& members = top.value->get_ref<Value::object_t&>();
        size_t at = Place(top, members);
        if (at < members.size()) {
            members[at].second = Value(std::forward<V>(value));
            return &members[at].second;
        }
        members.emplace_back(std::move(top.key), Value(std::forward<V>(value)));
        return &members.back().second;
    }

    bool Open(Value&& container) {
        Value* made = Add(std::move(container));
        stack_.push_back(Frame{made, {}, 0, {}});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    size_t maxMembers_;
    Value root_;
    std::vector<Frame> stack_;
    std::string error_;
};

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

bool Parse(const std::string& text, nlohmann::ordered_json* out, std::string* error, size_t maxMembers) {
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
    LinearBuilder builder(maxMembers);
    if (!nlohmann::ordered_json::sax_parse(text, &builder)) {
        if (error) *error = builder.error();
        return false;
    }
    *out = std::move(builder.root());
    return true;
}

std::string TypeName(const nlohmann::ordered_json& value) {
    return value.type_name();
}

} // namespace engine::Json
