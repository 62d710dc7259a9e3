#pragma once
#include <string>

#include "game/base/CustomLogger.h"

namespace game {

// One line for a reference that a component checks every time it works (each frame, each spawn):
// logged when it goes missing, and again only after it was back in between.
class MissingReferenceLog {
public:
    void Missing(const std::string& caller, const std::string& text) {
        if (logged_) return;
        logged_ = true;
        CustomLogger::Log(caller, text);
    }
    void Found() { logged_ = false; }

private:
    bool logged_ = false;
};

}  // namespace game
