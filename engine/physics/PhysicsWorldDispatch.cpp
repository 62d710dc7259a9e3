#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::Deliver(Component* comp, const Event& e, Collider& other, const Collision& collision) {
    if (e.trigger) {
        switch (e.kind) {
            case EventKind::Enter: comp->OnTriggerEnter(other); break;
            case EventKind::Stay: comp->OnTriggerStay(other); break;
            case EventKind::Exit: comp->OnTriggerExit(other); break;
        }
    } else {
        switch (e.kind) {
            case EventKind::Enter: comp->OnCollisionEnter(collision); break;
            case EventKind::Stay: comp->OnCollisionStay(collision); break;
            case EventKind::Exit: comp->OnCollisionExit(collision); break;
        }
    }
}

bool PhysicsWorld::Impl::FindNoStayCallback(const GameObject* go, bool trigger, StayQuiet& mark) {
    for (const auto& comp : go->components())
        if (comp->IsAlive() && comp->isActiveAndEnabled() && !comp->IgnoresStay(trigger)) return false;
    mark.Note(go);
    return true;
}

void PhysicsWorld::Impl::DeliverTo(GameObject* go, const Event& e, Collider& other, const Collision& collision) {
    const auto& comps = go->components();
    for (std::size_t k = 0; k < comps.size(); ++k) {
        if (e.cancelled) return;
        Component* comp = comps[k].get();
        if (!comp->IsAlive() || !comp->isActiveAndEnabled()) continue;
        if (e.kind == EventKind::Stay && comp->IgnoresStay(e.trigger)) continue;
        Guarded([&] { Deliver(comp, e, other, collision); });
    }
}

void PhysicsWorld::Impl::DispatchSide(std::size_t index, Collider* self, Collider* other, bool flip) {
    const Event& e = events[index];
    ColliderProxy& proxy = *self->proxy_;
    Rigidbody* selfBody = proxy.attached;
    Rigidbody* otherBody = other->proxy_->attached;
    GameObject* go = self->gameObject();
    GameObject* bodyObject = selfBody && selfBody->gameObject() != go ? selfBody->gameObject() : nullptr;
    // Most touching pairs only stay, and most objects have no stay callback: skip their walks.
    // Each object is asked just before its walk would begin, as a callback before may enable one.
    const bool stay = e.kind == EventKind::Stay, trigger = e.trigger;
    const int kind = trigger ? 0 : 1;
    if (stay && NoStayCallbackOnSide(self, trigger)) return;
    Collision collision;
    if (!e.trigger) {
        collision.collider = other;
        collision.gameObject = other->gameObject();
        collision.rigidbody = otherBody;
        collision.transform = otherBody ? otherBody->transform() : other->transform();
        const ContactPoint* begin = pairContacts.data() + e.first;
        if (!flip) {
            collision.contacts = std::span<const ContactPoint>(begin, e.count);
        } else {
            flipped.clear();
            for (std::uint32_t k = 0; k < e.count; ++k)
                flipped.push_back({begin[k].point, -begin[k].normal, begin[k].separation, self, other});
            collision.contacts = std::span<const ContactPoint>(flipped.data(), flipped.size());
        }
    }
    if (!stay || !NoStayCallback(go, trigger, proxy.quietSelf[kind])) DeliverTo(go, events[index], *other, collision);
    // The collider may have left the world in that walk (its proxy with it): then it is cancelled.
    if (bodyObject && !events[index].cancelled &&
        (!stay || !NoStayCallback(bodyObject, trigger, proxy.quietBody[kind])))
        DeliverTo(bodyObject, events[index], *other, collision);
}

void PhysicsWorld::Impl::Dispatch() {
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].cancelled) continue;
        // Neither side would be called: nothing happens in between, so both are asked at once. A pair
        // found so before, with no enable and no resolve since, is passed over without asking.
        if (events[i].kind == EventKind::Stay) {
            const QuietMark now{GameObject::componentEnablesAnywhere(), resolves};
            if (events[i].quiet == now) continue;
            if (NoStayCallbackOnSide(events[i].a, events[i].trigger) && NoStayCallbackOnSide(events[i].b, events[i].trigger)) {
                if (!pairsEdited) pairs[events[i].pair].quiet = now;
                continue;
            }
        }
        DispatchSide(i, events[i].a, events[i].b, false);
        if (events[i].cancelled) continue;
        DispatchSide(i, events[i].b, events[i].a, true);
    }
}
}  // namespace engine
