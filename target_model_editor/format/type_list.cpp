/*
 * Splits type-list text into lines and joins lines back into it. ParseTypeList breaks lines as the
 * game does, ReadTypeListLines also at an LF alone, and BuildTypeList ends each line with CR LF.
 */
#include "type_list.h"

#include "text_lines.h"

namespace target_model {

std::vector<std::string> ParseTypeList(std::string_view text) { return common::SplitCrLines(text); }

TypeListLines ReadTypeListLines(std::string_view text) {
    TypeListLines read;
    std::size_t start = 0;
    // A text that ends in a line break gives no empty last line: "a\r\nb\r\n" reads as "a" and
    // "b".
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            read.lines.emplace_back(text.substr(start));
            break;
        }
        read.lines.emplace_back(text.substr(start, end - start));
        // CR LF counts as one ending of two bytes; a CR at the very end, a CR alone or an LF takes
        // one byte.
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        read.lfAlone = read.lfAlone || text[end] == '\n';
        start = end + (crLf ? 2 : 1);
    }
    return read;
}

std::string BuildTypeList(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace target_model
