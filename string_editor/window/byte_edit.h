#pragma once
// The edit box: a plain text edit that holds one glyph per byte. Typed, pasted
// and dropped text is turned into glyphs before it goes in; a character with no
// 8-bit code is refused whole, never replaced. Return inserts one line feed.
// Whatever else changes the document (a key under any modifiers, the box's own
// undo, anything the toolkit adds), a change that leaves such a character in it
// is taken back at once, so the document never holds one.

#include "code_page.h"

#include <QPlainTextEdit>
#include <optional>
#include <string>

namespace string_editor {

class ByteEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ByteEdit(QWidget* parent = nullptr);

    // A new text, with a fresh typing history (a row loaded, the box cleared).
    void SetBytes(const std::string& bytes);
    // The code page the bytes are shown in; the box's bytes stay.
    void SetCodePage(common::CodePage page);
    // A new text as one step of the typing history (an insert), so Ctrl+Z takes it back.
    void ReplaceBytes(const std::string& bytes);
    // Selects `length` bytes from `start` without a key or mouse release of the
    // user's: the releases that follow (of a shortcut that did it) are not
    // reported until the next key or mouse press in the box.
    void SelectBytes(std::size_t start, std::size_t length);
    // The bytes the glyphs stand for; none if the document holds a character
    // with no 8-bit code (which the guard above never lets it keep).
    [[nodiscard]] std::optional<std::string> Bytes() const;

signals:
    void keyReleased();
    void mouseReleased();
    void refused(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Inserts text at the cursor as glyphs; false (and nothing inserted) when a
    // character has no 8-bit code.
    bool InsertAsBytes(const QString& text);
    // Runs after every change of the document: keeps it, or puts back the text
    // it held before, within the same undo step.
    void GuardEightBitText();

    common::CodePage page_ = common::CodePage::Western;
    QString lastGoodText_;
    bool guarding_ = false;
    bool releasesIgnored_ = false;
};

}  // namespace string_editor
