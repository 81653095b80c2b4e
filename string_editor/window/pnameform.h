#pragma once
// The string-file editor's window: shows the string document in a one-column
// grid, edits one string at a time in the edit box with byte-exact inserts, and
// turns the file commands into the document's calls.

#include "str_format.h"
#include "string_document.h"
#include "string_find.h"
#include "string_list_model.h"

#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace window_controls {
class FileDialog;
}

namespace string_editor {

class ByteEdit;
class FindBar;

class Pnameform : public QMainWindow {
    Q_OBJECT
public:
    // Without a dialog the window uses the real file dialog.
    explicit Pnameform(window_controls::FileDialog* dialog = nullptr, QWidget* parent = nullptr);
    ~Pnameform() override;

    [[nodiscard]] const StringList& Strings() const { return document_.Strings(); }
    [[nodiscard]] const StringDocument& Document() const { return document_; }

    void LoadPnames();
    void SavePnames();
    void SaveText();
    void TextFind();
    // Makes the row current and loads it into the edit box, as a click does.
    void SelectRow(int row);
    void EditCommand();
    void InsertCode(std::uint8_t code);
    void InsertChr();
    void Find(FindDirection direction);
    void ShowFindBar();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildWindow();
    void AddEditorConventions();
    void ConnectDocument();
    void ConnectCommands();
    void ConnectEditing();
    void ConnectFindBar();
    void Load(const std::optional<QString>& dropped);
    void LoadRow(int row);
    void HideFindBar();
    bool SaveStringFile();
    bool SaveTextFile();
    void ShowFileName(const QString& path);
    void SetStatus(const QString& text);
    [[nodiscard]] int CurrentRow() const;
    void UpdatePendingEditText();
    [[nodiscard]] QString UnsavedQuestion() const;
    bool MayDiscardChanges();

    std::unique_ptr<window_controls::FileDialog> ownedDialog_;
    window_controls::FileDialog* dialog_;
    StringDocument document_;
    StringListModel rows_{document_};
    std::string before_;  // the recorded split
    std::string after_;

    QLabel* fileName_ = nullptr;     // Label1
    QLabel* count_ = nullptr;        // Label2
    QLabel* splitBefore_ = nullptr;  // Label3
    QLabel* position_ = nullptr;     // Label4
    QLabel* splitAfter_ = nullptr;   // Label5
    QLabel* statusLine_ = nullptr;   // StatusLine
    QLineEdit* codeBox_ = nullptr;   // Text2
    ByteEdit* editBox_ = nullptr;    // Text1
    QTableView* grid_ = nullptr;     // Grid
    FindBar* findBar_ = nullptr;
};

}  // namespace string_editor
