/*
 * Small structs are written to JSON and read back, and the results are compared as text or, for
 * floats, bit by bit. A struct takes part through its Members template, which passes a name and a
 * reference per field to a visitor, so one list serves both writing and reading. Filled and
 * kFilledText are the same record as an object and as text, and many tests start from that pair.
 * The last tests cover the parser beneath: key order, repeated keys, error text, the member cap
 * and speed.
 */
#include "platform/engine/Json.h"

#include <bit>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace Json = engine::Json;

namespace {

// Written as its number, so Gold becomes 2. The one-byte underlying type limits what can be read
// to 0 to 255.
enum class Look : uint8_t { Plain = 0, Stone = 1, Gold = 2 };

// The order of the calls in Members is the order of the keys in the text.
struct Slot {
    int x = 0;
    std::string name;
    template <class V> void Members(V& v) {
        v("x", x);
        v("name", name);
    }
};

struct Sample {
    int level = 0;
    int coin = 0;
    bool vibration = false;
    float ratio = 0;
    float whole = 0;
    double precise = 0;
    std::string caption;
    Look look = Look::Plain;
    std::vector<int> counts;
    std::vector<bool> flags;
    std::vector<std::string> names;
    Slot inner;
    std::vector<Slot> slots;
    template <class V> void Members(V& v) {
        v("level", level);
        v("coin", coin);
        v("vibration", vibration);
        v("ratio", ratio);
        v("whole", whole);
        v("precise", precise);
        v("caption", caption);
        v("look", look);
        v("counts", counts);
        v("flags", flags);
        v("names", names);
        v("inner", inner);
        v("slots", slots);
    }
};

// Must stay in step with kFilledText: a value changed here has to be changed there too, or the
// comparisons fail.
Sample Filled() {
    Sample s;
    s.level = 3;
    s.coin = -12;
    s.vibration = true;
    // A float has to be written in its own shortest form. Widened to double first, 0.1f would come
    // out as 0.10000000149011612 and not as 0.1 like the double below.
    s.ratio = 0.1f;
    s.whole = 1.0f;
    s.precise = 0.1;
    // Covers both kinds of character: the quotes are escaped in the text, the Chinese ones stand
    // as they are.
    s.caption = "关卡 \"x\"";
    s.look = Look::Gold;
    s.counts = {1, 2};
    s.flags = {true, false};
    s.names = {"a"};
    s.inner = {-1, "in"};
    s.slots = {{1, "p"}, {2, "q"}};
    return s;
}

// A whole float keeps its ".0", which tells it apart from an integer such as level.
const char* kFilledText =
    R"({"level":3,"coin":-12,"vibration":true,"ratio":0.1,"whole":1.0,"precise":0.1,)"
    R"("caption":"关卡 \"x\"","look":2,"counts":[1,2],"flags":[true,false],"names":["a"],)"
    R"("inner":{"x":-1,"name":"in"},"slots":[{"x":1,"name":"p"},{"x":2,"name":"q"}]})";

struct Single {
    float value = 0;
    template <class V> void Members(V& v) { v("v", value); }
};

struct Empty {
    template <class V> void Members(V&) {}
};

} // namespace

TEST(Json, WritesMembersInOrderWithoutWhiteSpace) {
    Sample filled = Filled();
    EXPECT_EQ(Json::ToJson(filled), kFilledText);
    Sample defaults;
    EXPECT_EQ(Json::ToJson(defaults),
              R"({"level":0,"coin":0,"vibration":false,"ratio":0.0,"whole":0.0,)"
              R"("precise":0.0,"caption":"","look":0,"counts":[],"flags":[],"names":[],)"
              R"("inner":{"x":0,"name":""},"slots":[]})");
    Empty empty;
    EXPECT_EQ(Json::ToJson(empty), "{}");
}

TEST(Json, ReadsBackWhatItWrote) {
    // Starts from defaults, so the values that differ from them can only have come from the text.
    Sample read;
    std::string error;
    ASSERT_TRUE(Json::FromJsonOverwrite(kFilledText, read, &error)) << error;
    EXPECT_EQ(Json::ToJson(read), kFilledText);
    EXPECT_EQ(read.ratio, 0.1f);
    EXPECT_EQ(read.look, Look::Gold);
    EXPECT_EQ(read.slots.size(), 2u);
}

TEST(Json, OverwriteKeepsAbsentMembersAndIgnoresUnknownOnes) {
    Sample record = Filled();
    ASSERT_TRUE(
        Json::FromJsonOverwrite(R"({"bogus":[1],"coin":7,"inner":{"name":"new","extra":true}})", record));
    // The nested object is merged, not replaced: inner.name changes to "new" while inner.x keeps
    // its -1, though the text gives no x.
    Sample expected = Filled();
    expected.coin = 7;
    expected.inner.name = "new";
    EXPECT_EQ(Json::ToJson(record), Json::ToJson(expected));

    // White space and member order in the text do not matter.
    ASSERT_TRUE(Json::FromJsonOverwrite("{ \"level\" : 9 ,\n \"coin\": 1 }", record));
    EXPECT_EQ(record.level, 9);
    EXPECT_EQ(record.coin, 1);
}

TEST(Json, MemberOfWrongTypeKeepsItsValue) {
    // These are well-formed objects, so the call succeeds and only the unfit member is passed
    // over. Range counts as type: 5000000000 is too big for an int, 1e300 for a float, and 300 and
    // -1 do not fit Look. An array is taken whole or not at all: [1,"x",3] leaves counts at {1, 2}
    // and does not turn it into {1, 3}.
    const char* cases[] = {
        R"({"level":"3"})",   R"({"level":1.5})",      R"({"level":5000000000})", R"({"level":null})",
        R"({"vibration":1})", R"({"ratio":"0.5"})",    R"({"ratio":1e300})",      R"({"precise":false})",
        R"({"caption":5})",   R"({"look":300})",       R"({"look":-1})",          R"({"counts":[1,"x",3]})",
        R"({"counts":{}})",   R"({"flags":[true,0]})", R"({"inner":[]})",         R"({"slots":[{"x":1},7]})",
    };
    for (const char* text : cases) {
        Sample record = Filled();
        std::string error;
        EXPECT_TRUE(Json::FromJsonOverwrite(text, record, &error)) << text << ": " << error;
        EXPECT_EQ(Json::ToJson(record), kFilledText) << text;
    }
    // Good members next to a bad one are still taken.
    Sample record = Filled();
    // A true result means that the text was an object, not that its members were all taken.
    ASSERT_TRUE(Json::FromJsonOverwrite(R"({"level":"x","coin":5,"ratio":2})", record));
    EXPECT_EQ(record.level, 3);
    EXPECT_EQ(record.coin, 5);
    EXPECT_EQ(record.ratio, 2.0f);
}

TEST(Json, RefusesTextThatIsNotAnObject) {
    // Besides other top-level values these are an object cut short, one with more text after it,
    // an unquoted key and a trailing comma. Several hold a good "level":1 before the error, and
    // the record must still be unchanged, so nothing may be stored until the whole text has been
    // accepted.
    const char* cases[] = {"",     "   ",  "[]",           "[{\"level\":1}]",  "3",         "\"level\"",
                           "null", "true", "{\"level\":1", "{\"level\":1} {}", "{level:1}", "{\"level\":1,}"};
    for (const char* text : cases) {
        Sample record = Filled();
        std::string error;
        EXPECT_FALSE(Json::FromJsonOverwrite(text, record, &error)) << "'" << text << "'";
        EXPECT_FALSE(error.empty()) << "'" << text << "'";
        // The reason has to fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(Json::ToJson(record), kFilledText) << "'" << text << "'";
    }
    Sample record;
    EXPECT_FALSE(Json::FromJsonOverwrite("[1]", record)); // the reason is optional
}

TEST(Json, FloatsRoundTripExactlyInShortestForm) {
    // 1e-45f is the smallest float above zero, and -0.0f must keep its sign.
    const std::pair<float, const char*> shown[] = {
        {0.1f, R"({"v":0.1})"},     {0.3f, R"({"v":0.3})"},     {-2.5f, R"({"v":-2.5})"},
        {100.0f, R"({"v":100.0})"}, {1e-45f, R"({"v":1e-45})"}, {-0.0f, R"({"v":-0.0})"},
    };
    for (auto [value, text] : shown) {
        Single single{value};
        EXPECT_EQ(Json::ToJson(single), text);
    }

    const float edges[] = {std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           16777217.0f,
                           0.0f};
    for (float value : edges) {
        Single written{value};
        Single read{};
        ASSERT_TRUE(Json::FromJsonOverwrite(Json::ToJson(written), read));
        // Compared as bits because == treats 0.0 and -0.0 as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(read.value), std::bit_cast<uint32_t>(value))
            << Json::ToJson(written);
    }

    // The fixed seed gives the same values on each run. Random bit patterns spread over the whole
    // range of exponents, tiny values included; infinities and NaN have no form in JSON and are
    // skipped without being counted.
    std::mt19937 bits(7);
    int checked = 0;
    while (checked < 20000) {
        float value = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        if (!std::isfinite(value)) continue;
        ++checked;
        Single written{value};
        Single read{};
        ASSERT_TRUE(Json::FromJsonOverwrite(Json::ToJson(written), read));
        ASSERT_EQ(std::bit_cast<uint32_t>(read.value), std::bit_cast<uint32_t>(value))
            << "wrote " << Json::ToJson(written) << ", read back " << read.value;
    }
}

// A key given twice keeps its first place and its last value, in a small object and in one large enough to
// be indexed; parse errors read as the library words them.
TEST(Json, ParseKeepsTextOrderAndTheLastOfARepeatedKey) {
    std::string large = "{";
    for (int i = 0; i < 40; ++i)
        large += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Repeats k3 and k0 after the forty keys. In the expected text both stay at their first places
    // with the new values, and the nested repeat of "a" is settled the same way.
    large += R"("k3":{"inner":[1,{"a":1,"a":2}]},"k0":"last"})";
    std::string expectedLarge = R"({"k0":"last","k1":1,"k2":2,"k3":{"inner":[1,{"a":2}]})";
    // Starts at 4 because k0 to k3 are already written out above.
    for (int i = 4; i < 40; ++i)
        expectedLarge += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    expectedLarge += "}";
    struct Case {
        std::string text, dump;
    };
    // 18446744073709551615 is the largest unsigned 64-bit number; read as a double it would lose
    // its last digits.
    const Case cases[] = {
        {R"({"b":1,"a":2,"b":3})", R"({"b":3,"a":2})"},
        {R"([{"x":null,"y":true},-1,18446744073709551615,2.5,"s"])",
         R"([{"x":null,"y":true},-1,18446744073709551615,2.5,"s"])"},
        {large, expectedLarge},
    };
    for (const Case& c : cases) {
        nlohmann::ordered_json parsed;
        std::string error;
        ASSERT_TRUE(Json::Parse(c.text, &parsed, &error)) << error;
        EXPECT_EQ(Json::Dump(parsed), c.dump);
        EXPECT_EQ(parsed, nlohmann::ordered_json::parse(c.text)) << "the library reads it the same";
    }
    nlohmann::ordered_json parsed;
    std::string error;
    EXPECT_FALSE(Json::Parse(R"({"a":1,})", &parsed, &error));
    // Column 8 is the closing brace, the eighth character of {"a":1,}.
    EXPECT_EQ(error,
              "parse error at line 1, column 8: syntax error while parsing object key - unexpected '}'; "
              "expected string literal");
}

// Cap: a format with no use for more members refuses an object of more, nested ones too.
TEST(Json, ParseRefusesAnObjectOfMoreMembersThanTheCap) {
    nlohmann::ordered_json parsed;
    std::string error;
    // The cap applies to each object by itself: 2 members outside and 3 inside pass a cap of 3
    // although they make 5 together. A fourth inner member is refused.
    EXPECT_TRUE(Json::Parse(R"({"a":1,"b":{"c":1,"d":2,"e":3}})", &parsed, &error, 3)) << error;
    EXPECT_FALSE(Json::Parse(R"({"a":1,"b":{"c":1,"d":2,"e":3,"f":4}})", &parsed, &error, 3));
    EXPECT_EQ(error, "an object of more than 3 members");
}

// 200,000 members: a walk over the members read so far for each new key took 20 s; linear, well under one.
TEST(Json, ParseOfALargeObjectTakesLinearTime) {
    std::string text = "{";
    for (int i = 0; i < 200000; ++i)
        text += (i ? ",\"p" : "\"p") + std::to_string(i) + "\":1";
    text += "}";
    nlohmann::ordered_json parsed;
    std::string error;
    // The clock starts once the text is built, so only the parse is measured.
    auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(Json::Parse(text, &parsed, &error)) << error;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(parsed.size(), 200000u);
    EXPECT_EQ(parsed["p199999"], 1);
    // A wide margin for slow machines, yet far below the 20 s of the quadratic walk.
    EXPECT_LT(seconds, 3.0);
}
