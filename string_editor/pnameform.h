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
    void ShowRow(int row);
    void HideFindBar();
    bool ReadList(const QString& path, StringList& strings);
    bool WriteWhole(const QString& path, const std::string& bytes);
    void SetStatus(const QString& text);
    void UpdateModified();
    bool MayDiscardChanges();

    std::unique_ptr<window_controls::FileDialog> ownedDialog_;
    window_controls::FileDialog* dialog_;
    StringListModel list_;
    StringList savedList_;
    QUndoStack undoStack_;
    std::string before_;  // the recorded split
    std::string after_;
    bool fillingList_ = false;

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
