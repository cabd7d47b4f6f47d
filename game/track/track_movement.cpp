/*
 * Slides a track piece from an offset start to its home position. awake() records the home and
 * displaces the piece, which then waits until MoveNow is set, as StartPositionController does for
 * its platform. Instructions take a separate path: onTriggerEnter() only raises ShowInstruction,
 * and the next fixedUpdate() shows the label and lowers the flag.
 */
#include "game/track/track_movement.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/state/game_keys.h"

TJ_REGISTER_COMPONENT(TrackMovement);
TJ_REGISTER_OPERATION(TrackMovement, Instru);
TJ_REGISTER_OPERATION(TrackMovement, Hide);

void TrackMovement::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, FromLeft);
    TJ_FIELD(v, FromRight);
    TJ_FIELD(v, FromBottom);
    TJ_FIELD(v, FromTop);
    TJ_FIELD(v, IsStart);
    TJ_FIELD(v, MoveNow);
    TJ_FIELD(v, ShowInstruction);
    TJ_FIELD(v, temptransform);
    TJ_FIELD(v, speed);
    TJ_FIELD(v, Distance);
    TJ_FIELD(v, speedStart);
    TJ_FIELD(v, Instruction);
    TJ_FIELD(v, InstructionText);
}

void TrackMovement::awake() {
    Instruction = eng::GameObject::find(SceneObjectNames::Instruction);
    ShowInstruction = false;
    // Must be read before displace(), which works out the start from it and then moves the piece.
    temptransform = transform().localPosition();
    displace();
}

void TrackMovement::displace() {
    eng::Vector3 p = temptransform;
    const auto distance = static_cast<float>(Distance);
    // With home x at 4 and Distance 10, FromLeft starts the piece at 14 and FromRight at -6. With
    // no flag set it starts at home.
    if (FromLeft)
        p.x += distance;
    else if (FromRight)
        p.x -= distance;
    else if (FromBottom)
        p.y -= distance;
    else if (FromTop)
        p.y += distance;
    transform().setLocalPosition(p);
}

float TrackMovement::approachShare() {
    const float divisor = IsStart ? speedStart : static_cast<float>(speed);
    const float scale = eng::Time::timeScale();
    if (divisor <= 0) {
        if (!speedReported_)
            eng::Log::error("TrackMovement: " + name() +
                            " needs a speed above 0 in the inspector ! It jumps home instead.");
        speedReported_ = true;
        // Avoids a division by zero or a negative share, yet still holds the piece while time is
        // stopped.
        return scale > 0 ? 1.0f : 0.0f;
    }
    // At time scale 1 and divisor 20 the share is 0.05, so a gap of 100 shrinks to 95, then 90.25.
    // The upper limit stops overshoot: scale 7 with divisor 4 gives 1.75, cut to 1, which lands
    // exactly on home.
    return std::clamp(scale / divisor, 0.0f, 1.0f);
}

void TrackMovement::fixedUpdate() {
    if (MoveNow) {
        const eng::Vector3 now = transform().localPosition();
        transform().setLocalPosition(now + (temptransform - now) * approachShare());
    }
    if (ShowInstruction) {
        Instru();
        ShowInstruction = false;
    }
}

void TrackMovement::onTriggerEnter(eng::Collider& other) {
    if (other.gameObject().name() == SceneObjectNames::TriggerBikeCube) ShowInstruction = true;
}

void TrackMovement::Instru() {
    if (!Instruction) return;
    Instruction->setActive(true);
    eng::Text* label = Instruction->getComponent<eng::Text>();
    if (!label) label = Instruction->getComponentInChildren<eng::Text>(true);
    if (label) label->text = InstructionText;
    invoke("Hide", 2, [this] { Hide(); });
}

void TrackMovement::Hide() {
    if (Instruction) Instruction->setActive(false);
}
