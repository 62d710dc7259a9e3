#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/QuickTouch.h"
#include "engine/physics/SortRuns.h"

namespace engine {

namespace {

bool LayersCollide(int a, int b) { return (Physics::GetLayerCollisionMask(a) & (1 << b)) != 0; }

}  // namespace

Rigidbody* PhysicsWorld::Impl::RigidbodyOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObjectTag) return static_cast<const BodyProxy*>(o->getUserPointer())->rigidbody;
    if (o->getUserIndex() == kColliderObjectTag) return static_cast<const ColliderProxy*>(o->getUserPointer())->attached;
    return nullptr;
}

struct PhysicsWorld::Impl::ContactCollector : btManifoldResult {
    ContactCollector(Impl& impl, const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                     const btCollisionObject* mine)
        : btManifoldResult(w0, w1), impl(impl), mine(mine) {}
    void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth) override {
        if (depth > kContactOffset) return;
        // As in Bullet's own contact test: A is the manifold's first body, the normal points from B to A.
        const bool swapped = m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        const btCollisionObjectWrapper* wa = swapped ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* wb = swapped ? m_body0Wrap : m_body1Wrap;
        const bool mineIsA = wa->getCollisionObject() == mine;
        Collider* me = ColliderOfShape((mineIsA ? wa : wb)->getCollisionShape());
        Collider* other = ColliderOfShape((mineIsA ? wb : wa)->getCollisionShape());
        const btVector3 normal = mineIsA ? normalOnBInWorld : -normalOnBInWorld;
        const btVector3 point = pointInWorld + normalOnBInWorld * (depth * 0.5f);
        impl.AddContact(me, other, FromBt(point), FromBt(normal), depth);
    }
    Impl& impl;
    const btCollisionObject* mine;
};

struct PhysicsWorld::Impl::LeafVisitor : btDbvt::ICollide {
    LeafVisitor(Impl& impl, btCollisionObject* obj) : impl(impl), obj(obj) {}
    void Process(const btDbvtNode* leaf) override {
        impl.Narrow(obj, static_cast<btBroadphaseProxy*>(leaf->data));
    }
    Impl& impl;
    btCollisionObject* obj;
};

void PhysicsWorld::Impl::Query(btCollisionObject* obj) {
    queryFirstFound = found.size();
    btVector3 mn, mx;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), mn, mx);
    const btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
    LeafVisitor visitor(*this, obj);
    for (btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, stack, visitor);
}

void PhysicsWorld::Impl::Narrow(btCollisionObject* obj, btBroadphaseProxy* proxy) {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == obj) return;
    if (mode == QueryMode::Contacts) {
        const btBroadphaseProxy* mine = obj->getBroadphaseHandle();
        if (!(mine->m_collisionFilterGroup & proxy->m_collisionFilterMask) ||
            !(proxy->m_collisionFilterGroup & mine->m_collisionFilterMask))
            return;
        Rigidbody* ra = RigidbodyOfObject(obj);
        Rigidbody* rb = RigidbodyOfObject(other);
        if (ra == rb) return;  // two static colliders never report, nor two parts of one body
    } else {
        if (!(proxy->m_collisionFilterGroup & overlapMask)) return;
        if (!overlapTriggers && !other->hasContactResponse()) return;
    }
    // Triggers and overlap queries only ask whether two shapes touch: GJK answers that without
    // the penetration depth and contact points that the full algorithm works out.
    if (mode == QueryMode::Overlap || !obj->hasContactResponse() || !other->hasContactResponse()) {
        const int touching = ConvexTouching(obj, other, mode == QueryMode::Contacts ? ProofFor(obj, other) : nullptr);
        if (touching >= 0) {
            if (touching) AddContact(ColliderOfShape(obj->getCollisionShape()), ColliderOfShape(other->getCollisionShape()),
                                     Vector3(0.0f), Vector3(0.0f), 0.0f, false);
            return;
        }
    }
    Collide(obj, other);
}

void PhysicsWorld::Impl::Collide(btCollisionObject* obj, btCollisionObject* other) {
    const btCollisionShape* sa = obj->getCollisionShape();
    const btCollisionShape* sb = other->getCollisionShape();
    if (sa->isConvex() && sb->isConvex() &&
        BoundsApart(static_cast<const btConvexShape*>(sa), obj->getWorldTransform(), static_cast<const btConvexShape*>(sb),
                    other->getWorldTransform(), kContactOffset))
        return;
    btCollisionObjectWrapper w0(nullptr, obj->getCollisionShape(), obj, obj->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, other->getCollisionShape(), other, other->getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return;
    ContactCollector result(*this, &w0, &w1, obj);
    algorithm->processCollision(&w0, &w1, world.getDispatchInfo(), &result);
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
}


// 1 when two convex objects touch, 0 when they are apart, -1 when this test cannot tell (a
// compound shape, or GJK failed) and the full algorithm must decide.
int PhysicsWorld::Impl::ConvexTouching(const btCollisionObject* a, const btCollisionObject* b, TouchProof* proof) {
    const btCollisionShape* sa = a->getCollisionShape();
    const btCollisionShape* sb = b->getCollisionShape();
    if (!sa->isConvex() || !sb->isConvex()) return -1;
    const auto* ca = static_cast<const btConvexShape*>(sa);
    const auto* cb = static_cast<const btConvexShape*>(sb);
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    if (proof) {
        switch (QuickTouchAgain(ca, ta, cb, tb, kContactOffset, *proof)) {
        case QuickTouchResult::Apart: return 0;
        case QuickTouchResult::Touching: return 1;
        case QuickTouchResult::Unknown: break;
        }
    }
    switch (QuickTouch(ca, ta, cb, tb, kContactOffset, proof)) {
    case QuickTouchResult::Apart: return 0;
    case QuickTouchResult::Touching: return 1;
    case QuickTouchResult::Unknown: break;
    }
    if (proof) proof->kind = TouchProof::Kind::None;
    btGjkEpaSolver2::sResults res;
    if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), res))
        return res.distance - (ca->getMargin() + cb->getMargin()) <= kContactOffset ? 1 : 0;
    return res.status == btGjkEpaSolver2::sResults::Penetrating ? 1 : -1;
}

void PhysicsWorld::Impl::AddContact(Collider* me, Collider* other, const Vector3& point, const Vector3& normal, float depth,
                bool withPoint) {
    if (mode == QueryMode::Overlap) {
        if (!other || !(overlapMask & (1 << LayerOf(other)))) return;
        if (!overlapTriggers && other->isTrigger()) return;
        if (std::find(overlapOut.begin(), overlapOut.end(), other) == overlapOut.end()) overlapOut.push_back(other);
        return;
    }
    if (!me || !other || me == other) return;
    // A body's group and mask are those of all its colliders: filter each collider pair again.
    if (!LayersCollide(LayerOf(me), LayerOf(other))) return;
    const std::uint64_t km = me->GetInstanceID(), ko = other->GetInstanceID();
    const bool meFirst = km < ko;
    Collider* a = meFirst ? me : other;
    Collider* b = meFirst ? other : me;
    // Points of one pair from one query go together; another query's find of it is a find of its own,
    // which adds nothing.
    if (found.size() == queryFirstFound || found.back().a != a || found.back().b != b) {
        found.push_back({a, b, meFirst ? km : ko, meFirst ? ko : km, static_cast<std::uint32_t>(foundContacts.size()), 0,
                         static_cast<std::uint32_t>(found.size()), IsTriggerPair(a, b)});
    }
    Found& f = found.back();
    if (!withPoint || f.count >= kMaxContactsPerPair) return;
    foundContacts.push_back({point, meFirst ? normal : -normal, depth, a, b});
    ++f.count;
}

void PhysicsWorld::Impl::ComputeContacts() {
    mode = QueryMode::Contacts;
    found.clear();
    foundContacts.clear();
    // In registration order, as a walk over every collider would meet them.
    std::sort(toTest.begin(), toTest.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->ownIndex < b->ownIndex; });
    for (ColliderProxy* p : toTest) {
        p->queuedForTest = false;
        if (!p->needsTest) continue;
        p->needsTest = false;
        const bool everyStep = p->testedStep == step - 1;
        p->testedStep = step;
        if (p->role == ProxyRole::Solid) {
            if (BodyProxy* b = BodyOf(p->attached)) b->needsTest = true;
        } else if (p->inWorld) {
            if (keepQueryCandidates && (everyStep || p->queryMemo.valid))
                QueryKept(p);
            else
                Query(p->object.get());
        }
    }
    for (BodyProxy* b : bodies) {
        if (!b->needsTest) continue;
        b->needsTest = false;
        if (!b->inWorld) continue;
        b->testedStep = step;
        for (Collider* c : b->solids) c->proxy_->testedStep = step;
        if (!b->solids.empty()) Query(b->body.get());
    }
    toTest.clear();
    SortFound();
    MergePairs();
}

// Sorted through small keys: the finds themselves stay where they are. Kept candidates come in
// pair order, so the keys are mostly a few sorted runs.
void PhysicsWorld::Impl::SortFound() {
    foundOrder.clear();
    for (const Found& f : found) foundOrder.push_back({f.ka, f.kb, f.order});
    SortRuns(
        foundOrder,
        [](const FoundKey& x, const FoundKey& y) {
            if (x.ka != y.ka) return x.ka < y.ka;
            if (x.kb != y.kb) return x.kb < y.kb;
            return x.index < y.index;
        },
        runStarts, mergeScratch);
}

// Most steps find again just the pairs that they had, of the same kind and with no contact points,
// and end none: then the list stands as it is, and only its stay events are written. When every
// pair is known to have no stay callback since the last enable or resolve anywhere, there is none
// to write: nothing runs before the dispatch that could call one.
bool PhysicsWorld::Impl::MergeUnchanged() {
    const std::size_t oldCount = pairs.size(), foundCount = foundOrder.size();
    const Pair* old = pairs.data();
    const FoundKey* keys = foundOrder.data();
    const QuietMark now{GameObject::componentEnablesAnywhere(), resolves};
    bool quiet = true;
    std::size_t j = 0;
    for (std::size_t i = 0; i < oldCount; ++i) {
        const Pair& p = old[i];
        if (j < foundCount && keys[j].ka == p.ka && keys[j].kb == p.kb) {
            const Found& f = found[keys[j].index];
            if (f.trigger != p.trigger || f.count != 0 || p.count != 0) return false;
            do ++j;  // later finds of a pair add nothing
            while (j < foundCount && keys[j].ka == p.ka && keys[j].kb == p.kb);
        } else if (p.a->proxy_->testedStep == step || p.b->proxy_->testedStep == step) {
            return false;  // it ends
        }
        quiet = quiet && p.quiet == now;
    }
    if (j < foundCount) return false;  // a new pair
    events.clear();
    if (!quiet)
        for (std::size_t i = 0; i < oldCount; ++i) {
            const Pair& p = old[i];
            events.push_back({p.a, p.b, EventKind::Stay, p.trigger, false, p.first, p.count, static_cast<std::uint32_t>(i), p.quiet});
        }
    pairsEdited = false;
    return true;
}

void PhysicsWorld::Impl::MergePairs() {
    if (mergeUnchangedSteps && MergeUnchanged()) return;
    newPairs.clear();
    newContacts.clear();
    events.clear();
    const std::size_t oldCount = pairs.size();
    const std::size_t foundCount = foundOrder.size();
    // Each old pair and each find makes one pair and one event at most: with room for all of them
    // from the start, nothing moves while the lists grow.
    newPairs.reserve(oldCount + foundCount);
    events.reserve(oldCount + foundCount);
    newContacts.reserve(pairContacts.size() + foundContacts.size());
    // Neither list changes in the loop: read them through plain pointers.
    const Pair* old = pairs.data();
    const FoundKey* keys = foundOrder.data();
    const auto keep = [&](Collider* a, Collider* b, std::uint64_t ka, std::uint64_t kb, bool trigger,
                          const ContactPoint* contacts, std::uint32_t count, EventKind kind,
                          QuietMark quiet) __attribute__((always_inline)) {
        const auto first = static_cast<std::uint32_t>(newContacts.size());
        if (count > 0) newContacts.insert(newContacts.end(), contacts, contacts + count);
        events.push_back({a, b, kind, trigger, false, first, count, static_cast<std::uint32_t>(newPairs.size()), quiet});
        newPairs.push_back({a, b, ka, kb, trigger, first, count, quiet});
    };
    std::size_t i = 0, j = 0;
    while (i < oldCount || j < foundCount) {
        // Later finds of a pair that another query found first add nothing.
        if (j < foundCount && j > 0 && keys[j].ka == keys[j - 1].ka && keys[j].kb == keys[j - 1].kb) {
            ++j;
            continue;
        }
        // Below zero: the old pair comes first; above: the find; zero: the same pair.
        const int order = i == oldCount     ? 1
                          : j == foundCount ? -1
                          : old[i].ka != keys[j].ka ? (old[i].ka < keys[j].ka ? -1 : 1)
                          : old[i].kb != keys[j].kb ? (old[i].kb < keys[j].kb ? -1 : 1)
                                                    : 0;
        if (order < 0) {
            const Pair& p = old[i++];
            if (p.a->proxy_->testedStep == step || p.b->proxy_->testedStep == step)
                events.push_back({p.a, p.b, EventKind::Exit, p.trigger, false, 0, 0, 0, {}});
            else
                keep(p.a, p.b, p.ka, p.kb, p.trigger, pairContacts.data() + p.first, p.count, EventKind::Stay, p.quiet);
        } else if (order > 0) {
            const Found& f = found[keys[j++].index];
            keep(f.a, f.b, f.ka, f.kb, f.trigger, foundContacts.data() + f.first, f.count, EventKind::Enter, {});
        } else {
            const Pair& p = old[i++];
            const Found& f = found[keys[j++].index];
            const bool sameKind = p.trigger == f.trigger;
            if (!sameKind) events.push_back({p.a, p.b, EventKind::Exit, p.trigger, false, 0, 0, 0, {}});
            keep(f.a, f.b, f.ka, f.kb, f.trigger, foundContacts.data() + f.first, f.count,
                 sameKind ? EventKind::Stay : EventKind::Enter, sameKind ? p.quiet : QuietMark{});
        }
    }
    pairsEdited = false;
    pairs.swap(newPairs);
    pairContacts.swap(newContacts);
}

void PhysicsWorld::Impl::ForgetPairs(const Collider* c) {
    if (std::erase_if(pairs, [c](const Pair& p) { return p.a == c || p.b == c; }) > 0) pairsEdited = true;
    for (Event& e : events)
        if (e.a == c || e.b == c) e.cancelled = true;
}
}  // namespace engine
