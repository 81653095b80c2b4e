#pragma once
// The game's string files: the binary *.str image (8-byte header, a 4-byte table
// entry per string, the strings each followed by a 0 byte) and the plain-text
// form (one string per line, CR LF). A string is bytes, one per character.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace string_editor {

using StringList = std::vector<std::string>;

struct StrError {
    std::string message;  // plain words: what lies where, against the file's length or the format's limit
};

constexpr std::size_t MaxDataSize = 65535;

// Reads a string file. Each string runs to the next table offset (the last to
// the data size) less one terminator byte, which is never looked at; bytes
// inside a span, 0 included, are kept. A table or span outside the file is an error.
[[nodiscard]] std::variant<StringList, StrError> ParseStrImage(std::string_view file);

// The number of bytes after the header a string needs: its table entry, its
// bytes and its terminator; and the sum of them for a list.
[[nodiscard]] std::size_t StringDataSize(const std::string& text);
[[nodiscard]] std::size_t StrDataSize(const StringList& list);

// How many strings from the list's start a string file can hold.
[[nodiscard]] std::size_t StringsThatFit(const StringList& list);

// Why the list cannot be a string file ("the list needs … bytes …. Rows 13 to
// 20 do not fit."), or nothing.
[[nodiscard]] std::optional<std::string> StrImageRefusal(const StringList& list);

// The whole image, or an error when the data size would pass 65,535 bytes.
[[nodiscard]] std::variant<std::string, StrError> BuildStrImage(const StringList& list);

// Lines end at CR LF or at a CR alone; an LF alone stays in its string.
[[nodiscard]] StringList ParseTextForm(std::string_view file);

// Each string followed by CR LF.
[[nodiscard]] std::string BuildTextForm(const StringList& list);

// Rows (indexes from 0) as people count them, from 1: "3, 7 and 9", the first
// twenty at most ("…, 20 and 5 more").
[[nodiscard]] std::string RowNumbers(const std::vector<std::size_t>& rows);

}  // namespace string_editor
