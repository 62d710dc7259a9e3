#include "engine/core/Redact.h"

namespace engine {

std::string MaskIdentifier(std::string_view value) {
    if (value.empty()) return "(empty)";
    // Short values would be given away whole by their first four characters.
    const size_t shown = value.size() > 8 ? 4 : 0;
    return std::string(value.substr(0, shown)) + "***(" + std::to_string(value.size()) + ")";
}

}  // namespace engine
