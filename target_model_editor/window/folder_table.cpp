/*
 * Runs the record table window: a filter box with a row count above a table whose first column
 * stays in place, under File, Edit and View menus. Rows flow from RecordTableDocument through
 * RecordTableModel and the RecordFilter proxy to the view. Any row index taken from the view has
 * to be mapped through filter_ before it can index the document's Rows(). The document holds the
 * rows, the undo history and the saving. The window asks for folders and CSV paths through the
 * shared FileDialog, reports each outcome in its status line, and emits openRecord and
 * compareFolders for grelmont's window to act on.
 */
#include "folder_table.h"

#include "counted.h"
#include "csv.h"
#include "editor_conventions.h"
#include "file_dialog.h"
#include "frozen_column_view.h"
#include "plain_labels.h"
#include "target_model_files.h"
#include "whole_files.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QUndoStack>
#include <QVBoxLayout>
#include <numeric>

namespace target_model {
namespace {

using window_controls::Counted;

// Labels and patterns alternate between bars, in the form the dialog's Filter field takes;
// AskCsvFile sets it for both export and import.
const char* const CsvFilter = "CSV files|*.csv|All files|*.*";

}  // namespace

// BuildWindow runs before any connect, because the connections use filterBox_ and records_, which
// it creates.
FolderTableWindow::FolderTableWindow(window_controls::FileDialog& dialog, QWidget* parent)
    : QMainWindow(parent, Qt::Window), dialog_(dialog) {
    BuildWindow();
    BuildMenus();
    // The document's state drives the title's [*] marker, and any edit the model refuses explains
    // itself in the status line.
    connect(&document_, &RecordTableDocument::stateChanged, this, [this] { setWindowModified(document_.IsModified()); });
    connect(&model_, &RecordTableModel::refused, this, &FolderTableWindow::SetStatus);
    connect(filterBox_, &QLineEdit::textChanged, &filter_, &RecordFilter::SetText);
    // The count beside the filter follows every change of the rows shown.
    connect(&filter_, &QAbstractItemModel::rowsInserted, this, &FolderTableWindow::ShowRowCount);
    connect(&filter_, &QAbstractItemModel::rowsRemoved, this, &FolderTableWindow::ShowRowCount);
    connect(&filter_, &QAbstractItemModel::modelReset, this, &FolderTableWindow::ShowRowCount);
    connect(&filter_, &QAbstractItemModel::layoutChanged, this, &FolderTableWindow::ShowRowCount);
    // The double-clicked index belongs to the view, so mapToSource turns it into the row used to
    // index the document's Rows(). The file name is then joined to the document's folder.
    connect(records_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const RecordFileRow& row = document_.Rows()[static_cast<std::size_t>(filter_.mapToSource(index).row())];
        emit openRecord(QDir(document_.Folder()).filePath(QString::fromStdString(row.file)));
    });
}

void FolderTableWindow::BuildWindow() {
    setObjectName("FolderTable");
    // With this off, closing only hides the window, so the document, its rows and its undo history
    // stay alive.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* filterRow = new QHBoxLayout();
    filterBox_ = new QLineEdit(central);
    filterBox_->setObjectName("RecordFilter");
    filterBox_->setPlaceholderText(QStringLiteral("Keep the rows whose file, name or any value holds this text"));
    filterBox_->setClearButtonEnabled(true);
    filterRow->addWidget(filterBox_, 1);
    rowCount_ = new QLabel(central);
    rowCount_->setObjectName("RecordCount");
    filterRow->addWidget(rowCount_);
    layout->addLayout(filterRow);
    // Sorting through the proxy ignores case, so names that differ only in case sort next to each
    // other.
    filter_.setSourceModel(&model_);
    filter_.setSortCaseSensitivity(Qt::CaseInsensitive);
    auto* records = new FrozenColumnView(central);
    records_ = records;
    records_->setObjectName("Records");
    records_->setModel(&filter_);
    records_->setSortingEnabled(true);
    records_->sortByColumn(0, Qt::AscendingOrder);
    records_->setSelectionBehavior(QAbstractItemView::SelectRows);
    records_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double-click opens the file in grelmont's window; typing or F2 edits a cell.
    records_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                              QAbstractItemView::SelectedClicked);
    // For example, a 16-pixel font gives 22-pixel rows. FreezeFirstColumns copies this default
    // height into the frozen part, so it has to be set before freezing.
    records_->verticalHeader()->setDefaultSectionSize(records_->fontMetrics().height() + 6);
    // Why a file could not be read stands beside its name.
    records_->horizontalHeader()->moveSection(static_cast<int>(RecordTableColumns().size()) - 1, 1);
    // This has to come after setModel, because freezing hands the view's current model and
    // selection model to the frozen part.
    records->FreezeFirstColumn();
    layout->addWidget(records_);
    setCentralWidget(central);
    statusLine_ = window_controls::AddStatusLine(this);
    window_controls::ShowLabelsAsPlainText(this);
    resize(1100, 600);
}

void FolderTableWindow::BuildMenus() {
    // Each action's words replace what an earlier one said.
    const auto act = [this](void (FolderTableWindow::*run)()) {
        return [this, run] {
            statusLine_->clear();
            (this->*run)();
        };
    };
    using window_controls::AddMenuAction;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddMenuAction(this, file, "ChooseFolder", QStringLiteral("&Choose folder…"), {QKeySequence(Qt::CTRL | Qt::Key_O)},
                  act(&FolderTableWindow::ChooseFolder));
    AddMenuAction(this, file, "SaveChanged", QStringLiteral("&Save changed files"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
                  act(&FolderTableWindow::SaveChanged));
    file->addSeparator();
    AddMenuAction(this, file, "ExportCsv", QStringLiteral("&Export CSV…"), {}, act(&FolderTableWindow::ExportCsv));
    AddMenuAction(this, file, "ExportSelectedCsv", QStringLiteral("Export selected &rows…"), {},
                  act(&FolderTableWindow::ExportSelectedCsv));
    AddMenuAction(this, file, "ImportCsv", QStringLiteral("&Import CSV…"), {}, act(&FolderTableWindow::ImportCsv));
    file->addSeparator();
    // Compare folders and Close do not go through act, so they leave the status line as it was.
    AddMenuAction(this, file, "CompareFolders", QStringLiteral("C&ompare folders…"), {}, [this] { emit compareFolders(); });
    file->addSeparator();
    AddMenuAction(this, file, "CloseTable", QStringLiteral("C&lose"), {QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    window_controls::AddUndoActions(this, edit, &document_.History());
    // Any undo, redo or new edit moves the history index and clears the status line, so an earlier
    // import or save report does not linger over a table that has changed since.
    connect(&document_.History(), &QUndoStack::indexChanged, statusLine_, &QLabel::clear);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // The action is kept in a member because its slot reads the checked state and passes it to the
    // filter.
    changedOnly_ = AddMenuAction(this, view, "ChangedOnly", QStringLiteral("&Changed only"), {},
                                 [this] { filter_.SetChangedOnly(changedOnly_->isChecked()); });
    changedOnly_->setCheckable(true);
}

void FolderTableWindow::ShowRowCount() {
    // The English locale gives thousands separators whatever the system locale is. The first
    // number is the rows left after filtering, the second the model's total.
    const QLocale english(QLocale::English);
    rowCount_->setText(
        QStringLiteral("Showing %1 of %2 files").arg(english.toString(filter_.rowCount()), english.toString(model_.rowCount())));
}

void FolderTableWindow::SetStatus(const QString& text) { statusLine_->setText(text); }

void FolderTableWindow::RereadFile(const QString& path) { document_.RereadFile(path); }

void FolderTableWindow::OpenFolder(const QString& folder, const std::optional<std::vector<std::string>>& grelmontNames) {
    // The names are kept so that a later ChooseFolder opens its folder with the same list.
    grelmontNames_ = grelmontNames;
    const std::optional<TypeNames> given =
        grelmontNames ? std::optional<TypeNames>({*grelmontNames, QStringLiteral("the names of the type list grelmont has read")})
                      : std::nullopt;
    // Names grelmont has read take precedence. Otherwise TypeNamesFor finds them itself, and
    // source describes where they came from; it ends the status report.
    const auto [names, source] = TypeNamesFor(folder, given);
    // A folder that cannot be opened shows only its error; the title and the column widths stay as
    // they were.
    if (const std::optional<file_access::FileError> error = document_.Open(folder, names)) return SetStatus(error->message);
    const auto& rows = document_.Rows();
    // A row with no bytes is a file that could not be read. It still counts in the total, and the
    // report names how many there are.
    const auto unread = std::count_if(rows.begin(), rows.end(), [](const RecordFileRow& row) { return !row.bytes; });
    QString report = QStringLiteral("%1 in %2").arg(Counted(rows.size(), "TModXYZ.dat file"), folder);
    if (unread > 0) report += QStringLiteral(", %1 of which could not be read (see Problem)").arg(unread);
    SetStatus(QStringLiteral("%1; %2.").arg(report, source));
    // This runs after Open because the Problem column's width depends on the reasons the rows now
    // hold.
    ShowWholeColumns();
    // The [*] lets setWindowModified show the unsaved marker in the title.
    setWindowTitle(QStringLiteral("Records of %1[*] - grelmont " TOOLS_VERSION).arg(QDir::toNativeSeparators(folder)));
}

// Bytes 46 to 69 and why a file could not be read, whole. Their widths come from
// the widest hex digit and from the few reasons: laying out every row's text to
// measure it would take longer than reading the folder.
void FolderTableWindow::ShowWholeColumns() {
    const QFontMetrics metrics(records_->font());
    // The focus frame's horizontal margin plus one, on both sides, plus 4. For example, a 2-pixel
    // margin gives 2*(2+1)+4 = 10 pixels.
    const int margins = 2 * (records_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, records_) + 1) + 4;
    int digit = 0;
    // The widest of the sixteen hex digits, so any byte's two digits fit whatever the font.
    for (const QChar c : QStringLiteral("0123456789ABCDEF")) digit = std::max(digit, metrics.horizontalAdvance(c));
    // These are logical indices in the model's order: the bytes sit next to last and the problem
    // last. The moveSection in BuildWindow only moves the problem column on screen.
    const int tail = static_cast<int>(RecordTableColumns().size()) - 2;
    const int problem = tail + 1;
    // Each byte takes two digit widths, with a single space between neighbours. For 24 bytes that
    // is 48 digit widths plus 23 spaces.
    const int hex =
        2 * (RecordColumns - RecordLength) * digit + (RecordColumns - RecordLength - 1) * metrics.horizontalAdvance(u' ');
    int reasons = 0;
    for (const RecordFileRow& row : document_.Rows()) {
        if (!row.problem.empty()) reasons = std::max(reasons, metrics.horizontalAdvance(QString::fromStdString(row.problem)));
    }
    QHeaderView* header = records_->horizontalHeader();
    // Neither column is narrower than its heading's size hint, so the heading still fits when no
    // file has a problem and reasons stays 0.
    records_->setColumnWidth(tail, std::max(hex + margins, header->sectionSizeHint(tail)));
    records_->setColumnWidth(problem, std::max(reasons + margins, header->sectionSizeHint(problem)));
}

// The answer decides both closing and ChooseFolder; the save it offers is SaveChanged.
bool FolderTableWindow::MayDiscardChanges() {
    return window_controls::MayDiscardChanges(dialog_, this,
                                              QStringLiteral("The record table has changed files that are not saved. Save them?"),
                                              [this] { SaveChanged(); });
}

void FolderTableWindow::closeEvent(QCloseEvent* event) {
    if (MayDiscardChanges()) {
        event->accept();
    } else {
        // Ignoring the event keeps the window open with its unsaved files.
        event->ignore();
    }
}

void FolderTableWindow::ChooseFolder() {
    if (!MayDiscardChanges()) return;
    const window_controls::KeepDialogSettings kept(dialog_);
    dialog_.Owner = this;
    dialog_.Title = QStringLiteral("Choose a folder of TModXYZ.dat files");
    dialog_.InitDir = document_.Folder();
    // An empty name counts as a cancel, so OpenFolder never receives an empty folder.
    if (dialog_.ShowFolder() == window_controls::DialogOutcome::Cancelled || dialog_.FileName.isEmpty()) return;
    // The stored grelmont names go along, so the new folder reads with the same type list.
    OpenFolder(dialog_.FileName, grelmontNames_);
}

// Every changed file is patched as "Save TModXYZ.dat" patches it; one that fails
// stays as it was, and marked.
void FolderTableWindow::SaveChanged() {
    const RecordTableDocument::SaveReport report = document_.SaveChanged();
    // Nothing saved and nothing failed means no row had changed.
    if (report.saved.isEmpty() && report.failures.isEmpty()) return SetStatus(QStringLiteral("No file has changed."));
    QStringList lines;
    if (!report.saved.isEmpty()) {
        QStringList names;
        // Only the file names go into the report; the folder already stands in the title.
        for (const QString& path : report.saved) names << QFileInfo(path).fileName();
        lines << PatchedFilesReport(names);
    }
    // Failure messages follow the saved names, and everything joins with spaces into one status
    // line.
    lines << report.failures;
    SetStatus(lines.join(QLatin1Char(' ')));
}

std::optional<QString> FolderTableWindow::AskCsvFile(bool save, const QString& title) {
    const window_controls::KeepDialogSettings kept(dialog_);
    dialog_.Owner = this;
    dialog_.Title = title;
    dialog_.Filter = CsvFilter;
    // A save starts at records.csv in the document's folder; an open starts with no name.
    dialog_.FileName = save ? QDir(document_.Folder()).filePath(QStringLiteral("records.csv")) : QString();
    dialog_.InitDir = document_.Folder();
    const window_controls::DialogOutcome outcome = save ? dialog_.ShowSave() : dialog_.ShowOpen();
    if (outcome == window_controls::DialogOutcome::Cancelled || dialog_.FileName.isEmpty()) return std::nullopt;
    return dialog_.FileName;
}

void FolderTableWindow::ExportCsv() {
    // The view rows 0 to n-1 are the proxy's rows in on-screen order; Export maps each one through
    // the proxy.
    std::vector<int> rows(static_cast<std::size_t>(filter_.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    Export(rows, QStringLiteral("the rows shown"));
}

void FolderTableWindow::ExportSelectedCsv() {
    std::vector<int> rows;
    // selectedRows comes in the order the rows were selected. Sorting restores the on-screen
    // order, so selecting rows 5 then 2 exports 2 and then 5.
    for (const QModelIndex& index : records_->selectionModel()->selectedRows()) rows.push_back(index.row());
    if (rows.empty()) return SetStatus(QStringLiteral("Not exported: select the rows to export first."));
    std::sort(rows.begin(), rows.end());
    Export(rows, QStringLiteral("the selected rows"));
}

// The rows of the view, in its order; the CSV file never takes the place of a record of the table.
void FolderTableWindow::Export(const std::vector<int>& viewRows, const QString& which) {
    std::vector<ExportedRow> exported;
    exported.reserve(viewRows.size());
    for (int viewRow : viewRows) {
        const auto row = static_cast<std::size_t>(filter_.mapToSource(filter_.index(viewRow, 0)).row());
        const RecordFileRow& file = document_.Rows()[row];
        // An unread file gets a default FileHead. It is still carried along so that the report
        // below can count it as left out.
        exported.push_back({&file, file.bytes ? document_.BaseOf(row) : FileHead{}});
    }
    const std::optional<QString> path =
        AskCsvFile(true, QStringLiteral("Export %1 of the record table to a CSV file").arg(which));
    if (!path) return;
    const QFileInfo target(*path);
    // The target counts as a record file only when it lies in the document's folder and its name
    // equals some row's file. QString's == compares case-sensitively.
    const bool isRecord = target.absoluteDir() == QDir(document_.Folder()) &&
                          std::any_of(document_.Rows().begin(), document_.Rows().end(), [&target](const RecordFileRow& row) {
                              return QString::fromStdString(row.file) == target.fileName();
                          });
    if (isRecord)
        return SetStatus(QStringLiteral("Not exported: %1 is a record file of the table; choose another name.").arg(*path));
    // The byte order mark lets spreadsheet programs recognise the file as UTF-8; the reported byte
    // count includes it.
    const std::string csv = std::string(common::Utf8ByteOrderMark) + RecordTableCsv(exported);
    if (const std::optional<file_access::FileError> error = file_access::ReplaceWholeFile(*path, csv))
        return SetStatus(error->message);
    // Unread rows are passed to RecordTableCsv but reported as left out. For example, 10 exported
    // rows with 1 unread report 9 rows, plus the one-file sentence.
    const auto unread = static_cast<std::size_t>(
        std::count_if(exported.begin(), exported.end(), [](const ExportedRow& row) { return !row.row->bytes; }));
    QString report =
        QStringLiteral("Exported %1 (%2 bytes) to %3.").arg(Counted(exported.size() - unread, "row")).arg(csv.size()).arg(*path);
    if (unread > 0) {
        report += unread == 1 ? QStringLiteral(" 1 file that could not be read is left out.")
                              : QStringLiteral(" %1 files that could not be read are left out.").arg(unread);
    }
    SetStatus(report);
}

// Every cell is checked first; the values that change go in as one step, marked, to be saved with SaveChanged.
void FolderTableWindow::ImportCsv() {
    const std::optional<QString> path = AskCsvFile(false, QStringLiteral("Import a CSV file into the record table"));
    if (!path) return;
    const std::variant<RecordTableDocument::ImportReport, QString> imported = document_.Import(*path);
    // A refusal carries its own message, which is shown as it is.
    if (const auto* refusal = std::get_if<QString>(&imported)) return SetStatus(*refusal);
    const auto& report = std::get<RecordTableDocument::ImportReport>(imported);
    const QString readAs =
        report.readAsWindows1252
            ? QStringLiteral(" It is not UTF-8, so it was read as Windows-1252, as a spreadsheet on Windows saves plain CSV.")
            : QString();
    const QString note = report.baseNote.isEmpty() ? QString() : QLatin1Char(' ') + report.baseNote;
    // An import that changes nothing gets its own wording. Otherwise the message counts the
    // changed values and rows, and points out that they are only saved with Save changed files.
    if (report.values == 0) return SetStatus(QStringLiteral("Imported %1: it changes no value.%2%3").arg(*path, readAs, note));
    SetStatus(QStringLiteral("Imported %1: %2 in %3 changed and marked; Save changed files patches their files.%4%5")
                  .arg(*path, Counted(report.values, "value"), Counted(report.rows, "row"), readAs, note));
}

}  // namespace target_model
