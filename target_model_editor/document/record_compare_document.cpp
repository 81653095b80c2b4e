/*
 * Holds a comparison of folders, where folders_[0] is the original and each later folder is a mod
 * with its own heading in headings_. Each file's differences are flattened into rows_, which hold
 * a file index and a difference index. Choices are keyed by place in choices_; Decide turns them
 * into one decision per file in decided_. Every choice edit goes through PushChoices onto
 * history_, and ApplyChoices carries it out. Adding, removing or moving a mod changes the folder
 * list through step commands. Refresh reads the folders again and drops choices that no longer
 * fit, and SaveMerged refreshes before it writes. Choices can be saved to and read back from a CSV
 * file.
 */
#include "record_compare_document.h"

#include "edit_command.h"
#include "file_names.h"
#include "step_command.h"
#include "whole_files.h"

#include <algorithm>

namespace target_model {
namespace {

using folder_compare::Choice;
using folder_compare::FileComparison;
using folder_compare::Staleness;

// grelmont shows and types text in the Western code page, as its type names.
constexpr common::CodePage Page = common::CodePage::Western;

// The length is passed explicitly, so bytes after an embedded NUL are kept.
QString FromText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// What the comparison shows of a file: its places, every version's value, the statuses and what cannot be read.
bool ShowsTheSame(const FileComparison& a, const FileComparison& b) {
    // Damage counts as the same when its version and reason match.
    const auto sameDamage = [](const folder_compare::Damage& x, const folder_compare::Damage& y) {
        return x.version == y.version && x.reason == y.reason;
    };
    const auto sameDifference = [](const common::Difference& x, const common::Difference& y) {
        return x.place == y.place && x.values == y.values && x.status == y.status;
    };
    // A folder's spelling follows the load order (the first mod that has it): a key names the file in any.
    return folder_compare::FileKey(a.file.shown) == folder_compare::FileKey(b.file.shown) && a.file.paths == b.file.paths &&
           std::equal(a.differences.begin(), a.differences.end(), b.differences.begin(), b.differences.end(), sameDifference) &&
           std::equal(a.damage.begin(), a.damage.end(), b.damage.begin(), b.damage.end(), sameDamage);
}

bool ShowsTheSame(const folder_compare::FolderComparison& a, const folder_compare::FolderComparison& b) {
    // Files are compared pairwise in order. A different number of files gives false.
    return std::equal(a.files.begin(), a.files.end(), b.files.begin(), b.files.end(),
                      [](const FileComparison& x, const FileComparison& y) { return ShowsTheSame(x, y); });
}

// "TMod002.dat Score changed in modB since it was read"
QString DroppedText(const QString& file, const std::string& where, const Staleness& staleness) {
    // The where text is added after a space only when it is not empty.
    const QString place = file_access::ShownName(file) + (where.empty() ? QString() : QLatin1Char(' ') + FromText(where));
    switch (staleness.why) {
    case Staleness::Why::Changed: return QStringLiteral("%1 changed in %2 since it was read").arg(place, staleness.mod);
    case Staleness::Why::NewMod: return QStringLiteral("%1 is changed by %2 too").arg(place, staleness.mod);
    case Staleness::Why::ModGone: return QStringLiteral("%1 takes %2, which is not compared now").arg(place, staleness.mod);
    case Staleness::Why::PlaceGone: return QStringLiteral("%1 is changed by no mod now").arg(place);
    case Staleness::Why::Lacks: return QStringLiteral("%1 takes %2, which has no value there now").arg(place, staleness.mod);
    }
    // Reached only for a value outside the listed reasons.
    return {};
}

}  // namespace

RecordCompareDocument::RecordCompareDocument(QObject* parent) : QObject(parent) {
    // A step is counted once it is on the history: the marker follows the history, not the step.
    connect(&history_, &QUndoStack::cleanChanged, this, &RecordCompareDocument::stateChanged);
}

// The history goes last and says it is clean as it goes, to views that are gone.
RecordCompareDocument::~RecordCompareDocument() { history_.disconnect(this); }

const common::Difference& RecordCompareDocument::DifferenceOf(const Row& row) const {
    return FileOf(row).differences[row.difference];
}

std::string RecordCompareDocument::WhereOf(const Row& row) const {
    return folder_compare::WhereText(FileOf(row).file.kind, DifferenceOf(row).place);
}

std::string RecordCompareDocument::ValueTextOf(const Row& row, std::size_t version) const {
    // Version 0 is the original; versions 1 and up are the mods in folder order.
    return folder_compare::ValueText(FileOf(row).file.kind, DifferenceOf(row).place, DifferenceOf(row).values[version], Page);
}

std::optional<common::Value> RecordCompareDocument::ResultOf(const Row& row) const {
    const folder_compare::FileDecision& decision = DecisionOf(row);
    const common::Difference& difference = DifferenceOf(row);
    // A file that is left out, or a row a table ends before, has no result value.
    if (decision.leftOut || difference.status == common::Status::Shorter) return std::nullopt;
    const common::Resolution& resolution = decision.resolutions[row.difference];
    switch (resolution.from) {
    case common::Resolution::From::Typed: return common::Value(resolution.typed);
    case common::Resolution::From::Version: return difference.values[resolution.version];
    case common::Resolution::From::Open: return std::nullopt;
    }
    return std::nullopt;
}

std::string RecordCompareDocument::ResultTextOf(const Row& row) const {
    return folder_compare::ValueText(FileOf(row).file.kind, DifferenceOf(row).place, ResultOf(row), Page);
}

const Choice* RecordCompareDocument::ChoiceOf(const Row& row) const { return DecisionOf(row).applied[row.difference]; }

std::string RecordCompareDocument::StatusText(const Row& row) const {
    // A choice that has been applied shows as "chosen" in place of the comparison status.
    if (ChoiceOf(row)) return "chosen";
    return common::StatusName(DifferenceOf(row).status);
}

bool RecordCompareDocument::IsOpen(const Row& row) const { return folder_compare::IsOpen(DecisionOf(row), row.difference); }

std::size_t RecordCompareDocument::OpenConflicts() const {
    return static_cast<std::size_t>(std::count_if(rows_.begin(), rows_.end(), [this](const Row& row) {
        return folder_compare::IsOpenConflict(FileOf(row), DecisionOf(row), row.difference);
    }));
}

QString RecordCompareDocument::StaleTextOf(const Row& row) const {
    // A stale reason from the current decision comes first. Otherwise the note kept from an opened
    // decisions file is used, if there is one.
    if (const std::optional<Staleness>& stale = DecisionOf(row).stale[row.difference])
        return folder_compare::StaleText(FileOf(row).file.shown, WhereOf(row), *stale);
    const auto note = staleNotes_.find(KeyOf(row));
    return note == staleNotes_.end() ? QString() : note->second;
}

std::optional<std::size_t> RecordCompareDocument::TakenVersion(const Row& row) const {
    const common::Resolution& resolution = DecisionOf(row).resolutions[row.difference];
    if (DecisionOf(row).leftOut || resolution.from != common::Resolution::From::Version) return std::nullopt;
    return resolution.version;
}

RecordCompareDocument::PlaceKey RecordCompareDocument::KeyOf(const Row& row) const {
    return folder_compare::KeyOf(FileOf(row), DifferenceOf(row));
}

std::optional<QString> RecordCompareDocument::Open(const QStringList& folders) {
    // If the comparison fails, nothing is cleared and the old state stays.
    if (std::optional<QString> failure = Compare(folders)) return failure;
    history_.clear();
    choices_.clear();
    staleNotes_.clear();
    // Compare has already decided using the old choices, so deciding again here applies the
    // cleared choices.
    Decide();
    emit rowsChanged();
    emit stateChanged();
    return std::nullopt;
}

std::optional<QString> RecordCompareDocument::Compare(const QStringList& folders) {
    auto compared = folder_compare::CompareFolders({folders.begin(), folders.end()});
    if (const auto* error = std::get_if<file_access::FileError>(&compared)) return error->message;
    // The reset is announced only once the new comparison has been read, so a failed read leaves
    // the views alone.
    emit aboutToReset();
    folders_ = folders;
    // Headings are made for the mods only; the original folder has none.
    headings_ = folder_compare::ModHeadings({folders.begin() + 1, folders.end()});
    ShowComparison(std::move(std::get<folder_compare::FolderComparison>(compared)));
    emit reset();
    return std::nullopt;
}

void RecordCompareDocument::ShowComparison(folder_compare::FolderComparison comparison) {
    comparison_ = std::move(comparison);
    rows_.clear();
    for (std::size_t f = 0; f < comparison_.files.size(); ++f) {
        // Rows are listed file by file. For example, file 0 with 2 differences and file 1 with 1
        // give (0,0), (0,1), (1,0).
        for (std::size_t d = 0; d < comparison_.files[f].differences.size(); ++d) rows_.push_back({f, d});
    }
    Decide();
}

void RecordCompareDocument::Decide() {
    const folder_compare::ChoiceAt choiceAt = [this](const FileComparison& file, const common::Difference& difference) {
        const auto found = choices_.find(folder_compare::KeyOf(file, difference));
        // Returns null when the place has no choice.
        return found == choices_.end() ? nullptr : &found->second;
    };
    decided_.clear();
    for (const FileComparison& file : comparison_.files)
        decided_.push_back(
            folder_compare::DecideFile({folders_.begin(), folders_.end()}, headings_, file, choiceAt, false, Page));
}

// ---- mods ---------------------------------------------------------------------

void RecordCompareDocument::PushFolders(const QStringList& before, const QStringList& folders, const QString& text) {
    history_.push(new document_base::StepCommand(
        [this, folders](bool first) {
            // AddMod and RemoveMod compare before pushing, so the first redo skips the read. Later
            // redos, and undo, read the folders again and ignore any failure.
            if (!first) (void)Compare(folders);
            emit stateChanged();
        },
        [this, before] {
            (void)Compare(before);
            emit stateChanged();
        },
        text));
}

std::optional<QString> RecordCompareDocument::AddMod(const QString& folder) {
    if (folders_.contains(folder)) return QStringLiteral("%1 is compared already.").arg(file_access::ShownName(folder));
    const QStringList before = folders_;
    // The new mod is added last in the load order.
    const QStringList folders = folders_ + QStringList{folder};
    if (std::optional<QString> failure = Compare(folders)) return failure;
    // Compare rebuilt the headings, so the last one belongs to the new mod.
    PushFolders(before, folders, QStringLiteral("Add %1").arg(file_access::ShownName(headings_.back())));
    return std::nullopt;
}

std::optional<QString> RecordCompareDocument::RemoveMod(int mod) {
    // mod counts mods only, so its folder is mod + 1. With an original and 2 mods, only mod 0 or 1
    // passes.
    if (mod < 0 || mod + 1 >= folders_.size()) return QStringLiteral("Pick a cell of the mod to take out first.");
    // The original and at least one mod must stay.
    if (folders_.size() <= 2) return QStringLiteral("The last mod stays: a comparison needs one.");
    const QString heading = headings_[static_cast<std::size_t>(mod)];
    const QStringList before = folders_;
    QStringList folders = folders_;
    folders.removeAt(mod + 1);
    if (std::optional<QString> failure = Compare(folders)) return failure;
    PushFolders(before, folders, QStringLiteral("Take out %1").arg(file_access::ShownName(heading)));
    return std::nullopt;
}

// Mods change places in the comparison as it stands: what each holds stays as it was read.
void RecordCompareDocument::SwapMods(std::size_t first) {
    emit aboutToReset();
    // Mod indices become folder and version indices by skipping the original at 0.
    const std::size_t a = first + 1;
    const std::size_t b = first + 2;
    folders_.swapItemsAt(static_cast<qsizetype>(a), static_cast<qsizetype>(b));
    std::swap(comparison_.folders[a], comparison_.folders[b]);
    headings_ = folder_compare::ModHeadings({folders_.begin() + 1, folders_.end()});
    for (FileComparison& file : comparison_.files) {
        std::swap(file.file.paths[a], file.file.paths[b]);
        std::swap(file.stamps[a], file.stamps[b]);
        for (common::Difference& difference : file.differences) std::swap(difference.values[a], difference.values[b]);
        for (folder_compare::Damage& damage : file.damage) {
            // Damage of the two swapped versions changes sides; all other damage stays put.
            if (damage.version == a || damage.version == b) damage.version = damage.version == a ? b : a;
        }
    }
    // Decisions depend on folder order and headings, so they are made again.
    Decide();
    emit reset();
    emit stateChanged();
}

std::optional<QString> RecordCompareDocument::MoveMod(int mod, int step) {
    const int to = mod + step;
    if (mod < 0 || mod + 1 >= folders_.size()) return QStringLiteral("Pick a cell of the mod to move first.");
    // For example, with 3 mods, mod 2 with step +1 gives to = 3, and 3 + 1 >= 4, so it "comes last
    // already".
    if (to < 0 || to + 1 >= folders_.size()) {
        return step < 0 ? QStringLiteral("%1 comes first already.").arg(headings_[static_cast<std::size_t>(mod)])
                        : QStringLiteral("%1 comes last already.").arg(headings_[static_cast<std::size_t>(mod)]);
    }
    const auto first = static_cast<std::size_t>(std::min(mod, to));
    const QString text =
        QStringLiteral("Move %1 %2")
            .arg(headings_[static_cast<std::size_t>(mod)], step < 0 ? QStringLiteral("earlier") : QStringLiteral("later"));
    history_.push(
        new document_base::StepCommand([this, first](bool) { SwapMods(first); }, [this, first] { SwapMods(first); }, text));
    return std::nullopt;
}

// ---- choices --------------------------------------------------------------------

Choice RecordCompareDocument::ChoiceNow(const Row& row) const {
    // A base choice that takes the original, along with the value BaseNow finds for the place.
    // Callers set take and mod afterwards.
    return {Choice::Take::Original,
            {},
            {},
            folder_compare::BaseNow({folders_.begin(), folders_.end()}, FileOf(row), DifferenceOf(row), Page)};
}

// A value chosen in a file left out brings the file back.
RecordCompareDocument::ChoiceChange RecordCompareDocument::BringBack(const Row& row) const {
    ChoiceChange change;
    for (const Row& other : rows_) {
        const Choice* chosen = other.file == row.file ? ChoiceOf(other) : nullptr;
        // Only LeaveOut choices in the same file are cleared; choices in other files are not
        // touched.
        if (chosen && chosen->take == Choice::Take::LeaveOut) change[KeyOf(other)] = std::nullopt;
    }
    return change;
}

void RecordCompareDocument::ApplyChoices(const ChoiceChange& change) {
    for (const auto& [key, choice] : change) {
        if (choice) {
            choices_[key] = *choice;
            // A newly set choice clears any stale note for its place. A cleared choice leaves the
            // note.
            staleNotes_.erase(key);
        } else {
            choices_.erase(key);
        }
    }
    Decide();
    emit rowsChanged();
    emit stateChanged();
}

void RecordCompareDocument::PushChoices(ChoiceChange after, const QString& text) {
    ChoiceChange before;
    for (const auto& [key, choice] : after) {
        const auto found = choices_.find(key);
        // Records each key's current state, including having no choice, so undo restores exactly
        // what was there.
        before[key] = found == choices_.end() ? std::nullopt : std::optional(found->second);
    }
    history_.push(new document_base::EditCommand<ChoiceChange>(
        std::move(before), std::move(after), [this](const ChoiceChange& change, bool) { ApplyChoices(change); }, text));
}

std::optional<QString> RecordCompareDocument::Take(std::size_t index, std::size_t version) {
    const Row& row = rows_[index];
    const common::Difference& difference = DifferenceOf(row);
    const QString name = version == 0 ? QStringLiteral("the original") : file_access::ShownName(headings_[version - 1]);
    if (difference.status == common::Status::Shorter) {
        return QStringLiteral("Not taken: a table that ends early leaves those rows alone; there is nothing to take.");
    }
    // Taking the original for a whole-file place is allowed even with no value; the result then
    // shows as "no file".
    const bool wholeLacking = difference.place.part == common::Part::Whole && version == 0;
    if (!difference.values[version] && !wholeLacking) {
        return QStringLiteral("Not taken: %1 has no value there (it lacks the file, or its table ends before the row).")
            .arg(name);
    }
    Choice choice = ChoiceNow(row);
    choice.take = version == 0 ? Choice::Take::Original : Choice::Take::Mod;
    // A mod is named by its folder path, not by its position.
    choice.mod = version == 0 ? QString() : folders_[static_cast<qsizetype>(version)];
    // Any LeaveOut choices in this file are cleared first, then this row's own choice overwrites
    // its key.
    ChoiceChange change = BringBack(row);
    change[KeyOf(row)] = std::move(choice);
    const std::string what = WhereOf(row);
    const QString value = difference.values[version] ? FromText(ValueTextOf(row, version)) : QStringLiteral("no file");
    PushChoices(std::move(change), QStringLiteral("Take %1%2 from %3")
                                       .arg(what.empty() ? file_access::ShownName(FileOf(row).file.shown) + QLatin1Char(' ')
                                                         : FromText(what) + QLatin1Char(' '),
                                            value, name));
    return std::nullopt;
}

std::optional<QString> RecordCompareDocument::TypeResult(std::size_t index, std::string_view text) {
    const Row& row = rows_[index];
    Choice choice = ChoiceNow(row);
    choice.take = Choice::Take::Typed;
    if (std::optional<QString> misfit = folder_compare::ChoiceMisfits(DifferenceOf(row).place, choice))
        return QStringLiteral("Not taken: %1.").arg(*misfit);
    std::variant<std::string, QString> typed =
        folder_compare::TypedValue(FileOf(row).file.kind, DifferenceOf(row).place, text, Page);
    // TypedValue gives either the bytes to store or a reason for refusing them.
    if (const auto* refusal = std::get_if<QString>(&typed)) return QStringLiteral("Not taken: %1.").arg(*refusal);
    choice.typed = std::move(std::get<std::string>(typed));
    const QString shown =
        FromText(folder_compare::ValueText(FileOf(row).file.kind, DifferenceOf(row).place, common::Value(choice.typed), Page));
    ChoiceChange change = BringBack(row);
    change[KeyOf(row)] = std::move(choice);
    PushChoices(
        std::move(change),
        QStringLiteral("%1 %2 typed in %3").arg(FromText(WhereOf(row)), shown, file_access::ShownName(FileOf(row).file.shown)));
    return std::nullopt;
}

std::optional<QString> RecordCompareDocument::LeaveOut(std::size_t index) {
    const Row& row = rows_[index];
    const FileComparison& file = FileOf(row);
    Choice choice = ChoiceNow(row);
    choice.take = Choice::Take::LeaveOut;
    if (std::optional<QString> misfit = folder_compare::ChoiceMisfits(DifferenceOf(row).place, choice))
        return QStringLiteral("Not left out: %1.").arg(*misfit);
    ChoiceChange change;
    // Leaving one row out leaves out every row of its file.
    for (const Row& other : rows_) {
        if (other.file != row.file) continue;
        Choice each = ChoiceNow(other);
        each.take = Choice::Take::LeaveOut;
        change[KeyOf(other)] = std::move(each);
    }
    PushChoices(std::move(change), QStringLiteral("Leave %1 out").arg(file_access::ShownName(file.file.shown)));
    return std::nullopt;
}

std::size_t RecordCompareDocument::TakeLaterForAll() {
    ChoiceChange change;
    for (const Row& row : rows_) {
        // Only open conflicts are resolved; rows that already have a choice keep it.
        if (!folder_compare::IsOpenConflict(FileOf(row), DecisionOf(row), row.difference)) continue;
        Choice choice = ChoiceNow(row);
        choice.take = Choice::Take::Mod;
        // LastChanger gives a version index, which is also the folder index, since both count the
        // original as 0.
        choice.mod = folders_[static_cast<qsizetype>(common::LastChanger(DifferenceOf(row)))];
        change[KeyOf(row)] = std::move(choice);
    }
    // Nothing is pushed when there are no open conflicts.
    if (change.empty()) return 0;
    const std::size_t count = change.size();
    PushChoices(std::move(change),
                QStringLiteral("Resolve %1 by load order")
                    .arg(count == 1 ? QStringLiteral("1 open conflict") : QStringLiteral("%1 open conflicts").arg(count)));
    return count;
}

// ---- reading again -----------------------------------------------------------------

RecordCompareDocument::Refreshed RecordCompareDocument::Refresh() {
    auto compared = folder_compare::CompareFolders({folders_.begin(), folders_.end()});
    if (auto* error = std::get_if<file_access::FileError>(&compared)) return {false, {}, error->message};
    auto& fresh = std::get<folder_compare::FolderComparison>(compared);
    // If the new read shows the same thing, rows, choices and history all stay; only the read
    // itself is replaced.
    if (ShowsTheSame(fresh, comparison_)) {
        // The same values, read again: what a save copies is checked against this read.
        comparison_ = std::move(fresh);
        Decide();
        return {};
    }
    emit aboutToReset();
    ShowComparison(std::move(fresh));
    emit reset();
    // Notes kept from an opened decisions file no longer apply after a changed read.
    staleNotes_.clear();
    std::map<PlaceKey, const Row*> rowOf;
    for (const Row& row : rows_) rowOf.emplace(KeyOf(row), &row);
    Refreshed refreshed{true, {}, {}};
    ChoiceChange change;
    // A choice is dropped if its place is gone or the new decision calls it stale. Otherwise it is
    // kept.
    for (const auto& [key, choice] : choices_) {
        const auto row = rowOf.find(key);
        if (row == rowOf.end()) {
            refreshed.dropped << DroppedText(key.first, key.second, {Staleness::Why::PlaceGone, {}, {}, {}});
        } else if (const std::optional<Staleness>& why = DecisionOf(*row->second).stale[row->second->difference]) {
            refreshed.dropped << DroppedText(FileOf(*row->second).file.shown, key.second, *why);
        } else {
            continue;
        }
        // Dropped choices are removed through an undoable step.
        change[key] = std::nullopt;
    }
    if (!change.empty()) {
        const QString count = change.size() == 1 ? QStringLiteral("1 choice") : QStringLiteral("%1 choices").arg(change.size());
        PushChoices(std::move(change), QStringLiteral("Drop %1 whose values changed").arg(count));
    }
    emit rowsChanged();
    emit stateChanged();
    return refreshed;
}

bool RecordCompareDocument::Compares(const QString& path) const {
    const QString real = file_access::RealPath(path);
    return std::any_of(folders_.begin(), folders_.end(), [&real](const QString& folder) {
        const QString inside = file_access::RealPath(folder);
        // The added '/' stops a folder such as modB from matching a path in modB2. A folder whose
        // real path is empty matches nothing.
        return !inside.isEmpty() && real.startsWith(inside + QLatin1Char('/'));
    });
}

// ---- saving ---------------------------------------------------------------------

std::optional<QString> RecordCompareDocument::SaveRefusal() const {
    // The message names the first open row in row order.
    const auto open = std::find_if(rows_.begin(), rows_.end(), [this](const Row& row) { return IsOpen(row); });
    if (open == rows_.end()) return std::nullopt;
    const QString place = file_access::ShownName(FileOf(*open).file.shown) +
                          (WhereOf(*open).empty() ? QString() : QLatin1Char(' ') + FromText(WhereOf(*open)));
    // A damaged file gets its own advice, since no value can be taken from it.
    if (DifferenceOf(*open).status == common::Status::Damaged) {
        return QStringLiteral(
                   "Not saved: %1 cannot be read as its kind in every folder. Double-click a folder's cell in its "
                   "row to take that folder's whole file, or leave the file out (Edit ▸ Leave this file out).")
            .arg(place);
    }
    const std::size_t count = OpenConflicts();
    return QStringLiteral(
               "Not saved: %1 open, the first %2. Double-click the value to take in its row (or pick it and press "
               "Ctrl+Return), type a Result, or use Edit ▸ Resolve open conflicts by load order.")
        .arg(count == 1 ? QStringLiteral("1 conflict is") : QStringLiteral("%1 conflicts are").arg(count), place);
}

std::variant<RecordCompareDocument::Saved, QString> RecordCompareDocument::SaveMerged(const QString& folder) {
    if (std::optional<QString> refusal = SaveRefusal()) return *refusal;
    if (std::optional<QString> refusal = folder_compare::RefuseOut(folder, {folders_.begin(), folders_.end()}))
        return QStringLiteral("Not saved: %1").arg(*refusal);
    // Never from a stale read: what is written is what every folder holds now.
    Refreshed refreshed = Refresh();
    if (!refreshed.failure.isEmpty()) return QStringLiteral("Not saved: %1").arg(refreshed.failure);
    // When the folders changed since they were read, nothing is written and zero files are
    // reported, so the new comparison can be looked at first.
    if (refreshed.changed) return Saved{0, true, std::move(refreshed.dropped)};
    std::vector<folder_compare::MergedFile> merged;
    for (std::size_t f = 0; f < comparison_.files.size(); ++f) {
        std::variant<std::optional<folder_compare::MergedFile>, QString> made =
            folder_compare::MergeFile(comparison_.files[f], decided_[f]);
        if (const auto* refusal = std::get_if<QString>(&made)) return QStringLiteral("Not saved: %1").arg(*refusal);
        // A file whose merge gives no output adds nothing to the folder.
        if (auto& file = std::get<std::optional<folder_compare::MergedFile>>(made)) merged.push_back(std::move(*file));
    }
    if (std::optional<QString> failure =
            folder_compare::WriteMergedFolder(folder, merged, folder_compare::InputsOf(comparison_.files)))
        return *failure;
    emit saved(folder);
    return Saved{merged.size(), false, {}};
}

std::string RecordCompareDocument::DecisionsCsv() const {
    // One CSV line for each difference, in the same order as the rows.
    std::string csv = folder_compare::CsvHeader(headings_, true);
    for (std::size_t f = 0; f < comparison_.files.size(); ++f) {
        for (std::size_t d = 0; d < comparison_.files[f].differences.size(); ++d)
            csv += folder_compare::CsvLine(comparison_.files[f], d, Page, &decided_[f], {folders_.begin(), folders_.end()},
                                           headings_);
    }
    return csv;
}

std::optional<QString> RecordCompareDocument::SaveDecisions(const QString& path) {
    if (std::optional<file_access::FileError> error = file_access::ReplaceWholeFile(path, DecisionsCsv())) return error->message;
    // The saved decisions mark the current history step as the clean point.
    history_.setClean();
    emit decisionsSaved(path);
    emit stateChanged();
    return std::nullopt;
}

std::variant<RecordCompareDocument::OpenedDecisions, QString> RecordCompareDocument::OpenDecisions(const QString& path) {
    auto read = file_access::ReadBytes(path);
    if (const auto* error = std::get_if<file_access::FileError>(&read)) return error->message;
    std::variant<folder_compare::DecisionsFile, QString> decisions = folder_compare::ReadDecisions(
        file_access::View(std::get<QByteArray>(read)), {folders_.begin(), folders_.end()}, headings_, Page);
    if (const auto* refusal = std::get_if<QString>(&decisions)) {
        return QStringLiteral("Not opened: %1, %2.").arg(file_access::ShownName(path), *refusal);
    }
    std::map<PlaceKey, const Row*> rowOf;
    for (const Row& row : rows_) rowOf.emplace(KeyOf(row), &row);
    OpenedDecisions opened;
    ChoiceChange change;
    // Every current choice starts out cleared, so the file replaces the choices rather than adding
    // to them.
    for (const auto& [key, choice] : choices_) change[key] = std::nullopt;
    std::map<PlaceKey, QString> notes;
    for (const auto& [key, decided] : std::get<folder_compare::DecisionsFile>(decisions).choices) {
        const folder_compare::DecisionLine& line = decided;
        const auto row = rowOf.find(key);
        std::optional<Staleness> stale;
        if (row == rowOf.end()) {
            stale = Staleness{Staleness::Why::PlaceGone, {}, {}, {}};
        } else {
            // Decides the file with only this line's choice, to find out whether that choice is
            // stale in the current comparison.
            const folder_compare::ChoiceAt only = [&line](const FileComparison&, const common::Difference&) {
                return &line.choice;
            };
            const folder_compare::FileDecision decision = folder_compare::DecideFile(
                {folders_.begin(), folders_.end()}, headings_, FileOf(*row->second), only, false, Page);
            stale = decision.stale[row->second->difference];
        }
        // Stale lines are not applied; their text is kept as a note for StaleTextOf.
        if (stale) {
            opened.stale << folder_compare::StaleText(line.file, line.where, *stale);
            notes[key] = opened.stale.back();
            continue;
        }
        change[key] = line.choice;
        ++opened.taken;
    }
    // A step is pushed only if some choice is set or an existing one is cleared. For example, an
    // empty file with no current choices pushes nothing.
    const bool changes = std::any_of(change.begin(), change.end(),
                                     [this](const auto& each) { return each.second || choices_.contains(each.first); });
    if (changes) PushChoices(std::move(change), QStringLiteral("Open the choices of %1").arg(file_access::NameOf(path)));
    // The notes are replaced even when no step was pushed.
    staleNotes_ = std::move(notes);
    // The history is marked clean only when every line was applied.
    if (opened.stale.isEmpty()) history_.setClean();
    emit rowsChanged();
    emit stateChanged();
    return opened;
}

}  // namespace target_model
