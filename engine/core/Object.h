#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Base of everything that lives in a scene. The shared flag is what weak handles (Ref<T>) watch:
// it turns false the moment the object is destroyed, while the memory is freed right after.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return id_; }
    bool IsAlive() const { return *alive_; }
    const std::shared_ptr<bool>& AliveFlag() const { return alive_; }

protected:
    void MarkDead() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
    std::uint64_t id_;
};

}  // namespace engine
