#include "string_find.h"

#include <algorithm>

namespace string_editor {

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
