// The string editor window's controls: their places in twips, captions,
// object names, faces and shortcuts, and the find bar's place under the grid;
// the handlers are in pnameform.cpp.
#include "byte_edit.h"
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
#include <QTextDocument>

#include <algorithm>

namespace string_editor {
namespace {

using window_controls::PlaceCaptionTwips;
using window_controls::PlaceTwips;

// Plain labels get only an object name; the caller places them.
QLabel* MakeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// The split displays: bordered one-line fields.
QLabel* MakeSplitDisplay(QWidget* parent, const char* name, int top) {
    // The text format is plain, so a half holding '<' or '&' is never read as rich text.
    auto* label = new GlyphLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    // Both displays share left, width and height; only the top differs, in twips.
    PlaceTwips(label, 240, top, 9495, 465);
    return label;
}
// The face of the edit box, the grid and the split displays: larger than the
// buttons', so that the control pictures can be read.
constexpr int StringTextPixels = 13;
const QString ComicSans = QStringLiteral("Comic Sans MS");

QFont StringTextFont() {
    QFont font;
    // The family is set only when the font database lists it. Otherwise the default family is kept
    // at the same pixel size.
    if (QFontDatabase::families().contains(ComicSans)) font.setFamily(ComicSans);
    font.setPixelSize(StringTextPixels);
    return font;
}

// The grid gives up the find bar's height while the bar is shown.
constexpr int GridTwips[] = {150, 1830, 9705, 6705};
// While the bar is shown, the grid height is GridTwips[3] in pixels minus this height in pixels:
// 6705 and 480 twips are each converted before subtracting.
constexpr int FindBarTwips = 480;

}  // namespace

void Pnameform::BuildWindow() {
    setObjectName("Pnameform");
    // Qt shows a mark in place of [*] while setWindowModified holds true.
    setWindowTitle(QStringLiteral("lunvarre " TOOLS_VERSION "[*]"));
    auto* central = new QWidget(this);
    // The central area has a fixed size, so twips places never move with the window.
    central->setFixedSize(common::TwipsToPixels(9930), common::TwipsToPixels(9720));
    setCentralWidget(central);
    window_controls::UseDesignFont(this);

    label1_ = MakeLabel(central, "Label1");
    window_controls::MoveTwips(label1_, 60, 60);
    label2_ = MakeLabel(central, "Label2");
    window_controls::MoveTwips(label2_, 9030, 30);

    struct ButtonPlace {
        const char* name;
        const char* caption;
        int left, width;
        void (Pnameform::*handler)();
    };
    // Command5 and Command6 have no member handler because InsertCode takes an argument. They are
    // connected by object name below.
    const ButtonPlace buttons[] = {{"Command1", "Read", 90, 885, &Pnameform::LoadPnames},
                                   {"Command2", "Save *.str file", 1080, 1485, &Pnameform::SavePnames},
                                   {"Command4", "Save *.txt", 2610, 1185, &Pnameform::SaveText},
                                   {"Command5", "Insert LF", 4080, 1095, nullptr},
                                   {"Command6", "Insert TAB", 5220, 1035, nullptr},
                                   {"Command7", "Insert chr", 6300, 795, &Pnameform::InsertChr},
                                   {"Command3", "Edit", 7770, 885, &Pnameform::EditCommand}};
    for (const ButtonPlace& place : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(place.caption), central);
        button->setObjectName(place.name);
        PlaceCaptionTwips(button, place.left, 570, place.width, 375);
        if (place.handler) connect(button, &QPushButton::clicked, this, place.handler);
    }
    // These object names must match the ones set in the loop, or findChild returns null and no
    // connection is made.
    connect(central->findChild<QPushButton*>("Command5"), &QPushButton::clicked, this, [this] { InsertCode(10); });
    connect(central->findChild<QPushButton*>("Command6"), &QPushButton::clicked, this, [this] { InsertCode(9); });

    text2_ = new QLineEdit(central);
    text2_->setObjectName("Text2");
    PlaceTwips(text2_, 7170, 570, 495, 345);
    label4_ = MakeLabel(central, "Label4");
    PlaceTwips(label4_, 8970, 570, 855, 315);

    text1_ = new ByteEdit(central);
    text1_->setObjectName("Text1");
    PlaceTwips(text1_, 30, 960, 9825, 765);
    // Every key or mouse release in the edit box records the split and refreshes its displays, so
    // the split follows the cursor.
    connect(text1_, &ByteEdit::keyReleased, this, &Pnameform::TextFind);
    connect(text1_, &ByteEdit::mouseReleased, this, &Pnameform::TextFind);
    connect(text1_, &ByteEdit::refused, this, [this](const QString& text) {
        SetStatus(QStringLiteral("Not inserted: \"%1\" has a character with no 8-bit code.").arg(text));
    });

    grid_ = new QTableView(central);
    grid_->setObjectName("Grid");
    grid_->setModel(&list_);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int textHeight = QFontMetrics(StringTextFont()).height();
    const int standInHeight = QFontMetrics(StandInFont(StringTextFont())).height();
    grid_->verticalHeader()->setDefaultSectionSize(std::max(textHeight, standInHeight) + 4);
    grid_->setItemDelegate(new GlyphDelegate(grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // There is no in-grid editing: a row changes only through the edit box and Edit, so every
    // change passes through the undo stack.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    PlaceTwips(grid_, GridTwips[0], GridTwips[1], GridTwips[2], GridTwips[3]);
    // A click goes through SelectRow, so a click on the current row reloads it too.
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) { SelectRow(index.row()); });
    // A keyboard move makes another row current: it is loaded as a click loads
    // it, so that "Edit" never stores one row's text into another.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        LoadRow(current.row());
        UpdateModified();
    });
    // Text typed into the edit box and not stored counts as an unsaved change.
    connect(text1_->document(), &QTextDocument::contentsChanged, this, &Pnameform::UpdateModified);

    label3_ = MakeSplitDisplay(central, "Label3", 8640);
    label5_ = MakeSplitDisplay(central, "Label5", 9210);

    QString textStyle = QStringLiteral("font-size: %1px;").arg(StringTextPixels);
    if (StringTextFont().family() == ComicSans) textStyle += QStringLiteral(" font-family: \"%1\";").arg(ComicSans);
    // Style sheets set the size, and the family when StringTextFont chose it, on these four
    // widgets, over the design font used for the rest of the window.
    for (QWidget* widget : std::initializer_list<QWidget*>{text1_, grid_, label3_, label5_}) widget->setStyleSheet(textStyle);
    new StandInHighlighter(text1_->document(), StringTextFont());

    findBar_ = new FindBar(central);
    // The bar starts hidden, with the grid at its full height.
    findBar_->hide();
    connect(findBar_, &FindBar::findRequested, this, &Pnameform::Find);
    connect(findBar_, &FindBar::closeRequested, this, &Pnameform::HideFindBar);
    connect(findBar_, &FindBar::refused, this, [this](const QString& text) {
        SetStatus(QStringLiteral("Not inserted: \"%1\" has a character with no 8-bit code.").arg(text));
    });

    statusLine_ = new QLabel(this);
    statusLine_->setObjectName("StatusLine");
    // SetStatus writes only to this label. Its stretch of 1 lets it take the width of the status
    // bar.
    statusLine_->setWordWrap(true);  // a message with a long path is shown whole
    statusBar()->addWidget(statusLine_, 1);
    statusBar()->setSizeGripEnabled(false);
    window_controls::ShowLabelsAsPlainText(this);
    AddEditorConventions();
}

void Pnameform::AddEditorConventions() {
    QWidget* central = centralWidget();
    const std::pair<const char*, QKeySequence> shortcuts[] = {{"Command1", QKeySequence(Qt::CTRL | Qt::Key_O)},
                                                              {"Command2", QKeySequence(Qt::CTRL | Qt::Key_S)},
                                                              {"Command4", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                                                              {"Command3", QKeySequence(Qt::CTRL | Qt::Key_E)}};
    for (const auto& [name, keys] : shortcuts) window_controls::GiveShortcut(central->findChild<QPushButton*>(name), keys);
    window_controls::AddUndoShortcuts(this, &undoStack_);  // the edit box keeps them for its own typing
    window_controls::AddCloseShortcut(this);
    window_controls::LeaveUndoKeysToWindow(text2_);
    // "FindText" must be the object name FindBar gives its line edit.
    window_controls::LeaveUndoKeysToWindow(findBar_->findChild<QLineEdit*>("FindText"));
    window_controls::AddShortcut(this, {QKeySequence(Qt::CTRL | Qt::Key_F)}, [this] { ShowFindBar(); });
    window_controls::AddShortcut(this, {QKeySequence(Qt::Key_F3)}, [this] { Find(FindDirection::Next); });
    window_controls::AddShortcut(this, {QKeySequence(Qt::SHIFT | Qt::Key_F3)}, [this] { Find(FindDirection::Previous); });
    // Without this, the drag and drop handlers never run.
    setAcceptDrops(true);
}

void Pnameform::ShowFindBar() {
    const int barHeight = common::TwipsToPixels(FindBarTwips);
    // The grid shrinks from its full twips height, not its current one, so showing the bar twice
    // does not shrink the grid twice.
    grid_->resize(grid_->width(), common::TwipsToPixels(GridTwips[3]) - barHeight);
    // The bar sits just under the grid's last pixel row, with the grid's left edge and width.
    findBar_->setGeometry(grid_->x(), grid_->geometry().bottom() + 1, grid_->width(), barHeight);
    findBar_->show();
    findBar_->FocusText();
}

void Pnameform::HideFindBar() {
    findBar_->hide();
    // The full height comes back from GridTwips, and focus returns to the grid so keyboard row
    // moves work at once.
    grid_->resize(grid_->width(), common::TwipsToPixels(GridTwips[3]));
    grid_->setFocus();
}

}  // namespace string_editor
