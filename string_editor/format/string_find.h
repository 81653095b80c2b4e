#pragma once
// Finding bytes in the string list. The find text is bytes, with escapes for
// any byte (\n \t \r \0 \\ \xHH); without "match case" the Latin-1 letters
// match either case.

#include "str_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace string_editor {

struct FindTextError {
    std::string message;  // plain words: what is wrong, and where
};

// The bytes a find text stands for once its escapes are read.
[[nodiscard]] std::variant<std::string, FindTextError> ReadFindEscapes(std::string_view typed);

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
