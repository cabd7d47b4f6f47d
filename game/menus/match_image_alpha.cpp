/*
 * Copies the image's alpha to the canvas group on each update; the image's other colour channels
 * play no part.
 */
#include "game/menus/match_image_alpha.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serialize/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

TJ_REGISTER_COMPONENT(MatchImageAlpha);

void MatchImageAlpha::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, image); }

void MatchImageAlpha::update() {
    auto* group = getComponent<eng::CanvasGroup>();
    // With either one missing, the group's alpha is left as it is.
    if (group && image) group->alpha = image->color.a;
}
