/*
 * Tries Animator before Animation and calls play by name through the type registry, so neither
 * player type is included here.
 */
#include "game/core/ClipPlayer.h"

#include "engine/object/GameObject.h"
#include "engine/object/TypeRegistry.h"

namespace game {

bool playClip(engine::GameObject& go, const std::string& clip) {
    for (const char* type : {"Animator", "Animation"}) {
        const engine::TypeDesc* desc = engine::TypeRegistry::find(type);
        if (!desc || !desc->method("play") || !go.getComponent(type)) continue;
        engine::BoundCall call;
        call.target = &go;
        call.typeName = type;
        call.methodName = "play";
        call.arg = clip;
        // The first usable player settles the result; a failed call does not go on to the next
        // type.
        return call.invoke();
    }
    return false;
}

}  // namespace game
