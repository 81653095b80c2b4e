#pragma once
// Finding bytes in the string list (the find text's escapes are read by
// common::ReadEscapes); without "match case" the code page's letters match
// either case, as a case folding gives them.

#include "str_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace string_editor {

// Each byte's small letter where it is a capital, itself otherwise: two bytes
// match when they fold to the same byte.
using CaseFolding = std::array<std::uint8_t, 256>;

// Every byte as itself: "match case".
[[nodiscard]] const CaseFolding& ExactCase();

// Where the needle first stands in the text, or none.
[[nodiscard]] std::optional<std::size_t> FindBytes(std::string_view text, std::string_view needle, const CaseFolding& folding);

struct FoundRow {
    int row = 0;
    std::size_t position = 0;  // of the match in the row's string
    bool wrapped = false;      // the search went past the end (or, backwards, the start)
};

enum class FindDirection { Next, Previous };

// The first row after (or before) `current` whose string holds the needle,
// going round past the end; `current` itself comes last. -1 for no current row.
[[nodiscard]] std::optional<FoundRow> FindRow(const StringList& strings, std::string_view needle, int current,
                                              FindDirection direction, const CaseFolding& folding);

}  // namespace string_editor
