#pragma once
#include <pcre2.h>

#include "engine/text/RegexMatch.h"

namespace engine {

// The compiled pattern shared by a Regex and its matches.
struct RegexMatch::Code {
    pcre2_code* code = nullptr;
    Code() = default;
    Code(const Code&) = delete;
    Code& operator=(const Code&) = delete;
    ~Code() { pcre2_code_free(code); }
};

}  // namespace engine
