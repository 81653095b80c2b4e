/*
 * Builds the find bar and keeps its text box to characters that have a byte in the current code
 * page. A validator turns down typed or pasted text outright. A textChanged handler puts back the
 * last good text after any other change. Both report through refused. Enter, Shift+Enter and the
 * two buttons emit findRequested, and the close button and Escape emit closeRequested. The owner
 * then reads TypedBytes and MatchCase.
 */
#include "find_bar.h"

#include "byte_text.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>

namespace string_editor {
namespace {

// Typed, pasted and dropped text is taken only where every character has an
// 8-bit code, as in the edit box.
class EightBitValidator : public QValidator {
public:
    // Created with no parent; the bar's constructor gives it the text box as parent. It asks the
    // bar for the page at each call, so a page change needs no new validator.
    explicit EightBitValidator(const FindBar* bar) : QValidator(nullptr), bar_(bar) {}
    State validate(QString& input, int& /*position*/) const override {
        // There is never an Intermediate answer, so QLineEdit drops any edit that would leave an
        // unmappable character and emits inputRejected.
        return FromGlyphs(input, bar_->CodePage()) ? Acceptable : Invalid;
    }

private:
    const FindBar* bar_;
};

// Enter finds the next match, Shift+Enter the previous one.
class FindTextBox : public QLineEdit {
public:
    FindTextBox(FindBar* bar, QWidget* parent) : QLineEdit(parent), bar_(bar) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Shift combined with other modifiers still counts as a search backwards.
            const bool back = event->modifiers() & Qt::ShiftModifier;
            emit bar_->findRequested(back ? FindDirection::Previous : FindDirection::Next);
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    FindBar* bar_;
};

}  // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setObjectName("FindBar");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(QStringLiteral("Find:"), this));

    text_ = new FindTextBox(this, this);
    text_->setObjectName("FindText");
    auto* validator = new EightBitValidator(this);
    // Parented to the text box so it is deleted with the box.
    validator->setParent(text_);
    text_->setValidator(validator);
    text_->setToolTip(QStringLiteral("Escapes: \\n \\t \\r \\0 \\\\ and \\xHH for any byte"));
    row->addWidget(text_, 1);
    // inputRejected carries no text, so a fixed phrase is reported instead.
    connect(text_, &QLineEdit::inputRejected, this, [this] { emit refused(QStringLiteral("the typed text")); });
    // Whatever else sets the text (the box's own undo, anything the toolkit
    // adds), a character with no 8-bit code is never kept.
    connect(text_, &QLineEdit::textChanged, this, [this, lastGood = QString()](const QString& text) mutable {
        // lastGood starts empty and lives in this lambda. The setText below runs the handler again
        // with lastGood, which passes and is stored again.
        if (FromGlyphs(text, page_)) {
            lastGood = text;
            return;
        }
        text_->setText(lastGood);
        emit refused(text);
    });

    const auto addButton = [this, row](const char* name, const char* caption, FindDirection direction) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, direction] { emit findRequested(direction); });
    };
    addButton("FindNext", "Next", FindDirection::Next);
    addButton("FindPrevious", "Previous", FindDirection::Previous);

    matchCase_ = new QCheckBox(QStringLiteral("Match case"), this);
    matchCase_->setObjectName("MatchCase");
    row->addWidget(matchCase_);

    auto* close = new QToolButton(this);
    close->setObjectName("FindClose");
    close->setText(QStringLiteral("\u2715"));
    close->setToolTip(QStringLiteral("Close the find bar (Escape)"));
    close->setAutoRaise(true);
    row->addWidget(close);
    connect(close, &QToolButton::clicked, this, &FindBar::closeRequested);

    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape closes the bar only while the focus is in the bar or one of its children.
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QAction::triggered, this, &FindBar::closeRequested);
    addAction(escape);
}

std::optional<std::string> FindBar::TypedBytes() const { return FromGlyphs(text_->text(), page_); }

void FindBar::SetCodePage(common::CodePage page) {
    // Read under the old page, before page_ changes, for the same reason as in the edit box.
    const std::optional<std::string> bytes = TypedBytes();
    page_ = page;
    // page_ is already set, so the textChanged handler judges the new glyphs under the new page
    // and keeps them.
    if (bytes) text_->setText(ToGlyphs(*bytes, page_));
}

bool FindBar::MatchCase() const { return matchCase_->isChecked(); }

void FindBar::FocusText() {
    // Selecting everything lets the next typing replace the previous search text.
    text_->setFocus(Qt::ShortcutFocusReason);
    text_->selectAll();
}

}  // namespace string_editor
