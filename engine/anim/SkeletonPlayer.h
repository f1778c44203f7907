#pragma once
// SkeletonPlayer: the shared part of SkeletonAnimation (world) and SkeletonGraphic (UI): which skeleton,
// which animation and skin, the loop flag and the playback clock. Unknown animation or skin names are
// logged and ignored. Drawing reads poses(): each part's sprite path (resolved with Resources::load when
// drawn) and its pose.
#include <string>
#include <vector>

#include "engine/anim/AnimSubsystem.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonDrawing.h"
#include "engine/object/Component.h"
#include "engine/object/GraphicInterfaces.h"
#include "engine/object/TypeRegistry.h"

namespace engine {

class SkeletonPlayer : public Behaviour, public Animated, public Tintable {
public:
    Ref<SkeletonData> skeletonData;
    // The starting animation and skin: what initialize() (and the first frame) shows.
    std::string animationName;
    std::string initialSkinName = "default";
    bool loop = true;
    // Playback speed (1 = as authored); the game's time scale applies on top.
    float timeScale = 1;
    Color tint{};

    // Makes `name` the starting animation with that loop flag and plays it from its first frame.
    void setAnimation(const std::string& name, bool loop);
    // Makes `name` the skin (and the starting skin). "default" shows the parts' own sprites.
    void setSkin(const std::string& name);
    // Restarts the starting animation from its first frame with the starting skin.
    void initialize();
    const std::string& currentAnimation() const { return current_; }
    const std::string& currentSkin() const { return skin_; }
    // Seconds into the current animation (held at its end when not looping).
    float animationTime() const { return time_; }
    // A non-looping animation reached its end.
    bool isComplete() const;
    // The figure at this moment in the object's own space (world units), in drawing order.
    std::vector<PartPose> poses() const;
    // The same in world space (the object's transform applied).
    std::vector<PartPose> worldPoses() const;

    Color color() const override { return tint; }
    void setColor(Color c) override { tint = c; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void advanceAnimation(float scaledDelta, float unscaledDelta) override;

    // Every enabled skeleton in enabling order.
    static const std::vector<SkeletonPlayer*>& live();
    // How the drawing layer places the figure: in the world (sorted by these values) or in a UI canvas.
    virtual bool drawsInWorld() const { return false; }
    virtual std::string drawLayerName() const { return "Default"; }
    virtual int drawOrderValue() const { return 0; }

    static void describe(TypeInfo<SkeletonPlayer>& t) {
        t.field("skeletonData", &SkeletonPlayer::skeletonData)
            .field("animationName", &SkeletonPlayer::animationName)
            .field("initialSkinName", &SkeletonPlayer::initialSkinName)
            .field("loop", &SkeletonPlayer::loop)
            .field("timeScale", &SkeletonPlayer::timeScale)
            .field("color", &SkeletonPlayer::tint);
        t.method("setSkin", &SkeletonPlayer::setSkinByName).method("initialize", &SkeletonPlayer::initialize);
    }

protected:
    // Only the world and UI kinds are made.
    SkeletonPlayer() = default;

private:
    void setSkinByName(std::string name) { setSkin(name); }
    std::unique_ptr<SkeletonDrawer> drawer_;
    std::string current_, skin_ = "default";
    float time_ = 0;
    bool initialized_ = false;
};

}  // namespace engine
