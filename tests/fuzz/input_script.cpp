// The input script: what a script parses to, written back as a script, parses to the same.
#include <cstdio>
#include <string>

#include "app/ScriptPlayer.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Seventeen significant digits are enough for any finite double to parse back to exactly the same
// value, which the == comparisons in Same rely on. 0.1 is written as 0.10000000000000001 and reads
// as 0.1 again; with fewer digits some values would come back changed. The longest finite result
// has 24 characters, so the buffer holds it.
std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Each command becomes one line: the time, the word for its kind, then its arguments in the order
// the parser has to read them, so a tap at 1.5 on (10, 20) gives "1.5 tap 10 20". A new kind needs
// a case here, or its line would hold only the time and the round trip would fail.
std::string Write(const std::vector<app::ScriptPlayer::Command>& commands) {
    using K = app::ScriptPlayer::Kind;
    std::string out;
    for (const auto& c : commands) {
        out += Num(c.time) + " ";
        switch (c.kind) {
            case K::Tap: out += "tap " + Num(c.from.x) + " " + Num(c.from.y); break;
            case K::TapObject: out += "tap-object " + c.text; break;
            case K::Drag:
                out += "drag " + Num(c.from.x) + " " + Num(c.from.y) + " " + Num(c.to.x) + " " + Num(c.to.y) + " " + Num(c.duration);
                break;
            case K::Key: out += "key " + c.text; break;
            case K::Type: out += "type " + c.text; break;
            case K::Wait: out += "wait " + c.text; break;
            case K::Screenshot: out += "screenshot " + c.text; break;
            case K::Quit: out += "quit"; break;
        }
        out += "\n";
    }
    return out;
}

// Every field is compared whatever the kind, so fields a kind does not use must also come out of
// both parses alike. The numbers are compared exactly, without a tolerance.
bool Same(const app::ScriptPlayer::Command& a, const app::ScriptPlayer::Command& b) {
    return a.time == b.time && a.kind == b.kind && a.from == b.from && a.to == b.to && a.duration == b.duration && a.text == b.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::ScriptPlayer first;
    std::string error;
    if (!first.Parse(fuzz::Text(data, size), error)) {
        fuzz::Require(!error.empty(), "a refused script says why");
        return 0;
    }
    const std::string written = Write(first.commands());
    app::ScriptPlayer second;
    fuzz::Require(second.Parse(written, error), "a written script parses", error + "\n" + written);
    fuzz::Require(second.commands().size() == first.commands().size(), "same number of commands", written);
    for (std::size_t i = 0; i < first.commands().size(); ++i)
        fuzz::Require(Same(first.commands()[i], second.commands()[i]), "same command", written);
    // Equal times are allowed, and a script with fewer than two commands has no pair to compare.
    for (std::size_t i = 1; i < first.commands().size(); ++i)
        fuzz::Require(first.commands()[i - 1].time <= first.commands()[i].time, "commands in time order");
    return 0;
}
