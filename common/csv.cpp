/*
 * Turns a CSV file's bytes into checked rows and writes rows back out. DecodeCsvBytes yields UTF-8
 * text, falling back to the code page. ParseCsv splits that text into fields and records each
 * row's starting line. ReadCsvSheet keeps the non-blank rows, takes the first as the header and
 * aligns the rest to the named columns, and ReadCellNumber reads single cells. Each step returns
 * an error naming a line and often a column instead of guessing, and the helpers above the public
 * functions build those messages.
 */
#include "csv.h"

#include "escaped_text.h"

#include <algorithm>
#include <limits>

namespace common {
namespace {

// Only the first line outside quotes decides the separator. A quote toggles quoting, so a
// separator or line break inside a quoted field is passed over. If none is found, as in a
// one-column file, the comma is used.
char Separator(std::string_view text) {
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == ',' || c == ';' || c == '\t') return c;
        if (c == '\n' || c == '\r') break;
    }
    return ',';
}

// Semicolons and tabs also force quotes, so the field stays whole whichever separator a reader
// detects.
bool NeedsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n;\t") != std::string_view::npos; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsBlankField(std::string_view field) { return std::all_of(field.begin(), field.end(), IsBlank); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters, not bytes, from the start of the line: the column a person counts.
int ColumnAt(std::string_view text, std::size_t lineStart, std::size_t at) {
    const std::string_view before = text.substr(lineStart, at - lineStart);
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). In a line starting "é,",
    // "é" is two bytes but one column, so the next field starts at column 3.
    return 1 + static_cast<int>(std::count_if(before.begin(), before.end(),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string AtLine(int line) { return "line " + std::to_string(line); }

// A spreadsheet's error value: #VALUE!, #N/A, #REF!, Err:502.
bool IsErrorValue(std::string_view text) {
    if (text.starts_with('#')) return true;
    return text.starts_with("Err:") && text.size() > 4 && std::all_of(text.begin() + 4, text.end(), IsDigit);
}

// Digits in groups of three after the first one to three, all joined by the separator.
bool IsGroupedWith(std::string_view digits, char separator) {
    // For "12.345.678" with '.', the first separator is at 2, and each separator must be followed
    // by exactly three digits, stepping four bytes at a time. "1.23" fails because its last group
    // is short, and "1234.567" fails because its leading group has four digits.
    std::size_t group = digits.find(separator);
    if (group == std::string_view::npos || group == 0 || group > 3) return false;
    for (std::size_t at = group; at < digits.size(); at += 4) {
        if (digits[at] != separator || at + 4 > digits.size()) return false;
        if (!std::all_of(digits.begin() + static_cast<long>(at) + 1, digits.begin() + static_cast<long>(at) + 4, IsDigit))
            return false;
    }
    return std::all_of(digits.begin(), digits.begin() + static_cast<long>(group), IsDigit);
}

// Digits, the separator once, digits (either side may be empty but not both).
bool IsSplitOnceBy(std::string_view digits, char separator) {
    const std::size_t at = digits.find(separator);
    // At least two characters are needed, so a lone separator is refused while ",5" and "5," pass.
    if (at == std::string_view::npos || digits.find(separator, at + 1) != std::string_view::npos || digits.size() < 2)
        return false;
    return std::all_of(digits.begin(), digits.end(), [separator](char c) { return IsDigit(c) || c == separator; });
}

std::string NotANumber(std::string_view cell, std::string_view trimmed) {
    const std::string text = Quoted(cell);
    if (IsErrorValue(trimmed)) {
        return text + " is a spreadsheet's error value, not a number: correct its formula in the spreadsheet, or empty the cell";
    }
    const std::string_view digits = trimmed.starts_with('-') || trimmed.starts_with('+') ? trimmed.substr(1) : trimmed;
    const std::string onlyWhole = ": only whole numbers are taken";
    const std::string saveWithout =
        ". Format the column as a plain number without separators (or as text) in the spreadsheet, and save the CSV again";
    // Grouping is tested first, so "1,234" is named a thousands separator and "1,23" a decimal
    // comma. "1.500" fits both readings and gets the thousands-separator-or-fraction message.
    if (IsGroupedWith(digits, '.') || IsGroupedWith(digits, ',')) {
        return text + " looks like a number written with a thousands separator (or like a fraction)" + onlyWhole + saveWithout;
    }
    if (IsSplitOnceBy(digits, ',')) return text + " looks like a number with a decimal comma" + onlyWhole + saveWithout;
    if (IsSplitOnceBy(digits, '.')) return text + " is a fraction" + onlyWhole;
    return text + " is not a whole number";
}

}  // namespace

std::variant<CsvText, CsvError> DecodeCsvBytes(std::string_view bytes, CodePage page) {
    const bool marked = bytes.starts_with(Utf8ByteOrderMark);
    if (marked) bytes.remove_prefix(Utf8ByteOrderMark.size());
    const std::size_t notUtf8 = FirstNotUtf8(bytes);
    // Text that is entirely valid UTF-8, plain ASCII included, is kept as it is, with
    // readAsCodePage false.
    if (notUtf8 == bytes.size()) return CsvText{std::string(bytes), false};
    // Before the byte, a line holds UTF-8 characters, or letters of the code page one byte each.
    const auto refusal = [&](std::size_t at, const std::string& which) {
        const std::size_t lineStart =
            at == 0 || bytes.rfind('\n', at - 1) == std::string_view::npos ? 0 : bytes.rfind('\n', at - 1) + 1;
        const auto line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n');
        // With a byte-order mark the line before the byte is UTF-8, so characters are counted.
        // Without one, every byte before it is read as one code-page letter, so the byte offset is
        // the column.
        const std::size_t column = marked ? static_cast<std::size_t>(ColumnAt(bytes, lineStart, at)) : at - lineStart + 1;
        return CsvError{AtLine(static_cast<int>(line)) + ", column " + std::to_string(column) + " holds the byte " +
                        std::to_string(static_cast<std::uint8_t>(bytes[at])) + ", which is " + which +
                        ": save the CSV as UTF-8 (\"CSV UTF-8\" in a spreadsheet's save dialog)"};
    };
    // A file marked as UTF-8 is never reread as a code page.
    if (marked) return refusal(notUtf8, "not UTF-8, though the file starts with UTF-8's byte-order mark");
    CsvText decoded{{}, true};
    decoded.text.reserve(bytes.size() + bytes.size() / 8);
    // Every byte is reread through the code page, including bytes that formed valid UTF-8, so a
    // mixed file becomes code-page letters throughout. Only an unassigned byte at 0x80 or above
    // can stop the loop, since CharacterOfByte maps every lower byte.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::optional<char16_t> character = CharacterOfByte(static_cast<std::uint8_t>(bytes[i]), page);
        if (!character) return refusal(i, "neither UTF-8 nor a letter of " + CodePageName(page));
        AppendUtf8(decoded.text, *character);
    }
    return decoded;
}

std::variant<CsvTable, CsvError> ParseCsv(std::string_view text) {
    const char separator = Separator(text);
    // These characters end a run of plain field text. The quote is included so that a stray quote
    // is caught by the check at the top of the loop.
    const std::string fieldEnds{separator, '\r', '\n', '"'};
    CsvTable table;
    CsvRow row;
    std::string field;
    int line = 1;
    std::size_t lineStart = 0;
    int rowLine = 1;
    bool rowStarted = false;  // a row holds something, an empty field included
    // Pushes the pending field as the row's last, so "a,b," ends with three fields, the last one
    // empty. A line with nothing on it pushes no row.
    const auto endRow = [&] {
        if (rowStarted) {
            row.push_back(std::move(field));
            table.rows.push_back(std::move(row));
            table.lines.push_back(rowLine);
        }
        row.clear();
        field.clear();
        rowStarted = false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // rowLine keeps the line of the row's first character, which differs from line once a
        // quoted field has spanned line breaks.
        if (!rowStarted) rowLine = line;
        if (c == '"') {
            // A quote is accepted only as a field's first character. After a separator the field
            // is empty, so a,"b" is read, while a"b is refused.
            if (!field.empty()) {
                return CsvError{AtLine(line) + ", column " + std::to_string(ColumnAt(text, lineStart, i)) +
                                ": a quote inside a field that does not start with one; quote the whole field and double "
                                "the quotes inside it"};
            }
            // A quoted field runs to the quote that is not doubled.
            const int opened = line;
            ++i;
            while (true) {
                if (i >= text.size()) {
                    return CsvError{"the quoted field that starts on " + AtLine(opened) + " is never closed"};
                }
                // Two quotes in a row inside a quoted field give one quote. A quote that is the
                // last character of the text closes the field.
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    i += 2;
                } else if (text[i] == '"') {
                    ++i;
                    break;
                } else {
                    // Line breaks inside quotes are kept in the field but still counted, so later
                    // errors report the right line.
                    if (text[i] == '\n') ++line, lineStart = i + 1;
                    field += text[i++];
                }
            }
            rowStarted = true;
            // The loop continues without consuming the separator or line end, so the next pass
            // handles it as usual.
            if (i < text.size() && text[i] != separator && text[i] != '\r' && text[i] != '\n') {
                return CsvError{AtLine(line) + ", column " + std::to_string(ColumnAt(text, lineStart, i)) +
                                ": text after the closing quote of a field"};
            }
            continue;
        }
        if (c == separator) {
            row.push_back(std::move(field));
            field.clear();
            rowStarted = true;
            ++i;
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line end, and a lone CR or a lone LF also ends a line.
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            endRow();
            ++line;
            lineStart = i;
        } else {
            // Up to the next character that ends the field (or a stray quote).
            const std::size_t end = std::min(text.find_first_of(fieldEnds, i), text.size());
            field.append(text.substr(i, end - i));
            rowStarted = true;
            i = end;
        }
    }
    endRow();
    return table;
}

std::variant<CsvSheet, CsvError> ReadCsvSheet(std::string_view text) {
    std::variant<CsvTable, CsvError> parsed = ParseCsv(text);
    if (auto* error = std::get_if<CsvError>(&parsed)) return std::move(*error);
    auto& table = std::get<CsvTable>(parsed);
    std::vector<std::size_t> kept;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        // A row of only spaces, tabs and empty fields is dropped, so a line like ",,," never
        // becomes the header or a row.
        if (!std::all_of(table.rows[r].begin(), table.rows[r].end(), IsBlankField)) kept.push_back(r);
    }
    if (kept.empty()) return CsvError{"the file has no header line"};
    const CsvRow& header = table.rows[kept.front()];

    // Columns with a name, and columns that hold nothing at all.
    std::vector<std::size_t> named;
    // Every kept row is checked for an unnamed column before any row's length is checked. The
    // column must be blank wherever a row reaches it.
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (!header[c].empty()) {
            named.push_back(c);
            continue;
        }
        for (std::size_t r : kept) {
            if (c < table.rows[r].size() && !IsBlankField(table.rows[r][c])) {
                return CsvError{AtLine(table.lines[r]) + " holds " + Quoted(table.rows[r][c]) + " in column " +
                                std::to_string(c + 1) + ", which has no name in the header"};
            }
        }
    }
    CsvSheet sheet;
    for (std::size_t c : named) {
        // Only the names pushed so far are searched, so the second occurrence of a name is the one
        // refused.
        if (CsvColumn(sheet.header, header[c]) >= 0) {
            return CsvError{"the header names the column " + Quoted(header[c]) + " twice"};
        }
        sheet.header.push_back(header[c]);
    }
    // Rows must reach the last named column, but unnamed trailing columns may be absent. With
    // named columns 0 and 2 in a four-column header, needed is 3.
    const std::size_t needed = named.empty() ? 0 : named.back() + 1;
    for (std::size_t k = 1; k < kept.size(); ++k) {
        CsvRow& fields = table.rows[kept[k]];
        const int line = table.lines[kept[k]];
        if (fields.size() < needed) {
            return CsvError{AtLine(line) + " has " + std::to_string(fields.size()) + " fields, but the header has " +
                            std::to_string(needed)};
        }
        // Fields past the header's width may exist but must be blank, as when a spreadsheet pads
        // rows with separators.
        for (std::size_t c = header.size(); c < fields.size(); ++c) {
            if (!IsBlankField(fields[c])) {
                return CsvError{AtLine(line) + " holds " + Quoted(fields[c]) + " in column " + std::to_string(c + 1) +
                                ", past the header's last column"};
            }
        }
        CsvRow row;
        row.reserve(named.size());
        // The parsed table is not read again, so the fields are moved rather than copied.
        for (std::size_t c : named) row.push_back(std::move(fields[c]));
        sheet.rows.push_back(std::move(row));
        sheet.lines.push_back(line);
    }
    return sheet;
}

// Always separates with a comma, whatever separator the file was read with. A quote inside a
// quoted field is doubled, so a"b becomes "a""b".
std::string CsvLine(const CsvRow& fields, const std::vector<std::size_t>& quotedColumns) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        const bool quote =
            NeedsQuotes(fields[i]) || std::find(quotedColumns.begin(), quotedColumns.end(), i) != quotedColumns.end();
        if (!quote) {
            line += fields[i];
            continue;
        }
        line += '"';
        for (char c : fields[i]) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line + "\n";
}

// The first match wins if a name repeats.
int CsvColumn(const CsvRow& header, std::string_view name) {
    const auto found = std::find(header.begin(), header.end(), name);
    return found == header.end() ? -1 : static_cast<int>(found - header.begin());
}

std::variant<std::optional<std::int64_t>, std::string> ReadCellNumber(std::string_view cell, std::int64_t min, std::int64_t max) {
    std::string_view trimmed = cell;
    while (!trimmed.empty() && IsBlank(trimmed.front())) trimmed.remove_prefix(1);
    while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);
    // An empty or all-blank cell is the no-number case, not an error.
    if (trimmed.empty()) return std::optional<std::int64_t>();
    const bool negative = trimmed.front() == '-';
    const std::string_view digits = negative || trimmed.front() == '+' ? trimmed.substr(1) : trimmed;
    // Only digits may follow the one optional sign, so "+" alone, "--5" and "1e3" all go to
    // NotANumber for the explanation.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return NotANumber(cell, trimmed);
    // Beyond 18 digits a number is outside every range a cell takes.
    const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    std::int64_t value = 0;
    // 18 digits are at most 999,999,999,999,999,999, below the int64 limit, so the accumulation
    // cannot overflow.
    bool inRange = significant.size() <= 18;
    if (inRange) {
        for (char c : significant) value = value * 10 + (c - '0');
        if (negative) value = -value;
        // min and max are both inclusive.
        inRange = value >= min && value <= max;
    }
    if (!inRange) return Quoted(cell) + " is outside " + std::to_string(min) + " to " + std::to_string(max);
    return std::optional<std::int64_t>(value);
}

}  // namespace common
