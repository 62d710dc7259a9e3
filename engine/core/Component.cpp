/*
 * Passes a component's lookups to its GameObject and its timed calls and coroutines to the scene,
 * which does the actual scheduling. Most calls here follow gameObject_ unchecked, so they need a
 * component that is attached to an object, and the timed ones also need that object to have a
 * scene.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
Scene* Component::scene() const { return gameObject_->scene(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    // The scene hears only of real changes, so repeated calls with the same value cost nothing.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_) gameObject_->TouchTree();
    if (scene()) scene()->OnComponentEnabledChanged(this);
}

// Runs only where a class does not override it, or when an override calls the base. Such a call
// from an override would mark the class's method as undefined, so overrides should leave it out.
void Component::Update() { noUpdate_ = true; }
void Component::LateUpdate() { noLateUpdate_ = true; }
void Component::FixedUpdate() { noFixedUpdate_ = true; }
void Component::OnTriggerStay(Collider&) { noTriggerStay_ = true; }
void Component::OnCollisionStay(const Collision&) { noCollisionStay_ = true; }

// The rate of -1 marks a call that does not repeat.
void Component::Invoke(std::string_view method, float delay) { scene()->ScheduleInvoke(this, method, delay, -1.0f); }
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    scene()->ScheduleInvoke(this, method, delay, rate);
}
void Component::CancelInvoke() { scene()->CancelInvokes(this, {}, true); }
void Component::CancelInvoke(std::string_view method) { scene()->CancelInvokes(this, method, false); }
bool Component::IsInvoking() const { return scene()->HasInvoke(this, {}, true); }
bool Component::IsInvoking(std::string_view method) const { return scene()->HasInvoke(this, method, false); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return RoutineHandle(scene()->StartRoutine(this, std::move(routine)));
}
void Component::StopCoroutine(const RoutineHandle& handle) {
    // A handle whose routine is gone, or one that belongs to another component, is ignored.
    if (auto s = handle.lock(); s && s->owner == this) scene()->StopRoutine(s);
}
void Component::StopAllCoroutines() { scene()->StopRoutines(this); }

std::string Component::GetTypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates with malloc, so its result is released with free, after the copy
    // into name; free accepts null when demangling failed.
    std::free(demangled);
    // Keeps what follows the last "::", so engine::Collider becomes Collider.
    if (const auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace engine
