/*
 * Holds the frame-rate target and vsync count in process-wide variables; the setters store any
 * value unchecked and do nothing else.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {
int g_targetFrameRate = -1;
int g_vSyncCount = 1;
}  // namespace

std::string Application::version() { return "1.0.0"; }
int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { g_targetFrameRate = fps; }
int Application::vSyncCount() { return g_vSyncCount; }
void Application::SetVSyncCount(int count) { g_vSyncCount = count; }

}  // namespace engine
