// Animation clips (curves, wrap modes, events), the Animation and Animator players, the content clips,
// and the skeleton stand-in.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/Resources.h"
#include "engine/testing/Harness.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// Gives "alpha" and "color" curves something to write to without a real renderer. Clips reach it
// through the Tintable interface, and the tests read the result straight from `c`.
class FakeTint : public Component, public Tintable {
public:
    Color color() const override { return c; }
    void setColor(Color v) override { c = v; }
    Color c{};
};

// Receives clip events.
class EventProbe : public Behaviour {
public:
    int shown = 0;
    std::vector<int> stars;
    void onShown() { ++shown; }
    void star(int n) { stars.push_back(n); }
    // Clip events find their target by the names registered here, either bare ("onShown") or with
    // the type in front ("EventProbe.star"). A method left out of this list could not be called
    // from a clip.
    static void describe(TypeInfo<EventProbe>& t) {
        t.method("onShown", &EventProbe::onShown).method("star", &EventProbe::star);
    }
};

// Parses a clip that must have no errors and hands ownership to the caller. The tests put the raw
// pointer in a player's Ref, so they keep the returned pointer alive while the player runs. The
// name is set by hand because `play` looks a clip up by it. `errors.front()` is evaluated only
// when the expectation fails, so an empty list is never read.
std::unique_ptr<AnimationClip> clipFrom(const char* json, const std::string& name) {
    std::vector<std::string> errors;
    auto clip = AnimationClip::fromJson(Json::parse(json), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    clip->setName(name);
    return clip;
}

class AnimTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    // The time scale is static state, not part of a test object. Resetting it here also covers a
    // test that froze time and then left early through a failed ASSERT.
    void TearDown() override { Time::setTimeScale(1); }
};

TEST_F(AnimTest, DialogClipsFromContentLoadAndLookRight) {
    struct Case {
        const char* name;
        float length;
        Vec3 startScale, endScale;
        float startAlpha, endAlpha;
    };
    const Case cases[] = {
        {"ShowPopup_Zoom", 0.35f, {0, 0, 1}, {1, 1, 1}, 0, 1},
        {"HidePopup_AlphaHide", 0.25f, {1, 1, 1}, {0.95f, 0.95f, 1}, 1, 0},
        {"DialogShow", 0.3f, {0.85f, 0.85f, 1}, {1, 1, 1}, 0, 1},
        {"DialogHide", 0.3f, {1, 1, 1}, {0.8f, 0.8f, 1}, 1, 0},
    };
    // One object serves all four clips in turn. Each is sampled at 0 first, which must overwrite
    // the scale and alpha the previous clip ended with.
    auto& go = h.createObject("Dialog");
    auto& tint = go.addComponent<FakeTint>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* clip = Resources::load<AnimationClip>(std::string("clips/") + c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_FLOAT_EQ(clip->length, c.length);
        EXPECT_EQ(clip->wrapMode, WrapMode::Once);
        // `sample` poses the object directly at a given time, with no player and no frames run, so
        // both ends of the clip can be checked exactly.
        clip->sample(go, 0);
        EXPECT_EQ(go.transform().localScale(), c.startScale);
        EXPECT_FLOAT_EQ(tint.c.a, c.startAlpha);
        clip->sample(go, clip->length);
        EXPECT_EQ(go.transform().localScale(), c.endScale);
        EXPECT_FLOAT_EQ(tint.c.a, c.endAlpha);
    }
    // The zoom overshoots to 1.1 before settling.
    auto* zoom = Resources::load<AnimationClip>("clips/ShowPopup_Zoom");
    // 0.2 s lies inside the 0.35 s clip, so a curve that merely rose from 0 to 1 would fail here
    // although it passes both end checks above.
    zoom->sample(go, 0.2f);
    EXPECT_NEAR(go.transform().localScale().x, 1.1f, 1e-4f);
    // Checked before the missing clip is requested, because that request writes its own message to
    // the log.
    EXPECT_EQ(Log::errorCount(), 0);
    EXPECT_EQ(Resources::load<AnimationClip>("clips/NoSuchClip"), nullptr);
    EXPECT_TRUE(Log::contains("no clip \"clips/NoSuchClip\""));
}

TEST_F(AnimTest, EveryContentClipAndSkeletonLoadsCleanly) {
    // Counts what was really loaded. Without the minimum at the end, a nearly empty content folder
    // would run the loop a few times or not at all and still pass.
    int files = 0;
    for (const char* folder : {"clips", "skeletons"})
        for (auto& entry : std::filesystem::directory_iterator(ContentLoader::contentDir() / folder)) {
            if (entry.path().extension() != ".json") continue;
            // Resource paths carry the folder but no extension: clips/DialogShow.json is asked for
            // as "clips/DialogShow".
            const std::string path = std::string(folder) + "/" + entry.path().stem().string();
            std::string message;
            // The wanted type is picked at run time, so it travels as a type_index and not as a
            // template argument. Wrapping "clips" in a std::string makes the comparison go by text
            // and not by pointer.
            const std::type_index type = folder == std::string("clips")
                                             ? std::type_index(typeid(AnimationClip))
                                             : std::type_index(typeid(SkeletonData));
            EXPECT_NE(Resources::tryLoad(type, path, message), nullptr) << message;
            ++files;
        }
    EXPECT_GE(files, 6);
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST_F(AnimTest, AnimationPlaysContentClipsByNameInRealTimeWhenAsked) {
    const char* json = R"({ "name": "S", "objects": [ { "name": "Toast", "components": [
        { "type": "FakeTint" },
        { "type": "Animation", "clips": ["@clips/ShowPopup_Zoom", "@clips/HidePopup_AlphaHide"],
          "playAutomatically": false, "unscaledTime": true } ] } ] })";
    // The scene text names "FakeTint" as a component type, so the type has to be registered before
    // the loader reads it.
    TypeRegistry::ensure<FakeTint>();
    std::vector<ContentError> errors;
    h.loadScene("S", [&](Scene& s) { errors = ContentLoader::loadSceneJson(json, "S", s); });
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    auto* go = GameObject::find("Toast");
    auto* anim = go->getComponent<Animation>();
    auto* tint = go->getComponent<FakeTint>();
    EXPECT_FALSE(anim->isPlaying());
    Time::setTimeScale(0);  // a frozen game still shows its dialogs
    ASSERT_TRUE(anim->play("ShowPopup_Zoom"));
    EXPECT_EQ(go->transform().localScale(), (Vec3{0, 0, 1}));  // posed at once, nothing flashes
    EXPECT_TRUE(anim->isPlaying("ShowPopup_Zoom"));
    // With the time scale at 0, only `unscaledTime` lets the clip advance. 0.4 s is past its 0.35
    // s length, so it has stopped by itself and left the object in the final pose.
    h.runFor(0.4);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(go->transform().localScale(), Vec3::one());
    EXPECT_FLOAT_EQ(tint->c.a, 1);
    // An unknown name makes `play` return false and log, which leaves the player usable for the
    // next call.
    EXPECT_FALSE(anim->play("Missing"));
    EXPECT_TRUE(Log::contains("has no clip \"Missing\""));
    ASSERT_TRUE(anim->play("HidePopup_AlphaHide"));
    // 0.3 s outlasts the 0.25 s hide clip, so alpha has arrived at its last key.
    h.runFor(0.3);
    EXPECT_FLOAT_EQ(tint->c.a, 0);
}

TEST_F(AnimTest, EventCallsItsBoundMethodOnceAndLoopsRepeatIt) {
    // Covers both ways to name a method, with and without the type, and an event at time 0, which
    // has to fire although playback starts right on it.
    auto once = clipFrom(R"({ "length": 0.5, "events": [
        { "time": 0, "call": "EventProbe.star", "arg": 1 },
        { "time": 0.25, "call": "onShown" } ] })",
                         "Once");
    auto looping = clipFrom(R"({ "length": 0.5, "wrapMode": "Loop",
        "events": [ { "time": 0.25, "call": "EventProbe.onShown" } ] })",
                            "Loop");
    auto& go = h.createObject("Panel");
    auto& probe = go.addComponent<EventProbe>();
    auto& anim = go.addComponent<Animation>();
    anim.clips = {Ref<AnimationClip>(once.get()), Ref<AnimationClip>(looping.get())};
    anim.play("Once");
    // Two seconds is four times the clip's length, yet each event is seen once because a Once clip
    // ends after its first pass.
    h.runFor(2);
    EXPECT_EQ(probe.shown, 1);
    EXPECT_EQ(probe.stars, std::vector<int>{1});
    anim.play("Loop");
    h.runFor(2.0);  // four cycles
    // One call from the first clip plus one for each of the four 0.5 s cycles makes 5.
    EXPECT_EQ(probe.shown, 5);
    EXPECT_TRUE(anim.isPlaying());
}

TEST_F(AnimTest, WrapModesAndEventsAcrossCycles) {
    struct Case {
        WrapMode mode;
        double at;
        float shown;
    };
    // All times are for a clip of length 1. Loop at 1.25 shows 0.25, but exactly 2.0 shows the
    // end, 1, and not the start. PingPong at 1.25 is on the way back, 2 - 1.25 = 0.75; at 2.5 it
    // is on its second way out, 2.5 - 2 = 0.5.
    const Case cases[] = {
        {WrapMode::Once, 1.5, 1}, {WrapMode::ClampForever, 7, 1},   {WrapMode::Loop, 1.25, 0.25},
        {WrapMode::Loop, 2.0, 1}, {WrapMode::PingPong, 1.25, 0.75}, {WrapMode::PingPong, 2.5, 0.5},
    };
    AnimationClip clip;
    clip.length = 1;
    for (const auto& c : cases) {
        clip.wrapMode = c.mode;
        EXPECT_FLOAT_EQ(clip.wrapTime(c.at), c.shown) << int(c.mode) << " at " << c.at;
    }
    // A ping-pong clip passes an event once on the way out and once on the way back.
    clip.wrapMode = WrapMode::PingPong;
    clip.events = {ClipEvent{0.25f, "", "a", nullptr}};
    std::vector<const ClipEvent*> due;
    // There and back takes 2 s, so the event at 0.25 is met at 0.25 and again at 2 - 0.25 = 1.75.
    clip.dueEvents(-1e-9, 2.0, due);
    EXPECT_EQ(due.size(), 2u);
}

TEST_F(AnimTest, AnimatorDrivesChildPathsAndActiveFlags) {
    // "Panel/Gone" names a child that the test does not create. Its curve has nothing to act on,
    // and the other curves must still play.
    auto clip = clipFrom(R"({ "length": 1, "curves": [
        { "path": "Panel/Title", "property": "localPosition.y", "keys": [ {"time": 0, "value": -2}, {"time": 1, "value": 0} ] },
        { "path": "Panel/Title", "property": "localEulerAngles.z", "keys": [ {"time": 0, "value": 0}, {"time": 1, "value": 90} ] },
        { "path": "Panel/Star", "property": "active", "keys": [ {"time": 0, "value": false}, {"time": 0.5, "value": true} ] },
        { "path": "Panel/Gone", "property": "alpha", "keys": [ {"time": 0, "value": 0} ] },
        { "path": "Panel", "property": "color", "keys": [ {"time": 0, "value": [1, 0, 0]}, {"time": 1, "value": [0, 0, 1, 0.5]} ] }
      ] })",
                         "Show");
    auto& root = h.createObject("Dialog");
    auto& panel = h.createObject("Panel", &root.transform());
    auto& panelTint = panel.addComponent<FakeTint>();
    auto& title = h.createObject("Title", &panel.transform());
    auto& star = h.createObject("Star", &panel.transform());
    title.transform().setLocalPosition({3, 5, 0});
    auto& animator = root.addComponent<Animator>();
    animator.states = {AnimatorState{"DialogShow", Ref<AnimationClip>(clip.get()), 1}};

    animator.play("DialogShow");
    // No frame has run yet, so `play` itself must have applied the pose at time 0.
    EXPECT_FALSE(star.activeSelf());
    h.runFor(0.25);
    EXPECT_FALSE(star.activeSelf());
    EXPECT_FLOAT_EQ(title.transform().localPosition().x, 3);  // a one-axis curve leaves the others alone
    // Brings the clip to 0.25 + 0.3 = 0.55 s. The active flag switches at its key at 0.5 and is
    // not blended, so the star was still off at 0.25 and is on now.
    h.runFor(0.3);
    EXPECT_TRUE(star.activeSelf());
    animator.stopPlayback();
    // Stopping freezes the title wherever it had got to. The height is read back and not computed,
    // as only its staying the same matters. The state name also outlives the stop.
    const float y = title.transform().localPosition().y;
    h.runFor(0.5);
    EXPECT_FLOAT_EQ(title.transform().localPosition().y, y);
    EXPECT_EQ(animator.currentState(), "DialogShow");

    animator.play("Nope");
    EXPECT_TRUE(Log::contains("no animator state \"Nope\""));
    animator.play("DialogShow");
    animator.setEnabled(false);  // a disabled animator does not advance
    h.runFor(0.5);
    // -2 is the curve's first key: `play` set that pose before the animator was disabled, and the
    // half second since then has not moved it.
    EXPECT_FLOAT_EQ(title.transform().localPosition().y, -2);
    animator.setEnabled(true);
    // Played again to start from 0, so that 1.1 s is enough to run past the 1 s clip and land on
    // every curve's last key.
    animator.play("DialogShow");
    h.runFor(1.1);
    EXPECT_FLOAT_EQ(title.transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(title.transform().localEulerAngles().z, 90);
    // The first colour key has three numbers and the last has four, so this also shows that the
    // two forms can be mixed in one curve and that the final alpha is 0.5.
    EXPECT_EQ(panelTint.c, (Color{0, 0, 1, 0.5f}));
    EXPECT_FALSE(animator.isPlaying());
}

TEST_F(AnimTest, HermiteTangentsAndEasedKeys) {
    // With both tangents 0 the x curve is 3t² - 2t³, which at 0.25 gives 0.1875 - 0.03125 =
    // 0.15625. The "ease" on the second key shapes the stretch leading up to it: OutQuad at 0.25
    // is 1 - 0.75² = 0.4375.
    auto clip = clipFrom(R"({ "curves": [
        { "property": "localPosition.x", "keys": [ {"time": 0, "value": 0, "outTangent": 0}, {"time": 1, "value": 1, "inTangent": 0} ] },
        { "property": "localPosition.y", "keys": [ {"time": 0, "value": 0}, {"time": 1, "value": 1, "ease": "OutQuad"} ] } ] })",
                         "Curves");
    auto& go = h.createObject("X");
    clip->sample(go, 0.5f);
    EXPECT_NEAR(go.transform().localPosition().x, 0.5f, 1e-5f);  // smoothstep's middle
    // The midpoint alone proves little for x, since a straight line also gives 0.5 there. A
    // quarter of the way along, the two differ.
    clip->sample(go, 0.25f);
    EXPECT_NEAR(go.transform().localPosition().x, 0.15625f, 1e-5f);
    EXPECT_NEAR(go.transform().localPosition().y, 0.4375f, 1e-5f);
}

TEST_F(AnimTest, BrokenClipReportsWhereAndKeepsTheRest) {
    std::vector<std::string> errors;
    // The parser collects problems and goes on reading, so one bad entry does not hide those after
    // it. The messages give the position in the lists, counted from 0.
    auto clip = AnimationClip::fromJson(Json::parse(R"({ "wrapMode": "Sometimes", "curves": [
        { "property": "colour", "keys": [ {"time": 0, "value": 1} ] },
        { "property": "localScale", "keys": [ {"time": 0, "value": [1, 1]}, {"time": 1}, {"time": 2, "value": [2, 2, 2]} ] },
        { "property": "alpha", "keys": [ {"time": 0.5, "value": 1} ] } ],
      "events": [ { "time": 1 } ] })"),
                                        errors);
    // Stops the test if the count is off, because the lines below index into the list.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[1], "curves[0].property: unknown or missing property");
    EXPECT_EQ(errors[2], "curves[1].keys[1]: a key needs a \"time\" and a \"value\"");
    // Only the curve with the unknown property is dropped. The localScale curve stays although one
    // of its keys was refused, and the unknown wrap mode falls back to Once.
    EXPECT_EQ(clip->curves.size(), 2u);
    EXPECT_EQ(clip->wrapMode, WrapMode::Once);
}

TEST_F(AnimTest, ClipWhoseListsAreNotListsIsAnErrorNotACrash) {
    // Puts a number, a text and an object where a list belongs. The second text has two such
    // faults; only the first message is examined.
    for (const char* json :
         {R"({"curves": 0.3})", R"({"curves": "x", "events": {"time": 1}})", R"({"events": 2})"}) {
        SCOPED_TRACE(json);
        std::vector<std::string> errors;
        auto clip = AnimationClip::fromJson(Json::parse(json), errors);
        // Even then the parser returns a clip, merely one without curves, so callers get an object
        // together with the errors.
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->curves.empty());
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(": expected a list"), std::string::npos) << errors.front();
    }
}

// ---- skeletons ----

TEST_F(AnimTest, SheepSkeletonStandsFlinchesAndRestartsFromTheFirstFrame) {
    const char* json = R"({ "name": "S", "objects": [ { "name": "Sheep", "position": [1, 0], "components": [
        { "type": "SkeletonAnimation", "skeletonData": "@skeletons/sheep", "animationName": "stand", "loop": true } ] } ] })";
    std::vector<ContentError> errors;
    h.loadScene("S", [&](Scene& s) { errors = ContentLoader::loadSceneJson(json, "S", s); });
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    auto* spine = GameObject::find("Sheep")->getComponent<SkeletonAnimation>();
    ASSERT_NE(spine, nullptr);
    EXPECT_EQ(spine->currentAnimation(), "stand");
    // Kept as a copy of the poses before time moves on, to compare with later ones.
    const auto setup = spine->worldPoses();
    // Must hold before `back()` and index 4 are used below.
    ASSERT_EQ(setup.size(), 8u);
    EXPECT_EQ(setup.back().name, "ear");  // drawing order
    h.runFor(0.6);
    EXPECT_NE(spine->worldPoses()[4].position.y, setup[4].position.y);  // the body breathes
    h.runFor(3);
    EXPECT_FALSE(spine->isComplete());  // looping

    spine->setAnimation("stand2", false);
    spine->initialize();
    // `initialize` rewinds to time 0 but keeps the animation chosen just before it. The same is
    // checked again below, after the animation has played to its end.
    EXPECT_EQ(spine->animationTime(), 0);
    // One second is longer than the 0.5 s animation, and without looping the time stops at the
    // length and does not run on to 1.
    h.runFor(1);
    EXPECT_TRUE(spine->isComplete());
    EXPECT_FLOAT_EQ(spine->animationTime(), 0.5f);  // holds its last frame
    spine->initialize();
    EXPECT_EQ(spine->currentAnimation(), "stand2");
    EXPECT_EQ(spine->animationTime(), 0);

    // Unknown names are only logged. The skeleton goes on with the animation it had, so a wrong
    // name in data does not leave it without one.
    spine->setAnimation("dance", true);
    spine->setSkin("wool");
    EXPECT_EQ(spine->currentAnimation(), "stand2");
    EXPECT_TRUE(Log::contains("no animation \"dance\""));
    EXPECT_TRUE(Log::contains("no skin \"wool\""));
}

TEST_F(AnimTest, MenuCharacterSkinsSwapSpritesAndSurviveInitialize) {
    auto& go = h.createObject("Player");
    auto& g = go.addComponent<SkeletonGraphic>();
    g.skeletonData = Resources::load<SkeletonData>("skeletons/menu_character");
    ASSERT_TRUE(g.skeletonData);
    g.animationName = "idle";
    g.initialize();
    // Looks a part's sprite up by name in the current poses. A part that is not there gives an
    // empty text, which then fails the comparison with a readable message.
    auto spriteOf = [&](const std::string& part) {
        for (auto& p : g.poses())
            if (p.name == part) return p.sprite;
        return std::string();
    };
    EXPECT_EQ(spriteOf("face"), "art/hero_face_idle");
    struct Case {
        const char* skin;
        const char* face;
        const char* arm;
    };
    // The order matters: "sad2" lowers the arm, and "IDLE" after it must bring the normal arm
    // back, so a skin may not leave traces of the one before. `initialize` follows every change to
    // prove that it keeps the skin.
    for (const Case& c : {Case{"LAUGH", "art/hero_face_laugh", "art/hero_arm"},
                          Case{"sad2", "art/hero_face_sad", "art/hero_arm_down"},
                          Case{"IDLE", "art/hero_face_idle", "art/hero_arm"}}) {
        g.setSkin(c.skin);
        g.initialize();
        EXPECT_EQ(g.currentSkin(), c.skin);
        EXPECT_EQ(spriteOf("face"), c.face);
        EXPECT_EQ(spriteOf("armL"), c.arm);
    }
    // The bound method form used by data.
    TypeRegistry::find("SkeletonGraphic")->method("setSkin")->call(g, "LAUGH", nullptr);
    // The loop ended on "IDLE", so "LAUGH" can only come from the call made by name.
    EXPECT_EQ(g.currentSkin(), "LAUGH");
}

TEST_F(AnimTest, ChildPartsFollowTheirParentsTurn) {
    std::vector<std::string> errors;
    auto data = SkeletonData::fromJson(Json::parse(R"({ "parts": [
        { "name": "arm", "position": [1, 0] },
        { "name": "hand", "parent": "arm", "position": [1, 0], "sprite": "art/hand" } ],
      "animations": { "wave": { "parts": { "arm": { "rotation": [ {"time": 0, "value": 0}, {"time": 1, "value": 90} ] } } } } })"),
                                       errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // At time 1 the arm at (1, 0) has turned by 90 degrees. The hand's offset (1, 0) turns with it
    // into (0, 1), so the hand ends at (1, 1) and takes over the arm's rotation. Poses come in the
    // order of the parts, which makes index 1 the hand.
    auto pose = data->pose("wave", 1, "default");
    ASSERT_EQ(pose.size(), 2u);
    EXPECT_NEAR(pose[1].position.x, 1, 1e-5f);
    EXPECT_NEAR(pose[1].position.y, 1, 1e-5f);
    EXPECT_FLOAT_EQ(pose[1].rotation, 90);
}

}  // namespace
