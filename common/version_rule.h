#pragma once
// What several versions of one value, each made from the same original, come
// to: the rule every merge of the tools follows, whether two (an editor's
// record and the file it saves into) or many (mods of one game folder). A
// version that changed the value changes it; versions that changed it alike
// change it once; versions that changed it differently conflict. A version
// that lacks the value (a mod without the file, a table that ends before the
// row) takes no part, as a mod leaves alone what it does not hold; the
// original lacking it means added.
//
// And what a comparison of such versions finds, as plain values: each format
// compares its own versions into these, and the command line and the windows
// print or show them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace common {

enum class Verdict {
    Unchanged,   // no version changed it
    Changed,     // one version changed it
    SameChange,  // several did, all alike
    Conflict,    // two changed it differently
};

struct VersionOutcome {
    Verdict verdict = Verdict::Unchanged;
    int winner = -1;     // the last version that changed it; -1: none did
    bool added = false;  // the original lacks the value
};

// `original` is null where the original lacks the value, `versions[i]` where
// version i takes no part.
template <typename Value>
[[nodiscard]] VersionOutcome Decide(const Value* original, const std::vector<const Value*>& versions) {
    VersionOutcome outcome;
    int changers = 0;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const Value* version = versions[i];
        if (!version || (original && *version == *original)) continue;
        if (outcome.winner >= 0 && !(*version == *versions[static_cast<std::size_t>(outcome.winner)]))
            outcome.verdict = Verdict::Conflict;
        ++changers;
        outcome.winner = static_cast<int>(i);
    }
    if (changers == 0) return outcome;
    if (outcome.verdict != Verdict::Conflict) outcome.verdict = changers == 1 ? Verdict::Changed : Verdict::SameChange;
    outcome.added = original == nullptr;
    return outcome;
}

// What a line of a comparison says of its place.
enum class Status {
    Changed,     // one version changed it
    SameChange,  // several, alike
    Conflict,    // two, differently
    Added,       // the original lacks it
    Shorter,     // a list of a version ends before the original's: it leaves those rows alone
    Damaged,     // a version that some mod changes cannot be read as its kind
};
[[nodiscard]] std::string StatusName(Status status);  // "changed", "same change", …
[[nodiscard]] Status StatusOf(const VersionOutcome& outcome);

// Where in a file a compared value lies.
enum class Part {
    Whole,   // the whole file
    Header,  // a record file's bytes 0 to 3
    Unit,    // a record's field, or one of bytes 46 to 69: `index` in the record's units
    Tail,    // a record file's bytes past the record
    Row,     // a row of a list, `index` from 0
    Rows,    // rows `index` to `last` of the original, which a version's list ends before
};
struct Place {
    Part part = Part::Whole;
    std::size_t index = 0;
    std::size_t last = 0;
    friend bool operator==(const Place&, const Place&) = default;
    friend bool operator<(const Place& a, const Place& b) {
        return std::tie(a.part, a.index, a.last) < std::tie(b.part, b.index, b.last);
    }
};

// Bytes told apart without holding them: a whole file, or a record's tail.
struct Contents {
    std::uint64_t size = 0;
    std::array<std::uint8_t, 32> sha256{};
    friend bool operator==(const Contents&, const Contents&) = default;
};

// A version's value at a place: bytes (the header, a unit, a row), contents
// (a whole file, a tail), or for Rows how many rows the version's list has.
using Value = std::variant<std::string, Contents, std::size_t>;

struct Difference {
    Place place;
    std::vector<std::optional<Value>> values;  // the original's, then each mod's; none where it lacks the file or the row
    Status status;
};

// The last version (an index of `values`, from 1) whose value differs from the
// original's; 0 where none does.
[[nodiscard]] std::size_t LastChanger(const Difference& difference);

// How a place of the merged file is decided: a version's value (0 the
// original's), a value typed in, or not at all (a conflict nobody chose).
struct Resolution {
    enum class From { Version, Typed, Open };
    From from = From::Open;
    std::size_t version = 0;
    std::string typed;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

// What the rule alone takes at the place: the value every changer agrees on,
// and in a conflict the last changer's where `preferLater` says so.
[[nodiscard]] Resolution RuleResolution(const Difference& difference, bool preferLater);

// The resolved value's bytes where it is a version's bytes or typed; none
// where the version lacks it or the place is open.
[[nodiscard]] const std::string* ResolvedBytes(const Difference& difference, const Resolution& resolution);

}  // namespace common
