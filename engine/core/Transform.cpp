/*
 * Holds the pose tree: each transform stores local values, and world values are worked out from
 * the parent chain when asked for. Setters write the local fields and then call Invalidate, which
 * marks the cached matrix stale, raises the version and tells observers down the whole subtree.
 * World setters convert into the parent's space and go through the local ones. SetParent relinks
 * the tree and also reports to the owning GameObject.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Quat.h"

namespace engine {

namespace {
// One table for all transforms, keyed by address; observed_ tells a transform whether looking here
// is worthwhile.
std::unordered_map<const Transform*, std::vector<TransformObserver*>>& Observers() {
    static std::unordered_map<const Transform*, std::vector<TransformObserver*>> table;
    return table;
}
}  // namespace

Transform::~Transform() {
    // Without this, a later transform allocated at the same address would inherit the old
    // observers.
    if (observed_) Observers().erase(this);
}

// Visits the whole subtree even where it is already dirty, because versions and observers must
// register every change, not just the first since the last matrix read.
void Transform::Invalidate() {
    ++version_;
    worldDirty_ = true;
    if (observed_) NotifyObservers();
    for (Transform* c : children_) c->Invalidate();
}

void Transform::NotifyObservers() {
    // The list is walked in place, so a callback must not add or remove observers of this same
    // transform.
    for (TransformObserver* o : Observers()[this]) o->OnTransformChanged();
}

void Transform::AddObserver(TransformObserver* observer) {
    auto& list = Observers()[this];
    // A repeated add is ignored, so one RemoveObserver is enough.
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
    observed_ = true;
}

void Transform::RemoveObserver(TransformObserver* observer) {
    if (!observed_) return;
    auto it = Observers().find(this);
    if (it == Observers().end()) return;
    std::erase(it->second, observer);
    if (it->second.empty()) {
        // Dropping the empty entry and the flag together lets later changes skip the table lookup.
        Observers().erase(it);
        observed_ = false;
    }
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Keeps rounding errors from repeated rotations from building up and leaking into the matrix
    // as scale.
    localRotation_ = glm::normalize(q);
    Invalidate();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Invalidate();
}
Vector3 Transform::localEulerAngles() const { return Quat::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& d) { SetLocalRotation(Quat::Euler(d)); }

const Matrix4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Read right to left: scale, rotate, then move. With scale 2, no rotation and position
        // (5,0,0), the local point (1,0,0) lands on (7,0,0).
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
        // The recursion refreshes stale ancestors on the way, and each keeps its own result.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Built from the stored rotations, not taken out of the matrix, where scale would be mixed in.
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies per axis and ignores rotation, so it is only approximate when a rotated child
    // sits under uneven scale.
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // target.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return Quat::ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vector3& d) { SetRotation(Quat::Euler(d)); }

Vector3 Transform::forward() const { return rotation() * kVectorForward; }
Vector3 Transform::right() const { return rotation() * kVectorRight; }
Vector3 Transform::up() const { return rotation() * kVectorUp; }

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // Self turns delta by the rotation only; scale does not stretch the distance moved.
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(delta));
    else
        SetPosition(position() + delta);
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
    const Quaternion r = Quat::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// The zero w leaves out translation but keeps scale, unlike TransformDirection, which only
// rotates.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Changes links only; the caller has to invalidate, as SetParent does at its end.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    const bool wasActive = gameObject_->activeInHierarchy();
    // The world pose has to be read while the old parent is still linked.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    gameObject_->TouchTree();  // the old parent's line
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    gameObject_->TouchTree();
    if (worldPositionStays) {
        localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(worldPos, 1.0f)) : worldPos;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes 3 locally; a zero parent axis
        // yields 0 instead of a division by zero.
        localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                              ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Needed in both cases: the fields above were written directly, and without worldPositionStays
    // the world pose has changed.
    Invalidate();
    gameObject_->OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // The index counts positions after removal: in A, B, C, moving A to 2 leaves B, C and inserts
    // at the end, giving B, C, A.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    gameObject_->TouchTree();
}

// Any huge index works, since the clamp brings it down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject_->name() == head) {
            if (slash == std::string_view::npos) return c;
            // If the rest of the path fails, the search moves on to the next child of the same
            // name. For "Arm/Hand" with two children called Arm, the second is tried when the
            // first has no Hand.
            if (Transform* found = c->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

}  // namespace engine
