// The editor window's controls: their places in twips, captions and object
// names, built once; the handlers, and the connections to them, are in
// target_model_window.cpp.
#include "clickable_label.h"
#include "editor_conventions.h"
#include "plain_labels.h"
#include "target_model_window.h"
#include "twips_layout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include <array>
#include <vector>

using namespace target_model;
using window_controls::MoveTwips;
using window_controls::PlaceCaptionTwips;
using window_controls::PlaceTwips;

namespace {

// Gives one check box's caption and its rectangle in twips (left, top, width, height), which go
// straight to PlaceCaptionTwips.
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

// Describes one bit group's heading label (object name, caption, left, top and width;
// BuildBitGroups fixes the height at 255) and its byte text box (object name and position; the
// size is fixed at 495 by 285).
struct GroupPlace {
    const char* labelName;
    const char* caption;
    int labelLeft, labelTop, labelWidth;
    const char* textName;
    int textLeft, textTop;
};

// Follows the same group order as GroupBoxes: entry g's text box becomes bitBytes_[g], and its
// boxes are named Check(g+1). The groups hold 8, 8, 5 and 4 boxes.
const std::array<GroupPlace, 4> GroupPlaces = {{
    {"Label8", "34: Target type combinations", 90, 600, 2115, "Text3", 120, 990},
    {"Label7", "35: Radar/Nat/Year", 120, 2250, 1560, "Text4", 1800, 2250},
    {"Label6", "36: Moving ground object type 0, 1, 2, 4, 8 or 16", 120, 3630, 3480, "Text5", 120, 3960},
    {"Label5", "37: Armament calibre (if armed is set)", 120, 4620, 2640, "Text6", 120, 4980},
}};
// Builds indexed object names: Indexed("Text2", 3) gives "Text2(3)".
QString Indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(name).arg(index); }

// The label gets a parent and a name but no position; the caller places it.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

// A label that sizes itself to its text, as the status and name labels do.
QLabel* MakeAutoLabel(QWidget* parent, const QString& name, int left, int top) {
    QLabel* label = MakeLabel(parent, name);
    MoveTwips(label, left, top);
    // The label is sized from its current text, which is empty here. These labels start blank and
    // get their text later.
    label->adjustSize();
    return label;
}
// Searches RecordFields in order for the Text2 field with this index. An index that has no such
// field gets an empty caption.
QString Text2Caption(int index) {
    for (const RecordField& field : RecordFields()) {
        if (field.box == FieldBox::Text2 && field.index == index) return QString::fromLatin1(field.caption);
    }
    return {};
}
}  // namespace

void TargetModelWindow::BuildWindow() {
    // Qt replaces "[*]" with the unsaved-changes mark whenever setWindowModified(true) is in
    // effect.
    setWindowTitle(QStringLiteral("grelmont " TOOLS_VERSION "[*]"));
    auto* central = new QWidget(this);
    central->setObjectName("TargetModelPanel");
    // The panel has a fixed size because every control is placed at absolute twip positions, which
    // would not follow a resize.
    central->setFixedSize(common::TwipsToPixels(8565), common::TwipsToPixels(11220));
    setCentralWidget(central);
    window_controls::UseDesignFont(this);
    // A field whose text Enter has not put into the record is tinted.
    setStyleSheet(styleSheet() + QStringLiteral(" QLineEdit[pending=\"true\"] { background-color: #ffe7a0; }"));
    // Builds the top strip and the edit panel first; the hidden stores then add fields 21 to 24 to
    // the same fields_ and captions_ arrays.
    BuildTopStrip();
    BuildEditPanel();
    BuildHiddenStores();
    // These sit on the central widget below the edit frame, which ends at 960 + 9165 = 10125
    // twips; Label1 starts at 10320.
    typeName_ = MakeAutoLabel(central, "Label1", 240, 10320);
    filePath_ = MakeAutoLabel(central, "Label2", 240, 10680);

    statusLine_ = window_controls::AddStatusLine(this);
    window_controls::ShowLabelsAsPlainText(this);
    // This must come last: it walks the line edits once, so a line edit created after it would not
    // get its key handling.
    AddEditorConventions();
}

void TargetModelWindow::AddEditorConventions() {
    // This covers every QLineEdit in the window, hidden stores included.
    for (QLineEdit* box : findChildren<QLineEdit*>()) window_controls::LeaveUndoKeysToWindow(box);
    setAcceptDrops(true);
}

void TargetModelWindow::BuildTopStrip() {
    auto* frame = new QGroupBox(QStringLiteral("Click the checkbox to fnd the filenumber"), centralWidget());
    frame->setObjectName("Frame4");
    // Frame4 spans 120 to 8505 twips across and 90 to 885 down.
    PlaceTwips(frame, 120, 90, 8385, 795);

    readButton_ = new QPushButton(QStringLiteral("Read   TModXYZ.dat"), frame);
    readButton_->setObjectName("Command1");
    PlaceCaptionTwips(readButton_, 210, 225, 1770, 465);

    typeIndex_ = MakeAutoLabel(frame, "Label14", 2100, 330);
    statusWord_ = MakeAutoLabel(frame, "Label3", 2640, 330);

    saveButton_ = new QPushButton(QStringLiteral("Save TModXYZ.dat"), frame);
    saveButton_->setObjectName("Command5");
    PlaceCaptionTwips(saveButton_, 6480, 240, 1755, 435);

    typeList_ = new QListWidget(frame);
    typeList_->setObjectName("List1");
    PlaceTwips(typeList_, 1200, 2520, 3945, 5910);
    // The list is placed far below the strip's 795-twip height and is hidden. It serves as a store
    // whose current row, chosen from the file number, names the record's type.
    typeList_->hide();
}

void TargetModelWindow::BuildEditPanel() {
    auto* frame = new QGroupBox(QStringLiteral("Values"), centralWidget());
    frame->setObjectName("Frame2");
    PlaceTwips(frame, 120, 960, 8385, 9165);

    // Builds twenty visible fields, Text2(0) to Text2(19), in rows 315 twips apart; the last row's
    // top is 330 + 19 × 315 = 6315.
    for (int i = 0; i < 20; ++i) {
        const int top = 330 + 315 * i;
        auto* box = new QLineEdit(frame);
        box->setObjectName(Indexed("Text2", i));
        // Fields 0, 13 and 17 start at 90 twips; all the others start at 60.
        PlaceTwips(box, (i == 0 || i == 13 || i == 17) ? 90 : 60, top, 1095, 285);
        fields_[static_cast<std::size_t>(i)] = box;

        auto* caption = new window_controls::ClickableLabel(Text2Caption(i), frame);
        caption->setObjectName(Indexed("Label4", i));
        // The first ten captions are 6075 wide; they end above the bit frame, since row 9 ends at
        // 3165 + 285 = 3450, before its top at 3510. Later captions are 2625 wide, so they end at
        // 1200 + 2625 = 3825, short of its left edge at 3930.
        PlaceCaptionTwips(caption, 1200, top, i < 10 ? 6075 : 2625, 285);
        captions_[static_cast<std::size_t>(i)] = caption;
    }

    auto* bits = new QGroupBox(QStringLiteral("Columns 34-37"), frame);
    bits->setObjectName("Frame3");
    PlaceTwips(bits, 3930, 3510, 4185, 5565);
    BuildBitGroups(bits);

    unitsCaption_ = MakeLabel(frame, "Label18", QStringLiteral("feet"));
    feet_ = MakeLabel(frame, "Feet");
    modelPoints_ = MakeLabel(frame, "Label3dz");
    MoveTwips(unitsCaption_, 510, 6750);
    MoveTwips(feet_, 510, 7110);
    MoveTwips(modelPoints_, 510, 7470);
    // The units labels start hidden; ShowUnits shows them only for a field that has a units
    // display.
    for (QLabel* label : {unitsCaption_, feet_, modelPoints_}) label->hide();

    QLabel* label13 = MakeLabel(frame, "Label13", QStringLiteral("Start Location"));
    PlaceTwips(label13, 120, 8280, 1035, 315);
    label13->hide();
    startLocation_ = MakeLabel(frame, "Label12");
    PlaceTwips(startLocation_, 1170, 8250, 885, 285);
    // Both start-location labels stay hidden; reading a record writes StartLocation into
    // startLocation_.
    startLocation_->hide();
}

void TargetModelWindow::BuildBitGroups(QGroupBox* frame) {
    rowLabel_ = MakeAutoLabel(frame, "Label9", 120, 240);
    // GroupPlaces and GroupBoxes each hold four entries, so GroupCount must not exceed four.
    for (int g = 0; g < GroupCount; ++g) {
        const GroupPlace& place = GroupPlaces[static_cast<std::size_t>(g)];
        QLabel* heading = MakeLabel(frame, place.labelName, place.caption);
        PlaceCaptionTwips(heading, place.labelLeft, place.labelTop, place.labelWidth, 255);

        auto* text = new QLineEdit(frame);
        text->setObjectName(place.textName);
        PlaceTwips(text, place.textLeft, place.textTop, 495, 285);
        bitBytes_[static_cast<std::size_t>(g)] = text;

        const std::vector<BoxPlace>& boxes = GroupBoxes[static_cast<std::size_t>(g)];
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            auto* box = new QCheckBox(boxes[i].caption, frame);
            // Names run from Check1(0) to Check4(3); the number in brackets is the box's bit
            // within its group.
            box->setObjectName(Indexed(("Check" + std::to_string(g + 1)).c_str(), static_cast<int>(i)));
            PlaceCaptionTwips(box, boxes[i].left, boxes[i].top, boxes[i].width, boxes[i].height);
            // The push order is the bit order. Showing and composing a group index boxes by
            // position, and bitBoxes_[0][5] is "Armed".
            bitBoxes_[static_cast<std::size_t>(g)].push_back(box);
        }
    }
}

// Stores the user never sees: the model fields, the file number and the record's
// position labels (which the edit panel would cover anyway).
void TargetModelWindow::BuildHiddenStores() {
    QWidget* central = centralWidget();
    // Fields 21 to 24 are built hidden on the central widget, together with their captions, so
    // they hold values the user never edits directly.
    for (int i = 21; i <= 24; ++i) {
        auto* box = new QLineEdit(central);
        box->setObjectName(Indexed("Text2", i));
        box->hide();
        fields_[static_cast<std::size_t>(i)] = box;
        auto* caption = new window_controls::ClickableLabel(Text2Caption(i), central);
        caption->setObjectName(Indexed("Label4", i));
        caption->hide();
        captions_[static_cast<std::size_t>(i)] = caption;
    }

    // Holds the three characters taken from the file name; the type list's row is chosen from
    // them.
    fileNumber_ = MakeAutoLabel(central, "Label15", 4800, 10320);
    fileNumber_->hide();
    const std::array<int, 7> lefts = {1830, 510, 960, 1410, 1950, 2400, 2880};
    for (int i = 0; i < 7; ++i) {
        QLabel* label = MakeLabel(central, Indexed("Label11", i));
        // Label11(0) is 1395 wide at top 7050, and the other six are 435 wide at top 7860.
        // Displaying a record fills them with StartLocation and the low, middle and high bytes of
        // the first and last offsets.
        PlaceTwips(label, lefts[static_cast<std::size_t>(i)], i == 0 ? 7050 : 7860, i == 0 ? 1395 : 435, 375);
        label->hide();
        positions_[static_cast<std::size_t>(i)] = label;
    }
    // No member points to this label, so it can only be reached by its object name.
    QLabel* label10 = MakeLabel(central, "Label10");
    PlaceTwips(label10, 630, 7200, 1275, 345);
    label10->hide();
}
