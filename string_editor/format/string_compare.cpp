#include "string_compare.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace string_editor {
namespace {

std::optional<std::string_view> RowOf(const StringList& list, std::size_t row) {
    if (row >= list.size()) return std::nullopt;
    return std::string_view(list[row]);
}

// The row as the outcome leaves it: none where it is removed.
std::optional<std::string_view> OutcomeRow(const StringList& original, const std::vector<const StringList*>& versions,
                                           const RowOutcome& outcome) {
    const int winner = outcome.outcome.winner;
    return winner < 0 ? RowOf(original, outcome.row) : RowOf(*versions[static_cast<std::size_t>(winner)], outcome.row);
}

}  // namespace

common::VersionOutcome DecideRow(const StringList& original, const std::vector<const StringList*>& versions, std::size_t row) {
    const auto valueOf = [row](const StringList& list) { return RowOf(list, row); };
    return common::DecideEach(valueOf(original), versions, valueOf);
}

std::vector<RowOutcome> CompareStringLists(const StringList& original, const std::vector<const StringList*>& versions) {
    std::size_t rows = original.size();
    for (const StringList* version : versions) {
        if (version) rows = std::max(rows, version->size());
    }
    std::vector<RowOutcome> outcomes;
    std::size_t kept = 0;  // the merged list's length
    for (std::size_t row = 0; row < rows; ++row) {
        const common::VersionOutcome outcome = DecideRow(original, versions, row);
        bool present = row < original.size();
        if (outcome.verdict != common::Verdict::Unchanged) {
            outcomes.push_back({row, outcome});
            present = OutcomeRow(original, versions, outcomes.back()).has_value();
        }
        if (present) kept = row + 1;
    }
    for (RowOutcome& each : outcomes) {
        if (each.row >= kept || OutcomeRow(original, versions, each)) continue;
        each.outcome = {common::Verdict::Conflict, -1, false, false};
        for (std::size_t i = versions.size(); i-- > 0;) {
            if (versions[i] && each.row < versions[i]->size() && (*versions[i])[each.row] != original[each.row]) {
                each.outcome.winner = static_cast<int>(i);
                break;
            }
        }
    }
    return outcomes;
}

std::string RowDifferenceName(RowDifference difference) {
    switch (difference) {
    case RowDifference::Differs: return "differs";
    case RowDifference::OnlyHere: return "only here";
    case RowDifference::OnlyThere: return "only there";
    case RowDifference::ChangedHere: return "changed here";
    case RowDifference::ChangedThere: return "changed there";
    case RowDifference::SameChange: return "same change";
    case RowDifference::Conflict: return "conflict";
    case RowDifference::AddedHere: return "added here";
    case RowDifference::AddedThere: return "added there";
    }
    return {};
}

std::optional<RowDifference> CompareRow(const StringList& here, const StringList& there, const StringList* original,
                                        std::size_t row) {
    if (!original) {
        const std::optional<std::string_view> ours = RowOf(here, row);
        const std::optional<std::string_view> theirs = RowOf(there, row);
        if (ours == theirs) return std::nullopt;
        if (ours && theirs) return RowDifference::Differs;
        return ours ? RowDifference::OnlyHere : RowDifference::OnlyThere;
    }
    const common::VersionOutcome outcome = DecideRow(*original, {&here, &there}, row);
    switch (outcome.verdict) {
    case common::Verdict::Unchanged: return std::nullopt;
    case common::Verdict::SameChange: return RowDifference::SameChange;
    case common::Verdict::Conflict: return RowDifference::Conflict;
    case common::Verdict::Changed: break;
    }
    if (outcome.added) return outcome.winner == 0 ? RowDifference::AddedHere : RowDifference::AddedThere;
    return outcome.winner == 0 ? RowDifference::ChangedHere : RowDifference::ChangedThere;
}

StringList MergedList(const StringList& original, const std::vector<const StringList*>& versions,
                      const std::vector<RowOutcome>& outcomes) {
    StringList merged;
    merged.reserve(original.size());
    std::size_t next = 0;  // the next outcome
    for (std::size_t row = 0;; ++row) {
        std::optional<std::string_view> value = RowOf(original, row);
        const bool decided = next < outcomes.size() && outcomes[next].row == row;
        if (decided) value = OutcomeRow(original, versions, outcomes[next++]);
        if (!value && !decided && next == outcomes.size()) break;
        if (value) merged.emplace_back(*value);
    }
    return merged;
}

}  // namespace string_editor
