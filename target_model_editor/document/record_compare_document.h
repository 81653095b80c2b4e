#pragma once
// What grelmont's comparison window edits: the record files of an original
// folder and of mods of it, paired as a merge pairs them, one row per file and
// value where some mod differs from the original, the value each row's merge
// takes (its Result) and the history of the user's choices. Saving writes the
// merged files into a new folder, as wartime-files merge does.

#include "folder_comparison.h"
#include "record_merge.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>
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

    enum class Part { Header, Unit, Tail, WholeFile };
    // Where a Result came from.
    enum class Source { Merge, Mod, Typed };

    struct Row {
        std::size_t file;
        Part part;
        const RecordUnit* unit;  // for a unit
        folder_compare::Status status;
        int winner;                         // the version whose value the merge takes, -1 the original
        std::optional<std::string> result;  // the bytes the merge writes there; none for an open conflict
        Source source = Source::Merge;
        int chosenMod = -1;  // the mod a choice took its value from
    };
    struct File {
        folder_compare::PairedFile paired;
        std::vector<std::optional<std::string>> bytes;  // the whole file in each folder, the original first
        QString damage;                                 // why a version is no record file
    };

    [[nodiscard]] const QStringList& Folders() const { return folders_; }  // the original, then the mods
    [[nodiscard]] const std::vector<File>& Files() const { return files_; }
    [[nodiscard]] const std::vector<Row>& Rows() const { return rows_; }
    [[nodiscard]] QUndoStack& History() { return history_; }
    [[nodiscard]] bool IsModified() const { return !history_.isClean(); }

    // Reads the record files of the folders (the original first); a failure leaves everything as it was.
    std::optional<QString> Open(const QStringList& folders);
    // Another mod, or one fewer; the choices made stay where they still apply.
    std::optional<QString> AddMod(const QString& folder);
    std::optional<QString> RemoveMod(int mod);

    // A version's bytes of the row's part (none where it lacks the file), and the value as shown.
    [[nodiscard]] std::optional<std::string> PartOf(const Row& row, int version) const;
    [[nodiscard]] std::string Shown(const Row& row, const std::optional<std::string>& bytes) const;
    // "changed", "same change", "conflict", "added", "chosen", "damaged".
    [[nodiscard]] std::string StatusText(const Row& row) const;
    [[nodiscard]] bool IsOpenConflict(const Row& row) const {
        return row.status == folder_compare::Status::Conflict && !row.result;
    }
    [[nodiscard]] std::size_t OpenConflicts() const;

    // The mod's value becomes the row's Result, as one step of the history.
    void TakeFromMod(std::size_t row, int mod);
    // A typed Result: a whole number in the field's range, or why it is not taken.
    std::optional<std::string> TypeResult(std::size_t row, std::string_view text);

    // Why nothing can be saved yet (an open conflict, a damaged file), or nothing.
    [[nodiscard]] std::optional<QString> SaveRefusal() const;
    // Writes every file whose Result differs from the original into the folder
    // (new or empty, outside every input), all or none; or why not.
    std::variant<std::size_t, QString> SaveMerged(const QString& folder);

signals:
    void aboutToReset();
    void reset();
    void rowChanged(int row);
    // Anything the unsaved marker depends on may have changed.
    void stateChanged();
    void saved(const QString& folder);

private:
    struct Choice {
        QString key;  // the file's path below the folders, the part and the unit
        std::optional<std::string> result;
        Source source = Source::Merge;
        QString mod;  // the mod folder the value came from
    };
    std::optional<QString> Compare(const QStringList& folders);
    [[nodiscard]] QString KeyOf(const Row& row) const;
    [[nodiscard]] Choice ChoiceOf(const Row& row) const;
    void PushChoice(std::size_t row, Choice after, const QString& text);
    void Apply(const Choice& choice, bool announce);
    [[nodiscard]] std::string MergedFile(const File& file, const std::vector<const Row*>& rows) const;

    QStringList folders_;
    std::vector<File> files_;
    std::vector<Row> rows_;
    QUndoStack history_;
};

}  // namespace target_model
