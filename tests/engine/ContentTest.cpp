// Copies (instantiate), scene loads and the content loader.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/object/ContentLoader.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/Resources.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneManager.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// A struct value inside a component's list. Its reference sits two levels down (component, list,
// struct), so copying and loading have to follow references through lists of structs as well as
// through plain fields.
struct Record {
    std::string id;
    int power = 0;
    Ref<GameObject> item;
    // The names given here are the keys that content files use, so renaming one breaks the JSON in
    // the tests below, where a key that isn't described is an error.
    static void describe(StructInfo<Record>& s) {
        s.field("id", &Record::id).field("power", &Record::power).field("item", &Record::item);
    }
};

// Test component with one field of each kind the copier and the loader must handle: references to
// objects and to a component, a list of structs, a number and bound calls. hits and lastArg stay
// out of describe() because the tests only read them to see which call arrived and with what
// argument.
class Holder : public Behaviour {
public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Holder> peer;
    std::vector<Record> records;
    float speed = 1;
    // Filled from JSON in two forms: an object with "call", "target" and an optional "arg", or a
    // bare "Holder.hit", which runs on the component that holds the list.
    std::vector<BoundCall> onTap;
    int hits = 0;
    std::string lastArg;
    void hit() { ++hits; }
    void hitWith(std::string s) { lastArg = s; }
    static void describe(TypeInfo<Holder>& t) {
        t.field("inside", &Holder::inside).field("outside", &Holder::outside).field("peer", &Holder::peer);
        t.field("records", &Holder::records).field("speed", &Holder::speed).field("onTap", &Holder::onTap);
        t.method("hit", &Holder::hit).method("hitWith", &Holder::hitWith);
    }
};

class Marker : public Behaviour {
public:
    // Static, so the count carries over from one test to the next in the same process; a test that
    // checks it sets it to zero first.
    static inline int awakes = 0;
    static inline int destroys = 0;
    void awake() override { ++awakes; }
    void onDestroy() override { ++destroys; }
};

// Scenes name components by string, so the types must be registered before a file that says
// "type": "Holder" is loaded. Each test may call this again.
void registerTypes() {
    TypeRegistry::ensure<Holder>();
    TypeRegistry::ensure<Marker>();
}

// References to anything under the copied root must point to the matching part of the copy, while
// references to other objects keep their target. Both kinds are set up on one component so that a
// single copy shows the difference.
TEST(Instantiate, RemapsInsideReferencesAndKeepsOutsideOnes) {
    engine::testing::Harness h;
    registerTypes();
    auto& outside = h.createObject("Outside");
    auto& root = h.createObject("Root");
    auto& child = h.createObject("Child", &root.transform());
    child.transform().setLocalPosition({1, 2, 0});
    auto& holder = root.addComponent<Holder>();
    holder.inside = Ref<GameObject>(child);
    holder.outside = Ref<GameObject>(outside);
    // A component that refers to itself: the copy's peer must be the copy's own Holder, not this
    // one.
    holder.peer = Ref<Holder>(holder);
    holder.speed = 7;
    holder.records = {{"Ball", 120, Ref<GameObject>(child)}};

    // The root moves to x = 5, and the child keeps its local (1, 2, 0), so its world position ends
    // up at (6, 2, 0).
    GameObject& copy = instantiate(root, Vec3{5, 0, 0}, Vec3{});
    EXPECT_EQ(copy.name(), "Root(Clone)");
    auto* ch = copy.getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    // Stops the test here if the child is missing, because the next line dereferences child(0).
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copiedChild = copy.transform().child(0)->gameObject();
    EXPECT_EQ(ch->inside.get(), &copiedChild);
    EXPECT_EQ(ch->outside.get(), &outside);
    EXPECT_EQ(ch->peer.get(), ch);
    EXPECT_EQ(ch->speed, 7);
    ASSERT_EQ(ch->records.size(), 1u);
    EXPECT_EQ(ch->records[0].item.get(), &copiedChild);
    EXPECT_EQ(copiedChild.transform().position(), (Vec3{6, 2, 0}));
}

TEST(Transform, WorldPoseThroughAScaledRotatedParent) {
    engine::testing::Harness h;
    auto& parent = h.createObject("p");
    parent.transform().setPosition({1, 1, 0});
    parent.transform().setLocalEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({2, 2, 1});
    auto& child = h.createObject("c", &parent.transform());
    // Scale applies first, then rotation, then translation: (1, 0) doubles to (2, 0), turns 90
    // degrees to (0, 2), and moves by the parent's (1, 1) to (1, 3).
    child.transform().setLocalPosition({1, 0, 0});
    Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    // Setting a world position runs the same chain backwards: (-1, -1) relative to the parent,
    // turned back to (-1, 1) and halved, gives a local position of (-0.5, 0.5). Reading position()
    // again must return the origin.
    child.transform().setPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
    EXPECT_NEAR(child.transform().position().y, 0, 1e-5);
    EXPECT_EQ(child.transform().lossyScale(), (Vec3{2, 2, 1}));
    // With true, the world pose is kept while the parent goes away, so the local values become the
    // world ones: position at the origin and the parent's 90 degrees now on the child itself.
    child.transform().setParent(nullptr, true);
    EXPECT_NEAR(child.transform().localPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.transform().localEulerAngles().z, 90, 1e-5);
}

TEST(Finds, ActiveOnlyByNameAndTag) {
    engine::testing::Harness h;
    auto& a = h.createObject("Box");
    a.setTag("stone");
    auto& b = h.createObject("Box");
    b.setTag("stone");
    // The first "Box" is switched off, so both the name search and the tag search must pass over
    // it and give only the second.
    a.setActive(false);
    EXPECT_EQ(GameObject::find("Box"), &b);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("stone").size(), 1u);
    auto& c = h.createObject("Child", &b.transform());
    // A slash makes the name a path from parent to child. Transform::find below takes its path
    // relative to the transform it is called on, so "Child" alone is enough there.
    EXPECT_EQ(GameObject::find("Box/Child"), &c);
    EXPECT_EQ(b.transform().find("Child"), &c.transform());
    EXPECT_EQ(GameObject::find("Nope"), nullptr);
}

TEST(Scenes, OldObjectsAreDestroyedBeforeNewOnesAwake) {
    engine::testing::Harness h;
    registerTypes();
    std::vector<std::string> order;
    // Writes to the test's own vector through a raw pointer, so the vector must still exist when
    // onDestroy runs. The second load destroys this object while the test body is still running.
    struct Tracer : Behaviour {
        std::vector<std::string>* order = nullptr;
        std::string label;
        void onDestroy() override { order->push_back(label + ":destroy"); }
    };
    h.loadScene("First", [&](Scene&) {
        auto& t = GameObject::create("old").addComponent<Tracer>();
        t.order = &order;
        t.label = "old";
    });
    // Held across the load to show that a Ref turns false once its target is destroyed, rather
    // than dangling.
    Ref<GameObject> old(GameObject::find("old"));
    // The builder records the moment it runs, so the order list shows whether the old scene's
    // onDestroy came before any new object was created.
    h.loadScene("Second", [&](Scene&) {
        order.push_back("second:build");
        GameObject::create("new");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"old:destroy", "second:build"}));
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::activeScene().name(), "Second");
}

TEST(Scenes, PersistentObjectsSurviveALoad) {
    engine::testing::Harness h;
    auto& keep = h.createObject("Keep");
    dontDestroyOnLoad(keep);
    Ref<GameObject> ref(keep);
    h.loadScene("Next", [](Scene&) {});
    EXPECT_TRUE(ref);
    // The same object must also be found by name in the new scene, not merely stay alive.
    EXPECT_EQ(GameObject::find("Keep"), ref.get());
}

TEST(Scenes, UnknownSceneIsRefused) {
    engine::testing::Harness h;
    h.createObject("Stay");
    // An unknown name is refused at the call itself. The frame run afterwards would expose a load
    // that was only put off, since "Stay" would then be gone.
    EXPECT_FALSE(SceneManager::loadScene("NoSuchScene"));
    h.runFrames(1);
    EXPECT_NE(GameObject::find("Stay"), nullptr);
    EXPECT_TRUE(Log::contains("unknown scene \"NoSuchScene\""));
}

TEST(Scenes, AsyncLoadWaitsForActivation) {
    engine::testing::Harness h;
    SceneManager::registerBuilder("Later", [](Scene&) { GameObject::create("later"); });
    auto op = SceneManager::loadSceneAsync("Later");
    ASSERT_TRUE(op);
    // Must be set before the first frame runs, otherwise the load could finish during
    // runFrames(3). While it is false, progress stays at 0.9 and the builder's object does not
    // appear; once it is true, one frame completes the load.
    op->allowSceneActivation = false;
    h.runFrames(3);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    h.runFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::find("later"), nullptr);
}

// ---- the content loader ----------------------------------------------------------------------------

class ContentFiles : public ::testing::Test {
protected:
    // Gives each test a content folder of its own. The process id keeps test processes running
    // side by side apart, and the first remove_all clears what an earlier run with the same id
    // left behind. The folder has to exist before the harness starts, because the harness gets it
    // as its contentDir.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("emberloft-content-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "resources" / "Items");
        engine::testing::HarnessOptions o;
        o.contentDir = dir;
        harness = std::make_unique<engine::testing::Harness>(o);
        registerTypes();
    }
    // The harness goes first, so that no engine is still running on the folder when it is deleted.
    void TearDown() override {
        harness.reset();
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line loads it. An existing file is overwritten, but a missing folder is not created:
    // tests that need more folders than SetUp makes must create them first.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::filesystem::path dir;
    std::unique_ptr<engine::testing::Harness> harness;
};

TEST_F(ContentFiles, SceneWithPrefabInstancesReferencesAndBoundCalls) {
    write("resources/Items/Ball.json", R"({ "tag": "Ball", "components": [ { "type": "Marker" } ],
        "children": [ { "name": "Shine" } ] })");
    // "Manager" refers to "/Ball", which comes later in the list, so references can only be
    // resolved once all the scene's objects exist. The Ball entry places the prefab, moves it, and
    // uses "find" to change a child that the prefab brought along instead of adding a new one.
    write("scenes/Level.json", R"({ "name": "Level", "objects": [
        { "name": "Manager", "components": [ { "type": "Holder", "speed": 2.5,
            "inside": "/Manager/Slot", "outside": "/Ball", "peer": "/Manager#Holder",
            "records": [ { "id": "Ball", "power": 120, "item": "@Items/Ball" } ],
            "onTap": [ { "call": "Holder.hitWith", "target": "/Manager", "arg": "yes" }, "Holder.hit" ] } ],
          "children": [ { "name": "Slot", "position": [1, 2] } ] },
        { "prefab": "@Items/Ball", "name": "Ball", "position": [0, 3], "children": [ { "find": "Shine", "active": false } ] }
    ] })");
    Marker::awakes = 0;
    ASSERT_TRUE(harness->loadScene("Level"));
    EXPECT_TRUE(ContentLoader::allErrors().empty()) << ContentLoader::allErrors().front().text();
    auto* m = GameObject::find("Manager");
    ASSERT_NE(m, nullptr);
    auto* holder = m->getComponent<Holder>();
    EXPECT_FLOAT_EQ(holder->speed, 2.5f);
    EXPECT_EQ(holder->inside.get(), GameObject::find("Manager/Slot"));
    EXPECT_EQ(holder->outside.get(), GameObject::find("Ball"));
    EXPECT_EQ(holder->peer.get(), holder);
    ASSERT_EQ(holder->records.size(), 1u);
    // A "@" reference in a field yields the shared prefab template itself, not a new instance, so
    // the pointers must be equal.
    EXPECT_EQ(holder->records[0].item.get(), Resources::loadPrefab("Items/Ball"));
    EXPECT_EQ(holder->records[0].item->tag(), "Ball");
    EXPECT_EQ(Marker::awakes, 1) << "the prefab template itself never runs";
    auto* ball = GameObject::find("Ball");
    EXPECT_EQ(ball->transform().position(), (Vec3{0, 3, 0}));
    // Transform::find still returns the child although it is inactive, unlike GameObject::find,
    // which skips inactive objects.
    EXPECT_FALSE(ball->transform().find("Shine")->gameObject().activeSelf());
    // The first call passes "yes" to hitWith through an explicit target, and the second runs hit
    // on the holder itself. Both reach this same component, hence one argument and one hit.
    for (auto& c : holder->onTap) c.invoke();
    EXPECT_EQ(holder->lastArg, "yes");
    EXPECT_EQ(holder->hits, 1);
}

// name becomes part of the test's name, so it may hold only letters, digits and underscores.
// expectedPath must match in full, while expectedMessage need only occur within the error's text.
struct BrokenCase {
    const char* name;
    const char* json;
    const char* expectedPath;
    const char* expectedMessage;
};

class BrokenContent : public ContentFiles, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, IsReportedWithFileAndPathAndTheRestLoads) {
    auto c = GetParam();
    write("scenes/Broken.json", c.json);
    // The load succeeds even for a file that cannot be parsed at all; the mistakes show up only in
    // the error list and the log.
    ASSERT_TRUE(harness->loadScene("Broken"));
    auto& errors = ContentLoader::allErrors();
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared, so a case may cause further ones as long as the expected
    // one comes first.
    EXPECT_EQ(errors[0].file, "scenes/Broken.json");
    EXPECT_EQ(errors[0].path, c.expectedPath);
    EXPECT_NE(errors[0].message.find(c.expectedMessage), std::string::npos) << errors[0].message;
    EXPECT_TRUE(Log::contains("content: scenes/Broken.json"));
    harness->runFrames(2);  // and the game goes on
}

// Paths lead from the file's root to the faulty value; "$" stands for the whole file when parsing
// fails before there is any element to name. The number cases fail at different stages: 1e400 does
// not fit a double, so parsing itself fails, whereas 1e300 does fit and is refused only when it is
// stored in a float. Likewise 99999999999 parses but exceeds an int, and the layer value is the
// largest unsigned 64-bit number.
INSTANTIATE_TEST_SUITE_P(
    Loader, BrokenContent,
    ::testing::Values(
        BrokenCase{"UnknownType", R"({"objects": [ {"name": "A", "components": [ {"type": "Nope"} ]} ]})",
                   "objects[0].components[0].type", "unknown component type \"Nope\""},
        BrokenCase{"UnknownField",
                   R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "sped": 1} ]} ]})",
                   "objects[0].components[0].sped", "unknown field \"sped\""},
        BrokenCase{"WrongValueType",
                   R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "speed": "fast"} ]} ]})",
                   "objects[0].components[0].speed", "expected a number"},
        BrokenCase{
            "BrokenReference",
            R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "inside": "/A/Missing"} ]} ]})",
            "objects[0].components[0].inside", "broken reference \"/A/Missing\""},
        BrokenCase{"MissingPrefab", R"({"objects": [ {"prefab": "@Items/Gone"} ]})", "objects[0].prefab",
                   "no prefab"},
        BrokenCase{
            "UnknownMethod",
            R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "onTap": ["Holder.nope"]} ]} ]})",
            "objects[0].components[0].onTap[0]", "unknown method"},
        BrokenCase{"MalformedJson", R"({"objects": [ {"name": "A", )", "$", "malformed JSON"},
        // Numbers a double cannot hold are the JSON library's range error, not its parse error.
        BrokenCase{"NumberOverflow", R"({"objects": [ {"name": "A", "position": [1e400, 0]} ]})", "$",
                   "number overflow"},
        BrokenCase{"FloatFieldOutOfRange",
                   R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "speed": 1e300} ]} ]})",
                   "objects[0].components[0].speed", "out of range"},
        BrokenCase{"PositionOutOfRange", R"({"objects": [ {"name": "A", "position": [1e300, 0]} ]})",
                   "objects[0].position", "out of range"},
        BrokenCase{
            "WholeNumberOutOfRange",
            R"({"objects": [ {"name": "A", "components": [ {"type": "Holder", "records": [ {"power": 99999999999} ]} ]} ]})",
            "objects[0].components[0].records[0].power", "out of range"},
        BrokenCase{"LayerOutOfRange", R"({"objects": [ {"name": "A", "layer": 18446744073709551615} ]})",
                   "objects[0].layer", "out of range"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// A reference names a file inside its own folder of content/, never one elsewhere on the disk.
TEST_F(ContentFiles, ReferencesThatLeaveTheirFolderAreRefused) {
    // The target really exists, so a refusal cannot be mistaken for a file that was not found.
    std::filesystem::create_directories(dir / "outside");
    write("outside/Thing.json", R"({"name": "Thing"})");
    write("scenes/Level.json", R"({"name": "Level", "objects": []})");
    // Climbs two levels from a folder such as content/resources, out of the content folder
    // altogether, and comes back in by its name. The path ends at a real file, yet it must still
    // be refused.
    const std::string climb = "../../" + dir.filename().string() + "/outside/Thing";
    const std::string refs[] = {"@" + (dir / "outside" / "Thing").string(),
                                "@../outside/Thing",
                                "@" + climb,
                                "@../scenes/Level",
                                "@Items/./../../outside/Thing",
                                "@Items//Thing"};
    for (const auto& ref : refs) {
        SCOPED_TRACE(ref);
        // Errors add up over loads, so without this the exact count and the indexes below would
        // include those of the previous reference.
        ContentLoader::clearErrors();
        // The same reference is used once as a prefab and once as a field value, because each is
        // read in its own place. That is why exactly two errors are expected.
        write("scenes/Escape.json",
              R"({"objects": [ {"name": "A", "prefab": ")" + ref +
                  R"("}, {"name": "B", "components": [ {"type": "Holder", "inside": ")" + ref +
                  R"("} ]} ]})");
        ASSERT_TRUE(harness->loadScene("Escape"));
        auto& errors = ContentLoader::allErrors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0].path, "objects[0].prefab");
        EXPECT_EQ(errors[1].path, "objects[1].components[0].inside");
        for (auto& e : errors)
            EXPECT_NE(e.message.find("may not lead outside"), std::string::npos) << e.message;
    }
    // Scenes by name: --scene and the build list go through the same check.
    for (const std::string& name : {(dir / "scenes" / "Level").string(), std::string("../scenes/Level"),
                                    std::string("../../") + dir.filename().string() + "/scenes/Level"}) {
        EXPECT_FALSE(SceneManager::exists(name)) << name;
        EXPECT_FALSE(SceneManager::loadScene(name)) << name;
    }
    // The plain name works, which shows that the names above were refused for their form and not
    // because the scene was missing.
    EXPECT_TRUE(SceneManager::exists("Level"));
}

// Content that would recurse without end or grow without bound: a prefab that includes itself, directly
// or through another, objects nested deeper than any file of ours (comments hiding nothing), and prefabs
// that multiply. Each is a content error that names the file.
TEST_F(ContentFiles, IncludeCyclesAndDeepNestingAreContentErrors) {
    write("resources/Items/Loop.json", R"({"name": "Loop", "prefab": "@Items/Loop"})");
    write("resources/Items/Ping.json", R"({"name": "Ping", "children": [ {"prefab": "@Items/Pong"} ]})");
    write("resources/Items/Pong.json", R"({"name": "Pong", "children": [ {"prefab": "@Items/Ping"} ]})");
    // Built from the inside out: each pass wraps the text so far in one more object, giving 20000
    // levels here and 80 in Nested. Both must be stopped by a depth limit.
    std::string deep = "{\"name\": \"Deep\"}";
    for (int i = 0; i < 20000; ++i) deep = "{\"children\": [" + deep + "]}";
    write("resources/Items/Deep.json", deep);
    std::string nested = "{\"name\": \"N\"}";
    for (int i = 0; i < 80; ++i) nested = "{\"name\": \"N\", \"children\": [" + nested + "]}";
    write("resources/Items/Nested.json", nested);
    // A quote inside a comment starts no string: the brackets between two such comments are nesting.
    write("resources/Items/Commented.json", "{\"name\": \"C\", \"tag\": //\"\n" + std::string(100000, '[') +
                                                std::string(100000, ']') + "\n//\"\n}");
    // Each file includes the one before twice: 2^18 objects from 19 small files, unless a load has a budget.
    write("resources/Items/Twice0.json", R"({"name": "Twice0"})");
    // Each file makes one object plus two copies of the file before it: 1, 3, 7 and so on, up to
    // 524287 objects for Twice18. No file includes itself and the nesting is shallow, so only a
    // limit on the number of objects catches this.
    for (int i = 1; i <= 18; ++i)
        write("resources/Items/Twice" + std::to_string(i) + ".json",
              "{\"name\": \"T\", \"children\": [{\"prefab\": \"@Items/Twice" + std::to_string(i - 1) +
                  "\"}, {\"prefab\": \"@Items/Twice" + std::to_string(i - 1) + "\"}]}");

    struct Case {
        const char* prefab;
        const char* expected;
    } cases[] = {{"Items/Loop", "includes itself"},    {"Items/Ping", "includes itself"},
                 {"Items/Deep", "nested deeper"},      {"Items/Nested", "nested deeper"},
                 {"Items/Commented", "nested deeper"}, {"Items/Twice18", "objects in one load"}};
    for (auto& c : cases) {
        ContentLoader::clearErrors();
        std::string message;
        // Loads the prefab directly, without a scene. The problem may come back in message or land
        // in the loader's error list, so the check accepts either; an entry in the list must also
        // name a file under resources/Items/.
        Resources::tryLoad(typeid(GameObject), c.prefab, message);
        bool named = false;
        for (auto& e : ContentLoader::allErrors())
            named |= e.message.find(c.expected) != std::string::npos && e.file.find("resources/Items/") == 0;
        EXPECT_TRUE(named || message.find(c.expected) != std::string::npos) << c.prefab << ": " << message;
    }
    harness->runFrames(1);
}

// The level kit: a prefab's buttons call the scene's own objects ("/Manager"), and each scene that places
// the prefab gets calls to its objects; a reference to the prefab's own root stays with each instance.
TEST_F(ContentFiles, APrefabsSceneReferencesResolveInEachSceneThatPlacesIt) {
    // "/Manager" is not in this prefab and has to wait for a scene, while "/Panel" and
    // "/Panel/Slot" name the prefab's own root and child.
    write("resources/Items/Panel.json", R"({"name": "Panel", "components": [ {"type": "Holder",
        "outside": "/Manager", "inside": "/Panel/Slot",
        "onTap": [ {"call": "Holder.hit", "target": "/Manager"}, {"call": "Holder.hit", "target": "/Panel"} ]} ],
        "children": [ {"name": "Slot"} ]})");
    write("scenes/Level.json",
          R"({"name": "Level", "objects": [ {"name": "Manager", "components": [ {"type": "Holder"} ]},
        {"prefab": "@Items/Panel"}, {"prefab": "@Items/Panel", "name": "Panel2"} ]})");
    // Loaded before any scene exists, so that "/Manager" has nothing to resolve to yet; that alone
    // must not count as an error.
    ASSERT_NE(Resources::loadPrefab("Items/Panel"), nullptr);
    EXPECT_TRUE(ContentLoader::allErrors().empty())
        << "a prefab read alone keeps its scene references for later";
    ASSERT_TRUE(harness->loadScene("Level"));
    ASSERT_TRUE(ContentLoader::allErrors().empty()) << ContentLoader::allErrors().front().text();
    auto* manager = GameObject::find("Manager")->getComponent<Holder>();
    auto* first = GameObject::find("Panel")->getComponent<Holder>();
    auto* second = GameObject::find("Panel2")->getComponent<Holder>();
    EXPECT_EQ(first->outside.get(), &manager->gameObject());
    EXPECT_EQ(second->outside.get(), &manager->gameObject());
    // The instance was renamed to Panel2, yet "/Panel/Slot" still leads to its own slot and not to
    // the one in the first instance.
    EXPECT_EQ(second->inside.get(), GameObject::find("Panel2/Slot"));
    // Runs both bound calls of the second instance: one hit goes to the scene's manager and one to
    // the instance itself, leaving the first instance at zero.
    for (auto& c : second->onTap) c.invoke();
    EXPECT_EQ(manager->hits, 1);
    EXPECT_EQ(second->hits, 1) << "\"/Panel\" is the instance's own root, whatever its name";
    EXPECT_EQ(first->hits, 0);
    // Resolving the instances must not write into the shared template, or one scene's Manager
    // would leak into the next scene that places the prefab.
    EXPECT_EQ(Resources::loadPrefab("Items/Panel")->getComponent<Holder>()->outside.get(), nullptr);

    // A scene without the object the prefab calls gets the error, at the instance.
    write("scenes/Bare.json", R"({"name": "Bare", "objects": [ {"prefab": "@Items/Panel"} ]})");
    ContentLoader::clearErrors();
    ASSERT_TRUE(harness->loadScene("Bare"));
    harness->runFrames(1);
    auto& errors = ContentLoader::allErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].file, "scenes/Bare.json");
    // rfind with position 0 is a prefix test: the error must belong to the first object, whatever
    // follows in the path.
    EXPECT_EQ(errors[0].path.rfind("objects[0]", 0), 0u) << errors[0].path;
    EXPECT_NE(errors[0].message.find("broken reference \"/Manager\""), std::string::npos)
        << errors[0].message;
}

// Launcher records and other struct values start from a shared file and change what differs.
TEST_F(ContentFiles, StructValuesStartFromSharedRecords) {
    std::filesystem::create_directories(dir / "records");
    write("resources/Items/Ball.json", R"({"name": "Ball"})");
    write("records/Heavy.json", R"({"id": "Heavy", "power": 150, "item": "@Items/Ball"})");
    // This record itself starts from another one, which is refused when a scene uses it.
    write("records/Chained.json", R"({"from": "@records/Heavy", "power": 1})");
    // The first entry takes everything from Heavy. The second changes only power to 90 and keeps
    // the id and the item.
    write("scenes/Level.json",
          R"({"name": "Level", "objects": [ {"name": "M", "components": [ {"type": "Holder",
        "records": [ {"from": "@records/Heavy"}, {"from": "@records/Heavy", "power": 90} ]} ]} ]})");
    ASSERT_TRUE(harness->loadScene("Level"));
    ASSERT_TRUE(ContentLoader::allErrors().empty()) << ContentLoader::allErrors().front().text();
    auto& records = GameObject::find("M")->getComponent<Holder>()->records;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, "Heavy");
    EXPECT_EQ(records[0].power, 150);
    EXPECT_EQ(records[0].item.get(), Resources::loadPrefab("Items/Ball"));
    EXPECT_EQ(records[1].id, "Heavy");
    EXPECT_EQ(records[1].power, 90);

    struct Case {
        // Pasted into the JSON as it stands, so strings carry their own quotes and 7 stays a
        // number.
        const char* from;
        const char* expected;
    } cases[] = {{"\"@records/Gone\"", "no record \"records/Gone\""},
                 {"\"@records/Chained\"", "cannot start from another"},
                 {"\"@records/../Heavy\"", "may not lead outside"},
                 {"7", "expected \"@records/Name\""}};
    for (auto& c : cases) {
        write("scenes/Bad.json", std::string(R"({"objects": [ {"name": "M", "components": [ {"type": "Holder",
            "records": [ {"from": )") +
                                     c.from + R"(, "power": 5} ]} ]} ]})");
        ContentLoader::clearErrors();
        ASSERT_TRUE(harness->loadScene("Bad"));
        harness->runFrames(1);
        auto& errors = ContentLoader::allErrors();
        ASSERT_FALSE(errors.empty()) << c.from;
        EXPECT_EQ(errors[0].path, "objects[0].components[0].records[0].from") << c.from;
        EXPECT_NE(errors[0].message.find(c.expected), std::string::npos)
            << c.from << ": " << errors[0].message;
        // A bad "from" does not discard the entry: the power of 5 written beside it must still
        // arrive.
        EXPECT_EQ(GameObject::find("M")->getComponent<Holder>()->records.at(0).power, 5)
            << "the rest is read";
    }
}

}  // namespace

// The content folder and the build list read from it belong to the engine that runs: an engine pointed at
// other content never leaves it, or the scene list cached from it, to the engine after it.
TEST(ContentFolder, EachEngineReadsItsOwnAndTheNextStartsFromTheDefault) {
    // Taken before any engine exists, as the default that must be back after each engine that used
    // other content.
    const std::filesystem::path found = ContentLoader::contentDir();
    const auto dir =
        std::filesystem::temp_directory_path() / ("emberloft-folder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["Only"]})";
    std::ofstream(dir / "scenes" / "Only.json") << R"({"name": "Only", "objects": []})";
    EngineOptions options;
    options.dataDir = dir / "data";
    {
        EngineOptions other = options;
        other.contentDir = dir;
        // Lives only in this block, because a second engine may not be created while one is
        // running.
        Engine first{other};
        EXPECT_EQ(ContentLoader::contentDir(), dir);
        EXPECT_EQ(SceneManager::buildList(), std::vector<std::string>{"Only"});
        // An empty path means going back to the default folder. The other folder is then set
        // again, so that the engine ends with it in place and the check after the block shows that
        // it did not stay behind.
        ContentLoader::setContentDir({});
        EXPECT_EQ(ContentLoader::contentDir(), found);
        ContentLoader::setContentDir(dir);
    }
    EXPECT_EQ(ContentLoader::contentDir(), found);
    {
        Engine next{options};
        EXPECT_EQ(ContentLoader::contentDir(), found);
        // Reads the list again under the new engine; a list still cached from the first one would
        // be just "Only".
        EXPECT_NE(SceneManager::buildList(), std::vector<std::string>{"Only"});
        EXPECT_TRUE(SceneManager::exists("E1"));
    }
    std::filesystem::remove_all(dir);
}
