// The string editor's files for spreadsheets and translators (CSV and PO),
// and the code page in which it shows, takes, finds and exchanges bytes 128 to 255.
#include "byte_edit.h"
#include "byte_text.h"
#include "counted.h"
#include "file_dialog.h"
#include "find_bar.h"
#include "pnameform.h"
#include "string_files.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>

namespace string_editor {

using window_controls::Counted;

namespace {

// Moves the window's string list to and from CSV and PO files, and keeps the code page through
// which bytes 128 to 255 are shown, typed, found and exchanged. Each import first asks
// MayDiscardChanges, then asks for a file through AskExchangeFile and reads it with codePage_. On
// success it hands the strings to ReplaceByImport, so the replacement is one step of the history;
// a FileError only reaches the status line. Exports propose the list's own name with a new ending.
// SetCodePage is where codePage_ changes: it passes the page to the edit box, find bar and rows,
// ticks the menu and stores the number.
const QString Program = QStringLiteral("lunvarre " TOOLS_VERSION);
const QString CodePageKey = QStringLiteral("codePage");

// The one preference the tools keep between runs.
int StoredCodePage() {
    // With nothing stored the number is 1252; a stored number that names no page is left to the
    // caller.
    return QSettings(QStringLiteral("wartimetools"), QStringLiteral("lunvarre")).value(CodePageKey, 1252).toInt();
}

void StoreCodePage(int number) {
    QSettings(QStringLiteral("wartimetools"), QStringLiteral("lunvarre")).setValue(CodePageKey, number);
}

QString PageName(common::CodePage page) { return QString::fromStdString(common::CodePageName(page)); }

}  // namespace

std::optional<QString> Pnameform::AskExchangeFile(bool save, const QString& title, const QString& filter,
                                                  const QString& proposed) {
    // The dialog is shared by every exchange command, so its title, filter, name and folder are
    // set anew on each call.
    const window_controls::KeepDialogSettings kept(*dialog_);
    dialog_->Title = title;
    dialog_->Filter = filter;
    dialog_->FileName = proposed;
    dialog_->InitDir = QDir::currentPath();
    const window_controls::DialogOutcome outcome = save ? dialog_->ShowSave() : dialog_->ShowOpen();
    // The name is read after the dialog closes; an empty name counts as a cancel, so callers only
    // ever get nullopt or a non-empty path.
    const QString chosen = dialog_->FileName;
    if (outcome == window_controls::DialogOutcome::Cancelled || chosen.isEmpty()) return std::nullopt;
    return chosen;
}

// The list's own file's name with another ending, beside it.
QString Pnameform::ProposedName(const QString& suffix) const {
    // A list never saved has no path, so no name is proposed. Otherwise "C:/x/names.str" with
    // ".csv" gives "C:/x/names.csv"; completeBaseName drops only the last ending, so "a.b.str"
    // gives "a.b.csv".
    if (document_.Path().isEmpty()) return {};
    const QFileInfo listFile(document_.Path());
    return listFile.dir().filePath(listFile.completeBaseName() + suffix);
}

// An import replaces the list as one step of the history; no row is current after it.
void Pnameform::ReplaceByImport(StringList strings, const QString& path, const QString& report) {
    // The edit box is emptied because no row is current afterwards, and its text would belong to
    // none.
    editBox_->SetBytes({});
    document_.ReplaceStrings(std::move(strings), QStringLiteral("Import of %1").arg(QFileInfo(path).fileName()));
    grid_->setCurrentIndex({});
    SetStatus(report);
}

// The CSV file's strings replace the list; a file that cannot give a list changes nothing.
void Pnameform::ImportCsv() {
    // Asked before the file dialog, so declining keeps both the list and its unsaved changes.
    if (!MayDiscardChanges()) return;
    const std::optional<QString> path = AskExchangeFile(false, QStringLiteral("Import strings from a CSV file"),
                                                        QStringLiteral("CSV files|*.csv|All files|*.*"), QString());
    if (!path) return;
    file_access::FileResult<ImportedStrings> imported = ImportStringsCsv(*path, codePage_);
    // On a read error the list is untouched and the message is the whole report.
    if (const auto* error = std::get_if<file_access::FileError>(&imported)) return SetStatus(error->message);
    auto& strings = std::get<ImportedStrings>(imported);
    QString report = QStringLiteral("Imported %1 from %2.").arg(Counted(strings.strings.size(), "string"), *path);
    // Set when the file was not UTF-8 and was read through codePage_, which the report then names.
    if (strings.readAsCodePage) {
        report += QStringLiteral(" It is not UTF-8, so it was read as %1, as a spreadsheet on Windows saves plain CSV.")
                      .arg(PageName(codePage_));
    }
    ReplaceByImport(std::move(strings.strings), *path, report);
}

void Pnameform::ExportCsv() {
    const std::optional<QString> path = AskExchangeFile(true, QStringLiteral("Export the strings to a CSV file"),
                                                        QStringLiteral("CSV files|*.csv|All files|*.*"), ProposedName(".csv"));
    if (!path) return;
    const file_access::FileResult<std::size_t> written = ExportStringsCsv(*path, document_.Strings(), codePage_);
    if (const auto* error = std::get_if<file_access::FileError>(&written)) return SetStatus(error->message);
    SetStatus(QStringLiteral("Exported %1 (%2) to %3.")
                  .arg(Counted(document_.Strings().size(), "string"), Counted(std::get<std::size_t>(written), "byte"), *path));
}

void Pnameform::ExportPo() {
    const std::optional<QString> path =
        AskExchangeFile(true, QStringLiteral("Export the strings for translation"),
                        QStringLiteral("PO files|*.po;*.pot|All files|*.*"), ProposedName(".pot"));
    if (!path) return;
    // The PO's source names the list's file, or "a new list" when it was never saved.
    const QString source = document_.Path().isEmpty() ? QStringLiteral("a new list") : QFileInfo(document_.Path()).fileName();
    const file_access::FileResult<std::size_t> written =
        ExportPoFile(*path, document_.Strings(), std::nullopt, source, Program, codePage_);
    if (const auto* error = std::get_if<file_access::FileError>(&written)) return SetStatus(error->message);
    SetStatus(QStringLiteral("Exported %1 for translation (%2, %3) to %4.")
                  .arg(Counted(document_.Strings().size(), "string"), Counted(std::get<std::size_t>(written), "byte"),
                       PageName(codePage_), *path));
}

// The translation's strings replace the list: untranslated and fuzzy entries give their originals.
void Pnameform::ImportPo() {
    if (!MayDiscardChanges()) return;
    const std::optional<QString> path = AskExchangeFile(false, QStringLiteral("Import a translation"),
                                                        QStringLiteral("PO files|*.po;*.pot|All files|*.*"), QString());
    if (!path) return;
    // The list on screen is the original the translation is applied to; an empty one takes the file as it is.
    const StringList* original = document_.Strings().empty() ? nullptr : &document_.Strings();
    file_access::FileResult<ImportedPo> imported = ImportPoFile(*path, codePage_, original, QStringLiteral("the list on screen"));
    if (const auto* error = std::get_if<file_access::FileError>(&imported)) return SetStatus(error->message);
    auto& po = std::get<ImportedPo>(imported);
    QString report = QStringLiteral(
                         "Imported %1 from %2: %3 translated, %4 untranslated and %5 fuzzy, which keep their "
                         "originals.")
                         .arg(Counted(po.strings.size(), "string"), *path)
                         .arg(po.translated)
                         .arg(po.untranslated)
                         .arg(po.fuzzy);
    // Added only when StaleRowsReport has something to say.
    if (const QString stale = StaleRowsReport(po); !stale.isEmpty()) report += QLatin1Char(' ') + stale;
    ReplaceByImport(std::move(po.strings), *path, report);
}

void Pnameform::BuildCodePageMenu() {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Code page"));
    // Grouped actions are exclusive, so checking one page unchecks the one before.
    auto* group = new QActionGroup(this);
    for (const common::CodePage page : common::CodePages()) {
        QAction* action = menu->addAction(PageName(page));
        // The page number in the object name lets SetCodePage find this action with findChild and
        // tick it.
        action->setObjectName(QStringLiteral("CodePage%1").arg(common::CodePageNumber(page)));
        action->setCheckable(true);
        action->setToolTip(QStringLiteral("Show, type, find and exchange bytes 128 to 255 as %1 letters").arg(PageName(page)));
        group->addAction(action);
        // The page is captured by value, so each action sets its own page.
        connect(action, &QAction::triggered, this, [this, page] { SetCodePage(page); });
    }
    codePageShown_ = new QLabel(this);
    codePageShown_->setObjectName("CodePageShown");
    codePageShown_->setTextFormat(Qt::PlainText);
    // A Minimum policy keeps the status bar from squeezing the page's name below its size hint.
    codePageShown_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    statusBar()->addPermanentWidget(codePageShown_);
}

void Pnameform::UseStoredCodePage() {
    // A stored number that CodePageNumbered does not know falls back to Western.
    SetCodePage(common::CodePageNumbered(StoredCodePage()).value_or(common::CodePage::Western));
}

void Pnameform::UseOptions(const QMap<QString, QString>& options) {
    // A missing or non-numeric option reads as 0 and names no page, so the stored page stays.
    if (const std::optional<common::CodePage> page = common::CodePageNumbered(options.value(QStringLiteral("code-page")).toInt()))
        SetCodePage(*page);
}

// The bytes stay; what shows them, and what typing, finding and exchanging take, follows.
void Pnameform::SetCodePage(common::CodePage page) {
    codePage_ = page;
    // The case folding is recomputed so that finding without case follows the same page.
    folding_ = CaseFoldingOf(page);
    editBox_->SetCodePage(page);
    findBar_->SetCodePage(page);
    rows_.SetCodePage(page);
    // The split displays hold raw bytes, so they are redrawn through the new page here.
    ShowSplit();
    const int number = common::CodePageNumber(page);
    // Ticked here as well as by a click, so a page set from the settings or the options also shows
    // in the menu.
    if (auto* action = findChild<QAction*>(QStringLiteral("CodePage%1").arg(number))) action->setChecked(true);
    codePageShown_->setText(PageName(page));
    // Every change is stored, the one from the options too, so the next run starts with it.
    StoreCodePage(number);
}

void Pnameform::ShowSplit() {
    // before_ and after_ stay bytes; they become glyphs through codePage_ each time they are
    // shown.
    splitBefore_->setText(ToGlyphs(before_, codePage_));
    splitAfter_->setText(ToGlyphs(after_, codePage_));
}

}  // namespace string_editor
