/*
 * Writes string lists as gettext PO files and reads them back. Each string becomes an entry whose
 * msgctxt is its row counted from 1, whose msgid is the original string and whose msgstr is the
 * translation. A header entry records the row count. Both builders first check every row and
 * refuse the whole list if any row could not come back unchanged. ParsePo reads the file through
 * ReadEntries into PoEntry records, then checks the header's charset and row count, places each
 * entry by its msgctxt and converts UTF-8 text back to code page bytes. When an original is given,
 * rows whose msgid no longer matches the original keep the original's string.
 */
#include "string_po.h"

#include "escaped_text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace string_editor {
namespace {

constexpr char EndOfTransmission = '\x04';  // the gettext tools' separator of msgctxt and msgid
// How many rows the file holds, so that a file that lost some is not read as a shorter list.
constexpr std::string_view RowCountField = "X-Row-Count:";

// The word form follows the count: one row gives "row 3", several give "rows" followed by whatever
// RowNumbers makes of them.
std::string RowsText(const std::vector<std::size_t>& rows) { return (rows.size() == 1 ? "row " : "rows ") + RowNumbers(rows); }

// The text of a PO string literal, without its quotes.
std::string PoEscaped(std::string_view bytes, common::CodePage page) {
    std::string text;
    // Reserves one eighth extra for the escapes that typically lengthen the text.
    text.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto code = static_cast<std::uint8_t>(c);
        switch (c) {
        case '\n': text += "\\n"; continue;
        case '\t': text += "\\t"; continue;
        case '\r': text += "\\r"; continue;
        case '"': text += "\\\""; continue;
        case '\\': text += "\\\\"; continue;
        default: break;
        }
        // Other control bytes become three-digit octal escapes, for example 0x1B gives \033 and
        // 0x7F gives \177.
        if (code < 0x20 || code == 0x7F) {
            text += {'\\', static_cast<char>('0' + (code >> 6)), static_cast<char>('0' + ((code >> 3) & 7)),
                     static_cast<char>('0' + (code & 7))};
        } else if (code < 0x80) {
            text += c;
        } else {
            // Bytes from 0x80 up are mapped through the code page and written as UTF-8, the
            // charset the header declares.
            common::AppendUtf8(text, common::ExchangeCharacterOf(code, page));
        }
    }
    return text;
}

// A keyword and its string, split after each line feed as the gettext tools write it.
std::string PoField(std::string_view keyword, std::string_view bytes, common::CodePage page) {
    const std::string text = PoEscaped(bytes, page);
    // A string with no line feed, or with only a final one, stays on the keyword's own line.
    std::size_t at = text.find("\\n");
    // Otherwise the keyword takes an empty string, and each piece ending in \n goes on its own
    // line. For example, "a\nb" becomes msgid "", then "a\n", then "b".
    if (at == std::string::npos || at + 2 == text.size()) return std::string(keyword) + " \"" + text + "\"\n";
    std::string field = std::string(keyword) + " \"\"\n";
    std::size_t start = 0;
    while (start < text.size()) {
        at = text.find("\\n", start);
        const std::size_t end = at == std::string::npos ? text.size() : at + 2;
        field += "\"" + text.substr(start, end - start) + "\"\n";
        start = end;
    }
    return field;
}

// The header is the entry with an empty msgid; ParsePo recognises it by that and by its missing
// msgctxt. The row count it carries lets a reader tell a file that lost entries from a shorter
// list.
std::string HeaderEntry(const PoHeader& header, std::size_t rows) {
    const auto plain = [](std::string_view text) { return PoEscaped(text, common::CodePage::Western); };
    return "# Strings of " + header.source + " for translation, written by " + header.program +
           ".\n"
           "# Each msgctxt is the row of its string, counted from 1: keep it as it is.\n"
           "msgid \"\"\n"
           "msgstr \"\"\n"
           "\"Project-Id-Version: " +
           plain(header.source) +
           "\\n\"\n"
           "\"Report-Msgid-Bugs-To: \\n\"\n"
           "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
           "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
           "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
           "\"Language: \\n\"\n"
           "\"MIME-Version: 1.0\\n\"\n"
           "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Content-Transfer-Encoding: 8bit\\n\"\n"
           "\"X-Generator: " +
           plain(header.program) +
           "\\n\"\n"
           "\"" +
           std::string(RowCountField) + " " + std::to_string(rows) + "\\n\"\n";
}

// For row 0 holding "Hi", this writes "#. row 1, 2 bytes" and msgctxt "1", then the msgid and the
// msgstr. The template passes an empty translation.
std::string Entry(std::size_t row, std::string_view original, std::string_view translation, common::CodePage page) {
    return "\n#. row " + std::to_string(row + 1) + ", " + std::to_string(original.size()) +
           (original.size() == 1 ? " byte\n" : " bytes\n") + "msgctxt \"" + std::to_string(row + 1) + "\"\n" +
           PoField("msgid", original, page) + PoField("msgstr", translation, page);
}

// A row with either byte cannot be written, and it makes its whole list refused.
bool FitsInPo(std::string_view bytes) {
    return bytes.find('\0') == std::string_view::npos && bytes.find(EndOfTransmission) == std::string_view::npos;
}

// Returns none when every row fits, so a caller can go on to the next check.
std::optional<PoRefusal> RefuseUnfit(const std::vector<std::size_t>& rows) {
    if (rows.empty()) return std::nullopt;
    return PoRefusal{RowsText(rows) + (rows.size() == 1 ? " holds" : " hold") +
                     " a NUL byte or byte 4, which a PO file cannot hold; a CSV file can"};
}

// ---- reading -----------------------------------------------------------------------

// One entry as PO syntax gives it: its strings with their escapes read.
struct PoEntry {
    // Line of the msgctxt when there is one, otherwise of the msgid. Errors about the entry quote
    // it.
    std::size_t line = 0;  // of its first keyword
    // Set from a "#," flag comment that comes before the entry's keywords.
    bool fuzzy = false;
    std::optional<std::string> context;
    std::string id;
    bool plural = false;
    // In a plural entry only msgstr[0] lands here, and ParsePo refuses plural entries anyway.
    std::string translation;  // msgstr, or msgstr[0]
};

struct PoError {
    std::string message;
};

// The bytes a PO string literal stands for, its escapes read as the gettext
// tools read them; `line` names it in an error.
std::variant<std::string, PoError> ReadLiteral(std::string_view text, std::size_t line) {
    const auto error = [line](const std::string& what) { return PoError{"line " + std::to_string(line) + ": " + what}; };
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return error("a string must stand in double quotes");
    std::string bytes;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') return error("a quote inside a string must be written \\\"");
        if (c != '\\') {
            bytes += c;
            continue;
        }
        // A backslash that is the last character before the closing quote has nothing left to
        // escape.
        if (i + 2 >= text.size()) return error("the string ends in a lone backslash");
        const char kind = text[++i];
        switch (kind) {
        case 'n': bytes += '\n'; continue;
        case 't': bytes += '\t'; continue;
        case 'r': bytes += '\r'; continue;
        case 'a': bytes += '\a'; continue;
        case 'b': bytes += '\b'; continue;
        case 'f': bytes += '\f'; continue;
        case 'v': bytes += '\v'; continue;
        case '\\':
        case '"': bytes += kind; continue;
        default: break;
        }
        if (kind >= '0' && kind <= '7') {
            int value = kind - '0';
            // Reads up to three octal digits. The i + 2 bound keeps the closing quote out of the
            // digits.
            for (int digits = 1; digits < 3 && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7'; ++digits)
                value = value * 8 + (text[++i] - '0');
            bytes += static_cast<char>(value);
            continue;
        }
        if (kind == 'x' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
            int value = 0;
            while (i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
                const char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(text[++i])));
                // Takes any number of hex digits but keeps only the low byte, so \x141 gives 0x41.
                value = (value * 16 + (digit <= '9' ? digit - '0' : digit - 'a' + 10)) & 0xFF;
            }
            bytes += static_cast<char>(value);
            continue;
        }
        return error(std::string("\\") + kind + " is no escape");
    }
    return bytes;
}

// Strips spaces, tabs and CR from both ends, so files with CRLF line ends read like LF files.
std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The entries of a PO file, obsolete ones (#~) left out, as the gettext tools'
// grammar reads them: comments, then msgctxt, msgid, msgid_plural and the
// msgstrs, each keyword with one string or more, one a line.
std::variant<std::vector<PoEntry>, PoError> ReadEntries(std::string_view file) {
    enum class Expect { Entry, Id, Translation, PluralTranslation, More };
    std::vector<PoEntry> entries;
    PoEntry entry;
    bool fuzzy = false;  // the flags of the entry to come
    Expect expect = Expect::Entry;
    // Points at the string that a bare quoted line extends; it is null where no string may be
    // extended.
    std::string* target = nullptr;  // what a string line continues
    const auto finish = [&] {
        // An entry that never reached More had no msgstr and is dropped here. The checks at
        // comments, at the end of the file and at a new msgctxt or msgid make sure no such entry
        // is pending when this runs.
        if (expect == Expect::More) entries.push_back(std::move(entry));
        entry = PoEntry{};
        expect = Expect::Entry;
        target = nullptr;
    };
    std::size_t line = 0;
    for (std::size_t start = 0; start < file.size(); ++line) {
        std::size_t end = file.find('\n', start);
        if (end == std::string_view::npos) end = file.size();
        const std::string_view text = Trimmed(file.substr(start, end - start));
        start = end + 1;
        const std::size_t number = line + 1;
        const auto error = [number](const std::string& what) { return PoError{"line " + std::to_string(number) + ": " + what}; };
        if (text.empty()) continue;
        if (text.front() == '#') {
            // A comment may stand only between entries, and it closes the entry before it.
            if (expect != Expect::More && expect != Expect::Entry) return error("a comment inside an entry");
            finish();
            if (text.starts_with("#~")) {
                // The obsolete entry's own #~ lines are skipped like any other comment.
                fuzzy = false;  // an obsolete entry's flags go with it
            } else if (text.starts_with("#,")) {
                fuzzy = fuzzy || text.find("fuzzy") != std::string_view::npos;
            }
            continue;
        }
        if (text.front() == '"') {
            if (!target) return error("a string with no keyword before it");
            std::variant<std::string, PoError> bytes = ReadLiteral(text, number);
            if (auto* failed = std::get_if<PoError>(&bytes)) return std::move(*failed);
            *target += std::get<std::string>(bytes);
            continue;
        }
        const std::size_t space = text.find_first_of(" \t");
        const std::string_view keyword = text.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : Trimmed(text.substr(space));
        // A msgctxt always opens a new entry. A msgid opens one unless it follows a msgctxt of the
        // same entry.
        if (keyword == "msgctxt" || (keyword == "msgid" && expect != Expect::Id)) finish();
        if (keyword == "msgctxt") {
            entry.line = number;
            entry.fuzzy = fuzzy;
            entry.context.emplace();
            target = &*entry.context;
            expect = Expect::Id;
        } else if (keyword == "msgid") {
            // Without a msgctxt, the msgid gives the entry its line and takes the pending fuzzy
            // flag.
            if (!entry.context) entry.line = number, entry.fuzzy = fuzzy;
            target = &entry.id;
            expect = Expect::Translation;
            // The pending flag is used up, so it does not carry over to the next entry.
            fuzzy = false;
        } else if (keyword == "msgid_plural" && expect == Expect::Translation) {
            entry.plural = true;
            target = nullptr;
            expect = Expect::PluralTranslation;
        } else if (keyword == "msgstr" && expect == Expect::Translation) {
            target = &entry.translation;
            expect = Expect::More;
        } else if (keyword.starts_with("msgstr[") &&
                   (expect == Expect::PluralTranslation || (entry.plural && expect == Expect::More))) {
            target = keyword == "msgstr[0]" ? &entry.translation : nullptr;
            expect = Expect::More;
        } else {
            return error(common::Quoted(keyword) + " is out of place or no keyword of a PO file");
        }
        // Each keyword needs its first literal on its own line.
        if (rest.empty()) return error("the keyword has no string");
        std::variant<std::string, PoError> bytes = ReadLiteral(rest, number);
        if (auto* failed = std::get_if<PoError>(&bytes)) return std::move(*failed);
        if (target) *target += std::get<std::string>(bytes);
    }
    // The file ended inside an entry before its msgstr.
    if (expect != Expect::More && expect != Expect::Entry) return PoError{"the last entry has no msgstr"};
    finish();
    return entries;
}

// Reads the charset from the header's msgstr, whose \n escapes are already line feeds. For
// example, "Content-Type: text/plain; charset=UTF-8\n" gives "UTF-8".
std::optional<std::string> Charset(std::string_view header) {
    const std::size_t field = header.find("Content-Type:");
    if (field == std::string_view::npos) return std::nullopt;
    const std::size_t at = header.find("charset=", field);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t end = header.find_first_of("; \n", at + 8);
    return std::string(header.substr(at + 8, end == std::string_view::npos ? std::string_view::npos : end - at - 8));
}

// Takes the name by value so it can uppercase its own copy. "utf-8" and "Utf8" both pass.
bool IsUtf8Name(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name == "UTF-8" || name == "UTF8";
}

// The rows a header's X-Row-Count names, if it does.
std::optional<std::size_t> NamedRowCount(std::string_view header) {
    const std::size_t field = header.find(RowCountField);
    if (field == std::string_view::npos) return std::nullopt;
    std::size_t count = 0;
    // With nothing after the field name, at is npos, the loop does not run and the result is none.
    std::size_t at = header.find_first_not_of(' ', field + RowCountField.size());
    const std::size_t first = at;
    // At most nine digits are read, so the count cannot overflow. Anything after them is ignored.
    for (; at < header.size() && at - first < 9 && header[at] >= '0' && header[at] <= '9'; ++at)
        count = count * 10 + static_cast<std::size_t>(header[at] - '0');
    if (at == first) return std::nullopt;
    return count;
}

// A row number: decimal digits, from 1.
std::optional<std::size_t> RowNumber(std::string_view context) {
    // Leading spaces, signs and anything over nine digits are refused. "0" and "00" are refused
    // below.
    if (context.empty() || context.size() > 9) return std::nullopt;
    std::size_t number = 0;
    for (const char c : context) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    if (number == 0) return std::nullopt;
    return number;
}

}  // namespace

// All rows are checked before writing, so either a refusal or a whole file comes back.
std::variant<std::string, PoRefusal> BuildPoTemplate(const StringList& list, const PoHeader& header, common::CodePage page) {
    std::vector<std::size_t> unfit;
    for (std::size_t row = 0; row < list.size(); ++row) {
        if (!FitsInPo(list[row])) unfit.push_back(row);
    }
    if (std::optional<PoRefusal> refusal = RefuseUnfit(unfit)) return std::move(*refusal);
    std::string po = HeaderEntry(header, list.size());
    // Reserves an estimate of twice the data plus a fixed amount per entry for keywords and
    // comments.
    po.reserve(po.size() + StrDataSize(list) * 2 + list.size() * 48);
    for (std::size_t row = 0; row < list.size(); ++row) po += Entry(row, list[row], {}, page);
    return po;
}

std::variant<std::string, PoRefusal> BuildPoTranslation(const StringList& original, const StringList& translated,
                                                        const PoHeader& header, common::CodePage page) {
    // Entries pair rows by index, so both lists must be the same length.
    if (original.size() != translated.size()) {
        return PoRefusal{"the original has " + std::to_string(original.size()) + " rows and the translation " +
                         std::to_string(translated.size()) + ": a PO file pairs them row by row"};
    }
    std::vector<std::size_t> unfit;
    std::vector<std::size_t> lineFeeds;
    std::vector<std::size_t> emptied;
    for (std::size_t row = 0; row < original.size(); ++row) {
        const std::string& from = original[row];
        const std::string& to = translated[row];
        if (!FitsInPo(from) || !FitsInPo(to)) unfit.push_back(row);
        // An empty msgstr reads back as untranslated, which would turn the row back into the
        // original.
        if (to.empty() && !from.empty()) emptied.push_back(row);
        const bool leading = from.starts_with('\n') != to.starts_with('\n');
        const bool trailing = from.ends_with('\n') != to.ends_with('\n');
        // Rows where translation and original disagree on a leading or trailing line feed are
        // refused, except rows left unchanged or emptied.
        if (to != from && !to.empty() && (leading || trailing)) lineFeeds.push_back(row);
    }
    if (std::optional<PoRefusal> refusal = RefuseUnfit(unfit)) return std::move(*refusal);
    if (!emptied.empty()) {
        return PoRefusal{RowsText(emptied) + (emptied.size() == 1 ? " is" : " are") +
                         " empty in the translation but not in the original: a PO file writes an empty msgstr as "
                         "untranslated, and read back the row would hold the original"};
    }
    if (!lineFeeds.empty()) {
        return PoRefusal{RowsText(lineFeeds) + (lineFeeds.size() == 1 ? " begins or ends" : " begin or end") +
                         " with a line feed in the translation but not in the original (or the other way round), which the "
                         "gettext tools refuse"};
    }
    std::string po = HeaderEntry(header, original.size());
    for (std::size_t row = 0; row < original.size(); ++row) {
        // An unchanged row is written with an empty msgstr, which means untranslated, so reading
        // it back yields the msgid, that is the original.
        po += Entry(row, original[row], translated[row] == original[row] ? std::string() : translated[row], page);
    }
    return po;
}

std::variant<ImportedPo, PoRefusal> ParsePo(std::string_view file, common::CodePage page, const StringList* original) {
    std::variant<std::vector<PoEntry>, PoError> read = ReadEntries(file);
    if (auto* error = std::get_if<PoError>(&read)) return PoRefusal{std::move(error->message)};
    const std::vector<PoEntry>& entries = std::get<std::vector<PoEntry>>(read);
    const auto at = [](const PoEntry& entry) { return "the entry at line " + std::to_string(entry.line); };

    std::vector<const PoEntry*> rowEntries;  // by row, from 1
    std::optional<std::size_t> named;        // the rows the header names
    for (const PoEntry& entry : entries) {
        // The header entry, with no msgctxt and an empty msgid, gives the charset and the row
        // count rather than a row.
        if (!entry.context && entry.id.empty()) {
            const std::optional<std::string> charset = Charset(entry.translation);
            if (charset && !IsUtf8Name(*charset)) {
                return PoRefusal{"the header (" + at(entry) + ") gives the charset " + *charset + ": save the PO file as UTF-8"};
            }
            named = NamedRowCount(entry.translation);
            continue;
        }
        if (entry.plural) return PoRefusal{at(entry) + " has plural forms, which a string file has not"};
        const std::optional<std::size_t> number = entry.context ? RowNumber(*entry.context) : std::nullopt;
        if (!number) {
            return PoRefusal{at(entry) + " has " + (entry.context ? "the msgctxt \"" + *entry.context + "\"" : "no msgctxt") +
                             ", where its row number (1, 2, 3, …) belongs"};
        }
        // The row number is bounded by the number of entries before the vector grows. A msgctxt of
        // 999999999 in a three-entry file is refused without allocating.
        if (*number > entries.size()) {
            return PoRefusal{at(entry) + " has row " + std::to_string(*number) + ", but the file has fewer entries"};
        }
        if (rowEntries.size() < *number) rowEntries.resize(*number, nullptr);
        if (const PoEntry* other = rowEntries[*number - 1]) {
            return PoRefusal{at(entry) + " has row " + std::to_string(*number) + ", as has " + at(*other)};
        }
        rowEntries[*number - 1] = &entry;
    }
    // A header count of 0 allows an empty list; a missing count does not.
    if (rowEntries.empty() && named != 0) return PoRefusal{"it holds no entry of a row, so it gives no list"};
    // The rows the header names must all be there; a merge with a newer template may add more.
    // Rows past the last entry are named as a range: the count is the header's, not the file's size.
    if (original) named.reset();
    std::vector<std::size_t> missing;
    for (std::size_t row = 0; row < named.value_or(0) && row < rowEntries.size(); ++row) {
        if (!rowEntries[row]) missing.push_back(row);
    }
    // Rows past the highest entry present, up to the count the header names. For example, a count
    // of 10 with entries up to row 7 leaves 3, reported as "rows 8 to 10".
    const std::size_t lost = named && *named > rowEntries.size() ? *named - rowEntries.size() : 0;
    if (!missing.empty() || lost > 0) {
        std::string rows = missing.empty() ? std::string() : RowsText(missing);
        if (lost > 0) {
            if (!rows.empty()) rows += " and ";
            const std::string first = std::to_string(rowEntries.size() + 1);
            rows += lost == 1   ? "row " + first
                    : lost == 2 ? "rows " + first + " and " + std::to_string(*named)
                                : "rows " + first + " to " + std::to_string(*named);
        }
        return PoRefusal{"its header names " + std::to_string(*named) + " rows (" + std::string(RowCountField) + "), but " +
                         rows + (missing.size() + lost == 1 ? " has" : " have") +
                         " no entry: the file was cut short, or a tool left entries out"};
    }
    // This catches gaps that the header check let through: those with no count named, those past
    // the named count, and every gap when an original is given.
    const auto gap = std::find(rowEntries.begin(), rowEntries.end(), nullptr);
    if (gap != rowEntries.end()) {
        return PoRefusal{"no entry has row " + std::to_string(gap - rowEntries.begin() + 1) +
                         ", though the file has rows after it"};
    }

    // Each entry's msgid and its text, as bytes.
    const auto bytesOf = [page](const PoEntry& entry, const std::string& text) -> std::variant<std::string, PoRefusal> {
        std::variant<std::string, common::UncodedCharacter> bytes = common::BytesOfCharacters(text, page);
        if (const auto* uncoded = std::get_if<common::UncodedCharacter>(&bytes))
            return PoRefusal{"the entry at line " + std::to_string(entry.line) + ": " + common::UncodedText(*uncoded, page)};
        return std::move(std::get<std::string>(bytes));
    };
    ImportedPo imported;
    // With an original, the list has the original's length, and entries past it are only listed in
    // beyond.
    const std::size_t rows = original ? original->size() : rowEntries.size();
    imported.originalRows = original ? rows : 0;
    imported.strings.reserve(rows);
    std::size_t matching = 0;
    for (std::size_t row = 0; row < std::max(rows, rowEntries.size()); ++row) {
        const PoEntry* entry = row < rowEntries.size() ? rowEntries[row] : nullptr;
        if (row >= rows) {
            imported.beyond.push_back(row);
            continue;
        }
        // A row with no entry gets an empty msgid. That happens only when an original is given,
        // since gaps are refused otherwise, so the row is then stale.
        std::variant<std::string, PoRefusal> id = entry ? bytesOf(*entry, entry->id) : std::string();
        if (auto* refusal = std::get_if<PoRefusal>(&id)) return std::move(*refusal);
        // A row whose original changed since it was translated keeps the original, as gettext marks it fuzzy.
        if (original && (!entry || std::get<std::string>(id) != (*original)[row])) {
            imported.stale.push_back(row);
            imported.strings.push_back((*original)[row]);
            continue;
        }
        ++matching;
        const bool untranslated = entry->translation.empty();
        // Fuzzy takes precedence: a fuzzy entry counts as fuzzy even with an empty msgstr.
        ++(entry->fuzzy ? imported.fuzzy : untranslated ? imported.untranslated : imported.translated);
        // Fuzzy and untranslated rows keep the msgid bytes, which equal the original's row when an
        // original is given.
        if (entry->fuzzy || untranslated) {
            imported.strings.push_back(std::move(std::get<std::string>(id)));
            continue;
        }
        std::variant<std::string, PoRefusal> text = bytesOf(*entry, entry->translation);
        if (auto* refusal = std::get_if<PoRefusal>(&text)) return std::move(*refusal);
        imported.strings.push_back(std::move(std::get<std::string>(text)));
    }
    // If entries exist but none of their msgids matches the original row by row, the file is
    // refused.
    if (original && matching == 0 && !rowEntries.empty()) {
        return PoRefusal{"none of its msgids is the original's string of its row, so it was not translated from that list", true};
    }
    return imported;
}

}  // namespace string_editor
