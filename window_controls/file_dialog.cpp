/*
 * Shows open, save and folder choosers and asks about unsaved changes. FileDialog's public fields
 * are the settings of the next show. Show packs them into a Request for the virtual Run, which
 * QtFileDialog answers with a QFileDialog, and writes a chosen path back into FileName.
 * KeepDialogSettings puts the fields back when it goes out of scope, so a question can borrow the
 * dialog without changing the next show.
 */
#include "file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

namespace window_controls {
namespace {

// A folder chooser that takes a new folder's name too, which the save then
// makes: Qt's own refuses a name that is not a folder yet.
class ChooserDialog : public QFileDialog {
public:
    ChooserDialog(QWidget* parent, const QString& title, const QString& folder, bool newFolder)
        : QFileDialog(parent, title, folder), newFolder_(newFolder) {}

    void accept() override {
        const QStringList chosen = selectedFiles();
        // QFileDialog's own accept refuses it, so the dialog's is called past it.
        if (newFolder_ && !chosen.isEmpty() && !QFileInfo::exists(chosen.constFirst()))
            return QDialog::accept();  // NOLINT(bugprone-parent-virtual-call)
        QFileDialog::accept();
    }

private:
    bool newFolder_;
};

// A question's title is its window's, without the unsaved marker's placeholder.
QString DialogTitle(const QWidget* parent) {
    // "TMod003.dat[*] - grelmont 1.0.0" becomes "TMod003.dat - grelmont 1.0.0"; no parent gives an
    // empty title.
    return parent ? parent->windowTitle().remove(QStringLiteral("[*]")).trimmed() : QString();
}

}  // namespace

DialogOutcome FileDialog::ShowOpen() { return Show(false, false); }
DialogOutcome FileDialog::ShowSave() { return Show(true, false); }
DialogOutcome FileDialog::ShowFolder() {
    // A name left from an earlier file show is not carried into a folder request.
    FileName.clear();
    return Show(false, true);
}

DialogOutcome FileDialog::ShowNewFolder() {
    FileName.clear();
    return Show(true, true);
}

UnsavedAnswer FileDialog::AskUnsaved(const QString& question) {
    // The base class offers no Save: a confirmed discard is Discard, and anything else is Cancel.
    return ConfirmDiscard(question) ? UnsavedAnswer::Discard : UnsavedAnswer::Cancel;
}

DialogOutcome FileDialog::Show(bool save, bool folder) {
    const std::optional<QString> chosen = Run({save, Title, Filter, FileName, InitDir, folder, Owner});
    // A cancel leaves FileName as it was.
    if (!chosen) return DialogOutcome::Cancelled;
    FileName = *chosen;
    return DialogOutcome::Chosen;
}

QString ToQtNameFilters(const QString& filter) {
    // "Tables|*.csv;*.txt|All|*" becomes "Tables (*.csv *.txt);;All (*)". An unpaired last part is
    // dropped, and an empty filter gives an empty string.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // QFileDialog separates several patterns with blanks, the filter text with ';'.
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

std::optional<QString> QtFileDialog::Run(const Request& request) {
    const bool newFolder = request.folder && request.save;
    ChooserDialog dialog(request.owner ? request.owner : parent_, request.title, request.initDir, newFolder);
    // The system's dialog would not take a new folder's name.
    if (newFolder) dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A folder, any name to save under, or an existing file to open.
    dialog.setFileMode(request.folder ? QFileDialog::Directory : request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (request.folder) {
        // A folder chooser: folders only, no name in its box, and Choose takes the folder shown.
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        const QString nameFilters = ToQtNameFilters(request.filter);
        if (!nameFilters.isEmpty()) dialog.setNameFilters(nameFilters.split(QStringLiteral(";;")));
        if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    }
    // Only the first selected path is returned; a rejected dialog or an empty selection is a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool QtFileDialog::ConfirmDiscard(const QString& question) {
    return QMessageBox::question(Parent(), DialogTitle(Parent()), question, QMessageBox::Discard | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Discard;
}

KeepDialogSettings::KeepDialogSettings(FileDialog& dialog)
    : dialog_(dialog),
      title_(dialog.Title),
      filter_(dialog.Filter),
      fileName_(dialog.FileName),
      initDir_(dialog.InitDir),
      owner_(dialog.Owner) {}

KeepDialogSettings::~KeepDialogSettings() {
    dialog_.Title = title_;
    dialog_.Filter = filter_;
    dialog_.FileName = fileName_;
    dialog_.InitDir = initDir_;
    dialog_.Owner = owner_;
}

bool MayDiscardChanges(FileDialog& dialog, QWidget* window, const QString& question, const std::function<void()>& save) {
    // An unmodified window is never asked about and may always be closed.
    if (!window->isWindowModified()) return true;
    const KeepDialogSettings kept(dialog);
    dialog.Owner = window;
    switch (dialog.AskUnsaved(question)) {
    // A save that fails or is cancelled leaves the window modified, so the window stays.
    case UnsavedAnswer::Save: save(); return !window->isWindowModified();
    case UnsavedAnswer::Discard: return true;
    case UnsavedAnswer::Cancel: return false;
    }
    // Only a value outside the enum gets here, and it keeps the data.
    return false;
}

UnsavedAnswer QtFileDialog::AskUnsaved(const QString& question) {
    switch (QMessageBox::question(Parent(), DialogTitle(Parent()), question,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save: return UnsavedAnswer::Save;
    case QMessageBox::Discard: return UnsavedAnswer::Discard;
    default: return UnsavedAnswer::Cancel;
    }
}

}  // namespace window_controls
