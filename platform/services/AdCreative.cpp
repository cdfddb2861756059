/*
 * Turns a folder of JSON files into adverts, strictly and all or nothing. LoadAdCreatives lists
 * and sorts the files, reads each under a size limit and passes the text to ParseAdCreative, which
 * checks the shape and the member names before reading members through ReadText and ReadColor.
 * Whichever step fails first describes the problem in whatIsWrong, and the loader puts the path in
 * front. Results are built in locals and moved out at the end, so a failure leaves the caller's
 * output as it was.
 */
#include "platform/services/AdCreative.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/engine/Json.h"
#include "platform/engine/Untrusted.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// A creative is a few lines of text; its file never needs more.
constexpr size_t kCreativeFileBytes = 64 << 10;
// Characters of a title or caption kept: the overlay's widest line in its smallest type holds fewer, so
// what is cut could never be seen, and a long text cannot make every frame's layout huge.
constexpr size_t kCreativeTextCharacters = 96;

// `text` cut after `characters` UTF-8 characters, never inside one.
void CutToCharacters(std::string& text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
        bool lead = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // The cut falls where the first surplus character begins. With a limit of 2, "aéb" (bytes
        // 61 C3 A9 62) has starts at 0, 1 and 3; at 3 two have been seen, so three bytes stay:
        // "aé". A text of exactly the limit is untouched.
        if (lead && seen++ == characters) {
            text.resize(i);
            return;
        }
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb", opaque.
bool ColorFromText(const std::string& text, engine::Color* out) {
    // The length test makes every index below valid.
    if (text.size() != 7 || text[0] != '#') return false;
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        int high = HexDigit(text[1 + 2 * i]), low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        // "#ff8000" gives 255, 128 and 0, so 1, about 0.502 and 0.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    *out = {channels[0], channels[1], channels[2], 1};
    return true;
}

// A missing optional member succeeds and leaves *out alone, so the caller's default stands. A JSON
// null is present but not text, and fails.
bool ReadText(const Json& root, const char* key, bool required, std::string* out, std::string* whatIsWrong) {
    auto found = root.find(key);
    if (found == root.end()) {
        if (required) *whatIsWrong = std::string("'") + key + "' is missing";
        return !required;
    }
    if (!found->is_string()) {
        *whatIsWrong = std::string("'") + key + "' must be text, found " + engine::Json::TypeName(*found);
        return false;
    }
    *out = found->get<std::string>();
    return true;
}

bool ReadColor(const Json& root, const char* key, engine::Color* out, std::string* whatIsWrong) {
    std::string text;
    if (!ReadText(root, key, true, &text, whatIsWrong)) return false;
    if (ColorFromText(text, out)) return true;
    *whatIsWrong = std::string("'") + key + "' must be a colour written #rrggbb, found \"" +
                   engine::Printable(text) + "\"";
    return false;
}

} // namespace

bool ParseAdCreative(const std::string& text, AdCreative* out, std::string* whatIsWrong) {
    Json root;
    std::string reason;
    if (!engine::Json::Parse(text, &root, &reason)) {
        *whatIsWrong = "not JSON: " + engine::Printable(reason, SIZE_MAX);
        return false;
    }
    // Tested before the members are walked, or an array would be reported as having an unknown
    // member "0".
    if (!root.is_object()) {
        *whatIsWrong = "expected an object, found " + engine::Json::TypeName(root);
        return false;
    }
    // Each member read below has to be listed here too. Refusing the rest catches a misspelt
    // "look", which is optional and would otherwise be dropped silently.
    static const char* const kKeys[] = {"format", "title", "caption", "background", "text", "accent", "look"};
    for (auto& [key, value] : root.items()) {
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
            *whatIsWrong = "unknown member " + engine::Quoted(key);
            return false;
        }
    }
    AdCreative creative;
    std::string format;
    if (!ReadText(root, "format", true, &format, whatIsWrong)) return false;
    if (format == "fullscreen")
        creative.format = CreativeFormat::FullScreen;
    else if (format == "banner")
        creative.format = CreativeFormat::Banner;
    else {
        *whatIsWrong = "'format' must be fullscreen or banner, found \"" + engine::Printable(format) + "\"";
        return false;
    }
    // The chain stops at the first failure, so the message is about the first bad member in this
    // order.
    if (!ReadText(root, "title", true, &creative.title, whatIsWrong) ||
        !ReadText(root, "caption", true, &creative.caption, whatIsWrong) ||
        !ReadColor(root, "background", &creative.background, whatIsWrong) ||
        !ReadColor(root, "text", &creative.text, whatIsWrong) ||
        !ReadColor(root, "accent", &creative.accent, whatIsWrong) ||
        !ReadText(root, "look", false, &creative.look, whatIsWrong))
        return false;
    CutToCharacters(creative.title, kCreativeTextCharacters);
    CutToCharacters(creative.caption, kCreativeTextCharacters);
    *out = std::move(creative);
    return true;
}

bool LoadAdCreatives(const std::string& folder, std::vector<AdCreative>* out, std::string* error) {
    std::vector<std::filesystem::path> files;
    std::error_code status;
    // With an error_code a missing folder does not throw: the loop never runs and the result is an
    // empty list. Subfolders are not entered.
    for (auto it = std::filesystem::directory_iterator(folder, status);
         !status && it != std::filesystem::directory_iterator(); it.increment(status))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified; sorting makes it the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<AdCreative> creatives;
    for (const auto& path : files) {
        std::string text;
        std::string whatIsWrong;
        AdCreative creative;
        // The text is parsed only if the read succeeded, so whatIsWrong keeps the read's own
        // message.
        if (!engine::ReadRegularFileAtMost(path.string(), kCreativeFileBytes, text, whatIsWrong) ||
            !ParseAdCreative(text, &creative, &whatIsWrong)) {
            if (error) *error = engine::Printable(path.string(), SIZE_MAX) + ": " + whatIsWrong;
            return false;
        }
        // "tower.json" gives "tower". The file cannot set it itself, since "name" is an unknown
        // member.
        creative.name = path.stem().string();
        creatives.push_back(std::move(creative));
    }
    *out = std::move(creatives);
    return true;
}

} // namespace services
