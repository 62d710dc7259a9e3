#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : alive_(std::make_shared<bool>(true)), id_(g_nextId++) {}

Object::~Object() { *alive_ = false; }

}  // namespace engine
