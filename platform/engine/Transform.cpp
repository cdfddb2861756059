/*
 * Works out world poses from local ones on demand and keeps the tree of parents and children.
 * World-space setters convert through the parent and end in the local setters, which forget the
 * kept poses here and below; the next read derives them again. Changes of parent or order tell
 * Lifecycle last, once the links are in place.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/WorldState.h"

namespace engine {
namespace {

// An axis scaled to 0 has no inverse; 0 keeps infinities and NaN out of the results.
float SafeInverse(float s) {
    return s == 0 ? 0 : 1.0f / s;
}

} // namespace

void Transform::Derive() const {
    if (!parent_) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        // Asking for the parent's pose first derives any unknown pose above it. With the parent at
        // x 10, unrotated and scaled by 2, a local x of 3 lands at 16.
        const WorldPose& above = parent_->Pose();
        world_.position = above.position + above.rotation * Vec3::Scale(above.scale, localPosition_);
        world_.rotation = above.rotation * localRotation_;
        world_.scale = Vec3::Scale(above.scale, localScale_);
    }
    worldKnown_ = true;
}

void Transform::Forget() {
    worldKnown_ = false;
    // A pose that was known is about to change: a watcher's copy of it is out of date.
    if (watched_) ++detail::W().watchedMoves;
    for (Transform* child : children_)
        child->Moved();
}

uint64_t Transform::WatchedMoves() {
    return detail::W().watchedMoves;
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return position() + rotation() * Vec3::Scale(lossyScale(), local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 unrotated = rotation().Inverse() * (world - position());
    return Vec3::Scale(unrotated, {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)});
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf also holds for the transform itself, so becoming its own parent is refused here
    // too.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Write("SetParent refused: " + gameObject()->name() + " cannot become a child of its own child");
        return;
    }
    // Read before Detach, which cuts the link these values depend on.
    bool wasActive = gameObject()->activeInHierarchy();
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();

    Detach();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        // Detach returns early for a root, whose pose was just read above; this forgets it.
        Moved();
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // The new parent's scale is divided out: world scale 6 under a parent of 2 becomes local
        // 3.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        SetLocalScale(Vec3::Scale(worldScale, {SafeInverse(ps.x), SafeInverse(ps.y), SafeInverse(ps.z)}));
    }
    detail::Lifecycle::RefreshActive(gameObject());
    detail::Lifecycle::ParentChanged(gameObject(), wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    siblings.push_back(this);
    detail::Lifecycle::Reordered(gameObject());
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    siblings.insert(siblings.begin(), this);
    detail::Lifecycle::Reordered(gameObject());
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* child : children_)
        if (child->gameObject()->name() == name) return child;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// Counts the transform as its own child; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    Moved();
}

} // namespace engine
