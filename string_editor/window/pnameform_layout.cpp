// The string editor window's controls: their places in twips, captions,
// object names, faces and shortcuts, and the find bar's place under the grid;
// the handlers, and the connections to them, are in pnameform.cpp.
#include "byte_edit.h"
#include "design_area.h"
#include "editor_conventions.h"
#include "find_bar.h"
#include "plain_labels.h"
#include "pnameform.h"
#include "stand_in_look.h"
#include "twips_layout.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

namespace string_editor {
namespace {

using window_controls::PlaceCaptionTwips;
using window_controls::PlaceTwips;

QLabel* MakeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// The split displays: bordered one-line fields.
QLabel* MakeSplitDisplay(QWidget* parent, const char* name, int top) {
    auto* label = new GlyphLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    PlaceTwips(label, 240, top, 9495, 465);
    return label;
}
// The face of the edit box, the grid and the split displays: larger than the
// buttons', so that the control pictures can be read.
constexpr int StringTextPixels = 13;
const QString ComicSans = QStringLiteral("Comic Sans MS");

QFont StringTextFont() {
    QFont font;
    if (QFontDatabase::families().contains(ComicSans)) font.setFamily(ComicSans);
    font.setPixelSize(StringTextPixels);
    return font;
}

// The grid gives up the find bar's height while the bar is shown.
constexpr int GridTwips[] = {150, 1830, 9705, 6705};
constexpr int FindBarTwips = 480;

}  // namespace

void Pnameform::BuildWindow() {
    setObjectName("Pnameform");
    setWindowTitle(QStringLiteral("lunvarre " TOOLS_VERSION "[*]"));
    // The design's size is the smallest; as the window grows, so do the grid,
    // the edit box and the split displays.
    auto* central = new window_controls::DesignArea(9930, 9720, this);
    setCentralWidget(central);
    window_controls::UseDesignFont(this);

    fileName_ = MakeLabel(central, "Label1");
    window_controls::MoveTwips(fileName_, 60, 60);
    count_ = MakeLabel(central, "Label2");
    window_controls::MoveTwips(count_, 9030, 30);

    struct ButtonPlace {
        const char* name;
        const char* caption;
        int left, width;
    };
    const ButtonPlace buttons[] = {{"Command1", "Read", 90, 885},          {"Command2", "Save *.str file", 1080, 1485},
                                   {"Command4", "Save *.txt", 2610, 1185}, {"Command5", "Insert LF", 4080, 1095},
                                   {"Command6", "Insert TAB", 5220, 1035}, {"Command7", "Insert chr", 6300, 795},
                                   {"Command3", "Edit", 7770, 885}};
    for (const ButtonPlace& place : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(place.caption), central);
        button->setObjectName(place.name);
        PlaceCaptionTwips(button, place.left, 570, place.width, 375);
    }

    codeBox_ = new QLineEdit(central);
    codeBox_->setObjectName("Text2");
    PlaceTwips(codeBox_, 7170, 570, 495, 345);
    position_ = MakeLabel(central, "Label4");
    PlaceTwips(position_, 8970, 570, 855, 315);

    editBox_ = new ByteEdit(central);
    editBox_->setObjectName("Text1");
    PlaceTwips(editBox_, 30, 960, 9825, 765);

    grid_ = new QTableView(central);
    grid_->setObjectName("Grid");
    grid_->setModel(&rows_);
    grid_->horizontalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Row numbers, as "Row N of M", go to row and the CSV's row column count them.
    grid_->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int textHeight = QFontMetrics(StringTextFont()).height();
    const int standInHeight = QFontMetrics(StandInFont(StringTextFont())).height();
    grid_->verticalHeader()->setDefaultSectionSize(std::max(textHeight, standInHeight) + 4);
    grid_->setItemDelegate(new GlyphDelegate(grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);  // rows to delete or move
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    PlaceTwips(grid_, GridTwips[0], GridTwips[1], GridTwips[2], GridTwips[3]);

    splitBefore_ = MakeSplitDisplay(central, "Label3", 8640);
    splitAfter_ = MakeSplitDisplay(central, "Label5", 9210);
    central->Follow(editBox_, window_controls::DesignArea::GrowsRight);
    for (QLabel* split : {splitBefore_, splitAfter_})
        central->Follow(split, window_controls::DesignArea::GrowsRight | window_controls::DesignArea::MovesDown);
    connect(central, &window_controls::DesignArea::resized, this, &Pnameform::PlaceGrid);

    QString textStyle = QStringLiteral("font-size: %1px;").arg(StringTextPixels);
    if (StringTextFont().family() == ComicSans) textStyle += QStringLiteral(" font-family: \"%1\";").arg(ComicSans);
    for (QWidget* widget : std::initializer_list<QWidget*>{editBox_, grid_, splitBefore_, splitAfter_})
        widget->setStyleSheet(textStyle);
    new StandInHighlighter(editBox_->document(), StringTextFont());

    findBar_ = new FindBar(central);
    findBar_->hide();
    rowNumber_ = new QLineEdit(central);
    rowNumber_->setObjectName("RowNumber");
    rowNumber_->setToolTip(QStringLiteral("Type a row number and press Enter; Escape closes this box"));
    rowNumber_->hide();

    statusLine_ = window_controls::AddStatusLine(this);
    capacity_ = new QLabel(this);
    capacity_->setObjectName("Capacity");
    capacity_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);  // shown whole, never cut
    capacity_->setToolTip(
        QStringLiteral("The string file's data size of the list: 4 bytes a string, plus its length and "
                       "its terminator"));
    statusBar()->addPermanentWidget(capacity_);
    window_controls::ShowLabelsAsPlainText(this);
    LeaveUndoKeysToWindow();
}

// The text boxes other than the edit box leave the undo keys to the window.
void Pnameform::LeaveUndoKeysToWindow() {
    for (QLineEdit* box : {codeBox_, findBar_->findChild<QLineEdit*>("FindText"), rowNumber_}) {
        window_controls::LeaveUndoKeysToWindow(box);
    }
    setAcceptDrops(true);
}

// The grid fills its rectangle of the design, grown as the window has grown;
// the find bar or the row number box, while one is shown, takes the bottom of it.
void Pnameform::PlaceGrid() {
    const QSize growth = static_cast<window_controls::DesignArea*>(centralWidget())->Growth();
    QRect place(common::TwipsToPixels(GridTwips[0]), common::TwipsToPixels(GridTwips[1]),
                common::TwipsToPixels(GridTwips[2]) + growth.width(), common::TwipsToPixels(GridTwips[3]) + growth.height());
    if (barUnderGrid_) {
        const int barHeight = common::TwipsToPixels(FindBarTwips);
        place.setHeight(place.height() - barHeight);
        barUnderGrid_->setGeometry(place.x(), place.bottom() + 1, place.width(), barHeight);
    }
    grid_->setGeometry(place);
}

// The find bar and the row number box take the same place under the grid, one at a time.
void Pnameform::ShowUnderGrid(QWidget* bar) {
    for (QWidget* other : std::initializer_list<QWidget*>{findBar_, rowNumber_}) {
        if (other != bar) other->hide();
    }
    barUnderGrid_ = bar;
    PlaceGrid();
    bar->show();
}

void Pnameform::HideUnderGrid(QWidget* bar) {
    bar->hide();
    if (barUnderGrid_ == bar) barUnderGrid_ = nullptr;
    PlaceGrid();
    grid_->setFocus();
}

void Pnameform::ShowFindBar() {
    ShowUnderGrid(findBar_);
    findBar_->FocusText();
}

void Pnameform::HideFindBar() { HideUnderGrid(findBar_); }

}  // namespace string_editor
