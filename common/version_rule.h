#pragma once
// What several versions of one value, each made from the same original, come
// to: the rule every merge of the tools follows, whether two (an editor's
// record and the file it saves into) or many (mods of one game folder). A
// version that changed the value changes it; versions that changed it alike
// change it once; versions that changed it differently conflict. A version that
// takes no part (a mod without the file) changes nothing; a missing value (a
// row past a table's end) is a value of its own: the original lacking it means
// added, a version lacking it means removed.

#include <cstddef>
#include <optional>
#include <type_traits>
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
    int winner = -1;       // the version whose value stands (the last that changed it in a conflict); -1: the original
    bool added = false;    // the original lacks the value, and the outcome has one
    bool removed = false;  // the original has it, and the outcome lacks it
};

// `versions[i]` is null for a version that takes no part.
template <typename Value>
[[nodiscard]] VersionOutcome Decide(const std::optional<Value>& original,
                                    const std::vector<const std::optional<Value>*>& versions) {
    VersionOutcome outcome;
    int changers = 0;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const std::optional<Value>* version = versions[i];
        if (!version || *version == original) continue;
        if (outcome.winner >= 0 && !(*version == *versions[static_cast<std::size_t>(outcome.winner)]))
            outcome.verdict = Verdict::Conflict;
        ++changers;
        outcome.winner = static_cast<int>(i);
    }
    if (changers == 0) return outcome;
    if (outcome.verdict != Verdict::Conflict) outcome.verdict = changers == 1 ? Verdict::Changed : Verdict::SameChange;
    const std::optional<Value>& taken = *versions[static_cast<std::size_t>(outcome.winner)];
    outcome.added = !original && taken;
    outcome.removed = original && !taken;
    return outcome;
}

// The same over whole versions (records, lists), each one's value read by
// `valueOf`, which gives an optional; a version that is null takes no part.
template <typename Version, typename ValueOf>
[[nodiscard]] VersionOutcome DecideEach(const std::invoke_result_t<ValueOf, const Version&>& original,
                                        const std::vector<const Version*>& versions, ValueOf valueOf) {
    using Value = std::invoke_result_t<ValueOf, const Version&>;
    std::vector<Value> values(versions.size());
    std::vector<const Value*> taking(versions.size(), nullptr);
    for (std::size_t i = 0; i < versions.size(); ++i) {
        if (!versions[i]) continue;
        values[i] = valueOf(*versions[i]);
        taking[i] = &values[i];
    }
    return Decide(original, taking);
}

}  // namespace common
