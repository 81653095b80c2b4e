/*
 * Compares one row of two string lists and names the kind of difference it finds. Without an
 * original, CompareRow looks only at whether each list has the row and whether the bytes match.
 * With an original, the row goes to common::CompareListRow with here and there as the versions,
 * and the common status becomes a RowDifference. ShorterRows hands the three lists to
 * common::ShorterVersions and turns its place into a first–last span.
 */
#include "string_compare.h"

#include <string_view>

namespace string_editor {
namespace {

// A row past the end comes back as none, so two lists that both end before it compare as equal.
std::optional<std::string_view> RowOf(const StringList& list, std::size_t row) {
    if (row >= list.size()) return std::nullopt;
    return std::string_view(list[row]);
}

}  // namespace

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
    case RowDifference::Shorter: return "shorter";
    }
    // Reached only for a value outside the enumerators; the result is an empty name.
    return {};
}

std::optional<RowDifference> CompareRow(const StringList& here, const StringList& there, const StringList* original,
                                        std::size_t row) {
    if (!original) {
        const std::optional<std::string_view> ours = RowOf(here, row);
        const std::optional<std::string_view> theirs = RowOf(there, row);
        // Both rows missing, or both present with the same bytes, count as no difference.
        if (ours == theirs) return std::nullopt;
        if (ours && theirs) return RowDifference::Differs;
        return ours ? RowDifference::OnlyHere : RowDifference::OnlyThere;
    }
    // Here is passed first and there second. The 1 compared with LastChanger below, and values[1]
    // beside values[2], follow that order.
    const std::optional<common::Difference> difference = common::CompareListRow(*original, {&here, &there}, row);
    if (!difference) return std::nullopt;
    // Both added alike, as both changed alike, is the same change.
    const bool both = difference->values[1] && difference->values[2];
    const bool byHere = common::LastChanger(*difference) == 1;
    switch (difference->status) {
    case common::Status::Conflict: return RowDifference::Conflict;
    case common::Status::Added:
        if (both) return RowDifference::SameChange;
        return byHere ? RowDifference::AddedHere : RowDifference::AddedThere;
    case common::Status::SameChange: return RowDifference::SameChange;
    // Every other status is a change by one side only, and LastChanger picks which side.
    default: return byHere ? RowDifference::ChangedHere : RowDifference::ChangedThere;
    }
}

std::optional<RowSpan> ShorterRows(const StringList& here, const StringList& there, const StringList& original) {
    const std::optional<common::Difference> shorter = common::ShorterVersions(original, {&here, &there});
    if (!shorter) return std::nullopt;
    return RowSpan{shorter->place.index, shorter->place.last};
}

}  // namespace string_editor
