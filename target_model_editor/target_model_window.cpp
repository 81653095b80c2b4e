#include "target_model_window.h"

#include "clickable_label.h"
#include "edit_command.h"
#include "editor_conventions.h"
#include "file_dialog.h"
#include "leading_number.h"
#include "plain_labels.h"
#include "twips_layout.h"
#include "type_list.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include <cerrno>
#include <cmath>
#include <cstring>

using namespace target_model;
using window_controls::MoveTwips;
using window_controls::PlaceCaptionTwips;
using window_controls::PlaceTwips;
using window_controls::SetAutoText;

namespace {

const char* const TypeListTitle = "Load the target type list first..";
const char* const TypeListFilter = "TMod List |*artypes.txt|All files(*.*) |*.*";
const char* const RecordTitle = "Load the TModXYZ.dat to be modified..";
const char* const RecordFilter = "TMod.dat |*o????.dat|All files|*.*";
const QString NotRead = QStringLiteral("Not read");
const QString NotSaved = QStringLiteral("Not saved");

struct BoxPlace {
    const char* caption;
    int left, top, width, height;
};

// The four bit-set groups, box i of a group standing for bit i.
const std::array<std::vector<BoxPlace>, 4> GroupBoxes = {{
    {{"Target Non/Any", 630, 960, 1485, 285},
     {"Short bridge", 630, 1245, 1485, 285},
     {"Bomber", 630, 1530, 1485, 285},
     {"Airfield", 630, 1815, 1485, 285},
     {"Moving", 2130, 960, 1215, 285},
     {"Armed", 2130, 1245, 1215, 285},
     {"Longbridge", 2130, 1530, 1215, 285},
     {"Do not set", 2130, 1815, 1215, 285}},
    {{"Radar (0/1)", 2760, 2370, 1155, 285},
     {"British", 150, 2700, 1155, 285},
     {"USA", 1410, 2700, 1155, 285},
     {"German", 2760, 2700, 1155, 285},
     {"1940", 120, 3030, 675, 285},
     {"1943", 1000, 3030, 675, 285},
     {"1944", 1880, 3030, 675, 285},
     {"1945", 2760, 3030, 675, 285}},
    {{"Ship", 1260, 3960, 1215, 255},
     {"Tank", 2670, 3960, 1215, 255},
     {"Rail vehicle", 90, 4290, 1365, 255},
     {"Road vehicle", 1260, 4290, 1275, 255},
     {"Destroyer turret", 2670, 4290, 1395, 255}},
    {{"Pistol/Light AAA(0/1)", 630, 4950, 1815, 285},
     {"Destroyer AAA(2)", 2580, 4950, 1545, 285},
     {"Heavy AAA(4)", 630, 5190, 1605, 285},
     {"Tank Gun (8)", 2580, 5190, 1545, 285}},
}};

struct GroupPlace {
    const char* labelName;
    const char* caption;
    int labelLeft, labelTop, labelWidth;
    const char* textName;
    int textLeft, textTop;
};

const std::array<GroupPlace, 4> GroupPlaces = {{
    {"Label8", "34: Target type combinations", 90, 600, 2115, "Text3", 120, 990},
    {"Label7", "35: Radar/Nat/Year", 120, 2250, 1560, "Text4", 1800, 2250},
    {"Label6", "36: Moving ground object type 0, 1, 2, 4, 8 or 16", 120, 3630, 3480, "Text5", 120, 3960},
    {"Label5", "37: Armament calibre (if armed is set)", 120, 4620, 2640, "Text6", 120, 4980},
}};

QString Indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(name).arg(index); }

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// A label that sizes itself to its text, as the status and name labels do.
QLabel* MakeAutoLabel(QWidget* parent, const QString& name, int left, int top) {
    QLabel* label = MakeLabel(parent, name);
    MoveTwips(label, left, top);
    label->adjustSize();
    return label;
}

QString FromCell(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString Text2Caption(int index) {
    for (const RecordField& field : RecordFields()) {
        if (field.box == FieldBox::Text2 && field.index == index) return QString::fromLatin1(field.caption);
    }
    return {};
}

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

}  // namespace

TargetModelWindow::TargetModelWindow(window_controls::FileDialog* dialog, QWidget* parent)
    : QMainWindow(parent), dialog_(dialog), startFolder_(QDir::currentPath()) {
    if (!dialog_) {
        ownedDialog_ = std::make_unique<window_controls::QtFileDialog>(this);
        dialog_ = ownedDialog_.get();
    }
    BuildWindow();
}

TargetModelWindow::~TargetModelWindow() = default;

void TargetModelWindow::BuildWindow() {
    setWindowTitle(QStringLiteral("grelmont " TOOLS_VERSION "[*]"));
    auto* central = new QWidget(this);
    central->setObjectName("TargetModelPanel");
    central->setFixedSize(common::TwipsToPixels(8565), common::TwipsToPixels(11220));
    setCentralWidget(central);
    window_controls::UseDesignFont(this);
    BuildTopStrip();
    BuildEditPanel();
    BuildHiddenStores();
    label1_ = MakeAutoLabel(central, "Label1", 240, 10320);
    label2_ = MakeAutoLabel(central, "Label2", 240, 10680);

    statusLine_ = new QLabel(this);
    statusLine_->setObjectName("StatusLine");
    statusLine_->setWordWrap(true);  // a message with a long path is shown whole
    statusBar()->addWidget(statusLine_, 1);
    statusBar()->setSizeGripEnabled(false);
    window_controls::ShowLabelsAsPlainText(this);
    AddEditorConventions();
}

void TargetModelWindow::AddEditorConventions() {
    window_controls::GiveShortcut(command1_, QKeySequence(Qt::CTRL | Qt::Key_O));
    window_controls::GiveShortcut(command5_, QKeySequence(Qt::CTRL | Qt::Key_S));
    window_controls::AddUndoShortcuts(this, &undoStack_);
    window_controls::AddCloseShortcut(this);
    for (QLineEdit* box : findChildren<QLineEdit*>()) window_controls::LeaveUndoKeysToWindow(box);
    setAcceptDrops(true);
}

void TargetModelWindow::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void TargetModelWindow::dropEvent(QDropEvent* event) {
    const window_controls::DroppedPath dropped = window_controls::OneLocalPath(event->mimeData());
    event->acceptProposedAction();
    if (!dropped.path) return statusLine_->setText(dropped.refusal);
    Read(dropped.path);
}

void TargetModelWindow::BuildTopStrip() {
    auto* frame = new QGroupBox(QStringLiteral("Click the checkbox to fnd the filenumber"), centralWidget());
    frame->setObjectName("Frame4");
    PlaceTwips(frame, 120, 90, 8385, 795);

    command1_ = new QPushButton(QStringLiteral("Read   TModXYZ.dat"), frame);
    command1_->setObjectName("Command1");
    PlaceCaptionTwips(command1_, 210, 225, 1770, 465);
    connect(command1_, &QPushButton::clicked, this, &TargetModelWindow::ReadCommand);

    label14_ = MakeAutoLabel(frame, "Label14", 2100, 330);
    label3_ = MakeAutoLabel(frame, "Label3", 2640, 330);

    command5_ = new QPushButton(QStringLiteral("Save TModXYZ.dat"), frame);
    command5_->setObjectName("Command5");
    PlaceCaptionTwips(command5_, 6480, 240, 1755, 435);
    connect(command5_, &QPushButton::clicked, this, &TargetModelWindow::SaveCommand);

    list1_ = new QListWidget(frame);
    list1_->setObjectName("List1");
    PlaceTwips(list1_, 1200, 2520, 3945, 5910);
    list1_->hide();
    connect(list1_, &QListWidget::currentRowChanged, this, &TargetModelWindow::ShowTypeIndex);
}

void TargetModelWindow::BuildEditPanel() {
    auto* frame = new QGroupBox(QStringLiteral("Values"), centralWidget());
    frame->setObjectName("Frame2");
    PlaceTwips(frame, 120, 960, 8385, 9165);

    for (int i = 0; i < 20; ++i) {
        const int top = 330 + 315 * i;
        auto* box = new QLineEdit(frame);
        box->setObjectName(Indexed("Text2", i));
        PlaceTwips(box, (i == 0 || i == 13 || i == 17) ? 90 : 60, top, 1095, 285);
        text2_[static_cast<std::size_t>(i)] = box;

        auto* caption = new window_controls::ClickableLabel(Text2Caption(i), frame);
        caption->setObjectName(Indexed("Label4", i));
        PlaceCaptionTwips(caption, 1200, top, i < 10 ? 6075 : 2625, 285);
        label4_[static_cast<std::size_t>(i)] = caption;
    }

    auto* bits = new QGroupBox(QStringLiteral("Columns 34-37"), frame);
    bits->setObjectName("Frame3");
    PlaceTwips(bits, 3930, 3510, 4185, 5565);
    BuildBitGroups(bits);

    label18_ = MakeLabel(frame, "Label18", QStringLiteral("feet"));
    feet_ = MakeLabel(frame, "Feet");
    label3dz_ = MakeLabel(frame, "Label3dz");
    MoveTwips(label18_, 510, 6750);
    MoveTwips(feet_, 510, 7110);
    MoveTwips(label3dz_, 510, 7470);
    for (QLabel* label : {label18_, feet_, label3dz_}) label->hide();

    QLabel* label13 = MakeLabel(frame, "Label13", QStringLiteral("Start Location"));
    PlaceTwips(label13, 120, 8280, 1035, 315);
    label13->hide();
    label12_ = MakeLabel(frame, "Label12");
    PlaceTwips(label12_, 1170, 8250, 885, 285);
    label12_->hide();
}

void TargetModelWindow::BuildBitGroups(QGroupBox* frame) {
    label9_ = MakeAutoLabel(frame, "Label9", 120, 240);
    for (int g = 0; g < GroupCount; ++g) {
        const GroupPlace& place = GroupPlaces[static_cast<std::size_t>(g)];
        QLabel* heading = MakeLabel(frame, place.labelName, place.caption);
        PlaceCaptionTwips(heading, place.labelLeft, place.labelTop, place.labelWidth, 255);

        auto* text = new QLineEdit(frame);
        text->setObjectName(place.textName);
        PlaceTwips(text, place.textLeft, place.textTop, 495, 285);
        groupText_[static_cast<std::size_t>(g)] = text;

        const std::vector<BoxPlace>& boxes = GroupBoxes[static_cast<std::size_t>(g)];
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            auto* box = new QCheckBox(boxes[i].caption, frame);
            box->setObjectName(Indexed(("Check" + std::to_string(g + 1)).c_str(), static_cast<int>(i)));
            PlaceCaptionTwips(box, boxes[i].left, boxes[i].top, boxes[i].width, boxes[i].height);
            connect(box, &QCheckBox::clicked, this, [this, g, box] {
                box->setTristate(false);  // a greyed box leaves that state once clicked
                ComposeGroup(g);
            });
            checks_[static_cast<std::size_t>(g)].push_back(box);
        }
    }
}

// Stores the user never sees: the model fields, the file number and the record's
// position labels (which the edit panel would cover anyway).
void TargetModelWindow::BuildHiddenStores() {
    QWidget* central = centralWidget();
    for (int i = 21; i <= 24; ++i) {
        auto* box = new QLineEdit(central);
        box->setObjectName(Indexed("Text2", i));
        box->hide();
        text2_[static_cast<std::size_t>(i)] = box;
        auto* caption = new window_controls::ClickableLabel(Text2Caption(i), central);
        caption->setObjectName(Indexed("Label4", i));
        caption->hide();
        label4_[static_cast<std::size_t>(i)] = caption;
    }
    for (const RecordField& field : RecordFields()) {
        if (field.box != FieldBox::Text2) continue;
        const auto i = static_cast<std::size_t>(field.index);
        connect(text2_[i], &QLineEdit::returnPressed, this, &TargetModelWindow::WriteBack);
        connect(label4_[i], &window_controls::ClickableLabel::clicked, this, [this, i] { ShowUnits(static_cast<int>(i)); });
    }

    label15_ = MakeAutoLabel(central, "Label15", 4800, 10320);
    label15_->hide();
    const std::array<int, 7> lefts = {1830, 510, 960, 1410, 1950, 2400, 2880};
    for (int i = 0; i < 7; ++i) {
        QLabel* label = MakeLabel(central, Indexed("Label11", i));
        PlaceTwips(label, lefts[static_cast<std::size_t>(i)], i == 0 ? 7050 : 7860, i == 0 ? 1395 : 435, 375);
        label->hide();
        label11_[static_cast<std::size_t>(i)] = label;
    }
    QLabel* label10 = MakeLabel(central, "Label10");
    PlaceTwips(label10, 630, 7200, 1275, 345);
    label10->hide();
}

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

void TargetModelWindow::UpdateModified() { setWindowModified(recordRead_ && row_ != savedRow_); }

bool TargetModelWindow::MayDiscardEdits() {
    return !isWindowModified() || dialog_->ConfirmDiscard(QStringLiteral("The record has unsaved changes. Discard them?"));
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
    if (!namesRead_) namesRead_ = LoadTypeList();

    dialog_->Title = RecordTitle;
    dialog_->InitDir = startFolder_;
    dialog_->Filter = RecordFilter;
    if (dropped) {
        dialog_->FileName = *dropped;
    } else {
        dialog_->FileName.clear();
        if (dialog_->ShowOpen() == window_controls::DialogOutcome::Cancelled) return false;
    }
    if (dialog_->FileName.isEmpty()) return false;
    const QString path = dialog_->FileName;

    SetStatus(QStringLiteral("Finding the table..."));
    RecordRow row;
    if (!ReadRecordFile(path, row)) return false;

    SetAutoText(label2_, path);
    SetAutoText(label15_, path.right(7).left(3));
    label12_->setText(QString::number(StartLocation));
    SetStatus(QStringLiteral("Loading..."));
    row_ = row;
    savedRow_ = row;
    recordRead_ = true;
    undoStack_.clear();  // a read starts a fresh history
    SetStatus(QStringLiteral("Ready"));
    DisplayRecord();
    SelectTypeFromFileNumber();
    UpdateModified();
    return true;
}

bool TargetModelWindow::LoadTypeList() {
    dialog_->Title = TypeListTitle;
    dialog_->Filter = TypeListFilter;
    dialog_->FileName = QStringLiteral("Tartypes.txt");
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
    const QByteArray head = file.read(FileHeadLength);
    if (file.error() != QFileDevice::NoError) {
        ReportError(NotRead, QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
        return false;
    }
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
    const double number = std::floor(common::LeadingNumberOrZero(label15_->text().toStdString()));
    if (number >= 0 && number < list1_->count()) {
        list1_->setCurrentRow(static_cast<int>(number));
        SetAutoText(label1_, list1_->currentItem()->text());
    } else {
        list1_->setCurrentRow(-1);
        SetAutoText(label1_, QString());
    }
}

void TargetModelWindow::ShowTypeIndex(int index) { SetAutoText(label14_, index >= 0 ? QString::number(index) : QString()); }

void TargetModelWindow::DisplayRecord() {
    doChange_ = false;
    const QString firstName = names_.empty() ? QString() : QString::fromLatin1(names_.front().c_str());
    SetAutoText(label9_, QStringLiteral(" 1:") + firstName);
    for (const RecordField& field : RecordFields()) {
        FieldBox(field)->setText(FromCell(FieldDisplayText(row_, field)));
    }
    for (int g = 0; g < GroupCount; ++g) ShowBitGroup(g, row_[static_cast<std::size_t>(34 + g)]);

    // Record row 1 starts at StartLocation; its first and last byte offsets in
    // low, middle and high bytes.
    const int first = StartLocation - 1;
    const int last = first + RecordLength - 1;
    const std::array<int, 7> values = {StartLocation, first % 256,      first / 256 % 256, first / 65536,
                                       last % 256,    last / 256 % 256, last / 65536};
    for (std::size_t i = 0; i < values.size(); ++i) label11_[i]->setText(QString::number(values[i]));
    doChange_ = true;
}

// Sets the boxes from the byte; a quotient of 2 or more in the top box (a byte
// too wide for the group) shows as the greyed state.
void TargetModelWindow::ShowBitGroup(int group, const std::string& cell) {
    const int value = static_cast<int>(common::LeadingNumberOrZero(cell));
    const std::vector<int> states = SplitBitStates(value, GroupLastIndex(group));
    const std::vector<QCheckBox*>& boxes = checks_[static_cast<std::size_t>(group)];
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool greyed = states[i] >= 2;
        boxes[i]->setTristate(greyed);
        boxes[i]->setCheckState(greyed ? Qt::PartiallyChecked : states[i] == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

void TargetModelWindow::ComposeGroup(int group) {
    std::vector<int> states;
    for (const QCheckBox* box : checks_[static_cast<std::size_t>(group)]) states.push_back(BoxState(box));
    const int value = ComposeBitStates(states);
    groupText_[static_cast<std::size_t>(group)]->setText(QString::number(value));

    // A calibre means the target is armed.
    QCheckBox* armed = checks_[0][5];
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
    RecordRow written = row_;
    for (const RecordField& field : RecordFields()) {
        WriteBackField(written, field, FieldBox(field)->text().toStdString());
    }
    if (written == row_) return;
    undoStack_.push(new window_controls::EditCommand<RecordRow>(row_, written, [this](const RecordRow& row, bool alreadyShown) {
        row_ = row;
        if (!alreadyShown) DisplayRecord();
        UpdateModified();
    }));
}

void TargetModelWindow::ShowUnits(int index) {
    for (QLabel* label : {label18_, feet_, label3dz_}) label->hide();
    if (!HasUnitsDisplay(index)) return;
    const std::optional<double> value = common::ReadWholeNumber(text2_[static_cast<std::size_t>(index)]->text().toStdString());
    if (!value) return;
    SetAutoText(feet_, QString::fromStdString(FeetText(*value)));
    SetAutoText(label3dz_, QString::fromStdString(ModelPointsText(*value)));
    SetAutoText(label18_, label4_[static_cast<std::size_t>(index)]->text());
    for (QLabel* label : {label18_, feet_, label3dz_}) label->show();
}

void TargetModelWindow::SaveCommand() {
    if (!recordRead_) {
        ReportError(NotSaved, QStringLiteral("Nothing to save: read a TModXYZ.dat file first."));
        return;
    }
    const std::variant<FileHead, SaveRefusal> head = BuildFileHead(row_);
    if (const auto* refusal = std::get_if<SaveRefusal>(&head)) {
        ReportError(NotSaved, QString::fromStdString(refusal->reason));
        return;
    }

    dialog_->InitDir = startFolder_;
    if (dialog_->ShowSave() == window_controls::DialogOutcome::Cancelled || dialog_->FileName.isEmpty()) return;
    const QString path = dialog_->FileName;

    if (!PatchFile(path, std::get<FileHead>(head))) return;
    if (statusIsError_) {
        SetStatus(QStringLiteral("Ready"));
        statusLine_->clear();
    }
    savedRow_ = row_;
    UpdateModified();
}

// A patch in place: open without truncating, one unbuffered write of the header
// and the record bytes; the rest of the file is never touched, so its length,
// permissions and hard links stay. A write that fails part-way puts back what
// it overwrote (or removes a file it created).
bool TargetModelWindow::PatchFile(const QString& path, const FileHead& head) {
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        ReportError(NotSaved, QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
        return false;
    }
    const qint64 originalSize = file.size();
    const QByteArray original = file.read(FileHeadLength);
    if (file.error() != QFileDevice::NoError || !file.seek(0)) {
        ReportError(NotSaved, QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
        return false;
    }
    errno = 0;
    const qint64 written = file.write(reinterpret_cast<const char*>(head.data()), FileHeadLength);
    if (written == FileHeadLength) return true;

    const QString reason = written < 0 ? file.errorString()
                                       : QStringLiteral("only %1 of %2 bytes could be written (%3)")
                                             .arg(written)
                                             .arg(FileHeadLength)
                                             .arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (existed) {
        file.seek(0);
        file.write(original);
        file.resize(originalSize);
    } else {
        file.remove();
    }
    ReportError(NotSaved, QStringLiteral("Could not save %1: %2. The file is as it was.").arg(path, reason));
    return false;
}

void TargetModelWindow::closeEvent(QCloseEvent* event) {
    if (MayDiscardEdits()) {
        event->accept();
    } else {
        event->ignore();
    }
}
