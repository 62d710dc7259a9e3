#pragma once
#include "engine/core/Component.h"

namespace game {

// Starts the service family and switches analytics collection on once its check reports the
// dependencies available (off otherwise).
class AnalyticsServiceManager : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
