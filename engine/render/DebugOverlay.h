#pragma once
// The debug overlay (F1): frame time, object counts and the physics shapes of the active scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Renderer;
class Camera;
class Texture;

// A line in world units.
struct DebugLine {
    Vec2 a, b;
    Color color{0.2f, 1.0f, 0.3f, 1.0f};
};

class DebugOverlay {
public:
    // Fills `out` with world-space lines of the active scene's physics shapes. The physics subsystem
    // installs it; without one the overlay shows no shapes.
    using LineSource = std::function<void(std::vector<DebugLine>& out)>;
    static void setPhysicsLineSource(LineSource source);
    // The number of physics bodies of the loaded scenes, shown in the stats; installed with the lines.
    using CountSource = std::function<int()>;
    static void setBodyCountSource(CountSource source);
    static int bodyCount();

    DebugOverlay();
    ~DebugOverlay();
    bool isVisible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }
    void toggle() { visible_ = !visible_; }

    struct Stats {
        double frameSeconds = 0;  // real time of the last frame
        int objects = 0, bodies = 0, drawables = 0, particles = 0, textures = 0;
    };
    // Draws on top of the frame (screen space).
    void draw(Renderer& renderer, const Camera* camera, const Stats& stats);
    // Draws world lines through the camera (the physics hook uses it; handy for any debug drawing).
    static void drawWorldLines(Renderer& renderer, const Camera& camera, const std::vector<DebugLine>& lines);

private:
    void refreshText(const Stats& stats);
    bool visible_ = false;
    double sinceText_ = 1e9;
    std::string text_;
    std::unique_ptr<Texture> textTexture_;
    std::vector<DebugLine> lines_;
    struct Font;
    std::unique_ptr<Font> font_;
};

}  // namespace engine
