#pragma once
// The string-file editor's window: the list in a one-column grid, one string
// at a time in the edit box with byte-exact inserts, and the file commands.

#include "str_format.h"
#include "string_find.h"
#include "string_list_model.h"

#include <QMainWindow>
#include <QUndoStack>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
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

    [[nodiscard]] const StringList& Strings() const { return list_.Strings(); }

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
    void Load(const std::optional<QString>& dropped);
    void LoadRow(int row);
    void HideFindBar();
    bool ReadList(const QString& path, StringList& strings);
    bool WriteWhole(const QString& path, const std::string& bytes);
    bool SaveStringFile();
    bool SaveTextFile();
    void ShowFileName(const QString& path);
    void SetStatus(const QString& text);
    [[nodiscard]] int CurrentRow() const;
    [[nodiscard]] bool HasPendingEditText() const;
    void UpdateModified();
    [[nodiscard]] QString UnsavedQuestion() const;
    bool MayDiscardChanges();

    std::unique_ptr<window_controls::FileDialog> ownedDialog_;
    window_controls::FileDialog* dialog_;
    StringListModel list_;
    StringList savedList_;
    QUndoStack undoStack_;
    std::string before_;  // the recorded split
    std::string after_;
    bool inStringFileForm_ = false;  // the list came from (or was last saved as) a string file
    QString lfOnlyNotice_;           // what a read says of a text file with LF line ends only

    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QLineEdit* text2_ = nullptr;
    ByteEdit* text1_ = nullptr;
    QTableView* grid_ = nullptr;
    FindBar* findBar_ = nullptr;
};

}  // namespace string_editor
