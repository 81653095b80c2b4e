#pragma once
// The open/save dialog the tools drive, as a seam: the window asks it, tests
// script it. Its settings keep their values from one use to the next.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace window_controls {

enum class DialogOutcome { Chosen, Cancelled };

// The answers to "save the unsaved changes first?".
enum class UnsavedAnswer { Save, Discard, Cancel };

class FileDialog {
public:
    virtual ~FileDialog() = default;

    QString Title;
    QString Filter;    // "description|pattern|description|pattern", first pair offered first
    QString FileName;  // proposed before a show, the chosen full path after one
    QString InitDir;
    QWidget* Owner = nullptr;  // the window the dialogs and questions belong to; none for the dialog's own

    // A cancel leaves FileName as it was.
    [[nodiscard]] DialogOutcome ShowOpen();
    [[nodiscard]] DialogOutcome ShowSave();
    // Asks for a folder, opening in InitDir, with no name proposed; FileName
    // then holds its path (a cancel leaves it empty).
    [[nodiscard]] DialogOutcome ShowFolder();
    // Asks for a folder to save into, which may be new: a name typed that
    // names no folder yet is taken, for the save to make. FileName then holds its path.
    [[nodiscard]] DialogOutcome ShowNewFolder();

    // Asks "discard unsaved changes?"; true means go on and discard them.
    [[nodiscard]] virtual bool ConfirmDiscard(const QString& question) = 0;

    // Asks whether to save unsaved changes, discard them or cancel the command.
    // By default ConfirmDiscard answers: its "discard" is Discard, its "keep" Cancel.
    [[nodiscard]] virtual UnsavedAnswer AskUnsaved(const QString& question);

    struct Request {
        bool save = false;
        QString title;
        QString filter;
        QString fileName;
        QString initDir;
        bool folder = false;       // a folder is asked for, not a file (with `save`, one that may be new)
        QWidget* owner = nullptr;  // the window it belongs to, when not the dialog's own
    };

protected:
    // Shows the dialog for the request; the chosen path, or nothing on a cancel.
    virtual std::optional<QString> Run(const Request& request) = 0;

private:
    DialogOutcome Show(bool save, bool folder);
};

// Puts the dialog's settings back as it goes: a command beside the tool's own
// file commands (a CSV file, a folder) leaves the title, filter, name and folder
// they propose as they were.
class KeepDialogSettings {
public:
    explicit KeepDialogSettings(FileDialog& dialog);
    ~KeepDialogSettings();
    KeepDialogSettings(const KeepDialogSettings&) = delete;
    KeepDialogSettings& operator=(const KeepDialogSettings&) = delete;

private:
    FileDialog& dialog_;
    QString title_;
    QString filter_;
    QString fileName_;
    QString initDir_;
    QWidget* owner_;
};

// A window's unsaved-changes question, asked only while it shows `[*]`: Save
// runs `save` and goes on if nothing is left unsaved, Discard goes on, Cancel
// stays. The question belongs to the window.
[[nodiscard]] bool MayDiscardChanges(FileDialog& dialog, QWidget* window, const QString& question,
                                     const std::function<void()>& save);

// Turns "desc|pattern|desc|pattern" into the "desc (pattern);;..." form of QFileDialog.
[[nodiscard]] QString ToQtNameFilters(const QString& filter);

// The real dialog, a modal QFileDialog over the given window.
class QtFileDialog final : public FileDialog {
public:
    explicit QtFileDialog(QWidget* parent) : parent_(parent) {}
    bool ConfirmDiscard(const QString& question) override;
    UnsavedAnswer AskUnsaved(const QString& question) override;

protected:
    std::optional<QString> Run(const Request& request) override;

private:
    [[nodiscard]] QWidget* Parent() const { return Owner ? Owner : parent_; }
    QWidget* parent_;
};

}  // namespace window_controls
