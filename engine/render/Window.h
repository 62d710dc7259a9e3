#pragma once
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "eggfield";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
};

// The SDL window with its OpenGL 3.3 core context. Under SDL_VIDEODRIVER=offscreen the same
// code gets an EGL surface on Mesa's software renderer and no display is needed.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (with `error` set) when no window or no GL 3.3 context can be had.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void SwapBuffers();
    void SetVSync(bool on);
    // Whether the driver took a swap interval: presenting then waits for the display.
    bool vsyncActive() const { return vsyncActive_; }
    // The drawable's size in pixels (may differ from the window's size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // The display's refresh rate in hertz, 0 when unknown.
    float RefreshRate() const;
    SDL_Window* sdlWindow() const { return window_; }
    std::string rendererName() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    bool vsyncActive_ = false;
};

}  // namespace engine
