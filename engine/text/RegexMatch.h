#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One match of a Regex: its place in the subject and the groups that took part in it.
// It owns (shares) a copy of the subject, so it stays valid on its own.
class RegexMatch {
public:
    struct Code;  // the compiled pattern, shared with the Regex

    std::size_t Index() const { return spans_[0].first; }
    std::size_t Length() const { return spans_[0].second - spans_[0].first; }
    std::string_view Value() const { return Group(0); }

    // Numbered group; empty when the group did not take part.
    std::string_view Group(std::size_t number) const;
    bool GroupSuccess(std::size_t number) const;
    // Named group. With a name used in several alternatives, the first group of that name that
    // took part; empty when none did.
    std::string_view Group(std::string_view name) const;
    bool GroupSuccess(std::string_view name) const;
    std::size_t GroupCount() const { return spans_.size() - 1; }

private:
    friend class Regex;
    static constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

    RegexMatch(std::shared_ptr<const Code> code, std::shared_ptr<const std::string> subject,
               std::vector<std::pair<std::size_t, std::size_t>> spans);
    std::size_t NamedGroup(std::string_view name) const;

    std::shared_ptr<const Code> code_;
    std::shared_ptr<const std::string> subject_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;  // [start, end) per group, kUnset when unset
};

}  // namespace engine
