#include "string_csv.h"

#include "byte_glyphs.h"
#include "csv.h"
#include "leading_number.h"
#include "string_find.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace string_editor {
namespace {

void AppendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The next character of UTF-8 text, or none where the bytes are not UTF-8.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(length);
    return code;
}

std::string Hex(unsigned value) {
    constexpr char Digits[] = "0123456789ABCDEF";
    return {'\\', 'x', Digits[value >> 4], Digits[value & 0xF]};
}

}  // namespace

std::string CsvTextOf(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto code = static_cast<std::uint8_t>(c);
        switch (code) {
        case '\n': text += "\\n"; continue;
        case '\t': text += "\\t"; continue;
        case '\r': text += "\\r"; continue;
        case 0: text += "\\0"; continue;
        case '\\': text += "\\\\"; continue;
        default: break;
        }
        const bool latin1 = (code >= 0x20 && code < 0x7F) || code >= 0xA0;
        const bool windows1252 = code >= 0x80 && code < 0xA0 && !IsStandIn(code);
        if (latin1) {
            AppendUtf8(text, code);
        } else if (windows1252) {
            AppendUtf8(text, GlyphOf(code));
        } else {
            text += Hex(code);
        }
    }
    return text;
}

std::variant<std::string, CsvTextError> BytesOfCsvText(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const std::optional<char32_t> code = NextUtf8(text, i);
        if (!code) return CsvTextError{"it is not UTF-8 text at byte " + std::to_string(at + 1)};
        // A Latin-1 character is its own byte; any other is a glyph or a Windows-1252 letter, or none.
        const std::optional<std::uint8_t> byte = *code < 0x100     ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*code))
                                                 : *code <= 0xFFFF ? ByteOfChar(static_cast<char16_t>(*code))
                                                                   : std::nullopt;
        if (!byte) {
            std::string character;
            AppendUtf8(character, *code <= 0xFFFF ? *code : 0xFFFD);
            return CsvTextError{"the character \"" + character + "\" at character " + std::to_string(bytes.size() + 1) +
                                " has no 8-bit code"};
        }
        bytes += static_cast<char>(*byte);
    }
    if (bytes.find('\\') == std::string::npos) return bytes;
    std::variant<std::string, FindTextError> unescaped = ReadFindEscapes(bytes);
    if (auto* error = std::get_if<FindTextError>(&unescaped)) return CsvTextError{std::move(error->message)};
    return std::move(std::get<std::string>(unescaped));
}

std::string BuildStringsCsv(const StringList& list) {
    std::string csv = common::CsvLine({"row", "text"});
    for (std::size_t i = 0; i < list.size(); ++i) csv += common::CsvLine({std::to_string(i + 1), CsvTextOf(list[i])});
    return csv;
}

std::variant<StringList, CsvImportError> ParseStringsCsv(std::string_view file) {
    std::variant<common::CsvTable, common::CsvError> parsed = common::ParseCsv(file);
    if (const auto* error = std::get_if<common::CsvError>(&parsed)) return CsvImportError{error->message};
    const common::CsvTable& table = std::get<common::CsvTable>(parsed);
    const int rowColumn = table.rows.empty() ? -1 : common::CsvColumn(table.rows.front(), "row");
    const int textColumn = table.rows.empty() ? -1 : common::CsvColumn(table.rows.front(), "text");
    if (rowColumn < 0 || textColumn < 0) return CsvImportError{"the file has no header line \"row,text\""};
    const auto field = [](const common::CsvRow& row, int column) {
        return static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)] : std::string();
    };
    const auto where = [&table](std::size_t r, const char* column) {
        return "row " + std::to_string(r) + " of the file (line " + std::to_string(table.lines[r]) + "), column \"" + column +
               "\": ";
    };

    // Row numbers first: each a whole number from 1, none twice, none missing.
    const std::size_t count = table.rows.size() - 1;
    std::vector<std::size_t> fileRowOf(count, 0);
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const std::string number = field(table.rows[r], rowColumn);
        const std::optional<double> value = common::ReadWholeNumber(number);
        if (!value || *value < 1 || *value != std::floor(*value)) {
            return CsvImportError{where(r, "row") + "\"" + number + "\" is not a row number (1, 2, 3, …)"};
        }
        if (*value > static_cast<double>(count)) continue;  // a gap: reported below
        std::size_t& placed = fileRowOf[static_cast<std::size_t>(*value) - 1];
        if (placed != 0) {
            return CsvImportError{where(r, "row") + "row " + number + " is there twice, also in row " + std::to_string(placed) +
                                  " of the file"};
        }
        placed = r;
    }
    const auto gap = std::find(fileRowOf.begin(), fileRowOf.end(), 0);
    if (gap != fileRowOf.end()) {
        return CsvImportError{"column \"row\": row " + std::to_string(gap - fileRowOf.begin() + 1) +
                              " is missing, but the file has " + std::to_string(count) + " rows"};
    }

    StringList strings(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t r = fileRowOf[i];
        std::variant<std::string, CsvTextError> bytes = BytesOfCsvText(field(table.rows[r], textColumn));
        if (auto* error = std::get_if<CsvTextError>(&bytes)) return CsvImportError{where(r, "text") + error->message};
        strings[i] = std::move(std::get<std::string>(bytes));
    }
    return strings;
}

}  // namespace string_editor
