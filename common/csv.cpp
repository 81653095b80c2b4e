#include "csv.h"

#include <algorithm>

namespace common {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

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

bool NeedsQuotes(std::string_view field) { return field.find_first_of(",\"\r\n;\t") != std::string_view::npos; }

}  // namespace

std::variant<CsvTable, CsvError> ParseCsv(std::string_view text) {
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    const char separator = Separator(text);
    CsvTable table;
    CsvRow row;
    std::string field;
    int line = 1;
    int rowLine = 1;
    bool rowStarted = false;  // a row holds something, an empty field included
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
        if (!rowStarted) rowLine = line;
        if (c == '"' && field.empty()) {
            // A quoted field runs to the quote that is not doubled.
            const int opened = line;
            ++i;
            while (true) {
                if (i >= text.size()) {
                    return CsvError{"the quoted field that starts on line " + std::to_string(opened) + " is never closed"};
                }
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    i += 2;
                } else if (text[i] == '"') {
                    ++i;
                    break;
                } else {
                    if (text[i] == '\n') ++line;
                    field += text[i++];
                }
            }
            rowStarted = true;
            if (i < text.size() && text[i] != separator && text[i] != '\r' && text[i] != '\n') {
                return CsvError{"line " + std::to_string(line) + " has text after the closing quote of a field"};
            }
            continue;
        }
        if (c == separator) {
            row.push_back(std::move(field));
            field.clear();
            rowStarted = true;
            ++i;
        } else if (c == '\r' || c == '\n') {
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            endRow();
            ++line;
        } else {
            // Up to the next character that ends the field.
            const std::size_t end = std::min(text.find_first_of(std::string{separator, '\r', '\n'}, i), text.size());
            field.append(text.substr(i, end - i));
            rowStarted = true;
            i = end;
        }
    }
    endRow();
    return table;
}

std::string CsvLine(const CsvRow& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        if (!NeedsQuotes(fields[i])) {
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
    return line + "\r\n";
}

int CsvColumn(const CsvRow& header, std::string_view name) {
    const auto found = std::find(header.begin(), header.end(), name);
    return found == header.end() ? -1 : static_cast<int>(found - header.begin());
}

}  // namespace common
