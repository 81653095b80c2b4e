/*
 * Handles the editor window's commands: reading a string or text file into the list model, editing
 * one row at a time through the edit box, inserting single bytes at a recorded split, finding
 * text, and writing the list back. A read fills list_ and savedList_ together, leaves no row
 * current and clears the undo history. Row edits go through the undo stack, whose command writes
 * the row and then re-derives the modified flag. The window counts as modified when the list
 * differs from savedList_, or when the edit box holds text not stored into the current row.
 * MayDiscardChanges asks before a read or a close throws that away.
 */
#include "pnameform.h"

#include "byte_edit.h"
#include "byte_text.h"
#include "edit_command.h"
#include "editor_conventions.h"
#include "file_dialog.h"
#include "find_bar.h"
#include "leading_number.h"
#include "twips_layout.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTableView>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace string_editor {
namespace {

using window_controls::SetAutoText;

// Given to the dialog only in Load; the saves do not set a filter, so they keep this one.
const char* const ReadFilter = "String files|*.str|Text files|*.txt|All files|*.*";

// Only the last four characters decide, in any case: "pnames.Str" counts, "x.str.bak" does not.
// The answer sets both how a file is parsed and which save MayDiscardChanges runs.
bool IsStringFileName(const QString& path) { return path.right(4).toUpper() == QStringLiteral(".STR"); }

// "1 string", "13 strings".
QString CountOf(std::size_t count, const char* noun) {
    // The suffix is empty only for a count of exactly 1, so 0 gives "0 strings".
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun), count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

// A given dialog is used but not owned. With none, the window makes one and holds it in
// ownedDialog_, so dialog_ is never null after construction.
Pnameform::Pnameform(window_controls::FileDialog* dialog, QWidget* parent) : QMainWindow(parent), dialog_(dialog) {
    if (!dialog_) {
        ownedDialog_ = std::make_unique<window_controls::QtFileDialog>(this);
        dialog_ = ownedDialog_.get();
    }
    BuildWindow();
}

Pnameform::~Pnameform() = default;

// The found row is loaded as a click loads it, with the match selected; the
// list, the recorded split and the position display stay as they are.
void Pnameform::Find(FindDirection direction) {
    // When there are no bytes, or none were typed, the bar is shown and focused instead of
    // searching.
    const std::optional<std::string> typed = findBar_->TypedBytes();
    if (!typed || typed->empty()) {
        ShowFindBar();
        return SetStatus(QStringLiteral("Nothing to find: type the text in the find box."));
    }
    // Escapes in the typed text are turned into the bytes to find. A malformed escape stops the
    // search with the parser's own message.
    const std::variant<std::string, FindTextError> needle = ReadFindEscapes(*typed);
    if (const auto* error = std::get_if<FindTextError>(&needle)) {
        return SetStatus(QStringLiteral("Not searched: %1.").arg(QString::fromStdString(error->message)));
    }
    const auto& bytes = std::get<std::string>(needle);
    const QModelIndex current = grid_->currentIndex();
    // The search starts from the current row, or from -1 when no row is current. FindRow decides
    // where it begins and whether it wrapped.
    const std::optional<FoundRow> found =
        FindRow(list_.Strings(), bytes, current.isValid() ? current.row() : -1, direction, findBar_->MatchCase());
    if (!found) return SetStatus(QStringLiteral("Not found"));
    // SelectRow loads the found row into the edit box before the match is selected, so the
    // selection lands in that row's text. Its position and length are byte counts.
    SelectRow(found->row);
    text1_->SelectBytes(found->position, bytes.size());
    // Rows are shown counted from 1: a match at row index 4 of 20 reads "Row 5 of 20".
    QString status = QStringLiteral("Row %1 of %2").arg(found->row + 1).arg(list_.rowCount());
    if (found->wrapped) {
        status += direction == FindDirection::Next ? QStringLiteral(" (wrapped past the end)")
                                                   : QStringLiteral(" (wrapped past the start)");
    }
    SetStatus(status);
}

// Every drag is accepted here; dropEvent decides whether the drop holds something to read.
void Pnameform::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void Pnameform::dropEvent(QDropEvent* event) {
    // A drop that does not give one local path is refused with the helper's own words.
    const window_controls::DroppedPath dropped = window_controls::OneLocalPath(event->mimeData());
    event->acceptProposedAction();
    if (!dropped.path) return SetStatus(dropped.refusal);
    if (QFileInfo(*dropped.path).isDir()) {
        return SetStatus(QStringLiteral("Not read: %1 is a folder; drop a string or text file.").arg(*dropped.path));
    }
    // The drop goes through Load with its path in place of the open dialog, so unsaved changes are
    // still asked about first.
    Load(dropped.path);
}

void Pnameform::SetStatus(const QString& text) { statusLine_->setText(text); }

int Pnameform::CurrentRow() const {
    const QModelIndex current = grid_->currentIndex();
    // -1 means no row is current, which is the state a fresh read leaves.
    return current.isValid() ? current.row() : -1;
}

// Text in the edit box that "Edit" has not stored into the current row. With
// no row current "Edit" stores nowhere, and picking a row replaces the text.
bool Pnameform::HasPendingEditText() const {
    const int row = CurrentRow();
    // Bytes is an empty optional when the box holds a character with no 8-bit code. Such an empty
    // optional never equals a stored string, so it counts as pending text.
    return row >= 0 && text1_->Bytes() != list_.Strings()[static_cast<std::size_t>(row)];
}

// This runs after changes to the list, the current row and the edit box, so the title's mark
// follows both sources of unsaved work.
void Pnameform::UpdateModified() { setWindowModified(list_.Strings() != savedList_ || HasPendingEditText()); }

QString Pnameform::UnsavedQuestion() const {
    // There are three wordings: only the list changed, both changed, or only the edit box holds
    // unstored text.
    const bool listChanged = list_.Strings() != savedList_;
    if (!HasPendingEditText()) return QStringLiteral("The string list has unsaved changes. Save them?");
    const QString pending = QStringLiteral("the edit box holds text that \"Edit\" has not stored in the list");
    if (listChanged) return QStringLiteral("The string list has unsaved changes, and %1. Save the list?").arg(pending);
    return QStringLiteral("The list is saved, but %1. Save the list as it is?").arg(pending);
}

// Save runs the save of the list's own form: "Save *.str file" for a list from
// a string file, "Save *.txt" otherwise. A save that is cancelled or fails
// keeps everything, and the command that asked does not go on.
bool Pnameform::MayDiscardChanges() {
    // With nothing to lose, no question is asked.
    if (!isWindowModified()) return true;
    switch (dialog_->AskUnsaved(UnsavedQuestion())) {
    case window_controls::UnsavedAnswer::Save: return inStringFileForm_ ? SaveStringFile() : SaveTextFile();
    case window_controls::UnsavedAnswer::Discard: return true;
    case window_controls::UnsavedAnswer::Cancel: return false;
    }
    // An answer outside the three handled ones is treated as Cancel.
    return false;
}

void Pnameform::ShowFileName(const QString& path) {
    window_controls::SetAutoTextWithTip(label1_, path);
    window_controls::ShowFileInTitle(this, QStringLiteral("lunvarre " TOOLS_VERSION), path, true);
}

void Pnameform::SelectRow(int row) {
    // Out-of-range rows, -1 among them, are ignored, so callers may pass the row of an invalid
    // index.
    if (row < 0 || row >= list_.rowCount()) return;
    // A change of current index also fires currentRowChanged, which loads the row. The explicit
    // LoadRow covers a click on the row that is already current, which fires no change.
    grid_->setCurrentIndex(list_.index(row, 0));
    LoadRow(row);
}

void Pnameform::LoadRow(int row) {
    if (row < 0 || row >= list_.rowCount()) return;
    text1_->SetBytes(list_.Strings()[static_cast<std::size_t>(row)]);
}

void Pnameform::EditCommand() {
    // An empty list has no row to store into.
    if (list_.rowCount() == 0) return;
    std::optional<std::string> bytes = text1_->Bytes();
    // The box holds a character the code page cannot encode, so nothing is stored.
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
    const std::string& before = list_.Strings()[static_cast<std::size_t>(row)];
    // An unchanged row pushes no history step.
    if (*bytes == before) return;
    // One step of the history; undo and redo make the row current and load it
    // as a click would.
    undoStack_.push(new window_controls::EditCommand<std::string>(before, std::move(*bytes),
                                                                  [this, row](const std::string& text, bool alreadyShown) {
                                                                      // row is captured by value, so undo and redo write
                                                                      // the row that was edited, even after the user has
                                                                      // moved to another one.
                                                                      list_.SetString(row, text);
                                                                      if (!alreadyShown) SelectRow(row);
                                                                      UpdateModified();
                                                                  }));
}

void Pnameform::TextFind() {
    const std::optional<std::string> bytes = text1_->Bytes();
    if (!bytes) return;
    const std::string& text = *bytes;
    // The split is the start of the selection, taken as a byte index into the box's bytes.
    const int p = text1_->textCursor().selectionStart();
    // For "abc", p may be 0 to 2. A cursor at p = 3 (the end) returns and leaves the last split
    // and its displays unchanged. An empty string gives a limit of -1, so every p returns.
    if (p < 0 || p > static_cast<int>(text.size()) - 1) return;
    const auto code = static_cast<unsigned char>(text[static_cast<std::size_t>(p)]);
    // Shows the position in decimal and the byte in two hex digits, upper-cased: position 2 on a
    // line feed shows "2:  0A".
    label4_->setText(QStringLiteral("%1:  %2").arg(p).arg(code, 2, 16, QLatin1Char('0')).toUpper());
    // before_ holds the bytes before p, and after_ starts with the byte at p. InsertCode therefore
    // puts a new byte in front of the byte under the cursor.
    before_ = text.substr(0, static_cast<std::size_t>(p));
    after_ = text.substr(static_cast<std::size_t>(p));
    label3_->setText(ToGlyphs(before_));
    label5_->setText(ToGlyphs(after_));
    // repaint draws the three labels at once rather than at the next pass of the event loop.
    for (QLabel* label : {label4_, label3_, label5_}) label->repaint();
}

// Splices at the recorded split, not at the cursor: both halves come from the
// last TextFind.
void Pnameform::InsertCode(std::uint8_t code) { text1_->ReplaceBytes(before_ + static_cast<char>(code) + after_); }

void Pnameform::InsertChr() {
    const QString typed = text2_->text();
    if (typed.isEmpty()) return;
    // The number the text begins with is used. Values at or below 0 or above 255 insert nothing.
    const double value = common::LeadingNumberOrZero(typed.toStdString());
    if (value <= 0 || value > 255) return;
    // std::trunc drops any fraction, so a typed 65.9 inserts byte 65.
    InsertCode(static_cast<std::uint8_t>(std::trunc(value)));
}

bool Pnameform::ReadList(const QString& path, StringList& strings) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetStatus(QStringLiteral("Could not open %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The read error is checked apart from the open, so a file that failed partway is not loaded
    // as a shorter list.
    if (file.error() != QFileDevice::NoError) {
        SetStatus(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
        return false;
    }
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A name not ending in .STR is read as the text form, which has no failure case.
    if (!IsStringFileName(path)) {
        strings = ParseTextForm(content);
        // In a file with LF but no CR, each LF stays inside its string. The notice waits in
        // lfOnlyNotice_ because Load shows a status only after the whole read has succeeded.
        if (content.find('\n') != std::string_view::npos && content.find('\r') == std::string_view::npos) {
            lfOnlyNotice_ = QStringLiteral(
                                "Read %1 from %2: its lines end in LF only, and the text form ends a line at CR, "
                                "so each LF stays inside its string.")
                                .arg(CountOf(strings.size(), "string"), path);
        }
        return true;
    }
    // The string-table form can be refused. Its message is shown and the list on screen stays.
    std::variant<StringList, StrError> parsed = ParseStrImage(content);
    if (const auto* error = std::get_if<StrError>(&parsed)) {
        SetStatus(QStringLiteral("Could not read %1: %2.").arg(path, QString::fromStdString(error->message)));
        return false;
    }
    strings = std::move(std::get<StringList>(parsed));
    return true;
}

void Pnameform::LoadPnames() { Load(std::nullopt); }

// A dropped file stands for the one the open dialog would have given.
void Pnameform::Load(const std::optional<QString>& dropped) {
    // Unsaved work is asked about before anything is cleared; a cancel leaves the window as it
    // was.
    if (!MayDiscardChanges()) return;
    // The edit box and the count are emptied before the dialog. Only a failed read puts the count
    // back.
    text1_->SetBytes({});
    SetAutoText(label2_, QString());

    // The dialog starts in the process's current folder on every read.
    dialog_->InitDir = QDir::currentPath();
    dialog_->Filter = ReadFilter;
    if (dropped) {
        dialog_->FileName = *dropped;
    } else {
        dialog_->FileName.clear();
        if (dialog_->ShowOpen() == window_controls::DialogOutcome::Cancelled) return;
    }
    // An accepted dialog with no name is taken as a cancel.
    if (dialog_->FileName.isEmpty()) return;
    const QString path = dialog_->FileName;

    StringList strings;
    if (!ReadList(path, strings)) {
        SetAutoText(label2_, QString::number(list_.rowCount()));  // the list on screen stays
        return;
    }
    // std::exchange shows the text-form notice, if any, and empties it so that it cannot appear on
    // a later read. Other reads show an empty status.
    SetStatus(std::exchange(lfOnlyNotice_, QString()));
    ShowFileName(path);
    SetAutoText(label2_, QString::number(strings.size()));
    // savedList_ copies the list before it is moved into the model, so the fresh list compares
    // equal and the window is unmodified.
    savedList_ = strings;
    inStringFileForm_ = IsStringFileName(path);
    // No row is current until the user picks one, so that "Edit" stores nothing
    // into a row the edit box was never loaded from.
    list_.SetStrings(std::move(strings));
    grid_->setCurrentIndex({});
    undoStack_.clear();  // a read starts a fresh history
    // With no row current, HasPendingEditText is false, so the flag depends only on the list,
    // which equals savedList_.
    UpdateModified();
}

// Replaces the whole file or leaves the old one as it was, and reports success
// only once the bytes are on the disk. Unbuffered, so that a short write (a full
// disk) shows in write()'s count: a buffered QSaveFile can commit a cut file.
bool Pnameform::WriteWhole(const QString& path, const std::string& bytes) {
    // QSaveFile writes to a temporary file and replaces path only on commit, so every early return
    // leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        SetStatus(QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
        return false;
    }
    // errno is reset so that the strerror text after a short write names this write's cause, not
    // an earlier one.
    errno = 0;
    const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    QString reason;
    if (written != static_cast<qint64>(bytes.size())) {
        // A negative count is a failed write and gets Qt's message. A short count, such as 4096 of
        // 10000, gets both byte counts and errno's text.
        reason = written < 0 ? file.errorString()
                             : QStringLiteral("only %1 of %2 bytes could be written (%3)")
                                   .arg(written)
                                   .arg(bytes.size())
                                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
    } else if (::fsync(file.handle()) != 0) {  // the commit's own flush ignores a failure
        reason =
            QStringLiteral("the bytes could not be flushed to the disk (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!reason.isEmpty()) {
        // cancelWriting discards the temporary file, so path keeps its old contents.
        file.cancelWriting();
        SetStatus(QStringLiteral("Could not save %1: %2. The file is as it was.").arg(path, reason));
        return false;
    }
    if (!file.commit()) {
        SetStatus(QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
        return false;
    }
    SetStatus(QStringLiteral("Saved %1 (%2) to %3.")
                  .arg(CountOf(list_.Strings().size(), "string"), CountOf(bytes.size(), "byte"), path));
    return true;
}

// The button drops the result; only MayDiscardChanges needs it.
void Pnameform::SavePnames() { (void)SaveStringFile(); }

bool Pnameform::SaveStringFile() {
    // The image is built before the dialog opens, so a list the string form cannot hold is refused
    // without asking for a name.
    std::variant<std::string, StrError> image = BuildStrImage(list_.Strings());
    if (const auto* error = std::get_if<StrError>(&image)) {
        SetStatus(QStringLiteral("Not saved: %1.").arg(QString::fromStdString(error->message)));
        return false;
    }
    dialog_->InitDir = QDir::currentPath();
    // The name shown in label1_, which ShowFileName sets on every read and save, is offered as the
    // default.
    dialog_->FileName = label1_->text();
    if (dialog_->ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return false;
    const QString path = dialog_->FileName;
    if (!WriteWhole(path, std::get<std::string>(image))) return false;
    ShowFileName(path);
    savedList_ = list_.Strings();
    // Later unsaved-changes prompts save in this form.
    inStringFileForm_ = true;
    UpdateModified();
    return true;
}

void Pnameform::SaveText() { (void)SaveTextFile(); }

// The saved copy is what the text file gives back: a string holding a CR comes
// back split, so such a list stays marked unsaved.
bool Pnameform::SaveTextFile() {
    dialog_->InitDir = QDir::currentPath();
    // No default name is set here, so the dialog keeps the FileName its last use left.
    // inStringFileForm_ is not changed by this save.
    if (dialog_->ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return false;
    const std::string text = BuildTextForm(list_.Strings());
    if (!WriteWhole(dialog_->FileName, text)) return false;
    savedList_ = ParseTextForm(text);
    UpdateModified();
    // The CR count is appended to WriteWhole's success message: with 2 such strings, the status
    // ends "But 2 of the strings hold a CR...".
    const auto withCr = std::count_if(list_.Strings().begin(), list_.Strings().end(),
                                      [](const std::string& string) { return string.find('\r') != std::string::npos; });
    if (withCr > 0) {
        SetStatus(statusLine_->text() +
                  QStringLiteral(" But %1 of the strings hold a CR, which the text form reads as a line end: read back, each of "
                                 "them splits into more strings, so the list stays marked unsaved.")
                      .arg(withCr));
    }
    return true;
}

void Pnameform::closeEvent(QCloseEvent* event) {
    // The window closes only when nothing is unsaved, the user chose Discard, or the save
    // succeeded.
    if (MayDiscardChanges()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace string_editor
