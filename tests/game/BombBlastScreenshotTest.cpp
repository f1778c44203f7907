// A bomb going off beside a stack of wooden and stone blocks while a spark burns on the wood, captured
// headless as a sequence of frames (bomb_blast_<n>.png in the pictures folder, PicturesDir.h): the fire on the
// planks, the blast, the pieces tumbling with their flames.
#include <gtest/gtest.h>

#include <filesystem>

#include "PicturesDir.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/actors/Bomb.h"
#include "game/world/FireControl.h"
#include "tests/game/ActorsTestUtil.h"
#include "tests/game/GameHarness.h"
#include "tests/game/WorldTestUtil.h"

using engine::GameObject;

namespace {

// One scene runs through real physics and rendering: a stack of stone, wood and glass, a spark
// burning on the upper plank, and a bomb beside it with a fuse of 1.2 s. stackBlock makes each
// block fall, weigh enough and break into four pieces. The test then steps to five moments, saves
// a PNG at each, and checks that the plank caught fire before the blast and that burning pieces
// are left at the end. The fire prefabs must be in the hub before the spark is made, because the
// spark's flame is a copy of one.
GameObject& stackBlock(const char* name, const char* tag, const char* art, engine::Vec3 at) {
    GameObject& go = gametest::makeBlock(name, tag, at, 4, true, art);
    auto* body = go.getComponent<engine::Rigidbody2D>();
    body->setGravityScale(1);
    body->setMass(1.5f);  // heavy enough that the blast tumbles rather than flings them
    // The stacking heights below are worked out from sprite sizes, so the collider has to match
    // the sprite for the blocks to rest on each other.
    go.getComponent<engine::BoxCollider2D>()->setSize(
        go.getComponent<engine::SpriteRenderer>()->sprite->size());
    go.getComponent<game::GlassItem>()->MaxCrashPicece = 4;
    return go;
}

TEST(BombBlastScreenshot, ABombBreaksAStackIntoPiecesWithFireOnTheWood) {
    gametest::GameHarness h;
    h.loadScene("Blast", [](engine::Scene&) {});
    GameObject& cam = h.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<engine::Camera>();

    GameObject& ground = h.createObject("Ground");
    ground.setTag("ground");
    ground.transform().setPosition({0, -3, 0});
    ground.addComponent<engine::BoxCollider2D>().setSize({12, 0.2f});
    auto& groundLook = ground.addComponent<engine::SpriteRenderer>();
    groundLook.sprite = engine::Sprite::find("block_stone");
    ground.transform().setLocalScale({6, 0.5f, 1});

    gametest::Hub hub;
    hub.build();
    hub.fire->fireBig = engine::Resources::loadPrefab("World/FireBig");
    hub.fire->smoke = engine::Resources::loadPrefab("World/Smoke");
    ASSERT_TRUE(hub.fire->fireBig);
    ASSERT_TRUE(hub.fire->smoke);

    // Two stone blocks at the bottom, two wooden planks on them, a glass pane on top.
    float h0 = engine::Sprite::find("block_stone")->size().y;
    float hw = engine::Sprite::find("block_wood")->size().y;
    float wood = engine::Sprite::find("block_wood")->size().x;
    stackBlock("Stone L", "stone", "block_stone", {-0.55f, -2.9f + h0 / 2, 0});
    stackBlock("Stone R", "stone", "block_stone", {0.55f, -2.9f + h0 / 2, 0});
    float y = -2.9f + h0 + hw / 2 + 0.01f;
    GameObject& plank1 = stackBlock("Plank 1", "Wooden", "block_wood", {0, y, 0});
    GameObject& plank2 = stackBlock("Plank 2", "Wooden", "block_wood", {0, y + hw + 0.01f, 0});
    stackBlock("Pane", "Glass", "block_glass", {0, y + 2 * hw + 0.1f, 0});
    (void)wood;

    // A spark resting on the upper plank sets the wood alight.
    GameObject& spark = h.createObject("Spark");
    spark.setTag("fire");
    spark.transform().setPosition(plank2.transform().position());
    auto& sparkShape = spark.addComponent<engine::CircleCollider2D>();
    sparkShape.setRadius(0.2f);
    sparkShape.setTrigger(true);
    spark.addComponent<engine::Rigidbody2D>().setBodyType(engine::RigidbodyType2D::Kinematic);
    auto& fire = spark.addComponent<game::FireControl>();
    fire.DestroyAfterCollision = true;
    GameObject& sparkFlame = engine::instantiate(*hub.fire->fireBig, &spark.transform());
    fire.fireEffect = sparkFlame.getComponent<engine::ParticleSystem>();

    // The bomb lies on the ground beside the stack.
    GameObject& bombGo = h.createObject("Bomb");
    bombGo.setTag("bomb");
    bombGo.transform().setPosition({-1.5f, -2.6f, 0});
    bombGo.setActive(false);
    bombGo.addComponent<engine::Rigidbody2D>().setMass(0.5f);
    bombGo.addComponent<engine::CircleCollider2D>().setRadius(0.25f);
    bombGo.addComponent<engine::SpriteRenderer>().sprite = engine::Sprite::find("bomb");
    auto& bomb = bombGo.addComponent<game::Bomb>();
    bomb.radius = 2.5f;
    bomb.damage = 3;
    bomb.delayExplosion = 1.2f;
    bomb.BomExpolor = engine::Resources::loadPrefab("World/BombExplosion");
    bombGo.setActive(true);

    const double at[] = {0.6, 1.25, 1.75, 2.3, 3.0};
    double now = 0;
    int n = 0;
    for (double t : at) {
        h.runFor(t - now);
        now = t;
        auto shot = engine::Screen::readPixels({0, 0, 720, 1280});
        ASSERT_TRUE(shot);
        ASSERT_TRUE(shot->savePNG(testpictures::picture("bomb_blast_" + std::to_string(n++) + ".png")));
        if (t == 0.6) {
            EXPECT_EQ(gametest::childrenNamedLike(plank2, "FireBig"), 1);
        }
    }
    (void)plank1;
    EXPECT_GE(gametest::countTagged("PieceSlice"), 8);
    EXPECT_GE(gametest::copiesOf("FireBig").size(), 1u);
    EXPECT_EQ(gametest::countTagged("Wooden"), 0);
}

}  // namespace
