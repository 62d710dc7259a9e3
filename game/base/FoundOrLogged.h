#pragma once
#include <string>

#include "game/base/CustomLogger.h"

namespace game {

// A reference a step needs, or one line "<what> not found." from the caller when it is missing:
// the step is then skipped instead of crashing. Usage: if (auto* m = FoundOrLogged(ref.get(), ...)).
template <class T>
T* FoundOrLogged(T* reference, const std::string& caller, const std::string& what) {
    if (!reference) CustomLogger::Log(caller, what + " not found.");
    return reference;
}

}  // namespace game
