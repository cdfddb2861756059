/*
 * Outside text is escaped for messages here, and files and streams are read under a byte limit.
 * The escaping walks the text one UTF-8 sequence at a time and writes malformed bytes and control
 * characters as hex. Both file readers gather bytes in a local string and hand it over once the
 * whole read has succeeded, so a failure leaves `text` as it was and puts the reason in `error`.
 */
#include "platform/engine/Untrusted.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// The length of the well-formed UTF-8 sequence at `text[i]`, or 0 when it is not one.
size_t SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // C0 and C1 are no leads because they could only begin overlong forms; F5 and above would pass
    // U+10FFFF.
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    // Must come before the continuation bytes are looked at: a sequence cut off by the end of the
    // text gives 0 instead of a read past it.
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (lead == 0xE0 && byte(i + 1) < 0xA0) return 0;
    // ED A0 80 would be U+D800, the first surrogate.
    if (lead == 0xED && byte(i + 1) > 0x9F) return 0;
    if (lead == 0xF0 && byte(i + 1) < 0x90) return 0;
    // F4 90 80 80 would be U+110000, one past the last code point.
    if (lead == 0xF4 && byte(i + 1) > 0x8F) return 0;
    return length;
}

std::string TooLarge(size_t limit) {
    return "larger than " + std::to_string(limit) + " bytes, the most this file may hold";
}

void AppendHex(std::string& out, unsigned char byte) {
    // Backslash, x, two digits and the terminating null.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
}

} // namespace

std::string Printable(std::string_view text, size_t limit) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        // The limit counts input bytes and is tested between sequences: with a limit of 80, a
        // four-byte character starting at byte 79 is kept whole. Escapes can make the result
        // longer than the limit.
        if (i >= limit) return out + "…";
        size_t length = SequenceLength(text, i);
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // C1 controls (U+0080..U+009F) steer some terminals as ESC does.
        bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        // An invalid byte is escaped alone and the walk resumes at the next one; a C1 control
        // takes both its bytes, so U+0085 becomes \xc2\x85.
        if (length == 0 || c1) {
            AppendHex(out, lead);
            if (c1) AppendHex(out, static_cast<unsigned char>(text[i + 1]));
            i += c1 ? 2 : 1;
        } else if (length == 1 && (lead < 0x20 || lead == 0x7F)) {
            AppendHex(out, lead);
            ++i;
        } else if (lead == '\\') {
            // Doubled so that a literal \x0a in the text cannot be mistaken for an escaped line
            // feed.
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
        // Tested before appending, so `read` never outgrows the limit; a file of exactly `limit`
        // bytes passes.
        if (read.size() + got > limit) {
            tooLarge = true;
            break;
        }
        read.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error, and the stream can no longer be asked once
    // it is closed.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge) {
        error = TooLarge(limit);
        return false;
    }
    if (failed) {
        error = "cannot read the file";
        return false;
    }
    text = std::move(read);
    return true;
}

namespace {

const char* KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a fifo";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// Up to `limit` bytes of an open regular file; a file that grew past it meanwhile is refused too.
bool ReadOpenFile(int fd, size_t limit, std::string& text, std::string& error) {
    std::string read;
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any byte was read; the read is simply tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::string("cannot read the file: ") + std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        if (read.size() + static_cast<size_t>(got) > limit) {
            error = TooLarge(limit);
            return false;
        }
        read.append(buffer, static_cast<size_t>(got));
    }
    text = std::move(read);
    return true;
}

} // namespace

bool ReadRegularFileAtMost(const std::string& path, size_t limit, std::string& text, std::string& error,
                           FileProblem* problem) {
    FileProblem ignored;
    FileProblem& why = problem ? *problem : ignored;
    why = FileProblem::None;
    // Non-blocking: opening a fifo for reading would otherwise wait for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = errno == ENOENT ? FileProblem::Missing : FileProblem::Unreachable;
        error = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Asks the open descriptor rather than the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        why = FileProblem::Unreachable;
        error = std::string("cannot read the file: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = FileProblem::Unusable;
        error = std::string("not a regular file: ") + KindOfFile(info.st_mode);
    } else if (static_cast<unsigned long long>(info.st_size) > limit) {
        why = FileProblem::Unusable;
        error = TooLarge(limit);
    } else if (!ReadOpenFile(fd, limit, text, error)) {
        // The message's first word tells a file that grew too large from a read error, so this
        // depends on the wording in TooLarge.
        why = error.rfind("larger", 0) == 0 ? FileProblem::Unusable : FileProblem::Unreachable;
    }
    ::close(fd);
    return why == FileProblem::None;
}

bool GetLineAtMost(std::istream& in, size_t limit, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // `true` keeps leading white space, which belongs to the line.
    std::istream::sentry ok(in, true);
    if (!ok) return false;
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (;;) {
        int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a line feed still counts and sets only eofbit; failbit is added
            // when nothing was left to read.
            in.setstate(any ? std::ios::eofbit : std::ios::eofbit | std::ios::failbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        // With a limit of 3, "abcd" leaves "abc" in `line` and sets `tooLong`; "abc" does not.
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
}

} // namespace engine
