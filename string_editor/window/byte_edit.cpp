/*
 * Keeps a plain text edit in step with a string of bytes, shown one glyph per byte in page_. Key
 * presses, input-method commits, pastes and drops go through InsertAsBytes, which refuses a text
 * whole if any of its characters has no byte and emits refused. GuardEightBitText runs on every
 * document change and catches whatever gets past that: it puts back lastGoodText_. Bytes reads the
 * raw document back through FromGlyphs. releasesIgnored_ lets a selection made by code hold back
 * keyReleased and mouseReleased until the next real key or mouse press.
 */
#include "byte_edit.h"

#include "byte_text.h"
#include "editor_conventions.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace string_editor {

ByteEdit::ByteEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setUndoRedoEnabled(true);
    // The guard is tied to contentsChanged, so it also sees undo, redo, setPlainText and edits
    // made by the base class.
    connect(document(), &QTextDocument::contentsChanged, this, &ByteEdit::GuardEightBitText);
}

void ByteEdit::SetBytes(const std::string& bytes) { setPlainText(ToGlyphs(bytes, page_)); }

void ByteEdit::SetCodePage(common::CodePage page) {
    // The bytes are read under the old page before page_ changes; read afterwards, the old glyphs
    // would be decoded with the wrong table. If nothing valid can be read, the shown text is left
    // as it is.
    const std::optional<std::string> bytes = Bytes();
    page_ = page;
    if (bytes) SetBytes(*bytes);
}

void ByteEdit::SelectBytes(std::size_t start, std::size_t length) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(static_cast<int>(start));
    // Each byte is one glyph, so byte offsets are cursor positions: start 3 and length 2 select
    // glyphs 3 and 4.
    cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // Set after the cursor moves, so the releases of the keys that ran the command are not
    // reported. Only a non-modifier key press or a mouse press clears the flag.
    releasesIgnored_ = true;
}

void ByteEdit::ReplaceBytes(const std::string& bytes) {
    QTextCursor cursor(document());
    // Replacing the text through a cursor makes an undoable edit. setPlainText, as SetBytes uses
    // it, clears the undo history instead.
    cursor.select(QTextCursor::Document);
    cursor.insertText(ToGlyphs(bytes, page_));
    moveCursor(QTextCursor::Start);  // where a newly set text puts it
}

std::optional<std::string> ByteEdit::Bytes() const {
    // toPlainText() would turn CR and the no-break space into other characters.
    return FromGlyphs(document()->toRawText(), page_);
}

void ByteEdit::GuardEightBitText() {
    if (guarding_) return;
    const QString text = document()->toRawText();
    if (FromGlyphs(text, page_)) {
        lastGoodText_ = text;
        return;
    }
    // Only the stretch between the part both texts begin with and the part both
    // end with has changed: put the old stretch back in its place.
    const qsizetype shorter = std::min(text.size(), lastGoodText_.size());
    // Example: lastGoodText_ "abcd" and text "abXcd", where X has no byte. shorter is 4 and head
    // stops at 2. tail matches d, then c, and stops at its cap of 2. So [2,3) ("X") is replaced
    // with lastGoodText_.mid(2,0), the empty string, and refused gets "X".
    qsizetype head = 0;
    while (head < shorter && text[head] == lastGoodText_[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && text[text.size() - 1 - tail] == lastGoodText_[lastGoodText_.size() - 1 - tail]) ++tail;

    // While the restore edits the document, guarding_ stays true, so the contentsChanged it causes
    // returns at once instead of re-entering. The rollback clears the flag when the scope ends.
    const QScopedValueRollback<bool> guard(guarding_, true);
    QTextCursor cursor(document());
    // Joined to the previous block, so one undo does not bring back the refused change on its own.
    cursor.joinPreviousEditBlock();  // one undo step with the change it takes back
    cursor.setPosition(static_cast<int>(head));
    cursor.setPosition(static_cast<int>(text.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(lastGoodText_.mid(head, lastGoodText_.size() - head - tail));
    cursor.endEditBlock();
    emit refused(text.mid(head, text.size() - head - tail));
}

bool ByteEdit::InsertAsBytes(const QString& text) {
    QString normalized = text;
    // Done before the conversion, so CR LF becomes a single line-feed byte and not two.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));  // a pasted line end is one line feed
    const std::optional<std::string> bytes = FromGlyphs(normalized, page_);
    if (!bytes) {
        emit refused(text);
        return false;
    }
    // The bytes are inserted back as glyphs, so what appears is each byte's glyph in page_, which
    // may not be the character that was typed.
    insertPlainText(ToGlyphs(*bytes, page_));
    return true;
}

// The box's own typing history answers the undo keys while it has the focus,
// the same keys on every platform.
bool ByteEdit::event(QEvent* event) {
    // Accepting ShortcutOverride keeps window shortcuts from taking the undo and redo keys, so
    // they arrive at keyPressEvent below.
    if (event->type() == QEvent::ShortcutOverride && window_controls::IsUndoOrRedoKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void ByteEdit::keyPressEvent(QKeyEvent* event) {
    const bool modifierAlone = event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control || event->key() == Qt::Key_Alt ||
                               event->key() == Qt::Key_Meta || event->key() == Qt::Key_AltGr;
    // A modifier pressed on its own leaves the flag set, so holding Ctrl or Shift after a shortcut
    // does not turn reporting back on.
    if (!modifierAlone) releasesIgnored_ = false;
    const QKeySequence pressed(event->keyCombination());
    if (window_controls::UndoKeys().contains(pressed)) return undo();
    if (window_controls::RedoKeys().contains(pressed)) return redo();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        InsertAsBytes(QStringLiteral("\n"));
        event->accept();
        return;
    }
    // Only a bare Tab inserts a tab byte; with any modifier the key goes to the base handler.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        InsertAsBytes(QStringLiteral("\t"));
        event->accept();
        return;
    }
    const QString text = event->text();
    // Control and Alt combinations, and text that is not printable, go to the base class. The
    // guard still checks any change they make.
    const bool typesText =
        !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.front().isPrint();
    if (typesText) {
        InsertAsBytes(text);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ByteEdit::keyReleaseEvent(QKeyEvent* event) {
    QPlainTextEdit::keyReleaseEvent(event);
    if (!releasesIgnored_) emit keyReleased();
}

void ByteEdit::mousePressEvent(QMouseEvent* event) {
    releasesIgnored_ = false;
    QPlainTextEdit::mousePressEvent(event);
}

void ByteEdit::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (!releasesIgnored_) emit mouseReleased();
}

void ByteEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    // A commit with an unmappable character is refused and accepted, so the base class never
    // inserts it.
    if (!commit.isEmpty() && !FromGlyphs(commit, page_)) {
        emit refused(commit);
        event->accept();
        return;
    }
    if (!commit.isEmpty()) {
        InsertAsBytes(commit);
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// Any text is offered; insertFromMimeData leaves it to InsertAsBytes to refuse.
bool ByteEdit::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void ByteEdit::insertFromMimeData(const QMimeData* source) {
    if (source->hasText()) InsertAsBytes(source->text());
}

}  // namespace string_editor
