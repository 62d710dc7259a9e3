#pragma once
#include "engine/math/Types.h"

// The colours of the game's interface, one set for every builder of the scene. Captions on the
// deep colours and on brown keep a contrast of at least 4.5:1 in white.
namespace game::palette {

using engine::Color;

inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBrown{0.45f, 0.27f, 0.12f, 1.0f};  // text on cream, and its buttons
inline constexpr Color kInk{0.32f, 0.2f, 0.1f, 1.0f};      // the collection's text
inline constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};   // cards and popups
inline constexpr Color kPaper{1.0f, 0.97f, 0.9f, 0.98f};   // the collection's cards
inline constexpr Color kShell{1.0f, 0.97f, 0.9f, 1.0f};
inline constexpr Color kYolk{1.0f, 0.75f, 0.1f, 1.0f};
inline constexpr Color kStarGold{1.0f, 0.78f, 0.15f, 1.0f};
inline constexpr Color kOrange{0.98f, 0.6f, 0.15f, 1.0f};
inline constexpr Color kGreen{0.3f, 0.75f, 0.35f, 1.0f};
inline constexpr Color kStraw{0.93f, 0.85f, 0.68f, 1.0f};
inline constexpr Color kTrack{0.85f, 0.78f, 0.62f, 1.0f};  // slider and switch tracks
inline constexpr Color kStage{0.95f, 0.85f, 0.6f, 1.0f};   // the close-up camera's sky
inline constexpr Color kSky{0.62f, 0.83f, 0.95f, 1.0f};
inline constexpr Color kSun{1.0f, 0.86f, 0.4f, 1.0f};
inline constexpr Color kSkin{1.0f, 0.86f, 0.74f, 1.0f};
inline constexpr Color kDeepOrange{0.74f, 0.33f, 0.03f, 1.0f};
inline constexpr Color kDeepGreen{0.18f, 0.48f, 0.22f, 1.0f};
inline constexpr Color kDeepRed{0.66f, 0.18f, 0.12f, 1.0f};
inline constexpr Color kRed{0.7f, 0.18f, 0.14f, 1.0f};
inline constexpr Color kBlue{0.16f, 0.4f, 0.66f, 1.0f};
inline constexpr Color kUnchosen{0.5f, 0.42f, 0.36f, 1.0f};  // a muted taupe
inline constexpr Color kDim{0.12f, 0.08f, 0.04f, 0.6f};
inline constexpr Color kHintBackground{0.1f, 0.1f, 0.15f, 0.75f};
inline constexpr Color kVersionBacking{0.2f, 0.12f, 0.05f, 0.9f};

// The dark layer behind a popup, at the given strength.
constexpr Color Dimmed(float alpha) { return Color(0.05f, 0.04f, 0.08f, alpha); }

}  // namespace game::palette
