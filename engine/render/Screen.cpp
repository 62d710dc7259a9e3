/*
 * Holds the screen's size, dpi and full-screen flag in file-local variables, so the whole program
 * shares one screen.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int g_width = 540;
int g_height = 960;
float g_dpi = 96.0f;
bool g_fullScreen = false;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int width, int height) {
    // Zero and negative sizes become 1, so 0 x -5 is stored as 1 x 1.
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}
float Screen::dpi() { return g_dpi; }
void Screen::SetDpi(float dpi) { g_dpi = dpi; }
bool Screen::fullScreen() { return g_fullScreen; }
void Screen::SetFullScreenFlag(bool on) { g_fullScreen = on; }

}  // namespace engine
