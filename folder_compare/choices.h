#pragma once
// What a modder decides where the rule leaves a conflict, or where they want
// another value than the rule takes: a mod's value, the original's (a
// revert), a value typed in, or the file left out. A choice carries its base,
// the value each folder showed when it was made: it holds while every folder
// still shows that value there and no mod compared since changes the place.
// One whose base changed is stale: it is not applied, and says why.
//
// Choices live in a CSV file (compare's CSV with a Take column), so that a
// merge can be repeated; the command line and grelmont's window read and
// write the same file and decide every place by the same function.

#include "folder_comparison.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace folder_compare {

struct Choice {
    enum class Take { Original, Mod, Typed, LeaveOut };
    Take take = Take::Original;
    QString mod;        // Mod: the mod's folder (or, where no folder compared now is it, the heading that named it)
    std::string typed;  // Typed: the value's bytes
    // Each folder and the value it showed when the choice was made, as
    // ValueText shows it; the original under an empty name.
    std::vector<std::pair<QString, std::string>> base;
};

// The base a choice made now at the place gets: what each folder shows there.
[[nodiscard]] std::vector<std::pair<QString, std::string>> BaseNow(const std::vector<QString>& folders,
                                                                   const FileComparison& file,
                                                                   const common::Difference& difference, common::CodePage page);

// Why a choice no longer holds, as data: the text is made where it is shown.
struct Staleness {
    enum class Why {
        Changed,    // a folder holds another value now
        NewMod,     // a mod compared since the choice changes the place
        ModGone,    // the mod the choice takes is not compared now
        PlaceGone,  // no mod changes the place now
        Lacks,      // the folder the choice takes has no value there now
    };
    Why why = Why::Changed;
    QString mod;       // the folder's heading ("Original" for the original)
    std::string then;  // the value the choice was made against
    std::string now;
};

// Whether the choice holds at the difference: none when it does.
[[nodiscard]] std::optional<Staleness> StaleChoice(const std::vector<QString>& folders, const std::vector<QString>& headings,
                                                   const FileComparison& file, const common::Difference& difference,
                                                   const Choice& choice, common::CodePage page);
// "TMod002.dat Score: modB holds 8, the choice was made when it held 7"
[[nodiscard]] QString StaleText(const QString& file, const std::string& where, const Staleness& staleness);

// Why the choice cannot be taken at such a place, whatever the folders hold
// (a typed value where only a version's can be, leave out on a row), or none.
[[nodiscard]] std::optional<QString> ChoiceMisfits(const common::Place& place, const Choice& choice);

// A value typed for the place: a field's whole number in its range, a
// string with lunvarre's CSV escapes; its bytes, or why not.
[[nodiscard]] std::variant<std::string, QString> TypedValue(Kind kind, const common::Place& place, std::string_view text,
                                                            common::CodePage page);

// How every place of a file is decided.
struct FileDecision {
    std::vector<common::Resolution> resolutions;  // one per difference: by its holding choice, else by the rule
    std::vector<const Choice*> applied;           // the choice taken at each, or none
    std::vector<std::optional<Staleness>> stale;  // a stale choice at each, or none
    bool leftOut = false;                         // a holding choice leaves the file out
};

// The choice made at a difference of a file, or none.
using ChoiceAt = std::function<const Choice*(const FileComparison& file, const common::Difference& difference)>;

// Decides the file: each place by its holding choice that can be taken there,
// else by the rule (a conflict open unless `preferLater`).
[[nodiscard]] FileDecision DecideFile(const std::vector<QString>& folders, const std::vector<QString>& headings,
                                      const FileComparison& file, const ChoiceAt& choiceAt, bool preferLater,
                                      common::CodePage page);

// The place is still to decide: nothing decides it and its file is written.
[[nodiscard]] bool IsOpen(const FileDecision& decision, std::size_t difference);
// The same of a conflict: what stops a merge.
[[nodiscard]] bool IsOpenConflict(const FileComparison& file, const FileDecision& decision, std::size_t difference);

// A place's choice where no holding one decides it, or the rule's: what the
// Take column and the window say ("Original", a mod's heading, "Result",
// "leave out"; "" for none).
[[nodiscard]] std::string TakeText(const std::vector<QString>& folders, const std::vector<QString>& headings,
                                   const Choice* choice);

// The CSV lines: the header File, Kind, Where, Original, a column per mod,
// Status (and, for a merge, Result and Take); a line per difference, LF-ended,
// names as their bytes.
[[nodiscard]] std::string CsvHeader(const std::vector<QString>& headings, bool merged);
[[nodiscard]] std::string CsvLine(const FileComparison& file, std::size_t difference, common::CodePage page,
                                  const FileDecision* decision = nullptr, const std::vector<QString>& folders = {},
                                  const std::vector<QString>& headings = {});

// Where a choice is kept: its file's key (any letter case) and its place's Where, as a choices file keys it.
using PlaceKey = std::pair<QString, std::string>;
[[nodiscard]] PlaceKey KeyOf(const FileComparison& file, const common::Difference& difference);

// The choices of a choices file, by the key of their file and their Where.
struct DecisionLine {
    QString file;  // as the line names it
    std::string where;
    Choice choice;
};
struct DecisionsFile {
    std::map<PlaceKey, DecisionLine> choices;
    bool readAsCodePage = false;  // the file was not UTF-8
};
[[nodiscard]] QString FileKey(const QString& shown);

// Reads a choices file against the folders compared now (the original, then
// the mods, with their headings): each line whose Take is not empty. A Take
// that names no column, a Result the place cannot take and two lines of one
// place are refused with their line.
[[nodiscard]] std::variant<DecisionsFile, QString> ReadDecisions(std::string_view csv, const std::vector<QString>& folders,
                                                                 const std::vector<QString>& headings, common::CodePage page);

}  // namespace folder_compare
