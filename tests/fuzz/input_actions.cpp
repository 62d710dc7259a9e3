// The input-action description: every failure is one kind of error, and what is read matches
// the document.
#include <stdexcept>

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/storage/JsonText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    std::unique_ptr<engine::InputActionAsset> asset;
    try {
        asset = engine::InputActionAsset::FromJson(text);
    } catch (const std::invalid_argument&) {
        return 0;  // the one error of a text that is no description; anything else escapes and fails
    }
    const auto doc = engine::JsonText::Parse(text);
    fuzz::Require(doc && doc->is_object(), "a description that is no JSON object was accepted");
    std::size_t maps = 0;
    if (auto it = doc->find("maps"); it != doc->end()) maps = it->size();
    fuzz::Require(asset->actionMaps().size() == maps, "one action map per map of the document");
    return 0;
}
