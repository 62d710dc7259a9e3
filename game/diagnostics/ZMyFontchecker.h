#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class FontAsset;
}

namespace game {

// Logs each Latin letter that the font's own face lacks (fallback fonts are not searched).
class ZMyFontchecker : public engine::Component {
public:
    std::shared_ptr<engine::FontAsset> fontAsset;

    void Start() override;

    // The 241 letters checked, in order: A-Z, a-z, the Latin-1 letters, Latin Extended-A, and ß.
    static std::u32string Letters();
};

}  // namespace game
