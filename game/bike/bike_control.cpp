/*
 * Turns rider input into the motion, looks and sounds of a motorbike built on two wheel colliders.
 * Each physics step reads the input, picks a gear, passes over both wheels and then drives them;
 * the order matters because later stages read throttle, slip and engine-speed samples left by
 * earlier ones. The formulas sit in helpers such as BikeDrivetrain and BikeBrakes, while the code
 * here hands them the bike's state records and applies their results to the colliders, rigidbody,
 * lights and audio. The frame update handles lean, wheelies and tip-over resets, and trigger
 * contacts handle checkpoints and stars. Both loops stay idle unless creation produced two wheels
 * and a rigidbody.
 */
#include "game/bike/bike_control.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/controls_kit.h"
#include "engine/math/math_helpers.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_hit.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/serialize/fields.h"
#include "engine/serialize/prefab.h"
#include "engine/time/time.h"
#include "game/bike/bike_attitude.h"
#include "game/bike/bike_brakes.h"
#include "game/bike/bike_drivetrain.h"
#include "game/bike/bike_engine_sound.h"
#include "game/bike/bike_gearbox.h"
#include "game/bike/bike_power_shift.h"
#include "game/bike/wheel_skidmarks.h"
#include "game/state/game_keys.h"
#include "game/state/kvx_save_load.h"
#include "game/state/save_data.h"
#include "game/state/track_links.h"

using eng::Quaternion;
using eng::Vector3;
using eng::math::Clamp;
using eng::math::Lerp;
using eng::math::MoveTowards;
using eng::math::Repeat;

TJ_REGISTER_COMPONENT(BikeControl);

std::array<std::string_view, 3> enumNames(ControlMode) { return {"", "simple", "touch"}; }

namespace {

// These index wheels, caches_ and Particle alike, so awake() must add the front wheel first.
constexpr std::size_t kFront = 0;
constexpr std::size_t kRear = 1;

// The tyre peaks and the spring's relaxed point are ours to choose. Peak friction equal to the
// load keeps the grip of a road tyre; relaxed at full extension, the spring uses the whole
// travel, so a heavy landing is taken on the spring rather than on the frame.
constexpr float kForwardExtremumValue = 1.0f;
constexpr float kSidewaysExtremumValue = 1.0f;
constexpr float kSpringTargetPosition = 0.0f;

/// Downward push on a bike with both wheels off the ground, newtons (once per wheel).
constexpr float kAirborneForce = 10000;
constexpr int kCoinsPerStar = 300;
/// Checkpoint effects built ahead: one plays for 1.5 s, so two cover checkpoints close together.
constexpr int kCheckpointEffects = 2;

}  // namespace

// ---- Records -------------------------------------------------------------------------------

void BikeControl::ConnectWheel::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, wheelFront);
    TJ_FIELD(v, wheelBack);
    TJ_FIELD(v, AxleFront);
    TJ_FIELD(v, AxleBack);
}

void BikeControl::WheelSetting::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, Radius);
    TJ_FIELD(v, Weight);
    TJ_FIELD(v, Distance);
}

void BikeControl::BikeWheels::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, wheels);
    TJ_FIELD(v, setting);
}

void BikeControl::BikeLights::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, brakeLights); }

void BikeControl::BikeSounds::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, IdleEngine);
    TJ_FIELD(v, LowEngine);
    TJ_FIELD(v, HighEngine);
    TJ_FIELD(v, lowCrash);
    TJ_FIELD(v, nitro);
    TJ_FIELD(v, switchGear);
}

void BikeControl::BikeParticles::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, brakeParticlePrefab);
    TJ_FIELD(v, shiftParticle1);
    TJ_FIELD(v, shiftParticle2);
}

void BikeControl::HitGround::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, tag);
    TJ_FIELD(v, grounded);
    TJ_FIELD(v, brakeSound);
    TJ_FIELD(v, groundSound);
    TJ_FIELD(v, brakeColor);
}

void BikeControl::BikeSetting::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, showNormalGizmos);
    TJ_FIELD(v, hitGround);
    TJ_FIELD(v, bikerMan);
    TJ_FIELD(v, cameraSwitchView);
    TJ_FIELD(v, MainBody);
    TJ_FIELD(v, bikeSteer);
    TJ_FIELD(v, maxWheelie);
    TJ_FIELD(v, speedWheelie);
    TJ_FIELD(v, slipBrake);
    TJ_FIELD(v, springs);
    TJ_FIELD(v, dampers);
    TJ_FIELD(v, bikePower);
    TJ_FIELD(v, shiftPower);
    TJ_FIELD(v, brakePower);
    TJ_FIELD(v, shiftCentre);
    TJ_FIELD(v, maxSteerAngle);
    TJ_FIELD(v, maxTurn);
    TJ_FIELD(v, shiftDownRPM);
    TJ_FIELD(v, shiftUpRPM);
    TJ_FIELD(v, idleRPM);
    TJ_FIELD(v, stiffness);
    TJ_FIELD(v, automaticGear);
    TJ_FIELD(v, gears);
    TJ_FIELD(v, LimitBackwardSpeed);
    TJ_FIELD(v, LimitForwardSpeed);
}

BikeControl::BikeControl() = default;
BikeControl::~BikeControl() = default;

// The fields of the module records go under the names scene files know.
void BikeControl::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, controlMode);
    TJ_FIELD(v, activeControl);
    TJ_FIELD(v, bikeWheels);
    TJ_FIELD(v, bikeLights);
    TJ_FIELD(v, bikeSounds);
    TJ_FIELD(v, bikeParticles);
    TJ_FIELD(v, Particle);
    TJ_FIELD(v, isboost);
    TJ_FIELD(v, StopBoost);
    TJ_FIELD(v, NosSound);
    TJ_FIELD(v, bikeSetting);
    TJ_FIELD(v, grounded);
    eng::field(v, "MotorRotation", attitude.MotorRotation);
    TJ_FIELD(v, crash);
    TJ_FIELD(v, steer);
    TJ_FIELD(v, brake);
    eng::field(v, "slip", brakes.slip);
    eng::field(v, "Backward", drivetrain.Backward);
    eng::field(v, "steer2", attitude.steer2);
    TJ_FIELD(v, accel);
    eng::field(v, "shifmotor", powerShiftGauge.shifmotor);
    eng::field(v, "curTorque", drivetrain.curTorque);
    eng::field(v, "powerShift", powerShiftGauge.powerShift);
    TJ_FIELD(v, shift);
    eng::field(v, "flipRotate", attitude.flipRotate);
    TJ_FIELD(v, speed);
    TJ_FIELD(v, efficiencyTable);
    TJ_FIELD(v, efficiencyTableStep);
    eng::field(v, "shiftDelay", gearbox.shiftDelay);
    eng::field(v, "Pitch", enginePitch.Pitch);
    eng::field(v, "PitchDelay", enginePitch.PitchDelay);
    eng::field(v, "shiftTime", gearbox.shiftTime);
    eng::field(v, "currentGear", gearbox.currentGear);
    eng::field(v, "NeutralGear", gearbox.NeutralGear);
    eng::field(v, "motorRPM", drivetrain.motorRPM);
    eng::field(v, "wantedRPM", drivetrain.wantedRPM);
    eng::field(v, "w_rotate", brakes.w_rotate);
    eng::field(v, "shifting", powerShiftGauge.shifting);
    eng::field(v, "Wheelie", attitude.Wheelie);
    TJ_FIELD(v, resetTime);
    TJ_FIELD(v, ResetPosition);
    TJ_FIELD(v, CheckPointParticles);
    TJ_FIELD(v, StarSound);
    TJ_FIELD(v, CheckPointClick);
    TJ_FIELD(v, StarClick);
    TJ_FIELD(v, StarCollected);
    TJ_FIELD(v, accelFwd);
    TJ_FIELD(v, accelBack);
    TJ_FIELD(v, steerAmount);
}

// ---- Creation ------------------------------------------------------------------------------

void BikeControl::awake() {
    StopBoost = false;
    // Overrides a NeutralGear loaded from the scene, so an automatic bike is in gear from its
    // first step.
    if (bikeSetting.automaticGear) gearbox.NeutralGear = false;
    myRigidbody = getComponent<eng::Rigidbody>();
    // The handlebar's rest pose is kept because bodyAttitude() rewrites the local rotation every
    // frame and turns the steering on top of this pose.
    if (bikeSetting.bikeSteer) SteerRotation = bikeSetting.bikeSteer->localRotation();
    // The slots are indexed by wheel without a range check later on, so a short list from the
    // scene is padded with empty slots; a longer one is kept.
    if (Particle.size() < 4) Particle.resize(4);
    checkpointEffects_.prepare(CheckPointParticles.shared(), kCheckpointEffects);

    const ConnectWheel& c = bikeWheels.wheels;
    // Emptied before the checks below, so that an early return leaves no wheels and both
    // fixedUpdate() and update() then do nothing.
    wheels.clear();
    if (!c.wheelFront || !c.wheelBack || !c.AxleFront || !c.AxleBack) {
        eng::Log::error("BikeControl on \"" + gameObject().name() +
                        "\": the wheels and axles of bikeWheels.wheels must be set in the scene");
        return;
    }
    if (!myRigidbody) {
        eng::Log::error("BikeControl on \"" + gameObject().name() + "\" needs a Rigidbody");
        return;
    }
    // Front first, to match kFront. It steers but does not drive; the rear drives and gets a
    // steering limit of 0.
    wheels.push_back(SetWheelComponent(*c.wheelFront, *c.AxleFront, false,
                                       bikeSetting.maxSteerAngle, c.AxleFront->localPosition().y));
    wheels.push_back(
        SetWheelComponent(*c.wheelBack, *c.AxleBack, true, 0, c.AxleBack->localPosition().y));
    setupWheelColliders();
}

// Puts the collider on a new child of the bike instead of on the wheel model, because stepWheel()
// spins the model and a collider on it would turn along. The child starts at the wheel's position
// with the bike's orientation.
BikeControl::WheelComponent BikeControl::SetWheelComponent(eng::Transform& wheel,
                                                           eng::Transform& axle, bool drive,
                                                           float maxSteer, float /*pos_y*/) {
    eng::GameObject& holder = eng::GameObject::create(
        wheel.gameObject().name() + std::string(SceneObjectNames::WheelColliderSuffix));
    holder.transform().setParent(&transform());
    holder.transform().setPosition(wheel.position());
    holder.transform().setEulerAngles(transform().eulerAngles());

    WheelComponent w;
    // Read only after the holder has its parent and world position; any earlier it would not be
    // the height in the bike's space.
    w.pos_y = holder.transform().localPosition().y;
    w.collider = &holder.addComponent<eng::WheelCollider>();
    w.drive = drive;
    w.wheel = &wheel;
    w.axle = &axle;
    w.maxSteer = maxSteer;
    // The axle's rest position is the middle of the range in which groundContact() moves it up and
    // down.
    w.startPos = axle.localPosition();
    return w;
}

// Needs both wheels to exist already. For the rear wheel the stiffness set here is just a starting
// value, since stepWheel() recomputes it from the brake slip on every step.
void BikeControl::setupWheelColliders() {
    for (WheelComponent& w : wheels) {
        eng::Transform& t = w.collider->transform();
        Vector3 p = t.localPosition();
        t.setLocalPosition({0, p.y, p.z});  // both wheels in the bike's centre plane
    }
    for (WheelComponent& w : wheels) {
        eng::WheelCollider& c = *w.collider;
        c.suspensionDistance = bikeWheels.setting.Distance;
        c.suspensionSpring.spring = bikeSetting.springs;
        c.suspensionSpring.damper = bikeSetting.dampers;
        c.suspensionSpring.targetPosition = kSpringTargetPosition;
        c.radius = bikeWheels.setting.Radius;
        c.mass = bikeWheels.setting.Weight;
        // Before stiffness is applied, forward grip peaks at 1.0 at a slip of 0.4 and falls to 0.5
        // by a slip of 0.8. Sideways grip peaks earlier, at 0.2, and levels off at 0.75 from 0.5
        // on, so a sliding bike keeps more of its side grip than a spinning wheel keeps of its
        // drive.
        c.forwardFriction.asymptoteValue = 0.5f;
        c.forwardFriction.extremumSlip = 0.4f;
        c.forwardFriction.asymptoteSlip = 0.8f;
        c.forwardFriction.stiffness = bikeSetting.stiffness;
        c.forwardFriction.extremumValue = kForwardExtremumValue;
        c.sidewaysFriction.asymptoteValue = 0.75f;
        c.sidewaysFriction.extremumSlip = 0.2f;
        c.sidewaysFriction.asymptoteSlip = 0.5f;
        c.sidewaysFriction.stiffness = bikeSetting.stiffness;
        c.sidewaysFriction.extremumValue = kSidewaysExtremumValue;
    }
}

// ---- Gearbox -------------------------------------------------------------------------------

void BikeControl::ShiftUp() {
    int gearCount = static_cast<int>(bikeSetting.gears.size());
    // The helper works on the gearbox record itself, and its result decides the sound, so a shift
    // that reports false stays silent.
    if (BikeGearbox::shiftUp(gearbox, gearCount, bikeSetting.automaticGear,
                             eng::Time::timeSinceLevelLoad()))
        playGearChange();
}

void BikeControl::ShiftDown() {
    if (BikeGearbox::shiftDown(gearbox, bikeSetting.automaticGear, eng::Time::timeSinceLevelLoad()))
        playGearChange();
}

void BikeControl::playGearChange() {
    if (bikeSounds.switchGear) bikeSounds.switchGear->play();
}

// ---- Physics step --------------------------------------------------------------------------

float BikeControl::gearRatio() const {
    const auto& gears = bikeSetting.gears;
    const int gear = gearbox.currentGear;
    // An empty gear list or a gear outside it yields a ratio of 0 instead of a read past the end.
    if (gear < 0 || gear >= static_cast<int>(gears.size())) return 0;
    return gears[static_cast<std::size_t>(gear)];
}

void BikeControl::fixedUpdate() {
    if (wheels.size() != 2 || !myRigidbody) return;
    eng::Rigidbody& body = *myRigidbody;
    float dt = eng::Time::fixedDeltaTime();

    // A magnitude has no direction: rolling backwards at 10 also reads 10. Code that cares about
    // direction looks at the gear or, as boostStep() does, at the velocity along the bike's
    // forward axis.
    speed = body.velocity().magnitude();
    // An upright bike has its roll locked against physics, and bodyAttitude() sets it instead; a
    // crashed one is freed to tumble. The centre of mass is put back on every step because
    // groundContact() replaces it while both wheels are in the air.
    if (crash) {
        setConstraints(eng::RigidbodyConstraints::None);
        setCenterOfMass(Vector3::zero());
    } else {
        setConstraints(eng::RigidbodyConstraints::FreezeRotationZ);
        setCenterOfMass(bikeSetting.shiftCentre);
    }
    readInput();
    // Runs before reverseThrottle() and the boost can change accel, so the lights follow the
    // throttle as it was read.
    updateBrakeLights();
    if (bikeSetting.automaticGear) runAutomaticGears();
    // Gear 0 is reverse, so the first entry of the gear list is the reverse ratio. The gear choice
    // above comes first, so that the throttle is converted for the gear now engaged.
    float reverseRatio = bikeSetting.gears.empty() ? 0 : bikeSetting.gears.front();
    accel = BikeDrivetrain::reverseThrottle(accel, speed, gearbox.currentGear, reverseRatio,
                                            drivetrain.Backward);
    drivetrain.wantedRPM = BikeDrivetrain::targetRPM(drivetrain.wantedRPM, accel);
    // The boost may set accel to 1 from here on. wantedRPM has already been worked out from the
    // throttle before the boost, while the wheel pass and the drive see the boosted one.
    boostStep();
    wheelPass(dt);
    // Must follow the wheel pass, which collects the engine-speed samples averaged here and sets
    // the brake torque that the drive may replace.
    driveWheels();
    engineSound();
}

void BikeControl::setConstraints(eng::RigidbodyConstraints constraints) {
    if (myRigidbody->constraints() != constraints) myRigidbody->setConstraints(constraints);
}

// The comparison is exact, which is enough because callers pass constants or the shiftCentre
// setting, not computed values.
void BikeControl::setCenterOfMass(Vector3 local) {
    if (myRigidbody->centerOfMass() != local) myRigidbody->setCenterOfMass(local);
}

void BikeControl::readInput() {
    // Without control the throttle, steering, shift and brake are all released at once, so nothing
    // held at that moment carries on.
    if (!activeControl) {
        accel = 0;
        steer = 0;
        shift = false;
        brake = false;
        return;
    }
    if (controlMode == ControlMode::touch) {
        // The forward pedal wins when both are pressed. brake and shift are left as they stand in
        // this mode.
        accel = accelFwd != 0 ? accelFwd : accelBack;
        // Steering moves by at most 0.07 per physics step, so going from straight to full lock
        // takes 15 steps.
        steer = MoveTowards(steer, steerAmount, 0.07f);
        return;
    }
    if (controlMode != ControlMode::simple) return;
    // Cleared before the crash test, so a crashed bike coasts with no throttle, shift or brake in
    // this mode.
    accel = 0;
    shift = false;
    brake = false;
    if (crash) {
        steer = 0;
        return;
    }
    // At most 0.1 per physics step: about ten steps from straight to full lock, and twice that
    // from one side to the other.
    steer = MoveTowards(steer, eng::ControlsKit::getAxis(ControlNames::Horizontal), 0.1f);
    accel = eng::ControlsKit::getAxis(ControlNames::Vertical);
    brake = eng::ControlsKit::getButton(ControlNames::Jump);
    shift = eng::ControlsKit::getKey(eng::Key::LeftShift) ||
            eng::ControlsKit::getKey(eng::Key::RightShift);
}

// The lights aim for intensity 8 when the throttle is negative or the bike is almost at rest, and
// for 0 otherwise. Each step closes a tenth of the gap: from 0 the intensity goes to 0.8, then
// 1.52, and so on.
void BikeControl::updateBrakeLights() {
    float target = accel < 0 || speed < 1 ? 8.0f : 0.0f;
    for (const eng::Ref<eng::Light>& light : bikeLights.brakeLights)
        if (light) light->intensity += (target - light->intensity) * 0.1f;
}

// Makes at most one shift per call, as the action is chosen once. motorRPM is still the previous
// step's value here, because driveWheels() updates it later.
void BikeControl::runAutomaticGears() {
    GearAction action = BikeDrivetrain::automaticGearAction(
        gearbox.currentGear, accel, speed, drivetrain.motorRPM, brake, bikeSetting.shiftUpRPM,
        bikeSetting.shiftDownRPM);
    if (action == GearAction::Up) ShiftUp();
    if (action == GearAction::Down) ShiftDown();
}

void BikeControl::boostStep() {
    // Cleared on every step, so the forward pull lasts only as long as the boost itself.
    drivetrain.boostThrottle = false;
    if (!isboost) {
        // The nitro sound is silenced by its volume and not stopped, so the boost only has to
        // raise the volume again.
        if (bikeSounds.nitro) bikeSounds.nitro->setVolume(0);
        return;
    }
    float factor = BikeDrivetrain::boostFactor(speed);
    // A factor of 0 means no boost at this speed. Going on would multiply the velocity by 0 and
    // stop the bike dead.
    if (factor == 0) return;
    // A boost never drives backwards. Its throttle takes the automatic gearbox out of reverse as
    // the rider's would, and the drive pulls forwards in whatever gear is left (driveWheels);
    // the push goes only to a bike that is not rolling backwards.
    accel = 1;
    drivetrain.boostThrottle = true;
    if (bikeSetting.automaticGear && gearbox.currentGear == 0) runAutomaticGears();
    // The push scales the whole velocity, vertical part included, and compounds over the steps
    // while the boost is on. A bike at rest passes the test but gains nothing from it; it has to
    // be moved by the throttle.
    Vector3 velocity = myRigidbody->velocity();
    if (Vector3::Dot(velocity, transform().forward()) >= 0)
        myRigidbody->setVelocity(velocity * factor);
    eng::Log::info("Calling Boost From BikeControl? ");
    if (bikeSounds.nitro) bikeSounds.nitro->setVolume(0.18f);
}

void BikeControl::wheelPass(float dt) {
    // Started afresh on every step. Only drive wheels add samples, so the average is in practice
    // the rear wheel's own sample.
    drivetrain.rpmSampleSum = 0;
    drivetrain.rpmSampleCount = 0;
    for (std::size_t i = 0; i < wheels.size(); ++i) stepWheel(i, dt);
}

void BikeControl::stepWheel(std::size_t index, float dt) {
    WheelComponent& w = wheels[index];
    if (!w.collider || !w.wheel || !w.axle) return;
    eng::WheelCollider& c = *w.collider;

    if (w.drive) {
        drivetrain.rpmSampleSum += BikeDrivetrain::rpmSample(
            gearbox.NeutralGear, brake, gearbox.currentGear, accel, bikeSetting.idleRPM, c.rpm());
        ++drivetrain.rpmSampleCount;
    }
    // A crashed bike tumbles on solid wheels instead of wheel colliders.
    c.setEnabled(!crash);
    if (auto* solid = w.wheel->gameObject().getComponent<eng::Collider>()) solid->setEnabled(crash);

    applyBrakes(w, c, index == kFront);
    // Only the rear wheel's grip varies with the slip. It reads brakes.slip after applyBrakes()
    // has run for both wheels, which relies on the front wheel being stepped first.
    if (index == kRear) {
        float stiffness = BikeBrakes::rearStiffness(bikeSetting.stiffness, brakes.slip);
        c.forwardFriction.stiffness = stiffness;
        c.sidewaysFriction.stiffness = stiffness;
    }
    // Called for each wheel, so the gauge and the exhausts advance twice per physics step; moving
    // the call out of the wheel loop would halve their rate.
    applyPowerShift(dt);

    // Revolutions per minute times 360 / 60 gives degrees per second. At 300 rpm and a step of
    // 0.02 s the wheel turns 300 * 6 * 0.02 = 36 degrees. Repeat keeps the angle from growing
    // without limit.
    w.rotation = Repeat(w.rotation + dt * c.rpm() * 360 / 60, 360);
    w.wheel->setLocalRotation(Quaternion::Euler(w.rotation, 0, 0));

    groundContact(index, w, c, dt);
}

// Takes one of three courses per wheel; Keep leaves the torque, slip, drag and wheel angle as the
// last step set them. It must run before the wheel is turned in stepWheel(), because braking
// resets the angle used there.
void BikeControl::applyBrakes(WheelComponent& w, eng::WheelCollider& c, bool front) {
    switch (BikeBrakes::mode(brake, accel, front)) {
        case BrakeMode::Keep:
            return;
        case BrakeMode::Braking:
            brakes.slip = BikeBrakes::brakingSlip(brakes.slip, accel, bikeSetting.slipBrake, speed);
            // Overrides the target that fixedUpdate() has just set, so driveWheels() sees no
            // wanted engine speed in this step and the next target builds up from 0.
            drivetrain.wantedRPM = 0;
            c.brakeTorque = BikeBrakes::brakingTorque(bikeSetting.brakePower);
            // Goes back to the angle saved while rolling, so a braked wheel does not add up turns
            // and looks held. The saved angle is shared by both wheels and belongs to whichever
            // rolled last.
            w.rotation = brakes.w_rotate;
            // Drag acts on the whole bike, not on one wheel, so when the two wheels choose
            // different modes the one stepped last decides.
            myRigidbody->setDrag(1);
            return;
        case BrakeMode::Rolling:
            c.brakeTorque = BikeBrakes::rollingBrakeTorque(accel);
            brakes.slip = BikeBrakes::rollingSlip(brakes.slip);
            brakes.w_rotate = w.rotation;
            myRigidbody->setDrag(0);
            return;
    }
}

void BikeControl::applyPowerShift(float dt) {
    bool running = BikePowerShift::step(powerShiftGauge, shift, gearbox.currentGear, speed, dt);
    if (!running) drivetrain.curTorque = bikeSetting.bikePower;
    float target = BikePowerShift::exhaustTarget(powerShiftGauge);
    // Each call closes dt * 10 of the gap, a fifth of it at a step of 0.02 s, so the exhaust
    // flames swell and fade instead of switching.
    for (const auto& exhaust : {bikeParticles.shiftParticle1, bikeParticles.shiftParticle2})
        if (exhaust) exhaust->emissionRate = Lerp(exhaust->emissionRate, target, dt * 10);
}

void BikeControl::groundContact(std::size_t index, WheelComponent& w, eng::WheelCollider& c,
                                float dt) {
    Vector3 lp = w.axle->localPosition();
    const float distance = bikeWheels.setting.Distance;
    eng::WheelHit hit;
    // A wheelie only tilts the MainBody model and leaves the colliders where they are, so the
    // front collider can still report ground. The front wheel therefore counts as raised whenever
    // Wheelie is not 0.
    bool touching = c.getGroundHit(hit) && (index == kRear || attitude.Wheelie == 0);
    float y;
    if (touching) {
        if (bikeParticles.brakeParticlePrefab) surfaceEffects(index, w, hit, dt);
        Vector3 up = transform().up();
        // h is the gap between the tyre and the ground along the bike's up axis. With a radius of
        // 0.3 and the wheel centre 0.35 above the contact, h is 0.05 and the axle drops by 0.05; a
        // negative h lifts it. The clamp keeps it within the suspension travel around its rest
        // position.
        float h = Vector3::Dot(w.wheel->position() - hit.point, up) - c.radius;
        y = Clamp(lp.y - h, w.startPos.y - distance, w.startPos.y + distance);
        myRigidbody->setAngularDrag(crash ? 0 : 10);
        // Both wheels write this flag, so after the pass it holds the rear wheel's state.
        grounded = true;
        setSkidmarksEnabled(index, true);
    } else {
        grounded = false;
        setSkidmarksEnabled(index, false);
        if (eng::ParticleSystem* ps = effectCache(index).particles.get())
            ps->emissionEnabled = false;
        // With nothing to rest on, the wheel hangs at the bottom of its travel.
        y = w.startPos.y - distance;
        // Asks the colliders and not touching, because a wheelie also clears touching for the
        // front wheel while the rear still rides on the ground. The drag is eased from 10 to 1
        // here, and the next step with contact restores it.
        if (!wheels[kFront].collider->isGrounded() && !wheels[kRear].collider->isGrounded()) {
            setCenterOfMass({0, 0.2f, 0});
            myRigidbody->setAngularDrag(1);
            myRigidbody->addForce({0, -kAirborneForce, 0}, eng::ForceMode::Force);
        }
    }
    w.axle->setLocalPosition({lp.x, y, lp.z});
}

void BikeControl::surfaceEffects(std::size_t index, WheelComponent& w, const eng::WheelHit& hit,
                                 float dt) {
    // The effect is built on the wheel's first ground contact and then reused. If creation fails
    // the slot stays empty and the next contact tries again.
    if (!Particle[index]) {
        eng::GameObject* effect = bikeParticles.brakeParticlePrefab->instantiate(
            w.wheel->position(), Quaternion::identity(), &transform());
        if (!effect) return;
        effect->setName(std::string(SceneObjectNames::WheelParticle));
        Particle[index] = effect;
        WheelCache& created = caches_[index];
        created.effect = effect;
        created.audio = &effect->addComponent<eng::AudioSource>();
        created.particles = effect->getComponentInChildren<eng::ParticleSystem>();
    }
    WheelCache& cache = effectCache(index);
    eng::ParticleSystem* ps = cache.particles.get();
    eng::AudioSource* a = cache.audio.get();
    // Both parts are needed: an effect lacking either its particles or its audio source stays
    // inactive.
    if (!ps || !a) return;

    const float sideSlip = std::fabs(hit.sidewaysSlip);
    bool dust = false;
    const std::string* groundTag = hit.collider ? &hit.collider->tag() : nullptr;
    // The loop does not stop at a match, so with two entries for one tag the later one sets the
    // dust flag and the colour. Ground that matches no entry raises no dust and keeps the previous
    // clip and colour.
    for (const HitGround& h : bikeSetting.hitGround) {
        if (!groundTag || *groundTag != h.tag) continue;
        dust = h.grounded;
        if ((brake || sideSlip > 0.5f) && speed > 1) {
            a->setClip(h.brakeSound);
        } else if (a->clip().get() != h.groundSound.get() && !a->isPlaying()) {
            a->setClip(h.groundSound);
        }
        ps->startColor = h.brakeColor;
    }

    // Loose ground throws up dust from a wheel that is merely rolling, above speed 5. Otherwise it
    // takes braking or a clear side slip to produce an effect.
    if (dust && speed > 5 && !brake) {
        ps->emissionEnabled = true;
        a->setVolume(0.5f);
        if (!a->isPlaying()) a->play();
    } else if ((brake || sideSlip > 0.6f) && speed > 1) {
        // The front wheel shows a skid only while the throttle is negative; the rear one shows it
        // in either case.
        if (accel < 0 || index == kRear) {
            if (!a->isPlaying()) a->play();
            ps->emissionEnabled = true;
            // Louder with speed: 0.5 at speed 30 and full volume from 60 upwards.
            a->setVolume(Clamp(speed / 60, 0.0f, 1.0f));
        }
    } else {
        ps->emissionEnabled = false;
        // Fades out instead of stopping, losing a fifth of the volume per step of 0.02 s, so brief
        // breaks in a skid do not click.
        a->setVolume(Lerp(a->volume(), 0, dt * 10));
    }
}

BikeControl::WheelCache& BikeControl::effectCache(std::size_t index) {
    // The slot may hold an effect set in the scene or put there later, not only the one this
    // bike created, so the look-ups follow whatever object the slot holds now.
    WheelCache& cache = caches_[index];
    eng::GameObject* effect = Particle[index].get();
    // The cache holds only if the slot's object is the same and both parts were found. An object
    // that lacks one is searched again on each call, so a part added later is picked up; an empty
    // slot needs no search.
    if (cache.effect.get() == effect && (!effect || (cache.particles && cache.audio))) return cache;
    cache.effect = effect;
    cache.particles = effect ? effect->getComponentInChildren<eng::ParticleSystem>() : nullptr;
    cache.audio = effect ? effect->getComponent<eng::AudioSource>() : nullptr;
    return cache;
}

void BikeControl::setSkidmarksEnabled(std::size_t index, bool on) {
    // The skid-mark emitter is attached by the scene's skid marks, later than this bike's
    // creation, so it is looked up until it is there.
    WheelCache& cache = caches_[index];
    if (!cache.skidmarks) {
        cache.skidmarks = wheels[index].collider->gameObject().getComponent<WheelSkidmarks>();
        if (!cache.skidmarks) return;
    }
    if (cache.skidmarks->enabled() != on) cache.skidmarks->setEnabled(on);
}

void BikeControl::driveWheels() {
    // Engine speed follows the ratio of the gear really engaged, while the torque uses
    // driveRatio(), which also knows about the boost. motorRPM must be updated first, because the
    // torque below is looked up from it.
    float average =
        BikeDrivetrain::averageSample(drivetrain.rpmSampleSum, drivetrain.rpmSampleCount);
    drivetrain.motorRPM = BikeDrivetrain::engineRPM(drivetrain.motorRPM, average, gearRatio());
    float driveRatio = BikeDrivetrain::driveRatio(bikeSetting.gears, gearbox.currentGear,
                                                  drivetrain.boostThrottle);
    float torque =
        BikeDrivetrain::driveTorque(driveRatio, drivetrain.curTorque, drivetrain.motorRPM,
                                    efficiencyTable, efficiencyTableStep);
    for (WheelComponent& w : wheels) {
        if (!w.collider) continue;
        eng::WheelCollider& c = *w.collider;
        if (w.drive) {
            BikeDrivetrain::DriveInput in;
            in.wheelRpm = c.rpm();
            in.wantedRPM = drivetrain.wantedRPM;
            in.brake = brake;
            in.accel = accel;
            in.neutralGear = gearbox.NeutralGear;
            in.speed = speed;
            in.currentGear = gearbox.currentGear;
            in.previousMotorTorque = c.motorTorque;
            in.torque = torque;
            in.limitForwardSpeed = bikeSetting.LimitForwardSpeed;
            in.limitBackwardSpeed = bikeSetting.LimitBackwardSpeed;
            BikeDrivetrain::WheelDrive out = BikeDrivetrain::driveWheel(in);
            c.motorTorque = out.motorTorque;
            // Written after applyBrakes(), so the drive's brake torque wins over the one set in
            // the wheel pass whenever the helper asks for it.
            if (out.setBrake) c.brakeTorque = out.brakeTorque;
        }
        // Set for both wheels; the rear one passes a limit of 0 as its maxSteer.
        c.steerAngle =
            BikeDrivetrain::steerAngle(steer, w.maxSteer, speed, bikeSetting.maxSteerAngle);
    }
}

void BikeControl::engineSound() {
    float& pitch = enginePitch.Pitch;
    pitch =
        BikeEngineSound::pitch(drivetrain.motorRPM, bikeSetting.idleRPM, bikeSetting.shiftUpRPM);
    // Counts down by 0.1 per physics step, so a value of 1 is used up after about ten steps.
    gearbox.shiftTime = MoveTowards(gearbox.shiftTime, 0, 0.1f);
    eng::AudioSource* idle = bikeSounds.IdleEngine.get();
    eng::AudioSource* low = bikeSounds.LowEngine.get();
    eng::AudioSource* high = bikeSounds.HighEngine.get();
    // A missing engine sound enters the mix with volume 0 and is skipped on the way back, so the
    // three sources are optional.
    EngineVolumes now{idle ? idle->volume() : 0, low ? low->volume() : 0,
                      high ? high->volume() : 0};
    BikeEngineSound::Mix mix = BikeEngineSound::mix(now, pitch, enginePitch.PitchDelay, accel,
                                                    gearbox.shiftTime, gearbox.currentGear);
    if (idle) idle->setVolume(mix.volumes.idle);
    if (low) low->setVolume(mix.volumes.low);
    if (high) high->setVolume(mix.volumes.high);
    // When the pitch is held back, PitchDelay keeps the last pitch actually applied, and the next
    // step's mix is given that value and not the skipped one.
    if (!mix.setPitch) return;
    if (high) high->setPitch(pitch);
    if (low) low->setPitch(pitch);
    enginePitch.PitchDelay = pitch;
}

// ---- Frame update --------------------------------------------------------------------------

void BikeControl::update() {
    if (wheels.size() != 2 || !myRigidbody) return;
    if (activeControl) {
        if (!bikeSetting.automaticGear) {
            // Key presses are read here and not in the physics step, because a press is reported
            // for a single frame and a frame may pass without a physics step.
            if (eng::ControlsKit::getKeyDown(eng::Key::PageUp)) ShiftUp();
            if (eng::ControlsKit::getKeyDown(eng::Key::PageDown)) ShiftDown();
        }
        AutoResetBike();
    }
    bodyAttitude(eng::Time::deltaTime());
}

void BikeControl::bodyAttitude(float dt) {
    const BikeSetting& s = bikeSetting;
    AttitudeState& a = attitude;
    // The order counts: the lean is computed from the handlebar value smoothed just before it.
    a.steer2 = BikeAttitude::handlebar(a.steer2, steer, s.maxSteerAngle, dt);
    a.MotorRotation = BikeAttitude::lean(a.MotorRotation, a.steer2, s.maxTurn, speed, dt);
    if (s.bikeSteer && wheels[kFront].collider) {
        // Shows the angle the physics step gave the front collider, added to the rest pose, so the
        // model turns exactly as the wheel does.
        s.bikeSteer->setLocalRotation(SteerRotation *
                                      Quaternion::Euler(0, wheels[kFront].collider->steerAngle, 0));
    }
    if (crash) {
        if (s.MainBody) s.MainBody->setLocalRotation(Quaternion::identity());
        // Cleared so that the front wheel is not still treated as raised in groundContact() after
        // the crash.
        a.Wheelie = 0;
        return;
    }
    a.flipRotate = BikeAttitude::flipRotate(transform().eulerAngles().z);
    a.Wheelie = BikeAttitude::wheelie(a.Wheelie, powerShiftGauge.shifting, speed, s.speedWheelie,
                                      s.maxWheelie, dt);
    float lz = transform().localEulerAngles().z;
    // Splits the roll in two: the rigidbody is only brought upright, while the model alone also
    // gets the lean and the wheelie. With a local roll of 5, flipRotate 0 and a lean of 20, the
    // rigidbody turns by -5 and the model is set to 20 + 0 - 5 = 15 degrees.
    a.deltaRotation1 = Quaternion::Euler(-a.Wheelie, 0, a.MotorRotation + a.flipRotate - lz);
    a.deltaRotation2 = Quaternion::Euler(0, 0, a.flipRotate - lz);
    myRigidbody->moveRotation(myRigidbody->rotation() * a.deltaRotation2);
    if (s.MainBody) s.MainBody->setLocalRotation(a.deltaRotation1);
}

// ---- Checkpoints, stars, collisions, resets ------------------------------------------------

void BikeControl::onEnable() {
    invoke("FirstResetPosition", 2, [this] { FirstResetPosition(); });
}

void BikeControl::FirstResetPosition() {
    ResetPosition = eng::GameObject::find(SceneObjectNames::FirstPosition);
    // Tries again every 2 seconds until the start marker exists, so the marker may appear in the
    // scene after the bike does.
    if (!ResetPosition) invoke("FirstResetPosition", 2, [this] { FirstResetPosition(); });
}

void BikeControl::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& o = other.gameObject();
    // The three tests are independent, so an object that fits several of them triggers each one.
    if (o.compareTag(SceneTags::ResetObj)) reachCheckpoint(o);
    if (o.name() == SceneObjectNames::Rotator) slowRotator(o);
    if (o.compareTag(SceneTags::Star)) collectStar(o);
}

void BikeControl::reachCheckpoint(eng::GameObject& checkpoint) {
    if (VoiceOverLink* narrator = VoiceOverLink::current()) narrator->CheckPointVoiceOver();
    if (CheckPointParticles)
        checkpointEffects_.play(CheckPointParticles.shared(), checkpoint.transform().position(),
                                Quaternion::identity());
    // Switched off so that it cannot be reached twice; it still serves as the place to return to,
    // since only its position in the scene is of interest afterwards.
    checkpoint.setActive(false);
    ResetPosition = &checkpoint;
    eng::GameObject* manager = eng::GameObject::find(SceneObjectNames::GameManager);
    // The notice is optional: without the manager object or its component the checkpoint still
    // counts.
    if (auto* resets = manager ? manager->getComponent<CheckpointNoticeLink>() : nullptr)
        resets->ShowCheckPointText();
    eng::Device::vibrate();
}

void BikeControl::slowRotator(eng::GameObject& rotator) {
    if (auto* animator = rotator.getComponent<eng::Animator>()) animator->setSpeed(0.6f);
}

void BikeControl::collectStar(eng::GameObject& star) {
    if (StarSound && StarClick)
        if (auto* source = StarSound->getComponent<eng::AudioSource>())
            source->playOneShot(StarClick, 1.0f);
    // Hidden before the coins are handled, so that one star cannot be collected twice, even when
    // the credit below is refused.
    star.setActive(false);
    if (StarCollected) StarCollected->setActive(true);
    invoke("HideStar", 4, [this] { HideStar(); });
    if (!SaveData::Instance) {
        // Starting the run is the scene controller's job, not the bike's.
        eng::Log::error("BikeControl: a star was collected before the run started; its " +
                        std::to_string(kCoinsPerStar) + " coins are not credited");
        return;
    }
    SaveData::Instance->AddCoins(kCoinsPerStar);
    // Saved right after the credit, so the coins do not depend on a later save.
    KVX_SaveLoad::SaveProgress();
}

void BikeControl::HideStar() {
    if (StarCollected) StarCollected->setActive(false);
}

// Sounds on every new contact, whatever its force.
void BikeControl::onCollisionEnter(const eng::Collision& /*collision*/) {
    if (bikeSounds.lowCrash) bikeSounds.lowCrash->play();
}

bool BikeControl::tippedOverAndSlow() const {
    if (speed >= 5) return false;
    return BikeAttitude::tippedOver(transform().eulerAngles().z);
}

void BikeControl::AutoResetBike() {
    if (speed >= 5) return;
    // A kinematic body is being held or moved by other means, so it is left alone and its tipped
    // time does not grow.
    if (myRigidbody && myRigidbody->isKinematic()) return;
    if (!tippedOverAndSlow()) return;
    // Only frames in which the bike is slow and tipped over add to the time, and the reset waits
    // until it exceeds 2 seconds.
    resetTime += eng::Time::deltaTime();
    if (resetTime <= 2) return;
    eng::Transform& t = transform();
    // Keeps the heading and drops pitch and roll. The lift of 3 units gives the upright bike room
    // above the ground to fall back onto its wheels.
    t.setRotation(Quaternion::Euler(0, t.eulerAngles().y, 0));
    t.setPosition(t.position() + Vector3{0, 3, 0});
    resetTime = 0;
}

// Rights the bike as AutoResetBike() does, but at once and without the kinematic test. The lift is
// in the parent's space, so it equals 3 world units upwards only under an unrotated, unscaled
// parent.
void BikeControl::ResetPlayer() {
    if (!tippedOverAndSlow()) return;
    eng::Transform& t = transform();
    t.setLocalPosition(t.localPosition() + Vector3{0, 3, 0});
    t.setRotation(Quaternion::Euler(0, t.eulerAngles().y, 0));
}
