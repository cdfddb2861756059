/*
 * Turns arbitrary bytes into text fit for a message, and reads files and lines while storing no
 * more than the caller's limit. Printable walks its input one UTF-8 sequence at a time, asks
 * SequenceLength whether the bytes form one, and copies or escapes them; Quoted wraps the result.
 * The two readers stand apart from that path: ReadFileAtMost gives all or nothing, while
 * GetLineAtMost keeps the start of a long line and flags it.
 */
#include "platform/engine/Untrusted.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>

namespace engine {
namespace {

// The length of the well-formed UTF-8 sequence at `text[i]`, or 0 when it is not one.
size_t SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // C0 and C1 could only begin overlong two-byte forms, and 80 to BF only continue a sequence,
    // so none of them counts as a lead.
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    // Must come before the later bytes are read: E2 82 at the end of the text asks for three bytes
    // and is refused here.
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && byte(i + 1) < 0xA0) return 0;
    if (lead == 0xED && byte(i + 1) > 0x9F) return 0;
    if (lead == 0xF0 && byte(i + 1) < 0x90) return 0;
    if (lead == 0xF4 && byte(i + 1) > 0x8F) return 0;
    return length;
}

void AppendHex(std::string& out, unsigned char byte) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
}

} // namespace

std::string Printable(std::string_view text, size_t limit) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // The limit counts input bytes and is checked only between sequences, so the output can be
        // longer: a three-byte sequence starting at byte 79 of 80 is copied whole, and an escaped
        // byte takes four characters.
        if (i >= limit) return out + "…";
        size_t length = SequenceLength(text, i);
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // C1 controls (U+0080..U+009F) steer some terminals as ESC does.
        bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (length == 0 || c1) {
            AppendHex(out, lead);
            if (c1) AppendHex(out, static_cast<unsigned char>(text[i + 1]));
            // Only the lead of a bad sequence is consumed, so E2 41 becomes \xe2 followed by A.
            i += c1 ? 2 : 1;
        } else if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
            AppendHex(out, lead);
            ++i;
        } else if (lead == '\\') {
            out += "\\\\";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string Quoted(std::string_view text, size_t limit) {
    return "'" + Printable(text, limit) + "'";
}

bool ReadFileAtMost(const std::string& path, size_t limit, std::string& text, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    std::string read;
    char buffer[1 << 16];
    bool tooLarge = false;
    while (size_t got = std::fread(buffer, 1, sizeof buffer, file)) {
        // Tested before appending; a file of exactly `limit` bytes still passes.
        if (read.size() + got > limit) {
            tooLarge = true;
            break;
        }
        read.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error; only the stream can tell which, so ask
    // before closing it.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge) {
        error = "larger than " + std::to_string(limit) + " bytes, the most this file may hold";
        return false;
    }
    if (failed) {
        error = "cannot read the file";
        return false;
    }
    text = std::move(read);
    return true;
}

bool GetLineAtMost(std::istream& in, size_t limit, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // The true keeps leading whitespace as part of the line.
    std::istream::sentry ok(in, true);
    if (!ok) return false;
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (;;) {
        int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a line feed still counts; failbit is set only when nothing was
            // read.
            in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
}

} // namespace engine
