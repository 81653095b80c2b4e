// The merge of every kind against a reference written from the rule itself:
// random originals and mods (records, string tables that grow and shrink, type
// lists with either line end, whole files), up to four mods, random choices,
// some made stale by a change after them. Each place of a file is a value of
// each version (none where it lacks it); a choice holds while every version
// holds there what it held when the choice was made.
#include "choices.h"
#include "merged_folder.h"
#include "record_merge.h"
#include "str_format.h"
#include "support/test_files.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <random>

namespace {

using Values = std::vector<std::optional<std::string>>;  // a file's places, by the reference's own numbers
using Version = std::optional<Values>;                   // none: the folder lacks the file

// A kind as the reference sees it: its places, and its file from them.
struct KindRule {
    folder_compare::Kind kind;
    const char* name;
    // Draws the places of a fresh version of this kind from the generator.
    std::function<Values(std::mt19937&)> make;
    // Turns places into file bytes; it takes the generator because type lists pick their line end
    // at random on each write.
    std::function<std::string(const Values&, std::mt19937&)> write;
    // The reference's number of a place the comparison names.
    std::function<std::size_t(const common::Place&)> placeOf;
    // typable: a choice here may take typed text; leavable: a choice may leave the whole file out.
    // Records allow both, string tables and type lists only typing, whole files only leaving out.
    bool typable;
    bool leavable;
};

// Draws length letters from the first alphabet letters of 'a'.., e.g. alphabet 2 gives only 'a'
// and 'b', so separate draws often match by chance.
std::string Random(std::mt19937& random, std::size_t length, int alphabet = 3) {
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>('a' + random() % static_cast<unsigned>(alphabet));
    return bytes;
}

// The record's places: its header, each unit of the record, and its tail.
constexpr std::size_t HeaderPlace = 0;
// Units take places 1..N, so with 5 units the tail is place 6.
std::size_t TailPlace() { return target_model::RecordUnits().size() + 1; }

const std::vector<KindRule>& Kinds() {
    static const std::vector<KindRule> kinds = {
        {folder_compare::Kind::Record, "TMod001.dat",
         [](std::mt19937& random) {
             // A fixed three-byte start followed by one random letter.
             Values places{std::string("\1\0\0", 3) + Random(random, 1, 2)};
             for (const target_model::RecordUnit& unit : target_model::RecordUnits())
                 places.emplace_back(Random(random, static_cast<std::size_t>(unit.width), 2));
             // The tail has 0 to 2 letters, so it is sometimes empty.
             places.emplace_back(Random(random, random() % 3));
             return places;
         },
         [](const Values& places, std::mt19937&) {
             // The units are written over a zeroed block after the header; replace keeps each
             // unit's width, so the file length does not depend on the unit values.
             std::string file = *places[HeaderPlace] + std::string(target_model::RecordColumns, '\0');
             for (std::size_t u = 0; u < target_model::RecordUnits().size(); ++u) {
                 const target_model::RecordUnit& unit = target_model::RecordUnits()[u];
                 file.replace(static_cast<std::size_t>(target_model::HeaderLength + unit.column),
                              static_cast<std::size_t>(unit.width), *places[u + 1]);
             }
             return file + *places[TailPlace()];
         },
         [](const common::Place& place) {
             // The header maps to 0, the tail to TailPlace(), and unit i to place i + 1.
             return place.part == common::Part::Header ? HeaderPlace
                    : place.part == common::Part::Tail ? TailPlace()
                                                       : place.index + 1;
         },
         true, true},
        {folder_compare::Kind::Strings, "PNAMES.STR",
         [](std::mt19937& random) {
             Values rows;
             // From 1 to 6 rows, each 1 or 2 letters; the loop counts down only to set how many
             // rows there are.
             for (std::size_t r = 1 + random() % 6; r-- > 0;) rows.emplace_back(Random(random, 1 + random() % 2));
             return rows;
         },
         [](const Values& rows, std::mt19937&) {
             string_editor::StringList list;
             for (const auto& row : rows) list.push_back(*row);
             // std::get throws if BuildStrImage returns its other alternative instead of the
             // bytes.
             return std::get<std::string>(string_editor::BuildStrImage(list));
         },
         [](const common::Place& place) { return place.index; }, true, false},
        {folder_compare::Kind::Types, "Tartypes.txt",
         [](std::mt19937& random) {
             Values lines;
             for (std::size_t r = 1 + random() % 6; r-- > 0;) lines.emplace_back(Random(random, 1 + random() % 2));
             return lines;
         },
         [](const Values& lines, std::mt19937& random) {
             // The line end is redrawn on every write, so versions of one list may differ in line
             // end. The reference expects "\r\n" in the merged list.
             const char* ends[] = {"\r\n", "\n", "\r"};
             const char* end = ends[random() % 3];
             std::string text;
             for (const auto& line : lines) text += *line + end;
             return text;
         },
         [](const common::Place& place) { return place.index; }, true, false},
        {folder_compare::Kind::File, "readme.txt", [](std::mt19937& random) { return Values{Random(random, random() % 4)}; },
         [](const Values& whole, std::mt19937&) { return *whole[0]; }, [](const common::Place&) { return std::size_t{0}; }, false,
         true},
    };
    return kinds;
}

// A choice as the reference keeps it: what it takes and every version's values when it was made.
struct Chosen {
    // What the choice takes, with version as an index into the versions (0 is the original).
    folder_compare::Choice::Take take;
    std::size_t version = 0;
    std::string typed;
    // Every version's value at the place when the choice was made; the choice holds only while
    // these still match.
    std::vector<std::optional<std::string>> base;
};

std::optional<std::string> At(const Version& version, std::size_t place) {
    // A version that lacks the file, or a list shorter than place, has no value there.
    if (!version || place >= version->size()) return std::nullopt;
    return (*version)[place];
}

std::vector<std::optional<std::string>> ValuesAt(const std::vector<Version>& versions, std::size_t place) {
    std::vector<std::optional<std::string>> values;
    values.reserve(versions.size());
    for (const Version& version : versions) values.push_back(At(version, place));
    return values;
}

// The merged file by the rule: each place by its holding choice, else by the
// one changer, the changers alike, or the last of them; none where left out.
std::optional<Values> Reference(const KindRule& rule, const std::vector<Version>& versions,
                                const std::map<std::size_t, Chosen>& choices) {
    std::size_t places = 0;
    // The merge spans the longest version, so a list that grew in any mod keeps its added rows.
    for (const Version& version : versions) places = std::max(places, version ? version->size() : 0);
    Values merged(places);
    for (std::size_t place = 0; place < places; ++place) {
        const std::vector<std::optional<std::string>> values = ValuesAt(versions, place);
        const auto chosen = choices.find(place);
        // Any difference from the base, such as a stale change made after the choice, drops the
        // choice and falls through to the default rule.
        if (chosen != choices.end() && chosen->second.base == values) {
            const Chosen& choice = chosen->second;
            // Leaving out drops the whole file, not just this place.
            if (choice.take == folder_compare::Choice::Take::LeaveOut) return std::nullopt;
            if (choice.take == folder_compare::Choice::Take::Typed) {
                merged[place] = choice.typed;
                continue;
            }
            // For whole files, taking a version that lacks the file means no merged file. For
            // other kinds the place just stays none.
            if (!values[choice.version] && rule.kind == folder_compare::Kind::File) return std::nullopt;
            merged[place] = values[choice.version];
            continue;
        }
        // Starts from the original, and each later version with a value unlike the original's
        // replaces it, so the last changer wins. Mods that change alike give the same value, and a
        // mod lacking the place changes nothing. E.g. {a, b, none, c} gives c, and {none, a} gives
        // a.
        merged[place] = values[0];
        for (std::size_t v = 1; v < values.size(); ++v) {
            if (values[v] && values[v] != values[0]) merged[place] = values[v];
        }
    }
    return merged;
}

class MergeRuleReference : public testing::TestWithParam<std::size_t> {};

TEST_P(MergeRuleReference, MergesAsTheRuleSays) {
    const KindRule& rule = Kinds()[GetParam()];
    // A fixed seed per kind makes every run repeat the same 300 rounds.
    std::mt19937 random(20261210 + static_cast<unsigned>(GetParam()));
    for (int round = 0; round < 300; ++round) {
        QTemporaryDir dir;
        const std::size_t mods = 1 + random() % 4;
        // Mods change some places of the original, lists grow and shrink, some mods lack the file.
        std::vector<Version> versions;
        const Values original = rule.make(random);
        // Only a whole file may be missing from the original, in 1 round in 4.
        const bool originalLacks = rule.kind == folder_compare::Kind::File && random() % 4 == 0;
        versions.emplace_back(originalLacks ? Version() : Version(original));
        for (std::size_t m = 0; m < mods; ++m) {
            // Each mod lacks the file with chance 1 in 5.
            if (random() % 5 == 0) {
                versions.emplace_back();
                continue;
            }
            Values mod = original;
            const Values other = rule.make(random);
            for (std::size_t p = 0; p < mod.size() && p < other.size(); ++p) {
                // Each shared place takes the fresh draw's value with chance 1 in 3.
                if (random() % 3 == 0) mod[p] = other[p];
            }
            if (rule.kind == folder_compare::Kind::Strings || rule.kind == folder_compare::Kind::Types)
                mod.resize(other.size(), std::string("z"));
            versions.emplace_back(mod);
        }
        // Skips rounds where no mod has the file.
        if (std::all_of(versions.begin() + 1, versions.end(), [](const Version& v) { return !v; })) continue;
        std::vector<QString> folders;
        // Rewrites every present version; it runs again after a stale change. Type lists get a new
        // line end each time.
        const auto writeAll = [&] {
            for (std::size_t v = 0; v < versions.size(); ++v) {
                if (versions[v]) WriteBytes(QDir(folders[v]).filePath(rule.name), rule.write(*versions[v], random));
            }
        };
        for (std::size_t v = 0; v < versions.size(); ++v) {
            folders.push_back(dir.filePath(QString::number(v)));
            QDir().mkpath(folders.back());
        }
        writeAll();
        const auto paired = [&] {
            folder_compare::PairedFile file{rule.name, rule.kind, {}};
            for (std::size_t v = 0; v < versions.size(); ++v)
                file.paths.push_back(versions[v] ? QDir(folders[v]).filePath(rule.name) : QString());
            return file;
        };
        const std::vector<QString> headings = folder_compare::ModHeadings({folders.begin() + 1, folders.end()});

        // Choices at random on the places shown, each with the base a window or a choices file gives it.
        folder_compare::FileComparison shown = folder_compare::CompareFile(paired());
        std::map<std::size_t, Chosen> chosen;
        std::map<common::Place, folder_compare::Choice> choices;
        using Take = folder_compare::Choice::Take;
        for (const common::Difference& difference : shown.differences) {
            // Row-level differences are never chosen, and 2 in 5 of the rest are left unchosen.
            if (difference.place.part == common::Part::Rows || random() % 5 < 2) continue;
            const std::size_t place = rule.placeOf(difference.place);
            // Defaults to taking a random mod 1..mods, with a one-letter typed text and the
            // current values as base.
            Chosen choice{Take::Mod, 1 + random() % mods, Random(random, 1), ValuesAt(versions, place)};
            switch (random() % 4) {
            case 0:
                choice.take = Take::Original;
                choice.version = 0;
                break;
            case 1:
                if (rule.typable && difference.place.part != common::Part::Header &&
                    difference.place.part != common::Part::Tail) {
                    choice.take = Take::Typed;
                    // Typed text for a unit is drawn at the unit's width, so the record keeps its
                    // layout.
                    if (difference.place.part == common::Part::Unit)
                        choice.typed = Random(
                            random, static_cast<std::size_t>(target_model::RecordUnits()[difference.place.index].width), 2);
                }
                break;
            case 2:
                // If the kind can't be typed or left out, the choice stays a Mod take.
                if (rule.leavable) choice.take = Take::LeaveOut;
                break;
            default: break;
            }
            const bool takesAValue =
                choice.take == Take::Mod || (choice.take == Take::Original && rule.kind != folder_compare::Kind::File);
            // A choice that takes a version's value is dropped when that version lacks the place.
            // For whole files, Original may take an absent original, which the reference treats as
            // leaving the file out.
            if (takesAValue && !choice.base[choice.version]) continue;
            // Only a Mod take names a folder. The base comes from BaseNow on the comparison shown
            // before any stale change.
            folder_compare::Choice made{choice.take, choice.take == Take::Mod ? folders[choice.version] : QString(), choice.typed,
                                        folder_compare::BaseNow(folders, shown, difference, common::CodePage::Western)};
            chosen.emplace(place, std::move(choice));
            choices.emplace(difference.place, std::move(made));
        }
        // Some made stale: a mod changes a place after the choices.
        if (random() % 2 == 0) {
            const std::size_t v = 1 + random() % mods;
            if (versions[v] && !versions[v]->empty()) {
                const Values other = rule.make(random);
                const std::size_t place = random() % versions[v]->size();
                if (place < other.size()) (*versions[v])[place] = other[place];
                writeAll();
            }
        }

        // Compared again so the decision sees the stale change.
        const folder_compare::FileComparison now = folder_compare::CompareFile(paired());
        const folder_compare::FileDecision decision = folder_compare::DecideFile(
            folders, headings, now,
            [&choices](const folder_compare::FileComparison&, const common::Difference& d) {
                const auto found = choices.find(d.place);
                // Returns a pointer into choices, so the map must outlive DecideFile; nullptr
                // means no choice for that place.
                return found == choices.end() ? nullptr : &found->second;
            },
            true, common::CodePage::Western);
        const auto made = folder_compare::MergeFile(now, decision);
        // MergeFile gives either the merged file (none for no file) or an error text, which the
        // assertion prints.
        ASSERT_TRUE(std::holds_alternative<std::optional<folder_compare::MergedFile>>(made))
            << std::get<QString>(made).toStdString();
        const auto& file = std::get<std::optional<folder_compare::MergedFile>>(made);
        std::optional<std::string> bytes;
        // The merged bytes, followed by the rest of a file read from its offset when the merge
        // names one.
        if (file) bytes = file->bytes + (file->rest ? ReadBytes(file->rest->path).substr(file->rest->offset) : std::string());
        const std::optional<Values> expected = Reference(rule, versions, chosen);
        // With no differences left, no merged file is expected.
        const bool changed = !now.differences.empty();
        std::optional<std::string> expectedBytes;
        if (expected && changed) {
            // A fixed-seed generator serves only write. Type lists are written here with "\r\n"
            // directly, because their write would pick a random line end.
            std::mt19937 crlf(0);
            expectedBytes = rule.kind == folder_compare::Kind::Types ? std::string() : rule.write(*expected, crlf);
            if (rule.kind == folder_compare::Kind::Types) {
                for (const auto& line : *expected) *expectedBytes += *line + "\r\n";
            }
        }
        EXPECT_EQ(bytes, expectedBytes) << rule.name << " in round " << round;
    }
}

std::string KindNamed(const testing::TestParamInfo<std::size_t>& info) {
    const std::vector<std::string> names = {"Records", "StringTables", "TypeLists", "WholeFiles"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MergeRuleReference, testing::Range(std::size_t{0}, Kinds().size()), KindNamed);

}  // namespace
