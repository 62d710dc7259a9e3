#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace game {

// The game's one logging call: "[caller] message" to the console unless the build is a release,
// and to whoever listens to OnLine (the telemetry gate, while it lives, forwards it to the
// crash-report log). The logger sits below every feature, so it names none of them.
//
// Every line also passes the identifier guard: the device id, the user id and the keys of the
// build's settings never leave the process in the clear. Any occurrence of one of them in a line
// is replaced by its masked form (engine::MaskIdentifier), so a line written later cannot give
// one away either. The crash-report gate applies the same guard to what it forwards.
class CustomLogger {
public:
    static void Log(const std::string& caller, const std::string& message);
    // Every line, already guarded, as it was written.
    static engine::Event<const std::string&>& OnLine();

    // Adds an identifier of this process (the device id, the user id) to the guard. Values of
    // fewer than kMinGuardedLength characters are not guarded: they would mask ordinary words.
    static void RegisterIdentifier(std::string_view value);
    // The text with every guarded identifier and settings key replaced by its mask.
    static std::string Masked(std::string_view text);

    static constexpr std::size_t kMinGuardedLength = 4;
};

}  // namespace game
