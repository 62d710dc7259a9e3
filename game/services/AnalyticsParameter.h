#pragma once
#include "sdk/analytics/AnalyticsParameter.h"

namespace game {

// One parameter of an analytics event, as the analytics service takes it.
using AnalyticsParameter = sdk::AnalyticsParameter;

}  // namespace game
