#pragma once
// The comparison of record folders: a window of its own beside grelmont's,
// showing one row per record file and value where some mod differs from the
// original, the value the merge takes, and the choices of the values two mods
// changed differently; it saves the merged files into a new folder.

#include "record_compare_document.h"
#include "record_compare_model.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QTableView;

namespace window_controls {
class FileDialog;
}

namespace target_model {

class RecordCompareWindow : public QMainWindow {
    Q_OBJECT
public:
    // A window of its own, owned by grelmont's; its dialogs go through `dialog`.
    RecordCompareWindow(window_controls::FileDialog& dialog, QWidget* parent);

    [[nodiscard]] const RecordCompareDocument& Document() const { return document_; }

    // The original first, then the mods; a failure leaves the window as it was and says why.
    std::optional<QString> Open(const QStringList& folders);
    void AddModFolder();
    void RemoveModFolder();
    // The value of the current cell's mod becomes its row's Result.
    void TakeValue();
    void NextConflict();
    void PreviousConflict();
    void SaveMerged();
    // Asks about unsaved choices: false when they are to stay.
    bool MayDiscardChoices();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void BuildMenus();
    void SetStatus(const QString& text);
    void ShowCount();
    void ShowTitle();
    void MoveToConflict(int step);
    void Take(const QModelIndex& viewIndex);

    window_controls::FileDialog& dialog_;
    RecordCompareDocument document_;
    RecordCompareModel model_{document_};
    ConflictFilter filter_{document_};
    QTableView* differences_ = nullptr;  // Differences
    QLabel* count_ = nullptr;            // DifferenceCount
    QLabel* statusLine_ = nullptr;       // StatusLine
    QAction* conflictsOnly_ = nullptr;   // ConflictsOnly
};

}  // namespace target_model
