/*
 * Drains SDL's event queue once per Poll and passes the events on to the engine's input layer and
 * Screen. Mouse positions arrive in window points and finger positions as fractions of the window;
 * both are turned into drawable pixels with y running up before they are sent. Poll first brings
 * SDL's text input into line with what the game wants. A close request only sets a flag, which
 * main reads after Poll.
 */
#include "app/SdlEventPump.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace app {

namespace {

engine::Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the Android back key arrives as escape
            return engine::Key::Escape;
        case SDLK_LEFT: return engine::Key::LeftArrow;
        case SDLK_RIGHT: return engine::Key::RightArrow;
        case SDLK_UP: return engine::Key::UpArrow;
        case SDLK_DOWN: return engine::Key::DownArrow;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::Key::Enter;
        // Other keys are looked up by SDL's name for them, through the same function that reads
        // key names in scripts.
        default: return engine::KeyFromName(SDL_GetKeyName(code));
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, while the input layer gets left 0, right 1,
// middle 2. Poll drops the -1 of other buttons.
int ButtonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

SdlEventPump::SdlEventPump(engine::Window& window) : window_(window) {
    // SDL starts with text input on; no field has focus yet.
    SDL_StopTextInput();
}

// Window points to drawable pixels, flipped so y runs up from the bottom.
void SdlEventPump::ToPixels(float x, float y, float& px, float& py) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_.sdlWindow(), &ww, &wh);
    window_.DrawableSize(dw, dh);
    // On a high-density display the drawable is larger than the window. With a 540 x 960 window
    // and a 1080 x 1920 drawable, the point (100, 200) becomes (200, 1520). A window size of zero
    // falls back to a scale of 1, which avoids a division by zero.
    const float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.0f, sy = wh > 0 ? static_cast<float>(dh) / wh : 1.0f;
    px = x * sx;
    py = static_cast<float>(dh) - y * sy;
}

void SdlEventPump::Poll() {
    // SDL is called only when the wish changes. A field that gains focus during a step gets text
    // input at the next Poll.
    if (engine::Input::textInputWanted() != textInputOn_) {
        textInputOn_ = engine::Input::textInputWanted();
        if (textInputOn_) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        float px = 0, py = 0;
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    int w = 0, h = 0;
                    window_.DrawableSize(w, h);
                    // The size is asked from the window because the event carries window points,
                    // not pixels. An empty drawable is ignored, and Screen keeps its last size.
                    if (w > 0 && h > 0) engine::Screen::SetSize(w, h);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    engine::Input::FocusLost();
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
                ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), px, py);
                engine::Input::MouseMove({px, py});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL also makes mouse events out of touches; without this test one tap would
                // arrive both as a touch and as a click.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = ButtonOf(e.button.button);
                if (b < 0) break;
                ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
                engine::Input::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, {px, py});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int dw = 0, dh = 0;
                window_.DrawableSize(dw, dh);
                // A finger at (0.5, 0.25) on a 1080 x 1920 drawable lands at (540, 1440).
                const engine::Vector2 p(e.tfinger.x * dw, (1.0f - e.tfinger.y) * dh);
                // Only the first finger down is the primary touch.
                if (e.type == SDL_FINGERDOWN && primaryFinger_ < 0) {
                    primaryFinger_ = static_cast<long long>(e.tfinger.fingerId);
                    engine::Input::TouchDown(p);
                } else if (static_cast<long long>(e.tfinger.fingerId) == primaryFinger_) {
                    if (e.type == SDL_FINGERMOTION) {
                        engine::Input::TouchMove(p);
                    } else if (e.type == SDL_FINGERUP) {
                        engine::Input::TouchUp(p);
                        // Frees the slot for the next finger that goes down. A second finger
                        // already resting on the screen doesn't take over; its moves and its
                        // release match no primary finger and are ignored.
                        primaryFinger_ = -1;
                    }
                }
                break;
            }
            case SDL_TEXTINPUT:
                engine::Input::TextInput(e.text.text);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key makes SDL repeat the key-down event; dropping the repeats leaves one
                // press and one release.
                if (e.key.repeat) break;
                engine::Input::KeyEvent(KeyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
}

}  // namespace app
