#pragma once

namespace engine {
class Window;
}

namespace app {

// Reads SDL's events between frames: pointer, touch and keys go to the input layer in screen
// pixels from the lower left, typed text as text; size changes go to Screen; a close request is
// remembered. Text input (an on-screen keyboard on a phone) is on only while the game says a text
// field has focus.
class SdlEventPump {
public:
    explicit SdlEventPump(engine::Window& window);
    void Poll();
    bool quitRequested() const { return quit_; }

private:
    void ToPixels(float x, float y, float& px, float& py) const;
    engine::Window& window_;
    bool quit_ = false;
    long long primaryFinger_ = -1;
    bool textInputOn_ = false;
};

}  // namespace app
