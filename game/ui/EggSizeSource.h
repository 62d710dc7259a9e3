#pragma once

namespace game {

// The egg's size as the HUD's gauge reads it: the egg's scaler, which sits above the menus,
// implements it.
class EggSizeSource {
public:
    virtual float OriginalSize() const = 0;
    virtual float MaxSize() const = 0;
    virtual float CurrentSize() const = 0;

protected:
    ~EggSizeSource() = default;
};

}  // namespace game
