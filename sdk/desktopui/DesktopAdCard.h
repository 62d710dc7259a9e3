#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sdk/mediation/AdInfo.h"

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace sdk {

// The desktop interstitial: a full-screen house card on a canvas of its own above the game. Its
// close button appears once the delay has passed in real time (the game may be paused at time
// scale 0 while it shows); until then a countdown stands in its place. Closing destroys the card
// and tells the mediation service once.
class DesktopAdCard : public engine::Component {
public:
    static constexpr const char* kObjectName = "DesktopAdCard";
    static constexpr const char* kCloseButtonName = "AdCardCloseButton";
    static constexpr const char* kTitle = "Eggfield \xE2\x80\x94 an ad would show here";

    static DesktopAdCard* Show(engine::Scene& scene, const AdInfo& ad, float closeButtonDelaySeconds,
                               std::function<void()> closed);

    bool closeButtonShown() const;
    // What the close button does; only the first call counts.
    void Close();

    void Update() override;

private:
    void Build(engine::Scene& scene, const AdInfo& ad);
    void ShowCloseButtonWhenDue();

    double closeButtonDue_ = 0;  // unscaled clock
    int countdownShown_ = -1;
    bool closed_ = false;
    std::function<void()> onClosed_;
    engine::Ref<engine::GameObject> closeButton_;
    engine::Ref<engine::Text> countdown_;
};

}  // namespace sdk
