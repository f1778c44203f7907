#pragma once
// Sliceable2D: makes its object's sprite-shaped body breakable. explode() replaces the object by
// Slicer2D::explosionPieces pieces, each a new object tagged "PieceSlice" showing its part of the sprite.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeRegistry.h"
#include "engine/render/Sprite.h"

namespace engine::kits {

// What the pieces show: their part of the sprite's texture, or nothing (physics-only debris).
enum class SliceTextureType { Sprite, None };

class Sliceable2D : public Behaviour {
public:
    SliceTextureType textureType = SliceTextureType::Sprite;
    // With slicingLimit, an object whose pieces came from maxSlices explosions in a row no longer explodes.
    bool slicingLimit = false;
    int maxSlices = 4;
    // Pieces get the body's mass split by their share of the area; otherwise each keeps the whole mass.
    bool recalculateMass = true;
    // Extra speed (units/s) each piece gets away from the object's centre; 0 keeps just the body's motion.
    float pieceSpread = 0;
    // Explosions this object's material went through (0 for an original object; pieces count on).
    int sliceCount = 0;

    // Takes the object's current sprite (its SpriteRenderer's) as the look to cut, e.g. after a block
    // swapped its picture for a cracked one.
    void rereadSprite();
    // The sprite the next explosion cuts; null when the object shows none.
    Sprite* slicedSprite() const { return sprite_.get(); }
    // Whether explode() would cut the object now (enabled, within its slice limit, with an outline: a
    // piece's polygon, else the sprite's outline, else its polygon or box collider's).
    bool canExplode() const;
    // Replaces the object by the pieces and destroys it (at the end of the frame). Returns the pieces,
    // active like the object; empty (and the object kept) when it cannot explode.
    std::vector<GameObject*> explode();
    // Sets Slicer2D::explosionPieces to `pieces` and explodes (for bound calls from content).
    void explodeInto(int pieces);
    // Copies the settings a parent spreads to its children: texture type, limit, maxima and mass flag.
    void copySettingsFrom(const Sliceable2D& other);

    static void describe(TypeInfo<Sliceable2D>& t);
    void awake() override;

private:
    // The outline to cut in the object's local units and the sprite whose texture it shows.
    bool currentOutline(std::vector<Vec2>& outline, Sprite*& sprite) const;
    Ref<Sprite> sprite_;
    bool spriteRead_ = false;
};

}  // namespace engine::kits

namespace engine {
template <>
struct EnumNames<kits::SliceTextureType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<kits::SliceTextureType, const char*>, 2> names{
        {{kits::SliceTextureType::Sprite, "Sprite"}, {kits::SliceTextureType::None, "None"}}};
};
}  // namespace engine
