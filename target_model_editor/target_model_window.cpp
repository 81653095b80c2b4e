/*
 * Main window of the record editor. A read asks for the type list until one has been read, then
 * for a TModXYZ.dat, and loads its head into row_, which the text boxes and the four check-box
 * groups show. A box whose text differs from row_ is marked pending; a write-back copies every box
 * into a new row as one undo step. savedRow_ and the pending count decide the modified mark and
 * the question asked before a read or a close. Save builds the head from row_ and the box texts
 * and patches it into the chosen file, putting the old bytes back when writing fails.
 */
#include "target_model_window.h"

#include "clickable_label.h"
#include "edit_command.h"
#include "editor_conventions.h"
#include "file_dialog.h"
#include "leading_number.h"
#include "twips_layout.h"
#include "type_list.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

using namespace target_model;
using window_controls::SetAutoText;

namespace {

const char* const TypeListTitle = "Load the target type list first..";
// Pairs of a description and a pattern, separated by bars; "*artypes.txt" takes the name with
// either T or t.
const char* const TypeListFilter = "TMod List |*artypes.txt|All files(*.*) |*.*";
const char* const RecordTitle = "Load the TModXYZ.dat to be modified..";
const char* const RecordFilter = "TMod.dat |*o????.dat|All files|*.*";
const QString NotRead = QStringLiteral("Not read");
const QString NotSaved = QStringLiteral("Not saved");

// The size is passed, so a zero byte inside the text does not end it.
QString FromCell(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A box's state as the composition counts it; greyed stands for two of its bit.
int BoxState(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    // Reached only for a state outside the three; it counts as clear.
    return 0;
}

// The last index given to BitGroupStates: 7 for groups 0 and 1, 4 for group 2, 3 for any later
// group.
int GroupLastIndex(int group) { return group < 2 ? 7 : group == 2 ? 4 : 3; }

}  // namespace

TargetModelWindow::TargetModelWindow(window_controls::FileDialog* dialog, QWidget* parent)
    : QMainWindow(parent), dialog_(dialog), startFolder_(QDir::currentPath()) {
    // A dialog passed in is used but not owned; otherwise the window makes a Qt one and owns it.
    if (!dialog_) {
        ownedDialog_ = std::make_unique<window_controls::QtFileDialog>(this);
        dialog_ = ownedDialog_.get();
    }
    BuildWindow();
}

TargetModelWindow::~TargetModelWindow() = default;

// Every drag is accepted; dropEvent decides what a drop may be.
void TargetModelWindow::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void TargetModelWindow::dropEvent(QDropEvent* event) {
    const window_controls::DroppedPath dropped = window_controls::OneLocalPath(event->mimeData());
    event->acceptProposedAction();
    // A refused drop only shows its reason; nothing is read.
    if (!dropped.path) return statusLine_->setText(dropped.refusal);
    if (QFileInfo(*dropped.path).isDir()) {
        return statusLine_->setText(QStringLiteral("Not read: %1 is a folder; drop a TModXYZ.dat file.").arg(*dropped.path));
    }
    // A dropped file goes through Read, so unsaved edits are asked about as they are for the menu
    // command.
    Read(dropped.path);
}

// Text2 fields each have their own box, picked by the field's index; Text3 to Text6 are the value
// boxes of groups 0 to 3.
QLineEdit* TargetModelWindow::FieldBox(const RecordField& field) const {
    switch (field.box) {
    case FieldBox::Text2: return text2_[static_cast<std::size_t>(field.index)];
    case FieldBox::Text3: return groupText_[0];
    case FieldBox::Text4: return groupText_[1];
    case FieldBox::Text5: return groupText_[2];
    case FieldBox::Text6: return groupText_[3];
    }
    return nullptr;
}

void TargetModelWindow::SetStatus(const QString& text) {
    SetAutoText(label3_, text);
    // Painted at once, so steps such as "Loading..." show before control returns to the event
    // loop.
    label3_->repaint();
    statusIsError_ = false;
}

// The status label has room for a word only: the whole message goes into the
// status line.
void TargetModelWindow::ReportError(const QString& word, const QString& message) {
    SetStatus(word);
    statusIsError_ = true;
    statusLine_->setText(message);
}

// Modified means a record is read and either the row differs from the one last read or saved, or
// some box holds text not taken into the row.
void TargetModelWindow::UpdateModified() { setWindowModified(recordRead_ && (row_ != savedRow_ || pendingFields_ > 0)); }

// Marks each field whose text Enter has not put into the record, and counts them.
void TargetModelWindow::MarkPendingFields() {
    // Counted afresh on each call; the property and tooltip change only when a box's state flips,
    // so only those boxes are re-polished.
    pendingFields_ = 0;
    for (const RecordField& field : RecordFields()) {
        QLineEdit* box = FieldBox(field);
        const bool pending = recordRead_ && TextDiffersFromRecord(row_, field, box->text().toStdString());
        pendingFields_ += pending ? 1 : 0;
        if (box->property("pending").toBool() == pending) continue;
        box->setProperty("pending", pending);
        box->setToolTip(pending ? QStringLiteral("Press Enter to put it into the record") : QString());
        box->style()->unpolish(box);  // the tint follows the property
        box->style()->polish(box);
    }
    UpdateModified();
}

QString TargetModelWindow::UnsavedQuestion() const {
    // For example, 3 pending boxes give "3 typed values are".
    const QString typed =
        pendingFields_ == 1 ? QStringLiteral("1 typed value is") : QStringLiteral("%1 typed values are").arg(pendingFields_);
    if (pendingFields_ == 0) return QStringLiteral("The record has unsaved changes. Save them?");
    if (row_ == savedRow_) {
        return QStringLiteral("%1 not in the record yet: Enter in a field puts its value in. Save the record as it is?")
            .arg(typed);
    }
    return QStringLiteral(
               "The record has unsaved changes, and %1 not in it yet: Enter in a field puts its value in. "
               "Save the record?")
        .arg(typed);
}

// Save runs "Save TModXYZ.dat"; a save that is cancelled or fails keeps
// everything, and the command that asked does not go on.
bool TargetModelWindow::MayDiscardEdits() {
    // Nothing unsaved: the command goes on without asking.
    if (!isWindowModified()) return true;
    switch (dialog_->AskUnsaved(UnsavedQuestion())) {
    case window_controls::UnsavedAnswer::Save: return Save();
    case window_controls::UnsavedAnswer::Discard: return true;
    case window_controls::UnsavedAnswer::Cancel: return false;
    }
    return false;
}

void TargetModelWindow::ShowFileInTitle(const QString& path) {
    window_controls::ShowFileInTitle(this, QStringLiteral("grelmont " TOOLS_VERSION), path, true);
}

void TargetModelWindow::ReadCommand() { Read(std::nullopt); }

void TargetModelWindow::Read(const std::optional<QString>& dropped) {
    if (!MayDiscardEdits()) return;
    statusLine_->clear();
    // A read that does not happen leaves the name Save proposes as it was: the
    // file whose record is on screen, never the one that failed.
    const QString proposedBefore = dialog_->FileName;
    if (!ReadRecord(dropped)) dialog_->FileName = proposedBefore;
}

// A dropped file stands for the one the open dialog would have given.
bool TargetModelWindow::ReadRecord(const std::optional<QString>& dropped) {
    // The type list is asked for only until one has been read. A cancelled or failed list leaves
    // namesRead_ false, so the next read asks again, and the record is still read without it.
    if (!namesRead_) namesRead_ = LoadTypeList();

    // Title, folder and filter are set after the type-list dialog, which changed the title and
    // filter.
    dialog_->Title = RecordTitle;
    dialog_->InitDir = startFolder_;
    dialog_->Filter = RecordFilter;
    if (dropped) {
        dialog_->FileName = *dropped;
    } else {
        dialog_->FileName.clear();
        // Only an undropped read shows the open dialog; cancelling it reads nothing.
        if (dialog_->ShowOpen() == window_controls::DialogOutcome::Cancelled) return false;
    }
    if (dialog_->FileName.isEmpty()) return false;
    const QString path = dialog_->FileName;

    SetStatus(QStringLiteral("Finding the table..."));
    RecordRow row;
    // ReadRecordFile has already reported the failure; the record on screen stays.
    if (!ReadRecordFile(path, row)) return false;

    window_controls::SetAutoTextWithTip(label2_, path);
    // The three characters before ".dat": ".../TMod123.dat" gives right(7) "123.dat", then left(3)
    // "123".
    SetAutoText(label15_, path.right(7).left(3));
    label12_->setText(QString::number(StartLocation));
    SetStatus(QStringLiteral("Loading..."));
    // The read and saved rows start equal, so the window is not modified.
    row_ = row;
    savedRow_ = row;
    recordRead_ = true;
    undoStack_.clear();  // a read starts a fresh history
    SetStatus(QStringLiteral("Ready"));
    DisplayRecord();
    // Uses the number just put into label15_, so it comes after that label is set.
    SelectTypeFromFileNumber();
    ShowFileInTitle(path);
    return true;
}

bool TargetModelWindow::LoadTypeList() {
    dialog_->Title = TypeListTitle;
    dialog_->Filter = TypeListFilter;
    dialog_->FileName = QStringLiteral("Tartypes.txt");
    // A cancelled dialog or an empty name keeps any list already read.
    if (dialog_->ShowOpen() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return false;

    QFile file(dialog_->FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportError(NotRead, QStringLiteral("Could not read the type list %1: %2").arg(dialog_->FileName, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ReportError(NotRead, QStringLiteral("Could not read the type list %1: %2").arg(dialog_->FileName, file.errorString()));
        return false;
    }
    // Each byte becomes one character through Latin-1, so every name shows, whatever its bytes.
    names_ = ParseTypeList(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    list1_->clear();
    for (const std::string& name : names_) {
        list1_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    return true;
}

bool TargetModelWindow::ReadRecordFile(const QString& path, RecordRow& row) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportError(NotRead, QStringLiteral("Could not open %1: %2").arg(path, file.errorString()));
        return false;
    }
    // Only the head is read; a longer file's remaining bytes are not looked at.
    const QByteArray head = file.read(FileHeadLength);
    if (file.error() != QFileDevice::NoError) {
        ReportError(NotRead, QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
        return false;
    }
    // A shorter file is refused with its length; an empty file reports 0 bytes.
    if (head.size() < FileHeadLength) {
        ReportError(NotRead, QStringLiteral("Could not read %1: it is %2 bytes long, a target model file holds at least %3.")
                                 .arg(path)
                                 .arg(head.size())
                                 .arg(FileHeadLength));
        return false;
    }
    row = RecordRowFromFileHead(std::string_view(head.constData(), FileHeadLength));
    return true;
}

// The XYZ of TModXYZ.dat names the record's type: its line in the type list.
void TargetModelWindow::SelectTypeFromFileNumber() {
    // For "007", floor gives 7 and row 7 of the list is chosen. A number that is negative or not
    // below the list's count clears the selection and the type name.
    const double number = std::floor(common::LeadingNumberOrZero(label15_->text().toStdString()));
    if (number >= 0 && number < list1_->count()) {
        list1_->setCurrentRow(static_cast<int>(number));
        window_controls::SetAutoTextWithTip(label1_, list1_->currentItem()->text());
    } else {
        list1_->setCurrentRow(-1);
        window_controls::SetAutoTextWithTip(label1_, QString());
    }
}

// A negative index, meaning no selection, shows an empty label.
void TargetModelWindow::ShowTypeIndex(int index) { SetAutoText(label14_, index >= 0 ? QString::number(index) : QString()); }

void TargetModelWindow::DisplayRecord() {
    // Stops ComposeGroup calls made while the boxes are being set from writing back into row_.
    doChange_ = false;
    const QString firstName = names_.empty() ? QString() : QString::fromLatin1(names_.front().c_str());
    SetAutoText(label9_, QStringLiteral(" 1:") + firstName);
    for (const RecordField& field : RecordFields()) {
        FieldBox(field)->setText(FromCell(FieldDisplayText(row_, field)));
    }
    // Group g takes its state from cell 34 + g of the row.
    for (int g = 0; g < GroupCount; ++g) ShowBitGroup(g, row_[static_cast<std::size_t>(34 + g)]);

    // Record row 1 starts at StartLocation; its first and last byte offsets in
    // low, middle and high bytes.
    const int first = StartLocation - 1;
    const int last = first + RecordLength - 1;
    // Each offset is split into base-256 digits: an offset of 70000 gives 112, 17 and 1, since
    // 1·65536 + 17·256 + 112 = 70000.
    const std::array<int, 7> values = {StartLocation, first % 256,      first / 256 % 256, first / 65536,
                                       last % 256,    last / 256 % 256, last / 65536};
    for (std::size_t i = 0; i < values.size(); ++i) label11_[i]->setText(QString::number(values[i]));
    // Write-backs are allowed again, and the pending marks are recounted now that the boxes show
    // the row.
    doChange_ = true;
    MarkPendingFields();
}

// Sets the boxes from the cell; a quotient of 2 or more in the top box (a byte
// too wide for the group, or no byte at all) shows as the greyed state.
void TargetModelWindow::ShowBitGroup(int group, const std::string& cell) {
    const std::vector<int> states = BitGroupStates(cell, GroupLastIndex(group));
    const std::vector<QCheckBox*>& boxes = checks_[static_cast<std::size_t>(group)];
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool greyed = states[i] >= 2;
        // Only a greyed box is made tristate, so a click on an ordinary box switches it between on
        // and off.
        boxes[i]->setTristate(greyed);
        boxes[i]->setCheckState(greyed ? Qt::PartiallyChecked : states[i] == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

void TargetModelWindow::ComposeGroup(int group) {
    std::vector<int> states;
    // States are taken in box order, the order BitGroupStates gives them in.
    for (const QCheckBox* box : checks_[static_cast<std::size_t>(group)]) states.push_back(BoxState(box));
    const int value = ComposeBitStates(states);
    groupText_[static_cast<std::size_t>(group)]->setText(QString::number(value));

    // A calibre means the target is armed.
    QCheckBox* armed = checks_[0][5];
    // A calibre above zero forces box 5 of group 0 on and recomposes group 0. The write-back
    // inside that call reads both group texts, so the write-back that follows here finds the row
    // unchanged and adds no second step.
    if (group == 3 && value > 0 && armed->checkState() != Qt::Checked) {
        armed->setTristate(false);
        armed->setCheckState(Qt::Checked);
        ComposeGroup(0);
    }
    if (doChange_) WriteBack();
}

// A write-back that changes the row is one step of the history. Undo and redo
// show the row they put back; the first redo finds the panel showing it already.
void TargetModelWindow::WriteBack() {
    // Every box's text is written into a copy, so a field that fails to go in leaves row_ as it
    // was.
    RecordRow written = row_;
    for (const RecordField& field : RecordFields()) {
        WriteBackField(written, field, FieldBox(field)->text().toStdString());
    }
    // No change means no history step, though the pending marks are still refreshed.
    if (written == row_) return MarkPendingFields();
    // The step holds the row before and after; its callback sets row_, redisplays unless the panel
    // already shows that row, and remarks pending boxes.
    undoStack_.push(new window_controls::EditCommand<RecordRow>(row_, written, [this](const RecordRow& row, bool alreadyShown) {
        row_ = row;
        if (!alreadyShown) DisplayRecord();
        MarkPendingFields();
    }));
}

void TargetModelWindow::ShowUnits(int index) {
    // All three labels are hidden first; they show only for a field with a units display whose
    // text is a whole number.
    for (QLabel* label : {label18_, feet_, label3dz_}) label->hide();
    if (!HasUnitsDisplay(index)) return;
    const std::optional<double> value = common::ReadWholeNumber(text2_[static_cast<std::size_t>(index)]->text().toStdString());
    if (!value) return;
    SetAutoText(feet_, QString::fromStdString(FeetText(*value)));
    SetAutoText(label3dz_, QString::fromStdString(ModelPointsText(*value)));
    SetAutoText(label18_, label4_[static_cast<std::size_t>(index)]->text());
    for (QLabel* label : {label18_, feet_, label3dz_}) label->show();
}

// The result matters only to MayDiscardEdits; the menu command drops it.
void TargetModelWindow::SaveCommand() { (void)Save(); }

bool TargetModelWindow::Save() {
    if (!recordRead_) {
        ReportError(NotSaved, QStringLiteral("Nothing to save: read a TModXYZ.dat file first."));
        return false;
    }
    const std::variant<FileHead, SaveRefusal> head =
        BuildFileHead(row_, [this](const RecordField& field) { return FieldBox(field)->text().toStdString(); });
    if (const auto* refusal = std::get_if<SaveRefusal>(&head)) {
        ReportError(NotSaved, QString::fromStdString(refusal->reason));
        return false;
    }

    dialog_->InitDir = startFolder_;
    if (dialog_->ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return false;
    const QString path = dialog_->FileName;

    // PatchFile reports its own failure; the saved row and title stay as they were.
    if (!PatchFile(path, std::get<FileHead>(head))) return false;
    // A save that succeeds replaces an earlier error word with Ready.
    if (statusIsError_) SetStatus(QStringLiteral("Ready"));
    QString report = QStringLiteral("Saved %1 bytes to %2.").arg(FileHeadLength).arg(path);
    if (pendingFields_ > 0) {
        report += pendingFields_ == 1 ? QStringLiteral(" 1 typed value was not taken")
                                      : QStringLiteral(" %1 typed values were not taken").arg(pendingFields_);
        report += QStringLiteral(": press Enter in a field to put its value into the record.");
    }
    statusLine_->setText(report);
    // Pending boxes keep the window marked modified after this.
    savedRow_ = row_;
    ShowFileInTitle(path);
    UpdateModified();
    return true;
}

namespace {

// Writes the bytes at offset 0 and flushes them to the device.
bool WriteHeadAndFlush(QFile& file, const QByteArray& bytes, qint64& written) {
    // Cleared so that the strerror text PatchFile shows afterwards comes from this seek, write or
    // flush.
    errno = 0;
    // A failed seek gives -1, as a failed write does.
    written = file.seek(0) ? file.write(bytes) : -1;
    // True only when every byte was written and fsync flushed them.
    return written == bytes.size() && ::fsync(file.handle()) == 0;
}

}  // namespace

// A patch in place: open without truncating, one unbuffered write of the header
// and the record bytes, flushed to the device; the rest of the file is never
// touched, so its length, permissions and hard links stay. A write or flush
// that fails puts back what it overwrote (or removes a file it created), and
// says whether that worked.
bool TargetModelWindow::PatchFile(const QString& path, const FileHead& head) {
    // Checked before opening, since a ReadWrite open creates a file that is missing.
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        ReportError(NotSaved, QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
        return false;
    }
    // A device or pipe cannot be sought back to offset 0.
    if (file.isSequential()) {
        ReportError(NotSaved, QStringLiteral("Could not save %1: it is a device or a pipe, not a file whose bytes can be "
                                             "patched in place.")
                                  .arg(path));
        return false;
    }
    // The old length and first bytes are kept for putting back; for a new file they are 0 and
    // empty.
    const qint64 originalSize = file.size();
    const QByteArray original = file.read(FileHeadLength);
    if (file.error() != QFileDevice::NoError) {
        ReportError(NotSaved, QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
        return false;
    }
    qint64 written = 0;
    const QByteArray bytes(reinterpret_cast<const char*>(head.data()), FileHeadLength);
    if (WriteHeadAndFlush(file, bytes, written)) return true;

    // Taken before later calls can change errno.
    const QString cause = QString::fromLocal8Bit(std::strerror(errno));
    QString reason;
    // Three cases: the seek or write failed outright, the write stopped short, or every byte went
    // out but fsync failed.
    if (written < 0) {
        reason = file.errorString();
    } else if (written < FileHeadLength) {
        reason = QStringLiteral("only %1 of %2 bytes could be written (%3)").arg(written).arg(FileHeadLength).arg(cause);
    } else {
        reason = QStringLiteral("the bytes could not be flushed to the disk (%1)").arg(cause);
    }
    // Only the bytes the write reached need putting back.
    qint64 restored = 0;
    // A file that did not exist is removed, and one nothing reached is left alone. Otherwise the
    // overwritten bytes go back and the file is cut to its old length, which undoes any growth of
    // a file shorter than the head, then flushed.
    const bool rolledBack = !existed       ? file.remove()
                            : written <= 0 ? true
                                           : WriteHeadAndFlush(file, original.left(written), restored) &&
                                                 file.resize(originalSize) && ::fsync(file.handle()) == 0;
    ReportError(NotSaved, rolledBack ? QStringLiteral("Could not save %1: %2. The file is as it was.").arg(path, reason)
                                     : QStringLiteral("Could not save %1: %2. Putting back what was there failed too, so %1 "
                                                      "may now hold the new header and record only in part.")
                                           .arg(path, reason));
    return false;
}

void TargetModelWindow::closeEvent(QCloseEvent* event) {
    // The window closes only when nothing is unsaved, or when the user discards or saves
    // successfully.
    if (MayDiscardEdits()) {
        event->accept();
    } else {
        event->ignore();
    }
}
