#pragma once
// Internal to engine/physics.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {

// Bullet's tree broadphase, telling a listener of every tree box that is added, set or removed,
// whoever asks for it (the world's own calls and Bullet's step alike). Kept query candidates rely
// on it: nothing else changes a tree box, except the broadphase's own moves of a resting box into
// its fixed tree, which only shrink it to the object's exact bounds.
class TrackedBroadphase : public btDbvtBroadphase {
public:
    struct Listener {
        virtual void LeafAdded(btDbvtProxy* proxy) = 0;
        virtual void LeafSet(btDbvtProxy* proxy) = 0;
        virtual void LeafRemoving(btDbvtProxy* proxy) = 0;

    protected:
        ~Listener() = default;
    };

    explicit TrackedBroadphase(Listener* listener) : listener_(listener) {}
    void SetListener(Listener* listener) { listener_ = listener; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override {
        btBroadphaseProxy* proxy =
            btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
        if (listener_) listener_->LeafAdded(static_cast<btDbvtProxy*>(proxy));
        return proxy;
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (listener_) listener_->LeafRemoving(static_cast<btDbvtProxy*>(proxy));
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        if (listener_) listener_->LeafSet(static_cast<btDbvtProxy*>(proxy));
    }

private:
    Listener* listener_;
};

}  // namespace engine
