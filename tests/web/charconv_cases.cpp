// Prints the floating-point conversions the game uses for many floats: built once on the desktop and once
// for the browser (with web/include/charconv), the two outputs must be the same.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

void Print(const char* form, char* first, std::to_chars_result result) {
    std::printf("%s %.*s\n", form, int(result.ptr - first), first);
}

void Read(const char* text) {
    float value = -7;
    std::from_chars_result result = std::from_chars(text, text + std::strlen(text), value);
    bool ok = result.ec == std::errc();
    std::printf("read [%s] %s %d %.9g\n", text, ok ? "ok" : "refused", int(result.ptr - text), value);
}

} // namespace

int main() {
    std::mt19937 random(7);
    char buffer[128];
    char* end = buffer + sizeof buffer;
    for (int i = 0; i < 100000; ++i) {
        uint32_t bits = random();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // Every third a number as levels and records hold them.
        if (i % 3 == 0) value = float(random() % 100000) / float(1 + random() % 1000);
        if (std::isnan(value)) continue;
        Print("shortest", buffer, std::to_chars(buffer, end, value));
        Print("fixed", buffer, std::to_chars(buffer, end, value, std::chars_format::fixed));
        Print("fixed 1", buffer, std::to_chars(buffer, end, value, std::chars_format::fixed, 1));
        Print("scientific 6", buffer, std::to_chars(buffer, end, value, std::chars_format::scientific, 6));
        std::to_chars_result text = std::to_chars(buffer, end, value);
        *text.ptr = '\0';
        Read(buffer);
    }
    for (const char* text : {"1.5", "-0.25e3", ".5", "5.", "inf", "-inf", "1e", "1e+", "+1", " 1", "0x10", "1e99",
                             "1e-99", "abc", "", "-", "12abc"})
        Read(text);
    return 0;
}
