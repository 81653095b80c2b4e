/*
 * Maps a Decide outcome to a Status and names it. LastChanger and RuleResolution choose which of a
 * Difference's values the rule takes, and ResolvedBytes fetches the bytes of a chosen or typed
 * value.
 */
#include "version_rule.h"

namespace common {

std::string StatusName(Status status) {
    switch (status) {
    case Status::Changed: return "changed";
    case Status::SameChange: return "same change";
    case Status::Conflict: return "conflict";
    case Status::Added: return "added";
    case Status::Shorter: return "shorter";
    case Status::Damaged: return "damaged";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

Status StatusOf(const VersionOutcome& outcome) {
    if (outcome.verdict == Verdict::Conflict) return Status::Conflict;
    // Conflict is checked before added, so an added row that versions fill differently is a
    // conflict.
    if (outcome.added) return Status::Added;
    return outcome.verdict == Verdict::SameChange ? Status::SameChange : Status::Changed;
}

std::size_t LastChanger(const Difference& difference) {
    const std::optional<Value>& original = difference.values.front();
    // Walks from the last value down to index 1. Example: values a, b, none, c → 3.
    for (std::size_t i = difference.values.size(); i-- > 1;) {
        if (difference.values[i] && difference.values[i] != original) return i;
    }
    return 0;
}

Resolution RuleResolution(const Difference& difference, bool preferLater) {
    switch (difference.status) {
    case Status::Changed:
    case Status::SameChange:
    case Status::Added: return {Resolution::From::Version, LastChanger(difference), {}};
    case Status::Conflict:
        if (preferLater) return {Resolution::From::Version, LastChanger(difference), {}};
        return {};
    // For Shorter, version 0 holds the original's row count, so the rows are kept.
    case Status::Shorter: return {Resolution::From::Version, 0, {}};
    case Status::Damaged: return {};
    }
    return {};
}

const std::string* ResolvedBytes(const Difference& difference, const Resolution& resolution) {
    if (resolution.from == Resolution::From::Typed) return &resolution.typed;
    // An index beyond values gives none.
    if (resolution.from == Resolution::From::Open || resolution.version >= difference.values.size()) return nullptr;
    const std::optional<Value>& value = difference.values[resolution.version];
    // Contents or a row count give none: only string values are bytes.
    return value ? std::get_if<std::string>(&*value) : nullptr;
}

}  // namespace common
