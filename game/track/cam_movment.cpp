/*
 * Runs a slow-motion camera flight while the bike passes through a trigger volume. Entry starts a
 * tween towards the volume's first child and keeps its handle in firstTween; exit starts a
 * sequence that waits for that tween, flies back and restores normal time. In between, camLook
 * tells lateUpdate to keep the camera turned to the bike.
 */
#include "game/track/cam_movment.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/kits/tween.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "game/track/voice_over_controller.h"

TJ_REGISTER_COMPONENT(CamMovment);

void CamMovment::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, cam);
    TJ_FIELD(v, rccCam);
    TJ_FIELD(v, camLook);
    TJ_FIELD(v, lookTarget);
    TJ_FIELD(v, movementPosition);
    TJ_FIELD(v, movementTime);
}

void CamMovment::awake() {
    if (cam) cam->setActive(false);
    movementPosition = transform().childCount() > 0 ? transform().child(0) : nullptr;
}

void CamMovment::lateUpdate() {
    if (camLook && cam && lookTarget) cam->transform().lookAt(lookTarget->transform().position());
}

void CamMovment::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag("Player")) return;
    eng::Time::setTimeScale(0.5f);
    eng::Log::info("pLAYER dETECTED");
    if (!cam || !rccCam || !movementPosition) {
        eng::Log::warning("CamMovment on " + name() + ": no camera or flight target set");
        return;
    }
    eng::Transform& camera = cam->transform();
    // The pose is copied before the camera is activated, so the picture does not jump when it
    // takes over.
    camera.setPositionAndRotation(rccCam->transform().position(), rccCam->transform().rotation());
    cam->setActive(true);
    lookTarget = &other.gameObject();
    camLook = true;
    firstTween = eng::Tween::moveTo(camera, movementPosition->position(), movementTime);
    if (VoiceOverController::instance) VoiceOverController::instance->StuntLevelVoiceOver();
}

void CamMovment::onTriggerExit(eng::Collider& other) {
    if (!other.compareTag("Player")) return;
    startSequence(secondMovement());
}

eng::Sequence CamMovment::secondMovement() {
    // A bike that leaves early still waits here, so the outward and return tweens never move the
    // camera at the same time.
    co_await firstTween;
    eng::Time::setTimeScale(0.1f);
    // A movementTime of 1 gives a return of 0.25 s; at time scale 0.1 that is about 2.5 real
    // seconds.
    float returnTime = movementTime * 0.25f;
    if (cam && rccCam)
        eng::Tween::moveTo(cam->transform(), rccCam->transform().position(), returnTime);
    co_await eng::WaitForSeconds(returnTime);
    camLook = false;
    if (cam) cam->setActive(false);
    eng::Time::setTimeScale(1.0f);
    eng::Log::info("Stunt camera back on the bike");
}
