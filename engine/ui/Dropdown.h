#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Types.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class FontAsset;
class Image;
class Sprite;
class Text;

// A choice among options. A click opens the list: a child object "Dropdown List" with
// "Viewport/Content" inside, whose first child is the (inactive) item template and then one item
// per option; a transparent blocker over the rest of the screen closes it. Choosing an item sets
// the value, refreshes the caption and closes the list; onValueChanged is raised only when the
// value changes.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    UiEvent<int> onValueChanged;

    // How the open list looks. The item template builds one item under its parent: an object with
    // a Toggle and a Text in it or below it. Without one, a plain item is built.
    Prefab itemTemplate;
    float itemHeight = 80.0f;
    float listHeight = 600.0f;  // at most; shorter when there are fewer items
    Color listColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color itemColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};
    float itemFontSize = 40.0f;
    std::shared_ptr<FontAsset> itemFont;
    int listSortingOrder = 30000;

    int value() const { return value_; }
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    GameObject* listObject() const { return list_.get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void Start() override;
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    GameObject* BuildItem(Transform* parent);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

} // namespace engine
