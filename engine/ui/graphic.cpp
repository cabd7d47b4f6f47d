/*
 * Hands a graphic's colour and raycast flag to the field visitor.
 */
#include "engine/ui/graphic.h"

#include "engine/serialize/fields.h"

namespace eng {

void Graphic::reflect(FieldVisitor& v) {
    TJ_FIELD(v, color);
    TJ_FIELD(v, raycastTarget);
}

}  // namespace eng
