/*
 * Converts between byte strings and text with one character per byte, using the code page's glyph
 * and reverse lookups. It also builds the table that find uses to fold letter case in a given
 * page.
 */
#include "byte_text.h"

#include "byte_glyphs.h"

#include <QChar>

namespace string_editor {

QString ToGlyphs(const std::string& bytes, common::CodePage page) {
    // The loop writes every slot, so no character keeps its uninitialized value.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[static_cast<qsizetype>(i)] = QChar(common::GlyphOf(static_cast<std::uint8_t>(bytes[i]), page));
    }
    return text;
}

std::optional<std::string> FromGlyphs(QStringView text, common::CodePage page) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar character : text) {
        // In the raw text a QTextDocument holds, a line break is U+2029, so it is caught here
        // before the code page lookup.
        if (character == QChar::ParagraphSeparator) {
            bytes += '\n';
            continue;
        }
        const std::optional<std::uint8_t> byte = common::ByteOfChar(character.unicode(), page);
        if (!byte) return std::nullopt;
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

CaseFolding CaseFoldingOf(common::CodePage page) {
    // Starts from ExactCase and overwrites only the codes whose character's lowercase form also
    // has a byte in the page; every other code keeps its ExactCase entry.
    CaseFolding folding = ExactCase();
    for (std::size_t code = 0; code < folding.size(); ++code) {
        const std::optional<char16_t> letter = common::CharacterOfByte(static_cast<std::uint8_t>(code), page);
        if (!letter) continue;
        const char16_t small = QChar(*letter).toLower().unicode();
        if (const std::optional<std::uint8_t> byte = common::ByteOfCharacter(small, page)) folding[code] = *byte;
    }
    return folding;
}

}  // namespace string_editor
