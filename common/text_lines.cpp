/*
 * Splits 8-bit text at CR or CR LF, keeping LF alone inside a line.
 */
#include "text_lines.h"

namespace common {

std::vector<std::string> SplitCrLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, cr - start));
        start = cr + 1;
        // An LF right after a CR belongs to the same line end.
        if (start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

}  // namespace common
