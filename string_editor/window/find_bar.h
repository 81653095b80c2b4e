#pragma once
// The find bar under the string grid: the text to find (bytes, one glyph each,
// with escapes), "Next", "Previous", "Match case" and a close button.

#include "code_page.h"
#include "string_find.h"

#include <QWidget>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;

namespace string_editor {

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    // The typed bytes, escapes not yet read; none only if the box held a
    // character with no 8-bit code, which it never keeps.
    [[nodiscard]] std::optional<std::string> TypedBytes() const;
    [[nodiscard]] bool MatchCase() const;
    void FocusText();
    // The code page the find text is shown in; its bytes stay.
    void SetCodePage(common::CodePage page);
    [[nodiscard]] common::CodePage CodePage() const { return page_; }

signals:
    void findRequested(FindDirection direction);
    void closeRequested();
    void refused(const QString& text);

private:
    QLineEdit* text_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    common::CodePage page_ = common::CodePage::Western;
};

}  // namespace string_editor
