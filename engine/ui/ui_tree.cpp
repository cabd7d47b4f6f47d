/*
 * Lays out the canvases for one screen size as a flat list of graphics in paint order, plus the
 * enabled widgets. build() collects the root canvases, sorts them and walks each one downwards,
 * handing every child a frame, alpha and raycast flag derived from its parent's. Hit tests read
 * the same list from the end, so what is painted last is hit first. frameOf() needs no tree: it
 * places only the objects between the outermost canvas and the one asked for.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/math_helpers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace eng {

namespace {

/// Enabled canvases that are not inside another canvas, in scene order.
void findRootCanvases(const GameObject& object, std::vector<const Canvas*>& out) {
    if (!object.activeInHierarchy()) return;
    if (const Canvas* canvas = object.getComponent<Canvas>()) {
        // A disabled canvas hides its whole tree, inner canvases included.
        if (canvas->enabled()) out.push_back(canvas);
        // The search stops at the first canvas on a branch. Canvases further down are walked by
        // addObject() like other objects, so their own sortingOrder has no effect.
        return;
    }
    for (const Transform* child : object.transform().children())
        findRootCanvases(child->gameObject(), out);
}

float screenAngle(const Transform& transform) {
    if (transform.rotation() == Quaternion::identity()) return 0;
    // DeltaAngle gives the shorter signed turn, so 350 degrees becomes -10.
    return math::DeltaAngle(0, transform.rotation().eulerAngles().z);
}

const Canvas* outermostCanvas(const GameObject& object) {
    const Canvas* found = nullptr;
    // Each canvas found on the way up replaces the one before, which leaves the outermost. This is
    // the one findRootCanvases() starts from, except that a disabled canvas or inactive object
    // counts here too.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

}  // namespace

UiTree UiTree::build(float screenWidth, float screenHeight) {
    std::vector<const Canvas*> canvases;
    for (Scene* scene : Scene::searchOrder())
        for (GameObject* root : scene->rootObjects()) findRootCanvases(*root, canvases);
    // The sort must be stable, since canvases with equal sortingOrder keep their scene order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    UiTree tree;
    for (const Canvas* canvas : canvases) tree.addCanvas(*canvas, screenWidth, screenHeight);
    return tree;
}

std::optional<UiFrame> UiTree::frameOf(const GameObject& object, float screenWidth,
                                       float screenHeight) {
    const Canvas* canvas = outermostCanvas(object);
    if (!canvas) return std::nullopt;
    std::vector<const Transform*> chain;
    for (const Transform* t = &object.transform(); t != &canvas->transform(); t = t->parent())
        chain.push_back(t);
    UiFrame frame =
        UiFrame::screen(screenWidth, screenHeight, canvas->scaleFactor(screenWidth, screenHeight));
    // The chain was gathered from the object upwards but is placed from the top down, because each
    // frame depends on its parent's. For a button in a panel, the panel is placed first. For the
    // canvas object itself the chain is empty and the screen frame is returned.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        frame =
            RectTransform::place(frame, (*it)->gameObject().getComponent<RectTransform>(), **it);
    return frame;
}

void UiTree::addCanvas(const Canvas& canvas, float screenWidth, float screenHeight) {
    const GameObject& root = canvas.gameObject();
    Branch branch;
    branch.frame =
        UiFrame::screen(screenWidth, screenHeight, canvas.scaleFactor(screenWidth, screenHeight));
    // addObject() applies only the groups found on children, so those affecting the root must be
    // taken in here.
    branch.alpha = CanvasGroup::effectiveAlpha(root);
    branch.blocksRaycasts = CanvasGroup::allowsRaycasts(root);
    addObject(root, branch);
}

void UiTree::addObject(const GameObject& object, const Branch& branch) {
    // An object's own graphics are added before its children's, which puts the children in front.
    for (Graphic* graphic : object.getComponents<Graphic>()) {
        if (!graphic->enabled()) continue;
        elements_.push_back({graphic, branch.frame, branch.alpha,
                             branch.blocksRaycasts && graphic->raycastTarget,
                             screenAngle(object.transform())});
    }
    for (Selectable* widget : object.getComponents<Selectable>())
        if (widget->enabled()) widgets_.push_back(widget);

    for (const Transform* childTransform : object.transform().children()) {
        const GameObject& child = childTransform->gameObject();
        if (!child.activeInHierarchy()) continue;
        // Each child gets its own copy, so a group on one child does not affect its siblings.
        Branch inner = branch;
        inner.frame = RectTransform::place(branch.frame, child.getComponent<RectTransform>(),
                                           *childTransform);
        for (const CanvasGroup* group : child.getComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. The raycast flag can only
            // turn off, so an inner group cannot restore what an outer one took away.
            inner.alpha *= math::Clamp01(group->alpha);
            inner.blocksRaycasts = inner.blocksRaycasts && group->blocksRaycasts;
        }
        addObject(child, inner);
    }
}

const UiElement* UiTree::hit(Vector2 point) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->raycastable && it->frame.rect.contains(point.x, point.y)) return &*it;
    return nullptr;
}

Selectable* UiTree::widgetAt(Vector2 point) const {
    const UiElement* element = hit(point);
    if (!element) return nullptr;
    for (const Transform* t = &element->graphic->transform(); t; t = t->parent())
        for (Selectable* widget : t->gameObject().getComponents<Selectable>())
            if (widget->isActiveAndEnabled()) return widget;
    // widgetAt() looks only at the front-most hit. If nothing from its object upwards has an
    // enabled widget, the graphics behind it are not tried.
    return nullptr;
}

}  // namespace eng
