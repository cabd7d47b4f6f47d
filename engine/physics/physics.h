#pragma once
#include <vector>

#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"

namespace eng {

class Collider;
class Rigidbody;

/// Queries of the current engine's physics world.
class Physics {
  public:
    /// Every layer.
    static constexpr unsigned kAllLayers = ~0u;

    /// Casts a ray from origin along direction (normalised here) up to maxDistance world
    /// units against colliders whose object's layer bit is set in layerMask; trigger
    /// colliders are hit only when hitTriggers is true. Fills hit with the nearest hit.
    static bool raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                        unsigned layerMask = kAllLayers, bool hitTriggers = false);
    /// Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                              unsigned layerMask = kAllLayers,
                                              bool hitTriggers = false);
    /// World gravity, metres per second squared (default (0, -9.81, 0)).
    static Vector3 gravity();
    static void setGravity(Vector3 gravity);

    /// Stops (ignore true) or restarts (false) collisions between two solid colliders: an
    /// ignored pair passes through and raises no collision start. Triggers are not affected.
    /// The choice holds while the colliders are disabled and enabled or change shape, and ends
    /// when either is destroyed.
    static void ignoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    /// The same for every solid collider of one body against every one of the other, including
    /// colliders added to either body later.
    static void ignoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore = true);
};

}  // namespace eng
