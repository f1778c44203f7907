#include "engine/object/Object.h"

namespace engine {
namespace {
uint64_t nextId = 1;
}

Object::Object() : id_(nextId++), handle_(std::make_shared<detail::Handle>()) { handle_->target = this; }

Object::~Object() { handle_->target = nullptr; }

}  // namespace engine
