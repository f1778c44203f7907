#include "tools/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/input/Input.h"
#include "engine/kits/spawn/Spawner.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/AutoDestroyZone.h"
#include "game/actors/BalloonEvil.h"
#include "game/actors/Cannon.h"
#include "game/actors/CannonAutoShot.h"
#include "game/actors/MaceControl.h"
#include "game/actors/Sheep.h"
#include "game/actors/SwitchRocket.h"
#include "game/core/RunState.h"
#include "game/world/AppleBag.h"
#include "game/world/ChestManager.h"
#include "game/world/GlassItem.h"
#include "game/world/GroupBox.h"
#include "game/world/HammerTrap.h"
#include "game/world/SwitchHammer.h"
#include "game/world/SwitchHinge.h"
#include "game/world/SwitchSaw.h"
#include "game/world/TreasureManager.h"

namespace tools {

namespace {
// The weapon's finger-following piece keeps its target in this area (the finger's y is raised by 0.4).
constexpr float kReachMinX = -1.1f, kReachMaxX = 1.1f, kReachMinY = -2.2f, kReachMaxY = 0.4f;
constexpr float kFingerLift = 0.4f;
constexpr float kRestingSpeed = 0.5f;  // units per second: slower clutter counts as stuck
constexpr float kThroatDepth = 0.6f;   // clutter this far below the drain's mouth is falling through
constexpr float kStrikeAbove = 0.3f;   // the weapon's blade and guns hang below its centre
// Without a jam the weapon waits this far above the drain, clear of its mouth.
constexpr float kParkAbove = 1.45f;
// The drain's mouth is judged this far below the banks beside it, which are read this far to each side of
// the exit zone's middle.
constexpr float kMouthBelowBanks = 0.25f;
constexpr float kBankOffset = 1.0f;
// A machine or pickup the weapon cannot strike within this many seconds is left alone for a while.
constexpr float kTargetPatience = 5.0f;
constexpr double kTargetRest = 15.0;
// A goal further than this from where the weapon can go is out of reach.
constexpr float kReachSlack = 0.2f;
// A hung saw is dropped only while no living sheep is this near the drain below it.
constexpr float kSawDropClear = 1.6f;
constexpr float kStrikeSeconds = 0.6f, kLiftSeconds = 0.5f;
// A saw leaves its gun and flies outwards: the gun that fires next is put this far behind the jam, so
// that the saw crosses it.
constexpr float kSawRunUp = 0.25f;
// A weapon that fires sideways (its guns are spawners) sends each saw outwards from its gun, a little below
// its centre, as far as the screen's edge.
constexpr float kShotBelow = 0.2f;
constexpr float kShotClearance = 0.5f;   // line of fire to a sheep's centre: a saw and a sheep touch at 0.4
constexpr float kSheepLookAhead = 0.5f;  // seconds of a sheep's flight the line must stay clear of
// A saw bursts where the jam it was aimed at stops it, or about this far along its line when nothing
// does; its pieces, which cut too, fly every way for 0.4 s.
constexpr float kSawFlight = 1.0f;
constexpr float kBurstReach = 1.1f;
constexpr float kBurstLookAhead = 0.75f;  // seconds from the shot to the pieces' end
constexpr float kBehindGun = 0.45f;       // a sheep this far behind a gun is out of its saw's way
constexpr float kGravity = 9.81f;
constexpr float kDrainReach = 1.0f;  // sheep this near the middle are in or at the drain
constexpr float kSawRadius = 0.18f;  // a flying saw, a little over its size on screen
// A striking part that hangs further than this below the weapon swings on a chain (the mace's ball): held
// over the drain like a blade, the part alone would plug the throat.
constexpr float kChainedBelow = 1.0f;
constexpr float kHungClear = 0.75f;  // a chained part is lifted to this far above the throat between strikes
constexpr float kStrikeBelowJam = 0.15f;  // a striking part comes down a little past the jam's centre
constexpr float kChainSwing = 0.9f;       // a chained part is swung in from this far to the side of the jam

bool firesSideways(const engine::GameObject& weapon) {
    return !weapon.getComponentsInChildren<engine::kits::Spawner>().empty();
}

// The gun that fires next, or null.
const engine::kits::Spawner* nextGun(const engine::GameObject& weapon) {
    const engine::kits::Spawner* next = nullptr;
    for (const engine::kits::Spawner* gun : weapon.getComponentsInChildren<engine::kits::Spawner>())
        if (!next || gun->secondsToNextSpawn() < next->secondsToNextSpawn()) next = gun;
    return next;
}

// A living sheep as the saws see it: where it is and where its flight takes it within the look-ahead.
struct SheepPath {
    float x, laterX;
    float low, high;                   // the heights it passes through, widened by the clearance
    std::vector<engine::Vec2> flight;  // where it is at a few moments of the look-ahead
};

std::vector<SheepPath> livingSheep() {
    std::vector<SheepPath> out;
    for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag("sheep")) {
        auto* sheep = go->getComponent<game::Sheep>();
        if (!sheep || sheep->ISDie()) continue;
        engine::Vec3 p = go->transform().position();
        engine::Vec2 v{};
        if (auto* rb = go->getComponent<engine::Rigidbody2D>()) v = rb->velocity();
        const float t = kSheepLookAhead;
        const float laterY = p.y + v.y * t - 0.5f * kGravity * t * t;
        // The flight's highest point within the look-ahead, when it rises first.
        float top = std::max(p.y, laterY);
        if (v.y > 0 && v.y / kGravity < t) top = std::max(top, p.y + v.y * v.y / (2 * kGravity));
        SheepPath path{p.x, p.x + v.x * t, std::min(p.y, laterY) - kShotClearance, top + kShotClearance, {}};
        // A sheep at rest on the ground stays there; one in flight falls.
        const float g = std::hypot(v.x, v.y) < kRestingSpeed ? 0.0f : kGravity;
        for (float at = 0; at <= kBurstLookAhead + 1e-3f; at += kBurstLookAhead / 4)
            path.flight.push_back({p.x + v.x * at, p.y + v.y * at - 0.5f * g * at * at});
        out.push_back(std::move(path));
    }
    return out;
}

// Whether a saw from a gun at (gunX, weapon height y - kShotBelow), flying `outwards` (-1 or 1), meets no
// sheep: not ahead of the gun on its line, and not anywhere its pieces reach from where it may burst.
bool lineClear(const std::vector<SheepPath>& sheep, float y, float gunX, float outwards) {
    const float line = y - kShotBelow;
    const float from = gunX + outwards * kSawRunUp, to = gunX + outwards * kSawFlight;
    for (const SheepPath& s : sheep) {
        const float mostAhead = std::max((s.x - gunX) * outwards, (s.laterX - gunX) * outwards);
        if (mostAhead >= -kBehindGun && line > s.low && line < s.high) return false;
        for (engine::Vec2 at : s.flight) {
            const float burstX = std::clamp(at.x, std::min(from, to), std::max(from, to));
            if (std::hypot(at.x - burstX, at.y - line) < kBurstReach) return false;
        }
    }
    return true;
}

// The ground's shapes, read one by one: a query through Physics2D first brings the whole world up to date,
// building shapes made since the last step earlier than the game itself would, so a run recorded with the
// bot would play differently when replayed without it.
std::vector<engine::Collider2D*> groundShapes() {
    std::vector<engine::Collider2D*> out;
    for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag("ground"))
        for (engine::Collider2D* c : go->getComponents<engine::Collider2D>())
            if (c->hasShape() && !c->isTrigger()) out.push_back(c);
    return out;
}

// Whether a saw's circle at `at` overlaps the ground: its centre or a point of its rim inside a shape.
bool buried(const std::vector<engine::Collider2D*>& ground, engine::Vec2 at) {
    for (engine::Collider2D* c : ground) {
        if (c->overlapPoint(at)) return true;
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * 0.785398f;
            if (c->overlapPoint({at.x + kSawRadius * std::cos(a), at.y + kSawRadius * std::sin(a)}))
                return true;
        }
    }
    return false;
}

// A saw fired from inside the ground pops out onto its surface and flies along the bank: the lowest height
// at or above `y` from which a gun at `gunX` fires in the open.
float inTheOpen(const std::vector<engine::Collider2D*>& ground, float y, float gunX) {
    for (; y < kReachMaxY; y += 0.05f)
        if (!buried(ground, {gunX, y - kShotBelow})) return y;
    return kReachMaxY;
}

// Where to hold a weapon that fires sideways, `wanted` if its next saw passes clear of every living sheep.
// Otherwise, first, as low as it goes with the sheep in the drain behind the gun: that saw stops against the
// drain's lip and cannot reach the banks. Then the height nearest `wanted` that is clear, then the clear
// place nearest to it; the top of the weapon's reach when nothing is.
engine::Vec2 clearOfSheep(engine::Vec2 wanted, float gunOffset, float outwards) {
    const std::vector<SheepPath> sheep = livingSheep();
    const std::vector<engine::Collider2D*> ground = groundShapes();
    auto clearAt = [&](float x, float& y) {
        y = inTheOpen(ground, y, x + gunOffset);
        return lineClear(sheep, y, x + gunOffset, outwards);
    };
    if (clearAt(wanted.x, wanted.y)) return wanted;
    bool inDrain = false;
    float gunX = 0;
    for (const SheepPath& s : sheep) {
        if (std::fabs(s.x) > kDrainReach) continue;
        float behind = (outwards < 0 ? std::min(s.x, s.laterX) : std::max(s.x, s.laterX)) -
                       outwards * (kBehindGun + 0.05f);
        gunX = !inDrain ? behind : outwards < 0 ? std::min(gunX, behind) : std::max(gunX, behind);
        inDrain = true;
    }
    if (inDrain) {
        float x = std::clamp(gunX - gunOffset, kReachMinX, kReachMaxX), y = kReachMinY;
        if (clearAt(x, y)) return {x, y};
    }
    for (float step = 0; step <= kReachMaxY - kReachMinY; step += 0.05f)
        for (float y : {wanted.y - step, wanted.y + step})
            if (y >= kReachMinY && y <= kReachMaxY && clearAt(wanted.x, y)) return {wanted.x, y};
    // Nowhere above or below: the clear place nearest to it, else as high as it goes, where the sheep
    // rarely are.
    engine::Vec2 best{wanted.x, kReachMaxY};
    float bestDistance = std::numeric_limits<float>::max();
    for (float x = kReachMinX; x <= kReachMaxX + 1e-3f; x += 0.2f)
        for (float y = kReachMinY; y <= kReachMaxY + 1e-3f; y += 0.1f) {
            const float d = std::hypot(x - wanted.x, y - wanted.y);
            float at = y;
            if (d < bestDistance && clearAt(x, at)) best = {x, at}, bestDistance = d;
        }
    return best;
}

// The mace's ball, which swings free of the weapon's transform on its chain; null for other weapons.
const engine::GameObject* chainedPart(const engine::GameObject& weapon) {
    auto* mace = weapon.getComponent<game::MaceControl>();
    return mace ? mace->ball.get() : nullptr;
}

// How far the weapon's lowest striking part hangs below it at rest: the blade on its arm; the mace's ball at
// the end of its chain, from the chain's length rather than where a swing has carried it.
float hangBelow(const engine::GameObject& weapon) {
    const engine::Vec3 w = weapon.transform().position();
    float hang = 0;
    for (const engine::Rigidbody2D* rb : weapon.getComponentsInChildren<engine::Rigidbody2D>())
        hang = std::max(hang, w.y - rb->transform().position().y);
    if (const engine::GameObject* ball = chainedPart(weapon))
        if (auto* chain = ball->getComponent<engine::DistanceJoint2D>())
            if (const engine::Rigidbody2D* hook = chain->connectedBody())
                hang = std::max(hang, w.y - hook->transform().position().y + chain->distance());
    return hang;
}

// What the weapon should clear: dynamic bodies but the weapon, its saws, launchers and living sheep (a dead
// sheep is clutter like any other).
bool isClutter(const engine::GameObject& go, const engine::GameObject& weapon) {
    // The mace's ball is a dynamic body too, and would always be the nearest "jam".
    if (&go == chainedPart(weapon)) return false;
    const std::string& tag = go.tag();
    if (tag == "Player" || tag == "saw" || tag == "launcher") return false;
    if (tag == "sheep") {
        auto* sheep = go.getComponent<game::Sheep>();
        if (!sheep || !sheep->ISDie()) return false;
    }
    auto* rb = go.getComponent<engine::Rigidbody2D>();
    if (!rb || rb->bodyType() != engine::RigidbodyType2D::Dynamic) return false;
    // A level's machine held in place (a spinning arm, a switch on its mount) is no jam.
    for (const engine::Joint2D* j : go.getComponents<engine::Joint2D>())
        if (j->isConnected() && !j->connectedBody()) return false;
    return true;
}

// The surface of the ground at `x`: the highest point of a ground shape below y 1, or `fallback`.
float groundTop(const std::vector<engine::Collider2D*>& ground, float x, float fallback) {
    for (float y = 1; y > -5; y -= 0.01f)
        for (engine::Collider2D* c : ground)
            if (c->overlapPoint({x, y})) return y;
    return fallback;
}

engine::Vec2 at(const engine::GameObject& go) {
    const engine::Vec3 p = go.transform().position();
    return {p.x, p.y};
}

bool sheepNear(engine::Vec2 p, float reach) {
    for (const SheepPath& s : livingSheep())
        if (std::hypot(s.x - p.x, s.flight.front().y - p.y) < reach) return true;
    return false;
}
}  // namespace

void Bot::readLevel() {
    auto* exit = engine::GameObject::findObjectOfType<game::AutoDestroyZone>();
    const uint64_t mark = exit ? exit->gameObject().instanceId() : 0;
    if (mark == levelMark_ && (!drains_.empty() || !exit)) return;
    levelMark_ = mark;
    drains_.clear();
    efforts_.clear();
    current_ = 0;
    if (options_.drain) {
        drains_.push_back(*options_.drain);
    } else {
        const std::vector<engine::Collider2D*> ground = groundShapes();
        for (auto* zone : engine::GameObject::findObjectsOfType<game::AutoDestroyZone>()) {
            const engine::Vec2 z = at(zone->gameObject());
            const float fallback = z.y + kParkAbove;
            const float banks = std::min(groundTop(ground, z.x - kBankOffset, fallback),
                                         groundTop(ground, z.x + kBankOffset, fallback));
            drains_.push_back({z.x, banks - kMouthBelowBanks});
        }
        if (drains_.empty()) drains_.push_back({0, -2.45f});
    }
    parking_ = {std::clamp(drains_.front().x, kReachMinX, kReachMaxX),
                std::clamp(drains_.front().y + kParkAbove, kReachMinY, kReachMaxY)};
}

engine::GameObject* Bot::pickTarget(bool& danger) {
    danger = false;
    const double now = engine::Time::timeSinceLevelLoad();
    engine::GameObject* best = nullptr;
    int bestRank = 99;
    float bestDistance = std::numeric_limits<float>::max();
    const engine::Vec2 home = parking_;
    auto consider = [&](engine::GameObject& go, int rank) {
        if (!go.activeInHierarchy()) return;
        auto e = efforts_.find(go.instanceId());
        if (e != efforts_.end() && e->second.restUntil > now) return;
        const engine::Vec2 p = at(go);
        if (p.x < kReachMinX - 2.2f || p.x > kReachMaxX + 2.2f || p.y < -4.5f || p.y > kReachMaxY + 0.6f)
            return;
        const float d = std::hypot(p.x - home.x, p.y - home.y);
        if (rank < bestRank || (rank == bestRank && d < bestDistance))
            best = &go, bestRank = rank, bestDistance = d;
    };
    // Dangers: a hung saw is dropped while no sheep is near the drain it falls into; an automatic cannon is
    // broken.
    const bool drainBusy = sheepNear(drains_.front(), kSawDropClear);
    for (auto* sw : engine::GameObject::findObjectsOfType<game::SwitchSaw>())
        if (sw->isOn && sw->Hinge && !drainBusy) consider(sw->gameObject(), 0);
    for (auto* c : engine::GameObject::findObjectsOfType<game::CannonAutoShot>())
        if (!c->isBroken()) consider(c->gameObject(), 0);
    // Helpers, which clear jams themselves: machines turned on, rockets and cannons fired.
    for (auto* sw : engine::GameObject::findObjectsOfType<game::SwitchHammer>())
        if (!sw->isOn && sw->isActive) consider(sw->gameObject(), 1);
    for (auto* sw : engine::GameObject::findObjectsOfType<game::SwitchHinge>())
        if (!sw->isOn && sw->isActive) consider(sw->gameObject(), 1);
    for (auto* sw : engine::GameObject::findObjectsOfType<game::SwitchRocket>())
        if (sw->isOn) consider(sw->gameObject(), 1);
    for (auto* c : engine::GameObject::findObjectsOfType<game::Cannon>())
        if (!c->hasFired()) consider(c->gameObject(), 1);
    // A block that breaks a group with it (a gate's latch) opens what the group closed.
    for (auto* g : engine::GameObject::findObjectsOfType<game::GroupBox>())
        if (auto* block = g->getComponent<game::GlassItem>(); block && !block->IsKilled())
            consider(g->gameObject(), 1);
    // Pickups and balloons.
    for (auto* c : engine::GameObject::findObjectsOfType<game::ChestManager>())
        if (!c->isOpened()) consider(c->gameObject(), 3);
    for (auto* c : engine::GameObject::findObjectsOfType<game::TreasureManager>())
        if (!c->isOpened()) consider(c->gameObject(), 3);
    for (auto* c : engine::GameObject::findObjectsOfType<game::AppleBag>())
        if (!c->isOpened() && !c->gameObject().compareTag("PieceSlice")) consider(c->gameObject(), 3);
    for (auto* b : engine::GameObject::findObjectsOfType<game::BalloonEvil>())
        if (!b->IsKilled()) consider(b->gameObject(), 3);
    danger = best && bestRank <= 1;
    return best;
}

void Bot::update(float frameSeconds) {
    if (tapPending_) {
        engine::Input::pointerUp(tapAt_);
        tapPending_ = false;
        return;
    }
    if (game::runState().isWin) {
        release();
        engine::GameObject* panel = engine::GameObject::find("UICanvas/WinPanel");
        panelSeconds_ = panel ? panelSeconds_ + frameSeconds : 0;
        if (options_.tapStart && tapObject("UICanvas/TapToStart", starts_)) return;
        if (options_.retry && panel && panelSeconds_ >= options_.retryDelay &&
            tapObject("UICanvas/WinPanel/Face/BtnRetry", retries_))
            panelSeconds_ = 0;
        return;
    }
    panelSeconds_ = 0;
    steer(frameSeconds);
}

bool Bot::tapObject(const std::string& path, int& counter) {
    engine::GameObject* go = engine::GameObject::find(path);
    if (!go) return false;
    auto* rt = go->getComponent<engine::ui::RectTransform>();
    if (!rt) return false;
    engine::Rect r = rt->screenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    tapAt_ = {r.x + r.width / 2, r.y + r.height / 2};
    engine::Input::pointerDown(tapAt_);
    tapPending_ = true;
    ++counter;
    return true;
}

void Bot::steer(float frameSeconds) {
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* weapon = engine::GameObject::findWithTag("Player");
    if (!cam || !weapon) return release();
    readLevel();

    // The resting clutter nearest a drain: what has come to a stop there is a jam, while what still moves
    // is on its way down. Parking the weapon over the drain would plug it, so without a jam it waits above.
    engine::GameObject* best = nullptr;
    engine::Vec2 bestDrain = drains_.front();
    float bestDistance = std::numeric_limits<float>::max();
    engine::GameObject::forEachObject([&](engine::GameObject& go) {
        if (!go.activeInHierarchy() || !isClutter(go, *weapon)) return;
        engine::Vec3 p = go.transform().position();
        if (std::fabs(p.x) > 2.8f) return;
        engine::Vec2 v = go.getComponent<engine::Rigidbody2D>()->velocity();
        if (std::hypot(v.x, v.y) > kRestingSpeed) return;
        for (engine::Vec2 drain : drains_) {
            if (p.y < drain.y - kThroatDepth) continue;
            float d = std::hypot(p.x - drain.x, p.y - drain.y);
            if (d < bestDistance) bestDistance = d, best = &go, bestDrain = drain;
        }
    });
    // Dangers and helpers come before a jam; a pickup only while no jam waits.
    bool danger = false;
    engine::GameObject* target = pickTarget(danger);
    if (target && !danger && best) target = nullptr;
    if (target) {
        best = target;
        Effort& e = efforts_[target->instanceId()];
        if (current_ != target->instanceId()) {
            current_ = target->instanceId();
            e.seconds = 0;
            ++targetsTried_;
        }
        e.seconds += frameSeconds;
        if (e.seconds > kTargetPatience) {
            e.restUntil = engine::Time::timeSinceLevelLoad() + kTargetRest;
            current_ = 0;
        }
    } else {
        current_ = 0;
    }
    // Strike and lift in turns: a weapon held down on a jam props it up, lifted it lets it fall through.
    if (strikeClock_ + frameSeconds >= kStrikeSeconds + kLiftSeconds) ++turn_;
    strikeClock_ = std::fmod(strikeClock_ + frameSeconds, kStrikeSeconds + kLiftSeconds);
    const bool sideways = firesSideways(*weapon);
    engine::Vec2 goal = parking_;
    if (sideways) {
        // Saws fly outwards from their guns, and a weapon without a body of its own plugs nothing: it
        // holds the gun that fires next just behind the jam, its line of fire through it.
        float gunOffset = 0, outwards = 1;
        if (const engine::kits::Spawner* gun = nextGun(*weapon)) {
            gunOffset = gun->transform().position().x - weapon->transform().position().x;
            outwards = gunOffset < 0 ? -1.0f : 1.0f;
        }
        // Without a jam it keeps firing across the drain's throat, below the banks: only what falls
        // through meets the saws there.
        engine::Vec2 aim = bestDrain;
        if (best) aim = {best->transform().position().x, best->transform().position().y};
        goal = {aim.x - gunOffset - outwards * kSawRunUp, aim.y + kShotBelow};
        goal.x = std::clamp(goal.x, kReachMinX, kReachMaxX);
        goal.y = std::clamp(goal.y, kReachMinY, kReachMaxY);
        goal = clearOfSheep(goal, gunOffset, outwards);
    } else {
        // A part on a chain is lifted clear of the throat between strikes, where a blade only needs to come
        // down over the jam.
        float strikeAbove = kStrikeAbove;
        if (const float hang = hangBelow(*weapon); hang > kChainedBelow) {
            strikeAbove = hang - kStrikeBelowJam;
            goal.y = std::max(goal.y, bestDrain.y + hang + kHungClear);
        }
        if (best && strikeClock_ < kStrikeSeconds) {
            engine::Vec3 p = best->transform().position();
            goal = {p.x, p.y + strikeAbove};
            // A dropped ball lands on the jam's top and dams the drain's mouth; swung in from either side in
            // turns it strikes with its speed and sweeps the clutter on towards the drain.
            if (hangBelow(*weapon) > kChainedBelow)
                goal.x = p.x + (turn_ % 2 == 0 ? kChainSwing : -kChainSwing);
        }
        // A machine the weapon cannot come near is given up at once.
        if (target && (goal.x < kReachMinX - kReachSlack - kChainSwing ||
                       goal.x > kReachMaxX + kReachSlack + kChainSwing || goal.y < kReachMinY - kReachSlack ||
                       goal.y > kReachMaxY + kReachSlack)) {
            efforts_[target->instanceId()].restUntil = engine::Time::timeSinceLevelLoad() + kTargetRest;
            current_ = 0;
        }
        goal.x = std::clamp(goal.x, kReachMinX, kReachMaxX);
        goal.y = std::clamp(goal.y, kReachMinY, kReachMaxY);
    }
    target_ = goal;

    engine::Vec2 fingerWorld{goal.x, goal.y - kFingerLift};
    engine::Vec2 screen = cam->worldToScreen({fingerWorld.x, fingerWorld.y, 0});
    if (!pressed_) {
        // The drag starts on the weapon, as a player's finger would.
        engine::Vec3 w = weapon->transform().position();
        finger_ = cam->worldToScreen({w.x, w.y - kFingerLift, 0});
        engine::Input::pointerDown(finger_);
        pressed_ = true;
        ++drags_;
        return;
    }
    finger_ = screen;
    engine::Input::pointerMove(finger_);
}

void Bot::release() {
    if (!pressed_) return;
    engine::Input::pointerUp(finger_);
    pressed_ = false;
}

}  // namespace tools
