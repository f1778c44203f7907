// Lookups by name, path and tag over the scenes' roots, with holes left by destroyed roots, and the walk
// that lets its visitor create objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/object/GameObject.h"
#include "engine/object/Instantiate.h"
#include "engine/object/SceneManager.h"
#include "engine/testing/Harness.h"

using namespace engine;

TEST(ObjectFind, LookupsSkipDestroyedRootsAndAllocateNothing) {
    engine::testing::Harness h;
    GameObject& a = h.createObject("A");
    GameObject& gone = h.createObject("Gone");
    gone.setTag("Enemy");
    GameObject& c = h.createObject("C");
    GameObject& kid = h.createObject("Kid", &c.transform());
    h.createObject("Hidden").setActive(false);
    GameObject& keeper = h.createObject("Keeper");
    dontDestroyOnLoad(keeper);
    destroyImmediate(&gone);  // leaves a hole in the root list
    GameObject& enemy = h.createObject("Enemy1", &kid.transform());
    enemy.setTag("Enemy");

    EXPECT_EQ(GameObject::find("A"), &a);
    EXPECT_EQ(GameObject::find("Gone"), nullptr);
    EXPECT_EQ(GameObject::find("Kid"), &kid);
    EXPECT_EQ(GameObject::find("C/Kid"), &kid);
    EXPECT_EQ(GameObject::find("/C/Kid/Enemy1"), &enemy);
    EXPECT_EQ(GameObject::find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::find("Keeper"), &keeper);  // the persistent scene is searched too
    EXPECT_EQ(GameObject::findWithTag("Enemy"), &enemy);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Enemy"), std::vector<GameObject*>{&enemy});

    std::vector<std::string> order;
    GameObject::forEachObject([&](GameObject& go) { order.push_back(go.name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"A", "C", "Kid", "Enemy1", "Hidden", "Keeper"}));

    if (!engine::testing::AllocationCounter::available())
        GTEST_SKIP() << "allocations are counted in the sanitized build";
    int visited = 0;
    std::function<void(GameObject&)> count = [&](GameObject&) { ++visited; };
    GameObject::forEachObject(count);  // its snapshot buffers grow once
    engine::testing::AllocationCounter counter;
    GameObject* found = GameObject::find("Enemy1");
    found = found == GameObject::find("C/Kid/Enemy1") ? GameObject::findWithTag("Enemy") : nullptr;
    GameObject::forEachObject(count);
    EXPECT_EQ(counter.allocations(), 0);
    EXPECT_EQ(found, &enemy);
    EXPECT_EQ(visited, 12);
}

// The visitor may create roots (not visited until the next walk), walk again, and destroy objects it has
// already passed.
TEST(ObjectFind, ForEachObjectToleratesChangesFromItsVisitor) {
    engine::testing::Harness h;
    for (const char* n : {"R0", "R1", "R2"}) h.createObject(n);
    std::vector<std::string> seen;
    int innerWalks = 0;
    GameObject::forEachObject([&](GameObject& go) {
        seen.push_back(go.name());
        if (go.name().size() == 2) h.createObject(go.name() + "+");
        if (go.name() == "R1") GameObject::forEachObject([&](GameObject&) { ++innerWalks; });
        if (go.name() == "R2") destroyImmediate(GameObject::find("R0"));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"R0", "R1", "R2"}));
    EXPECT_EQ(innerWalks, 5);  // R0 R1 R2 R0+ R1+
    seen.clear();
    GameObject::forEachObject([&](GameObject& go) { seen.push_back(go.name()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"R1", "R2", "R0+", "R1+", "R2+"}));
}
