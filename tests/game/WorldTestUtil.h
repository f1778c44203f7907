#pragma once
// Builders for the world tests: blocks with their cracked looks and slicing, the hub with its fire
// facility, and counts of sounds and objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/kits/slicing/Sliceable2D.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/meta/MapManager.h"
#include "game/world/AudioShot.h"
#include "game/world/Funstions.h"
#include "game/world/GlassItem.h"

namespace gametest {

inline int played(const std::string& sound) {
    const auto& h = engine::AudioManager::history();
    return int(std::count(h.begin(), h.end(), "play:" + sound));
}

inline int countTagged(const std::string& tag) {
    return int(engine::GameObject::findGameObjectsWithTag(tag).size());
}

// A wooden (or other) block showing the look of damage level `look` (4 intact .. 1), sliceable, with a
// knock sound "woodhit". Gravity off so it stays where it is put.
inline engine::GameObject& makeBlock(const std::string& name, const std::string& tag, engine::Vec3 at,
                                     int look = 4, bool sliceable = true,
                                     const std::string& art = "block_wood") {
    engine::GameObject& go = engine::GameObject::create(name);
    go.setTag(tag);
    go.transform().setPosition(at);
    go.setActive(false);
    auto& body = go.addComponent<engine::Rigidbody2D>();
    body.setGravityScale(0);
    go.addComponent<engine::BoxCollider2D>().setSize({1.0f, 0.4f});
    auto& display = go.addComponent<engine::SpriteRenderer>();
    auto& block = go.addComponent<game::GlassItem>();
    block.lv4 = engine::Sprite::find(art);
    block.lv3 = engine::Sprite::find(art + "_1");
    block.lv2 = engine::Sprite::find(art + "_2");
    block.lv1 = engine::Sprite::find(art + "_3");
    const engine::Ref<engine::Sprite>* looks[] = {&block.lv1, &block.lv2, &block.lv3, &block.lv4};
    display.sprite = *looks[std::clamp(look, 1, 4) - 1];
    go.addComponent<game::AudioShot>().soundGround = "woodhit";
    if (sliceable) go.addComponent<engine::kits::Sliceable2D>();
    go.setActive(true);
    return go;
}

// The hub with the fire facility; its flame and smoke templates are plain named objects.
struct Hub {
    std::unique_ptr<engine::GameObject> flame = engine::GameObject::createDetached("FireBig");
    std::unique_ptr<engine::GameObject> enemyFlame = engine::GameObject::createDetached("FireBigEnemy");
    std::unique_ptr<engine::GameObject> smoke = engine::GameObject::createDetached("Smoke");
    game::Funstions* fire = nullptr;
    void build() {
        engine::GameObject& go = engine::GameObject::create("MapManager");
        go.addComponent<game::MapManager>();
        fire = &go.addComponent<game::Funstions>();
        fire->fireBig = flame.get();
        fire->fireBigEnemy = enemyFlame.get();
        fire->smoke = smoke.get();
    }
};

// Direct children of `go` whose names contain `part`.
inline int childrenNamedLike(engine::GameObject& go, const std::string& part) {
    int n = 0;
    for (int i = 0; i < go.transform().childCount(); ++i)
        if (go.transform().child(i)->gameObject().name().find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace gametest
