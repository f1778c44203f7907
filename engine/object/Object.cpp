#include "engine/object/Object.h"

#include <atomic>

namespace engine {
namespace {
// Atomic: pictures (textures are objects) are made on the art workers too. A plain counter let two of them
// take one id, and the renderer, which keeps uploads by id, then drew one picture in the other's place.
std::atomic<uint64_t> nextId{1};
}  // namespace

Object::Object()
    : id_(nextId.fetch_add(1, std::memory_order_relaxed)), handle_(std::make_shared<detail::Handle>()) {
    handle_->target = this;
}

Object::~Object() { handle_->target = nullptr; }

}  // namespace engine
