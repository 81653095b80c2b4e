/*
 * Finds bytes in strings through a 256-entry folding table, under which two bytes match when they
 * map to the same entry. ExactCase builds the identity table once, on first use, and hands out the
 * same static copy after that. FindBytes runs std::search with a predicate that compares folded
 * bytes. FindRow steps through the rows cyclically from the current one, calling FindBytes on
 * each, and reports whether the search crossed the end of the list.
 */
#include "string_find.h"

#include <algorithm>

namespace string_editor {

const CaseFolding& ExactCase() {
    static const CaseFolding exact = [] {
        CaseFolding bytes{};
        for (std::size_t code = 0; code < bytes.size(); ++code) bytes[code] = static_cast<std::uint8_t>(code);
        return bytes;
    }();
    return exact;
}

std::optional<std::size_t> FindBytes(std::string_view text, std::string_view needle, const CaseFolding& folding) {
    const auto same = [&folding](char a, char b) {
        return folding[static_cast<std::uint8_t>(a)] == folding[static_cast<std::uint8_t>(b)];
    };
    const auto* const found = std::search(text.begin(), text.end(), needle.begin(), needle.end(), same);
    // An empty needle matches at position 0, even in empty text, because std::search returns the
    // start for it.
    if (found == text.end() && !needle.empty()) return std::nullopt;
    return static_cast<std::size_t>(found - text.begin());
}

std::optional<FoundRow> FindRow(const StringList& strings, std::string_view needle, int current, FindDirection direction,
                                const CaseFolding& folding) {
    const int count = static_cast<int>(strings.size());
    if (count == 0) return std::nullopt;
    const int step = direction == FindDirection::Next ? 1 : -1;
    // With no current row, a search starts as if from just outside the list.
    const int start = current >= 0 && current < count ? current : (direction == FindDirection::Next ? -1 : count);
    for (int taken = 1; taken <= count; ++taken) {
        const int unwrapped = start + step * taken;
        // Folds negative values into range: with count 5, unwrapped -1 gives (-1 + 5) % 5 = 4.
        const int row = ((unwrapped % count) + count) % count;
        const std::optional<std::size_t> position = FindBytes(strings[static_cast<std::size_t>(row)], needle, folding);
        // For example, with current 1, count 4 and Next, the unwrapped values are 2, 3, 4, 5.
        // These are rows 2, 3, 0, 1, and rows 0 and 1 are marked wrapped. The last row tried is
        // always current itself.
        if (position) return FoundRow{row, *position, unwrapped < 0 || unwrapped >= count};
    }
    return std::nullopt;
}

}  // namespace string_editor
