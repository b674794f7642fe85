/*
 * Reads a file up to a limit, decides whether it looks like text, and escapes text for a terminal.
 * read_outside_text runs outside_text_problem twice, on the first piece and again on everything
 * read, and hands back either the text or a problem. The control-byte test covers just the start
 * of a file, so later bytes may be anything and output has to go through escaped, which decodes
 * UTF-8 itself.
 */
#include "platform/os/outside_text.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace sapperon {

namespace {

bool is_control(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// Two hexadecimal digits of a byte, "\x1B".
void append_escape(std::string& out, std::uint8_t byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

// The length of the UTF-8 character at the start of `text` that is no control
// character, or 0.
std::size_t printable_utf8_length(std::string_view text) {
    // `text` must not be empty, since its first byte is read before any length is checked. An
    // ASCII lead also gives 0, so the caller handles those bytes first.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t c = 0;
    // 0xC0 and 0xC1 could begin only overlong forms of ASCII, and leads from 0xF5 up would pass
    // 0x10FFFF. For C3 A9 the lead leaves 3, and the next byte makes it 3 << 6 | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2, c = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, c = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4, c = lead & 0x07U;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0U) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3FU);
    }
    // Indexed by length: the smallest code point that needs that many bytes. E0 80 80 decodes to
    // 0, below 0x800, and is refused as overlong.
    static constexpr std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = c >= shortest[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    // C2 9B is well-formed UTF-8 but decodes to the control character 0x9B, so it counts as
    // unprintable.
    const bool c1_control = c < 0xA0;
    return valid && !c1_control ? length : 0;
}

std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20); }

// "NAME:LINE: " of the byte `at` of `text`, its line counted from 1.
std::string where(std::string_view name, std::string_view text, std::size_t at) {
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    return std::string(name) + ":" + std::to_string(line) + ": ";
}

}  // namespace

std::string outside_text_problem(std::string_view text, std::size_t limit, std::string_view kind,
                                 std::string_view name) {
    const std::string_view start = text.substr(0, text_check_bytes);
    const auto bad = std::find_if(start.begin(), start.end(), [](char c) {
        const auto byte = static_cast<std::uint8_t>(c);
        return is_control(byte) && c != '\t' && c != '\n' && c != '\r';
    });
    if (bad != start.end()) {
        std::string what;
        append_escape(what, static_cast<std::uint8_t>(*bad));
        // Counted from 0 here, while the message counts bytes from 1.
        const auto at = static_cast<std::size_t>(bad - start.begin());
        return where(name, text, at) + "this is not a " + std::string(kind) + ": byte " + std::to_string(at + 1) +
               " is " + what + ", not text";
    }
    // read_outside_text passes at most one byte more than the limit, which is enough to show that
    // the file is too long.
    if (text.size() > limit) {
        return where(name, text, limit) + "a " + std::string(kind) + " is at most " + megabytes(limit) +
               " MB; this file is larger";
    }
    return {};
}

OutsideText read_outside_text(const std::string& path, std::size_t limit, std::string_view kind) {
    OutsideText read;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        read.problem = path + ": cannot read the " + std::string(kind);
        return read;
    }
    // In pieces, the first of them checked before the rest is read: a wrong file
    // is refused after its first kilobyte, a long one after the limit and a byte.
    std::size_t piece = text_check_bytes;
    while (read.text.size() <= limit) {
        const std::size_t had = read.text.size();
        // The loop condition keeps this at 1 or more. With a limit of 5000 the pieces are 1024 and
        // then 3977 bytes, which makes 5001 and ends the loop.
        const std::size_t want = std::min(piece, limit + 1 - had);
        read.text.resize(had + want);
        file.read(read.text.data() + had, static_cast<std::streamsize>(want));
        // Cuts off the zero bytes that resize added beyond what the read delivered.
        read.text.resize(had + static_cast<std::size_t>(file.gcount()));
        if (had == 0) {
            read.problem = outside_text_problem(read.text, limit, kind, path);
            if (!read.problem.empty()) break;
        }
        if (!file) break;
        piece = std::min<std::size_t>(piece * 4, 1 << 20);
    }
    if (read.problem.empty()) {
        // A read that hits the end of the file also fails the stream, so bad() is what tells a
        // real read error from a normal end.
        if (file.bad()) {
            read.problem = path + ": cannot read the " + std::string(kind);
        } else {
            read.problem = outside_text_problem(read.text, limit, kind, path);
        }
    }
    // Whoever ignores the problem gets an empty text, not a partial one.
    if (!read.problem.empty()) read.text.clear();
    return read;
}

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte < 0x80 && !is_control(byte)) {
            out += text[i++];
        } else if (const std::size_t length = byte < 0x80 ? 0 : printable_utf8_length(text.substr(i))) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // One byte at a time, so decoding resumes at the very next byte: E2 82 41 becomes
            // \xE2\x82A, and the letter survives. Newlines and tabs are escaped here too.
            append_escape(out, byte);
            ++i;
        }
    }
    return out;
}

}  // namespace sapperon
