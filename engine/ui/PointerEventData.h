#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/math/Ray.h"

namespace engine {

class GameObject;
class Canvas;

// The pointer as the interface's handlers see it. Positions are screen pixels from the lower left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f};
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;           // unscaled time of the last click
    Ref<GameObject> pointerEnter;     // top-most element under the pointer while it is down
    Ref<GameObject> pointerPress;     // element that took the press
    Ref<GameObject> rawPointerPress;  // element hit at the press, handler or not
    Ref<GameObject> pointerClick;     // element that would take a click
    Ref<GameObject> pointerDrag;      // element that takes the drag
    Ref<GameObject> currentRaycast;   // element hit this frame
    Ref<Canvas> currentCanvas;        // its canvas
    Ref<Canvas> pressCanvas;          // canvas of the element hit at the press
    bool used = false;

    void Use() { used = true; }
};

} // namespace engine
