#include "pnameform.h"

#include "byte_edit.h"
#include "byte_text.h"
#include "counted.h"
#include "editor_conventions.h"
#include "escaped_text.h"
#include "file_dialog.h"
#include "find_bar.h"
#include "leading_number.h"
#include "string_files.h"
#include "twips_layout.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace string_editor {

using window_controls::Counted;

namespace {

using window_controls::SetAutoText;

const QString Program = QStringLiteral("lunvarre " TOOLS_VERSION);

}  // namespace

Pnameform::Pnameform(window_controls::FileDialog* dialog, QWidget* parent) : QMainWindow(parent), dialog_(dialog) {
    if (!dialog_) {
        ownedDialog_ = std::make_unique<window_controls::QtFileDialog>(this);
        dialog_ = ownedDialog_.get();
    }
    BuildWindow();
    BuildComparePane();
    BuildMenus();
    ConnectDocument();
    ConnectCommands();
    ConnectEditing();
    ConnectFindBar();
    ShowCapacity();
    UseStoredCodePage();
}

Pnameform::~Pnameform() = default;

void Pnameform::SetStatus(const QString& text) { statusLine_->setText(text); }

// ---- the document shown ----------------------------------------------------------

void Pnameform::ConnectDocument() {
    connect(&document_, &StringDocument::stateChanged, this, [this] {
        setWindowModified(document_.IsModified());
        ShowCapacity();
    });
    // Undo and redo make the row they put back current and load it, as a click would.
    connect(&document_, &StringDocument::stringChanged, this, [this](int row, bool shown) {
        if (!shown) ShowRow(row);
        UpdatePendingEditText();
    });
    connect(&document_, &StringDocument::rowsChangedByHistory, this, [this](const QList<int>& rows, bool shown) {
        if (!shown) SelectRows(rows);
        UpdatePendingEditText();
    });
    // A new list, an import and their undo and redo may change the file too.
    connect(&document_, &StringDocument::listReplaced, this, [this] {
        if (fileName_->text() != document_.Path()) ShowFileName(document_.Path());
    });
    // The count beside the grid follows the rows.
    for (auto rowsChanged : {&StringDocument::listReplaced, &StringDocument::rowsInserted, &StringDocument::rowsRemoved})
        connect(&document_, rowsChanged, this, &Pnameform::ShowCount);
}

void Pnameform::ShowCount() { SetAutoText(count_, QString::number(document_.RowCount())); }

// Every action is in the menu bar; the row actions are on the grid's context
// menu too, and Insert and Delete in the grid insert and delete rows.
void Pnameform::BuildMenus() {
    using window_controls::AddButtonAction;
    using window_controls::AddMenuAction;
    const auto button = [this](const char* name) { return centralWidget()->findChild<QPushButton*>(name); };
    const auto keys = [](QKeyCombination combination) { return QList<QKeySequence>{QKeySequence(combination)}; };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    AddMenuAction(this, file, "NewList", QStringLiteral("&New list"), keys(Qt::CTRL | Qt::Key_N), [this] { NewList(); });
    AddButtonAction(this, file, button("Command1"), "ReadList", QStringLiteral("&Read…"), QKeySequence(Qt::CTRL | Qt::Key_O));
    AddButtonAction(this, file, button("Command2"), "SaveStringFile", QStringLiteral("&Save *.str file…"),
                    QKeySequence(Qt::CTRL | Qt::Key_S));
    AddButtonAction(this, file, button("Command4"), "SaveTextFile", QStringLiteral("Save *.&txt…"),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    AddMenuAction(this, file, "ImportCsv", QStringLiteral("&Import CSV…"), {}, [this] { ImportCsv(); });
    AddMenuAction(this, file, "ExportCsv", QStringLiteral("&Export CSV…"), {}, [this] { ExportCsv(); });
    AddMenuAction(this, file, "ExportPo", QStringLiteral("Export for &translation (PO)…"), {}, [this] { ExportPo(); });
    AddMenuAction(this, file, "ImportPo", QStringLiteral("Import trans&lation (PO)…"), {}, [this] { ImportPo(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // The edit box keeps the keys for its own typing. Text it holds that "Edit"
    // has not stored is asked about first: stored, the undo is not taken.
    window_controls::AddUndoActions(this, edit, &document_.History(), [this] {
        const int step = document_.History().index();
        return MayLeaveEditText() && document_.History().index() == step;
    });
    edit->addSeparator();
    AddButtonAction(this, edit, button("Command3"), "StoreEdit", QStringLiteral("Store the edit &box in the row"),
                    QKeySequence(Qt::CTRL | Qt::Key_E));
    edit->addSeparator();
    const QList<QAction*> rowActions = {
        AddMenuAction(this, edit, "InsertRow", QStringLiteral("&Insert row"),
                      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { InsertRow(); }),
        AddMenuAction(this, edit, "AppendRow", QStringLiteral("&Append row"), {}, [this] { AppendRow(); }),
        AddMenuAction(this, edit, "DuplicateRow", QStringLiteral("D&uplicate row"), keys(Qt::CTRL | Qt::Key_D),
                      [this] { DuplicateRow(); }),
        AddMenuAction(this, edit, "DeleteRows", QStringLiteral("&Delete rows"), keys(Qt::CTRL | Qt::Key_Minus),
                      [this] { DeleteRows(); }),
        AddMenuAction(this, edit, "MoveRowsUp", QStringLiteral("Move rows &up"), keys(Qt::ALT | Qt::Key_Up),
                      [this] { MoveRowsUp(); }),
        AddMenuAction(this, edit, "MoveRowsDown", QStringLiteral("Move rows do&wn"), keys(Qt::ALT | Qt::Key_Down),
                      [this] { MoveRowsDown(); }),
        AddMenuAction(this, edit, "GoToRow", QStringLiteral("&Go to row…"), keys(Qt::CTRL | Qt::Key_G),
                      [this] { ShowGoToRow(); })};
    grid_->addActions(rowActions);
    for (const auto& [key, run] : {std::pair<Qt::Key, void (Pnameform::*)()>{Qt::Key_Insert, &Pnameform::InsertRow},
                                   std::pair<Qt::Key, void (Pnameform::*)()>{Qt::Key_Delete, &Pnameform::DeleteRows}}) {
        auto* inGrid = new QAction(grid_);
        inGrid->setShortcut(QKeySequence(key));
        inGrid->setShortcutContext(Qt::WidgetShortcut);
        connect(inGrid, &QAction::triggered, this, run);
        grid_->addAction(inGrid);
    }
    edit->addSeparator();
    AddMenuAction(this, edit, "ShowFind", QStringLiteral("&Find…"), keys(Qt::CTRL | Qt::Key_F), [this] { ShowFindBar(); });
    AddMenuAction(this, edit, "FindNextRow", QStringLiteral("Find &next"), keys(Qt::Key_F3),
                  [this] { Find(FindDirection::Next); });
    AddMenuAction(this, edit, "FindPreviousRow", QStringLiteral("Find &previous"), keys(Qt::SHIFT | Qt::Key_F3),
                  [this] { Find(FindDirection::Previous); });
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    BuildCompareMenus(file, edit, view);
    file->addSeparator();
    window_controls::AddQuitAction(this, file);  // last in the File menu
    BuildCodePageMenu();
}

int Pnameform::CurrentRow() const {
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Text in the edit box that "Edit" has not stored into the current row. With
// no row current "Edit" stores nowhere, and picking a row replaces the text.
void Pnameform::UpdatePendingEditText() {
    const int row = CurrentRow();
    document_.SetPendingEditText(row >= 0 && editBox_->Bytes() != document_.Strings()[static_cast<std::size_t>(row)]);
}

void Pnameform::ShowFileName(const QString& path) {
    window_controls::SetAutoTextWithTip(fileName_, path);
    window_controls::ShowFileInTitle(this, Program, path, true);
}

// ---- the file commands -------------------------------------------------------------

void Pnameform::ConnectCommands() {
    const std::pair<const char*, void (Pnameform::*)()> commands[] = {{"Command1", &Pnameform::LoadPnames},
                                                                      {"Command2", &Pnameform::SavePnames},
                                                                      {"Command4", &Pnameform::SaveText},
                                                                      {"Command7", &Pnameform::InsertChr},
                                                                      {"Command3", &Pnameform::EditCommand}};
    for (const auto& [name, handler] : commands) {
        connect(centralWidget()->findChild<QPushButton*>(name), &QPushButton::clicked, this, handler);
    }
    connect(centralWidget()->findChild<QPushButton*>("Command5"), &QPushButton::clicked, this, [this] { InsertCode(10); });
    connect(centralWidget()->findChild<QPushButton*>("Command6"), &QPushButton::clicked, this, [this] { InsertCode(9); });
}

void Pnameform::LoadPnames() { Load(std::nullopt); }

// A dropped file stands for the one the open dialog would have given.
void Pnameform::Load(const std::optional<QString>& dropped) {
    if (!MayDiscardChanges()) return;
    editBox_->SetBytes({});
    SetAutoText(count_, QString());

    dialog_->InitDir = QDir::currentPath();
    dialog_->Filter = ReadFilter;
    if (dropped) {
        dialog_->FileName = *dropped;
    } else {
        dialog_->FileName.clear();
        if (dialog_->ShowOpen() == window_controls::DialogOutcome::Cancelled) return;
    }
    if (dialog_->FileName.isEmpty()) return;
    const QString path = dialog_->FileName;

    const file_access::FileResult<StringDocument::ReadFacts> read = document_.Read(path);
    if (const auto* error = std::get_if<file_access::FileError>(&read)) {
        SetStatus(error->message);
        ShowCount();  // the list on screen stays
        return;
    }
    const std::size_t count = document_.Strings().size();
    SetStatus(std::get<StringDocument::ReadFacts>(read).lfLineEndsOnly
                  ? QStringLiteral("Read %1 from %2: its lines end in LF only, and the text form ends a line at CR, "
                                   "so each LF stays inside its string.")
                        .arg(Counted(count, "string"), path)
                  : QString());
    ShowFileName(path);  // the count follows the list read
    // No row is current until the user picks one, so that "Edit" stores nothing
    // into a row the edit box was never loaded from.
    grid_->setCurrentIndex({});
    UpdatePendingEditText();
}

void Pnameform::SavePnames() { (void)SaveStringFile(); }

bool Pnameform::SaveStringFile() {
    if (const std::optional<QString> refusal = StringFileRefusal(document_.Strings())) {
        SetStatus(*refusal);
        return false;
    }
    dialog_->InitDir = QDir::currentPath();
    dialog_->FileName = document_.Path();
    if (dialog_->ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return false;
    const QString path = dialog_->FileName;
    const file_access::FileResult<std::size_t> written = document_.SaveStringFile(path);
    if (const auto* error = std::get_if<file_access::FileError>(&written)) {
        SetStatus(error->message);
        return false;
    }
    SetStatus(QStringLiteral("Saved %1 (%2) to %3.")
                  .arg(Counted(document_.Strings().size(), "string"), Counted(std::get<std::size_t>(written), "byte"), path));
    ShowFileName(path);
    return true;
}

void Pnameform::SaveText() { (void)SaveTextFile(); }

bool Pnameform::SaveTextFile() {
    dialog_->InitDir = QDir::currentPath();
    if (dialog_->ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return false;
    const QString path = dialog_->FileName;
    const file_access::FileResult<std::size_t> written = document_.SaveTextFile(path);
    if (const auto* error = std::get_if<file_access::FileError>(&written)) {
        SetStatus(error->message);
        return false;
    }
    const StringList& strings = document_.Strings();
    QString report = QStringLiteral("Saved %1 (%2) to %3.")
                         .arg(Counted(strings.size(), "string"), Counted(std::get<std::size_t>(written), "byte"), path);
    // The text form ends a line at every CR: such strings do not come back whole.
    const auto withCr = std::count_if(strings.begin(), strings.end(),
                                      [](const std::string& string) { return string.find('\r') != std::string::npos; });
    if (withCr > 0) {
        report += QStringLiteral(
                      " But %1 of the strings hold a CR, which the text form reads as a line end: read back, each of "
                      "them splits into more strings, so the list stays marked unsaved.")
                      .arg(withCr);
    }
    SetStatus(report);
    return true;
}

// An empty list of no file; undo brings the list before back.
void Pnameform::NewList() {
    if (!MayDiscardChanges()) return;
    document_.StartNewList();
    editBox_->SetBytes({});
    SetStatus(QStringLiteral("A new, empty list."));
}

// ---- unsaved changes, closing and drops ------------------------------------------

QString Pnameform::UnsavedQuestion() const {
    if (!document_.HasPendingEditText()) return QStringLiteral("The string list has unsaved changes. Save them?");
    const QString pending = QStringLiteral("the edit box holds text that \"Edit\" has not stored in the list");
    if (!document_.ListIsSaved())
        return QStringLiteral("The string list has unsaved changes, and %1. Save the list?").arg(pending);
    return QStringLiteral("The list is saved, but %1. Save the list as it is?").arg(pending);
}

// Save runs the save of the list's own form: "Save *.str file" for a list from
// a string file, "Save *.txt" otherwise. A save that is cancelled or fails, or
// that leaves the list unsaved (the text form splits a string at its CR), keeps
// everything, and the command that asked does not go on.
bool Pnameform::MayDiscardChanges() {
    if (!isWindowModified()) return true;
    switch (dialog_->AskUnsaved(UnsavedQuestion())) {
    case window_controls::UnsavedAnswer::Save:
        // The text typed into the edit box goes into its row first, as "Edit" puts it there.
        if (document_.HasPendingEditText()) {
            if (const std::optional<std::string> bytes = editBox_->Bytes()) document_.StoreString(CurrentRow(), *bytes);
            UpdatePendingEditText();
        }
        if (!(document_.InStringFileForm() ? SaveStringFile() : SaveTextFile())) return false;
        if (document_.IsModified()) {
            SetStatus(statusLine_->text() +
                      QStringLiteral(" Nothing else was done: save the list as a *.str file to keep those strings whole."));
            return false;
        }
        return true;
    case window_controls::UnsavedAnswer::Discard: return true;
    case window_controls::UnsavedAnswer::Cancel: return false;
    }
    return false;
}

void Pnameform::closeEvent(QCloseEvent* event) {
    if (MayDiscardChanges()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void Pnameform::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void Pnameform::dropEvent(QDropEvent* event) {
    const window_controls::DroppedPath dropped = window_controls::OneLocalPath(event->mimeData());
    event->acceptProposedAction();
    if (!dropped.path) return SetStatus(dropped.refusal);
    OpenPath(*dropped.path);
}

void Pnameform::OpenPath(const QString& path) {
    if (QFileInfo(path).isDir()) {
        return SetStatus(QStringLiteral("Not read: %1 is a folder; drop a string or text file.").arg(path));
    }
    Load(path);
}

// ---- the grid, the edit box and the inserts -----------------------------------------

void Pnameform::ConnectEditing() {
    connect(editBox_, &ByteEdit::keyReleased, this, &Pnameform::TextFind);
    connect(editBox_, &ByteEdit::mouseReleased, this, &Pnameform::TextFind);
    connect(editBox_, &ByteEdit::refused, this, [this](const QString& text) {
        SetStatus(QStringLiteral("Not inserted: \"%1\" has a character with no 8-bit code.").arg(text));
    });
    // A click loads the row clicked, the current one too; the view keeps the
    // selection it makes of the click (Ctrl and Shift add rows).
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (!document_.HasPendingEditText()) LoadRow(index.row());  // else the press was answered Cancel
        UpdatePendingEditText();
    });
    // A keyboard move makes another row current: it is loaded as a click loads
    // it, so that "Edit" never stores one row's text into another.
    connect(
        grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current, const QModelIndex& previous) {
            // A move that came some other way than a click, a key or a command stays if the answer says so.
            if (!showingRow_ && previous.isValid() && current.row() != previous.row() && !MayLeaveEditTextOf(previous.row())) {
                const QSignalBlocker quiet(grid_->selectionModel());
                grid_->selectionModel()->setCurrentIndex(previous,
                                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                grid_->viewport()->update();
                return;
            }
            LoadRow(current.row());
            ShowRowStatus(current.row());
            UpdatePendingEditText();
        });
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    // Text typed into the edit box and not stored counts as an unsaved change.
    connect(editBox_->document(), &QTextDocument::contentsChanged, this, &Pnameform::UpdatePendingEditText);
}

bool Pnameform::eventFilter(QObject* watched, QEvent* event) {
    const bool inGrid = watched == grid_ || watched == grid_->viewport();
    // A press the answer took back takes its release with it.
    if (inGrid && event->type() == QEvent::MouseButtonRelease && pressTakenBack_) {
        pressTakenBack_ = false;
        return true;
    }
    if (inGrid && WouldLeaveRow(event) && !MayLeaveEditText()) {
        pressTakenBack_ = event->type() != QEvent::KeyPress;
        return true;  // the row stays
    }
    return QMainWindow::eventFilter(watched, event);
}

// A press that would load a row (another one, or the current one again) while
// the edit box holds text not stored.
bool Pnameform::WouldLeaveRow(QEvent* event) const {
    if (!document_.HasPendingEditText()) return false;
    const int current = CurrentRow();
    const int last = document_.RowCount() - 1;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return grid_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid();
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_PageUp: return current > 0;
        case Qt::Key_Down:
        case Qt::Key_PageDown: return current < last;
        case Qt::Key_Home: return control && current > 0;
        case Qt::Key_End: return control && current < last;
        default: return false;
        }
    }
    default: return false;
    }
}

bool Pnameform::MayLeaveEditText() { return MayLeaveEditTextOf(CurrentRow()); }

// Store puts the text into its row as "Edit" does, Discard loads the row's own
// string back, Cancel keeps both.
bool Pnameform::MayLeaveEditTextOf(int row) {
    const std::optional<std::string> bytes = editBox_->Bytes();
    if (row < 0 || row >= document_.RowCount() || !bytes || *bytes == document_.Strings()[static_cast<std::size_t>(row)])
        return true;
    switch (dialog_->AskUnsaved(
        QStringLiteral("The edit box holds text that \"Edit\" has not stored in row %1. Store it in row %1 first?")
            .arg(row + 1))) {
    case window_controls::UnsavedAnswer::Save: document_.StoreString(row, *bytes); break;
    case window_controls::UnsavedAnswer::Discard: LoadRow(row); break;
    case window_controls::UnsavedAnswer::Cancel: return false;
    }
    UpdatePendingEditText();
    return true;
}

bool Pnameform::SelectRow(int row) {
    if (row < 0 || row >= document_.RowCount() || !MayLeaveEditText()) return false;
    ShowRow(row);
    return true;
}

// The row current, selected and loaded, with no question: the edit box's text
// was asked about, or a step of the history has changed the list under it.
void Pnameform::ShowRow(int row) {
    if (row < 0 || row >= document_.RowCount()) return;
    const QScopedValueRollback<bool> showing(showingRow_, true);
    grid_->setCurrentIndex(rows_.index(row, 0));
    LoadRow(row);
    UpdatePendingEditText();
}

void Pnameform::LoadRow(int row) {
    if (row < 0 || row >= document_.RowCount()) return;
    editBox_->SetBytes(document_.Strings()[static_cast<std::size_t>(row)]);
}

void Pnameform::EditCommand() {
    if (document_.RowCount() == 0) return;
    std::optional<std::string> bytes = editBox_->Bytes();
    if (!bytes) {
        SetStatus(QStringLiteral("Not stored: the edit box holds a character with no 8-bit code."));
        return;
    }
    const int row = CurrentRow();
    if (row < 0) {
        SetStatus(
            QStringLiteral("Not stored: no row is current. Pick the row to store into first: click it, move to it "
                           "with the keyboard or find it."));
        return;
    }
    document_.StoreString(row, std::move(*bytes));
}

void Pnameform::TextFind() {
    const std::optional<std::string> bytes = editBox_->Bytes();
    if (!bytes) return;
    const std::string& text = *bytes;
    const int p = editBox_->textCursor().selectionStart();
    if (p < 0 || p > static_cast<int>(text.size()) - 1) return;
    const auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(p)]);
    position_->setText(QStringLiteral("%1:  %2").arg(p).arg(code, 2, 16, QLatin1Char('0')).toUpper());
    before_ = text.substr(0, static_cast<std::size_t>(p));
    after_ = text.substr(static_cast<std::size_t>(p));
    ShowSplit();
    for (QLabel* label : {position_, splitBefore_, splitAfter_}) label->repaint();
}

// Splices at the recorded split, not at the cursor: both halves come from the
// last TextFind.
void Pnameform::InsertCode(std::uint8_t code) { editBox_->ReplaceBytes(before_ + static_cast<char>(code) + after_); }

void Pnameform::InsertChr() {
    const QString typed = codeBox_->text();
    if (typed.isEmpty()) return;
    const double value = common::LeadingNumberOrZero(typed.toStdString());
    if (value <= 0 || value > 255) return;
    InsertCode(static_cast<std::uint8_t>(std::trunc(value)));
}

// ---- find and go to row ---------------------------------------------------------------

void Pnameform::ConnectFindBar() {
    connect(rowNumber_, &QLineEdit::returnPressed, this, &Pnameform::GoToRow);
    auto* closeRowNumber = new QAction(rowNumber_);
    closeRowNumber->setShortcut(QKeySequence(Qt::Key_Escape));
    closeRowNumber->setShortcutContext(Qt::WidgetShortcut);
    connect(closeRowNumber, &QAction::triggered, this, [this] { HideUnderGrid(rowNumber_); });
    rowNumber_->addAction(closeRowNumber);
    connect(findBar_, &FindBar::findRequested, this, &Pnameform::Find);
    connect(findBar_, &FindBar::closeRequested, this, &Pnameform::HideFindBar);
    connect(findBar_, &FindBar::refused, this, [this](const QString& text) {
        SetStatus(QStringLiteral("Not inserted: \"%1\" has a character with no 8-bit code.").arg(text));
    });
}

// The found row is loaded as a click loads it, with the match selected; the
// list, the recorded split and the position display stay as they are.
void Pnameform::Find(FindDirection direction) {
    const std::optional<std::string> typed = findBar_->TypedBytes();
    if (!typed || typed->empty()) {
        ShowFindBar();
        return SetStatus(QStringLiteral("Nothing to find: type the text in the find box."));
    }
    const std::variant<std::string, common::TextError> needle = common::ReadEscapes(*typed);
    if (const auto* error = std::get_if<common::TextError>(&needle)) {
        return SetStatus(QStringLiteral("Not searched: %1.").arg(QString::fromStdString(error->message)));
    }
    const auto& bytes = std::get<std::string>(needle);
    const std::optional<FoundRow> found =
        FindRow(document_.Strings(), bytes, CurrentRow(), direction, findBar_->MatchCase() ? ExactCase() : folding_);
    if (!found) return SetStatus(QStringLiteral("Not found"));
    if (!SelectRow(found->row)) return SetStatus(QStringLiteral("Not moved: the edit box keeps its text, and the row stays."));
    editBox_->SelectBytes(found->position, bytes.size());
    QString status = QStringLiteral("Row %1 of %2").arg(found->row + 1).arg(document_.RowCount());
    if (found->wrapped) {
        status += direction == FindDirection::Next ? QStringLiteral(" (wrapped past the end)")
                                                   : QStringLiteral(" (wrapped past the start)");
    }
    SetStatus(status);
}

}  // namespace string_editor
