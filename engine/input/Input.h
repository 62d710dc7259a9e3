#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/Gyroscope.h"
#include "engine/input/Key.h"
#include "engine/input/TouchState.h"
#include "engine/math/Types.h"

namespace engine {

// The devices' state for the current frame. The program feeds events from SDL between frames,
// tests and scripts inject the same events; Update (the input system, at the start of each frame)
// turns the queued events into this frame's state. A press and a release queued before one frame
// show over two frames (pressed, then released), so no tap is lost; any control changes at most
// once per frame. On desktop the mouse acts as the primary touch.
class Input {
public:
    // Reading.
    static const TouchState& primaryTouch();
    static bool touchscreenPresent();
    static bool mousePresent();
    static Vector2 mousePosition();
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // Null when the device has none.
    static Gyroscope* gyroscope();
    // Text typed since the last frame (UTF-8), for the focused text field.
    static const std::string& typedText();
    // Whether a text field has focus, so the program should take typed text (an on-screen
    // keyboard on a phone); set by the interface feed each frame.
    static void SetTextInputWanted(bool wanted);
    static bool textInputWanted();

    // Device set-up (desktop: touchscreen through the mouse, a mouse, no gyroscope).
    static void SetTouchscreenPresent(bool present);
    static void SetMousePresent(bool present);
    static void SetMouseActsAsTouch(bool on);
    static void SetGyroscope(std::shared_ptr<Gyroscope> gyro);
    // Touch tracking switched on by the game; kept as a flag, nothing depends on it here.
    static void EnableTouchTracking();
    static bool touchTrackingEnabled();

    // Feeding, in screen pixels from the lower left; applied at the next Update.
    static void MouseMove(const Vector2& p);
    static void MouseButton(int button, bool down, const Vector2& p);
    static void TouchDown(const Vector2& p);
    static void TouchMove(const Vector2& p);
    static void TouchUp(const Vector2& p);
    static void TouchCancel();
    static void KeyEvent(Key key, bool down);
    static void TextInput(std::string_view utf8);
    // Focus lost: held controls are released, a touch is canceled.
    static void FocusLost();

    // Start of a frame: applies the queued events. `now` is unscaled seconds.
    static void Update(float now);
    // Back to a fresh desktop device set with nothing pressed (tests).
    static void Reset();
};

}  // namespace engine
