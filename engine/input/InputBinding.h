#pragma once
#include <string>

namespace engine {

// One binding of an action to a control path such as "<Keyboard>/escape".
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    // Whether this binding matches a mask: an empty field of the mask matches anything.
    bool Matches(const InputBinding& mask) const;
};

}  // namespace engine
