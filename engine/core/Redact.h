#pragma once
#include <string>
#include <string_view>

namespace engine {

// The one printable form of an identifier or key: its first 4 characters and its length, so a
// line can say which id it means without giving the id away.
std::string MaskIdentifier(std::string_view value);

}  // namespace engine
