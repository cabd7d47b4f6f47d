#include "engine/physics/transform_watch.h"

#include "engine/core/transform.h"

namespace eng {

void TransformWatch::capture(const Transform& t, const Transform* stopAt) {
    links_.clear();
    for (const Transform* at = &t; at && at != stopAt; at = at->parent())
        links_.push_back(
            {at, at->parent(), at->localPosition(), at->localRotation(), at->localScale()});
}

bool TransformWatch::changed() const {
    // Walk from the watched transform upwards: a link is only read after its child has shown
    // that it still has this parent, so a re-parented (or destroyed) old parent is never read.
    for (const Link& link : links_) {
        const Transform& t = *link.transform;
        if (t.parent() != link.parent || !(t.localPosition() == link.position) ||
            !(t.localRotation() == link.rotation) || !(t.localScale() == link.scale))
            return true;
    }
    return false;
}

}  // namespace eng
