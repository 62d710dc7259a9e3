#pragma once
#include "engine/core/Component.h"

namespace game {

// Starts the realtime-database service when the scene starts.
class CloudDatabaseManager : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
