#include "stand_in_look.h"

#include "byte_glyphs.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTextCharFormat>

#include <algorithm>
#include <optional>

namespace string_editor {
namespace {

const QColor StandInBackground(255, 226, 153);
const QColor StandInText(150, 30, 0);

QTextCharFormat StandInFormat(const QFont& base) {
    QTextCharFormat format;
    format.setFont(StandInFont(base));
    format.setBackground(StandInBackground);
    format.setForeground(StandInText);
    return format;
}

}  // namespace

bool IsStandInGlyph(QChar character) { return common::IsStandInGlyph(character.unicode()); }

QFont StandInFont(const QFont& base) {
    // The control pictures fill a small part of their em: half as large again
    // as the text, they read as the letters they hold.
    QFont font(QStringLiteral("Symbola"));
    font.setPixelSize(QFontInfo(base).pixelSize() * 3 / 2);
    return font;
}

QList<QTextLayout::FormatRange> StandInRanges(const QString& glyphs, const QFont& base) {
    QList<QTextLayout::FormatRange> ranges;
    const QTextCharFormat format = StandInFormat(base);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (!IsStandInGlyph(glyphs[i])) continue;
        if (!ranges.isEmpty() && ranges.back().start + ranges.back().length == i) {
            ++ranges.back().length;
        } else {
            ranges.append({static_cast<int>(i), 1, format});
        }
    }
    return ranges;
}

namespace {

// The line laid out for the rectangle, or none where it is empty.
std::optional<QTextLine> LaidOut(QTextLayout& layout, const QString& shown, const QFont& font) {
    layout.setText(shown);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(StandInRanges(shown, font));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return std::nullopt;
    return line;
}

}  // namespace

void PaintGlyphLine(QPainter& painter, const QRect& rect, const QString& glyphs, const QFont& font, const QColor& colour,
                    bool elide) {
    // Laying out a string of thousands of stand-ins takes seconds, and no
    // glyph is narrower than a pixel: what lies beyond the rectangle's width
    // in characters is never seen.
    QString shown = glyphs.left(std::max(rect.width(), 0) + 1);
    QTextLayout layout;
    std::optional<QTextLine> line = LaidOut(layout, shown, font);
    if (!line) return;
    if (elide && (shown.size() < glyphs.size() || line->naturalTextWidth() > rect.width())) {
        const QString ellipsis = QStringLiteral("…");
        const int room = std::max(rect.width() - QFontMetrics(font).horizontalAdvance(ellipsis), 0);
        shown = shown.left(line->xToCursor(room)) + ellipsis;
        line = LaidOut(layout, shown, font);
        if (!line) return;
    }
    painter.save();
    painter.setClipRect(rect);
    painter.setPen(colour);
    line->draw(&painter, QPointF(rect.left(), rect.top() + (rect.height() - line->height()) / 2));
    painter.restore();
}

void StandInHighlighter::highlightBlock(const QString& text) {
    for (const QTextLayout::FormatRange& range : StandInRanges(text, base_)) setFormat(range.start, range.length, range.format);
}

void GlyphDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString glyphs = cell.text;
    cell.text.clear();  // the style draws the cell and its selection, the glyphs are drawn here
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view);
    const bool selected = cell.state & QStyle::State_Selected;
    PaintGlyphLine(*painter, textRect, glyphs, cell.font,
                   cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), elide_);
}

void GlyphLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    PaintGlyphLine(painter, contentsRect().adjusted(2, 0, -2, 0), text(), font(), palette().color(QPalette::WindowText));
}

}  // namespace string_editor
