#include "engine/text/Regex.h"

#include "engine/text/RegexCode.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

std::string ErrorText(int error) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(error, buffer, sizeof buffer) < 0) return "error " + std::to_string(error);
    return reinterpret_cast<const char*>(buffer);
}

struct MatchData {
    explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
        if (!data) throw std::bad_alloc();
    }
    ~MatchData() { pcre2_match_data_free(data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
    pcre2_match_data* data;
};

}  // namespace

Regex::Regex(std::string_view pattern, bool ignoreCase) {
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    std::uint32_t options = PCRE2_UTF | PCRE2_DUPNAMES;
    if (ignoreCase) options |= PCRE2_CASELESS;
    auto code = std::make_shared<RegexMatch::Code>();
    code->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error,
                               &errorOffset, nullptr);
    if (!code->code) {
        throw std::invalid_argument("regular expression does not compile at offset " + std::to_string(errorOffset) +
                                    ": " + ErrorText(error));
    }
    code_ = std::move(code);
}

std::size_t Regex::GroupCount() const {
    std::uint32_t count = 0;
    pcre2_pattern_info(code_->code, PCRE2_INFO_CAPTURECOUNT, &count);
    return count;
}

namespace {

constexpr std::size_t kUnset = static_cast<std::size_t>(-1);

// Runs one match; returns the spans, or an empty vector for no match. Throws on a real error.
std::vector<std::pair<std::size_t, std::size_t>> RunMatch(const pcre2_code* code, pcre2_match_data* data,
                                                          std::string_view subject, std::size_t offset,
                                                          std::uint32_t options) {
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), offset, options,
                               data, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return {};
    if (rc < 0) throw std::invalid_argument("regular expression match failed: " + ErrorText(rc));
    const std::uint32_t pairs = pcre2_get_ovector_count(data);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    std::vector<std::pair<std::size_t, std::size_t>> spans(pairs);
    for (std::uint32_t i = 0; i < pairs; ++i) {
        // Groups past rc did not take part; PCRE2 marks unset groups with PCRE2_UNSET.
        if (static_cast<int>(i) >= rc || ov[2 * i] == PCRE2_UNSET) {
            spans[i] = {kUnset, kUnset};
        } else {
            spans[i] = {ov[2 * i], ov[2 * i + 1]};
        }
    }
    return spans;
}

}  // namespace

std::optional<RegexMatch> Regex::Match(std::string_view subject, std::size_t start) const {
    if (start > subject.size()) return std::nullopt;
    MatchData md(code_->code);
    auto spans = RunMatch(code_->code, md.data, subject, start, 0);
    if (spans.empty()) return std::nullopt;
    return RegexMatch(code_, std::make_shared<const std::string>(subject), std::move(spans));
}

std::vector<RegexMatch> Regex::Matches(std::string_view subject) const {
    std::vector<RegexMatch> out;
    MatchData md(code_->code);
    auto shared = std::make_shared<const std::string>(subject);
    std::size_t offset = 0;
    bool retryNonEmpty = false;
    // The subject is checked for valid UTF-8 by the first match only.
    std::uint32_t utfCheck = 0;
    while (offset <= subject.size()) {
        const std::uint32_t options = utfCheck | (retryNonEmpty ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0);
        auto spans = RunMatch(code_->code, md.data, subject, offset, options);
        utfCheck = PCRE2_NO_UTF_CHECK;
        if (spans.empty()) {
            if (!retryNonEmpty || offset >= subject.size()) break;
            // No non-empty match where the empty one was: move one UTF-8 character on.
            ++offset;
            while (offset < subject.size() && (static_cast<unsigned char>(subject[offset]) & 0xC0) == 0x80) ++offset;
            retryNonEmpty = false;
            continue;
        }
        const std::size_t begin = spans[0].first;
        const std::size_t end = spans[0].second;
        out.push_back(RegexMatch(code_, shared, std::move(spans)));
        offset = end;
        // An empty match is retried as a non-empty one at the same place (\K may also end a
        // match before its start; treat that like an empty one so the search cannot loop).
        retryNonEmpty = end <= begin;
        if (end < begin) offset = begin;
    }
    return out;
}

}  // namespace engine
