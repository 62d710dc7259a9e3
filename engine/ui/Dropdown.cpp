/*
 * Shows the chosen option in a caption and, on a click, builds a scrolling list of toggles to
 * choose from. Show creates the list under this object and a full-canvas blocker under the root
 * canvas, and keeps a handle to each. A click on a row goes through SetValue and then Hide, a
 * click on the blocker through Hide alone. Changes of value through Set are clamped, refresh the
 * caption and notify listeners when asked to.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas, not under this object, so disabling the dropdown
    // would leave it over the interface without the Hide that follows.
    Selectable::OnDisable();
    Hide();
}

// With three options, 7 is clamped to 2. With no options nothing happens, and setting the current
// value again neither refreshes nor notifies.
void Dropdown::Set(int v, bool notify) {
    if (options.empty()) return;
    const int clamped = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::ClearOptions() {
    options.clear();
    // Written directly, because Set returns early when there are no options. Listeners are not
    // told.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back(OptionData{t, nullptr});
    RefreshShownValue();
}

// A value outside the options, as with an empty list, clears the caption and disables the image.
void Dropdown::RefreshShownValue() {
    const OptionData* option =
        (value_ >= 0 && value_ < static_cast<int>(options.size())) ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* caption = captionText.get()) caption->SetText(option ? option->text : std::string());
    if (Image* image = captionImage.get()) {
        image->sprite = option ? option->image : nullptr;
        image->SetEnabled(image->sprite != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) { Show(); }

// Makes one row, from itemTemplate if there is one, otherwise from scratch. Show looks up the Text
// and Toggle of the row by type, so a template may arrange them freely or lack either.
GameObject* Dropdown::BuildItem(Transform* parent) {
    Scene& s = *scene();
    if (itemTemplate) return s.Instantiate(itemTemplate, parent);
    RectTransform* item = RectTransform::Create(s, "Item", parent);
    auto* background = item->gameObject()->AddComponent<Image>();
    background->color = itemColor;
    auto* toggle = item->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic = background;
    RectTransform* check = RectTransform::Create(s, "Item Checkmark", item->transform());
    check->SetAnchors(Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f));
    check->SetSizeDelta(Vector2(itemHeight * 0.3f));
    check->SetAnchoredPosition(Vector2(itemHeight * 0.35f, 0.0f));
    auto* mark = check->gameObject()->AddComponent<Image>();
    mark->color = itemTextColor;
    // The mark and the label take no raycasts, so the pointer hits the row's background.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    RectTransform* label = RectTransform::Create(s, "Item Label", item->transform());
    label->StretchToParent();
    auto* text = label->gameObject()->AddComponent<Text>();
    text->raycastTarget = false;
    text->color = itemTextColor;
    text->SetFontSize(itemFontSize);
    if (itemFont) text->SetFont(itemFont);
    text->SetAlignment(HorizontalAlignment::Left, VerticalAlignment::Middle);
    // The text starts to the right of the check mark: at an item height of 80, the mark is 24 wide
    // and placed at 28, and the text begins at 56.
    text->SetMargins({itemHeight * 0.7f, 0, 20, 0});
    text->SetWordWrapping(false);
    return item->gameObject();
}

// Builds everything anew on each opening, so the rows reflect the options at that moment. The
// final scroll offset centres the chosen row: with rows of 60, a height of 300 and value 5, it is
// 300 - 120 = 180, which puts the row 120 to 180 below the top of the view.
void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable() || !scene()) return;
    Scene& s = *scene();
    const int count = static_cast<int>(options.size());
    const float contentHeight = itemHeight * static_cast<float>(count);
    float height = std::min(listHeight, contentHeight);

    // The list opens below the box, or above it when there is more room there, and never runs
    // off the screen: it is cut to the room it has, and scrolls.
    Canvas* canvas = GetComponentInParent<Canvas>();
    bool above = false;
    const RectTransform* own = GetComponent<RectTransform>();
    // Corners are in pixels on an overlay canvas while list heights are in local units, so the
    // room is divided by this scale. In world space the corners are not screen positions, and the
    // height stays uncut.
    const float pixelsPerUnit = std::abs(transform()->lossyScale().y);
    if (canvas && own && pixelsPerUnit > 0.0f &&
        canvas->rootCanvas()->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
        Vector3 corners[4];
        own->GetWorldCorners(corners);
        constexpr float kMarginPixels = 12.0f;
        const float roomBelow = std::max(0.0f, (corners[0].y - kMarginPixels) / pixelsPerUnit);
        const float roomAbove =
            std::max(0.0f, (static_cast<float>(Screen::height()) - kMarginPixels - corners[1].y) / pixelsPerUnit);
        // Below is preferred unless the list does not fit there and above has more room. At scale
        // 2, a lower edge at 212 leaves (212 - 12) / 2 = 100 units below; a list of 500 then opens
        // above if there is more than 100 there.
        above = height > roomBelow && roomAbove > roomBelow;
        height = std::min(height, above ? roomAbove : roomBelow);
    }

    // The blocker under the list, over everything else of the root canvas.
    if (canvas) {
        RectTransform* blocker = RectTransform::Create(s, "Blocker", canvas->rootCanvas()->transform());
        blocker->StretchToParent();
        auto* blockerCanvas = blocker->gameObject()->AddComponent<Canvas>();
        blockerCanvas->overrideSorting = true;
        // One below the list, so that clicks on the list reach its rows and clicks elsewhere land
        // on the blocker.
        blockerCanvas->sortingOrder = listSortingOrder - 1;
        auto* shade = blocker->gameObject()->AddComponent<Image>();
        // Fully transparent: the image is there to receive the click, not to be seen.
        shade->color = Color(0, 0, 0, 0);
        auto* close = blocker->gameObject()->AddComponent<Button>();
        close->colorTint = false;
        close->onClick.AddListener([this] { Hide(); });
        blocker_ = blocker->gameObject();
    }

    RectTransform* list = RectTransform::Create(s, "Dropdown List", transform());
    // The list's top edge is pinned to the bottom of the box, or its bottom edge to the top when
    // it opens above. The anchors span the box, so a width delta of 0 gives the list the same
    // width.
    list->SetAnchors(Vector2(0.0f, above ? 1.0f : 0.0f), Vector2(1.0f, above ? 1.0f : 0.0f));
    list->SetPivot(Vector2(0.5f, above ? 0.0f : 1.0f));
    list->SetAnchoredPosition(Vector2(0.0f));
    list->SetSizeDelta(Vector2(0.0f, height));
    auto* listCanvas = list->gameObject()->AddComponent<Canvas>();
    listCanvas->overrideSorting = true;
    listCanvas->sortingOrder = listSortingOrder;
    list->gameObject()->AddComponent<Image>()->color = listColor;
    auto* scroll = list->gameObject()->AddComponent<ScrollRect>();

    RectTransform* viewport = RectTransform::Create(s, "Viewport", list->transform());
    viewport->StretchToParent();
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = RectTransform::Create(s, "Content", viewport->transform());
    content->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    content->SetPivot(Vector2(0.5f, 1.0f));
    // The content keeps the full height of all rows even when the list was cut; the difference is
    // what can be scrolled.
    content->SetSizeDelta(Vector2(0.0f, contentHeight));
    scroll->content = content;
    scroll->viewport = viewport;

    GameObject* templateItem = BuildItem(content->transform());
    if (templateItem) {
        templateItem->SetName("Item");
        templateItem->SetActive(false);
    }
    for (int i = 0; i < count; ++i) {
        GameObject* item = BuildItem(content->transform());
        if (!item) continue;
        item->SetName("Item " + std::to_string(i) + ": " + options[static_cast<size_t>(i)].text);
        if (auto* rt = item->GetComponent<RectTransform>()) {
            rt->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
            rt->SetPivot(Vector2(0.5f, 1.0f));
            rt->SetSizeDelta(Vector2(0.0f, itemHeight));
            // Rows hang from the top of the content and y points up, so with an item height of 60
            // row 2 sits at -120.
            rt->SetAnchoredPosition(Vector2(0.0f, -itemHeight * static_cast<float>(i)));
        }
        if (auto* label = item->GetComponentInChildren<Text>(true)) label->SetText(options[static_cast<size_t>(i)].text);
        if (auto* toggle = item->GetComponentInChildren<Toggle>(true)) {
            // The state is set silently and before the listener is added, so building the list
            // does not count as a choice.
            toggle->SetIsOnWithoutNotify(i == value_);
            // The toggle's new state is ignored: clicking the row already chosen switches it off,
            // but SetValue finds no change and the list just closes.
            toggle->onValueChanged.AddListener([this, i](bool) {
                SetValue(i);
                Hide();
            });
        }
    }
    // Open with the chosen item in view.
    scroll->SetScrollOffset(itemHeight * static_cast<float>(value_) - (height - itemHeight) * 0.5f);
    list_ = list->gameObject();
}

// Does nothing when no list is open, so OnDisable can call it at any time. Clearing both handles
// leaves no link to the destroyed objects.
void Dropdown::Hide() {
    if (GameObject* list = list_.get()) {
        list->SetActive(false);
        Destroy(list);
    }
    if (GameObject* blocker = blocker_.get()) {
        blocker->SetActive(false);
        Destroy(blocker);
    }
    list_.reset();
    blocker_.reset();
}

} // namespace engine
