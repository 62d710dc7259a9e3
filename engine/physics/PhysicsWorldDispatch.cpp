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
    Rigidbody* selfBody = self->proxy_->attached;
    Rigidbody* otherBody = other->proxy_->attached;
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
    GameObject* go = self->gameObject();
    DeliverTo(go, events[index], *other, collision);
    if (selfBody && selfBody->gameObject() != go && !events[index].cancelled)
        DeliverTo(selfBody->gameObject(), events[index], *other, collision);
}

void PhysicsWorld::Impl::Dispatch() {
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].cancelled) continue;
        DispatchSide(i, events[i].a, events[i].b, false);
        if (events[i].cancelled) continue;
        DispatchSide(i, events[i].b, events[i].a, true);
    }
}
}  // namespace engine
