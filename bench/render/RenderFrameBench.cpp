// The renderer's cost per frame with a run's field of 300 obstacles in view: culling, sorting and
// shadow-caster gathering on the CPU (null back end), and the whole frame on software GL.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// A follow camera over a field of obstacles like a run's: three shared meshes, a few shared
// materials, about a third of the field in view and the rest around it.
void BuildField(Scene& scene, int inView) {
    Random::InitState(7);
    GameObject* camObj = scene.CreateGameObject("Camera");
    camObj->transform()->SetPosition({0, 14.1f, -14.1f});
    camObj->transform()->SetRotation(Quat::Euler(45, 0, 0));
    camObj->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->SetRotation(Quat::Euler(55, -35, 0));
    sun->AddComponent<Light>()->shadows = LightShadows::Hard;

    auto ground = scene.CreateGameObject("Ground");
    ground->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Plane(400, 400));
    ground->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Shader::Lit()));
    ground->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;

    const std::shared_ptr<Mesh> meshes[3] = {Primitives::Box(Vector3(1.5f)), Primitives::Cylinder(0.6f, 2.5f),
                                             Primitives::Cone(1.0f, 2.0f)};
    std::shared_ptr<Material> mats[4];
    for (int i = 0; i < 4; ++i) {
        mats[i] = std::make_shared<Material>(Shader::Lit());
        mats[i]->SetColor(Color(0.3f + 0.15f * i, 0.5f, 0.8f - 0.15f * i, 1));
    }
    // In view: the footprint of this camera is roughly 30 wide and 40 deep in front of it.
    for (int i = 0; i < inView * 3; ++i) {
        const bool visible = i < inView;
        const float x = visible ? Random::Range(-12.0f, 12.0f) : Random::Range(-70.0f, 70.0f);
        const float z = visible ? Random::Range(-4.0f, 30.0f) : Random::Range(40.0f, 110.0f) * (Random::value() < 0.5f ? 1 : -1);
        GameObject* go = scene.CreateGameObject("Obstacle");
        go->transform()->SetPosition({x, 1.0f, z});
        go->transform()->SetRotation(Quat::Euler(0, Random::Range(0.0f, 360.0f), 0));
        go->AddComponent<MeshFilter>()->SetSharedMesh(meshes[i % 3]);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(mats[i % 4]);
        // Some of them fading, as the obstacle fading leaves them.
        if (i % 25 == 0) r->material()->SetFloat("_Alpha", 0.3f);
    }
}

void BM_RenderFrameCpuSide(benchmark::State& state) {
    Graphics::ResetBackend();  // the null back end: everything but the drawing
    Screen::SetSize(540, 960);
    Engine engine;
    BuildField(engine.scene(), static_cast<int>(state.range(0)));
    auto& system = engine.AddSystem<RenderSystem>();
    system.OnRender();
    for (auto _ : state) system.OnRender();
    const auto& f = Graphics::backend().lastFrame();
    state.counters["draws"] = f.drawCalls;
    state.counters["shadowDraws"] = f.shadowDrawCalls;
    state.counters["triangles"] = f.triangles;
}
BENCHMARK(BM_RenderFrameCpuSide)->Arg(300)->Unit(benchmark::kMicrosecond);

// The same frame drawn on the GL back end (software GL with SDL_VIDEODRIVER=offscreen).
void BM_RenderFrameGL(benchmark::State& state) {
    Window window;
    WindowOptions o;
    o.vsync = false;
    std::string error;
    if (!window.Open(o, error)) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    Graphics::SetBackend(std::make_unique<GLRenderBackend>());
    {
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        Screen::SetSize(w, h);
        Engine engine;
        BuildField(engine.scene(), static_cast<int>(state.range(0)));
        auto& system = engine.AddSystem<RenderSystem>();
        system.OnRender();
        window.SwapBuffers();
        for (auto _ : state) {
            system.OnRender();
            window.SwapBuffers();
        }
        state.counters["triangles"] = Graphics::backend().lastFrame().triangles;
        state.counters["shadowTriangles"] = Graphics::backend().lastFrame().shadowTriangles;
    }
    Graphics::ResetBackend();
    window.Close();
}
BENCHMARK(BM_RenderFrameGL)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // As the program does: software GL is much faster with these thresholds.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
