/*
 * Turns queued device events into one steady picture of mouse, keys and primary touch per frame.
 * The feeding functions append to a queue in the static State; Update clears the last frame's
 * edges, applies what it can in arrival order, keeps the rest for the next frame, and then works
 * out the touch's phase and delta. The readers look at that same State, so button, key and touch
 * values hold until the next Update or Reset. Typed text bypasses the queue through two swapped
 * strings.
 */
#include "engine/input/Input.h"

#include <array>
#include <deque>

namespace engine {

namespace {

enum class Kind { MouseMove, MouseDown, MouseUp, TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, FocusLost };

struct Event {
    Kind kind;
    Vector2 pos{0.0f};
    int button = 0;
    Key key = Key::None;
};

// pressed is the held level and lasts across frames; down and up are edges that Update clears at
// its next start.
struct ButtonState {
    bool pressed = false, down = false, up = false;
};

// touch is what readers see, while fingerDown and fingerPos are the working values that Update
// publishes into it once the events are applied.
struct State {
    bool touchscreen = true, mouse = true, mouseAsTouch = true, tracking = false;
    std::shared_ptr<Gyroscope> gyro;
    std::deque<Event> queue;
    std::string pendingText, typedText;
    bool textWanted = false;

    Vector2 mousePos{0.0f};
    std::array<ButtonState, 3> mouseButtons{};
    std::array<ButtonState, static_cast<int>(Key::Count)> keys{};

    TouchState touch;
    bool fingerDown = false;      // the touch is held
    bool touchFromMouse = false;  // the held touch is the mouse's
    Vector2 fingerPos{0.0f};
    // Where the touch was at the end of the last Update; this frame's delta is measured from it.
    Vector2 lastFramePos{0.0f};
    int nextTouchId = 1;
};

State& S() {
    static State s;
    return s;
}

void Push(const Event& e) { S().queue.push_back(e); }

}  // namespace

const TouchState& Input::primaryTouch() { return S().touch; }
bool Input::touchscreenPresent() { return S().touchscreen; }
bool Input::mousePresent() { return S().mouse; }
Vector2 Input::mousePosition() { return S().mousePos; }

// A button outside 0 to 2 reads as not pressed.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseButtons[b].pressed; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseButtons[b].down; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseButtons[b].up; }
// The key indexes the array directly, so it must be a real key below Key::Count.
bool Input::GetKey(Key k) { return S().keys[static_cast<int>(k)].pressed; }
bool Input::GetKeyDown(Key k) { return S().keys[static_cast<int>(k)].down; }
bool Input::GetKeyUp(Key k) { return S().keys[static_cast<int>(k)].up; }
Gyroscope* Input::gyroscope() { return S().gyro.get(); }
const std::string& Input::typedText() { return S().typedText; }
void Input::SetTextInputWanted(bool wanted) { S().textWanted = wanted; }
bool Input::textInputWanted() { return S().textWanted; }

void Input::SetTouchscreenPresent(bool present) { S().touchscreen = present; }
void Input::SetMousePresent(bool present) { S().mouse = present; }
void Input::SetMouseActsAsTouch(bool on) { S().mouseAsTouch = on; }
void Input::SetGyroscope(std::shared_ptr<Gyroscope> gyro) { S().gyro = std::move(gyro); }
void Input::EnableTouchTracking() { S().tracking = true; }
bool Input::touchTrackingEnabled() { return S().tracking; }

void Input::MouseMove(const Vector2& p) { Push({Kind::MouseMove, p}); }
void Input::MouseButton(int button, bool down, const Vector2& p) { Push({down ? Kind::MouseDown : Kind::MouseUp, p, button}); }
void Input::TouchDown(const Vector2& p) { Push({Kind::TouchDown, p}); }
void Input::TouchMove(const Vector2& p) { Push({Kind::TouchMove, p}); }
void Input::TouchUp(const Vector2& p) { Push({Kind::TouchUp, p}); }
void Input::TouchCancel() { Push({Kind::TouchCancel}); }
void Input::KeyEvent(Key key, bool down) {
    // None is dropped here, so Update can index its key arrays with the key as it comes.
    if (key != Key::None) Push({down ? Kind::KeyDown : Kind::KeyUp, {}, 0, key});
}
void Input::TextInput(std::string_view utf8) { S().pendingText += utf8; }
void Input::FocusLost() { Push({Kind::FocusLost}); }

// Queued events, pending text and the gyroscope go too, and touch ids start again at 1.
void Input::Reset() { S() = State{}; }

void Input::Update(float now) {
    State& s = S();
    // Text fed since the last Update becomes readable for one frame; the clear then discards the
    // previous frame's text, which the swap moved into pendingText.
    s.typedText.swap(s.pendingText);
    s.pendingText.clear();
    for (auto& b : s.mouseButtons) b.down = b.up = false;
    for (auto& k : s.keys) k.down = k.up = false;
    TouchState& t = s.touch;
    t.wasPressedThisFrame = t.wasReleasedThisFrame = false;
    // touchChanged holds back further touch events this frame; the other three choose the phase at
    // the end.
    bool touchChanged = false, touchBegan = false, touchEnded = false, touchCanceled = false;
    std::array<bool, 3> mouseChanged{};
    std::array<bool, static_cast<int>(Key::Count)> keyChanged{};

    auto fingerDown = [&](const Vector2& p, bool fromMouse) {
        s.fingerDown = true;
        s.touchFromMouse = fromMouse;
        s.fingerPos = p;
        touchChanged = touchBegan = true;
    };
    auto fingerUp = [&](const Vector2& p) {
        s.fingerDown = false;
        s.fingerPos = p;
        touchChanged = touchEnded = true;
    };

    // Apply events in order; an event that would change a control a second time this frame waits
    // for the next frame, and so does every later event of that control (other controls go on).
    std::deque<Event> deferred;
    // The changed flags mean an event was already applied this frame; the blocked flags mean one
    // was put off. Later events of a blocked control must wait too, or they would overtake it.
    bool touchBlocked = false, allBlocked = false;
    std::array<bool, 3> mouseBlocked{};
    std::array<bool, static_cast<int>(Key::Count)> keyBlocked{};
    while (!s.queue.empty()) {
        const Event e = s.queue.front();
        s.queue.pop_front();
        const bool isButton = e.kind == Kind::MouseDown || e.kind == Kind::MouseUp;
        const bool mouseSwitch = isButton && e.button >= 0 && e.button < 3;
        // With the mouse acting as touch, a left button event belongs to two controls and waits if
        // either one is busy.
        const bool mouseTouch = s.mouseAsTouch && e.button == 0 && isButton;
        const bool touchSwitch = e.kind == Kind::TouchDown || e.kind == Kind::TouchUp || e.kind == Kind::TouchCancel || mouseTouch;
        const bool touchMove = e.kind == Kind::TouchMove || e.kind == Kind::MouseMove;
        const bool keySwitch = e.kind == Kind::KeyDown || e.kind == Kind::KeyUp;
        bool wait = allBlocked;
        // Down, up, down queued together take three frames: the first down applies now, the up in
        // the next frame, and the second down in the one after.
        if (touchSwitch && (touchBlocked || touchChanged)) wait = true;
        // A move after this frame's press or release belongs to the next frame.
        if (touchMove && (touchBlocked || touchChanged)) wait = true;
        if (mouseSwitch && (mouseBlocked[e.button] || mouseChanged[e.button])) wait = true;
        // Keeps the pointer from running ahead of a put-off left click when the mouse is not
        // acting as touch; otherwise touchBlocked already covers it.
        if (e.kind == Kind::MouseMove && mouseBlocked[0]) wait = true;
        if (keySwitch && (keyBlocked[static_cast<int>(e.key)] || keyChanged[static_cast<int>(e.key)])) wait = true;
        // Canceling now would hide a touch that began or ended this frame.
        if (e.kind == Kind::FocusLost && (touchChanged || touchBlocked)) wait = true;
        if (wait) {
            if (touchSwitch || touchMove) touchBlocked = true;
            if (mouseSwitch) mouseBlocked[e.button] = true;
            if (keySwitch) keyBlocked[static_cast<int>(e.key)] = true;
            // Everything queued after the focus loss waits, so a press made on return is not wiped
            // by the late release.
            if (e.kind == Kind::FocusLost) allBlocked = true;
            deferred.push_back(e);
            continue;
        }
        switch (e.kind) {
            case Kind::MouseMove:
                s.mousePos = e.pos;
                // Only a touch that the mouse began follows the mouse; a real finger is left
                // alone.
                if (s.mouseAsTouch && s.fingerDown && s.touchFromMouse) s.fingerPos = e.pos;
                break;
            case Kind::MouseDown:
            case Kind::MouseUp: {
                // Other buttons are ignored completely, without even moving the pointer.
                if (!mouseSwitch) break;
                const bool down = e.kind == Kind::MouseDown;
                s.mousePos = e.pos;
                ButtonState& b = s.mouseButtons[e.button];
                // A repeated press or release makes no edge and does not use up the button's one
                // change for this frame.
                if (b.pressed != down) {
                    b.pressed = down;
                    (down ? b.down : b.up) = true;
                    mouseChanged[e.button] = true;
                }
                if (s.mouseAsTouch && e.button == 0) {
                    // There is one primary touch: a press while a touch is held starts nothing,
                    // and only the source that began it can lift it.
                    if (down && !s.fingerDown) fingerDown(e.pos, true);
                    if (!down && s.fingerDown && s.touchFromMouse) fingerUp(e.pos);
                }
                break;
            }
            case Kind::TouchDown:
                if (!s.fingerDown) fingerDown(e.pos, false);
                break;
            case Kind::TouchMove:
                if (s.fingerDown && !s.touchFromMouse) s.fingerPos = e.pos;
                break;
            case Kind::TouchUp:
                if (s.fingerDown && !s.touchFromMouse) fingerUp(e.pos);
                break;
            case Kind::TouchCancel:
                // A cancel ends the touch whichever source began it.
                if (s.fingerDown) {
                    s.fingerDown = false;
                    touchChanged = touchCanceled = true;
                }
                break;
            case Kind::KeyDown:
            case Kind::KeyUp: {
                const int i = static_cast<int>(e.key);
                const bool down = e.kind == Kind::KeyDown;
                ButtonState& k = s.keys[i];
                // Auto-repeat sends more key-downs while a key is held; they stop here, so
                // GetKeyDown is true only on the first.
                if (k.pressed != down) {
                    k.pressed = down;
                    (down ? k.down : k.up) = true;
                    keyChanged[i] = true;
                }
                break;
            }
            case Kind::FocusLost:
                // The matching release events may go to another window, so each held control is
                // released here and shows an up edge.
                for (int i = 0; i < static_cast<int>(s.keys.size()); ++i)
                    if (s.keys[i].pressed) {
                        s.keys[i].pressed = false;
                        s.keys[i].up = true;
                    }
                for (auto& b : s.mouseButtons)
                    if (b.pressed) {
                        b.pressed = false;
                        b.up = true;
                    }
                if (s.fingerDown) {
                    s.fingerDown = false;
                    touchChanged = touchCanceled = true;
                }
                break;
        }
    }

    // The loop has emptied the queue, so the swap leaves just the put-off events, still in order
    // and ahead of anything fed later.
    s.queue.swap(deferred);

    // The primary touch for this frame.
    if (!s.touchscreen) {
        t = TouchState{};
        return;
    }
    // Began, ended and canceled exclude each other, because a second touch change is put off to a
    // later frame.
    if (touchBegan) {
        t.touchId = s.nextTouchId++;
        t.phase = TouchPhase::Began;
        t.position = t.startPosition = s.fingerPos;
        t.delta = Vector2(0.0f);
        t.isPressed = true;
        t.wasPressedThisFrame = true;
        t.startTime = now;
    } else if (touchEnded || touchCanceled) {
        t.phase = touchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
        // The last movement is included: from (100,50) to a release at (110,50) the delta is
        // (10,0). A cancel carries no position, so the last published one stays.
        t.delta = touchEnded ? s.fingerPos - s.lastFramePos : Vector2(0.0f);
        if (touchEnded) t.position = s.fingerPos;
        t.isPressed = false;
        t.wasReleasedThisFrame = true;
    } else if (s.fingerDown) {
        t.delta = s.fingerPos - s.lastFramePos;
        t.position = s.fingerPos;
        t.phase = (t.delta.x != 0.0f || t.delta.y != 0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    } else {
        // Comes the frame after an end or cancel; position and id still describe the finished
        // touch.
        t.phase = TouchPhase::None;
        t.delta = Vector2(0.0f);
    }
    // On a press this is the press point, so the first Moved delta starts from there.
    s.lastFramePos = s.fingerDown ? s.fingerPos : t.position;
}

}  // namespace engine
