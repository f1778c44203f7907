#pragma once
// A glow that fades in: each frame its sprite's tint moves from grey towards green (or red) until the
// fade value reaches 0.35, growing by twice the frame time.
#include "engine/object/Component.h"
#include "engine/object/TypeRegistry.h"

namespace game {

enum class FadeType { Green = 0, Red = 1 };

class GreenFade : public engine::Behaviour {
public:
    FadeType fadeTyp = FadeType::Green;

    float fade() const { return f_; }
    void update() override;

    static void describe(engine::TypeInfo<GreenFade>& t) { t.field("fadeTyp", &GreenFade::fadeTyp); }

private:
    float f_ = 0;
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::FadeType> {
    static constexpr bool defined = true;
    static constexpr std::pair<game::FadeType, const char*> names[] = {{game::FadeType::Green, "Green"},
                                                                       {game::FadeType::Red, "Red"}};
};
}  // namespace engine
