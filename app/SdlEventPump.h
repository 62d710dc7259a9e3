#pragma once

namespace engine {
class Window;
}

namespace app {

// Reads SDL's events between frames: pointer, touch and keys go to the input layer in screen
// pixels from the lower left; size changes go to Screen; a close request is remembered.
class SdlEventPump {
public:
    explicit SdlEventPump(engine::Window& window) : window_(window) {}
    void Poll();
    bool quitRequested() const { return quit_; }

private:
    void ToPixels(float x, float y, float& px, float& py) const;
    engine::Window& window_;
    bool quit_ = false;
    long long primaryFinger_ = -1;
};

}  // namespace app
