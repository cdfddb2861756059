// Position, rotation and scale of a scene object relative to its parent; children are kept in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
namespace detail {
class Lifecycle;
}

class Transform final : public Component {
  public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(Quat q) {
        localRotation_ = q.Normalized();
        Moved();
    }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) {
        localRotation_ = Quat::Euler(degrees);
        Moved();
    }

    Vec3 position() const { return Pose().position; }
    Quat rotation() const { return Pose().rotation; }
    Vec3 lossyScale() const { return Pose().scale; }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetPositionAndRotation(Vec3 world, Quat rot) {
        SetPosition(world);
        SetRotation(rot);
    }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }

    // A watched transform counts every change of its world pose (its own or one above it) in
    // WatchedMoves(), so an index of watched places knows it is out of date without looking at each.
    void Watch() { watched_ = true; }
    static uint64_t WatchedMoves();

    Transform* parent() const { return parent_; }
    // With worldPositionStays the world pose is kept; otherwise the local pose is.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // First direct child with that name, or nullptr.
    Transform* Find(const std::string& name) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    const std::vector<Transform*>& children() const { return children_; }

  private:
    friend class GameObject;
    friend class detail::Lifecycle;

    // The world pose, derived from the parent's and kept until this transform or one above it moves.
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const WorldPose& Pose() const {
        if (!worldKnown_) Derive();
        return world_;
    }
    void Derive() const;
    // Forgets the world pose here and below. A transform whose pose is known has a parent whose pose is
    // known, so the walk stops where it is already forgotten.
    void Moved() {
        if (worldKnown_) Forget();
    }
    void Forget();
    void Detach();

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable WorldPose world_;
    mutable bool worldKnown_ = false;
    bool watched_ = false;
};

} // namespace engine
