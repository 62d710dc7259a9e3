// remote_config.json: a readable object is fetched value by value; numbers come out finite or
// not at all; any other text fails the fetch and is kept aside.
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "sdk/remoteconfig/DesktopRemoteConfig.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Runs frames until the task is done, ten at most, so an answer that never comes fails the run
// instead of hanging it. A faulted task counts as completed too: the caller gets it back and
// decides whether failure was expected.
template <class T>
sdk::Task<T> Await(engine::Engine& engine, sdk::Task<T> t) {
    for (int i = 0; i < 10 && !t.IsCompleted(); ++i) engine.RunFrames(1);
    fuzz::Require(t.IsCompleted(), "the answer came");
    return t;
}

// A value that is no number must say so with invalid_argument, which ends the check; any other
// exception escapes and fails the run.
void CheckNumbers(const sdk::ConfigValue& v) {
    double d = 0;
    try {
        d = v.DoubleValue();
    } catch (const std::invalid_argument&) {
        return;
    }
    fuzz::Require(std::isfinite(d), "a number is finite", v.StringValue());
    try {
        const auto l = v.LongValue();
        // The whole number must be the double cut towards zero: 2.7 has to give 2 and -2.7 has to
        // give -2. From a magnitude of 9.2e18, just below the signed 64-bit limit of about
        // 9.22e18, the two need not agree.
        fuzz::Require(static_cast<double>(l) == std::trunc(d) || std::fabs(d) >= 9.2e18, "whole number", v.StringValue());
    } catch (const std::invalid_argument&) {
        // A value that reads as a double may be refused as a whole number only when it is that
        // large.
        fuzz::Require(std::fabs(d) >= 9.2e18, "a number in range is whole", v.StringValue());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine* engine = new engine::Engine();
    const std::string folder = fuzz::FreshDataFolder();
    const std::string text(fuzz::Text(data, size));
    engine::Files::WriteAllTextAtomic(folder + "/" + sdk::DesktopRemoteConfig::kFileName, text);

    sdk::DesktopRemoteConfig config;
    auto fetch = Await(*engine, config.FetchAsync(0));
    const auto doc = engine::JsonText::Parse(text);
    // Valid JSON that is no object, such as [1], must fail the fetch just as broken text does.
    if (!doc || !doc->is_object()) {
        fuzz::Require(fetch.IsFaulted(), "an unreadable file fails the fetch");
        fuzz::Require(fuzz::CountFiles(folder, "remote_config.json.unreadable-") == 1, "and is kept aside");
        return 0;
    }
    fuzz::Require(fetch.IsCompletedSuccessfully(), "a readable object is fetched");
    // The values are looked up only after the fetched set has been activated.
    Await(*engine, config.ActivateAsync());
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const sdk::ConfigValue v = config.GetValue(it.key());
        // A string member comes back without its quotes, any other member as its compact JSON
        // text: "on" reads as on, and 1.50 as 1.5.
        fuzz::Require(v.StringValue() == (it->is_string() ? it->get<std::string>() : it->dump()), "value text", it.key());
        CheckNumbers(v);
    }
    return 0;
}
