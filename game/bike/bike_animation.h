#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {
class Animator;
class AudioSource;
class FieldVisitor;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace eng
class BikeControl;

/// Animates the rider on the bike and throws them off in a crash. While riding, the rider is a
/// child of the bike's visual body, their ragdoll is inert, the animator gets "speed", "right"
/// and "grounded", and hands and feet are pinned to points on the bike. When the probe ray from
/// the bike's front hits a foreign obstacle above speed 150, the rider is detached, the ragdoll
/// takes over and the bike's crash flag is set; RestTime seconds later the rider is put back,
/// the bike is pushed up and stood upright, and the flag is cleared.
class BikeAnimation : public eng::Component {
  public:
    /// Targets on the bike for the rider's hands and feet; any may be empty.
    struct IKPointsClass {
        eng::Ref<eng::Transform> rightHand;
        eng::Ref<eng::Transform> leftHand;
        eng::Ref<eng::Transform> rightFoot;
        eng::Ref<eng::Transform> leftFoot;
        void reflect(eng::FieldVisitor& v);
    };

    /// The rider's animator (on player).
    eng::Ref<eng::Animator> animator;
    /// Hands and feet are pinned while true.
    bool ikActive = false;
    /// Seconds the rider stays off after a crash.
    float RestTime = 5;
    IKPointsClass IKPoints;
    /// The bike (carries BikeControl and the rigid body).
    eng::Ref<eng::Transform> myBike;
    /// The rider's root.
    eng::Ref<eng::Transform> player;
    /// Origin and orientation of the crash probe ray.
    eng::Ref<eng::Transform> eventPoint;
    /// Played when the rider is thrown off.
    eng::Ref<eng::AudioSource> crashSound;
    eng::Ref<eng::Rigidbody> bikeRigidbody;
    eng::Ref<BikeControl> BikeScript;
    /// The rider's riding local position and rotation.
    eng::Vector3 myPosition;
    eng::Quaternion myRotation;
    /// Crash countdown, seconds.
    float timer = 0;
    /// Steering shown by the rider, -1..1.
    float steer = 0;
    /// Signed speed given to the animator (negative reversing), world units per second.
    float speed = 0;
    /// Hold time of the grounded pose (counts down 10 per second once airborne).
    float groundedTime = 0;
    /// Grounded pose flag.
    bool grounded = true;

    /// Length of the crash probe ray, world units.
    static constexpr float kProbeLength = 1;
    /// A probe hit throws the rider off only above this bike speed, world units per second.
    static constexpr float kCrashSpeed = 150;

    /// Despite the name, true switches the ragdoll on: every rigid body on the rider and its
    /// descendants becomes dynamic and every collider there is enabled; false makes those
    /// bodies kinematic and disables those colliders.
    void DisableRagdoll(bool active);
    /// Switches the ragdoll of this rider hierarchy on (dynamic bodies, colliders enabled) or
    /// off (kinematic bodies, colliders disabled).
    static void switchRagdoll(const eng::GameObject& rider, bool on);

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void update() override;

  private:
    /// Casts the probe; true when it hits something outside the bike's own hierarchy.
    bool probeHitsObstacle() const;
    /// Tells physics that the rider's ragdoll bodies never collide with the bike's body.
    void ignoreBikeCollisions();
    void throwRiderOff();
    void putRiderBack();
    void updateAnimatorParameters(float dt);
    /// Sets the hand and foot goals; run by the animator once per frame while it is enabled.
    void pinLimbs(eng::Animator& rider);

    bool ragdollOn_ = false;
};
