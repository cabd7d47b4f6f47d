#pragma once
#include <string_view>

#include "engine/core/object.h"

namespace eng {
class GameObject;
}

/// What both level intros do to the scene's objects, each step tolerant of a reference the
/// scene left empty.
namespace intro {

/// Activates or deactivates the object, if there is one.
void setActive(const eng::Ref<eng::GameObject>& object, bool active);

/// Logs the fixed message for an intro reference the scene left empty.
void requireField(const eng::Ref<eng::GameObject>& object, std::string_view component,
                  std::string_view field);

/// The start of an intro: the on-screen controls wait hidden and the water volumes' colliders
/// off, so that the lake cannot end or reset the ride on the intro's platform. Levels without
/// an intro share the same controls and lake, which keep their scene state.
void holdBack(const eng::Ref<eng::GameObject>& controls, const eng::Ref<eng::GameObject>& water,
              const eng::Ref<eng::GameObject>& water2);

/// The skip button: the rest of the intro runs at seven times speed.
void skip(const eng::Ref<eng::GameObject>& skipButton);

/// The time scale of a skipped intro.
inline constexpr float kSkipTimeScale = 7;

/// The hand-over to the player: the on-screen controls appear, the colliders of both water
/// volumes switch on, the level timer runs again and the narrator announces the level.
void handOver(const eng::Ref<eng::GameObject>& controls, const eng::Ref<eng::GameObject>& water,
              const eng::Ref<eng::GameObject>& water2);

}  // namespace intro
