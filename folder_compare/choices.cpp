/*
 * Turns a compared file's differences into resolutions, taking the user's choices where they still
 * fit and otherwise falling back to the rule, and reads and writes those choices as CSV. Versions
 * are indexed as in folders: 0 is the original, and i ≥ 1 is the mod in folders[i], whose heading
 * is headings[i - 1]. ReadDecisions builds Choice records, each holding the values it was made
 * against. DecideFile gets a choice for each difference from choiceAt, checks it with
 * ChoiceMisfits and StaleChoice, and applies it through Taken. CsvHeader and CsvLine write the
 * column layout that ReadDecisions reads back.
 */
#include "choices.h"

#include "csv.h"
#include "escaped_text.h"
#include "file_names.h"
#include "record_merge.h"

#include <algorithm>

namespace folder_compare {
namespace {

using common::Part;
using Take = Choice::Take;

QString FromText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The text of one version's value at the difference, in the code page; versions are the indices of
// difference.values.
std::string Of(const FileComparison& file, std::size_t version, const common::Difference& difference, common::CodePage page) {
    return ValueText(file.file.kind, difference.place, difference.values[version], page);
}

// headings has no entry for the original, so a mod's heading lies one place before its folder
// index.
QString HeadingOf(const std::vector<QString>& headings, std::size_t version) {
    return version == 0 ? QStringLiteral("the original") : headings[version - 1];
}

// The version a choice takes, by its folder; none where no folder compared now is it.
std::optional<std::size_t> VersionOf(const std::vector<QString>& folders, const Choice& choice) {
    // The search starts after folders[0], so a mod is never matched to the original's folder; with
    // folders {O, A, B}, a choice of B gives version 2.
    if (choice.take == Take::Original) return 0;
    const auto found = std::find(folders.begin() + 1, folders.end(), choice.mod);
    if (found == folders.end()) return std::nullopt;
    return static_cast<std::size_t>(found - folders.begin());
}

// A holding choice's resolution; none where the version it takes lacks a value there.
std::optional<common::Resolution> Taken(const std::vector<QString>& folders, const common::Difference& difference,
                                        const Choice& choice, bool& leftOut) {
    using From = common::Resolution::From;
    // Leaving out takes the rule's resolution with preferLater false and marks the file as left
    // out; IsOpen and CsvLine then treat the file as having no result.
    if (choice.take == Take::LeaveOut) {
        leftOut = true;
        return common::RuleResolution(difference, false);
    }
    if (choice.take == Take::Typed) return common::Resolution{From::Typed, 0, choice.typed};
    const std::optional<std::size_t> version = VersionOf(folders, choice);
    if (!version) return std::nullopt;
    // A version with no value here can be taken only when it is the original and the place is the
    // whole file; any other gap gives none, which DecideFile reports as Lacks.
    if (!difference.values[*version]) {
        // The original lacks the file: taking it means writing none.
        if (*version != 0 || difference.place.part != Part::Whole) return std::nullopt;
        leftOut = true;
    }
    return common::Resolution{From::Version, *version, {}};
}

// A typed Result yields its bytes, and a version yields its value at the difference, which may
// itself be none; Open has no value yet.
std::optional<common::Value> ResultValue(const common::Difference& difference, const common::Resolution& resolution) {
    switch (resolution.from) {
    case common::Resolution::From::Typed: return common::Value(resolution.typed);
    case common::Resolution::From::Version: return difference.values[resolution.version];
    case common::Resolution::From::Open: return std::nullopt;
    }
    return std::nullopt;
}

// The mod a column of a choices file heads: the mod of that heading, else the
// mod whose folder the heading names (a path spelled otherwise than here).
std::optional<std::size_t> ModOfColumn(const QString& column, const std::vector<QString>& folders,
                                       const std::vector<QString>& headings) {
    // A heading match returns its index + 1, which is the folder index. Only a column containing a
    // slash is tried as a path, and SameFile then matches a folder written another way, such as
    // with a trailing "/." or through a link.
    const auto heading = std::find(headings.begin(), headings.end(), column);
    if (heading != headings.end()) return static_cast<std::size_t>(heading - headings.begin()) + 1;
    for (std::size_t i = 1; i < folders.size(); ++i) {
        if (column.contains(QLatin1Char('/')) && file_access::SameFile(column, folders[i])) return i;
    }
    return std::nullopt;
}

std::string Lower(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What a Take cell says, where it is one of the comparison's own words.
std::optional<Take> OwnTake(const std::string& take) {
    // Matching ignores case, so "LEAVE OUT" or "result" work; anything else is treated as a column
    // name.
    const std::string word = Lower(take);
    if (word == "original") return Take::Original;
    if (word == "result") return Take::Typed;
    if (word == "leave out") return Take::LeaveOut;
    return std::nullopt;
}

}  // namespace

// One pair per version, keyed by folder, with an empty key for the original: the form that
// Choice::base takes for later comparison.
std::vector<std::pair<QString, std::string>> BaseNow(const std::vector<QString>& folders, const FileComparison& file,
                                                     const common::Difference& difference, common::CodePage page) {
    std::vector<std::pair<QString, std::string>> base;
    for (std::size_t i = 0; i < folders.size(); ++i)
        base.emplace_back(i == 0 ? QString() : folders[i], Of(file, i, difference, page));
    return base;
}

std::optional<Staleness> StaleChoice(const std::vector<QString>& folders, const std::vector<QString>& headings,
                                     const FileComparison& file, const common::Difference& difference, const Choice& choice,
                                     common::CodePage page) {
    // A mod choice whose folder is not compared now is stale before any value is checked.
    if (choice.take == Take::Mod && !VersionOf(folders, choice)) return Staleness{Staleness::Why::ModGone, choice.mod, {}, {}};
    // Versions are checked in folder order, and the first mismatch is reported. A version in the
    // base must still show the same text. A mod missing from the base counts only when it has a
    // value that differs from the original's, such as a newly compared mod that sets 5 where the
    // original holds 3. An original missing from the base is never stale.
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const QString key = i == 0 ? QString() : folders[i];
        const auto based = std::find_if(choice.base.begin(), choice.base.end(), [&key](const auto& b) { return b.first == key; });
        const std::string now = Of(file, i, difference, page);
        if (based != choice.base.end()) {
            if (based->second != now) return Staleness{Staleness::Why::Changed, HeadingOf(headings, i), based->second, now};
        } else if (i > 0 && difference.values[i] && difference.values[i] != difference.values[0]) {
            return Staleness{Staleness::Why::NewMod, HeadingOf(headings, i), {}, now};
        }
    }
    return std::nullopt;
}

QString StaleText(const QString& file, const std::string& where, const Staleness& staleness) {
    const QString place = file_access::ShownName(file) + (where.empty() ? QString() : QLatin1Char(' ') + FromText(where));
    // An empty value text is shown as "nothing there", so a missing value reads as words in the
    // message.
    const auto value = [](const std::string& text) { return text.empty() ? QStringLiteral("nothing there") : FromText(text); };
    switch (staleness.why) {
    case Staleness::Why::Changed:
        return QStringLiteral("%1: %2 holds %3, the choice was made when it held %4")
            .arg(place, staleness.mod, value(staleness.now), value(staleness.then));
    case Staleness::Why::NewMod:
        return QStringLiteral("%1: %2 changes it to %3, and the choice was made without %2")
            .arg(place, staleness.mod, value(staleness.now));
    case Staleness::Why::ModGone:
        return QStringLiteral("%1: the choice takes %2, which is not compared now").arg(place, staleness.mod);
    case Staleness::Why::PlaceGone: return QStringLiteral("%1: no mod changes it now").arg(place);
    case Staleness::Why::Lacks:
        return QStringLiteral("%1: the choice takes %2, which has no value there").arg(place, staleness.mod);
    }
    return {};
}

std::optional<QString> ChoiceMisfits(const common::Place& place, const Choice& choice) {
    // A Rows place refuses every choice, leaving out is refused here only on a Row, and a typed
    // Result fits only a Unit or a Row, so a Whole or any other part must take a version.
    if (place.part == Part::Rows) {
        return QStringLiteral(
            "a shorter table has nothing to choose: the rows a mod lacks stay as the original or another mod has them");
    }
    if (choice.take == Take::LeaveOut && place.part == Part::Row)
        return QStringLiteral("only a whole file or a record file can be left out, not a row or a line");
    const bool typable = place.part == Part::Unit || place.part == Part::Row;
    if (choice.take == Take::Typed && !typable)
        return QStringLiteral("only a field, a byte, a row or a line takes a typed Result; take a folder's value here");
    return std::nullopt;
}

std::variant<std::string, QString> TypedValue(Kind kind, const common::Place& place, std::string_view text,
                                              common::CodePage page) {
    // A Unit is a numbered field: its text must be a number within the unit's range, and it is
    // stored as the unit's bytes. Every other part takes escaped text, decoded to bytes in the
    // code page.
    if (place.part == Part::Unit) {
        const target_model::RecordUnit& unit = target_model::RecordUnits()[place.index];
        const auto [lowest, highest] = target_model::UnitRange(unit);
        auto number = common::ReadCellNumber(text, lowest, highest);
        if (const auto* refusal = std::get_if<std::string>(&number)) return FromText(unit.name + ": " + *refusal);
        const std::optional<std::int64_t> value = std::get<std::optional<std::int64_t>>(number);
        if (!value) return FromText(unit.name + ": the Result is empty");
        return target_model::UnitBytes(unit, *value);
    }
    std::variant<std::string, common::TextError> bytes = common::BytesOfEscapedText(text, page);
    const QString where = QStringLiteral("%1 %2").arg(kind == Kind::Types ? QStringLiteral("type") : QStringLiteral("row"),
                                                      FromText(WhereText(kind, place)));
    if (const auto* error = std::get_if<common::TextError>(&bytes))
        return QStringLiteral("%1: %2").arg(where, FromText(error->message));
    // A CR or LF would end the line there, and every later type would move.
    if (kind == Kind::Types && std::get<std::string>(bytes).find_first_of("\r\n") != std::string::npos)
        return QStringLiteral("%1: a type name holds no CR or LF, which would end its line").arg(where);
    return std::move(std::get<std::string>(bytes));
}

FileDecision DecideFile(const std::vector<QString>& folders, const std::vector<QString>& headings, const FileComparison& file,
                        const ChoiceAt& choiceAt, bool preferLater, common::CodePage page) {
    FileDecision decision;
    // Each of the decision's three vectors gains one entry per difference, in the same order, so
    // index i of each belongs to file.differences[i].
    for (const common::Difference& difference : file.differences) {
        common::Resolution resolution = common::RuleResolution(difference, preferLater);
        const Choice* applied = nullptr;
        std::optional<Staleness> stale;
        // A misfitting choice is passed over without a staleness note, and the rule's resolution
        // stands; a stale choice is not applied either.
        const Choice* choice = choiceAt(file, difference);
        if (choice && !ChoiceMisfits(difference.place, *choice)) {
            stale = StaleChoice(folders, headings, file, difference, *choice, page);
            bool leftOut = false;
            const std::optional<common::Resolution> taken = stale ? std::nullopt : Taken(folders, difference, *choice, leftOut);
            if (taken) {
                resolution = *taken;
                applied = choice;
                // leftOut stays true once any applied choice has left the file out.
                decision.leftOut = decision.leftOut || leftOut;
            } else if (!stale) {
                // A fitting, fresh choice that still yields nothing means the version it takes
                // lacks a value here.
                stale = Staleness{Staleness::Why::Lacks, FromText(TakeText(folders, headings, choice)), {}, {}};
            }
        }
        decision.resolutions.push_back(std::move(resolution));
        decision.applied.push_back(applied);
        decision.stale.push_back(std::move(stale));
    }
    return decision;
}

bool IsOpen(const FileDecision& decision, std::size_t difference) {
    // A left-out file has no open difference, whatever its resolutions say.
    return !decision.leftOut && decision.resolutions[difference].from == common::Resolution::From::Open;
}

bool IsOpenConflict(const FileComparison& file, const FileDecision& decision, std::size_t difference) {
    return IsOpen(decision, difference) && file.differences[difference].status == common::Status::Conflict;
}

// The own takes use their fixed words. A mod take is written as its current heading, or as its
// stored folder when no compared folder matches, in the name's bytes, so the cell reads back
// through NameOfBytes to the same name.
std::string TakeText(const std::vector<QString>& folders, const std::vector<QString>& headings, const Choice* choice) {
    if (!choice) return {};
    switch (choice->take) {
    case Take::Original: return "Original";
    case Take::Typed: return "Result";
    case Take::LeaveOut: return "leave out";
    case Take::Mod: break;
    }
    const std::optional<std::size_t> version = VersionOf(folders, *choice);
    return file_access::BytesOfName(version ? headings[*version - 1] : choice->mod).toStdString();
}

std::string CsvHeader(const std::vector<QString>& headings, bool merged) {
    // The columns are File, Kind, Where, Original, one per heading in folder order, and Status,
    // plus Result and Take for a merge; CsvLine writes its fields in this order.
    common::CsvRow header = {"File", "Kind", "Where", "Original"};
    for (const QString& heading : headings) header.push_back(file_access::BytesOfName(heading).toStdString());
    header.emplace_back("Status");
    if (merged) {
        header.emplace_back("Result");
        header.emplace_back("Take");
    }
    return common::CsvLine(header);
}

std::string CsvLine(const FileComparison& file, std::size_t difference, common::CodePage page, const FileDecision* decision,
                    const std::vector<QString>& folders, const std::vector<QString>& headings) {
    const common::Difference& place = file.differences[difference];
    common::CsvRow fields = {file_access::BytesOfName(file.file.shown).toStdString(), KindName(file.file.kind),
                             WhereText(file.file.kind, place.place)};
    for (std::size_t i = 0; i < place.values.size(); ++i) fields.push_back(Of(file, i, place, page));
    fields.push_back(common::StatusName(place.status));
    if (decision) {
        // A left-out file or a Shorter difference has no Result text, so the cell stays empty.
        const bool shown = !decision->leftOut && place.status != common::Status::Shorter;
        fields.push_back(shown
                             ? ValueText(file.file.kind, place.place, ResultValue(place, decision->resolutions[difference]), page)
                             : std::string());
        // Take is empty where no choice was applied, and such a row then reads back as no choice.
        fields.push_back(TakeText(folders, headings, decision->applied[difference]));
    }
    return common::CsvLine(fields);
}

// Case-folded so that choices match file names in any letter case, as KindOfName does.
QString FileKey(const QString& shown) { return shown.toCaseFolded(); }

PlaceKey KeyOf(const FileComparison& file, const common::Difference& difference) {
    return {FileKey(file.file.shown), WhereText(file.file.kind, difference.place)};
}

std::variant<DecisionsFile, QString> ReadDecisions(std::string_view csv, const std::vector<QString>& folders,
                                                   const std::vector<QString>& headings, common::CodePage page) {
    std::variant<common::CsvText, common::CsvError> decoded = common::DecodeCsvBytes(csv, page);
    // The bytes are decoded before parsing, and readAsCodePage from the decoding is kept in the
    // result.
    if (const auto* error = std::get_if<common::CsvError>(&decoded)) return FromText(error->message);
    std::variant<common::CsvSheet, common::CsvError> read = common::ReadCsvSheet(std::get<common::CsvText>(decoded).text);
    if (const auto* error = std::get_if<common::CsvError>(&read)) return FromText(error->message);
    const common::CsvSheet& sheet = std::get<common::CsvSheet>(read);
    // Without any of these columns, no line can name a place and a choice, so the whole file is
    // refused.
    for (const char* needed : {"File", "Where", "Take"}) {
        if (common::CsvColumn(sheet.header, needed) < 0)
            return QStringLiteral("it has no %1 column, so it holds no choices").arg(QLatin1String(needed));
    }
    const auto column = [&sheet](const char* name) { return common::CsvColumn(sheet.header, name); };
    DecisionsFile decisions{{}, std::get<common::CsvText>(decoded).readAsCodePage};
    std::map<PlaceKey, int> lineOf;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const common::CsvRow& row = sheet.rows[r];
        const std::string& take = row[static_cast<std::size_t>(column("Take"))];
        // A row with an empty Take holds no choice and is skipped, so a sheet written without
        // choices reads back empty.
        if (take.empty()) continue;
        const int line = sheet.lines[r];
        const auto refused = [line](const QString& why) { return QStringLiteral("line %1: %2").arg(line).arg(why); };
        const QString shown = file_access::NameOfBytes(row[static_cast<std::size_t>(column("File"))]);
        const std::string& where = row[static_cast<std::size_t>(column("Where"))];
        const Kind kind = KindOfPath(shown);
        const std::optional<common::Place> place = PlaceOfWhere(kind, where);
        if (!place) {
            return refused(QStringLiteral("%1 has no place \"%2\" that a comparison names")
                               .arg(file_access::ShownName(shown), FromText(where)));
        }
        Choice choice;
        // An own word wins over a column with the same text. Otherwise the Take must equal a
        // header cell exactly. A Take that names a compared mod by heading or folder while no
        // column has that text is refused, since the values the choice was made against are not in
        // the file.
        if (const std::optional<Take> own = OwnTake(take)) {
            choice.take = *own;
        } else {
            const QString named = file_access::NameOfBytes(take);
            const bool isColumn = std::any_of(sheet.header.begin(), sheet.header.end(),
                                              [&take](const std::string& heading) { return heading == take; });
            if (!isColumn && ModOfColumn(named, folders, headings)) {
                return refused(QStringLiteral("Take \"%1\" names a mod whose column the file lacks: its values are what the "
                                              "choice was made against")
                                   .arg(FromText(take)));
            }
            // A column that IsOwnColumn accepts cannot be a mod, so naming one is refused as well.
            if (!isColumn || IsOwnColumn(named)) {
                return refused(QStringLiteral("Take \"%1\" names no column: give a mod's column name, Original, Result or "
                                              "leave out")
                                   .arg(FromText(take)));
            }
            choice.take = Take::Mod;
            const std::optional<std::size_t> mod = ModOfColumn(named, folders, headings);
            // A column that matches no compared mod is kept by its name, and StaleChoice later
            // reports it as ModGone.
            choice.mod = mod ? folders[*mod] : named;
        }
        // The misfit is checked before the Result is parsed, so a Result is read only where a
        // typed value fits.
        if (std::optional<QString> misfit = ChoiceMisfits(*place, choice)) return refused(*misfit);
        if (choice.take == Take::Typed) {
            if (column("Result") < 0) return refused(QStringLiteral("Take says Result, and the file has no Result column"));
            std::variant<std::string, QString> typed =
                TypedValue(kind, *place, row[static_cast<std::size_t>(column("Result"))], page);
            if (const auto* why = std::get_if<QString>(&typed)) return refused(*why);
            choice.typed = std::move(std::get<std::string>(typed));
        }
        // The base gets the Original cell under an empty key and each mod column's cell under its
        // folder, matching BaseNow's keys so that StaleChoice can compare them; columns of mods
        // not compared now add nothing.
        if (column("Original") >= 0) choice.base.emplace_back(QString(), row[static_cast<std::size_t>(column("Original"))]);
        for (std::size_t c = 0; c < sheet.header.size(); ++c) {
            const QString heading = file_access::NameOfBytes(sheet.header[c]);
            if (IsOwnColumn(heading)) continue;
            if (const std::optional<std::size_t> mod = ModOfColumn(heading, folders, headings))
                choice.base.emplace_back(folders[*mod], row[c]);
        }
        const PlaceKey key{FileKey(shown), where};
        // A second choice for the same file and place is refused with the line of the first;
        // lineOf keeps that first line number.
        if (const auto before = lineOf.find(key); before != lineOf.end()) {
            return refused(QStringLiteral("%1 %2 has a choice on line %3 too")
                               .arg(file_access::ShownName(shown), FromText(where))
                               .arg(before->second));
        }
        lineOf.emplace(key, line);
        decisions.choices.emplace(key, DecisionLine{shown, where, std::move(choice)});
    }
    return decisions;
}

}  // namespace folder_compare
