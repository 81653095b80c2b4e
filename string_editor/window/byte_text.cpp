#include "byte_text.h"

#include "byte_glyphs.h"

namespace string_editor {

QString ToGlyphs(const std::string& bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[static_cast<qsizetype>(i)] = QChar(common::GlyphOf(static_cast<std::uint8_t>(bytes[i])));
    }
    return text;
}

std::optional<std::string> FromGlyphs(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar character : text) {
        if (character == QChar::ParagraphSeparator) {
            bytes += '\n';
            continue;
        }
        const std::optional<std::uint8_t> byte = common::ByteOfChar(character.unicode());
        if (!byte) return std::nullopt;
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

}  // namespace string_editor
