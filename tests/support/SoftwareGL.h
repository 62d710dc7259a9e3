#pragma once
#include <memory>
#include <string>

#include "engine/render/GLRenderBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"

namespace testsupport {

// A window of the given size with GL as the render back end, for as long as this lives. A machine
// that cannot open a window leaves windowOpen() false (the test skips); a window whose GL cannot
// run the renderer leaves ready() false (the test fails).
class SoftwareGL {
public:
    SoftwareGL(int width, int height) {
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.resizable = false;
        if (!window_.Open(options, error_)) return;
        windowOpen_ = true;
        auto backend = std::make_unique<engine::GLRenderBackend>();
        if (!backend->ok()) {
            error_ = backend->error();
            return;
        }
        engine::Graphics::SetBackend(std::move(backend));
        ready_ = true;
    }
    ~SoftwareGL() {
        if (ready_) engine::Graphics::ResetBackend();
        window_.Close();
    }
    SoftwareGL(const SoftwareGL&) = delete;
    SoftwareGL& operator=(const SoftwareGL&) = delete;

    bool windowOpen() const { return windowOpen_; }
    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

private:
    engine::Window window_;
    std::string error_;
    bool windowOpen_ = false;
    bool ready_ = false;
};

}  // namespace testsupport
