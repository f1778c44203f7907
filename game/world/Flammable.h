#pragma once
// An actor that fire treats by its own rule (a bomb's fuse lights, an evil balloon pops). Fire finds it
// on the object it touched: the actors sit above the world and fire cannot name them.
namespace game {

class Flammable {
public:
    virtual ~Flammable() = default;
    // Fire reached this actor. True when it took the fire its own way; false when fire should burn it
    // away like debris instead (a bomb that has already gone off).
    virtual bool catchFire() = 0;
};

}  // namespace game
