/*
 * Lays out a canvas tree and draws it. rootNode() gives the root's rectangle and its map to the
 * screen, childNode() derives each child's from its parent's, and walk() carries that geometry
 * down the hierarchy for drawing and for hit tests alike, so both see the same shapes. Enabled
 * canvases are kept in a list shared through the engine's module state, while only root canvases
 * register as drawables, since a root's walk already covers the canvases nested in it.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/CanvasDrawn.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Enabled canvases in the order they were enabled (the drawables' registration order).
struct EnabledCanvases {
    std::vector<Canvas*> list;
};
std::vector<Canvas*>& enabledCanvases() { return Engine::currentModuleState<EnabledCanvases>().list; }

// Visits parents before children and siblings in order, which is the drawing order. An inactive
// child is skipped with its whole subtree. A nested canvas is laid out like any other child.
void walkFrom(GameObject& go, const UiNode& node,
              const std::function<void(GameObject&, const UiNode&)>& visit) {
    visit(go, node);
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.child(i)->gameObject();
        if (!child.activeSelf()) continue;
        walkFrom(child, childNode(child, node), visit);
    }
}

}  // namespace

UiNode childNode(const GameObject& child, const UiNode& parent) {
    const Transform& t = child.transform();
    Vec3 s = t.localScale();
    float angle = t.localEulerAngles().z;
    UiNode n;
    if (auto* rt = child.getComponent<RectTransform>()) {
        Vec2 pivotPos;
        rt->layout(parent.rect, n.rect, pivotPos);
        // feedbackScale enters the map but not the rectangle: a pressed button shrinks on screen
        // together with its children, and their layout stays as it was.
        n.toScreen = parent.toScreen *
                     Affine2::trs(pivotPos, angle, {s.x * rt->feedbackScale.x, s.y * rt->feedbackScale.y});
    } else {
        // Without a RectTransform the object passes its parent's rectangle on unchanged and only
        // shifts, turns and scales the map.
        n.rect = parent.rect;
        n.toScreen = parent.toScreen * Affine2::trs(t.localPosition().xy(), angle, {s.x, s.y});
    }
    return n;
}

// Blends the width and height ratios as powers of two. For a 1440×1280 reference on the 720×1280
// view the logs are -1 and 0, so a match of 0.5 gives 2^-0.5, about 0.71. Reference sides below 1
// count as 1, which keeps the division and the logarithm finite.
float Canvas::scaleFactor() const {
    float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    float m = clamp01(matchWidthOrHeight);
    float lw = std::log2(Renderer::kLogicalWidth / rw), lh = std::log2(Renderer::kLogicalHeight / rh);
    return std::exp2(lw + (lh - lw) * m);
}

UiNode Canvas::rootNode(const Camera* camera) const {
    UiNode n;
    constexpr float W = Renderer::kLogicalWidth, H = Renderer::kLogicalHeight;
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        float s = scaleFactor();
        float w = W / s, h = H / s;
        n.rect = {-w / 2, -h / 2, w, h};
        // The order is x axis, y axis, origin. Canvas (0, 0) lands in the middle of the view and y
        // is flipped, as canvas y points up and screen y down: at scale 1 the point (0, 640) maps
        // to (360, 0), the top edge.
        n.toScreen = {s, 0, 0, -s, W / 2, H / 2};
        return n;
    }
    if (auto* rt = getComponent<RectTransform>()) {
        // Places the pivot at the origin: a 200×100 canvas with pivot (0.5, 0.5) gets the
        // rectangle (-100, -50, 200, 100).
        n.rect = {-rt->pivot.x * rt->sizeDelta.x, -rt->pivot.y * rt->sizeDelta.y, rt->sizeDelta.x,
                  rt->sizeDelta.y};
    } else {
        n.rect = {-referenceResolution.x / 2, -referenceResolution.y / 2, referenceResolution.x,
                  referenceResolution.y};
    }
    const Camera* cam = camera ? camera : Camera::main();
    if (!cam) {
        n.toScreen = {0, 0, 0, 0, 0, 0};  // nothing to map through: not drawn, never hit
        return n;
    }
    // The canvas's world map and the camera are affine, so three points give the whole map.
    const Transform& t = transform();
    Vec2 o = cam->worldToScreen(t.transformPoint({0, 0, 0}));
    Vec2 x = cam->worldToScreen(t.transformPoint({1, 0, 0})) - o;
    Vec2 y = cam->worldToScreen(t.transformPoint({0, 1, 0})) - o;
    n.toScreen = {x.x, x.y, y.x, y.y, o.x, o.y};
    return n;
}

bool Canvas::isRootCanvas() const {
    // A canvas component on an ancestor counts whether or not it is enabled.
    for (const Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().getComponent<Canvas>()) return false;
    return true;
}

void Canvas::walk(const std::function<void(GameObject&, const UiNode&)>& visit, const Camera* camera) const {
    // walkFrom() tests only the children's own active flags, so the state of this object and its
    // ancestors has to be settled here.
    if (!gameObject().activeInHierarchy()) return;
    walkFrom(gameObject(), rootNode(camera), visit);
}

bool Canvas::nodeOf(const GameObject& object, UiNode& out, const Camera* camera) {
    std::vector<const GameObject*> chain;  // object first, up to the topmost canvas
    size_t canvasAt = SIZE_MAX;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        // Overwritten at each canvas on the way up, so the topmost one remains, as nested canvases
        // do not start a layout of their own.
        if (t->gameObject().getComponent<Canvas>()) canvasAt = chain.size() - 1;
    }
    if (canvasAt == SIZE_MAX) return false;
    UiNode n = chain[canvasAt]->getComponent<Canvas>()->rootNode(camera);
    // Goes back down from just below the canvas to the object. For a chain of label, panel, canvas
    // the root node comes from index 2, then childNode() runs for 1 and 0. When the object is the
    // canvas itself, the loop does not run.
    for (size_t i = canvasAt; i-- > 0;) n = childNode(*chain[i], n);
    out = n;
    return true;
}

std::vector<Canvas*> Canvas::rootsTopFirst() {
    std::vector<Canvas*> roots;
    for (Canvas* c : enabledCanvases())
        if (c->isRootCanvas() && c->gameObject().activeInHierarchy()) roots.push_back(c);
    auto& all = enabledCanvases();
    // Position in the enabled list; a canvas that is disabled and enabled again moves to the end
    // and so above its equals.
    auto rank = [&](Canvas* c) { return std::find(all.begin(), all.end(), c) - all.begin(); };
    std::stable_sort(roots.begin(), roots.end(), [&](Canvas* a, Canvas* b) {
        // Overlays draw after (above) the world; then higher layer, order and later registration on top.
        if (a->isScreenSpace() != b->isScreenSpace()) return a->isScreenSpace();
        if (a->drawLayer() != b->drawLayer()) return a->drawLayer() > b->drawLayer();
        if (a->drawOrder() != b->drawOrder()) return a->drawOrder() > b->drawOrder();
        return rank(a) > rank(b);
    });
    return roots;
}

int Canvas::drawLayer() const {
    return renderMode == RenderMode::WorldSpace ? sortingLayerValue(sortingLayer) : 0;
}

void Canvas::draw(Renderer& renderer, const Camera* camera) {
    walk(
        [&](GameObject& go, const UiNode& node) {
            for (auto& c : go.components()) {
                // A component that is a Graphic takes this branch even when disabled, so it is
                // never also drawn as a CanvasDrawn.
                if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                    if (g->isActiveAndEnabled()) g->drawGraphic(renderer, node);
                } else if (auto* d = dynamic_cast<CanvasDrawn*>(c.get()); d && d->isDrawnInCanvas()) {
                    d->drawInCanvas(renderer, node);
                }
            }
        },
        camera);
}

// Brings the drawable registration in line with the present state. registered_ remembers the last
// outcome, so repeated calls neither add the canvas twice nor remove it when it was not added.
void Canvas::refreshRegistration() {
    bool want = isLive() && isRootCanvas();
    if (want == registered_) return;
    registered_ = want;
    if (want) Drawable::add(this);
    else Drawable::remove(this);
}

void Canvas::onEnable() {
    // Nested canvases are listed too; rootsTopFirst() filters them out, so one that later becomes
    // a root is already there.
    enabledCanvases().push_back(this);
    refreshRegistration();
}

void Canvas::onDisable() {
    std::erase(enabledCanvases(), this);
    refreshRegistration();
}

void Canvas::onTransformParentChanged() { refreshRegistration(); }

void Canvas::describe(TypeInfo<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingLayer", &Canvas::sortingLayer)
        .field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine::ui
