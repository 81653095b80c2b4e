#pragma once
// How stand-in glyphs are drawn wherever strings are shown: on a tinted box, in
// their own colour and in a face large enough that the control pictures (␀, ␉,
// ␊, ␍ ...) can be read. Only the drawing changes; each byte stays one character.

#include <QLabel>
#include <QList>
#include <QStyledItemDelegate>
#include <QSyntaxHighlighter>
#include <QTextLayout>

namespace string_editor {

[[nodiscard]] bool IsStandInGlyph(QChar character);

// The face stand-ins are drawn in, for text set in `base`.
[[nodiscard]] QFont StandInFont(const QFont& base);

// The look of every stand-in glyph of the text, as format ranges.
[[nodiscard]] QList<QTextLayout::FormatRange> StandInRanges(const QString& glyphs, const QFont& base);

// One line of glyphs at the left of the rectangle, centred in its height;
// with `elide`, a line wider than the rectangle ends in an ellipsis.
void PaintGlyphLine(QPainter& painter, const QRect& rect, const QString& glyphs, const QFont& font, const QColor& colour,
                    bool elide = false);

// The edit box's stand-ins.
class StandInHighlighter : public QSyntaxHighlighter {
public:
    StandInHighlighter(QTextDocument* document, const QFont& base) : QSyntaxHighlighter(document), base_(base) {}

protected:
    void highlightBlock(const QString& text) override;

private:
    QFont base_;
};

// The grid's stand-ins; with `elide`, a string cut at its cell's edge ends in an ellipsis.
class GlyphDelegate : public QStyledItemDelegate {
public:
    explicit GlyphDelegate(QObject* parent, bool elide = false) : QStyledItemDelegate(parent), elide_(elide) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool elide_;
};

// A split display: a framed label that draws its stand-ins like the box.
class GlyphLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace string_editor
