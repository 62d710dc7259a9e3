// consent.json: whatever it holds, the stored status reads as one of the four (a bad one as
// unknown), and the answer the desktop service then stores reads back the same.
#include "engine/core/Engine.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "sdk/consent/DesktopConsentInformation.h"
#include "tests/fuzz/FuzzSupport.h"

using sdk::ConsentStatus;

// The engine is built once and kept for all inputs, while the data folder is new for each one, so
// an answer stored for one input cannot become the starting status of the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine* engine = new engine::Engine();
    const std::string folder = fuzz::FreshDataFolder();
    const std::string text(fuzz::Text(data, size));
    engine::Files::WriteAllTextAtomic(folder + "/" + sdk::DesktopConsentInformation::kFileName, text);

    sdk::DesktopConsentInformation consent;
    const ConsentStatus status = consent.GetConsentStatus();
    ConsentStatus expected = ConsentStatus::Unknown;
    // The expected status is worked out from the text alone: broken JSON, a document that is no
    // object, a missing status or a code outside 0 to 3 all leave Unknown. The range is what makes
    // the cast sound: {"status": 2} gives the value with code 2, {"status": 7} stays Unknown.
    if (const auto doc = engine::JsonText::Parse(text); doc && doc->is_object() && doc->contains("status")) {
        if (const auto code = engine::JsonText::Integer((*doc)["status"], 0, 3)) expected = static_cast<ConsentStatus>(*code);
    }
    fuzz::Require(status == expected, "the stored status", std::to_string(static_cast<int>(status)));

    // The answer comes through a callback that may run on a later frame, so up to five frames are
    // run and the loop ends as soon as the flag is set. The flag is captured by reference and has
    // to outlive the callback.
    bool updated = false;
    consent.Update({}, [&](const std::optional<sdk::FormError>&) { updated = true; });
    for (int i = 0; i < 5 && !updated; ++i) engine->RunFrames(1);
    fuzz::Require(updated, "the update answers");
    const ConsentStatus after = consent.GetConsentStatus();
    // Only an unknown status is changed by the update, to Required; a status that was already
    // decided must survive it.
    fuzz::Require(after == (status == ConsentStatus::Unknown ? ConsentStatus::Required : status), "the status after the update");
    // A newly built object is asked, so the answer cannot come from fields of the object that was
    // just updated.
    sdk::DesktopConsentInformation again;
    fuzz::Require(again.GetConsentStatus() == after, "what was stored reads back");
    return 0;
}
