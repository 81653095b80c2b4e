#pragma once
// The string-file editor's window: shows the string document in a one-column
// grid, edits one string at a time in the edit box with byte-exact inserts, and
// turns the file commands into the document's calls.

#include "code_page.h"
#include "elided_label.h"
#include "str_format.h"
#include "string_compare_model.h"
#include "string_document.h"
#include "string_find.h"
#include "string_list_model.h"

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDockWidget;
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
    // The document shown; a change made to it directly shows as any other does.
    [[nodiscard]] const StringDocument& Document() const { return document_; }
    [[nodiscard]] StringDocument& Document() { return document_; }

    void LoadPnames();
    // Reads a path given from outside (a drop, the command line) as Read would
    // read the file chosen in its dialog; a folder is refused.
    void OpenPath(const QString& path);
    void SavePnames();
    void SaveText();
    void TextFind();
    // Makes the row current and loads it into the edit box, as a click does;
    // text the edit box holds for another row is asked about first. False
    // when the answer keeps the current row.
    bool SelectRow(int row);
    void EditCommand();
    void InsertCode(std::uint8_t code);
    void InsertChr();
    void Find(FindDirection direction);
    void ShowFindBar();

    // The list: a new one, and CSV and PO files both ways.
    void NewList();
    void ImportCsv();
    void ExportCsv();
    // A template for translators; a translation, as one step of the history.
    void ExportPo();
    void ImportPo();
    // The code page of bytes 128 to 255 everywhere the window shows, takes,
    // finds and exchanges strings; remembered between runs.
    void SetCodePage(common::CodePage page);
    [[nodiscard]] common::CodePage CodePage() const { return codePage_; }
    // The command line's options: --code-page.
    void UseOptions(const QMap<QString, QString>& options);
    // Rows, each one step of the history: before the current row (or at the
    // end), at the end, a copy of the current row, and the selected rows gone
    // or one place up or down.
    void InsertRow();
    void AppendRow();
    void DuplicateRow();
    void DeleteRows();
    void MoveRowsUp();
    void MoveRowsDown();
    // Shows the row number box in the find bar's place; Enter there goes to the row.
    void ShowGoToRow();

    // The list compared with another table (read as Read reads it), and with
    // the original both come from, in the pane beside the grid.
    void CompareWith();
    void CompareOriginal();
    // Reads the table and compares the list with it; false when it cannot be read.
    bool OpenComparison(const QString& path);
    void CloseCompare();
    // The grid's current row becomes the next (or previous) row that differs.
    void NextDifference();
    void PreviousDifference();
    // The other table's string into the pane's current row (up to it, for rows past the list's end), one step.
    void TakeThere();
    // Every row only the other table changed, one step; conflicts stay.
    void TakeChangedThere();
    [[nodiscard]] const StringCompareModel& Comparison() const { return compare_; }
    // What the command line asks for once the file is read: --compare OTHER.
    void StartWith(const QMap<QString, QString>& options, const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildWindow();
    void LeaveUndoKeysToWindow();
    void BuildMenus();
    void ConnectDocument();
    void ConnectCommands();
    void ConnectEditing();
    void ConnectFindBar();
    void Load(const std::optional<QString>& dropped);
    void LoadRow(int row);
    void HideFindBar();
    void ShowUnderGrid(QWidget* bar);
    void HideUnderGrid(QWidget* bar);
    void GoToRow();
    void SelectRows(const QList<int>& rows);
    [[nodiscard]] std::vector<int> SelectedRows() const;
    void MoveSelectedRows(int by);
    void ReportRowChange(const QString& change);
    void ShowRowStatus(int row);
    void ShowCapacity();
    // A CSV or PO file from the dialog; the file commands' settings stay.
    std::optional<QString> AskExchangeFile(bool save, const QString& title, const QString& filter, const QString& proposed);
    [[nodiscard]] QString ProposedName(const QString& suffix) const;
    void ReplaceByImport(StringList strings, const QString& path, const QString& report);
    void BuildCodePageMenu();
    void UseStoredCodePage();
    void ShowSplit();
    // What Read offers, and what Compare with… offers too.
    static constexpr const char* ReadFilter = "String files|*.str|Text files|*.txt|All files|*.*";
    void BuildComparePane();
    void BuildCompareMenus(QMenu* file, QMenu* edit, QMenu* view);
    std::optional<QString> AskTable(const QString& title);
    std::optional<StringList> ReadTable(const QString& path);
    void ShowComparison(StringList other, const QString& path);
    void FitPaneColumns();
    void ShowDifferenceCount();
    void MoveToDifference(int step);
    [[nodiscard]] std::optional<StringCompareModel::Difference> PaneDifference() const;
    [[nodiscard]] QString OtherName() const;
    bool SaveStringFile();
    bool SaveTextFile();
    void ShowFileName(const QString& path);
    void SetStatus(const QString& text);
    [[nodiscard]] int CurrentRow() const;
    void UpdatePendingEditText();
    // Text the edit box holds that "Edit" has not stored: asks to store it into
    // its row, to throw it away, or to stay; false for staying.
    bool MayLeaveEditText();
    bool MayLeaveEditTextOf(int row);
    void ShowRow(int row);
    // Clicks and keys in the grid that would load another row ask first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    [[nodiscard]] bool WouldLeaveRow(QEvent* event) const;
    void PlaceGrid();
    void ShowCount();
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
    QLineEdit* rowNumber_ = nullptr;   // RowNumber
    QLabel* capacity_ = nullptr;       // Capacity
    QWidget* barUnderGrid_ = nullptr;  // the find bar or the row number box, while one is shown
    QLabel* codePageShown_ = nullptr;  // CodePageShown
    StringCompareModel compare_{document_};
    QDockWidget* comparePane_ = nullptr;                      // StringCompare
    QTableView* differences_ = nullptr;                       // Differences
    QLabel* differenceCount_ = nullptr;                       // DifferenceCount
    window_controls::ElidedLabel* compareHeading_ = nullptr;  // CompareHeading
    common::CodePage codePage_ = common::CodePage::Western;
    CaseFolding folding_ = ExactCase();
    bool showingRow_ = false;      // a row is made current with the edit box's text already asked about
    bool pressTakenBack_ = false;  // a mouse press in the grid the answer kept from loading a row
};

}  // namespace string_editor
