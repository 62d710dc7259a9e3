#pragma once
#include "engine/core/Component.h"

namespace game {

// The star-rating popup. The popup itself comes with the services work; it counts the requests.
class RatingUIManager : public engine::Component {
public:
    static inline engine::Ref<RatingUIManager> Instance;

    int popupRequests = 0;

    void Awake() override;
    void CheckAndShowRatingPopup();
};

}  // namespace game
