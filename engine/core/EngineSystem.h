#pragma once

namespace engine {

// A subsystem hooked into the frame loop (physics, input, audio, rendering...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}              // before anything else of a frame (input)
    virtual void OnFixedStep(float /*dt*/) {}   // after the components' FixedUpdate
    virtual void OnAfterUpdate() {}             // after Update, routines and delayed calls (animation)
    virtual void OnAfterLateUpdate() {}         // after LateUpdate (audio, visibility)
    virtual void OnRender() {}                  // end of frame, before destroys
    virtual void OnSceneUnload() {}             // before a scene is torn down
};

}  // namespace engine
