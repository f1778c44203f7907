// The one list of the engine's component types and default subsystems. Each subsystem keeps its lines in
// its own section below.
#include "engine/modules/EngineModules.h"

#include "engine/object/Engine.h"
#include "engine/object/TypeRegistry.h"

// -- includes: physics --
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
// -- includes: render, ui, input --
#include "engine/input/InputSubsystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PieceRenderer.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSubsystem.h"
// -- includes: audio, storage --
#include "engine/audio/AudioSubsystem.h"
#include "engine/storage/StorageSubsystem.h"
// -- includes: net, platform --
#include "engine/net/NetSubsystem.h"
#include "engine/platform/OverlayLabel.h"
#include "engine/platform/PlatformOverlay.h"
#include "engine/platform/PlatformSubsystem.h"
// -- includes: tween, anim --
#include "engine/anim/AnimSubsystem.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenSubsystem.h"
// -- includes: kits --
#include "engine/kits/camera/CameraKit.h"
#include "engine/kits/rope/Rope2D.h"
#include "engine/kits/rope/RopeSegmentBlock.h"
#include "engine/kits/slicing/Sliceable2D.h"
// -- includes: level (spawner, lifetime, toggles, sound player) --
#include "engine/audio/SoundPlayer.h"
#include "engine/kits/spawn/DestroyWhenEmpty.h"
#include "engine/kits/spawn/Lifetime.h"
#include "engine/kits/spawn/Spawner.h"
#include "engine/ui/ActiveToggle.h"

namespace engine {

void registerEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // -- types: physics --
    TypeRegistry::ensure<Rigidbody2D>();
    TypeRegistry::ensure<Collider2D>();
    TypeRegistry::ensure<BoxCollider2D>();
    TypeRegistry::ensure<CircleCollider2D>();
    TypeRegistry::ensure<PolygonCollider2D>();
    TypeRegistry::ensure<EdgeCollider2D>();
    TypeRegistry::ensure<Joint2D>();
    TypeRegistry::ensure<HingeJoint2D>();
    TypeRegistry::ensure<FixedJoint2D>();
    TypeRegistry::ensure<DistanceJoint2D>();
    // -- types: render, ui, input --
    TypeRegistry::ensure<ui::RectTransform>();
    TypeRegistry::ensure<ui::Canvas>();
    TypeRegistry::ensure<ui::Graphic>();
    TypeRegistry::ensure<ui::Image>();
    TypeRegistry::ensure<ui::RawImage>();
    TypeRegistry::ensure<ui::Text>();
    TypeRegistry::ensure<ui::Button>();
    TypeRegistry::ensure<ui::Slider>();
    TypeRegistry::ensure<ui::InputField>();
    TypeRegistry::ensure<ui::LayoutGroup>();
    TypeRegistry::ensure<Camera>();
    TypeRegistry::ensure<SpriteRenderer>();
    TypeRegistry::ensure<PieceRenderer>();
    TypeRegistry::ensure<ParticleSystem>();
    // -- types: audio, storage --
    // -- types: net, platform --
    // The platform screens' labels use the UI fonts.
    OverlayLabel::setFontLookup(
        [](bool bold, int size) { return ui::Font::get(ui::Font::kDefaultFamily, bold, size); });
    // -- types: tween, anim --
    TypeRegistry::ensure<TweenAnimation>();
    TypeRegistry::ensure<PathTween>();
    TypeRegistry::ensure<Animation>();
    TypeRegistry::ensure<Animator>();
    TypeRegistry::ensure<SkeletonAnimation>();
    TypeRegistry::ensure<SkeletonGraphic>();
    AnimationClip::registerLoader();
    SkeletonData::registerLoader();
    // -- types: kits --
    TypeRegistry::ensure<kits::CameraKit>();
    TypeRegistry::ensure<kits::Sliceable2D>();
    TypeRegistry::ensure<kits::Rope2D>();
    TypeRegistry::ensure<kits::RopeSegmentBlock>();
    // -- types: level (spawner, lifetime, toggles, sound player) --
    TypeRegistry::ensure<SoundPlayer>();
    TypeRegistry::ensure<ui::ActiveToggle>();
    TypeRegistry::ensure<kits::Spawner>();
    TypeRegistry::ensure<kits::Lifetime>();
    TypeRegistry::ensure<kits::DestroyWhenEmpty>();
    // kits::Node2D is left out on purpose: the content name "Node2D" belongs to the game's node.
}

void installEngineModules(Engine& engine) {
    registerEngineTypes();
    addDefaultSubsystems(engine);
}

void addDefaultSubsystems(Engine& engine) {
    // Order matters: it is the order of the calls inside each frame phase.
    // -- subsystems: platform (app events) --
    engine.addSubsystem(std::make_unique<PlatformSubsystem>(engine.options()));
    // -- subsystems: input --
    engine.addSubsystem(std::make_unique<InputSubsystem>());
    // -- subsystems: physics --
    engine.addSubsystem(std::make_unique<PhysicsSubsystem>());
    // -- subsystems: tween, anim --
    engine.addSubsystem(std::make_unique<TweenSubsystem>());
    engine.addSubsystem(std::make_unique<AnimSubsystem>());
    // -- subsystems: audio, storage --
    // Storage first: it is torn down last, after the sound system wrote its mute toggle.
    engine.addSubsystem(std::make_unique<StorageSubsystem>());
    engine.addSubsystem(std::make_unique<AudioSubsystem>(engine.options().headless));
    // -- subsystems: net --
    engine.addSubsystem(std::make_unique<NetSubsystem>());
    // -- subsystems: render, ui --
    engine.addSubsystem(std::make_unique<ui::UiSubsystem>());
    engine.addSubsystem(std::make_unique<RenderSubsystem>(engine.options().headless));
    // The ad banner, ad video and leaderboard screens draw over the UI and take the taps they cover.
    installPlatformOverlay();
    // -- subsystems: kits --
}

}  // namespace engine
