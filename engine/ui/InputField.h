#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/PointerState.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry. A click focuses it; typed UTF-8 text (fed through the interface
// system) is appended, Backspace removes the last character, Enter or a press elsewhere ends the
// edit. With onFocusSelectAll the text on focus counts as selected: the first typed text replaces
// it and the first Backspace clears it. The placeholder shows while the text is empty. Typed text
// is shown as typed, tags and all.
class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // code points; 0: no limit
    bool onFocusSelectAll = true;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string_view utf8);
    void SetTextWithoutNotify(std::string_view utf8);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void InsertText(std::string_view utf8);
    void HandleKey(UiKey key);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect() override;
    void Start() override;
    void OnDisable() override;

private:
    void Refresh();
    void Assign(std::string_view utf8, bool notify);

    std::string text_;
    bool focused_ = false;
    bool allSelected_ = false;
};

} // namespace engine
