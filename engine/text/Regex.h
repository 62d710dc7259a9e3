#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/RegexMatch.h"

namespace engine {

// A compiled regular expression on UTF-8 text (PCRE2). Alternatives are tried in the order
// written and the first that matches wins; a group name may be used in several alternatives,
// and a match answers with whichever of them took part. Throws std::invalid_argument for a
// pattern that does not compile, with PCRE2's message and the offset.
class Regex {
public:
    explicit Regex(std::string_view pattern, bool ignoreCase = false);

    // The first match at or after byte offset start, if any.
    std::optional<RegexMatch> Match(std::string_view subject, std::size_t start = 0) const;
    bool IsMatch(std::string_view subject) const { return Match(subject).has_value(); }

    // All successive matches, left to right. After an empty match the search first tries a
    // non-empty match at the same place, and otherwise moves one character (not byte) on, so an
    // empty match never repeats and no text is skipped. Throws std::invalid_argument for a
    // subject that is not valid UTF-8.
    std::vector<RegexMatch> Matches(std::string_view subject) const;

    std::size_t GroupCount() const;

private:
    std::shared_ptr<const RegexMatch::Code> code_;
};

}  // namespace engine
