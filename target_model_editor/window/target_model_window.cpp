#include "target_model_window.h"

#include "clickable_label.h"
#include "editor_conventions.h"
#include "file_dialog.h"
#include "file_names.h"
#include "folder_table.h"
#include "leading_number.h"
#include "record_compare_window.h"
#include "target_model_files.h"
#include "twips_layout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

#include <cmath>

using namespace target_model;
using window_controls::SetAutoText;

namespace {

const char* const TypeListTitle = "Load the target type list first..";
const char* const TypeListFilter = "TMod List |*artypes.txt|All files(*.*) |*.*";
const char* const RecordTitle = "Load the TModXYZ.dat to be modified..";
const char* const RecordFileFilter = "TMod.dat |*o????.dat|All files|*.*";
const QString NotRead = QStringLiteral("Not read");
const QString NotSaved = QStringLiteral("Not saved");
const QString Program = QStringLiteral("grelmont " TOOLS_VERSION);

QString FromCell(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A box's state as the composition counts it; greyed stands for two of its bit.
int BoxState(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    return 0;
}

int GroupLastIndex(int group) { return group < 2 ? 7 : group == 2 ? 4 : 3; }

QStringList ChangedFieldNames(const RecordRow& before, const RecordRow& after) {
    QStringList names;
    for (const RecordField& field : RecordFields()) {
        if (FieldDisplayText(before, field) != FieldDisplayText(after, field)) names << QLatin1String(field.name);
    }
    return names;
}

}  // namespace

TargetModelWindow::TargetModelWindow(window_controls::FileDialog* dialog, QWidget* parent)
    : QMainWindow(parent), dialog_(dialog), startFolder_(QDir::currentPath()) {
    if (!dialog_) {
        ownedDialog_ = std::make_unique<window_controls::QtFileDialog>(this);
        dialog_ = ownedDialog_.get();
    }
    BuildWindow();
    BuildMenus();
    ConnectDocument();
    ConnectCommands();
    ConnectFields();
}

TargetModelWindow::~TargetModelWindow() = default;

QLineEdit* TargetModelWindow::FieldBox(const RecordField& field) const {
    switch (field.box) {
    case FieldBox::Text2: return fields_[static_cast<std::size_t>(field.index)];
    case FieldBox::Text3: return bitBytes_[0];
    case FieldBox::Text4: return bitBytes_[1];
    case FieldBox::Text5: return bitBytes_[2];
    case FieldBox::Text6: return bitBytes_[3];
    }
    return nullptr;
}

// ---- the document shown --------------------------------------------------------

void TargetModelWindow::ConnectDocument() {
    connect(&document_, &RecordDocument::stateChanged, this, [this] { setWindowModified(document_.IsModified()); });
    connect(&document_, &RecordDocument::saved, this, [this](const QString& path) {
        if (folderTable_) folderTable_->RereadFile(path);
        if (comparison_) comparison_->FilesSaved({path});
    });
    // Undo and redo show the row they put back; a write-back's own step is shown already.
    connect(&document_, &RecordDocument::rowChanged, this, [this](bool shown) {
        if (!shown) DisplayRecord();
        MarkPendingFields();
    });
    connect(&document_, &RecordDocument::takenIn, this, &TargetModelWindow::ShowTakenIn);
}

// Values a file brought into the record replace those shown, but never text
// typed into a field and not yet put into the record.
void TargetModelWindow::ShowTakenIn(const RecordRow& before) {
    doChange_ = false;
    const RecordRow& row = document_.Row();
    for (const RecordField& field : RecordFields()) {
        const std::string shown = FieldDisplayText(before, field);
        QLineEdit* box = FieldBox(field);
        if (FieldDisplayText(row, field) == shown || box->text().toStdString() != shown) continue;
        box->setText(FromCell(FieldDisplayText(row, field)));
        if (field.box != target_model::FieldBox::Text2)
            ShowBitGroup(field.column - 34, row[static_cast<std::size_t>(field.column)]);
    }
    doChange_ = true;
    MarkPendingFields();
}

void TargetModelWindow::SetStatus(const QString& text) {
    SetAutoText(statusWord_, text);
    statusWord_->repaint();
    statusIsError_ = false;
}

// The status label has room for a word only: the whole message goes into the
// status line.
void TargetModelWindow::ReportError(const QString& word, const QString& message) {
    SetStatus(word);
    statusIsError_ = true;
    statusLine_->setText(message);
}

// Marks each field whose text Enter has not put into the record, and counts them.
void TargetModelWindow::MarkPendingFields() {
    int pendingFields = 0;
    for (const RecordField& field : RecordFields()) {
        QLineEdit* box = FieldBox(field);
        const bool pending = document_.HasRecord() && TextDiffersFromRecord(document_.Row(), field, box->text().toStdString());
        pendingFields += pending ? 1 : 0;
        if (box->property("pending").toBool() == pending) continue;
        box->setProperty("pending", pending);
        box->setToolTip(pending ? QStringLiteral("Press Enter to put it into the record") : QString());
        box->style()->unpolish(box);  // the tint follows the property
        box->style()->polish(box);
    }
    document_.SetPendingFields(pendingFields);
}

void TargetModelWindow::DisplayRecord() {
    doChange_ = false;
    const std::vector<std::string>& names = document_.TypeNames();
    const QString firstName = names.empty() ? QString() : QString::fromLatin1(names.front().c_str());
    SetAutoText(rowLabel_, QStringLiteral(" 1:") + firstName);
    for (const RecordField& field : RecordFields()) {
        FieldBox(field)->setText(FromCell(FieldDisplayText(document_.Row(), field)));
    }
    for (int g = 0; g < GroupCount; ++g) ShowBitGroup(g, document_.Row()[static_cast<std::size_t>(34 + g)]);

    // Record row 1 starts at StartLocation; its first and last byte offsets in
    // low, middle and high bytes.
    const int first = StartLocation - 1;
    const int last = first + RecordLength - 1;
    const std::array<int, 7> values = {StartLocation, first % 256,      first / 256 % 256, first / 65536,
                                       last % 256,    last / 256 % 256, last / 65536};
    for (std::size_t i = 0; i < values.size(); ++i) positions_[i]->setText(QString::number(values[i]));
    doChange_ = true;
    MarkPendingFields();
}

// Sets the boxes from the cell; a quotient of 2 or more in the top box (a byte
// too wide for the group, or no byte at all) shows as the greyed state.
void TargetModelWindow::ShowBitGroup(int group, const std::string& cell) {
    const std::vector<int> states = BitGroupStates(cell, GroupLastIndex(group));
    const std::vector<QCheckBox*>& boxes = bitBoxes_[static_cast<std::size_t>(group)];
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool greyed = states[i] >= 2;
        boxes[i]->setTristate(greyed);
        boxes[i]->setCheckState(greyed ? Qt::PartiallyChecked : states[i] == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

// ---- Read and Save -------------------------------------------------------------

void TargetModelWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    window_controls::AddButtonAction(this, file, readButton_, "ReadRecord", QStringLiteral("&Read TModXYZ.dat…"),
                                     QKeySequence(Qt::CTRL | Qt::Key_O));
    window_controls::AddButtonAction(this, file, saveButton_, "SaveRecord", QStringLiteral("&Save TModXYZ.dat…"),
                                     QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    window_controls::AddMenuAction(this, file, "OpenFolderTable", QStringLiteral("Open the folder as a &table…"),
                                   {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { OpenFolderTable(); });
    window_controls::AddMenuAction(this, file, "CompareFolders", QStringLiteral("&Compare folders…"), {},
                                   [this] { CompareFolders(); });
    file->addSeparator();
    window_controls::AddQuitAction(this, file);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    window_controls::AddUndoActions(this, edit, &document_.History());
}

// A table with unsaved changes is only brought up; otherwise it shows the
// folder of the record on screen, or, with none read, the folder it shows or
// one the user chooses.
void TargetModelWindow::OpenFolderTable() {
    if (!folderTable_) {
        folderTable_ = new target_model::FolderTableWindow(*dialog_, this);
        connect(folderTable_, &target_model::FolderTableWindow::openRecord, this, [this](const QString& path) {
            raise();
            activateWindow();
            ReadFile(path);
        });
        connect(folderTable_, &target_model::FolderTableWindow::compareFolders, this,
                [this] { CompareFoldersAskedBy(folderTable_); });
        // A file the table saved is shown as it is now, unless the window has changes of its own.
        connect(&folderTable_->Document(), &RecordTableDocument::saved, this, [this](const QStringList& paths) {
            for (const QString& path : paths) document_.TakeIn(path);
            if (comparison_) comparison_->FilesSaved(paths);
        });
    }
    if (!folderTable_->isWindowModified() || folderTable_->Document().Folder().isEmpty()) {
        QString folder = document_.HasRecord() ? QFileInfo(document_.Path()).absolutePath() : folderTable_->Document().Folder();
        if (folder.isEmpty()) {
            const window_controls::KeepDialogSettings kept(*dialog_);
            dialog_->Title = QStringLiteral("Choose a folder of TModXYZ.dat files");
            dialog_->InitDir = startFolder_;
            if (dialog_->ShowFolder() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return;
            folder = dialog_->FileName;
        }
        folderTable_->OpenFolder(folder, document_.NamesRead() ? std::optional(document_.TypeNames()) : std::nullopt);
    }
    folderTable_->show();
    folderTable_->raise();
    folderTable_->activateWindow();
}

void TargetModelWindow::CompareFolders() { CompareFoldersAskedBy(this); }

// The folder questions belong to the window whose menu asked for them.
void TargetModelWindow::CompareFoldersAskedBy(QWidget* asking) {
    QStringList folders;
    for (const QString& title : {QStringLiteral("Choose the original folder"), QStringLiteral("Choose a mod folder")}) {
        const window_controls::KeepDialogSettings kept(*dialog_);
        dialog_->Owner = asking;
        dialog_->Title = title;
        dialog_->InitDir = folders.isEmpty() ? startFolder_ : file_access::FolderOf(folders.front());
        if (dialog_->ShowFolder() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return;
        folders << dialog_->FileName;
    }
    OpenComparison(folders);
}

bool TargetModelWindow::OpenComparison(const QStringList& folders) {
    if (!comparison_) {
        comparison_ = new target_model::RecordCompareWindow(*dialog_, this);
        // Shown alone, the comparison is the program: closing it ends it.
        connect(comparison_, &target_model::RecordCompareWindow::closed, this, [this] {
            if (comparisonAlone_ && !isVisible()) QCoreApplication::quit();
        });
    }
    if (comparison_->isVisible() && !comparison_->MayDiscardChoices()) return false;
    if (const std::optional<QString> failure = comparison_->Open(folders)) {
        ReportError(NotRead, *failure);
        return false;
    }
    comparison_->show();
    comparison_->raise();
    comparison_->activateWindow();
    return true;
}

bool TargetModelWindow::ShownAtStart(const QMap<QString, QString>& options) const {
    return !options.contains(QStringLiteral("compare"));
}

void TargetModelWindow::StartWith(const QMap<QString, QString>& options, const QStringList& paths) {
    if (!options.contains(QStringLiteral("compare"))) return;
    // A comparison that cannot be opened leaves the record window, which says why.
    comparisonAlone_ = !isVisible();
    if (!OpenComparison(QStringList{QDir::current().absoluteFilePath(options.value(QStringLiteral("compare")))} + paths)) show();
}

void TargetModelWindow::ConnectCommands() {
    connect(readButton_, &QPushButton::clicked, this, &TargetModelWindow::ReadCommand);
    connect(saveButton_, &QPushButton::clicked, this, &TargetModelWindow::SaveCommand);
    connect(typeList_, &QListWidget::currentRowChanged, this, &TargetModelWindow::ShowTypeIndex);
}

void TargetModelWindow::ReadCommand() { Read(std::nullopt); }

void TargetModelWindow::ReadFile(const QString& path) { Read(path); }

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
    if (!document_.NamesRead()) {
        if (dropped) {
            LoadTypeListBeside(*dropped);
        } else {
            LoadTypeList();
        }
    }

    dialog_->Title = RecordTitle;
    dialog_->InitDir = startFolder_;
    dialog_->Filter = RecordFileFilter;
    if (dropped) {
        dialog_->FileName = *dropped;
    } else {
        dialog_->FileName.clear();
        if (dialog_->ShowOpen() == window_controls::DialogOutcome::Cancelled) return false;
    }
    if (dialog_->FileName.isEmpty()) return false;
    const QString path = dialog_->FileName;

    SetStatus(QStringLiteral("Finding the table..."));
    if (const std::optional<file_access::FileError> error = document_.Read(path)) {
        ReportError(NotRead, error->message);
        return false;
    }
    window_controls::SetAutoTextWithTip(filePath_, path);
    SetAutoText(fileNumber_, path.right(7).left(3));
    startLocation_->setText(QString::number(StartLocation));
    SetStatus(QStringLiteral("Loading..."));
    SetStatus(QStringLiteral("Ready"));
    DisplayRecord();
    SelectTypeFromFileNumber();
    window_controls::ShowFileInTitle(this, Program, path, true);
    return true;
}

// A cancelled or unreadable list stays unread, and the next Read asks again.
void TargetModelWindow::LoadTypeList() {
    dialog_->Title = TypeListTitle;
    dialog_->Filter = TypeListFilter;
    dialog_->FileName = QStringLiteral("Tartypes.txt");
    if (dialog_->ShowOpen() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return;
    ReadTypeList(dialog_->FileName);
}

void TargetModelWindow::ReadTypeList(const QString& path) {
    if (const std::optional<file_access::FileError> error = document_.ReadTypeList(path)) {
        return ReportError(NotRead, error->message);
    }
    typeList_->clear();
    for (const std::string& name : document_.TypeNames()) {
        typeList_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
}

// A record that comes without the dialog brings its own folder's type list,
// whatever the letter case of its name; only without one is the user asked,
// starting in that folder.
void TargetModelWindow::LoadTypeListBeside(const QString& recordPath) {
    const QString folder = QFileInfo(recordPath).absolutePath();
    if (const std::optional<QString> found = FindTypeList(folder)) return ReadTypeList(*found);
    dialog_->InitDir = folder;
    LoadTypeList();
}

// The XYZ of TModXYZ.dat names the record's type: its line in the type list.
void TargetModelWindow::SelectTypeFromFileNumber() {
    const double number = std::floor(common::LeadingNumberOrZero(fileNumber_->text().toStdString()));
    if (number >= 0 && number < typeList_->count()) {
        typeList_->setCurrentRow(static_cast<int>(number));
        window_controls::SetAutoTextWithTip(typeName_, typeList_->currentItem()->text());
    } else {
        typeList_->setCurrentRow(-1);
        window_controls::SetAutoTextWithTip(typeName_, QString());
    }
}

void TargetModelWindow::ShowTypeIndex(int index) { SetAutoText(typeIndex_, index >= 0 ? QString::number(index) : QString()); }

void TargetModelWindow::SaveCommand() { (void)Save(); }

bool TargetModelWindow::Save() {
    if (!document_.HasRecord()) {
        ReportError(NotSaved, QStringLiteral("Nothing to save: read a TModXYZ.dat file first."));
        return false;
    }
    const std::variant<FileHead, SaveRefusal> head =
        document_.CheckSave([this](const RecordField& field) { return FieldBox(field)->text().toStdString(); });
    if (const auto* refusal = std::get_if<SaveRefusal>(&head)) {
        ReportError(NotSaved, QString::fromStdString(refusal->reason));
        return false;
    }

    // The file the record came from, whatever another command left in the dialog.
    dialog_->FileName = document_.Path();
    dialog_->InitDir = startFolder_;
    if (dialog_->ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return false;
    const QString path = dialog_->FileName;

    const RecordRow before = document_.Row();
    if (const std::optional<file_access::FileError> error = document_.Save(path)) {
        ReportError(NotSaved, error->message);
        return false;
    }
    if (statusIsError_) SetStatus(QStringLiteral("Ready"));
    QString report = QStringLiteral("Saved %1 bytes to %2.").arg(FileHeadLength).arg(path);
    if (const QStringList taken = ChangedFieldNames(before, document_.Row()); !taken.isEmpty()) {
        report += QStringLiteral(" The file's own changes to %1 since it was read are kept and shown.").arg(taken.join(", "));
    }
    if (const int pending = document_.PendingFields(); pending > 0) {
        report += pending == 1 ? QStringLiteral(" 1 typed value was not taken")
                               : QStringLiteral(" %1 typed values were not taken").arg(pending);
        report += QStringLiteral(": press Enter in a field to put its value into the record.");
    }
    statusLine_->setText(report);
    window_controls::ShowFileInTitle(this, Program, path, true);
    return true;
}

// ---- unsaved changes, closing and drops ------------------------------------------

QString TargetModelWindow::UnsavedQuestion() const {
    const int pending = document_.PendingFields();
    const QString typed = pending == 1 ? QStringLiteral("1 typed value is") : QStringLiteral("%1 typed values are").arg(pending);
    if (pending == 0) return QStringLiteral("The record has unsaved changes. Save them?");
    if (document_.RowIsSaved()) {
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
    if (!isWindowModified()) return true;
    switch (dialog_->AskUnsaved(UnsavedQuestion())) {
    case window_controls::UnsavedAnswer::Save: return Save();
    case window_controls::UnsavedAnswer::Discard: return true;
    case window_controls::UnsavedAnswer::Cancel: return false;
    }
    return false;
}

// The record table goes with the window, after its own question.
void TargetModelWindow::closeEvent(QCloseEvent* event) {
    const auto closes = [](QWidget* window) { return !window || !window->isVisible() || window->close(); };
    if (closes(folderTable_) && closes(comparison_) && MayDiscardEdits()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TargetModelWindow::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void TargetModelWindow::dropEvent(QDropEvent* event) {
    const window_controls::DroppedPath dropped = window_controls::OneLocalPath(event->mimeData());
    event->acceptProposedAction();
    if (!dropped.path) return statusLine_->setText(dropped.refusal);
    OpenPath(*dropped.path);
}

void TargetModelWindow::OpenPath(const QString& path) {
    if (QFileInfo(path).isDir()) {
        return statusLine_->setText(QStringLiteral("Not read: %1 is a folder; drop a TModXYZ.dat file.").arg(path));
    }
    Read(path);
}

// ---- fields, bit boxes and the units display -------------------------------------

void TargetModelWindow::ConnectFields() {
    for (const RecordField& field : RecordFields()) {
        // The display marks the fields once it has filled them all.
        connect(FieldBox(field), &QLineEdit::textChanged, this, [this] {
            if (doChange_) MarkPendingFields();
        });
        if (field.box != target_model::FieldBox::Text2) continue;
        const auto i = static_cast<std::size_t>(field.index);
        connect(fields_[i], &QLineEdit::returnPressed, this, &TargetModelWindow::WriteBack);
        connect(captions_[i], &window_controls::ClickableLabel::clicked, this, [this, i] { ShowUnits(static_cast<int>(i)); });
    }
    for (int g = 0; g < GroupCount; ++g) {
        for (QCheckBox* box : bitBoxes_[static_cast<std::size_t>(g)]) {
            connect(box, &QCheckBox::clicked, this, [this, g, box] {
                box->setTristate(false);  // a greyed box leaves that state once clicked
                ComposeGroup(g);
            });
        }
    }
}

void TargetModelWindow::ComposeGroup(int group) {
    std::vector<int> states;
    for (const QCheckBox* box : bitBoxes_[static_cast<std::size_t>(group)]) states.push_back(BoxState(box));
    const int value = ComposeBitStates(states);
    bitBytes_[static_cast<std::size_t>(group)]->setText(QString::number(value));

    // A calibre means the target is armed.
    QCheckBox* armed = bitBoxes_[0][5];
    if (group == 3 && value > 0 && armed->checkState() != Qt::Checked) {
        armed->setTristate(false);
        armed->setCheckState(Qt::Checked);
        ComposeGroup(0);
    }
    if (doChange_) WriteBack();
}

// Every field goes into the row; a row that changes is one step of the history.
void TargetModelWindow::WriteBack() {
    RecordRow written = document_.Row();
    for (const RecordField& field : RecordFields()) {
        WriteBackField(written, field, FieldBox(field)->text().toStdString());
    }
    if (written == document_.Row()) return MarkPendingFields();
    document_.WriteBack(written);
}

void TargetModelWindow::ShowUnits(int index) {
    for (QLabel* label : {unitsCaption_, feet_, modelPoints_}) label->hide();
    if (!HasUnitsDisplay(index)) return;
    const std::optional<double> value = common::ReadWholeNumber(fields_[static_cast<std::size_t>(index)]->text().toStdString());
    if (!value) return;
    SetAutoText(feet_, QString::fromStdString(FeetText(*value)));
    SetAutoText(modelPoints_, QString::fromStdString(ModelPointsText(*value)));
    SetAutoText(unitsCaption_, captions_[static_cast<std::size_t>(index)]->text());
    for (QLabel* label : {unitsCaption_, feet_, modelPoints_}) label->show();
}
