#pragma once
// The comparison of an original game folder and its mods: a window of its own
// beside grelmont's, showing one row per place where some mod differs from the
// original (a record's field, a string table's row, a type list's line, a
// whole file), the value the merge takes, and the choices of the modder, who
// orders the mods, keeps the choices in a file and saves the merged folder.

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
    void MoveModEarlier();
    void MoveModLater();
    // The value of the current cell's folder becomes its row's Result.
    void TakeValue();
    void LeaveOut();
    void TakeLaterForAll();
    void NextConflict();
    void PreviousConflict();
    void SaveMerged();
    void SaveDecisions();
    void OpenDecisions();
    // Files a window of grelmont saved: where one lies in a compared folder, the comparison reads the folders again.
    void FilesSaved(const QStringList& paths);
    // Asks about unsaved choices: false when they are to stay.
    bool MayDiscardChoices();

signals:
    // The window was closed.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void BuildMenus();
    void SetStatus(const QString& text);
    void ShowCount();
    void ShowTitle();
    void FitColumns();
    void MoveToConflict(int step);
    void MoveMod(int step);
    void Take(const QModelIndex& viewIndex);
    [[nodiscard]] std::optional<std::size_t> CurrentRow() const;
    [[nodiscard]] bool SaveDecisionsAsked();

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
