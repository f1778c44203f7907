/*
 * Instantiates the template, then starts two independent tweens, a rise and a growth; the end of
 * the rise removes the effect, well after the growth is done.
 */
#include "game/actors/RisingEffect.h"

#include <vector>

#include "engine/object/Instantiate.h"
#include "engine/tween/Tween.h"

namespace game {
namespace {
constexpr float kRise = 0.5f;  // units
constexpr float kRiseSeconds = 1;
constexpr float kStartScale = 0.2f;
constexpr float kGrowSeconds = 0.5f;
}  // namespace

engine::GameObject& playRisingEffect(const engine::GameObject& effectTemplate, engine::Vec3 at) {
    engine::GameObject& effect = engine::instantiate(effectTemplate, at, engine::Vec3{}, nullptr);
    engine::Transform& tr = effect.transform();
    // The callback holds a Ref so that it does nothing if the effect was destroyed before the rise
    // ended.
    engine::Ref<engine::GameObject> ref(effect);
    engine::tween::localMoveY(tr, at.y + kRise, kRiseSeconds).ease(engine::Ease::Linear).onComplete([ref] {
        if (ref) engine::destroy(ref.get());
    });
    // The template's scale must be read before the small starting scale overwrites it.
    engine::Vec3 ownScale = tr.localScale();
    tr.setLocalScale({kStartScale, kStartScale, kStartScale});
    engine::tween::scale(tr, ownScale, kGrowSeconds);
    // Collected first because unparenting changes the child list being walked.
    std::vector<engine::Transform*> questions;
    for (int i = 0; i < tr.childCount(); ++i)
        if (tr.child(i)->gameObject().name() == "Question") questions.push_back(tr.child(i));
    for (engine::Transform* q : questions) q->setParent(nullptr, true);
    return effect;
}

}  // namespace game
