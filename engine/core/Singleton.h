#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

// The singleton claim of a creation callback: when Instance already holds a live component other
// than self, self's whole object is destroyed and false returned; otherwise self claims Instance.
template <class T>
bool ClaimSingleton(Ref<T>& instance, T* self) {
    if (instance && instance.get() != self) {
        Destroy(self->gameObject());
        return false;
    }
    instance = self;
    return true;
}

// The stricter form: any existing instance, even self, wins.
template <class T>
bool ClaimSingletonIfEmpty(Ref<T>& instance, T* self) {
    if (instance) {
        Destroy(self->gameObject());
        return false;
    }
    instance = self;
    return true;
}

}  // namespace engine
