#pragma once
// Finding bytes in the string list (the find text's escapes are read by
// common::ReadEscapes); without "match case" the Latin-1 letters match either case.

#include "str_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace string_editor {

// A–Z and the Latin-1 capitals À–Þ (not ×) as their small letters; every other byte as itself.
[[nodiscard]] std::uint8_t FoldCase(std::uint8_t byte);

// Where the needle first stands in the text, or none.
[[nodiscard]] std::optional<std::size_t> FindBytes(std::string_view text, std::string_view needle, bool matchCase);

struct FoundRow {
    int row = 0;
    std::size_t position = 0;  // of the match in the row's string
    bool wrapped = false;      // the search went past the end (or, backwards, the start)
};

enum class FindDirection { Next, Previous };

// The first row after (or before) `current` whose string holds the needle,
// going round past the end; `current` itself comes last. -1 for no current row.
[[nodiscard]] std::optional<FoundRow> FindRow(const StringList& strings, std::string_view needle, int current,
                                              FindDirection direction, bool matchCase);

}  // namespace string_editor
