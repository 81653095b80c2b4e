#include "string_find.h"

#include <algorithm>

namespace string_editor {
namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<char> SimpleEscape(char c) {
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '0': return '\0';
    case '\\': return '\\';
    default: return std::nullopt;
    }
}

}  // namespace

std::variant<std::string, FindTextError> ReadFindEscapes(std::string_view typed) {
    std::string bytes;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] != '\\') {
            bytes += typed[i];
            continue;
        }
        const std::string where = "at character " + std::to_string(i + 1);
        if (i + 1 == typed.size()) return FindTextError{R"(the text ends in a lone \ (write \\ for a backslash))"};
        const char kind = typed[i + 1];
        if (const std::optional<char> byte = SimpleEscape(kind)) {
            bytes += *byte;
            ++i;
            continue;
        }
        if (kind != 'x') {
            return FindTextError{"\\" + std::string(1, kind) + " " + where +
                                 R"( is no escape; use \n, \t, \r, \0, \\ or \x with two hex digits)"};
        }
        const std::optional<int> high = i + 2 < typed.size() ? HexDigit(typed[i + 2]) : std::nullopt;
        const std::optional<int> low = i + 3 < typed.size() ? HexDigit(typed[i + 3]) : std::nullopt;
        if (!high || !low) return FindTextError{"\\x " + where + " needs two hex digits, as in \\x0A"};
        bytes += static_cast<char>(*high * 16 + *low);
        i += 3;
    }
    return bytes;
}

std::uint8_t FoldCase(std::uint8_t byte) {
    const bool asciiCapital = byte >= 'A' && byte <= 'Z';
    const bool latinCapital = byte >= 0xC0 && byte <= 0xDE && byte != 0xD7;  // 0xD7 is ×
    return asciiCapital || latinCapital ? static_cast<std::uint8_t>(byte + 0x20) : byte;
}

std::optional<std::size_t> FindBytes(std::string_view text, std::string_view needle, bool matchCase) {
    const auto same = [matchCase](char a, char b) {
        return matchCase ? a == b : FoldCase(static_cast<std::uint8_t>(a)) == FoldCase(static_cast<std::uint8_t>(b));
    };
    const auto* const found = std::search(text.begin(), text.end(), needle.begin(), needle.end(), same);
    if (found == text.end() && !needle.empty()) return std::nullopt;
    return static_cast<std::size_t>(found - text.begin());
}

std::optional<FoundRow> FindRow(const StringList& strings, std::string_view needle, int current, FindDirection direction,
                                bool matchCase) {
    const int count = static_cast<int>(strings.size());
    if (count == 0) return std::nullopt;
    const int step = direction == FindDirection::Next ? 1 : -1;
    // With no current row, a search starts as if from just outside the list.
    const int start = current >= 0 && current < count ? current : (direction == FindDirection::Next ? -1 : count);
    for (int taken = 1; taken <= count; ++taken) {
        const int unwrapped = start + step * taken;
        const int row = ((unwrapped % count) + count) % count;
        const std::optional<std::size_t> position = FindBytes(strings[static_cast<std::size_t>(row)], needle, matchCase);
        if (position) return FoundRow{row, *position, unwrapped < 0 || unwrapped >= count};
    }
    return std::nullopt;
}

}  // namespace string_editor
