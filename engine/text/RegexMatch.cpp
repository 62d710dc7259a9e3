/*
 * Answers what each group of a finished match captured. The stored spans are offsets into the
 * shared subject copy, and a name is first turned into a group number through the compiled
 * pattern's name table, then follows the numbered path.
 */
#include "engine/text/RegexMatch.h"

#include "engine/text/RegexCode.h"

namespace engine {

RegexMatch::RegexMatch(std::shared_ptr<const Code> code, std::shared_ptr<const std::string> subject,
                       std::vector<std::pair<std::size_t, std::size_t>> spans)
    : code_(std::move(code)), subject_(std::move(subject)), spans_(std::move(spans)) {}

bool RegexMatch::GroupSuccess(std::size_t number) const {
    return number < spans_.size() && spans_[number].first != kUnset;
}

std::string_view RegexMatch::Group(std::size_t number) const {
    if (!GroupSuccess(number)) return {};
    const auto [begin, end] = spans_[number];
    // The view points into the shared subject, so it must not outlive the last match that holds
    // it.
    return std::string_view(*subject_).substr(begin, end - begin);
}

std::size_t RegexMatch::NamedGroup(std::string_view name) const {
    // PCRE2 expects a zero-terminated name, which a string_view does not promise.
    const std::string key(name);
    PCRE2_SPTR first = nullptr;
    PCRE2_SPTR last = nullptr;
    const int rc = pcre2_substring_nametable_scan(code_->code, reinterpret_cast<PCRE2_SPTR>(key.c_str()), &first, &last);
    if (rc < 0) return kUnset;
    std::uint32_t entrySize = 0;
    pcre2_pattern_info(code_->code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    // Entries of a duplicated name are adjacent and in group order; each starts with the group
    // number in two bytes, most significant first.
    for (PCRE2_SPTR entry = first; entry <= last; entry += entrySize) {
        // Bytes 1 and 4 give group 260. A group that took no part is passed over for the next of
        // that name.
        const std::size_t number = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
        if (GroupSuccess(number)) return number;
    }
    return kUnset;
}

std::string_view RegexMatch::Group(std::string_view name) const {
    const std::size_t n = NamedGroup(name);
    return n == kUnset ? std::string_view{} : Group(n);
}

bool RegexMatch::GroupSuccess(std::string_view name) const { return NamedGroup(name) != kUnset; }

}  // namespace engine
