/*
 * Puts flame and smoke copies on objects as children and lets them loose again. Callers fetch the
 * facility through find() and must allow for null. The spawn calls share a name search that keeps
 * a second copy of a template off the same object, and the detach calls match names the same way
 * to pick what to release.
 */
#include "game/world/Funstions.h"

#include <vector>

#include "engine/object/Instantiate.h"
#include "game/core/Hub.h"

namespace game {

using engine::GameObject;

namespace {
const engine::Vec3 kFlameTurn{-90, 0, 9};
const engine::Vec3 kSmokeTurn{-20, 0, 9};

bool hasChildNamedLike(GameObject& parent, const std::string& templateName) {
    engine::Transform& tr = parent.transform();
    for (int i = 0; i < tr.childCount(); ++i)
        if (tr.child(i)->gameObject().name().find(templateName) != std::string::npos) return true;
    return false;
}

void placeCopy(const GameObject& templ, GameObject& parent, engine::Vec3 turn) {
    GameObject& copy = engine::instantiate(templ, &parent.transform());
    copy.transform().setPosition(parent.transform().position());
    copy.transform().setEulerAngles(turn);
}
}  // namespace

Funstions* Funstions::find() {
    engine::GameObject* hub = hubObject();
    return hub ? hub->getComponent<Funstions>() : nullptr;
}

void Funstions::spawnFlame(const engine::Ref<GameObject>& flame, GameObject* parent, bool isSmoke) {
    if (!flame || !parent) return;
    if (!hasChildNamedLike(*parent, flame->name())) placeCopy(*flame, *parent, kFlameTurn);
    // Smoke is tried even when the flame is already there, since SpawnSmoke() makes its own check
    // for a copy.
    if (isSmoke && smoke) SpawnSmoke(parent);
}

void Funstions::SpawnFire(GameObject* parent, bool isSmoke) { spawnFlame(fireBig, parent, isSmoke); }
void Funstions::SpawnFireEnemy(GameObject* parent, bool isSmoke) {
    spawnFlame(fireBigEnemy, parent, isSmoke);
}

void Funstions::SpawnSmoke(GameObject* parent) {
    if (!smoke || !parent || hasChildNamedLike(*parent, smoke->name())) return;
    placeCopy(*smoke, *parent, kSmokeTurn);
}

void Funstions::DetachFireAndSmoke(GameObject* parent) {
    if (!parent) return;
    engine::Transform& tr = parent->transform();
    // Collected first, because unparenting shrinks the child list: with a flame at 0 and smoke at
    // 1, releasing the flame inside the loop would move the smoke to 0 and the loop would step
    // past it.
    std::vector<engine::Transform*> loose;
    for (int i = 0; i < tr.childCount(); ++i) {
        const std::string& name = tr.child(i)->gameObject().name();
        bool isFlame = fireBig && name.find(fireBig->name()) != std::string::npos;
        bool isSmoke = smoke && name.find(smoke->name()) != std::string::npos;
        if (isFlame || isSmoke) loose.push_back(tr.child(i));
    }
    for (engine::Transform* t : loose) t->setParent(nullptr, true);
}

engine::Routine Funstions::DetachFireAndSmoke(engine::Ref<GameObject> parent, float delay) {
    co_await engine::waitSeconds(delay);
    // Both the facility and the object may have gone during the wait, so both are checked only
    // now.
    if (Funstions* f = find(); f && parent) f->DetachFireAndSmoke(parent.get());
}

}  // namespace game
