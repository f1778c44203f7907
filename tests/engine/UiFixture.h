/*
 * Builds canvases and elements in code, so that tests need no scene data, and compares the
 * rectangles that come out. A test makes a canvas first and hangs elements under its game object,
 * or under other elements, because makeElement needs an existing parent. Nothing is kept here
 * between calls.
 */
#pragma once
// Small builders for UI trees in tests.
#include "engine/object/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// Equal names are allowed, so tests may call this repeatedly with the default.
inline engine::ui::Canvas& makeCanvas(const std::string& name = "UICanvas", int sortingOrder = 0) {
    auto& go = engine::GameObject::create(name);
    auto& c = go.addComponent<engine::ui::Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

// An element under `parent` with a RectTransform: anchors at the parent's centre unless given.
inline engine::GameObject& makeElement(const std::string& name, engine::GameObject& parent, engine::Vec2 size,
                                       engine::Vec2 position = {}, engine::Vec2 anchorMin = {0.5f, 0.5f},
                                       engine::Vec2 anchorMax = {0.5f, 0.5f},
                                       engine::Vec2 pivot = {0.5f, 0.5f}) {
    auto& go = engine::GameObject::create(name, &parent.transform());
    auto& rt = go.addComponent<engine::ui::RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.sizeDelta = size;
    // Placed last, once the anchors and pivot that the position is measured from are set.
    rt.setAnchoredPosition(position);
    return go;
}

// Compares each of the four numbers separately, so a failure tells which is off, with what naming
// the case.
inline void expectRectNear(const engine::Rect& a, const engine::Rect& b, const std::string& what,
                           float tol = 0.01f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.width, b.width, tol) << what;
    EXPECT_NEAR(a.height, b.height, tol) << what;
}

}  // namespace uitest
