/*
 * Holds one line of text and the focus that lets keys change it. Text set by the program and text
 * typed both pass through Assign, which filters and stores it before Refresh shows it, with a bar
 * at the end while focused. Clicking starts an edit; Enter, Escape, deselection and disabling end
 * it through DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void InputField::Start() { Refresh(); }

void InputField::Assign(std::string_view utf8, bool notify) {
    // One line of printable characters, within the limit.
    std::u32string chars;
    for (char32_t c : Utf8::Decode(utf8)) {
        // Dropped control characters do not count towards the limit: with a limit of 3, a, tab, b,
        // c, d gives "abc".
        if (c < 0x20 || c == 0x7F) continue;
        if (characterLimit > 0 && static_cast<int>(chars.size()) >= characterLimit) break;
        chars.push_back(c);
    }
    std::string clean = Utf8::Encode(chars);
    if (clean == text_) {
        Refresh();
        return;
    }
    text_ = std::move(clean);
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view utf8) { Assign(utf8, true); }
void InputField::SetTextWithoutNotify(std::string_view utf8) { Assign(utf8, false); }

void InputField::Refresh() {
    if (Text* t = textComponent.get()) {
        t->SetRichText(false);
        t->SetText(focused_ ? text_ + "|" : text_);
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Only gaining focus selects the text; a further click during the edit leaves the selection as
    // it is.
    if (!focused_) allSelected_ = onFocusSelectAll && !text_.empty();
    focused_ = true;
    if (UiSystem* ui = UiSystem::Current()) {
        if (ui->selectedGameObject() != gameObject()) ui->SetSelectedGameObject(gameObject());
    }
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before onEndEdit is raised, so a handler that disables or deselects the field
    // returns at the check above and the edit ends once.
    focused_ = false;
    allSelected_ = false;
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::InsertText(std::string_view utf8) {
    if (!focused_) return;
    const bool replace = allSelected_;
    // Cleared before SetText, whose onValueChanged handlers may insert more text that must be
    // appended.
    allSelected_ = false;
    SetText(replace ? std::string(utf8) : text_ + std::string(utf8));
}

void InputField::HandleKey(UiKey key) {
    if (!focused_) return;
    switch (key) {
    case UiKey::Backspace: {
        std::string shorter = text_;
        if (allSelected_) shorter.clear();
        else Utf8::PopBack(shorter);
        allSelected_ = false;
        SetText(shorter);
        break;
    }
    case UiKey::Enter:
    case UiKey::Escape:
        DeactivateInputField();
        break;
    }
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

} // namespace engine
