#pragma once
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// A weak handle to a component seen through an interface it implements: how a floor reaches a
// class above it without including it. Reads as null once the component is destroyed, as a
// singleton's Instance does.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    template <class C, class = std::enable_if_t<std::is_base_of_v<engine::Component, C> && std::is_base_of_v<I, C>>>
    InterfaceRef(C* component) : owner_(component), target_(component) {}

    I* get() const { return owner_ ? target_ : nullptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    engine::Ref<engine::Component> owner_;
    I* target_ = nullptr;
};

}  // namespace game
