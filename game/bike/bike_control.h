#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/serialize/asset_ref.h"
#include "game/bike/bike_attitude.h"
#include "game/bike/bike_brakes.h"
#include "game/bike/bike_drivetrain.h"
#include "game/bike/bike_engine_sound.h"
#include "game/bike/bike_gearbox.h"
#include "game/bike/bike_power_shift.h"
#include "game/bike/effect_pool.h"
#include "game/state/game_keys.h"

namespace eng {
class AudioSource;
class Component;
class GameObject;
class Light;
class ParticleSystem;
class Prefab;
class Rigidbody;
class Transform;
class WheelCollider;
struct WheelHit;
enum class RigidbodyConstraints : int;
}  // namespace eng

/// Where the rider's input comes from: the controls kit's axes, buttons and keys (`simple`), or
/// the values pushed by the game's own on-screen pedals through the bike camera (`touch`).
enum class ControlMode : std::int32_t { simple = 1, touch = 2 };
/// Scene files name the modes; value 0 has no name of its own.
std::array<std::string_view, 3> enumNames(ControlMode);

/// The player's motorbike: turns rider input into wheel torque, braking and steering on two
/// wheel colliders it builds itself, keeps the body upright, animates wheels, suspension,
/// handlebar and body, plays engine and surface sounds, and handles checkpoints, stars, boost
/// and upright resets. It sits on the bike's root object (named "Player") next to its rigid
/// body. Speeds are world units per second, angles degrees, times scaled seconds.
class BikeControl : public eng::Component {
  public:
    /// The wheel and axle transforms.
    struct ConnectWheel {
        /// Front wheel mesh, spun about its local X axis.
        eng::Ref<eng::Transform> wheelFront;
        eng::Ref<eng::Transform> wheelBack;
        /// Front axle, moved along its local Y axis to show the suspension travel.
        eng::Ref<eng::Transform> AxleFront;
        eng::Ref<eng::Transform> AxleBack;
        void reflect(eng::FieldVisitor& v);
    };
    /// Wheel dimensions and suspension travel.
    struct WheelSetting {
        /// Wheel collider radius, world units.
        float Radius = 0.3f;
        /// Wheel collider mass.
        float Weight = 1000;
        /// Suspension travel; also the visual axle travel above and below its rest height.
        float Distance = 0.2f;
        void reflect(eng::FieldVisitor& v);
    };
    struct BikeWheels {
        ConnectWheel wheels;
        WheelSetting setting;
        void reflect(eng::FieldVisitor& v);
    };
    struct BikeLights {
        /// The brake lamps.
        std::vector<eng::Ref<eng::Light>> brakeLights;
        void reflect(eng::FieldVisitor& v);
    };
    struct BikeSounds {
        eng::Ref<eng::AudioSource> IdleEngine;
        eng::Ref<eng::AudioSource> LowEngine;
        eng::Ref<eng::AudioSource> HighEngine;
        /// Played at every collision start.
        eng::Ref<eng::AudioSource> lowCrash;
        /// Boost loop; the boost only changes its volume.
        eng::Ref<eng::AudioSource> nitro;
        eng::Ref<eng::AudioSource> switchGear;
        void reflect(eng::FieldVisitor& v);
    };
    struct BikeParticles {
        /// Surface effect spawned once per wheel on first ground contact (carries a particle
        /// system). Optional: without it there are no surface effects or surface sounds.
        eng::AssetRef<eng::Prefab> brakeParticlePrefab;
        /// Power-shift exhaust effects.
        eng::Ref<eng::ParticleSystem> shiftParticle1;
        eng::Ref<eng::ParticleSystem> shiftParticle2;
        void reflect(eng::FieldVisitor& v);
    };
    /// One surface kind, matched by the tag of the ground collider.
    struct HitGround {
        std::string tag{SceneTags::Street};
        /// Riding on this surface at speed raises the rolling dust effect.
        bool grounded = false;
        eng::AssetRef<eng::AudioClip> brakeSound;
        eng::AssetRef<eng::AudioClip> groundSound;
        /// Start colour of the surface effect's particles on this surface.
        eng::Color brakeColor{0, 0, 0, 0};
        void reflect(eng::FieldVisitor& v);
    };
    struct BikeSetting {
        bool showNormalGizmos = false;
        /// Surface kinds, tested in order.
        std::vector<HitGround> hitGround;
        /// The rider; the crash camera looks at it.
        eng::Ref<eng::Transform> bikerMan;
        /// Fixed camera views.
        std::vector<eng::Ref<eng::Transform>> cameraSwitchView;
        /// Visual body (frame and rider mount), leaned and pitched every frame.
        eng::Ref<eng::Transform> MainBody;
        /// Handlebar and fork; optional.
        eng::Ref<eng::Transform> bikeSteer;
        /// Largest wheelie angle, degrees.
        float maxWheelie = 40;
        float speedWheelie = 30;
        /// Rear slip factor reached while braking with throttle.
        float slipBrake = 3;
        float springs = 35000;
        float dampers = 4000;
        /// Engine torque base.
        float bikePower = 120;
        /// Reserved; nothing reads it.
        float shiftPower = 150;
        /// Brake torque base (applied times 20).
        float brakePower = 8000;
        /// Centre of mass of the rigid body while riding, local coordinates.
        eng::Vector3 shiftCentre{0, -0.6f, 0};
        /// Steering scale, degrees.
        float maxSteerAngle = 30;
        /// Body lean factor.
        float maxTurn = 1.5f;
        float shiftDownRPM = 1500;
        /// Automatic up-shift threshold; top of the engine sound's pitch range.
        float shiftUpRPM = 4000;
        float idleRPM = 700;
        /// Tyre friction stiffness multiplier.
        float stiffness = 1;
        bool automaticGear = true;
        /// Gear ratios; index 0 is reverse, 1.. are the forward gears.
        std::vector<float> gears{-10, 9, 6, 4.5f, 3, 2.5f};
        /// No drive torque in gear 0 at or above this speed.
        float LimitBackwardSpeed = 60;
        /// No drive torque in a forward gear at or above this speed.
        float LimitForwardSpeed = 220;
        void reflect(eng::FieldVisitor& v);
    };
    /// One wheel as the bike drives it, built at creation.
    struct WheelComponent {
        eng::Ref<eng::Transform> wheel;
        eng::Ref<eng::Transform> axle;
        eng::Ref<eng::WheelCollider> collider;
        /// The axle's local position at creation (rest position).
        eng::Vector3 startPos;
        /// Spin angle of the wheel mesh, degrees in [0, 360].
        float rotation = 0;
        /// Steering scale of this wheel (front: maxSteerAngle; rear: 0).
        float maxSteer = 0;
        /// Driven wheel (the rear one).
        bool drive = false;
        /// Local height of the collider object under the bike at creation.
        float pos_y = 0;
    };

    // Fields, in the order scene files and the other bike components know them. The state of
    // the rule modules lives in the module records below; scene files name those fields as if
    // they were the bike's own (currentGear, slip, ...), in the order of reflect().
    ControlMode controlMode = ControlMode::simple;
    /// Rider input is read only while true.
    bool activeControl = false;
    BikeWheels bikeWheels;
    BikeLights bikeLights;
    BikeSounds bikeSounds;
    BikeParticles bikeParticles;
    /// Per-wheel surface effect objects; slot = wheel index.
    std::vector<eng::Ref<eng::GameObject>> Particle{4};
    /// Boost running; set and cleared by the gameplay controller.
    bool isboost = false;
    /// Boost refused while true.
    bool StopBoost = false;
    /// Reserved; nothing reads it.
    eng::Ref<eng::GameObject> NosSound;
    BikeSetting bikeSetting;
    /// Rest local rotation of bikeSetting.bikeSteer.
    eng::Quaternion SteerRotation;
    /// Ground contact of the last wheel processed (the rear one after each step).
    bool grounded = true;
    /// Visual lean angle, degrees.
    float MotorRotation = 0;
    /// Rider thrown off (set and cleared by the rider animation).
    bool crash = false;
    /// Steering input, -1..1.
    float steer = 0;
    /// Hand brake input.
    bool brake = false;
    /// Throttle, -1..1 (negative: back and brake).
    float accel = 0;
    /// Power-shift input.
    bool shift = false;
    /// Magnitude of the rigid body's velocity at the start of the physics step, world units per
    /// second.
    float speed = 0;
    /// Torque efficiency by engine RPM band.
    std::vector<float> efficiencyTable{0.6f,  0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f,  1.0f,
                                       1.0f,  0.95f, 0.8f, 0.7f,  0.6f, 0.5f,  0.45f, 0.4f,
                                       0.36f, 0.33f, 0.3f, 0.2f,  0.1f, 0.05f};
    /// RPM width of one efficiency band.
    float efficiencyTableStep = 250;
    /// The bike's rigid body.
    eng::Ref<eng::Rigidbody> myRigidbody;
    /// Seconds tipped over and slow, accumulated until an upright reset.
    float resetTime = 0;
    /// Current checkpoint: a respawn puts the bike at its pose.
    eng::Ref<eng::GameObject> ResetPosition;
    /// Checkpoint effect.
    eng::AssetRef<eng::Prefab> CheckPointParticles;
    /// Carries the audio source for star sounds.
    eng::Ref<eng::GameObject> StarSound;
    /// Reserved; nothing reads it.
    eng::AssetRef<eng::AudioClip> CheckPointClick;
    eng::AssetRef<eng::AudioClip> StarClick;
    /// Star-collected notice.
    eng::Ref<eng::GameObject> StarCollected;
    /// On-screen throttle, back pedal and steering (touch mode).
    float accelFwd = 0;
    float accelBack = 0;
    float steerAmount = 0;
    /// Exactly two after creation: index 0 front, index 1 rear.
    std::vector<WheelComponent> wheels;

    // The state of the rule modules, each kept in its module's record.
    /// currentGear indexes bikeSetting.gears.
    GearboxState gearbox;
    PowerShiftState powerShiftGauge;
    DrivetrainState drivetrain;
    BrakeState brakes;
    AttitudeState attitude;
    EngineSoundState enginePitch;

    BikeControl();
    ~BikeControl() override;

    void reflect(eng::FieldVisitor& v) override;
    /// Creation setup: rigid body, handlebar rest pose, the two wheel colliders.
    void awake() override;
    /// Schedules the first-checkpoint search.
    void onEnable() override;
    /// The physics step, once per fixed step.
    void fixedUpdate() override;
    /// Gear keys, automatic upright reset and body attitude, once per frame.
    void update() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onCollisionEnter(const eng::Collision& collision) override;

    /// Builds the wheel collider object for one wheel; `pos_y` is ignored (measured instead).
    WheelComponent SetWheelComponent(eng::Transform& wheel, eng::Transform& axle, bool drive,
                                     float maxSteer, float pos_y);
    /// One gear up, unless within the rate limit or in the top gear.
    void ShiftUp();
    /// One gear down, unless within the rate limit or in reverse.
    void ShiftDown();
    /// Looks up the first checkpoint ("FirstPosition"); retries every 2 s until found.
    void FirstResetPosition();
    /// Hides the star-collected notice.
    void HideStar();
    /// Stands the bike up after 2 s tipped over and slow (called every frame and by the reset
    /// manager).
    void AutoResetBike();
    /// Stands the bike up at once when it is tipped over and slow.
    void ResetPlayer();

  private:
    float gearRatio() const;
    void playGearChange();
    void setConstraints(eng::RigidbodyConstraints constraints);
    void setCenterOfMass(eng::Vector3 local);
    void readInput();
    void updateBrakeLights();
    void runAutomaticGears();
    void boostStep();
    void wheelPass(float dt);
    void stepWheel(std::size_t index, float dt);
    void applyBrakes(WheelComponent& w, eng::WheelCollider& c, bool front);
    void applyPowerShift(float dt);
    void groundContact(std::size_t index, WheelComponent& w, eng::WheelCollider& c, float dt);
    void surfaceEffects(std::size_t index, WheelComponent& w, const eng::WheelHit& hit, float dt);
    void setSkidmarksEnabled(std::size_t index, bool on);
    void driveWheels();
    void engineSound();
    void bodyAttitude(float dt);
    void setupWheelColliders();
    void reachCheckpoint(eng::GameObject& checkpoint);
    void slowRotator(eng::GameObject& rotator);
    void collectStar(eng::GameObject& star);
    bool tippedOverAndSlow() const;

    // Per-wheel caches, filled lazily: the surface effect object they were looked up on, its
    // particle system and audio source, and the skid-mark emitter on the wheel collider's object.
    struct WheelCache {
        eng::Ref<eng::GameObject> effect;
        eng::Ref<eng::ParticleSystem> particles;
        eng::Ref<eng::AudioSource> audio;
        eng::Ref<eng::Component> skidmarks;
    };
    std::array<WheelCache, 2> caches_;
    /// CheckPointParticles, built when the bike is created so that a checkpoint builds nothing.
    EffectPool checkpointEffects_;
    /// The cache of wheel `index`, looked up again when its effect slot holds another object.
    WheelCache& effectCache(std::size_t index);
};
