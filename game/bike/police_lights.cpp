/*
 * Steps a flash counter each update while activeLight is set, and otherwise keeps the lights off
 * and the siren muted. flash and darken share the audio source, whose mute flag also tells darken
 * whether the switch-off has been handled. timer and lightNum keep their values while dark, so the
 * flash resumes where it left off.
 */
#include "game/bike/police_lights.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/math/math_helpers.h"
#include "engine/platform/random.h"
#include "engine/render/light.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"

TJ_REGISTER_COMPONENT(PoliceLights);

namespace {

void switchAll(const std::vector<eng::Ref<eng::Light>>& lights, bool on) {
    for (const auto& light : lights)
        if (light) light->setEnabled(on);
}

}  // namespace

void PoliceLights::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, activeLight);
    TJ_FIELD(v, time);
    TJ_FIELD(v, policeAudioSource);
    TJ_FIELD(v, policeAudioClips);
    TJ_FIELD(v, RedLights);
    TJ_FIELD(v, BlueLights);
    TJ_FIELD(v, timer);
    TJ_FIELD(v, lightNum);
}

// Starts the siren whatever activeLight says; the first update mutes it if the lights are off.
void PoliceLights::awake() {
    if (policeAudioClips.empty() || !policeAudioSource) return;
    pickSiren();
    policeAudioSource->play();
}

void PoliceLights::pickSiren() {
    if (policeAudioClips.empty() || !policeAudioSource) return;
    int pick = eng::Random::range(0, static_cast<int>(policeAudioClips.size()));
    policeAudioSource->setClip(policeAudioClips[static_cast<std::size_t>(pick)]);
}

void PoliceLights::update() {
    if (activeLight)
        flash();
    else
        darken();
}

void PoliceLights::flash() {
    // At time 20 a frame of 0.01 s takes off 0.2, so a phase lasts about five frames. MoveTowards
    // stops exactly at its goal, which the comparison with 0 below depends on.
    timer = eng::math::MoveTowards(timer, 0, eng::Time::deltaTime() * time);
    if (timer == 0) {
        timer = 1;
        lightNum = lightNum + 1 >= 13 ? 1 : lightNum + 1;
    }
    if (policeAudioSource) {
        policeAudioSource->setMute(false);
        if (!policeAudioSource->isPlaying()) policeAudioSource->play();
    }
    switch (lightNum) {
        case 1:
        case 3:
            switchAll(RedLights, true);
            switchAll(BlueLights, false);
            break;
        case 5:
        case 7:
            switchAll(BlueLights, true);
            switchAll(RedLights, false);
            break;
        case 2:
        case 4:
        case 6:
        case 8:
            switchAll(RedLights, false);
            switchAll(BlueLights, false);
            break;
        default:  // phases 9 to 12 stay dark
            break;
    }
}

void PoliceLights::darken() {
    // True only on the first dark update, since muting below makes it false; the clip is therefore
    // changed once per switch-off.
    if (policeAudioSource && !policeAudioSource->mute()) {
        // A fresh siren is ready for the next switch-on.
        pickSiren();
        policeAudioSource->setMute(true);
    }
    switchAll(RedLights, false);
    switchAll(BlueLights, false);
}
