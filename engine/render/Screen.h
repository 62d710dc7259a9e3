#pragma once

namespace engine {

// The size of the screen (the window's drawable, or the fixed headless size) in pixels.
// The program sets it from the window every frame; tests set it directly.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
    static float dpi();
    static void SetDpi(float dpi);
    static bool fullScreen();
    static void SetFullScreenFlag(bool on);
};

}  // namespace engine
