#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "sdk/review/ReviewClient.h"

namespace game {

// The app store's in-app review. When the review flow comes back faster than a review card could
// have been shown, the store page opens instead.
class ReviewManager : public engine::Component {
public:
    static inline engine::Ref<ReviewManager> Instance;
    static constexpr float MIN_REVIEW_TIME = 1.5f;

    void Awake() override;
    void Start() override;

    // Runs on whichever component hosts it (the rating popup's manager).
    engine::Routine RequestReview();

private:
    engine::Routine LaunchReview();
    void OpenStorePage();

    sdk::ReviewClient* reviewClient = nullptr;
    std::optional<sdk::ReviewInfo> pendingReviewInfo;
};

}  // namespace game
