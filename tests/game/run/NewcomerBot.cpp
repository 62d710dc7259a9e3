#include "tests/game/run/NewcomerBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/run/GameSessionManager.h"
#include "game/run/SmoothSwipeRotation.h"
#include "game/run/TriggerScore.h"

namespace {
constexpr double kReaction = 0.25;      // seconds between two looks at the screen
constexpr int kSwipeFrames = 8;         // a quick flick of the thumb
constexpr float kLargestFlick = 24.0f;  // degrees one flick asks for, well within the screen's width
constexpr float kLookAhead = 18.0f;     // world units of way that should be clear
constexpr float kClearance = 0.3f;      // kept between the egg's side and an obstacle
constexpr float kShortfall = 20.0f;     // degrees off the wanted way worth one unit of clear way
constexpr float kSteady = 0.5f;         // and the weight of leaving the way already asked for
constexpr float kTurnTime = 0.33f;      // how long the egg takes to come round, as a player learns it
constexpr double kSettled = 0.8;        // seconds after a flick when the egg runs where it was sent
constexpr float kRad2Deg = 57.29578f;

float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }
}  // namespace

NewcomerBot::NewcomerBot(RunTestScene& scene) : s_(scene) {
    if (engine::GameObject* cam = s_.Find("MainCamera")) camera_ = cam->GetComponent<engine::Camera>();
    rig_ = s_.Find("PlayerRig");
}

bool NewcomerBot::InSight(const engine::Vector3& p) const {
    const engine::Vector3 v = camera_->WorldToViewportPoint(p);
    return v.z > camera_->nearClipPlane && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

std::vector<engine::Vector3> NewcomerBot::YolkInSight() const {
    std::vector<engine::Vector3> out;
    for (game::TriggerScore* t : s_.engine.scene().FindObjectsOfType<game::TriggerScore>(false)) {
        const engine::Vector3 p = t->transform()->position() + engine::Vector3(0.0f, 0.2f, 0.0f);
        if (InSight(p)) out.push_back(p);
    }
    return out;
}

std::vector<engine::Bounds> NewcomerBot::ObstaclesInSight() const {
    std::vector<engine::Bounds> out;
    const int obstacle = engine::LayerMask::NameToLayer("Obstacle");
    for (engine::Collider* c : s_.engine.scene().FindObjectsOfType<engine::Collider>(false)) {
        if (c->isTrigger() || !c->enabled() || c->gameObject()->layer() != obstacle) continue;
        const engine::Bounds b = c->bounds();
        if (camera_->IsInView(b)) out.push_back(b);
    }
    return out;
}

float NewcomerBot::FreeDistance(float headingDegrees, const std::vector<engine::Bounds>& obstacles) const {
    // The egg's width as drawn, seen from above: it grows during a run.
    float radius = 0.5f;
    if (engine::GameObject* egg = s_.Find("EggBody"))
        if (auto* r = egg->GetComponent<engine::Renderer>()) radius = std::min(r->bounds().extents.x, r->bounds().extents.z);
    radius += kClearance;
    // The egg comes round smoothly towards where it is sent: follow that curve ahead.
    const engine::Transform* rig = rig_->transform();
    engine::Vector3 p = rig->position();
    float yaw = rig->eulerAngles().y, velocity = yawVelocity_;
    const float dt = 1.0f / 30.0f, step = std::max(speed_, 3.0f) * dt;
    for (float travelled = 0.0f; travelled < kLookAhead; travelled += step) {
        yaw = engine::Mathf::SmoothDampAngle(yaw, headingDegrees, velocity, kTurnTime, dt);
        p += engine::Vector3(std::sin(yaw / kRad2Deg), 0.0f, std::cos(yaw / kRad2Deg)) * step;
        for (const engine::Bounds& b : obstacles) {
            const engine::Vector3 mn = b.min(), mx = b.max();
            if (p.x > mn.x - radius && p.x < mx.x + radius && p.z > mn.z - radius && p.z < mx.z + radius) return travelled;
        }
    }
    return kLookAhead;
}

float NewcomerBot::ClearHeading(float wanted, float keep, const std::vector<engine::Bounds>& obstacles) const {
    const float yaw = rig_->transform()->eulerAngles().y;
    float best = wanted, bestCost = 1e9f;
    auto consider = [&](float offset) {
        const float shortfall = kLookAhead - FreeDistance(yaw + offset, obstacles);
        const float cost = std::fabs(offset - wanted) + kSteady * std::fabs(offset - keep) + kShortfall * shortfall;
        if (cost < bestCost) bestCost = cost, best = offset;
    };
    consider(wanted);
    for (float offset = -60.0f; offset <= 60.0f; offset += 5.0f) consider(offset);
    return best;
}

void NewcomerBot::Look() {
    const double now = s_.Now();
    nextLook_ = now + kReaction;
    const engine::Transform* rig = rig_->transform();
    const float yaw = rig->eulerAngles().y;
    // A while after its last flick the egg runs where it was sent: that is what the bot goes by.
    if (now - lastSwipeEnd_ > kSettled) believedTarget_ = yaw;
    const float keep = Wrap(believedTarget_ - yaw);

    // The nearest yolk ahead on the screen, else on as asked.
    float wanted = keep, nearest = 1e9f;
    for (const engine::Vector3& p : YolkInSight()) {
        const engine::Vector3 rel = glm::inverse(rig->rotation()) * (p - rig->position());
        if (rel.z <= 0.5f) continue;  // passed by
        const float d = std::sqrt(rel.x * rel.x + rel.z * rel.z);
        if (d < nearest) nearest = d, wanted = std::atan2(rel.x, rel.z) * kRad2Deg;
    }
    const float heading = ClearHeading(std::clamp(wanted, -60.0f, 60.0f), keep, ObstaclesInSight());
    const float turn = std::clamp(Wrap(yaw + heading - believedTarget_), -kLargestFlick, kLargestFlick);
    if (std::fabs(turn) < 1.5f) return;
    const float pixels = turn / game::SmoothSwipeRotation::kDegreesPerPixel;
    const engine::Vector2 thumb = Thumb();
    swipe_ = Swipe{thumb - engine::Vector2(pixels * 0.5f, 0.0f), thumb + engine::Vector2(pixels * 0.5f, 0.0f), kSwipeFrames, 0};
    swiping_ = true;
    believedTarget_ += turn;
    ++result_.swipes;
}

engine::Vector2 NewcomerBot::Thumb() {
    // Low in the middle of the screen, clear of the run's panels and buttons.
    return engine::Vector2(0.5f * static_cast<float>(engine::Screen::width()), 0.3f * static_cast<float>(engine::Screen::height()));
}

void NewcomerBot::StepSwipe() {
    if (!swiping_) return;
    if (swipe_.done == 0) {
        engine::Input::TouchDown(swipe_.from);
    } else if (swipe_.done <= swipe_.frames) {
        const float t = static_cast<float>(swipe_.done) / static_cast<float>(swipe_.frames);
        engine::Input::TouchMove(swipe_.from + (swipe_.to - swipe_.from) * t);
    } else {
        engine::Input::TouchUp(swipe_.to);
        swiping_ = false;
        lastSwipeEnd_ = s_.Now();
        return;
    }
    ++swipe_.done;
}

void NewcomerBot::CountSeen(const engine::Vector3& p) {
    // Yolk lies still: a pick-up seen again stands where it stood.
    for (const engine::Vector3& q : seenYolk_)
        if (glm::length(q - p) < 0.5f) return;
    seenYolk_.push_back(p);
}

NewcomerBot::RunResult NewcomerBot::PlayRun(double limitSeconds) {
    result_ = RunResult{};
    seenYolk_.clear();
    if (!s_.TapObject("StartButton")) return result_;
    const double start = s_.Now();
    bool wasRunning = false;
    for (int frame = 0; frame < 60 * (limitSeconds + 30.0); ++frame) {
        const bool running = s_.session().GetIsRunning();
        if (wasRunning && !running) {
            result_.ended = true;
            break;
        }
        if (running && !wasRunning) believedTarget_ = rig_->transform()->eulerAngles().y;
        wasRunning = running;
        if (s_.Now() - start > limitSeconds) break;
        const bool paused = engine::Time::timeScale() == 0.0f;
        if (!swiping_ && paused && (s_.Shown("SwipeTutorialPanel") || s_.Shown("SecondTutorialPanel"))) {
            // A hint stops the game until a touch: the newcomer does as it says.
            swipe_ = Swipe{Thumb(), Thumb(), 2, 0};
            swiping_ = true;
        } else if (!swiping_ && running && !paused && s_.Now() >= nextLook_) {
            Look();
        }
        for (const engine::Vector3& p : YolkInSight()) CountSeen(p);
        StepSwipe();
        const engine::Vector3 before = rig_->transform()->position();
        const float yawBefore = rig_->transform()->eulerAngles().y;
        s_.Frame();
        // What the eye reads from one frame to the next: how fast the egg goes and turns.
        if (const float dt = engine::Time::deltaTime(); dt > 0.0f) {
            const engine::Vector3 moved = rig_->transform()->position() - before;
            speed_ = std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt;
            yawVelocity_ = Wrap(rig_->transform()->eulerAngles().y - yawBefore) / dt;
        }
    }
    if (swiping_) {
        engine::Input::TouchUp(swipe_.to);
        swiping_ = false;
    }
    result_.score = s_.session().GetCurrentScore();
    result_.seconds = s_.Now() - start;
    result_.yolkInSight = static_cast<int>(seenYolk_.size());
    return result_;
}

bool NewcomerBot::BackToMenu() {
    auto framesUntil = [&](auto done, double seconds) {
        for (int f = 0; f < seconds * 60 && !done(); ++f) s_.Frame();
        return done();
    };
    const char* ends[] = {"ButtonOpenHighScorePanel", "ButtonOnPlayAgainClicked", "GamePlayAgainButton"};
    auto endShown = [&] {
        return std::any_of(std::begin(ends), std::end(ends), [&](const char* n) { return s_.Shown(n); });
    };
    if (!framesUntil(endShown, 8.0)) return false;
    if (s_.Shown("ButtonOpenHighScorePanel")) {
        s_.TapObject("ButtonOpenHighScorePanel");
        framesUntil([&] { return s_.Shown("ButtonOnPlayAgainClicked"); }, 3.0);
    }
    if (!s_.TapObject("ButtonOnPlayAgainClicked") && !s_.TapObject("GamePlayAgainButton")) return false;
    return framesUntil(
        [&] {
            // A rating prompt after a hatch: the newcomer gives it a few stars and goes on.
            if (s_.Shown("RatingStar3")) {
                s_.TapObject("RatingStar3");
                s_.TapObject("RatingContinueButton");
            }
            return s_.Shown("StartButton");
        },
        20.0);
}
