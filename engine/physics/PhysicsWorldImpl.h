#pragma once
// The inside of PhysicsWorld, shared by the files it is split into: PhysicsWorld.cpp (the system and
// the component side), PhysicsWorldSync.cpp (registration, shapes, bodies, poses and the step),
// PhysicsWorldContacts.cpp (contact queries and the touching pairs), PhysicsWorldMemos.cpp (the
// kept query candidates), PhysicsWorldDispatch.cpp (the callbacks) and PhysicsWorldQueries.cpp
// (rays and overlaps). Internal to engine/physics.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderProxy.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/QueryMemo.h"
#include "engine/physics/StepPairFilter.h"
#include "engine/physics/TrackedBroadphase.h"

namespace engine {

class Component;
class GameObject;
class Transform;

inline constexpr std::uint32_t kMaxContactsPerPair = 4;
// Surfaces closer than this count as touching (Bullet reports points up to 2 cm apart).
inline constexpr float kContactOffset = 0.001f;

inline int LayerOf(const Collider* c) { return std::clamp(c->gameObject()->layer(), 0, 31); }

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, about 4 MB
// written through at start; the game holds few at a time, and Bullet takes any more from the
// heap once a pool is full.
inline btDefaultCollisionConstructionInfo SmallCollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct PhysicsWorld::Impl final : TrackedBroadphase::Listener {
    struct Found {
        Collider* a;
        Collider* b;
        std::uint64_t ka, kb;
        std::uint32_t first, count;
        std::uint32_t order;
        bool trigger;
    };
    // When neither side of a pair had a stay callback: the count of component enables anywhere and
    // the world's count of resolves then. Only an enable adds a callback, and only a resolve gives a
    // collider another body (whose object its callbacks reach), so it holds while both stand still.
    struct QuietMark {
        std::uint64_t enables = ~std::uint64_t{0};
        std::uint64_t resolves = ~std::uint64_t{0};
        bool operator==(const QuietMark&) const = default;
    };
    struct Pair {
        Collider* a;
        Collider* b;
        std::uint64_t ka, kb;
        bool trigger;
        std::uint32_t first, count;
        QuietMark quiet;
    };
    enum class EventKind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        Collider* a;
        Collider* b;
        EventKind kind;
        bool trigger;
        bool cancelled;
        std::uint32_t first, count;
        std::uint32_t pair;  // Stay: its pair's place in pairs
        QuietMark quiet;     // Stay: its pair's mark
    };
    enum class QueryMode { Contacts, Overlap };

    explicit Impl(PhysicsWorld* owner);
    // Bullet's world removes what is left in it after the lists above are gone.
    ~Impl() { broadphase.SetListener(nullptr); }

    PhysicsWorld* self;
    btDefaultCollisionConfiguration config{SmallCollisionPools()};
    btCollisionDispatcher dispatcher{&config};
    TrackedBroadphase broadphase{this};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    StepPairFilter stepFilter;
    btNodeStack stack;

    std::vector<ColliderProxy*> colliders;  // registered
    std::vector<BodyProxy*> bodies;         // registered
    // Registered colliders whose transform changed, and those whose contacts need a query: a step
    // walks these, never the whole field.
    std::vector<ColliderProxy*> movedColliders, processingMoved;
    std::vector<ColliderProxy*> toTest;
    std::vector<ColliderProxy*> dirtyColliders, processingColliders;
    std::vector<BodyProxy*> dirtyBodies, processingBodies;
    unsigned settingsVersion = 0;
    std::int64_t step = 0;
    bool simulatedLastStep = false;

    // Contacts of this step (in the order found, and their keys sorted by collider id) and the
    // touching pairs, sorted by collider id.
    struct FoundKey {
        std::uint64_t ka, kb;
        std::uint32_t index;  // in found
    };
    std::vector<Found> found;
    std::size_t queryFirstFound = 0;  // the first find of the query under way
    std::vector<FoundKey> foundOrder, mergeScratch;
    std::vector<std::size_t> runStarts;  // scratch of SortFound
    std::vector<ContactPoint> foundContacts;
    std::vector<Pair> pairs, newPairs;
    bool pairsEdited = false;   // pairs lost some since the merge: the places in events are off
    std::uint64_t resolves = 0;  // colliders resolved and bodies rebuilt
    std::vector<ContactPoint> pairContacts, newContacts;
    std::vector<Event> events;
    std::vector<ContactPoint> flipped;

    // Query scratch.
    QueryMode mode = QueryMode::Contacts;
    int overlapMask = 0;
    bool overlapTriggers = true;
    std::vector<Collider*> overlapOut;
    std::vector<RaycastHit> rayHits;

    // --- registration and the step (PhysicsWorldSync.cpp) --------------------------------------

    void NeedTest(ColliderProxy* p) {
        p->needsTest = true;
        if (p->queuedForTest) return;
        p->queuedForTest = true;
        toTest.push_back(p);
    }

    void MarkDirty(ColliderProxy* p) {
        if (!p->registered || p->dirty) return;
        p->dirty = true;
        dirtyColliders.push_back(p);
    }
    void MarkDirty(BodyProxy* b) {
        if (!b->registered || b->dirty) return;
        b->dirty = true;
        dirtyBodies.push_back(b);
    }

    static BodyProxy* BodyOf(Rigidbody* rb) { return rb ? rb->proxy_.get() : nullptr; }

    Rigidbody* FindBody(const Collider* c) const;
    void RemoveObject(ColliderProxy* p);
    void RemoveBody(BodyProxy* b);
    // Builds or resizes the Bullet shape; returns false when the shape object was replaced.
    bool UpdateShape(ColliderProxy* p, const ColliderShape& d);
    void ResolveCollider(ColliderProxy* p);
    btTransform LocalToBody(const ColliderProxy& p, const Transform* bodyTransform) const;
    void RebuildBody(BodyProxy* b);
    void ApplySettings();
    void Flush();
    // Game code's transform changes reach Bullet: moved static and kinematic colliders, teleported
    // dynamic bodies, and scale changes.
    void SyncPoses();
    // Returns how many dynamic bodies are awake.
    int NoteAwakeBodies();
    // The solver step, when there is something for it to move.
    void Simulate(float dt, bool anyAwake);
    // Bodies that moved in the step write their pose back; returns whether any did.
    bool WriteBack();

    // --- contacts (PhysicsWorldContacts.cpp) ---------------------------------------------------

    static Collider* ColliderOfShape(const btCollisionShape* s) { return static_cast<Collider*>(s->getUserPointer()); }
    static Rigidbody* RigidbodyOfObject(const btCollisionObject* o);

    struct ContactCollector;
    struct LeafVisitor;

    // Every object whose bounds meet obj's goes through Narrow.
    void Query(btCollisionObject* obj);
    void Narrow(btCollisionObject* obj, btBroadphaseProxy* proxy);
    // Narrow's full contact algorithm, for pairs that the touch test does not settle.
    void Collide(btCollisionObject* obj, btCollisionObject* other);
    // 1 when two convex objects touch, 0 when they are apart, -1 when this test cannot tell. With
    // `proof`, the proof of the last answer for the pair is tried first and the new one kept there.
    static int ConvexTouching(const btCollisionObject* a, const btCollisionObject* b, TouchProof* proof = nullptr);
    // Where the proofs of a's answers about b are kept: with b, when both are colliders' own objects.
    static TouchProof* ProofFor(const btCollisionObject* a, const btCollisionObject* b) {
        if (a->getUserIndex() != kColliderObjectTag || b->getUserIndex() != kColliderObjectTag) return nullptr;
        return &static_cast<ColliderProxy*>(b->getUserPointer())->touchMemo.For(a->getUserPointer());
    }
    void AddContact(Collider* me, Collider* other, const Vector3& point, const Vector3& normal, float depth,
                    bool withPoint = true);
    static bool KeyLess(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1) {
        return a0 != a1 ? a0 < a1 : b0 < b1;
    }
    // Puts found's keys into foundOrder, sorted by pair and then by when found.
    void SortFound();
    void ComputeContacts();
    static bool IsTriggerPair(const Collider* a, const Collider* b) { return a->isTrigger() || b->isTrigger(); }

    void MergePairs();
    bool MergeUnchanged();
    // Forgets a collider's pairs without exit callbacks, and drops its pending callbacks.
    void ForgetPairs(const Collider* c);

    // --- kept query candidates (PhysicsWorldMemos.cpp) ------------------------------------------

    std::vector<ColliderProxy*> memoOwners;  // colliders whose QueryMemo is valid
    std::vector<btDbvtProxy*> memoMet;       // scratch of Remember

    // Query for a collider tested every step: through its kept candidates, made again when its
    // bounds leave their margin.
    void QueryKept(ColliderProxy* p);
    void Remember(ColliderProxy* p, const btDbvtVolume& bounds);
    static bool Classify(const btCollisionObject* obj, btDbvtProxy* proxy, QueryMemo::Candidate& c);
    static bool CandidateLess(const QueryMemo::Candidate& x, const QueryMemo::Candidate& y);
    void Forget(ColliderProxy* p);
    // A collider was resolved again and kept its object: its body may have changed.
    void NoteKept();
    void LeafAdded(btDbvtProxy* proxy) override;
    void LeafSet(btDbvtProxy* proxy) override;
    void LeafRemoving(btDbvtProxy* proxy) override;

    // --- callbacks (PhysicsWorldDispatch.cpp) --------------------------------------------------

    static void Deliver(Component* comp, const Event& e, Collider& other, const Collision& collision);
    // Whether no enabled component of go has the stay callback of this kind (mark keeps the answer).
    static bool NoStayCallback(const GameObject* go, bool trigger, StayQuiet& mark) {
        return mark.Holds(go) || FindNoStayCallback(go, trigger, mark);
    }
    static bool FindNoStayCallback(const GameObject* go, bool trigger, StayQuiet& mark);
    // The same for a collider's object and its body's object: the two that a side's callbacks reach.
    static bool NoStayCallbackOnSide(const Collider* self, bool trigger) {
        ColliderProxy& proxy = *self->proxy_;
        const int kind = trigger ? 0 : 1;
        const GameObject* go = self->gameObject();
        if (!NoStayCallback(go, trigger, proxy.quietSelf[kind])) return false;
        const Rigidbody* body = proxy.attached;
        return !body || body->gameObject() == go || NoStayCallback(body->gameObject(), trigger, proxy.quietBody[kind]);
    }
    void DeliverTo(GameObject* go, const Event& e, Collider& other, const Collision& collision);
    void DispatchSide(std::size_t index, Collider* self, Collider* other, bool flip);
    void Dispatch();

    // --- queries (PhysicsWorldQueries.cpp) -----------------------------------------------------

    struct RayCollector;

    // The part of the ray inside the world's bounds, so that an unlimited ray stays finite.
    bool RayLength(const Ray& ray, float maxDistance, float& length);
    void CollectRay(const Ray& ray, float maxDistance, int mask, bool triggers);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, int mask, bool triggers);
};

}  // namespace engine
