/*
 * Compares the versions of one list row by row, using Decide from the version rule, and merges the
 * chosen rows back. CompareLists walks to the end of the longest list and emits the single Shorter
 * difference just before the row it starts at, followed by each row difference. MergedList pairs
 * each difference with the resolution at the same index and applies only the Row differences.
 */
#include "list_versions.h"

#include <algorithm>

namespace common {
namespace {

// A row past a list's end reads as null: a version then takes no part, and an original row counts
// as added.
const std::string* RowOf(const Lines& list, std::size_t row) { return row < list.size() ? &list[row] : nullptr; }

std::optional<Value> ValueOf(const std::string* row) { return row ? std::optional<Value>(*row) : std::nullopt; }

}  // namespace

std::optional<Difference> CompareListRow(const Lines& original, const std::vector<const Lines*>& versions, std::size_t row) {
    std::vector<const std::string*> rows;
    rows.reserve(versions.size());
    // A null version (it lacks the file) and a row past a version's end both become null.
    for (const Lines* version : versions) rows.push_back(version ? RowOf(*version, row) : nullptr);
    const VersionOutcome outcome = Decide(RowOf(original, row), rows);
    if (outcome.verdict == Verdict::Unchanged) return std::nullopt;
    Difference difference{{Part::Row, row, row}, {}, StatusOf(outcome)};
    // values holds the original's row first and then one per version, which matches LastChanger's
    // indexes from 1.
    difference.values.push_back(ValueOf(RowOf(original, row)));
    for (const std::string* each : rows) difference.values.push_back(ValueOf(each));
    return difference;
}

std::optional<Difference> ShorterVersions(const Lines& original, const std::vector<const Lines*>& versions) {
    // Example: original 5 rows, versions 3 and 7 rows → shortest 3, Rows 3 to 4, values 5, 3, 7.
    std::size_t shortest = original.size();
    for (const Lines* version : versions) {
        if (version) shortest = std::min(shortest, version->size());
    }
    // Versions longer than the original never make this difference.
    if (shortest == original.size()) return std::nullopt;
    Difference difference{{Part::Rows, shortest, original.size() - 1}, {}, Status::Shorter};
    difference.values.emplace_back(Value(original.size()));
    for (const Lines* version : versions)
        difference.values.push_back(version ? std::optional<Value>(version->size()) : std::nullopt);
    return difference;
}

std::vector<Difference> CompareLists(const Lines& original, const std::vector<const Lines*>& versions) {
    std::size_t rows = original.size();
    for (const Lines* version : versions) {
        if (version) rows = std::max(rows, version->size());
    }
    std::vector<Difference> differences;
    std::optional<Difference> shorter = ShorterVersions(original, versions);
    for (std::size_t row = 0; row < rows; ++row) {
        // The Rows index is below the original's size, which is at most rows, so this point is
        // always reached within the loop.
        if (shorter && shorter->place.index == row) differences.push_back(std::move(*shorter));
        if (std::optional<Difference> difference = CompareListRow(original, versions, row))
            differences.push_back(std::move(*difference));
    }
    return differences;
}

Lines MergedList(const Lines& original, const std::vector<Difference>& differences, const std::vector<Resolution>& resolutions) {
    Lines merged = original;
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const Difference& difference = differences[i];
        if (difference.place.part != Part::Row) continue;
        // resolutions needs one entry per difference, in the same order.
        const std::string* bytes = ResolvedBytes(difference, resolutions[i]);
        // An open resolution takes the row as the last version that changed it.
        if (!bytes) bytes = ResolvedBytes(difference, {Resolution::From::Version, LastChanger(difference), {}});
        // A row past the original's end grows the list. resize fills any rows before it with empty
        // strings until their own differences set them.
        if (difference.place.index >= merged.size()) merged.resize(difference.place.index + 1);
        merged[difference.place.index] = *bytes;
    }
    return merged;
}

}  // namespace common
