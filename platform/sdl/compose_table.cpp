#include "platform/sdl/compose_table.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/cp437.hpp"

namespace sapperon::sdl {

namespace {

constexpr int deepest_include = 4;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view skip_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    return text;
}

// The bytes of a quoted string at the start of text (after its quote), escapes
// resolved as the compose file's reader does; nothing when the quote is not closed.
std::optional<std::string> quoted(std::string_view text) {
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size() && text[i] != '"') {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i++];
            continue;
        }
        ++i;
        const auto digits = [&](int base, int most) {
            int value = 0, count = 0;
            while (count < most && i < text.size()) {
                const char c = text[i];
                const int digit = c >= '0' && c <= '9'   ? c - '0'
                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : 99;
                if (digit >= base) break;
                value = value * base + digit;
                ++count;
                ++i;
            }
            bytes += static_cast<char>(value);
        };
        if (text[i] == 'x' || text[i] == 'X') {
            ++i;
            digits(16, 2);
        } else if (text[i] >= '0' && text[i] <= '7') {
            digits(8, 3);
        } else {
            bytes += text[i++];
        }
    }
    if (i == text.size()) return std::nullopt;
    return bytes;
}

// Whether the game takes a character, remembered for the characters of the
// Basic Multilingual Plane: a table repeats the same few hundred many times.
class TakenCharacters {
public:
    bool taken(char32_t c) {
        if (c >= known_.size()) return typed_cp437_code(c) >= 0;
        if (known_[c] == unknown) known_[c] = typed_cp437_code(c) >= 0 ? yes : no;
        return known_[c] == yes;
    }

private:
    enum : std::uint8_t { unknown, yes, no };
    std::vector<std::uint8_t> known_ = std::vector<std::uint8_t>(0x10000, unknown);
};

// Whether a line of the table is a sequence whose result is text that holds no
// character the game takes.
bool types_nothing_for_the_game(std::string_view line, TakenCharacters& characters_taken) {
    // The colon between the keys and the result; key names are in angle brackets.
    std::size_t i = 0;
    while (i < line.size() && line[i] != ':') {
        if (line[i] == '#') return false;  // a comment
        if (line[i] == '<') {
            const std::size_t end = line.find('>', i);
            if (end == std::string_view::npos) return false;
            i = end;
        }
        ++i;
    }
    if (i == line.size()) return false;
    const std::string_view result = skip_blanks(line.substr(i + 1));
    if (result.empty() || result.front() != '"') return false;  // a keysym alone
    const std::optional<std::string> bytes = quoted(result.substr(1));
    if (!bytes || bytes->empty()) return false;
    const std::optional<std::u32string> characters = decode_utf8(*bytes);
    if (!characters) return false;  // not UTF-8: a table of another encoding is kept whole
    for (char32_t c : *characters)
        if (characters_taken.taken(c)) return false;
    return true;
}

std::string substituted(std::string_view path, std::string_view locale_folder, std::string_view home,
                        std::string_view locale_table) {
    std::string result;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%' || i + 1 == path.size()) {
            result += path[i];
            continue;
        }
        switch (path[++i]) {
            case 'S': result += locale_folder; break;
            case 'H': result += home; break;
            case 'L': result += locale_table; break;
            default: result += path[i]; break;
        }
    }
    return result;
}

// The first two words of a line of locale.alias or compose.dir, the first without
// its closing colon; nothing for comments and short lines.
std::optional<std::pair<std::string_view, std::string_view>> two_words(std::string_view line) {
    line = skip_blanks(line);
    if (line.empty() || line.front() == '#') return std::nullopt;
    std::size_t end = 0;
    while (end < line.size() && !is_blank(line[end])) ++end;
    std::string_view first = line.substr(0, end);
    if (!first.empty() && first.back() == ':') first.remove_suffix(1);
    std::string_view rest = skip_blanks(line.substr(end));
    end = 0;
    while (end < rest.size() && !is_blank(rest[end]) && rest[end] != '\n' && rest[end] != '\r') ++end;
    if (first.empty() || end == 0) return std::nullopt;
    return std::pair{first, rest.substr(0, end)};
}

// The other word of the first line of a table whose first (left_to_right) or
// second word is name.
std::optional<std::string> look_up(std::string_view table, std::string_view name, bool left_to_right) {
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        const std::string_view line = table.substr(0, end);
        table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
        const auto words = two_words(line);
        if (!words) continue;
        const auto [from, to] = left_to_right ? *words : std::pair{words->second, words->first};
        if (from == name) return std::string(to);
    }
    return std::nullopt;
}

std::optional<std::string> read_text_file(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    std::string text;
    struct stat info {};
    if (fstat(descriptor, &info) == 0 && info.st_size > 0) text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    ssize_t n = 0;
    while ((n = read(descriptor, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(descriptor);
    if (n < 0) return std::nullopt;
    return text;
}

// The name of the character set's locale while SDL opens the input method: it sets
// the locale from the environment for that moment, as done here (the locale's
// files are then at hand for SDL's turn).
std::string locale_name() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    const std::string before = current != nullptr ? current : "C";
    std::string name = "C";
    if (std::setlocale(LC_ALL, "") != nullptr) {
        if (const char* ctype = std::setlocale(LC_CTYPE, nullptr)) name = ctype;
    }
    std::setlocale(LC_ALL, before.c_str());
    return name;
}

}  // namespace

std::string game_compose_table(std::string_view table, const ReadTextFile& read, std::string_view locale_folder,
                               std::string_view home, std::string_view locale_table, int depth) {
    std::string kept;
    kept.reserve(table.size() / 8);
    TakenCharacters characters_taken;
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        const std::string_view line = table.substr(0, end == std::string_view::npos ? table.size() : end + 1);
        table.remove_prefix(line.size());
        const std::string_view words = skip_blanks(line);
        if (words.starts_with("include")) {
            const std::string_view rest = skip_blanks(words.substr(7));
            const std::optional<std::string> path = rest.starts_with('"') ? quoted(rest.substr(1)) : std::nullopt;
            if (path && depth < deepest_include) {
                const std::string file = substituted(*path, locale_folder, home, locale_table);
                if (const std::optional<std::string> included = read(file)) {
                    kept += game_compose_table(*included, read, locale_folder, home, locale_table, depth + 1);
                    if (!kept.empty() && kept.back() != '\n') kept += '\n';
                    continue;
                }
            }
        } else if (types_nothing_for_the_game(words, characters_taken)) {
            continue;
        }
        kept += line;
    }
    return kept;
}

std::string locale_compose_file(std::string_view locale, std::string_view locale_folder, const ReadTextFile& read) {
    const std::string folder(locale_folder);
    std::string name(locale);
    if (const std::optional<std::string> aliases = read(folder + "/locale.alias"))
        if (std::optional<std::string> alias = look_up(*aliases, name, true)) name = std::move(*alias);
    const std::optional<std::string> tables = read(folder + "/compose.dir");
    if (!tables) return {};
    const std::optional<std::string> file = look_up(*tables, name, false);
    return file ? folder + "/" + *file : std::string();
}

GameComposeTable::GameComposeTable() {
    // The player's own choice, or Xlib's tables elsewhere: left as they are.
    if (std::getenv("XCOMPOSEFILE") != nullptr || std::getenv("XLOCALEDIR") != nullptr) return;
    const char* home_variable = std::getenv("HOME");
    const std::string home = home_variable != nullptr ? home_variable : "";
    if (!home.empty() && access((home + "/.XCompose").c_str(), R_OK) == 0) return;

    const std::string file = locale_compose_file(locale_name(), x_locale_folder, read_text_file);
    if (file.empty()) return;
    const std::optional<std::string> text = read_text_file(file);
    if (!text) return;
    const std::string table = game_compose_table(*text, read_text_file, x_locale_folder, home, file);

    const int descriptor = memfd_create("sapperon-compose", MFD_CLOEXEC);
    if (descriptor < 0) return;
    std::size_t written = 0;
    while (written < table.size()) {
        const ssize_t n = write(descriptor, table.data() + written, table.size() - written);
        if (n <= 0) {
            close(descriptor);
            return;
        }
        written += static_cast<std::size_t>(n);
    }
    // Xlib opens it by name; without /proc it would find no table at all.
    const std::string name = "/proc/self/fd/" + std::to_string(descriptor);
    if (access(name.c_str(), R_OK) != 0 || setenv("XCOMPOSEFILE", name.c_str(), 1) != 0) {
        close(descriptor);
        return;
    }
    descriptor_ = descriptor;
}

GameComposeTable::~GameComposeTable() {
    if (descriptor_ < 0) return;
    unsetenv("XCOMPOSEFILE");
    close(descriptor_);
}

}  // namespace sapperon::sdl
