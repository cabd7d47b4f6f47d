#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace eng {
class FieldVisitor;
class GameObject;
}  // namespace eng
class BikeControl;

/// Keeps the bike in the level: a bike below the floor height or outside the box around the
/// level (past a sea wall, thrown up high, or at a position that is not a number) is put back at
/// its last checkpoint, or at the level's start point before the first one, upright on the
/// heading of that point and at rest, with one line in the log. Checked once per frame.
class WorldBounds : public eng::Component {
  public:
    /// The bike ("Player" when empty).
    eng::Ref<BikeControl> bike;
    /// World height below which the bike is out of the level.
    float floorHeight = -20;
    /// Centre and size of the box around the level, world units.
    eng::Vector3 center{0, 0, 0};
    eng::Vector3 size{1000, 1000, 1000};

    void reflect(eng::FieldVisitor& v) override;
    void start() override;
    void update() override;

    /// True when a bike at this world position is in the level (false for NaN).
    bool contains(eng::Vector3 position) const;
    /// Bikes put back since creation.
    int respawnCount() const { return respawns_; }

  private:
    /// The bike's checkpoint, or the level's start point; nullptr when there is neither.
    eng::GameObject* respawnPoint() const;
    void putBack(eng::Vector3 leftAt);

    int respawns_ = 0;
    bool warnedNoPoint_ = false;
};
