#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/QuickTouch.h"

namespace engine {

namespace {

// Room around a kept walk's bounds: a quarter of a metre and a twentieth of their largest side, so
// that the player's boxes walk the tree again about once a second rather than every step.
btDbvtVolume Widened(const btDbvtVolume& bounds) {
    const btVector3 extent = bounds.Maxs() - bounds.Mins();
    const btScalar room = 0.25f + 0.05f * extent[extent.maxAxis()];
    const btVector3 r(room, room, room);
    return btDbvtVolume::FromMM(bounds.Mins() - r, bounds.Maxs() + r);
}

bool LayersCollide(int a, int b) { return (Physics::GetLayerCollisionMask(a) & (1 << b)) != 0; }

bool FiltersPass(const btBroadphaseProxy* x, const btBroadphaseProxy* y) {
    return (x->m_collisionFilterGroup & y->m_collisionFilterMask) && (y->m_collisionFilterGroup & x->m_collisionFilterMask);
}

}  // namespace

// What a pair of obj and the tree box's object will be for every pose, until a collider near it is
// resolved again: nothing (itself, filtered out, the same body: Narrow passes over them), a touch
// test, or the whole narrow test. False for nothing.
bool PhysicsWorld::Impl::Classify(const btCollisionObject* obj, btDbvtProxy* proxy, QueryMemo::Candidate& c) {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == obj || !FiltersPass(obj->getBroadphaseHandle(), proxy) || RigidbodyOfObject(other) == RigidbodyOfObject(obj))
        return false;
    c = {proxy, other, nullptr, nullptr, 0, 0, QueryMemo::Kind::Other, false, false};
    const bool touchTest = !obj->hasContactResponse() || !other->hasContactResponse();
    if (!touchTest || !obj->getCollisionShape()->isConvex() || !other->getCollisionShape()->isConvex()) return true;
    Collider* me = ColliderOfShape(obj->getCollisionShape());
    Collider* them = ColliderOfShape(other->getCollisionShape());
    c.kind = QueryMemo::Kind::Touch;
    c.counts = me && them && me != them && LayersCollide(LayerOf(me), LayerOf(them));
    if (c.counts) {
        const bool meFirst = me->GetInstanceID() < them->GetInstanceID();
        c.a = meFirst ? me : them;
        c.b = meFirst ? them : me;
        c.ka = c.a->GetInstanceID();
        c.kb = c.b->GetInstanceID();
        c.trigger = IsTriggerPair(c.a, c.b);
    }
    return true;
}

bool PhysicsWorld::Impl::CandidateLess(const QueryMemo::Candidate& x, const QueryMemo::Candidate& y) {
    if (x.kind != y.kind) return x.kind < y.kind;
    return KeyLess(x.ka, x.kb, y.ka, y.kb);
}

// Every tree box that the walk with the widened bounds meets, as Classify finds it.
void PhysicsWorld::Impl::Remember(ColliderProxy* p, const btDbvtVolume& bounds) {
    QueryMemo& memo = p->queryMemo;
    const btCollisionObject* obj = p->object.get();
    memo.candidates.clear();
    memo.reach = Widened(bounds);
    struct Collector : btDbvt::ICollide {
        void Process(const btDbvtNode* leaf) override { met->push_back(static_cast<btDbvtProxy*>(leaf->data)); }
        std::vector<btDbvtProxy*>* met;
    } collector;
    memoMet.clear();
    collector.met = &memoMet;
    for (btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, memo.reach, stack, collector);
    QueryMemo::Candidate c;
    for (btDbvtProxy* proxy : memoMet)
        if (Classify(obj, proxy, c)) memo.candidates.push_back(c);
    std::sort(memo.candidates.begin(), memo.candidates.end(), CandidateLess);
    memo.valid = true;
    if (memo.listIndex == SIZE_MAX) {
        memo.listIndex = memoOwners.size();
        memoOwners.push_back(p);
    }
}

void PhysicsWorld::Impl::Forget(ColliderProxy* p) {
    QueryMemo& memo = p->queryMemo;
    memo.valid = false;
    memo.candidates.clear();
    if (memo.listIndex == SIZE_MAX) return;
    ColliderProxy* last = memoOwners.back();
    memoOwners[memo.listIndex] = last;
    last->queryMemo.listIndex = memo.listIndex;
    memoOwners.pop_back();
    memo.listIndex = SIZE_MAX;
}

// The same objects as Query, tested in pair order: a query's order among other objects changes
// nothing, as each object gives pairs of its own colliders only.
void PhysicsWorld::Impl::QueryKept(ColliderProxy* p) {
    btCollisionObject* obj = p->object.get();
    const btCollisionShape* shape = obj->getCollisionShape();
    btVector3 mn, mx;
    shape->getAabb(obj->getWorldTransform(), mn, mx);
    const btDbvtVolume volume = btDbvtVolume::FromMM(mn, mx);
    QueryMemo& memo = p->queryMemo;
    if (!memo.valid || !memo.reach.Contain(volume)) Remember(p, volume);
    // Any point of the shape lies within the corner of its own bounds.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    lo.setMax(-lo);
    lo.setMax(hi);
    const double travel = memo.Travel(obj->getWorldTransform(), lo.length());
    queryFirstFound = found.size();
    for (QueryMemo::Candidate& c : memo.candidates) {
        if (!Intersect(c.proxy->leaf->volume, volume)) continue;
        if (c.kind == QueryMemo::Kind::Other) {
            Narrow(obj, c.proxy);
            continue;
        }
        int touching = c.touching;
        if (travel >= c.standsUntil) {
            // Most answers come from the kept proof: checked here first, as ConvexTouching would.
            TouchProof* proof = ProofFor(obj, c.other);
            btScalar slack = 0;
            const QuickTouchResult again =
                proof ? QuickTouchAgain(static_cast<const btConvexShape*>(shape), obj->getWorldTransform(),
                                        static_cast<const btConvexShape*>(c.other->getCollisionShape()),
                                        c.other->getWorldTransform(), kContactOffset, *proof, &slack)
                      : QuickTouchResult::Unknown;
            touching = again == QuickTouchResult::Apart      ? 0
                       : again == QuickTouchResult::Touching ? 1
                                                             : ConvexTouching(obj, c.other, proof);
            c.touching = touching == 1;
            c.standsUntil = again != QuickTouchResult::Unknown && slack > 0 ? travel + double(slack) : -1;
        }
        if (touching < 0) {
            Collide(obj, c.other);
        } else if (touching && c.counts && (found.size() == queryFirstFound || found.back().a != c.a || found.back().b != c.b)) {
            found.push_back({c.a, c.b, c.ka, c.kb, static_cast<std::uint32_t>(foundContacts.size()), 0,
                             static_cast<std::uint32_t>(found.size()), c.trigger});
        }
    }
}

// A collider resolved again whose object stays in the tree may belong to another body now, which
// decides which pairs count for every memo near it (objects added or removed are heard of by the
// tree). That is rare during a run: every memo is made again.
void PhysicsWorld::Impl::NoteKept() {
    while (!memoOwners.empty()) Forget(memoOwners.back());
}

// Obstacles that the field brings in ahead of the player land inside its boxes' margins: each
// joins the memos it reaches, in its place, instead of a walk again.
void PhysicsWorld::Impl::LeafAdded(btDbvtProxy* proxy) {
    QueryMemo::Candidate c;
    for (ColliderProxy* owner : memoOwners) {
        QueryMemo& memo = owner->queryMemo;
        if (!Intersect(proxy->leaf->volume, memo.reach) || !Classify(owner->object.get(), proxy, c)) continue;
        memo.candidates.insert(std::upper_bound(memo.candidates.begin(), memo.candidates.end(), c, CandidateLess), c);
    }
}

// A box set into a memo's margin may be new to it; its own owner's box, and those that the memo
// leaves out whatever the poses, do not matter.
void PhysicsWorld::Impl::LeafSet(btDbvtProxy* proxy) {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    for (std::size_t i = memoOwners.size(); i-- > 0;) {
        ColliderProxy* owner = memoOwners[i];
        const btCollisionObject* obj = owner->object.get();
        if (other == obj || !Intersect(proxy->leaf->volume, owner->queryMemo.reach)) continue;
        if (!FiltersPass(obj->getBroadphaseHandle(), proxy) || RigidbodyOfObject(other) == RigidbodyOfObject(obj)) continue;
        Forget(owner);
    }
}

void PhysicsWorld::Impl::LeafRemoving(btDbvtProxy* proxy) {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    for (std::size_t i = memoOwners.size(); i-- > 0;) {
        ColliderProxy* owner = memoOwners[i];
        const auto& candidates = owner->queryMemo.candidates;
        if (owner->object.get() == other ||
            std::any_of(candidates.begin(), candidates.end(), [&](const QueryMemo::Candidate& c) { return c.proxy == proxy; }))
            Forget(owner);
    }
}

}  // namespace engine
