// JSON for plain records: compact text, members in the order the record lists them.
//
// A record lists its members in order:
//   template <class V> void Members(V& v) { v("level", level); v("coin", coin); ... }
// Member types: bool, integers, float, double, std::string, enums (as their number), nested records, and
// std::vector of any of these. Floats are written in their shortest round-trip form, an integral float with
// a trailing ".0" (1.0); a non-finite float or double is written as null. Strings that are not valid UTF-8
// are written with U+FFFD in place of the bad bytes.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::Json {

// The number a float is written as: the double nearest to the float's shortest decimal form.
double FloatToNumber(float value);
// Reads back a number written by FloatToNumber exactly; any other number is rounded to the nearest float,
// and one beyond the float range gives an infinity.
float FloatFromNumber(double number);
// Compact text; never throws.
std::string Dump(const nlohmann::ordered_json& value);
// Every document the game reads is held to these: deeper nesting would let a file drive the library's
// recursive copies and comparisons off the stack, and no document of ours comes near either.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxTextBytes = 16 << 20;
// Parses `text` in time linear in its length, members in text order (a key given twice keeps its first
// place and its last value); on failure (not JSON, nested deeper than kMaxDepth, longer than kMaxTextBytes,
// an object of more than `maxMembers` members) returns false with a short reason in *error.
bool Parse(const std::string& text, nlohmann::ordered_json* out, std::string* error,
           size_t maxMembers = SIZE_MAX);
// "object", "array", "string", ... for messages.
std::string TypeName(const nlohmann::ordered_json& value);

namespace detail {

struct MemberProbe {
    template <class M> void operator()(std::string_view, M&) {}
};

template <class T>
concept Record = requires(T& record, MemberProbe& probe) {
    record.Members(probe);
};

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};

template <class M> nlohmann::ordered_json ToValue(M& member);
template <class M> bool FromValue(const nlohmann::ordered_json& value, M& member);

struct Writer {
    nlohmann::ordered_json& object;
    template <class M> void operator()(std::string_view name, M& member) {
        object[std::string(name)] = ToValue(member);
    }
};

struct Reader {
    const nlohmann::ordered_json& object;
    template <class M> void operator()(std::string_view name, M& member) {
        auto found = object.find(name);
        if (found != object.end()) FromValue(*found, member);
    }
};

template <class M> nlohmann::ordered_json ToValue(M& member) {
    if constexpr (Record<M>) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        Writer writer{object};
        member.Members(writer);
        return object;
    } else if constexpr (IsVector<M>::value) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        if constexpr (std::is_same_v<typename M::value_type, bool>) {
            for (bool element : member)
                array.push_back(element);
        } else {
            for (auto& element : member)
                array.push_back(ToValue(element));
        }
        return array;
    } else if constexpr (std::is_enum_v<M>) {
        return static_cast<std::underlying_type_t<M>>(member);
    } else if constexpr (std::is_same_v<M, float>) {
        return FloatToNumber(member);
    } else if constexpr (std::is_same_v<M, bool> || std::is_integral_v<M> || std::is_same_v<M, double> ||
                         std::is_same_v<M, std::string>) {
        return member;
    } else {
        static_assert(!sizeof(M), "member type has no JSON form");
    }
}

template <class I> bool IntegerFromValue(const nlohmann::ordered_json& value, I& out) {
    if (value.is_number_unsigned()) {
        auto number = value.get<uint64_t>();
        if (!std::in_range<I>(number)) return false;
        out = static_cast<I>(number);
        return true;
    }
    if (value.is_number_integer()) {
        auto number = value.get<int64_t>();
        if (!std::in_range<I>(number)) return false;
        out = static_cast<I>(number);
        return true;
    }
    return false;
}

// A value of the wrong type leaves the member as it was and returns false.
template <class M> bool FromValue(const nlohmann::ordered_json& value, M& member) {
    if constexpr (Record<M>) {
        if (!value.is_object()) return false;
        Reader reader{value};
        member.Members(reader);
        return true;
    } else if constexpr (IsVector<M>::value) {
        // The whole list is taken or none of it, so a bad element cannot leave a half-read list.
        if (!value.is_array()) return false;
        M fresh;
        fresh.reserve(value.size());
        for (const auto& element : value) {
            typename M::value_type item{};
            if (!FromValue(element, item)) return false;
            fresh.push_back(std::move(item));
        }
        member = std::move(fresh);
        return true;
    } else if constexpr (std::is_same_v<M, bool>) {
        if (!value.is_boolean()) return false;
        member = value.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<M>) {
        std::underlying_type_t<M> number{};
        if (!IntegerFromValue(value, number)) return false;
        member = static_cast<M>(number);
        return true;
    } else if constexpr (std::is_integral_v<M>) {
        return IntegerFromValue(value, member);
    } else if constexpr (std::is_same_v<M, float>) {
        if (!value.is_number()) return false;
        float number = FloatFromNumber(value.get<double>());
        if (!std::isfinite(number)) return false;
        member = number;
        return true;
    } else if constexpr (std::is_same_v<M, double>) {
        if (!value.is_number()) return false;
        member = value.get<double>();
        return true;
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!value.is_string()) return false;
        member = value.get<std::string>();
        return true;
    } else {
        static_assert(!sizeof(M), "member type has no JSON form");
    }
}

} // namespace detail

// Compact text, no white space, members in the order the record lists them.
template <class T> std::string ToJson(T& record) {
    static_assert(detail::Record<T>, "ToJson needs a record with Members");
    return Dump(detail::ToValue(record));
}

// Overwrites the members found in `text`; absent members keep their values, unknown members are ignored, and
// a member of the wrong type keeps its value. Returns false (with a short reason in *error) when the text
// is not a JSON object; the record is then untouched.
template <class T> bool FromJsonOverwrite(const std::string& text, T& record, std::string* error = nullptr) {
    static_assert(detail::Record<T>, "FromJsonOverwrite needs a record with Members");
    nlohmann::ordered_json parsed;
    if (!Parse(text, &parsed, error)) return false;
    if (!parsed.is_object()) {
        if (error) *error = "expected a JSON object, found " + TypeName(parsed);
        return false;
    }
    detail::FromValue(parsed, record);
    return true;
}

} // namespace engine::Json
