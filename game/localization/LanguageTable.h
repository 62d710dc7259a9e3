#pragma once
#include <string>
#include <utility>
#include <vector>

namespace game {

// The game's 27 interface languages: two-letter code and native name, in menu order.
const std::vector<std::pair<std::string, std::string>>& InterfaceLanguages();

}  // namespace game
