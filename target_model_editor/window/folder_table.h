#pragma once
// The record table: a window of its own beside grelmont's, showing every
// TModXYZ.dat of a folder as a row, editable where grelmont's window edits,
// with CSV export and import and a save that patches each changed file.

#include "record_table_document.h"
#include "record_table_model.h"

#include <QMainWindow>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QTableView;

namespace window_controls {
class FileDialog;
}

namespace target_model {

class FolderTableWindow : public QMainWindow {
    Q_OBJECT
public:
    // A window of its own, owned by grelmont's; its dialogs go through `dialog`.
    FolderTableWindow(window_controls::FileDialog& dialog, QWidget* parent);

    [[nodiscard]] const RecordTableDocument& Document() const { return document_; }

    // Shows the folder's files; the type names come from the list grelmont has
    // read, else from a Tartypes.txt in the folder.
    void OpenFolder(const QString& folder, const std::optional<std::vector<std::string>>& grelmontNames);
    void ChooseFolder();
    // grelmont's window saved a file: its row shows it, unless the table has changed it.
    void RereadFile(const QString& path);
    void SaveChanged();
    // Every row the filter shows, in the order on screen; and the selected rows alone.
    void ExportCsv();
    void ExportSelectedCsv();
    void ImportCsv();

signals:
    // A double-click on a row: the file to read in grelmont's window.
    void openRecord(const QString& path);
    // "Compare folders…": grelmont's window asks for them and shows the comparison.
    void compareFolders();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void BuildMenus();
    bool MayDiscardChanges();
    void SetStatus(const QString& text);
    void ShowRowCount();
    void ShowWholeColumns();
    void Export(const std::vector<int>& viewRows, const QString& which);
    std::optional<QString> AskCsvFile(bool save, const QString& title);

    window_controls::FileDialog& dialog_;
    RecordTableDocument document_;
    RecordTableModel model_{document_};
    RecordFilter filter_{document_};
    std::optional<std::vector<std::string>> grelmontNames_;  // the type list grelmont has read, if any
    QLineEdit* filterBox_ = nullptr;                         // RecordFilter
    QLabel* rowCount_ = nullptr;                             // RecordCount: "Showing 12 of 1,000 files"
    QTableView* records_ = nullptr;                          // Records
    QLabel* statusLine_ = nullptr;                           // StatusLine
    QAction* changedOnly_ = nullptr;                         // ChangedOnly
};

}  // namespace target_model
