#pragma once
// What grelmont's comparison window edits: an original folder and mods of it,
// compared file by file as wartime-files compares them (every kind), one row
// per place some mod changes, the modder's choices with the values each was
// made against, the mods' load order, and the history of all of it. Saving
// reads every folder again and writes the merged folder as wartime-files merge
// writes it, from nothing older than that read.

#include "choices.h"
#include "folder_comparison.h"
#include "merged_folder.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace target_model {

class RecordCompareDocument : public QObject {
    Q_OBJECT
public:
    explicit RecordCompareDocument(QObject* parent = nullptr);
    ~RecordCompareDocument() override;
    RecordCompareDocument(const RecordCompareDocument&) = delete;
    RecordCompareDocument& operator=(const RecordCompareDocument&) = delete;

    // One place of one file.
    struct Row {
        std::size_t file;
        std::size_t difference;
    };
    using PlaceKey = folder_compare::PlaceKey;

    [[nodiscard]] const QStringList& Folders() const { return folders_; }  // the original, then the mods in load order
    [[nodiscard]] const std::vector<QString>& Headings() const { return headings_; }
    [[nodiscard]] const std::vector<folder_compare::FileComparison>& Files() const { return comparison_.files; }
    [[nodiscard]] const std::vector<Row>& Rows() const { return rows_; }
    [[nodiscard]] const folder_compare::FileComparison& FileOf(const Row& row) const { return Files()[row.file]; }
    [[nodiscard]] const common::Difference& DifferenceOf(const Row& row) const;
    [[nodiscard]] const folder_compare::FileDecision& DecisionOf(const Row& row) const { return decided_[row.file]; }
    [[nodiscard]] std::string WhereOf(const Row& row) const;
    // A version's value at the row as the CSV shows it; "" where it lacks it.
    [[nodiscard]] std::string ValueTextOf(const Row& row, std::size_t version) const;
    // The value the merge takes there, and as shown; none while open or left out.
    [[nodiscard]] std::optional<common::Value> ResultOf(const Row& row) const;
    [[nodiscard]] std::string ResultTextOf(const Row& row) const;
    [[nodiscard]] QUndoStack& History() { return history_; }
    [[nodiscard]] bool IsModified() const { return !history_.isClean(); }

    // "changed", "same change", "conflict", "added", "shorter", "damaged", or "chosen" where a choice holds.
    [[nodiscard]] std::string StatusText(const Row& row) const;
    [[nodiscard]] bool IsOpen(const Row& row) const;
    [[nodiscard]] std::size_t OpenConflicts() const;
    // Why a choice made at the row no longer holds, as the status line says it; empty where none is stale.
    [[nodiscard]] QString StaleTextOf(const Row& row) const;
    // The version whose value the merge takes at the row, if it takes one.
    [[nodiscard]] std::optional<std::size_t> TakenVersion(const Row& row) const;
    [[nodiscard]] const folder_compare::Choice* ChoiceOf(const Row& row) const;

    // Reads and compares the folders (the original first), with no choice and
    // no history; a failure leaves everything as it was.
    std::optional<QString> Open(const QStringList& folders);
    // Another mod at the end, one taken out, or one moved a column earlier
    // (step -1) or later (+1): each a step of the history. The choices stay.
    std::optional<QString> AddMod(const QString& folder);
    std::optional<QString> RemoveMod(int mod);
    std::optional<QString> MoveMod(int mod, int step);

    // A version's value (0 the original) becomes the row's Result; a typed
    // value (a field's whole number in its range, a string with lunvarre's CSV
    // escapes); the file left out; every open conflict by load order. Each is
    // one step of the history, or why it cannot be.
    std::optional<QString> Take(std::size_t index, std::size_t version);
    std::optional<QString> TypeResult(std::size_t index, std::string_view text);
    std::optional<QString> LeaveOut(std::size_t index);
    std::size_t TakeLaterForAll();

    // Reads every folder again; where a value shown changed, the comparison
    // shows the folders as they are now and the choices whose values changed
    // are dropped, as one step, and named.
    struct Refreshed {
        bool changed = false;
        QStringList dropped;  // "TMod002.dat Score changed in modB since it was read"
        QString failure;      // why the folders could not be read again; the comparison stays as it was
    };
    Refreshed Refresh();
    // Whether a file lies in one of the folders compared.
    [[nodiscard]] bool Compares(const QString& path) const;

    // Why nothing can be saved yet (a conflict open, a damaged file), naming the first, or nothing.
    [[nodiscard]] std::optional<QString> SaveRefusal() const;
    struct Saved {
        std::size_t files = 0;
        bool changed = false;  // a folder changed since it was read: nothing was written
        QStringList dropped;   // the choices that then went
    };
    // Reads every folder again and, if nothing shown changed, writes every
    // file some mod changes (not those left out) into the folder (new or
    // empty, outside every input), all or none.
    std::variant<Saved, QString> SaveMerged(const QString& folder);

    // The choices as a choices file (the comparison's CSV with Result and Take), and saved so.
    [[nodiscard]] std::string DecisionsCsv() const;
    std::optional<QString> SaveDecisions(const QString& path);
    struct OpenedDecisions {
        std::size_t taken = 0;
        QStringList stale;  // named as merge names them
    };
    // A choices file's holding choices become the window's, as one step; the stale ones are named and tinted.
    std::variant<OpenedDecisions, QString> OpenDecisions(const QString& path);

signals:
    void aboutToReset();
    void reset();
    void rowsChanged();
    // Anything the unsaved marker depends on may have changed.
    void stateChanged();
    void saved(const QString& folder);
    void decisionsSaved(const QString& path);

private:
    using ChoiceChange = std::map<PlaceKey, std::optional<folder_compare::Choice>>;
    [[nodiscard]] PlaceKey KeyOf(const Row& row) const;
    std::optional<QString> Compare(const QStringList& folders);
    void Decide();
    void ShowComparison(folder_compare::FolderComparison comparison);
    void PushChoices(ChoiceChange after, const QString& text);
    void ApplyChoices(const ChoiceChange& change);
    [[nodiscard]] ChoiceChange BringBack(const Row& row) const;
    void PushFolders(const QStringList& before, const QStringList& folders, const QString& text);
    void SwapMods(std::size_t first);
    [[nodiscard]] folder_compare::Choice ChoiceNow(const Row& row) const;

    QStringList folders_;
    std::vector<QString> headings_;
    folder_compare::FolderComparison comparison_;
    std::vector<folder_compare::FileDecision> decided_;
    std::vector<Row> rows_;
    std::map<PlaceKey, folder_compare::Choice> choices_;
    std::map<PlaceKey, QString> staleNotes_;  // choices of a choices file that did not hold, by place
    QUndoStack history_;
};

}  // namespace target_model
