#pragma once
#include "engine/core/Component.h"

namespace engine {
class Camera;
class RawImage;
}  // namespace engine

namespace game {

class CameraSwitcher;

// Keeps the second camera on only while its picture shows: while the display's reveal
// ("_Progress") stands at 0 the camera neither draws nor counts as seeing anything, so objects
// that only it would see (the start area under its top view during a run) become invisible.
// With a switcher, the switcher's menu camera and light go off and on (their objects, and with
// them the camera's own components); without one, only the camera component.
// A picture hidden for longer than kReleaseAfterSeconds gives its target's storage back (a
// screen-sized colour and depth, 17 MB at 1080 x 1920, through a whole run): the camera clears
// all of it whenever it draws, and it draws before its picture is shown again, so the storage
// made anew then holds the same pixels.
class SecondCameraPictureGate : public engine::Component {
public:
    engine::Ref<engine::Camera> secondCamera;
    engine::Ref<engine::RawImage> display;
    engine::Ref<CameraSwitcher> switcher;

    static constexpr float kReleaseAfterSeconds = 0.5f;

    // After the run loop has set the reveal of this frame, before the frame is drawn.
    void LateUpdate() override;

private:
    void ReleaseTargetWhileHidden(engine::Camera& camera, bool shown);

    float hiddenFor_ = 0.0f;
};

}  // namespace game
