/*
 * Moves the bike camera, draws the gauges and passes control input on to BikeControl. Once awake
 * and start have found the bike, lateUpdate does the frame's work in order: keys, gauges, field of
 * view, then one of three views. A crash turns the camera to the rider, a non-zero Switch selects
 * a fixed view, and otherwise the camera follows. The first two clear following_, which makes
 * pivotHeight restart its smoothing when following resumes. Shake is added last, on top of the
 * position the view has just set.
 */
#include "game/bike/bike_camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/controls_kit.h"
#include "engine/math/color.h"
#include "engine/math/math_helpers.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics.h"
#include "engine/physics/pose.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/bike/bike_control.h"
#include "game/bike/police_lights.h"
#include "game/state/game_keys.h"
#include "game/state/world_scale.h"

using eng::Quaternion;
using eng::Vector3;
namespace math = eng::math;

TJ_REGISTER_COMPONENT(BikeCamera);

namespace {

/// Where a transform is drawn this frame. Bodies are drawn between their last two physics
/// steps, so a camera that followed the raw transform would shake against the bike it shows.
eng::Pose drawnPose(const eng::Transform& t) {
    // The rotation is rebuilt from the drawn forward and up directions, while the drawn position
    // is where the matrix puts the local origin.
    eng::Matrix4x4 m = eng::RenderSystem::current().drawMatrix(t);
    return {m.multiplyPoint3x4(Vector3::zero()),
            Quaternion::LookRotation(m.multiplyVector(Vector3::forward()),
                                     m.multiplyVector(Vector3::up()))};
}

}  // namespace

void BikeCamera::BikeUIClass::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, tachometerNeedle);
    TJ_FIELD(v, barShiftGUI);
    TJ_FIELD(v, speedText);
    TJ_FIELD(v, GearText);
}

void BikeCamera::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, target);
    TJ_FIELD(v, BikerMan);
    TJ_FIELD(v, smooth);
    TJ_FIELD(v, distance);
    TJ_FIELD(v, height);
    TJ_FIELD(v, Angle);
    TJ_FIELD(v, cameraSwitchView);
    TJ_FIELD(v, BikeUI);
    TJ_FIELD(v, lineOfSightMask);
    TJ_FIELD(v, yVelocity);
    TJ_FIELD(v, xVelocity);
    TJ_FIELD(v, Switch);
    TJ_FIELD(v, gearst);
    TJ_FIELD(v, thisAngle);
    TJ_FIELD(v, restTime);
    TJ_FIELD(v, myRigidbody);
    TJ_FIELD(v, bikeScript);
    TJ_FIELD(v, PLValue);
    TJ_FIELD(v, heightSmooth);
    TJ_FIELD(v, maxHeightLag);
}

void BikeCamera::awake() {
    if (auto* player = eng::GameObject::find(SceneObjectNames::Player))
        target = &player->transform();
}

void BikeCamera::start() {
    if (!target) return;
    bikeScript = target->getComponent<BikeControl>();
    if (!bikeScript) return;
    myRigidbody = bikeScript->myRigidbody;
    // The views and the rider are taken once here; lateUpdate renews only the script and the rigid
    // body.
    cameraSwitchView = bikeScript->bikeSetting.cameraSwitchView;
    BikerMan = bikeScript->bikeSetting.bikerMan;
}

void BikeCamera::BikeAccelForward(float amount) {
    if (bikeScript) bikeScript->accelFwd = amount;
}

void BikeCamera::BikeAccelBack(float amount) {
    if (bikeScript) bikeScript->accelBack = amount;
}

void BikeCamera::BikeSteer(float amount) {
    if (bikeScript) bikeScript->steerAmount = amount;
}

void BikeCamera::BikeHandBrake(bool HBrakeing) {
    if (bikeScript) bikeScript->brake = HBrakeing;
}

void BikeCamera::BikeShift(bool Shifting) {
    if (bikeScript) bikeScript->shift = Shifting;
}

void BikeCamera::RestBike() {
    // restTime is a cooldown: it is set to 2 below and lateUpdate counts it down to exactly 0, so
    // calls in between do nothing.
    if (restTime != 0 || !myRigidbody) return;
    myRigidbody->addForce(Vector3(0, 500000, 0), eng::ForceMode::Force);
    // Only the camera's yaw is kept; pitch and roll become 0, so the bike stands upright facing
    // the way the camera looks.
    myRigidbody->moveRotation(Quaternion::Euler(0, transform().eulerAngles().y, 0));
    restTime = 2;
}

void BikeCamera::CameraSwitch() {
    Switch += 1;
    // Switch runs from 0 to the number of views inclusive, where 0 follows and n shows view n - 1.
    // With two views the cycle is 0, 1, 2, 0.
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

void BikeCamera::PoliceLightSwitch() {
    if (!target) return;
    auto* lights = target->getComponent<PoliceLights>();
    if (!lights) return;
    PLValue = PLValue + 1 == 2 ? 0 : PLValue + 1;
    lights->activeLight = PLValue == 1;
}

float BikeCamera::needleAngleFor(float motorRPM) {
    // The needle reads -175 at 0 rpm and 0 at 3500, and stays at 90 from 5300 upwards.
    return math::Clamp(motorRPM / 20 - 175, -180.0f, 90.0f);
}

// Gives 60 degrees at rest, 75 at speed 150 and 90 from speed 300 upwards.
float BikeCamera::fieldOfViewFor(float speed) { return math::Clamp(speed / 10 + 60, 60.0f, 90.0f); }

float BikeCamera::AdjustLineOfSight(Vector3 origin, Vector3 direction) {
    // No layer can block the view without a mask, so the ray is not worth casting.
    if (lineOfSightMask == 0) return distance;
    eng::RaycastHit hit;
    // A hit shortens the camera's distance to the obstacle's, so the camera stays on the near side
    // of it.
    if (eng::Physics::raycast(origin, direction, distance, &hit,
                              static_cast<unsigned>(lineOfSightMask)))
        return hit.distance;
    return distance;
}

void BikeCamera::ShowBikeUI() {
    if (!bikeScript) return;
    const BikeControl& bike = *bikeScript;
    // Must be set before showGear runs, which takes its label from this field.
    gearst = bike.gearbox.currentGear;
    if (BikeUI.speedText) {
        // A speed that is not a number shows as 0 rather than as whatever the cast makes of it.
        float speed = std::isfinite(bike.speed) ? bike.speed : 0.0f;
        // The cast drops the fraction, so 59.9 shows as 59 km/h.
        BikeUI.speedText->text =
            std::to_string(static_cast<long long>(WorldScale::KilometresPerHour(speed))) + " km/h";
    }
    showGear();
    thisAngle = needleAngleFor(bike.drivetrain.motorRPM);
    if (BikeUI.tachometerNeedle)
        BikeUI.tachometerNeedle->transform().setRotation(Quaternion::Euler(0, 0, -thisAngle));
    // A powerShift of 100 draws the bar at full width, 50 at half.
    if (BikeUI.barShiftGUI)
        BikeUI.barShiftGUI->transform().setLocalScale(
            Vector3(bike.powerShiftGauge.powerShift / 100, 1, 1));
}

void BikeCamera::showGear() {
    if (!BikeUI.GearText) return;
    const BikeControl& bike = *bikeScript;
    const eng::Color green(0, 1, 0, 1), red(1, 0, 0, 1), white(1, 1, 1, 1);
    eng::Text& text = *BikeUI.GearText;
    auto show = [&text](eng::Color colour, std::string label) {
        text.color = colour;
        text.text = std::move(label);
    };
    // An automatic box shows N at speed 1 or below whatever the gear, and R when moving in a gear
    // below 1. A manual box goes by its neutral flag first, so gear 0 reads R only while that flag
    // is off.
    if (bike.bikeSetting.automaticGear) {
        if (gearst >= 1 && bike.speed > 1)
            show(green, std::to_string(gearst));
        else if (bike.speed > 1)
            show(red, "R");
        else
            show(white, "N");
    } else if (bike.gearbox.NeutralGear) {
        show(white, "N");
    } else if (gearst == 0) {
        show(red, "R");
    } else {
        show(green, std::to_string(gearst));
    }
}

void BikeCamera::handleKeys() {
    if (eng::ControlsKit::getKeyDown(eng::Key::G)) RestBike();
    if (eng::ControlsKit::getKeyDown(eng::Key::R)) reloadScene();
    if (eng::ControlsKit::getKeyDown(eng::Key::E)) PoliceLightSwitch();
}

void BikeCamera::reloadScene() {
    const eng::Scene& scene = eng::SceneManager::activeScene();
    // A scene opened from its file may have no build-list name; its file always loads it.
    eng::SceneManager::loadScene(scene.path().empty() ? scene.name() : scene.path());
}

void BikeCamera::lateUpdate() {
    if (!target) return;
    // Fetched anew each frame, so a changed target takes effect at once, and a target without the
    // script ends the frame here.
    bikeScript = target->getComponent<BikeControl>();
    if (!bikeScript) return;
    myRigidbody = bikeScript->myRigidbody;
    handleKeys();
    const float dt = eng::Time::deltaTime();
    if (restTime != 0) restTime = math::MoveTowards(restTime, 0, dt);
    ShowBikeUI();
    if (auto* camera = getComponent<eng::Camera>())
        camera->fieldOfView = fieldOfViewFor(bikeScript->speed);
    // Read before the view is chosen, so the new view shows in the same frame.
    if (eng::ControlsKit::getKeyDown(eng::Key::C)) CameraSwitch();

    // The camera stays where it is and only turns. Returning here also skips shakeOffset, so a
    // running shake pauses until the crash is over.
    if (bikeScript->crash) {
        following_ = false;
        lookAtRider();
        return;
    }
    if (Switch != 0) {
        following_ = false;
        showFixedView(dt);
    } else {
        follow(dt);
    }
    // Both views set the position afresh each frame, which keeps the offsets from adding up.
    transform().setPosition(transform().position() + shakeOffset(dt));
}

void BikeCamera::shake(float strength, float seconds) {
    // What remains of the running shake fades in a straight line: strength 1 over 2 seconds is
    // down to 0.5 after one second, so a new 0.4 is ignored while 0.6 replaces it and starts over.
    const float left = shakeSeconds_ > 0 ? shakeStrength_ * (1 - shakeAge_ / shakeSeconds_) : 0;
    if (strength <= left || seconds <= 0) return;
    shakeStrength_ = strength;
    shakeSeconds_ = seconds;
    shakeAge_ = 0;
}

float BikeCamera::shakeSecondsLeft() const { return std::max(0.0f, shakeSeconds_ - shakeAge_); }

eng::Vector3 BikeCamera::shakeOffset(float dt) {
    // Leaving here once the shake has run out also keeps a length of 0 out of the division below.
    if (shakeAge_ >= shakeSeconds_) return Vector3::zero();
    const float fade = 1 - shakeAge_ / shakeSeconds_;
    const float phase = 2 * math::Pi * shakeAge_;
    shakeAge_ += dt;
    // A quick up-and-down jolt with a smaller sway across, dying away. Sines rather than
    // random numbers, so that a replay shakes the same.
    const float up = std::sin(phase * 12) * fade * shakeStrength_;
    // The sway makes 7 swings a second against 12 for the jolt, and its offset of 1 radian keeps
    // the two from starting together at zero.
    const float across = std::sin(phase * 7 + 1) * fade * shakeStrength_ * 0.4f;
    return transform().up() * up + transform().right() * across;
}

void BikeCamera::lookAtRider() {
    if (BikerMan) transform().lookAt(drawnPose(*BikerMan).position, Vector3::up());
}

void BikeCamera::showFixedView(float dt) {
    // A Switch below 1 wraps to a huge index here, which the size check then catches.
    std::size_t index = static_cast<std::size_t>(Switch - 1);
    if (index >= cameraSwitchView.size() || !cameraSwitchView[index]) {
        // The view list changed under us (another bike took over): back to following.
        Switch = 0;
        follow(dt);
        return;
    }
    eng::Pose view = drawnPose(*cameraSwitchView[index]);
    transform().setPosition(view.position);
    // The position jumps to the view while the rotation eases in, covering a tenth of the
    // remaining turn at a dt of 0.02.
    transform().setRotation(Quaternion::Nlerp(transform().rotation(), view.rotation, dt * 5));
}

void BikeCamera::follow(float dt) {
    eng::Pose bike = drawnPose(*target);
    // yVelocity carries the turning speed from frame to frame. Working on angles takes the short
    // way round, so 350 to 10 is a turn of 20 degrees.
    float yaw = math::SmoothDampAngle(transform().eulerAngles().y, bike.rotation.eulerAngles().y,
                                      yVelocity, smooth, dt);
    // The rotation has to be set first, because the backward direction is read from it.
    transform().setEulerAngles(Vector3(Angle, yaw, 0));
    Vector3 back = transform().rotation() * Vector3(0, 0, -1);
    Vector3 pivot = bike.position + Vector3(0, height, 0);
    pivot.y = pivotHeight(pivot.y, dt);
    // The ray starts at the smoothed pivot, the same point the camera is placed from, so the
    // distance found fits the final position.
    float d = AdjustLineOfSight(pivot, back);
    transform().setPosition(pivot + back * d);
}

float BikeCamera::pivotHeight(float bikeHeight, float dt) {
    // The lag starts afresh on the bike whenever the follow view comes back.
    if (!following_ || heightSmooth <= 0) {
        following_ = true;
        pivotY_ = bikeHeight;
        pivotYVelocity_ = 0;
        return pivotY_;
    }
    pivotY_ = math::SmoothDamp(pivotY_, bikeHeight, pivotYVelocity_, heightSmooth, dt);
    // Limits how far the pivot can trail in a fast climb or drop: with maxHeightLag 0.5 and a bike
    // height of 10 it stays between 9.5 and 10.5.
    pivotY_ = math::Clamp(pivotY_, bikeHeight - maxHeightLag, bikeHeight + maxHeightLag);
    return pivotY_;
}
