// random_actions TOOL --seed N --actions K: K user actions drawn from seed N
// through the real widgets of one tool's window (grelmont, quenlow or lunvarre),
// with what a user relies on checked after every action:
// - a file changes only through a save the dialog accepted and the document
//   reports as done, and then holds exactly the window's data (read back in a
//   fresh window); a refused or failed save changes no byte of any file;
//   quenlow changes none at all;
// - the unsaved marker is on exactly when the data differs from what was last
//   read or saved;
// - quenlow shows no byte from beyond a file's end.
// A failure (or a crash, a hang, a sanitizer report) prints the seed, the action
// number and the last actions; the same seed replays the same run.
#include "byte_text.h"
#include "clickable_label.h"
#include "csv.h"
#include "file_dialog.h"
#include "file_names.h"
#include "folder_list.h"
#include "folder_table.h"
#include "model_browser_window.h"
#include "model_files.h"
#include "model_folder.h"
#include "model_picture.h"
#include "pnameform.h"
#include "record_compare_window.h"
#include "record_layout.h"
#include "str_format.h"
#include "string_csv.h"
#include "string_po.h"
#include "support/csv_cells.h"
#include "support/user_input.h"
#include "target_model_files.h"
#include "target_model_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <unistd.h>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// ---- what a failure prints, also from a signal handler -----------------------

constexpr int TraceLength = 12;
constexpr int SecondsPerAction = 60;  // a hang
// The deadline for one action: Drive arms alarm() with it, and the SIGALRM that follows reaches
// OnFatalSignal. A hang therefore ends with the same report as a crash.
char crashReport[8192] = "";

// Remembers the seed, the number of the action running and the descriptions of the last
// TraceLength actions. Add refreshes crashReport each time, so a signal handler always has a
// finished text to print.
struct Trace {
    std::uint64_t seed = 0;
    int action = 0;
    // Oldest first; Add keeps at most TraceLength entries, so the 13th entry pushes out the first.
    std::deque<std::string> last;

    // Called by Drive before each action runs, with the action's name only. Drive later overwrites
    // the last entry with what the action did.
    void Add(const std::string& description) {
        last.push_back(description);
        if (last.size() > TraceLength) last.pop_front();
        // The report is built here, outside any signal handler, because the handler can only copy
        // out bytes that already exist. snprintf cuts it to 8191 characters if the trace is
        // longer.
        const std::string report = Report("crashed or hung");
        std::snprintf(crashReport, sizeof crashReport, "%s", report.c_str());
    }
    // Builds one header line naming the action number and the seed, then adds each remembered
    // action on its own line, indented by two spaces. Fail prints it with the reason for the
    // failure. Add stores it in advance under the reason "crashed or hung".
    [[nodiscard]] std::string Report(const std::string& what) const {
        std::string text = "random_actions: " + what + " at action " + std::to_string(action) + " of seed " +
                           std::to_string(seed) + "; the last actions:\n";
        for (const std::string& line : last) text += "  " + line + "\n";
        return text;
    }
};
// Global, so that Fail and the signal handlers can reach it without being passed anything.
Trace trace;

// Uses only strlen and write, which are fine to call inside a signal handler or the sanitizer's
// death callback. No allocation or stdio takes place.
void WriteCrashReport() {
    const std::size_t length = std::strlen(crashReport);
    // The result is checked only so that it is consumed; if stderr cannot be written there is
    // nothing else to do.
    if (write(STDERR_FILENO, crashReport, length) < 0) return;
}

// Prints the prepared report and then lets the signal take its default course. The process
// therefore still ends by that signal, and whatever started it sees a crash or an alarm as before.
extern "C" void OnFatalSignal(int signal) {
    WriteCrashReport();
    // Without going back to SIG_DFL first, the raise below would enter this handler again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void ReportOnCrash() {
    // SIGALRM is included because Drive arms alarm() for every action, so a hung action is
    // reported the same way as a crash.
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGALRM}) std::signal(signal, OnFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer ends the process through this callback rather than through a signal, so the
    // trace is printed there too.
    __sanitizer_set_death_callback(WriteCrashReport);
#endif
}

// Counts every Check made in the run; Drive prints the total at the end.
int checksMade = 0;

// Prints the trace with the reason and ends with status 1. _Exit runs no destructors, so no window
// teardown runs after a failure. QTemporaryDir's removal is skipped too, and the sandbox stays on
// disk.
[[noreturn]] void Fail(const std::string& what) {
    std::fputs(trace.Report(what).c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Each invariant goes through here, which counts the check and stops the run at the first one that
// fails.
void Check(bool holds, const std::string& what) {
    ++checksMade;
    if (!holds) Fail(what);
}

// ---- the seeded choices --------------------------------------------------------

class Random {
public:
    // The whole run draws from this one engine. The same seed gives the same run only as long as
    // every action makes its draws in the same order.
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // Takes the engine's value modulo n, so Below(4) gives 0 to 3. For n of zero it returns 0 and
    // draws nothing from the engine.
    int Below(std::size_t n) { return n == 0 ? 0 : static_cast<int>(engine_() % n); }
    // True for draws 0 to percent−1 of 0 to 99; for example, Chance(60) holds for 60 of the 100
    // possible draws.
    bool Chance(int percent) { return Below(100) < percent; }
    // Returns one element of the list, using a single draw of Below(size).
    template <typename T>
    const T& Pick(const std::vector<T>& values) {
        return values[static_cast<std::size_t>(Below(values.size()))];
    }

private:
    std::mt19937_64 engine_;
};

// ---- files ---------------------------------------------------------------------

std::string ReadBytes(const QString& path) {
    // An unreadable or missing file gives an empty string, so by its bytes alone it looks the same
    // as an empty file. Snapshots tell the two apart by whether the path is present.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Truncates and writes the whole string. Failing to open the file stops the run, because every
// later check assumes the sample is there.
void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail("cannot write the sample " + path.toStdString());
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Every file below the folder with its bytes; folders as a mark of their own.
using Snapshot = std::map<QString, std::optional<std::string>>;

// Walks the tree recursively, including hidden and system entries. A folder maps to nullopt and a
// file to its bytes, so a folder becoming a file, or the other way round, counts as a change.
Snapshot TakeSnapshot(const QString& root) {
    Snapshot files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = it.fileInfo().isDir() ? std::nullopt : std::optional<std::string>(ReadBytes(path));
    }
    return files;
}

// First lists the paths that are new or whose bytes differ, then the paths that are gone. Example:
// before {a:"x", b:"y"}, after {a:"x", c:""} gives [c, b].
std::vector<QString> ChangedPaths(const Snapshot& before, const Snapshot& after) {
    std::vector<QString> changed;
    for (const auto& [path, bytes] : after) {
        const auto old = before.find(path);
        if (old == before.end() || old->second != bytes) changed.push_back(path);
    }
    for (const auto& [path, bytes] : before) {
        if (!after.contains(path)) changed.push_back(path);
    }
    return changed;
}

// ---- the dialog, answered at random --------------------------------------------

class RandomDialog final : public window_controls::FileDialog {
public:
    // One dialog shown in this action and what it was answered with; nullopt means it was
    // cancelled.
    struct Shown {
        Request request;
        std::optional<QString> answer;
    };

    // paths gives the candidate answers; its flag tells whether a save is asked, so a run can add
    // a new file name for saves.
    RandomDialog(Random& random, std::function<std::vector<QString>(bool save)> paths)
        : random_(random), paths_(std::move(paths)) {}

    // Drive calls this before every action, so Accepted, HeldBack and the answer lists describe
    // only the dialogs and questions of the action that just ran.
    void StartAction() {
        shown.clear();
        unsavedAnswers.clear();
        rowAnswers.clear();
    }

    // Agrees to discard in 60 of 100 draws.
    bool ConfirmDiscard(const QString& /*question*/) override { return random_.Chance(60); }

    // A draw of 0 to 5 gives Discard (60%), 6 and 7 give Save (20%), and 8 and 9 give Cancel
    // (20%).
    window_controls::UnsavedAnswer AskUnsaved(const QString& question) override {
        using enum window_controls::UnsavedAnswer;
        const int draw = random_.Below(10);
        const window_controls::UnsavedAnswer answer = draw < 6 ? Discard : draw < 8 ? Save : Cancel;
        // The record table asks about its files, grelmont's comparison about its
        // choices, lunvarre about text typed for a row it leaves; the tool's
        // window about its data.
        if (question.startsWith("The edit box holds")) {
            // Typed row text is kept apart from the window questions, so it never decides
            // HeldBack. The record table's and the comparison's questions go into neither list.
            rowAnswers.push_back(answer);
        } else if (!question.startsWith("The record table") && !question.startsWith("The choices of the comparison")) {
            unsavedAnswers.push_back(answer);
        }
        return answer;
    }

    // Some question of this action was answered Discard.
    [[nodiscard]] bool AnsweredDiscard() const {
        // True when any Discard was answered, either to the window's questions or to a row's typed
        // text.
        const auto discarded = [](const std::vector<window_controls::UnsavedAnswer>& answers) {
            return std::find(answers.begin(), answers.end(), window_controls::UnsavedAnswer::Discard) != answers.end();
        };
        return discarded(unsavedAnswers) || discarded(rowAnswers);
    }

    // The window's unsaved-changes question held the command back: answered
    // Cancel, or Save with a save that did not succeed.
    [[nodiscard]] bool HeldBack(bool saveSucceeded) const {
        // Only the last window question counts. [Discard, Cancel] is held back; [Save] with a
        // failed save is held back; with no question asked, nothing is held back.
        if (unsavedAnswers.empty()) return false;
        const window_controls::UnsavedAnswer last = unsavedAnswers.back();
        return last == window_controls::UnsavedAnswer::Cancel || (last == window_controls::UnsavedAnswer::Save && !saveSucceeded);
    }
    // Looks only at the window's questions; a Save given for a row's typed text does not count
    // here.
    [[nodiscard]] bool AnsweredSave() const {
        return std::find(unsavedAnswers.begin(), unsavedAnswers.end(), window_controls::UnsavedAnswer::Save) !=
               unsavedAnswers.end();
    }

    // The path this action's dialog accepted for a save, or for an open whose
    // title starts so (the record, not the type list); none after a cancel.
    [[nodiscard]] std::optional<QString> Accepted(bool save, const QString& openTitle = {}) const {
        // A save matches any save request. An open matches only when its title starts with
        // openTitle, and the default empty title matches every open, because any string starts
        // with an empty one.
        return Accepted(save, [&](const Request& request) { return save || request.title.startsWith(openTitle); });
    }
    // The path a request of that kind accepted in this action.
    [[nodiscard]] std::optional<QString> Accepted(bool save, const std::function<bool(const Request&)>& kind) const {
        // The first shown request of the kind that was accepted, in the order shown. A cancelled
        // dialog is skipped, so a later accepted one of the same kind is still found.
        for (const Shown& each : shown) {
            if (each.request.save == save && each.answer && kind(each.request)) return each.answer;
        }
        return std::nullopt;
    }

    // The file this action read from: the dialog's choice or the one dropped,
    // unless the unsaved-changes question held the read back.
    [[nodiscard]] std::optional<QString> ReadPath(const std::optional<QString>& dropped, bool saveSucceeded,
                                                  const std::function<bool(const Request&)>& kind) const {
        // A held-back command reads nothing. Otherwise the dialog's open choice wins over a drop;
        // with neither, the result is the dropped path, which may be none.
        if (HeldBack(saveSucceeded)) return std::nullopt;
        if (std::optional<QString> chosen = Accepted(false, kind)) return chosen;
        return dropped;
    }

    // Public so that the runs can inspect the raw answers; for example, lunvarre looks for a Save
    // among rowAnswers.
    std::vector<Shown> shown;
    std::vector<window_controls::UnsavedAnswer> unsavedAnswers;
    std::vector<window_controls::UnsavedAnswer> rowAnswers;

protected:
    // Tried in order. For a save that proposes a name, that name is taken 40% of the time. For a
    // save into a folder, 50% take the last candidate, which the runs make a new name. Otherwise
    // 88% pick any candidate and the rest cancel.
    std::optional<QString> Run(const Request& request) override {
        std::optional<QString> answer;
        // Most saves take the name proposed: the file read; a folder to save into is often a new one.
        if (request.save && !request.fileName.isEmpty() && random_.Chance(40)) {
            answer = request.fileName;
        } else if (request.save && request.folder && random_.Chance(50)) {
            // Each call to paths_ for a save makes the sandbox count on to its next new name, so
            // this answer and a later one can name different files.
            answer = paths_(true).back();
        } else if (!random_.Chance(12)) {
            answer = random_.Pick(paths_(request.save));
        }
        // Cancelled dialogs are recorded as well, so the queries can tell a cancel from a dialog
        // that never appeared.
        shown.push_back({request, answer});
        return answer;
    }

private:
    Random& random_;
    std::function<std::vector<QString>(bool save)> paths_;
};

// A dialog that answers from a list, for reading a file back in a fresh window.
class ListDialog final : public window_controls::FileDialog {
public:
    // Answers each dialog with the next path in the list, then cancels once the list is used up.
    // The fresh read-back windows use it to open exactly the files wanted.
    explicit ListDialog(std::vector<QString> answers) : answers_(std::move(answers)) {}
    // Always agrees, so a fresh window never stops at a question while reading a file back.
    bool ConfirmDiscard(const QString& /*question*/) override { return true; }

protected:
    std::optional<QString> Run(const Request& /*request*/) override {
        if (next_ >= answers_.size()) return std::nullopt;
        return answers_[next_++];
    }

private:
    std::vector<QString> answers_;
    std::size_t next_ = 0;
};

// ---- actions every window takes --------------------------------------------------

struct Action {
    // Shown in the trace and used when a failure is reported.
    std::string name;
    // The action's share of Drive's draw, relative to the sum of all weights for the tool.
    int weight;
    // Returns text such as "click Command3". Lunvarre matches these exact strings later, so their
    // form matters.
    std::function<std::string()> run;  // what it did, for the trace
};

// Builds 1 to 6 characters, each taken from one of four pools chosen evenly.
QString RandomText(Random& random) {
    QString text;
    const int length = 1 + random.Below(6);
    for (int i = 0; i < length; ++i) {
        switch (random.Below(4)) {
        case 0: text += QChar(static_cast<char16_t>(random.Below(256))); break;             // any Latin-1 code
        case 1: text += QChar(static_cast<char16_t>(0x20 + random.Below(95))); break;       // printable ASCII
        // 0x100 + Below(0xD700) lies between U+0100 and U+D7FF, which keeps it below the surrogate
        // range that starts at U+D800.
        case 2: text += QChar(static_cast<char16_t>(0x100 + random.Below(0xD700))); break;  // mostly no 8-bit code
        // Picks one of these 16 characters, which look like numbers, hex marks and exponents.
        default: text += QString::fromLatin1("0123456789&h-.e ").at(random.Below(16)); break;
        }
    }
    return text;
}

// Each modifier is drawn on its own; no modifier at all comes out 0.75·0.85·0.90·0.95 ≈ 55% of the
// time.
Qt::KeyboardModifiers RandomModifiers(Random& random) {
    Qt::KeyboardModifiers modifiers;
    if (random.Chance(25)) modifiers |= Qt::ShiftModifier;
    if (random.Chance(15)) modifiers |= Qt::ControlModifier;
    if (random.Chance(10)) modifiers |= Qt::AltModifier;
    if (random.Chance(5)) modifiers |= Qt::MetaModifier;
    return modifiers;
}

// Uses the object name where the widget has one, otherwise the class name. The trace, IsEdit and
// SavedStrForm compare against these strings.
std::string Describe(const QWidget* widget) {
    return widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName().toStdString();
}

// Keeps only enabled widgets that would be visible once the window is shown. isVisibleTo is
// measured against the window, so hidden pages and dialogs drop out even when the window itself is
// hidden.
template <typename T>
std::vector<T*> Visible(QWidget* window) {
    std::vector<T*> found;
    for (T* widget : window->findChildren<T*>()) {
        if (widget->isVisibleTo(window) && widget->isEnabled()) found.push_back(widget);
    }
    return found;
}

// The actions every tool's window takes. They share the window, the seeded Random and the paths a
// drop may carry, and they leave lastDrop behind for the run's checks on what was read.
class CommonActions {
public:
    CommonActions(QWidget* window, Random& random, std::function<std::vector<QString>()> dropPaths)
        : window_(window), random_(random), dropPaths_(std::move(dropPaths)) {}

    // The weights add up to 73. The tools add their own actions: quenlow brings the total to 90,
    // so typing is drawn 14 times in 90.
    std::vector<Action> Actions() {
        return {
            {"click a button", 10, [this] { return ClickOne(Visible<QPushButton>(window_)); }},
            {"click a check box", 4, [this] { return ClickOne(Visible<QCheckBox>(window_)); }},
            {"click a caption", 3, [this] { return ClickLabel(); }},
            {"type into a text box", 14, [this] { return TypeText(); }},
            {"press an editing key", 8, [this] { return PressEditingKey(); }},
            {"paste", 2, [this] { return Paste(); }},
            {"click a row", 8, [this] { return ClickRow(); }},
            {"move in a list", 6, [this] { return MoveInList(); }},
            {"press a shortcut", 8, [this] { return PressShortcut(); }},
            {"choose from a menu", 5, [this] { return ChooseFromMenu(); }},
            {"drop", 3, [this] { return Drop(); }},
            {"resize the window", 2, [this] { return Resize(); }},
        };
    }

    // Shortcuts reach the active window only; closing one hides it.
    void KeepShown() {
        // A close or a quit only hides the window. Showing it again and making it active lets the
        // next shortcut reach it.
        if (!window_->isVisible()) window_->show();
        QApplication::setActiveWindow(window_);
    }

    // Set only when the drop carried exactly one local file. Drive clears it before every action,
    // so a stale drop is never taken for a read.
    std::optional<QString> lastDrop;  // the one local path of the last action's drop

private:
    template <typename T>
    std::string ClickOne(const std::vector<T*>& widgets) {
        // Returns without drawing, which changes the draws that follow; a replay takes the same
        // path, so runs stay repeatable.
        if (widgets.empty()) return "nothing to click";
        T* widget = widgets[static_cast<std::size_t>(random_.Below(widgets.size()))];
        QTest::mouseClick(widget, Qt::LeftButton);
        return "click " + Describe(widget);
    }

    std::string ClickLabel() {
        const auto labels = Visible<window_controls::ClickableLabel>(window_);
        if (labels.empty()) return "no caption";
        auto* label = labels[static_cast<std::size_t>(random_.Below(labels.size()))];
        // Half double-clicks, half single clicks.
        if (random_.Chance(50)) {
            QTest::mouseDClick(label, Qt::LeftButton);
            return "double-click " + Describe(label);
        }
        QTest::mouseClick(label, Qt::LeftButton);
        return "click " + Describe(label);
    }

    // Pools the line edits and the plain text edits and picks one evenly.
    QWidget* TextBox() {
        std::vector<QWidget*> boxes;
        for (QLineEdit* box : Visible<QLineEdit>(window_)) boxes.push_back(box);
        for (QPlainTextEdit* box : Visible<QPlainTextEdit>(window_)) boxes.push_back(box);
        if (boxes.empty()) return nullptr;
        return boxes[static_cast<std::size_t>(random_.Below(boxes.size()))];
    }

    std::string TypeText() {
        QWidget* box = TextBox();
        if (!box) return "no text box";
        const QString text = RandomText(random_);
        // 70% of the time the text is typed with no modifiers; the rest draws a random set.
        const Qt::KeyboardModifiers modifiers = random_.Chance(70) ? Qt::KeyboardModifiers() : RandomModifiers(random_);
        box->setFocus();
        for (QChar character : text) {
            // Sends Key_unknown with the character as text, so characters that no key produces
            // still arrive as typed input.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, QString(character));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, modifiers, QString(character));
            QApplication::sendEvent(box, &release);
        }
        // The number after "U+" is written in decimal, as std::to_string writes it.
        return "type " + std::to_string(text.size()) + " characters (first U+" + std::to_string(text.front().unicode()) +
               ") into " + Describe(box);
    }

    std::string PressEditingKey() {
        QWidget* box = TextBox();
        if (!box) return "no text box";
        // Z, Y and A with random modifiers can turn into undo, redo or select all; Return and
        // Enter can store or confirm what was typed.
        const std::vector<Qt::Key> keys = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab,   Qt::Key_Backspace, Qt::Key_Delete,
                                           Qt::Key_Left,   Qt::Key_Right, Qt::Key_Home,  Qt::Key_End,       Qt::Key_Z,
                                           Qt::Key_Y,      Qt::Key_A,     Qt::Key_Escape};
        const Qt::Key key = random_.Pick(keys);
        const Qt::KeyboardModifiers modifiers = RandomModifiers(random_);
        // The focus is set first, so that the box, and not whichever widget had the focus,
        // receives the key.
        box->setFocus();
        QTest::keyClick(box, key, modifiers);
        // The trace gives the key and the modifiers as Qt's enum values.
        return "key " + std::to_string(key) + " with " + std::to_string(modifiers.toInt()) + " in " + Describe(box);
    }

    std::string Paste() {
        QWidget* box = TextBox();
        if (!box) return "no text box";
        // A fresh random text each time, so Ctrl+V pastes characters the box may need to refuse.
        QGuiApplication::clipboard()->setText(RandomText(random_));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        return "paste into " + Describe(box);
    }

    std::string ClickRow() {
        std::vector<QAbstractItemView*> views;
        for (QAbstractItemView* view : Visible<QAbstractItemView>(window_)) {
            // Views with no model or no rows are left out, so the row drawn below always exists.
            if (view->model() && view->model()->rowCount() > 0) views.push_back(view);
        }
        if (views.empty()) return "no rows";
        QAbstractItemView* view = views[static_cast<std::size_t>(random_.Below(views.size()))];
        const int row = random_.Below(static_cast<std::size_t>(view->model()->rowCount()));
        const int column = random_.Below(static_cast<std::size_t>(std::max(1, view->model()->columnCount())));
        const QModelIndex index = view->model()->index(row, column);
        // Scrolling first puts the cell inside the viewport, so its center is a point that really
        // lies on the cell.
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        // The Chance is always drawn before the name is tested, which keeps the number of draws
        // the same. Folder lists, whose names start with "Dir", never get a double-click;
        // quenlow's OpenFolder does that inside the sandbox only.
        const bool twice = random_.Chance(20) && !view->objectName().startsWith("Dir");
        // Ctrl and Shift add rows to a selection.
        const Qt::KeyboardModifiers modifiers = random_.Chance(80)   ? Qt::NoModifier
                                                : random_.Chance(50) ? Qt::ControlModifier
                                                                     : Qt::ShiftModifier;
        if (twice) {
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, modifiers, at);
        } else {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
        }
        return std::string(twice ? "double-click" : "click") + " row " + std::to_string(row) + " of " + Describe(view) +
               " with " + std::to_string(modifiers.toInt());
    }

    std::string MoveInList() {
        const auto views = Visible<QAbstractItemView>(window_);
        if (views.empty()) return "no list";
        QAbstractItemView* view = views[static_cast<std::size_t>(random_.Below(views.size()))];
        // Returns before drawing a key, so this case uses one draw fewer than the others.
        if (view->objectName() == "Dir1") return "folder list left alone";  // moving there changes nothing
        const std::vector<Qt::Key> keys = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = random_.Pick(keys);
        // Ctrl is added 30% of the time.
        const Qt::KeyboardModifiers modifiers = random_.Chance(30) ? Qt::ControlModifier : Qt::NoModifier;
        view->setFocus();
        QTest::keyClick(view, key, modifiers);
        return "key " + std::to_string(key) + " in " + Describe(view);
    }

    std::string PressShortcut() {
        struct Keys {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        // 24 pairs, each drawn with the same chance. IsEdit and SavedStrForm read the resulting
        // trace text, "shortcut <key> with <modifiers> from …".
        const std::vector<Keys> shortcuts = {{Qt::Key_O, Qt::ControlModifier},
                                             {Qt::Key_S, Qt::ControlModifier},
                                             {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier},
                                             {Qt::Key_E, Qt::ControlModifier},
                                             {Qt::Key_F, Qt::ControlModifier},
                                             {Qt::Key_F3, Qt::NoModifier},
                                             {Qt::Key_F3, Qt::ShiftModifier},
                                             {Qt::Key_Z, Qt::ControlModifier},
                                             {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
                                             {Qt::Key_Y, Qt::ControlModifier},
                                             {Qt::Key_C, Qt::ControlModifier},
                                             {Qt::Key_Q, Qt::ControlModifier},
                                             {Qt::Key_Escape, Qt::NoModifier},
                                             {Qt::Key_N, Qt::ControlModifier},
                                             {Qt::Key_D, Qt::ControlModifier},
                                             {Qt::Key_G, Qt::ControlModifier},
                                             {Qt::Key_Plus, Qt::ControlModifier},
                                             {Qt::Key_Minus, Qt::ControlModifier},
                                             {Qt::Key_Up, Qt::AltModifier},
                                             {Qt::Key_Down, Qt::AltModifier},
                                             {Qt::Key_Insert, Qt::NoModifier},
                                             {Qt::Key_Delete, Qt::NoModifier},
                                             {Qt::Key_T, Qt::ControlModifier},
                                             {Qt::Key_W, Qt::ControlModifier}};
        const Keys keys = random_.Pick(shortcuts);
        QWidget* focus = QApplication::focusWidget();
        // The focus may lie in another top-level window, such as the record table or a comparison;
        // the key then goes to this window itself.
        if (!focus || focus->window() != window_) focus = window_;
        QTest::keyClick(focus, keys.key, keys.modifiers);
        return "shortcut " + std::to_string(keys.key) + " with " + std::to_string(keys.modifiers.toInt()) + " from " +
               Describe(focus);
    }

    // Any enabled action of the window's menus, as a click on it would run it.
    std::string ChooseFromMenu() {
        // Walks each top-level menu's actions and skips separators and disabled entries, so only
        // what a user could click is triggered.
        std::vector<QAction*> actions;
        for (QAction* menu : window_->findChild<QMenuBar*>()->actions()) {
            for (QAction* action : menu->menu()->actions()) {
                if (!action->isSeparator() && action->isEnabled()) actions.push_back(action);
            }
        }
        if (actions.empty()) return "no menu";
        QAction* action = actions[static_cast<std::size_t>(random_.Below(actions.size()))];
        action->trigger();
        return "menu " + action->objectName().toStdString();
    }

    // Anywhere from the smallest size the window takes to twice it.
    std::string Resize() {
        // Each side is drawn from the smallest size up to twice it, inclusive. A minimum of
        // 300×200 gives 300–600 by 200–400.
        const QSize smallest = window_->minimumSizeHint();
        const QSize size(smallest.width() + random_.Below(static_cast<std::size_t>(smallest.width()) + 1),
                         smallest.height() + random_.Below(static_cast<std::size_t>(smallest.height()) + 1));
        window_->resize(size);
        // Lets the layouts handle the new size before the checks look at the widgets.
        QApplication::processEvents();
        return "resize to " + std::to_string(size.width()) + "x" + std::to_string(size.height());
    }

    std::string Drop() {
        QList<QUrl> urls;
        const std::vector<QString> paths = dropPaths_();
        // A quarter of drops are a remote URL, a quarter two local paths, and half one local path.
        switch (random_.Below(4)) {
        case 0: urls << QUrl(QStringLiteral("https://example.org/TMod000.dat")); break;
        // The two paths are drawn on their own and may be the same file.
        case 1: urls << QUrl::fromLocalFile(random_.Pick(paths)) << QUrl::fromLocalFile(random_.Pick(paths)); break;
        default: urls << QUrl::fromLocalFile(random_.Pick(paths)); break;
        }
        DropUrls(window_, urls);
        // Only a single local file gives a path to read; a remote URL or two items leave lastDrop
        // empty, so no read is expected from them.
        lastDrop =
            urls.size() == 1 && urls.front().isLocalFile() ? std::optional<QString>(urls.front().toLocalFile()) : std::nullopt;
        // urls is never empty here, because every case of the switch adds at least one.
        return "drop " + std::to_string(urls.size()) + " items, first " + urls.front().toString().toStdString();
    }

    QWidget* window_;
    Random& random_;
    std::function<std::vector<QString>()> dropPaths_;
};

// ---- the sandbox ---------------------------------------------------------------

bool RunsAsRoot() { return geteuid() == 0; }

// Paths a dialog may answer with: valid, damaged, missing, folders, read-only
// targets (as a user other than root), and new names for saves.
struct Sandbox {
    // Removed with everything below it when the Sandbox is destroyed, unless the run ends through
    // _Exit.
    QTemporaryDir dir;
    // Initialised from dir, so it must be declared after dir, since members are initialised in the
    // order they are declared.
    QString root = dir.path();
    // Every candidate path in the order it was added, including folders, missing names and
    // read-only targets. Dialogs and drops draw from it.
    std::vector<QString> files;
    // Counts the new names handed out; Answers takes it modulo 4, so saves cycle through four new
    // files.
    int newNames = 0;

    QString Path(const QString& name) const { return QDir(root).filePath(name); }
    // Writes the file and lists it as a candidate, returning its full path.
    QString Put(const QString& name, const std::string& bytes) {
        WriteBytes(Path(name), bytes);
        files.push_back(Path(name));
        return Path(name);
    }
    // Creates the folder and lists it, so that a dialog may answer a file request with a folder.
    void Folder(const QString& name) {
        QDir(root).mkpath(name);
        files.push_back(Path(name));
    }
    // Listed only, never created, so that a dialog may answer with a path that does not exist.
    void Missing(const QString& name) { files.push_back(Path(name)); }
    void ReadOnly(const QString& name, const std::string& bytes) {
        // Root passes permission checks on POSIX systems, so the files would not be read-only;
        // under root the case is left out.
        if (RunsAsRoot()) return;
        QDir(root).mkpath(QStringLiteral("locked"));
        // The file is written before the folder loses its write permission; the other order would
        // make WriteBytes fail.
        const QString file = Put(QStringLiteral("locked/") + name, bytes);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadUser);
        QFile::setPermissions(Path(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
        files.push_back(Path(QStringLiteral("locked/new-") + name));
    }
    std::vector<QString> Answers(bool save, const QString& newSuffix) {
        std::vector<QString> answers = files;
        // A save gets one more answer, new_0 to new_3 plus the suffix; the fifth call hands out
        // new_0 again, because 4 % 4 is 0.
        if (save) answers.push_back(Path(QStringLiteral("new_%1%2").arg(newNames++ % 4).arg(newSuffix)));
        return answers;
    }
    // Gives the owner back write permission on the locked folder, so that QTemporaryDir, destroyed
    // after this body runs, can remove its contents.
    ~Sandbox() { QFile::setPermissions(Path(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
};

// ---- grelmont -------------------------------------------------------------------

std::string TargetModelFile(int seed, std::size_t length) {
    // Byte i is (13·i + seed) mod 256; with seed 1, byte 20 is 261 mod 256 = 5. The two fixed
    // bytes below need the file to be at least 42 bytes long, and every caller asks for 73 or
    // more.
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 13 + static_cast<std::size_t>(seed)) % 256);
    bytes[4 + 36] = 2;
    bytes[4 + 37] = 3;
    return bytes;
}

// Compared against dialog titles, to tell the record's own open dialog from the other dialogs of
// the window.
const QString RecordTitlePrefix = QStringLiteral("Load the TMod");  // the record dialog, not the type list

// Drives grelmont's window together with the record table and the record comparison it opens. It
// also plays other programs writing the same files. Before records the state, the action runs, and
// CheckAfter compares the files and the window with what the dialogs, the saves and the outside
// writes allow.
class GrelmontRun {
public:
    // dialog_ is built in the initialiser list, but its lambda reads sandbox_ only when it is
    // called, long after construction has finished.
    GrelmontRun(Sandbox& sandbox, Random& random)
        : sandbox_(sandbox), random_(random), dialog_(random, [this](bool save) { return sandbox_.Answers(save, ".dat"); }) {
        // The type list; the fresh read-back window in CheckSaved opens it first.
        sandbox_.Put("Tartypes.txt", "Tank\r\nShip\r\nFlak <b>\r\nBunker\r\n");
        sandbox_.Put("TMod000.dat", TargetModelFile(0, 74));
        sandbox_.Put("TMod001.dat", TargetModelFile(1, 120));
        sandbox_.Put("TMod003.dat", TargetModelFile(3, 73));
        // An empty record, a folder named like a record, a missing one and a read-only one: each
        // is a target whose read or save must fail without changing anything.
        sandbox_.Put("TMod004.dat", "");
        sandbox_.Folder("TMod009.dat");
        sandbox_.Missing("TMod007.dat");
        sandbox_.ReadOnly("TMod005.dat", TargetModelFile(5, 80));
        // CSV files for the record table: good, in a spreadsheet's form, and refused.
        sandbox_.Put("good.csv", "File;Width;TargetTypeBits;Name\nTMod000.dat;100;37;Tank\nTMod001.dat;65535;;Ship\n");
        // Sample CSV files the record table may import; they stay in the sandbox as candidates for
        // dialogs and drops.
        sandbox_.Put("value.csv", "File,Width\r\nTMod000.dat,70000\r\n");
        sandbox_.Put("model.csv", "File,LowModel\r\nTMod000.dat,12345\r\n");
        sandbox_.Put("unknown.csv", "File,Width\r\nTMod042.dat,1\r\n");
        window_ = std::make_unique<TargetModelWindow>(&dialog_);
        common_ = std::make_unique<CommonActions>(window_.get(), random_, [this] { return sandbox_.files; });
        // Collects the paths this action's saves reported as done; Before clears it, and
        // CheckAfter compares it with the dialog's answers.
        QObject::connect(&window_->Document(), &target_model::RecordDocument::saved,
                         [this](const QString& path) { saves_ << path; });
        // A file another editor saved came into the record: what it holds is now what the record is compared with.
        QObject::connect(&window_->Document(), &target_model::RecordDocument::takenIn,
                         [this] { baseline_ = window_->Document().SavedRow(); });
    }

    // Drive reaches the window, the dialog and the common actions through these accessors.
    QWidget* Window() { return window_.get(); }
    RandomDialog& Dialog() { return dialog_; }
    CommonActions& Common() { return *common_; }
    // Adds 31 to the common 73, for 104 in all.
    std::vector<Action> Actions() {
        std::vector<Action> actions = common_->Actions();
        actions.push_back({"another program writes a record file", 4, [this] { return WriteFromOutside(); }});
        actions.push_back({"another program applies an old export", 2, [this] { return ApplyOldExport(); }});
        actions.push_back({"open a comparison of two mods", 1, [this] { return OpenComparison(); }});
        actions.push_back({"use the comparison", 6, [this] { return UseComparison(); }});
        actions.push_back({"another program changes a compared file", 1, [this] { return ChangeComparedFile(); }});
        actions.push_back({"open the record table", 3, [this] {
                               // The record table is opened by its shortcut on the main window.
                               QTest::keyClick(window_.get(), Qt::Key_T, Qt::ControlModifier);
                               return std::string("Ctrl+T");
                           }});
        actions.push_back({"edit the record table", 6, [this] { return EditTable(); }});
        actions.push_back({"sort or filter the record table", 3, [this] { return SortOrFilterTable(); }});
        actions.push_back({"use the record table's menu", 4, [this] { return UseTableMenu(); }});
        actions.push_back({"double-click a record row", 1, [this] { return OpenTableRow(); }});
        return actions;
    }

    // Connects the comparison's and the table's signals the first time each window exists, then
    // records everything CheckAfter compares against. It must run before the action, after the
    // snapshot is taken.
    void Before() {
        // Where the comparison saves merged files, whichever action made it save.
        auto* compare = window_->findChild<target_model::RecordCompareWindow*>("RecordCompare");
        // The comparison window is found by name and connected once; the same document object is
        // used for every later comparison.
        if (compare && !compareConnected_) {
            const target_model::RecordCompareDocument& document = compare->Document();
            QObject::connect(&document, &target_model::RecordCompareDocument::saved, [this, &document](const QString& folder) {
                // Kept absolute, because the snapshot's paths are absolute and CheckAfter tests
                // prefixes of them.
                mergedInto_ = QFileInfo(folder).absoluteFilePath();
                // Checked at once, inside the save, against what wartime-files merge writes from
                // the same choices.
                CheckMergedAsTheCommandLine(document, mergedInto_);
            });
            QObject::connect(&document, &target_model::RecordCompareDocument::decisionsSaved,
                             [this, &document](const QString& path) {
                                 // A choices file is a file like any other to the table, which may show one it replaced.
                                 choicesSavedTo_ = QFileInfo(path).absoluteFilePath();
                                 staleInTable_.insert(choicesSavedTo_);
                                 // The file must hold exactly the document's choices as CSV.
                                 Check(ReadBytes(path) == document.DecisionsCsv(), "a choices file holds other than the choices");
                             });
            compareConnected_ = true;
        }
        // The record before the action; a held-back command must leave the window showing exactly
        // this.
        rowBefore_ = window_->RecordRowCells();
        saves_.clear();
        tableSaves_.clear();
        tableBytesBefore_.clear();
        outsideThisAction_.reset();
        // Empty when no record has been read yet, so CheckSaved treats every save as going into
        // another file.
        windowPathBefore_ = window_->Document().HasRecord() ? window_->Document().Path() : QString();
        windowBaseBefore_ = window_->Document().Base();
        tableBasesBefore_.clear();
        if (target_model::FolderTableWindow* table = Table()) {
            if (!tableConnected_) {
                // Connected once, the first time the table is seen visible.
                QObject::connect(&table->Document(), &target_model::RecordTableDocument::saved,
                                 [this, table](const QStringList& paths) { NoteTableSaves(table->Document(), paths); });
                QObject::connect(&table->Document(), &target_model::RecordTableDocument::reset,
                                 [this] { staleInTable_.clear(); });
                // Any double-click on a row asks, whichever action made it.
                QObject::connect(table, &target_model::FolderTableWindow::openRecord,
                                 [this](const QString& path) { tableOpened_ = path; });
                tableConnected_ = true;
            }
            const target_model::RecordTableDocument& document = table->Document();
            // Keeps each row's bytes, and keyed by file path the bytes each row last saved, for
            // the refused-edit check and for CheckOutsideWritesKept.
            for (std::size_t r = 0; r < document.Rows().size(); ++r) {
                tableBytesBefore_.push_back(document.Rows()[r].bytes);
                if (document.SavedBytes(r)) {
                    tableBasesBefore_[target_model::RecordFilePath(document.Folder(), document.Rows()[r])] =
                        *document.SavedBytes(r);
                }
            }
            tableStepsBefore_ = table->Document().History().count();
            // Cleared so that any status text seen after the action comes from this action;
            // TableExport and CheckTable rely on it.
            table->findChild<QLabel*>("StatusLine")->clear();  // what this action says, alone
        }
    }

    void CheckAfter(const Snapshot& before, const Snapshot& after) {
        const target_model::RecordRow& row = window_->RecordRowCells();
        // The first accepted save that was not for a CSV file, that is, the record save.
        const std::optional<QString> saved = dialog_.Accepted(true, [](const auto& request) { return !CsvRequest(request); });
        // The document says which saves succeeded; a failed one holds back the command that asked for it.
        const bool saveClaimed = !saves_.isEmpty();
        // The document must report exactly one save, and it must be into the path the dialog
        // accepted. Without an accepted save, value_or gives an empty path, so any reported save
        // fails the check.
        Check(!saveClaimed || (saves_ == QStringList{saved.value_or(QString())}),
              "a save succeeded that the dialog did not accept");
        const std::optional<QString> exported = TableExport();
        for (const QString& path : ChangedPaths(before, after)) {
            const bool merged = !mergedInto_.isEmpty() && (path == mergedInto_ || path.startsWith(mergedInto_ + '/'));
            // Each changed file must be explained by one of these: the window's save, a table
            // save, the table's export, this action's outside write, the comparison's merge folder
            // or its choices file.
            Check((saveClaimed && path == *saved) || tableSaves_.contains(path) || path == exported ||
                      path == outsideThisAction_ || merged || path == choicesSavedTo_,
                  "a file changed without a save: " + path.toStdString());
        }
        // Both were set by signals during this action, so they are cleared once used.
        mergedInto_.clear();
        choicesSavedTo_.clear();
        CheckComparison();
        // A read comes after the save the question may have run: it reads what that save wrote.
        const auto recordDialog = [](const auto& request) { return request.title.startsWith(RecordTitlePrefix); };
        // A row opened from the table counts like a drop: its file is what the window should have
        // read.
        const std::optional<QString> dropped = tableOpened_ ? tableOpened_ : common_->lastDrop;
        tableOpened_.reset();
        const std::optional<QString> read = dialog_.ReadPath(dropped, saveClaimed, recordDialog);
        const auto readFile = read ? after.find(*read) : after.end();
        // A file shorter than FileHeadLength, a folder or a missing path counts as a failed read.
        const bool readable =
            readFile != after.end() && readFile->second && readFile->second->size() >= target_model::FileHeadLength;

        // A save puts the record before the action onto what the file held.
        if (saveClaimed) CheckSaved(*saved, before, rowBefore_, !readable);
        CheckOutsideWritesKept();
        CheckTable(before);
        if (dialog_.HeldBack(saveClaimed)) {
            // A Cancel, or a Save that failed, must leave the record as it was and keep the window
            // shown, even when the command was a quit.
            Check(row == rowBefore_ && window_->isVisible(), "an answer that keeps the record lost it");
        }

        if (read) {
            if (readable) {
                // A successful read becomes the baseline the unsaved marker is measured against.
                baseline_ = target_model::RecordRowFromFileHead(*readFile->second);
                Check(row == *baseline_, "the record read is not the file's: " + read->toStdString());
            } else if (!saveClaimed) {
                // A failed read must not touch the record; when a save also happened, CheckSaved
                // has already checked the record.
                Check(row == rowBefore_, "a failed read changed the record: " + read->toStdString());
            }
        }
        const int pending = PendingFields(row);
        // Before the first read there is no baseline and the marker must be off. After it, the
        // marker is on when the record differs from the baseline or any field holds text that
        // Enter has not stored.
        Check(window_->isWindowModified() == (baseline_ && (row != *baseline_ || pending > 0)),
              "the unsaved marker does not match the record and the typed values");
    }

private:
    target_model::FolderTableWindow* Table() const {
        auto* table = window_->findChild<target_model::FolderTableWindow*>("FolderTable");
        // A hidden table counts as no table, so table actions and checks are skipped.
        return table && table->isVisible() ? table : nullptr;
    }

    // The table's window, active as a user's click into it makes it.
    target_model::FolderTableWindow* UseTable() const {
        target_model::FolderTableWindow* table = Table();
        // Making the table active lets keys and shortcuts go to it rather than to grelmont's
        // window.
        if (table) QApplication::setActiveWindow(table);
        return table;
    }

    // A typed value: mostly one in the field's range, else any text.
    QString TypedValue(const target_model::RecordField& field) {
        // A quarter random text, a quarter any number from −100000 to 99999, and half a value in
        // the field's range.
        switch (random_.Below(4)) {
        case 0: return RandomText(random_);
        case 1: return QString::number(random_.Below(200000) - 100000);
        default: break;
        }
        // 0 to 255 for a byte field, 0 to 65535 for a wider one.
        const std::size_t range = field.width == target_model::FieldWidth::Byte ? 256 : 65536;
        return QString::number(random_.Below(range));
    }

    // F2 on a cell, a value typed into its editor, Enter.
    std::string EditTable() {
        target_model::FolderTableWindow* table = UseTable();
        if (!table) return "no table";
        auto* view = table->findChild<QTableView*>("Records");
        if (view->model()->rowCount() == 0) return "no rows";
        const QModelIndex index = view->model()->index(random_.Below(static_cast<std::size_t>(view->model()->rowCount())),
                                                       random_.Below(static_cast<std::size_t>(view->model()->columnCount())));
        view->setCurrentIndex(index);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // F2 may open no editor, for example on a read-only cell; this is seen by the focus not
        // landing in a line edit inside the view's viewport.
        if (!editor || editor->parentWidget() != view->viewport()) return "cell not edited";
        const target_model::RecordTableColumn& column =
            target_model::RecordTableColumns()[static_cast<std::size_t>(index.column())];
        const QString text = TypedValue(*column.field);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the editor hands its text over queued
        return "edit " + column.header + " of row " + std::to_string(index.row()) + " to \"" + text.toStdString() + "\"";
    }

    std::string SortOrFilterTable() {
        target_model::FolderTableWindow* table = UseTable();
        if (!table) return "no table";
        if (random_.Chance(50)) {
            auto* header = table->findChild<QTableView*>("Records")->horizontalHeader();
            const int section = random_.Below(static_cast<std::size_t>(header->count()));
            // Clicks 4 pixels into the section's header, which sorts by that column or reverses
            // the sort.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(section) + 4, 4));
            return "sort by column " + std::to_string(section);
        }
        // An empty filter clears any filter; the others match a name, parts of file names, a
        // digit, or random text.
        const QString filters[] = {QString(), QStringLiteral("tank"), QStringLiteral("00"), QStringLiteral("3"),
                                   RandomText(random_)};
        const QString& text = filters[random_.Below(5)];
        table->findChild<QLineEdit*>("RecordFilter")->setText(text);
        return "filter \"" + text.toStdString() + "\"";
    }

    std::string UseTableMenu() {
        target_model::FolderTableWindow* table = UseTable();
        if (!table) return "no table";
        std::vector<QAction*> actions;
        // Unlike ChooseFromMenu, disabled entries are kept.
        for (QAction* menu : table->menuBar()->actions()) {
            for (QAction* action : menu->menu()->actions()) {
                if (!action->isSeparator()) actions.push_back(action);
            }
        }
        QAction* action = actions[static_cast<std::size_t>(random_.Below(actions.size()))];
        action->trigger();
        return "table menu " + action->objectName().toStdString();
    }

    // Opens the row's file in grelmont's window, as a drop of it would.
    std::string OpenTableRow() {
        target_model::FolderTableWindow* table = UseTable();
        if (!table) return "no table";
        auto* view = table->findChild<QTableView*>("Records");
        if (view->model()->rowCount() == 0) return "no rows";
        const QModelIndex index = view->model()->index(random_.Below(static_cast<std::size_t>(view->model()->rowCount())), 0);
        view->scrollTo(index);
        // The row is picked first, as a user points at it: the table's first
        // press otherwise only brings its window up.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        // The trace shows the row's first-column text.
        return "double-click " + index.data().toString().toStdString();
    }

    // Tells CSV dialogs apart by their filter, not their title.
    static bool CsvRequest(const RandomDialog::Request& request) { return request.filter.startsWith("CSV files"); }

    static QString RecordFilePathOf(const target_model::RecordTableDocument& document, std::size_t row) {
        return target_model::RecordFilePath(document.Folder(), document.Rows()[row]);
    }

    // What each file the table saves must hold: its row, as the table held it then.
    void NoteTableSaves(const target_model::RecordTableDocument& document, const QStringList& paths) {
        // Takes each named row's bytes as the table holds them at the moment of the save, as a
        // FileHead. CheckTable then expects that head followed by the file's old tail.
        const QDir folder(document.Folder());
        for (const target_model::RecordFileRow& row : document.Rows()) {
            const QString path = folder.filePath(QString::fromStdString(row.file));
            // A row without bytes is not recorded, so its path falls outside the allowed-change
            // list.
            if (paths.contains(path) && row.bytes) tableSaves_[path] = target_model::FileHeadOf(*row.bytes);
        }
    }

    // The CSV file the table exported to in this action.
    std::optional<QString> TableExport() const {
        target_model::FolderTableWindow* table = Table();
        // The status line was cleared in Before, so "Exported " here comes from this action.
        if (!table || !table->findChild<QLabel*>("StatusLine")->text().startsWith("Exported ")) return std::nullopt;
        const std::optional<QString> path = dialog_.Accepted(true, CsvRequest);
        // Made absolute so it compares equal to the snapshot's paths.
        return path ? std::optional(QFileInfo(*path).absoluteFilePath()) : std::nullopt;
    }

    // A save patched each file it names with its row and left the rest; a
    // refused edit or import changed nothing; every row not changed shows what
    // the record library reads from its file; an export reads back as the table.
    void CheckTable(const Snapshot& before) {
        // Returns early when the table is hidden; none of these checks apply then.
        target_model::FolderTableWindow* table = Table();
        if (!table) return;
        const target_model::RecordTableDocument& document = table->Document();
        const QDir folder(document.Folder());
        for (const auto& [path, head] : tableSaves_) {
            std::string expected(head.begin(), head.end());
            const auto old = before.find(path);
            // The save replaces only the head. For example, if the old file had 120 bytes and the
            // head is N bytes long, the file holds the head and then old bytes N to 119; a missing
            // or shorter file holds the head alone.
            if (old != before.end() && old->second && old->second->size() > expected.size())
                expected += old->second->substr(expected.size());
            Check(ReadBytes(path) == expected, "a file the table saved does not hold its row: " + path.toStdString());
        }
        const QString status = table->findChild<QLabel*>("StatusLine")->text();
        // A refusal must leave every row's bytes and the history depth as Before saw them.
        if (status.startsWith("Not taken") || status.startsWith("Not imported")) {
            std::vector<std::optional<target_model::RecordBytes>> bytes;
            for (const target_model::RecordFileRow& row : document.Rows()) bytes.push_back(row.bytes);
            Check(bytes == tableBytesBefore_ && document.History().count() == tableStepsBefore_,
                  "a refused edit or import changed the table");
        }
        for (std::size_t r = 0; r < document.Rows().size(); ++r) {
            // Rows with unsaved edits, or whose file was changed behind the table, are allowed to
            // differ from the disk.
            if (document.IsRowChanged(r) || staleInTable_.contains(RecordFilePathOf(document, r))) continue;
            const target_model::RecordFileRow& row = document.Rows()[r];
            const auto read = target_model::ReadRecordBytes(folder.filePath(QString::fromStdString(row.file)));
            const auto* bytes = std::get_if<target_model::RecordBytes>(&read);
            // A file the library cannot read must show as a row with no bytes.
            Check(bytes ? row.bytes == *bytes : !row.bytes, "the table does not show what " + row.file + " holds");
        }
        // Measured against its Base, an export holds the table's unsaved changes and nothing else.
        if (const std::optional<QString> exported = TableExport()) {
            const auto parsed = target_model::ParseRecordsCsv(ReadBytes(*exported), document.Rows());
            const auto* csv = std::get_if<target_model::RecordsCsv>(&parsed);
            // Each change the export holds must be a row the table has changed, with the same
            // bytes.
            Check(csv && std::all_of(csv->changes.begin(), csv->changes.end(),
                                     [&document](const target_model::RecordChange& change) {
                                         return document.IsRowChanged(change.row) &&
                                                document.Rows()[change.row].bytes == change.bytes;
                                     }),
                  "an export does not read back as the table: " + exported->toStdString());
        }
    }

    // Fields whose text Enter has not put into the record: each is tinted, and
    // any counts as an unsaved change.
    int PendingFields(const target_model::RecordRow& row) {
        // Boxes are found by object name: Text2 boxes by their index, as Text2(i); the others as
        // Text plus the box's value plus 2, so box value 1 is Text3.
        int pending = 0;
        for (const target_model::RecordField& field : target_model::RecordFields()) {
            const QString name = field.box == target_model::FieldBox::Text2
                                     ? QStringLiteral("Text2(%1)").arg(field.index)
                                     : QStringLiteral("Text%1").arg(static_cast<int>(field.box) + 2);
            const QLineEdit* box = window_->findChild<QLineEdit*>(name);
            // Before any read there is no baseline, so no box may be tinted.
            const bool differs = baseline_ && target_model::TextDiffersFromRecord(row, field, box->text().toStdString());
            Check(box->property("pending").toBool() == differs, "the tint of " + name.toStdString() + " is wrong");
            pending += differs ? 1 : 0;
        }
        return pending;
    }

    // The patched file holds the header and, into the file the record came
    // from, the values the record changed since its base put onto what the
    // file held (what the table saved in this action, else the file before);
    // into another file, the whole record, which took in first what the table
    // saved into the record's own file when quitting closed the table before
    // the window. Every later byte stays; the record shows what the file now
    // holds, and a fresh window reads it back.
    void CheckSaved(const QString& path, const Snapshot& before, const target_model::RecordRow& row, bool recordStays) {
        // The record's cells must convert to bytes, since a save went through.
        const auto head = target_model::BuildFileHead(row);
        Check(std::holds_alternative<target_model::FileHead>(head), "a save went ahead with cells that are no bytes");
        const target_model::RecordBytes ours = target_model::RecordBytesOf(std::get<target_model::FileHead>(head));
        const auto old = before.find(path);
        // Whether the save went back into the file the record was read from.
        const bool ownFile = !windowPathBefore_.isEmpty() && file_access::SameFile(path, windowPathBefore_);
        const QString under = ownFile ? path : TableSaveOf(windowPathBefore_).value_or(QString());
        const auto saved = tableSaves_.find(under);
        // The bytes the save merged onto: the table's save of the window's file in this action if
        // there was one, else the old file when saving into the same file, else none.
        const std::string disk = saved != tableSaves_.end() ? std::string(saved->second.begin(), saved->second.end())
                                 : ownFile && old != before.end() && old->second ? *old->second
                                                                                 : std::string();
        target_model::RecordBytes written = ours;
        // With nothing to merge onto, the whole record is written.
        if (!disk.empty()) {
            // Value by value: the record's where it changed one, else the file's.
            written = target_model::RecordBytesOf(HeadOf(disk));
            for (const target_model::RecordUnit& unit : target_model::RecordUnits()) {
                // Takes the record's value only where it differs from the base the window read.
                // For example, base Width 100, file 120 and record 100 gives 120; a record of 90
                // gives 90.
                if (target_model::UnitDiffers(ours, windowBaseBefore_, unit))
                    std::copy_n(ours.begin() + unit.column, unit.width, written.begin() + unit.column);
            }
        }
        const target_model::FileHead bytes = target_model::FileHeadOf(written);
        std::string expected(bytes.begin(), bytes.end());
        // The bytes beyond the head stay as they were.
        if (old != before.end() && old->second && old->second->size() > expected.size())
            expected += old->second->substr(expected.size());
        Check(ReadBytes(path) == expected, "the saved file does not hold the record: " + path.toStdString());
        // Skipped when a read after the save replaced the record.
        for (int c = 0; c < target_model::RecordColumns && recordStays; ++c) {
            const auto byte = target_model::CellToByte(window_->RecordRowCells()[static_cast<std::size_t>(c)]);
            Check(byte == written[static_cast<std::size_t>(c)], "after a save the record is not what the file holds");
        }

        // The fresh window reads the type list first, then the saved file, as its two dialogs ask.
        ListDialog answers({sandbox_.Path("Tartypes.txt"), path});
        TargetModelWindow fresh(&answers);
        fresh.ReadCommand();
        for (int c = 0; c < target_model::RecordColumns; ++c) {
            // Each column must read back as the decimal text of the byte that was written.
            Check(fresh.RecordRowCells()[static_cast<std::size_t>(c)] == std::to_string(written[static_cast<std::size_t>(c)]),
                  "a fresh window reads another record");
        }
        // After a save, what the window shows is what was last saved.
        baseline_ = window_->RecordRowCells();
    }

    // The path the table saved the window's file under in this action, if it did.
    std::optional<QString> TableSaveOf(const QString& windowFile) const {
        // Empty when the window has no file yet.
        if (windowFile.isEmpty()) return std::nullopt;
        for (const auto& [path, bytes] : tableSaves_) {
            if (file_access::SameFile(path, windowFile)) return path;
        }
        return std::nullopt;
    }

    // Copies at most the head's size; the {} fills the rest with zeros when the file is shorter.
    static target_model::FileHead HeadOf(const std::string& bytes) {
        target_model::FileHead head{};
        std::copy_n(bytes.begin(), std::min(bytes.size(), head.size()), head.begin());
        return head;
    }

    // Another program writes one value of a record file, as a game tool or a
    // version-control checkout would.
    std::string WriteFromOutside() {
        std::vector<QString> records;
        // Only .dat files at least one head long; the empty file and the folder are skipped.
        for (const QString& name : QDir(sandbox_.root).entryList({"*.dat"}, QDir::Files)) {
            if (QFileInfo(sandbox_.Path(name)).size() >= target_model::FileHeadLength) records.push_back(sandbox_.Path(name));
        }
        if (records.empty()) return "no record file";
        // Most often the file on screen, which the user is about to save.
        const QString shown = window_->Document().Path();
        // The Chance is drawn first, every time. Half the time the file on screen is taken, if it
        // is among the record files; otherwise any of them.
        const QString path = random_.Chance(50) && std::find(records.begin(), records.end(), shown) != records.end()
                                 ? shown
                                 : random_.Pick(records);
        const std::size_t unit = WriteUnit(path);
        return "another program writes " + target_model::RecordUnits()[unit].name + " of " +
               QFileInfo(path).fileName().toStdString();
    }

    target_model::RecordCompareWindow* Comparison() const {
        auto* window = window_->findChild<target_model::RecordCompareWindow*>("RecordCompare");
        // Like Table, a hidden comparison counts as none.
        return window && window->isVisible() ? window : nullptr;
    }

    // An original and two mods outside the sandbox, each mod changing values of
    // some of the original's records, rows of its string table (some ending
    // early), lines of its type list (some with LF alone) and its model, often
    // the same ones, and one adding a file.
    std::string OpenComparison() {
        // Built under compareFolders_, outside the sandbox, so none of these writes appear in the
        // snapshots. Each call empties the three folders and writes them anew.
        QStringList folders;
        for (const char* name : {"original", "mod_a", "mod_b"}) {
            QDir(compareFolders_.filePath(name)).removeRecursively();
            QDir().mkpath(compareFolders_.filePath(name));
            folders << compareFolders_.filePath(name);
        }
        for (int i = 0; i < 4; ++i) {
            // Originals of 74 to 76 bytes.
            const std::string original = TargetModelFile(i, 74 + static_cast<std::size_t>(random_.Below(3)));
            WriteBytes(QDir(folders[0]).filePath(QStringLiteral("TMod00%1.dat").arg(i)), original);
            for (int mod = 1; mod <= 2; ++mod) {
                // Each mod leaves out a file 30% of the time, which leaves the original's value
                // unchanged.
                if (random_.Chance(30)) continue;
                std::string changed = original;
                // k goes from Below(4) down to 0, so 1 to 4 bytes between offsets 4 and 49 are set
                // to 0, 1 or 2. Small values often collide, which produces shared changes and
                // conflicts.
                for (int k = random_.Below(4); k >= 0; --k)
                    changed[static_cast<std::size_t>(4 + random_.Below(46))] = static_cast<char>(random_.Below(3));
                WriteBytes(QDir(folders[mod]).filePath(QStringLiteral("TMod00%1.dat").arg(i)), changed);
            }
        }
        const string_editor::StringList rows = {"Tank", "Ship", "Flak", "Bunker"};
        WriteBytes(QDir(folders[0]).filePath("PNAMES.STR"), std::get<std::string>(string_editor::BuildStrImage(rows)));
        WriteBytes(QDir(folders[0]).filePath("Tartypes.txt"), "Tank\r\nShip\r\nFlak\r\n");
        WriteBytes(QDir(folders[0]).filePath("model.3dz"), "model");
        for (int mod = 1; mod <= 2; ++mod) {
            string_editor::StringList changed = rows;
            for (std::string& row : changed) {
                if (random_.Chance(25)) row += "!";
            }
            // Each mod keeps 2 to 5 rows; a longer list is padded with "Train", and a shorter one
            // ends early.
            changed.resize(static_cast<std::size_t>(2 + random_.Below(4)), "Train");
            if (random_.Chance(70))
                WriteBytes(QDir(folders[mod]).filePath("PNAMES.STR"),
                           std::get<std::string>(string_editor::BuildStrImage(changed)));
            if (random_.Chance(50))
                WriteBytes(QDir(folders[mod]).filePath("Tartypes.txt"),
                           random_.Chance(50) ? "Tank\nBoat\n" : "Tank\r\nShip\r\nGun\r\n");
            if (random_.Chance(50))
                WriteBytes(QDir(folders[mod]).filePath("model.3dz"), random_.Chance(50) ? "model a" : "model b");
        }
        // A record only mod_a has, which the comparison shows as added.
        if (random_.Chance(50)) WriteBytes(QDir(folders[1]).filePath("TMod008.dat"), TargetModelFile(8, 74));
        window_->OpenComparison(folders);
        return "open a comparison of two mods";
    }

    // Another program changes a file of the compared folders between the comparison's reads.
    std::string ChangeComparedFile() {
        // Only while a comparison is open.
        if (!Comparison()) return "no comparison";
        std::vector<QString> files;
        QDirIterator it(compareFolders_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files.push_back(it.next());
        if (files.empty()) return "no compared file";
        const QString path = random_.Pick(files);
        std::string bytes = ReadBytes(path);
        // Flips the low bit of one byte at offset 4 or later. A file of "model a", 7 bytes, gets
        // offset 4, 5 or 6; files of 4 bytes or fewer are rewritten unchanged.
        if (bytes.size() > 4) bytes[4 + static_cast<std::size_t>(random_.Below(bytes.size() - 4))] ^= 1;
        WriteBytes(path, bytes);
        return "another program changes " + path.toStdString();
    }

    // What the window saved is what wartime-files merge writes with its choices.
    void CheckMergedAsTheCommandLine(const target_model::RecordCompareDocument& document, const QString& merged) {
        // Writes the document's choices to a work folder, runs wartime-files merge over the same
        // folders, and compares both results file by file.
        QTemporaryDir work;
        WriteBytes(work.filePath("choices.csv"), document.DecisionsCsv());
        QProcess merge;
        merge.start(QStringLiteral(PROGRAM_FOLDER "/wartime-files"),
                    QStringList{"merge"} + document.Folders() +
                        QStringList{"--decisions", work.filePath("choices.csv"), "--into", work.filePath("out")});
        // Allows up to 60 seconds and requires exit status 0.
        Check(merge.waitForFinished(60000) && merge.exitCode() == 0,
              "wartime-files merge refused the window's choices: " + merge.readAllStandardError().toStdString());
        // Keys by path relative to the folder, so two different roots can be compared.
        const auto tree = [](const QString& folder) {
            std::map<QString, std::string> files;
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                files[QDir(folder).relativeFilePath(path)] = ReadBytes(path);
            }
            return files;
        };
        Check(tree(merged) == tree(work.filePath("out")), "the window's merged folder is not what merge --decisions writes");
    }

    // A double-click on a cell, Ctrl+Return, a typed Result, or a menu action of the comparison.
    std::string UseComparison() {
        // Five cases drawn evenly; the last one triggers any menu action of the comparison,
        // disabled ones included.
        target_model::RecordCompareWindow* compare = Comparison();
        if (!compare) return "no comparison";
        QApplication::setActiveWindow(compare);
        auto* view = compare->findChild<QTableView*>("Differences");
        const int rows = view->model()->rowCount();
        const QModelIndex cell =
            rows == 0 ? QModelIndex()
                      : view->model()->index(random_.Below(static_cast<std::size_t>(rows)),
                                             random_.Below(static_cast<std::size_t>(view->model()->columnCount())));
        switch (random_.Below(5)) {
        case 0:
            if (!cell.isValid()) return "no rows";
            view->scrollTo(cell);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
            return "double-click a comparison cell";
        case 1:
            if (!cell.isValid()) return "no rows";
            view->setCurrentIndex(cell);
            QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
            return "Ctrl+Return in the comparison";
        case 2: {
            if (!cell.isValid()) return "no rows";
            const QString text = random_.Chance(50) ? QString::number(random_.Below(300)) : RandomText(random_);
            // Sets the Result column of the row directly through the model, as typing into it
            // would.
            view->model()->setData(view->model()->index(cell.row(), target_model::RecordCompareModel::ResultColumn), text);
            return "type \"" + text.toStdString() + "\" into a Result";
        }
        case 3:
            // Most comparisons hold a conflict: resolved first, so that the save goes through.
            compare->findChild<QAction*>("TakeLaterForAll")->trigger();
            compare->findChild<QAction*>("SaveMerged")->trigger();
            return "resolve by load order and save the merged files";
        default: break;
        }
        std::vector<QAction*> actions;
        for (QAction* menu : compare->menuBar()->actions()) {
            for (QAction* action : menu->menu()->actions()) {
                if (!action->isSeparator()) actions.push_back(action);
            }
        }
        QAction* action = actions[static_cast<std::size_t>(random_.Below(actions.size()))];
        action->trigger();
        return "comparison menu " + action->objectName().toStdString();
    }

    // Every row's status is what its values say: one mod changed it, several
    // alike, a file the original lacks, or a conflict, open or chosen; and a
    // Result the user did not choose is the merge's.
    void CheckComparison() {
        // Returns early without an open comparison; damaged rows are skipped.
        target_model::RecordCompareWindow* compare = Comparison();
        if (!compare) return;
        const target_model::RecordCompareDocument& document = compare->Document();
        for (const auto& row : document.Rows()) {
            const common::Difference& difference = document.DifferenceOf(row);
            if (difference.status == common::Status::Damaged) continue;
            if (difference.status == common::Status::Shorter) {
                // For a shorter row the values hold row counts: one per folder, the original
                // first.
                const auto rowsOf = [](const std::optional<common::Value>& rows) { return std::get<std::size_t>(*rows); };
                const bool ends = std::any_of(difference.values.begin() + 1, difference.values.end(), [&](const auto& rows) {
                    return rows && rowsOf(rows) < rowsOf(difference.values[0]);
                });
                Check(ends, "a comparison says shorter of a table no mod ends early");
                continue;
            }
            const std::optional<common::Value>& original = difference.values[0];
            std::vector<common::Value> changes;
            for (std::size_t v = 1; v < difference.values.size(); ++v) {
                // Only the mods that hold the value and differ from the original count as changes.
                if (difference.values[v] && difference.values[v] != original) changes.push_back(*difference.values[v]);
            }
            Check(!changes.empty(), "a comparison row that no mod changes");
            const bool alike =
                std::all_of(changes.begin(), changes.end(), [&](const common::Value& v) { return v == changes[0]; });
            const bool chosen = document.ChoiceOf(row) != nullptr;
            // Checked in this order. Original 5 with mods 7 and 7 gives "same change"; 7 and 9
            // gives "conflict"; 7 alone gives "changed"; no original gives "added".
            const std::string expected = chosen                ? "chosen"
                                         : !alike              ? "conflict"
                                         : !original           ? "added"
                                         : changes.size() == 1 ? "changed"
                                                               : "same change";
            Check(document.StatusText(row) == expected,
                  "a comparison row's status is " + document.StatusText(row) + ", its values say " + expected);
            // Unless a choice or a leave-out overrides it, an agreed change is the merged Result.
            if (alike && !chosen && !document.DecisionOf(row).leftOut)
                Check(document.ResultOf(row) == changes[0], "a comparison's Result is not the merge's value");
        }
    }

    // One value of the file, written as another program writes it: which one.
    std::size_t WriteUnit(const QString& path) {
        // Overwrites one unit, at HeaderLength plus its column, with random bytes. It then
        // remembers the write and marks the file as one the table may show out of date.
        std::string bytes = ReadBytes(path);
        const auto& units = target_model::RecordUnits();
        const auto unit = static_cast<std::size_t>(random_.Below(units.size()));
        std::string value;
        for (int i = 0; i < units[unit].width; ++i) value += static_cast<char>(random_.Below(256));
        bytes.replace(static_cast<std::size_t>(target_model::HeaderLength + units[unit].column), value.size(), value);
        WriteBytes(path, bytes);
        // Only the last outside write into each file is remembered.
        outside_[path] = {unit, value};
        staleInTable_.insert(path);
        outsideThisAction_ = path;
        return unit;
    }

    // A script exports the records, another program writes a value of one file,
    // then the script applies the export with one value edited (often that same
    // one): the other program's value stays unless the edit changed it to
    // another, and then nothing is written.
    std::string ApplyOldExport() {
        // Reads the sandbox as the record library does; the export's rows come from this first
        // read, before the outside write.
        const QString folder = sandbox_.root;
        const std::vector<std::string> names = target_model::TypeNamesFor(folder, std::nullopt).names;
        auto listed = target_model::ReadRecordFolder(folder, names);
        std::vector<const target_model::RecordFileRow*> rows;
        std::vector<const target_model::RecordFileRow*> readable;
        for (const target_model::RecordFileRow& row : std::get<std::vector<target_model::RecordFileRow>>(listed)) {
            rows.push_back(&row);
            if (row.bytes) readable.push_back(&row);
        }
        if (readable.empty()) return "no record file";
        const std::string exported = target_model::RecordTableCsv(target_model::AsRead(rows));
        const target_model::RecordFileRow& row = *random_.Pick(readable);
        const QString path = target_model::RecordFilePath(folder, row);
        const auto& units = target_model::RecordUnits();
        const std::size_t outside = WriteUnit(path);
        const std::string afterOutside = ReadBytes(path);

        std::vector<std::size_t> editable;
        for (std::size_t u = 0; u < units.size(); ++u) {
            // Only units with a field whose column is below 38 can be edited.
            if (units[u].field && units[u].column < 38) editable.push_back(u);
        }
        // Half the time the edit hits the unit the other program wrote, when that unit is
        // editable.
        const bool same = units[outside].field && units[outside].column < 38 && random_.Chance(50);
        const target_model::RecordUnit& edited = units[same ? outside : random_.Pick(editable)];
        const auto [lowest, highest] = target_model::FieldRange(*edited.field);
        const std::int64_t value =
            lowest + random_.Below(static_cast<std::size_t>(std::min<std::int64_t>(highest - lowest, 70000)));
        const QString csvPath = exports_.filePath("old.csv");
        WriteBytes(csvPath, WithCell(exported, row.file, edited.name, std::to_string(value)));

        // Reread after the outside write, so the patch runs against the files as they are now.
        auto table = target_model::ReadRecordFolder(folder, names);
        const auto& now = std::get<std::vector<target_model::RecordFileRow>>(table);
        auto csv = target_model::ReadRecordsCsv(csvPath, now, folder);
        Check(std::holds_alternative<target_model::RecordsCsv>(csv), "an export did not read back");
        const target_model::PatchReport report = target_model::PatchRecordFiles(
            target_model::SavesOfCsv(std::get<target_model::RecordsCsv>(csv), now, folder, "old.csv"),
            target_model::PatchMode::AllOrNothing);

        const auto valueIn = [](const std::string& file, const target_model::RecordUnit& unit) {
            return target_model::UnitValue(target_model::RecordBytesOf(HeadOf(file)), unit);
        };
        const std::int64_t base = target_model::UnitValue(*row.bytes, edited);
        const std::int64_t theirs = valueIn(afterOutside, edited);
        // A conflict: the export's edit, the base and the other program's value are three
        // different values. Example: base 10, theirs 20, edit 30 gives a conflict; edit 10 keeps
        // 20; edit 20 writes 20.
        const bool conflict = &edited == &units[outside] && value != base && value != theirs && theirs != base;
        const std::string file = ReadBytes(path);
        if (conflict) {
            // All-or-nothing mode refuses and leaves the file exactly as the other program left
            // it.
            Check(!report.failures.isEmpty() && file == afterOutside, "an old export's conflict was written");
        } else {
            Check(report.failures.isEmpty(), "an old export was refused: " + report.failures.join(' ').toStdString());
            Check(valueIn(file, edited) == (value == base ? theirs : value), "an old export's edit was not written");
            if (&edited != &units[outside]) {
                Check(valueIn(file, units[outside]) == valueIn(afterOutside, units[outside]),
                      "an old export undid what another program wrote");
            }
        }
        outside_.erase(path);  // the edit, too, is another program's now
        return "an old export applied to " + row.file + " with " + edited.name + " " + std::to_string(value) +
               (conflict ? ", refused" : "");
    }

    // What another program wrote into a file stays through every save into it
    // by an editor that had not seen it: a save keeps it, or refuses.
    void CheckOutsideWritesKept() {
        // Covers the saves of both the window and the table in this action.
        QStringList savedPaths = saves_;
        for (const auto& [path, head] : tableSaves_) savedPaths << path;
        for (const QString& path : savedPaths) {
            const auto write = outside_.find(path);
            if (write == outside_.end()) continue;
            const target_model::RecordUnit& unit = target_model::RecordUnits()[write->second.unit];
            const auto seen = [&](const target_model::RecordBytes& base) {
                return std::equal(write->second.bytes.begin(), write->second.bytes.end(), base.begin() + unit.column,
                                  [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
            };
            // A window save into its own file merges value by value, so an outside value it had
            // not seen must survive.
            const bool windowIntoItsFile = saves_.contains(path) && file_access::SameFile(path, windowPathBefore_);
            if (saves_.contains(path) && !windowIntoItsFile) {
                outside_.erase(write);  // the whole record, into a file of the user's choosing
                continue;
            }
            const auto tableBase = tableBasesBefore_.find(path);
            // A saver whose base already held the outside value had seen it, and may replace it.
            if ((windowIntoItsFile && seen(windowBaseBefore_)) ||
                (tableSaves_.contains(path) && tableBase != tableBasesBefore_.end() && seen(tableBase->second)))
                continue;
            const std::string file = ReadBytes(path);
            Check(file.substr(static_cast<std::size_t>(target_model::HeaderLength + unit.column), write->second.bytes.size()) ==
                      write->second.bytes,
                  "a save lost what another program wrote into " + unit.name + " of " + path.toStdString());
        }
        // A save rewrote these files, so the table no longer shows them out of date.
        for (const QString& path : savedPaths) staleInTable_.erase(path);
    }

    Sandbox& sandbox_;
    Random& random_;
    RandomDialog dialog_;
    std::unique_ptr<TargetModelWindow> window_;
    std::unique_ptr<CommonActions> common_;
    // Set by Before; compared after a held-back command.
    target_model::RecordRow rowBefore_;
    // Empty until the first successful read; CheckSaved and takenIn also set it.
    std::optional<target_model::RecordRow> baseline_;
    QStringList saves_;                                     // the files this action's saves wrote
    std::map<QString, target_model::FileHead> tableSaves_;  // the files the record table saved in this action, and what they hold
    bool tableConnected_ = false;
    // Each row's bytes before the action, for the check on refused edits and imports.
    std::vector<std::optional<target_model::RecordBytes>> tableBytesBefore_;
    // The table's history depth before the action.
    int tableStepsBefore_ = 0;
    std::optional<QString> tableOpened_;  // a row's file the table asked grelmont to read
    // The second writer: the last value it wrote into each file, and the files the table has not read since.
    struct OutsideWrite {
        std::size_t unit;
        std::string bytes;
    };
    // Keyed by file path; CheckOutsideWritesKept drops an entry once a save overwrote the whole
    // record.
    std::map<QString, OutsideWrite> outside_;
    QTemporaryDir exports_;         // where the script keeps its export, outside the folder
    QTemporaryDir compareFolders_;  // the original and mods a comparison opens, outside the folder
    bool compareConnected_ = false;
    QString mergedInto_;      // where the comparison saved merged files in this action
    QString choicesSavedTo_;  // where it saved its choices
    // Files whose content the table may show out of date: written by another program, or replaced
    // by a choices file. CheckTable skips them until a reset or a save.
    std::set<QString> staleInTable_;
    // The path WriteUnit wrote in this action, which is allowed among the changed files.
    std::optional<QString> outsideThisAction_;
    QString windowPathBefore_;  // the file the window's record came from, before the action
    // The record bytes the window's base held before the action, so CheckSaved can tell which
    // values the user changed.
    target_model::RecordBytes windowBaseBefore_{};
    // The bytes each table row had last saved, keyed by file path, before the action.
    std::map<QString, target_model::RecordBytes> tableBasesBefore_;
};

// ---- lunvarre -------------------------------------------------------------------

bool IsStrName(const QString& path) { return path.right(4).toUpper() == QStringLiteral(".STR"); }

// Drives lunvarre's string list window, with its edit box, exchange files and comparison pane.
// Before records the list, the current row and any typed text. CheckAfter then checks saves,
// imports, exports, reads, the unsaved marker, the capacity label and the undo history against
// those records.
class LunvarreRun {
public:
    LunvarreRun(Sandbox& sandbox, Random& random)
        : sandbox_(sandbox), random_(random), dialog_(random, [this](bool save) {
              // Each save draws its new name's suffix from these four, so a save may propose a
              // string file, a text file, a CSV or a PO.
              const QString suffixes[] = {QStringLiteral(".str"), QStringLiteral(".txt"), QStringLiteral(".csv"),
                                          QStringLiteral(".po")};
              return sandbox_.Answers(save, suffixes[random_.Below(4)]);
          }) {
        std::string all(256, '\0');
        // Holds each of the 256 byte values once, in order.
        for (int code = 0; code < 256; ++code) all[static_cast<std::size_t>(code)] = static_cast<char>(code);
        const string_editor::StringList names = {"Hurricane", "Spitfire\tMk IX", all, "", "Line one\r\nline two"};
        sandbox_.Put("names.str", Image(names));
        // Mixes CRLF, LF and bare CR line ends.
        sandbox_.Put("NAMES.TXT", "Tank\r\nShip\nFlak\rBunker\r\n");
        sandbox_.Put("bad.str", std::string("\x40\x00\x00\x00\x01\x00\x00\x00\x04\x00\x00\x00z", 13));
        // 14000 x's, a CRLF and 26400 CRs: 40402 bytes.
        sandbox_.Put("big.txt", std::string(14000, 'x') + "\r\n" + std::string(std::size_t{13200} * 2, '\r'));
        // CSV files as exported, as a spreadsheet writes them, and damaged.
        sandbox_.Put("names.csv", string_editor::BuildStringsCsv(names));
        // Semicolon-separated, with a quoted field that holds a line break.
        sandbox_.Put("sheet.csv", "\xEF\xBB\xBFtext;row\n\"two\nlines\";2\n\xE2\x82\xAC;1\n");
        // Row 2 is missing between rows 1 and 3.
        sandbox_.Put("gap.csv", "row,text\r\n1,a\r\n3,c\r\n");
        sandbox_.Put("escape.csv", "row,text\r\n1,a\\qb\r\n");
        sandbox_.Put("foreign.csv", "row,text\r\n1,\xC5\x81\r\n");
        // PO files: a template of the names, a translation with a fuzzy entry, and refused ones.
        const string_editor::StringList translatable = {"Hurricane", "Spitfire\tMk IX", "\x8A\xE8\xC0", "",
                                                        "Line one\r\nline two"};
        // A template made from these strings in the Western code page.
        sandbox_.Put("names.pot", std::get<std::string>(string_editor::BuildPoTemplate(translatable, {"names.str", "test"},
                                                                                       common::CodePage::Western)));
        // The PO header entry, which declares UTF-8.
        const std::string head = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        // The contexts run 2 before 1, and the second entry is marked fuzzy.
        sandbox_.Put("german.po",
                     head + "msgctxt \"2\"\nmsgid \"b\"\nmsgstr \"B\"\n\n#, fuzzy\nmsgctxt \"1\"\nmsgid \"a\"\nmsgstr \"A\"\n");
        sandbox_.Put("polish.po", head +
                                      "msgctxt \"1\"\nmsgid \"a\"\nmsgstr \"\xC5\x81\xC3\xB3"
                                      "d\xC5\xBA\"\n");
        // Holds a plural entry.
        sandbox_.Put("plural.po", head + "msgctxt \"1\"\nmsgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"\"\n");
        sandbox_.Folder("dir.str");
        sandbox_.Missing("missing.str");
        sandbox_.ReadOnly("locked.str", Image({"locked"}));
        // Built after every sample exists, so the window's first folder view already lists them.
        window_ = std::make_unique<string_editor::Pnameform>(&dialog_);
        common_ = std::make_unique<CommonActions>(window_.get(), random_, [this] { return sandbox_.files; });
        QObject::connect(&window_->Document(), &string_editor::StringDocument::saved,
                         [this](const QString& path) { saves_ << path; });
    }

    // Used for samples and expected saves, which are both lists that build.
    static std::string Image(const string_editor::StringList& list) {
        return std::get<std::string>(string_editor::BuildStrImage(list));
    }

    QWidget* Window() { return window_.get(); }
    RandomDialog& Dialog() { return dialog_; }
    CommonActions& Common() { return *common_; }
    std::vector<Action> Actions() {
        std::vector<Action> actions = common_->Actions();
        actions.push_back({"compare with another table", 2, [this] {
                               // May name a folder, a missing file or a file of any type, which
                               // the comparison must refuse or read.
                               const QString path = random_.Pick(sandbox_.files);
                               window_->OpenComparison(path);
                               return "compare with " + QFileInfo(path).fileName().toStdString();
                           }});
        return actions;
    }

    // Must run before the action. It records the list, the current row, the history depth and the
    // file form, along with any text typed into the box that Edit has not stored.
    void Before() {
        listBefore_ = window_->Strings();
        currentBefore_ = CurrentRow();
        stepsBefore_ = window_->Document().History().count();
        strFormBefore_ = window_->Document().InStringFileForm();
        saves_.clear();
        // Text typed for the current row that "Edit" has not stored, and the list with it stored.
        typedBefore_ = currentBefore_ >= 0 ? string_editor::FromGlyphs(EditText(), window_->CodePage()) : std::nullopt;
        // Text equal to the row's string is not an unsaved edit.
        if (typedBefore_ && *typedBefore_ == listBefore_[static_cast<std::size_t>(currentBefore_)]) typedBefore_.reset();
        listWithTyped_ = listBefore_;
        // The list as it would be after a Save answer stores the typed text.
        if (typedBefore_) listWithTyped_[static_cast<std::size_t>(currentBefore_)] = *typedBefore_;
    }

    // The pane lists exactly the rows where the list and the other table hold
    // other bytes, or where one of them ends (against an original: where one
    // of the three does), whatever the action did to the list.
    void CheckComparison() {
        // Returns early without an open comparison.
        const string_editor::StringCompareModel& compare = window_->Comparison();
        if (!compare.IsOpen()) return;
        const string_editor::StringList& here = window_->Strings();
        const string_editor::StringList& there = compare.Other();
        std::vector<std::size_t> rows;
        bool eachDiffers = true;
        for (const auto& difference : compare.Differences()) {
            rows.push_back(difference.row);
            const std::size_t row = difference.row;
            // Past the end of either list counts as a difference. For example, [a,b,c] against
            // [a,x] differs at rows 1 and 2.
            const bool differs = row >= here.size() || row >= there.size() || here[row] != there[row];
            // With an original, a row where both sides agree can still be listed as the same
            // change made in both.
            eachDiffers = eachDiffers && (differs || difference.kind == string_editor::RowDifference::SameChange);
        }
        Check(eachDiffers, "the pane lists a row where nothing differs");
        // Against an original, only the per-row rule above is checked.
        if (compare.HasOriginal()) return;
        std::vector<std::size_t> differing;
        for (std::size_t row = 0; row < std::max(here.size(), there.size()); ++row) {
            if (row >= here.size() || row >= there.size() || here[row] != there[row]) differing.push_back(row);
        }
        Check(rows == differing, "the pane's rows are not those where the lists' bytes differ");
    }

    void CheckAfter(const Snapshot& before, const Snapshot& after, const std::string& done) {
        CheckComparison();
        const string_editor::StringList& list = window_->Strings();
        const string_editor::StringDocument& document = window_->Document();
        // Any accepted save, including CSV and PO exports.
        const std::optional<QString> saved = dialog_.Accepted(true);
        const QString status = window_->findChild<QLabel*>("StatusLine")->text();
        // The document says which saves succeeded; a failed one holds back the command that asked for it.
        const bool saveClaimed = !saves_.isEmpty();
        // An export is recognised from an accepted CSV or PO save dialog together with the status
        // line.
        const bool exported = IsCsvDialog(true) && status.startsWith("Exported ");
        Check(!saveClaimed || (saves_ == QStringList{saved.value_or(QString())}),
              "a save succeeded that the dialog did not accept");
        for (const QString& path : ChangedPaths(before, after)) {
            // Only the accepted save path may change, and only when a save or an export took
            // place.
            Check((saveClaimed || exported) && path == *saved,
                  "a file changed without a save or an export: " + path.toStdString());
        }
        // A save writes the list before the action; the question's Save puts the typed text in first.
        const bool typedStored = dialog_.AnsweredSave() && typedBefore_;
        // When the question's Save ran the save, it kept the form the document was in; otherwise
        // the command itself decides between the string file and text form.
        if (saveClaimed) CheckSaved(*saved, dialog_.AnsweredSave() ? strFormBefore_ : SavedStrForm(done), typedStored);
        if (exported) CheckExported(*saved, list);
        if (dialog_.HeldBack(saveClaimed)) {
            // A held-back command leaves the list as it was, or with the typed text stored when
            // Save was answered.
            Check((list == listBefore_ || (typedStored && list == listWithTyped_)) && window_->isVisible(),
                  "an answer that keeps the list lost it");
        }
        CheckTypedTextKept(list, saveClaimed, done);
        if (IsEdit(done) && currentBefore_ < 0) Check(list == listBefore_, "\"Edit\" changed a row with no row current");
        if (const std::optional<QString> imported = dialog_.Accepted(false, CsvRequest);
            imported && !dialog_.HeldBack(saveClaimed)) {
            CheckImported(*imported, after, list, typedStored);
        }

        // The tables a comparison reads are not the list's.
        const auto readRequest = [](const RandomDialog::Request& request) {
            // Dialog titles starting "Choose " belong to the comparison; their files are not the
            // list's.
            return !CsvRequest(request) && !request.title.startsWith("Choose ");
        };
        if (const std::optional<QString> read = dialog_.ReadPath(common_->lastDrop, saveClaimed, readRequest)) {
            const std::optional<string_editor::StringList> expected = ParseAsRead(*read, after);
            // An unreadable file leaves the list unchanged, or with the typed text stored when
            // Save was answered.
            Check(list == expected.value_or(typedStored ? listWithTyped_ : listBefore_),
                  "the list is not what the read should give: " + read->toStdString());
            if (expected) {
                // Remembers what this file gives, for the unsaved marker, and the list read, for
                // the undo check.
                fileContents_[*read] = *expected;
                listRead_ = *expected;
                Check(CurrentRow() < 0 && document.SavedPath() == *read, "a row is current right after a read");
            }
        }
        // Where no file is known yet, the saved state is an empty list.
        const auto file = fileContents_.find(document.SavedPath());
        const bool listSaved = file == fileContents_.end() ? list.empty() : list == file->second;
        const int current = CurrentRow();
        const bool pendingText =
            current >= 0 && string_editor::FromGlyphs(EditText(), window_->CodePage()) != list[static_cast<std::size_t>(current)];
        Check(window_->isWindowModified() == (!listSaved || pendingText),
              "the unsaved marker (" + std::to_string(window_->isWindowModified()) + ") does not match the list (saved " +
                  std::to_string(listSaved) + " in " + document.SavedPath().toStdString() + ") and the edit box (pending " +
                  std::to_string(pendingText) + ")");
        // Each action ends with the capacity label, the undo history and the box contents checked.
        CheckCapacity(list);
        CheckHistoryGivesTheListRead(list);
        // Whatever was typed, pasted or undone, the boxes hold bytes only.
        Check(string_editor::FromGlyphs(EditText(), window_->CodePage()).has_value(),
              "the edit box holds a character with no 8-bit code");
        Check(string_editor::FromGlyphs(window_->findChild<QLineEdit*>("FindText")->text(), window_->CodePage()).has_value(),
              "the find box holds a character with no 8-bit code");
    }

private:
    static std::optional<string_editor::StringList> ParseAsRead(const QString& path, const Snapshot& files) {
        const auto file = files.find(path);
        // A missing path or a folder gives no list.
        if (file == files.end() || !file->second) return std::nullopt;
        // A .STR name, in any case, reads as a string file; any other name reads as text form.
        if (!IsStrName(path)) return string_editor::ParseTextForm(*file->second);
        auto parsed = string_editor::ParseStrImage(*file->second);
        if (std::holds_alternative<string_editor::StrError>(parsed)) return std::nullopt;
        return std::get<string_editor::StringList>(parsed);
    }

    int CurrentRow() const {
        const QModelIndex current = window_->findChild<QTableView*>("Grid")->currentIndex();
        // −1 when no row is current.
        return current.isValid() ? current.row() : -1;
    }
    QString EditText() const { return window_->findChild<QPlainTextEdit*>("Text1")->document()->toRawText(); }

    // "Edit", by its button, its menu action or its shortcut Ctrl+E.
    static bool IsEdit(const std::string& done) {
        const std::string shortcut =
            "shortcut " + std::to_string(Qt::Key_E) + " with " + std::to_string(Qt::ControlModifier) + " ";
        // The shortcut must carry Ctrl alone: the space after the number stops Ctrl+Shift from
        // matching.
        return done == "click Command3" || done == "menu StoreEdit" || done.starts_with(shortcut);
    }

    // The file holds the list before the action in the form of the save that
    // wrote it, and a fresh window reads the same list back from it.
    // Text typed and not stored goes only with a Discard answer: it is still in
    // the box, or stored in the list (or saved), unless the action typed itself.
    void CheckTypedTextKept(const string_editor::StringList& list, bool saveClaimed, const std::string& done) {
        // A Save answer stores it, even where the command then deletes its row.
        const auto saved = [](const std::vector<window_controls::UnsavedAnswer>& answers) {
            return std::find(answers.begin(), answers.end(), window_controls::UnsavedAnswer::Save) != answers.end();
        };
        // Typed text may legitimately be gone after a Discard, any save, or any Save answer.
        if (!typedBefore_ || dialog_.AnsweredDiscard() || saveClaimed || saved(dialog_.rowAnswers) ||
            saved(dialog_.unsavedAnswers))
            return;
        // An action that typed into the box or used Command5, Command6 or Command7 itself changes
        // the box, so nothing is checked then.
        const bool typing = done.find("Text1") != std::string::npos || done.find("Command5") != std::string::npos ||
                            done.find("Command6") != std::string::npos || done.find("Command7") != std::string::npos;
        if (typing) return;
        const bool inBox = string_editor::FromGlyphs(EditText(), window_->CodePage()) == *typedBefore_;
        // Stored anywhere in the list counts as kept.
        const bool inList = std::find(list.begin(), list.end(), *typedBefore_) != list.end();
        Check(inBox || inList, "typed text was lost without a Discard answer");
    }

    void CheckSaved(const QString& path, bool strForm, bool typedStored) {
        // With a Save answer, the list with the typed text stored is what was saved.
        const string_editor::StringList& list = typedStored ? listWithTyped_ : listBefore_;
        const std::string expected = strForm ? Image(list) : string_editor::BuildTextForm(list);
        Check(ReadBytes(path) == expected, "the saved file does not hold the list: " + path.toStdString());
        // Written in scratch_, outside the sandbox, so the copy is never seen as a changed file.
        const QString copy = scratch_.filePath(strForm ? "readback.str" : "readback.txt");
        WriteBytes(copy, expected);
        ListDialog answers({copy});
        string_editor::Pnameform fresh(&answers);
        // Reads the copy through the ListDialog, as a user's open would.
        fresh.LoadPnames();
        QFile::remove(copy);
        // The text form ends a line at every CR: a string holding one comes back as two.
        const string_editor::StringList readable = strForm ? list : string_editor::ParseTextForm(expected);
        // The names list's last string holds a CR and LF, so in text form it comes back as
        // separate rows.
        Check(fresh.Strings() == readable, "a fresh window reads another list");
        fileContents_[path] = readable;  // a list that the text form splits stays unsaved
    }

    // A CSV or PO file's dialog, not one of the list's own files.
    static bool CsvRequest(const RandomDialog::Request& request) {
        // Matches by filter text, CSV or PO alike.
        return request.filter.startsWith("CSV files") || request.filter.startsWith("PO files");
    }
    // Whether this action's dialog in that direction was for a CSV or PO file.
    [[nodiscard]] bool IsCsvDialog(bool save) const { return dialog_.Accepted(save, CsvRequest).has_value(); }

    // The list a CSV or PO file gives (as the action's dialog asked for one), read in the
    // window's code page (a PO file against the list it is imported into, where
    // that holds strings); none where it is refused.
    std::optional<string_editor::StringList> ExchangedList(bool save, const std::string& bytes,
                                                           const string_editor::StringList* original = nullptr) const {
        // A PO dialog in the same direction selects the PO parser. It is given the list being
        // imported into only when that list holds strings.
        if (dialog_.Accepted(save, [](const RandomDialog::Request& request) { return request.filter.startsWith("PO files"); })) {
            auto parsed = string_editor::ParsePo(bytes, window_->CodePage(), original && !original->empty() ? original : nullptr);
            if (auto* given = std::get_if<string_editor::ImportedPo>(&parsed)) return std::move(given->strings);
            return std::nullopt;
        }
        // Otherwise the bytes are read as a strings CSV in the window's code page.
        auto parsed = string_editor::ParseStringsCsv(bytes, window_->CodePage());
        if (auto* given = std::get_if<string_editor::ImportedStrings>(&parsed)) return std::move(given->strings);
        return std::nullopt;
    }

    // An import gives the file's strings, or, refused, changes nothing.
    void CheckImported(const QString& path, const Snapshot& files, const string_editor::StringList& list,
                       bool typedStored) const {
        std::optional<string_editor::StringList> strings;
        // A missing file or a folder gives no strings and counts as refused.
        if (const auto file = files.find(path); file != files.end() && file->second)
            strings = ExchangedList(false, *file->second, typedStored ? &listWithTyped_ : &listBefore_);
        if (strings) {
            Check(list == *strings, "an import does not give the file's strings: " + path.toStdString());
        } else {
            // The question's Save put the typed text into its row, as one step.
            Check(typedStored ? list == listWithTyped_
                              : list == listBefore_ && window_->Document().History().count() == stepsBefore_,
                  "a refused import changed the list: " + path.toStdString());
        }
    }

    // An export read back gives the list on screen.
    void CheckExported(const QString& path, const string_editor::StringList& list) const {
        // Parsed in the same direction, CSV or PO, as the export was written.
        Check(ExchangedList(true, ReadBytes(path)) == list, "an export does not read back as the list: " + path.toStdString());
    }

    void CheckCapacity(const string_editor::StringList& list) {
        const QString shown = window_->findChild<QLabel*>("Capacity")->text();
        // In English form with thousands separators: a data size of 1234 must read "1,234 of
        // 65,535 bytes".
        const QString size = QLocale(QLocale::English).toString(static_cast<qulonglong>(string_editor::StrDataSize(list)));
        Check(shown.startsWith(size + " of 65,535 bytes"), "the capacity is not the list's data size: " + shown.toStdString());
    }

    // Undoing every step since the last read gives the list read, and redoing
    // them the list on screen. The views are kept out of it: they see nothing
    // change.
    void CheckHistoryGivesTheListRead(const string_editor::StringList& list) {
        string_editor::StringDocument& document = window_->Document();
        // Undoes as many steps as the history's index, which is everything still undoable back to
        // its start.
        const int steps = document.History().index();
        // Blocks only the document's signals, so the views are not rebuilt at every undo and redo.
        const QSignalBlocker quiet(&document);
        for (int i = 0; i < steps; ++i) document.History().undo();
        // listRead_ starts empty, the list before any read.
        Check(document.Strings() == listRead_, "undoing every step since the read does not give the list read");
        for (int i = 0; i < steps; ++i) document.History().redo();
        Check(document.Strings() == list, "redoing every step does not give the list back");
    }

    // Which of the two saves the action ran: its button, or its shortcut
    // (Ctrl+S, or Ctrl+Shift+S for the text form), or its menu action.
    static bool SavedStrForm(const std::string& done) {
        // A shortcut save writes a string file unless its modifiers are Ctrl+Shift.
        if (done.starts_with("shortcut")) {
            return done.find("with " + std::to_string((Qt::ControlModifier | Qt::ShiftModifier).toInt())) == std::string::npos;
        }
        // Any other action counts as a string file save only through Command2 or the
        // SaveStringFile menu.
        return done == "click Command2" || done == "menu SaveStringFile";
    }

    Sandbox& sandbox_;
    Random& random_;
    RandomDialog dialog_;
    std::unique_ptr<string_editor::Pnameform> window_;
    std::unique_ptr<CommonActions> common_;
    string_editor::StringList listBefore_;
    // What the edit box held for the current row that Edit had not stored; empty when there is
    // nothing.
    std::optional<std::string> typedBefore_;
    string_editor::StringList listWithTyped_;
    // −1 when no row was current.
    int currentBefore_ = -1;
    int stepsBefore_ = 0;
    // Whether the document was in string file form, the form a question's Save keeps.
    bool strFormBefore_ = false;
    QStringList saves_;  // the files this action's saves wrote
    // What the last successful read gave; the undo check goes back to it.
    string_editor::StringList listRead_;
    // What each file last read or saved gives back, keyed by path.
    std::map<QString, string_editor::StringList> fileContents_;  // what each file read or saved gives back
    QTemporaryDir scratch_;                                      // read-back copies, outside the files the run watches
};

// ---- quenlow --------------------------------------------------------------------

class QuenlowRun {
public:
    // The export's dialog answers with CSV files, a folder and a missing
    // folder: a model overwritten by an export would no longer be the one shown.
    QuenlowRun(Sandbox& sandbox, Random& random)
        : sandbox_(sandbox), random_(random), dialog_(random, [this](bool) {
              // Four answers: a CSV in the sandbox, a folder, a path in a missing folder, and one
              // of three new CSV names. No model path is among them.
              return std::vector<QString>{sandbox_.Path("summary.csv"), sandbox_.Path("sub"),
                                          sandbox_.Path("missing/summary.csv"),
                                          sandbox_.Path(QStringLiteral("new_%1.csv").arg(random_.Below(3)))};
          }) {
        // 40 nodes: x = 9k from 0 to 351, y = −k, and z from 32767 down to 32728, at the top of
        // the int16 range.
        std::vector<samples::Node> nodes;
        nodes.reserve(40);
        for (int k = 0; k < 40; ++k)
            nodes.push_back(
                {static_cast<std::int16_t>(k * 9), static_cast<std::int16_t>(-k), static_cast<std::int16_t>(32767 - k)});
        sandbox_.Put("tank.3dz", samples::Build3dz(3, nodes, {"\x02\x0C\x01", "\x07\x03", "\x02", std::string(160, '\x09')}));
        // One node at the int16 minimum on each axis.
        sandbox_.Put("ONE.3DZ", samples::Build3dz(1, {{-32768, -32768, -32768}}, {"\x07"}));
        // A model with no nodes and no elements.
        sandbox_.Put("none.3dz", samples::Build3dz(1, {}, {}));
        sandbox_.Put("broken.3dz", std::string(30, '\x7F'));
        // Cut off after 150 bytes.
        sandbox_.Put("short.3dz", samples::Build3dz(2, nodes, {"\x02\x01", "\x05"}).substr(0, 150));
        sandbox_.Put("empty.3dz", "");
        sandbox_.Put("notes.txt", "not a model");
        sandbox_.Folder("sub");
        // The explicit length keeps the zero byte, where a C string would stop at it.
        sandbox_.Put("sub/plane.3dz", samples::Build3dz(1, {{1, 2, 3}, {4, 5, 6}}, {std::string("\x07\x00\x01", 3)}));
        window_ = std::make_unique<model_measure::ModelBrowserWindow>(&dialog_);
        common_ = std::make_unique<CommonActions>(window_.get(), random_, [this] { return sandbox_.files; });
        // Found by name once; UsePicture drives it directly.
        picture_ = window_->findChild<model_measure::ModelPicture*>("ModelPicture");
    }

    QWidget* Window() { return window_.get(); }
    RandomDialog& Dialog() { return dialog_; }
    CommonActions& Common() { return *common_; }

    // Adds 17 to the common 73, for 90 in all.
    std::vector<Action> Actions() {
        std::vector<Action> actions = common_->Actions();
        actions.push_back({"open a folder", 4, [this] { return OpenFolder(); }});
        actions.push_back({"switch page", 3, [this] {
                               auto* pages = window_->findChild<QTabWidget*>("ModelPages");
                               // Picks one of the first three pages; the trace reports the page
                               // that ends up current.
                               pages->setCurrentIndex(random_.Below(3));
                               return "page " + std::to_string(pages->currentIndex());
                           }});
        actions.push_back({"use the picture", 10, [this] { return UsePicture(); }});
        return actions;
    }

    // quenlow writes nothing but the summary's CSV files, each the summary on screen.
    void CheckAfter(const Snapshot& before, const Snapshot& after) {
        // The export counts only with an accepted save and the export message in the status line.
        const std::optional<QString> exported = dialog_.Accepted(true);
        const bool claimed = exported && window_->findChild<QLabel*>("StatusLine")->text().startsWith("Exported the summary of");
        for (const QString& path : ChangedPaths(before, after)) {
            // No file may change except the export's path.
            Check(claimed && path == *exported, "quenlow changed a file: " + path.toStdString());
        }
        // Grid and summary are checked after every action, on whatever the window shows.
        if (claimed) CheckExported(*exported);
        CheckGridInsideTheFile();
        CheckSummary();
    }

private:
    // Double-clicks stay within the sandbox, so that a run does not depend on
    // the machine's folders.
    std::string OpenFolder() {
        auto* folders = window_->findChild<QListWidget*>("Dir1");
        std::vector<int> inside;
        for (int row = 0; row < folders->count(); ++row) {
            // Only entries whose path, stored in the UserRole data, lies below the sandbox's root.
            if (folders->item(row)->data(Qt::UserRole).toString().startsWith(sandbox_.root)) inside.push_back(row);
        }
        if (inside.empty()) return "no folder inside";
        QListWidgetItem* item = folders->item(random_.Pick(inside));
        const std::string path = item->data(Qt::UserRole).toString().toStdString();
        folders->scrollToItem(item);
        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(item).center());  // refills the list
        return "double-click folder " + path;
    }

    std::string UsePicture() {
        if (!picture_->isVisible()) return "picture hidden";
        // One of four panes, and a point drawn inside it; max(1, …) keeps a zero-sized pane
        // drawing from 1.
        const QRect pane = picture_->PaneRect(random_.Below(4));
        const QPoint at(pane.left() + random_.Below(static_cast<std::size_t>(std::max(1, pane.width()))),
                        pane.top() + random_.Below(static_cast<std::size_t>(std::max(1, pane.height()))));
        switch (random_.Below(5)) {
        case 0: QTest::mouseClick(picture_, Qt::LeftButton, {}, at); return "click the picture";
        case 1: QTest::mouseDClick(picture_, Qt::LeftButton, {}, at); return "double-click the picture";
        case 2: {
            QTest::mousePress(picture_, Qt::LeftButton, {}, at);
            // Up to 100 pixels in each direction, ending at the release point.
            const QPoint to = at + QPoint(random_.Below(200) - 100, random_.Below(200) - 100);
            // A move reports no changed button but the left button held, as a drag does.
            QMouseEvent move(QEvent::MouseMove, to, picture_->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(picture_, &move);
            QTest::mouseRelease(picture_, Qt::LeftButton, {}, to);
            return "drag the picture";
        }
        default: {
            // −5 to 5 notches of 120 units each; a draw of 2 gives (2−5)·120 = −360.
            const int steps = (random_.Below(11) - 5) * 120;
            QWheelEvent wheel(at, picture_->mapToGlobal(at), {}, {0, steps}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(picture_, &wheel);
            return "wheel " + std::to_string(steps);
        }
        }
    }

    // Walks the sort proxy row by row and maps each row to the summary model's row, so the order
    // is the one on screen.
    std::vector<const model_measure::ModelSummaryRow*> SummaryOnScreen() const {
        auto* models = window_->findChild<QTableView*>("Models");
        auto* sorted = qobject_cast<QSortFilterProxyModel*>(models->model());
        auto* summary = qobject_cast<model_measure::FolderSummaryModel*>(sorted->sourceModel());
        std::vector<const model_measure::ModelSummaryRow*> rows;
        for (int row = 0; row < sorted->rowCount(); ++row)
            rows.push_back(&summary->Row(sorted->mapToSource(sorted->index(row, 0)).row()));
        return rows;
    }

    // The export holds the summary's rows as sorted on screen.
    void CheckExported(const QString& path) const {
        // The file must be the UTF-8 byte order mark followed by the summary's CSV, in the order
        // on screen.
        Check(ReadBytes(path) == std::string(common::Utf8ByteOrderMark) + model_measure::ModelSummaryCsv(SummaryOnScreen()),
              "the export is not the summary: " + path.toStdString());
    }

    // The summary shown holds what the model library reads from each file.
    void CheckSummary() const {
        // Checked only while the Models page is current.
        if (window_->findChild<QTabWidget*>("ModelPages")->currentWidget()->objectName() != "Models") return;
        const QString folder = window_->findChild<model_measure::FolderList*>("Dir1")->Folder();
        for (const model_measure::ModelSummaryRow* row : SummaryOnScreen()) {
            // Summarises each row's file again from disk and compares every column's text.
            const model_measure::ModelSummaryRow read =
                model_measure::SummarizeModel(folder, file_access::NameOfBytes(row->file));
            for (std::size_t column = 0; column < model_measure::ModelSummaryHeaders().size(); ++column) {
                Check(model_measure::SummaryText(*row, column) == model_measure::SummaryText(read, column),
                      "the summary of " + row->file + " is not the file's");
            }
        }
    }

    // Every byte the grid shows lies inside the file and is the file's byte.
    void CheckGridInsideTheFile() {
        const model_measure::ElementGridModel& grid = window_->Grid();
        // A grid of one row is only the header and holds no element.
        if (grid.GridRows() <= 1) return;
        const QString shown = ShownFile();
        const std::string bytes = ReadBytes(shown);
        const auto read = model_measure::ReadModel(bytes);
        Check(std::holds_alternative<model_measure::ModelSummary>(read),
              "the grid shows a model that does not read: " + shown.toStdString());
        const auto& model = std::get<model_measure::ModelSummary>(read);
        // One grid row per element, plus the header.
        Check(grid.GridRows() == static_cast<int>(model.ElementPositions.size()) + 1, "the grid has another element count");
        // Checks about 16 rows: with 161 grid rows the step is 10, covering rows 1, 11 up to 151.
        for (int row = 1; row < grid.GridRows(); row += std::max(1, grid.GridRows() / 16)) {
            // Element positions count from 1, so subtracting 1 gives the byte offset of the row's
            // first column.
            const std::int64_t start = model.ElementPositions[static_cast<std::size_t>(row - 1)] - 1;
            for (int col = 1; col < grid.GridCols(); ++col) {
                const std::string text = grid.TextMatrix(row, col);
                // Empty cells show nothing, so there is nothing to check.
                if (text.empty()) continue;
                const std::int64_t offset = start + col - 1;
                Check(offset >= 0 && offset < static_cast<std::int64_t>(bytes.size()),
                      "the grid shows a byte beyond the file's end");
                Check(text == std::to_string(static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset)])),
                      "the grid shows another byte");
            }
        }
    }

    // The model on screen came from the last name read: the file list's
    // current name in the folder shown, as the window reads it.
    QString ShownFile() {
        auto* files = window_->findChild<QListWidget*>("File1");
        const QString folder = window_->findChild<model_measure::FolderList*>("Dir1")->Folder();
        // With no current item, the file named last still stands for the model shown.
        if (files->currentItem()) lastShown_ = QDir(folder).filePath(files->currentItem()->text());
        return lastShown_;
    }

    Sandbox& sandbox_;
    Random& random_;
    RandomDialog dialog_;
    std::unique_ptr<model_measure::ModelBrowserWindow> window_;
    std::unique_ptr<CommonActions> common_;
    model_measure::ModelPicture* picture_ = nullptr;
    QString lastShown_;
};

// ---- the run --------------------------------------------------------------------

template <typename ToolRun>
int Drive(ToolRun& tool, Random& random, const QString& root, int actions) {
    // Runs one tool's actions and checks. It draws each action by weight, snapshots the sandbox
    // around it, runs it under an alarm, folds its trace line into a digest, and calls the tool's
    // Before and CheckAfter as that tool provides them.
    const std::vector<Action> all = tool.Actions();
    // The FNV-1a 64-bit offset basis; each action's hash is folded in with the FNV prime below.
    std::uint64_t digest = 14695981039346656037ULL;  // of every action done: equal for a replay
    int total = 0;
    for (const Action& action : all) total += action.weight;
    // The window must be shown and active before the first action.
    tool.Common().KeepShown();
    for (int n = 1; n <= actions; ++n) {
        trace.action = n;
        // With a total of 73, a draw of 0 to 9 picks the first action and 10 to 13 the second.
        int pick = random.Below(static_cast<std::size_t>(total));
        const Action* chosen = &all.front();
        for (const Action& action : all) {
            if (pick < action.weight) {
                chosen = &action;
                break;
            }
            pick -= action.weight;
        }
        // Added before the action runs, so a crash or hang report names it.
        trace.Add(chosen->name);
        const Snapshot before = TakeSnapshot(root);
        // quenlow's run has no Before, so the call is made only where the method exists.
        if constexpr (requires { tool.Before(); }) tool.Before();
        if constexpr (requires { tool.Dialog(); }) tool.Dialog().StartAction();
        tool.Common().lastDrop.reset();
        // SIGALRM comes after SecondsPerAction, and alarm(0) cancels it once the action returns.
        alarm(SecondsPerAction);
        const std::string done = chosen->run();
        alarm(0);
        trace.last.back() = chosen->name + ": " + done;
        // The sandbox's name differs from run to run; what was done does not.
        const std::string sandboxFree = QString::fromStdString(trace.last.back()).replace(root, "<sandbox>").toStdString();
        digest = (digest ^ std::hash<std::string>{}(sandboxFree)) * 1099511628211ULL;
        const Snapshot after = TakeSnapshot(root);
        // lunvarre's CheckAfter also needs the trace text, to tell which command ran.
        if constexpr (requires { tool.CheckAfter(before, after, done); }) {
            tool.CheckAfter(before, after, done);
        } else {
            tool.CheckAfter(before, after);
        }
        // A close or quit may have hidden the window; it is shown again for the next action.
        tool.Common().KeepShown();
    }
    // The last line reports every action as passed; a failure never gets here, because Fail exits
    // first.
    std::printf("random_actions: seed %llu, %d actions, %d checks, run digest %016llx\n%d passed, 0 failed\n",
                static_cast<unsigned long long>(trace.seed), actions, checksMade, static_cast<unsigned long long>(digest),
                actions);
    return 0;
}

int Usage() {
    // Exit status 2 marks a usage error, apart from a failed check's 1.
    std::fputs("usage: random_actions grelmont|quenlow|lunvarre --seed N --actions K\n", stderr);
    return 2;
}

int Run(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The settings that hold lunvarre's remembered code page go to a test location, and are
    // cleared below so every run starts from the same state.
    QStandardPaths::setTestModeEnabled(true);  // lunvarre's remembered code page goes to a test folder
    QSettings(QStringLiteral("wartimetools"), QStringLiteral("lunvarre")).clear();
    // Exactly five arguments, in this order.
    if (argc != 6 || std::strcmp(argv[2], "--seed") != 0 || std::strcmp(argv[4], "--actions") != 0) return Usage();
    const std::string tool = argv[1];
    // strtoull gives 0 for text that is not a number, so such a seed runs seed 0.
    trace.seed = std::strtoull(argv[3], nullptr, 10);
    const int actions = std::atoi(argv[5]);
    // Installed after the arguments are parsed, so a usage error prints no crash report.
    ReportOnCrash();

    Random random(trace.seed);
    // Declared before each tool run, so it is destroyed after the run's windows.
    Sandbox sandbox;
    const QString previous = QDir::currentPath();
    // The windows' dialogs and folder lists start in the current folder, so they start inside the
    // sandbox.
    QDir::setCurrent(sandbox.root);  // where the windows' dialogs and folder list start
    int result = 0;
    if (tool == "grelmont") {
        GrelmontRun run(sandbox, random);
        result = Drive(run, random, sandbox.root, actions);
    } else if (tool == "lunvarre") {
        LunvarreRun run(sandbox, random);
        result = Drive(run, random, sandbox.root, actions);
    } else if (tool == "quenlow") {
        QuenlowRun run(sandbox, random);
        result = Drive(run, random, sandbox.root, actions);
    } else {
        result = Usage();
    }
    // Restores the folder before the Sandbox's destructor removes the sandbox.
    QDir::setCurrent(previous);
    return result;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The last argument 0 keeps a platform already set; otherwise no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        // Prints the trace and exits with 1, like a failed check; Fail does not return.
        Fail(std::string("an exception escaped: ") + error.what());
    }
}
