#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

// Aligns a list of interface texts right for right-to-left languages and left otherwise.
class RTLTextManager : public engine::Component {
public:
    static inline engine::Ref<RTLTextManager> Instance;

    std::vector<engine::Ref<engine::Text>> textElements;

    void Awake() override;

    void SetRTL();
    void SetLTR();
};

}  // namespace game
