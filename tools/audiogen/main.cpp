// Makes the game's sounds and music loops (mono 16-bit WAV, 22050 Hz) into the folder given.
// Everything is deterministic, so re-running it reproduces the committed files byte for byte.
#include "Synth.h"
#include "WavWriter.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using audiogen::Note;
using audiogen::Synth;

namespace {

constexpr int Rate = 22050;
constexpr double Beat = 0.5;   // 120 beats per minute
constexpr double LoopBeats = 8;

double F(int midi) { return Synth::NoteFrequency(midi); }

// C major: I - vi - IV - V, two beats each.
struct Chord { int root; int third; int fifth; };
const Chord Progression[4] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};

// A note with every setting spelled out, for the short effects.
Note Tone(double start, double duration, double frequency, double endFrequency, double amplitude, double attack,
          double decay, double release, std::vector<double> partials) {
    Note n;
    n.start = start;
    n.duration = duration;
    n.frequency = frequency;
    n.endFrequency = endFrequency;
    n.amplitude = amplitude;
    n.attack = attack;
    n.decay = decay;
    n.release = release;
    n.partials = std::move(partials);
    return n;
}

Synth Finish(Synth s, double peak) {
    s.Normalize(peak);
    s.FadeEdges(0.002);
    return s;
}

Note Pad(double start, double duration, double amplitude) {
    Note n;
    n.start = start;
    n.duration = duration;
    n.amplitude = amplitude;
    n.attack = 0.25;
    n.release = 0.35;
    n.partials = {1.0, 0.25, 0.08};
    return n;
}

Note Bell(double start, int midi, double amplitude, double duration = 0.45, double decay = 6.0) {
    Note n;
    n.start = start;
    n.duration = duration;
    n.frequency = F(midi);
    n.amplitude = amplitude;
    n.attack = 0.006;
    n.decay = decay;
    n.release = 0.06;
    n.partials = {1.0, 0.0, 0.12, 0.0, 0.04};
    return n;
}

Note Bass(double start, int midi, double duration, double amplitude) {
    Note n;
    n.start = start;
    n.duration = duration;
    n.frequency = F(midi);
    n.amplitude = amplitude;
    n.attack = 0.012;
    n.decay = 3.0;
    n.release = 0.08;
    n.partials = {1.0, 0.35, 0.1};
    return n;
}

void Kick(Synth& s, double start) { s.Add(Tone(start, 0.2, 120.0, 48.0, 0.45, 0.003, 16.0, 0.05, {1.0})); }

Synth MenuLoop() {
    Synth s(Rate, LoopBeats * Beat, true);
    for (int c = 0; c < 4; ++c) {
        const Chord& ch = Progression[c];
        const double t = c * 2 * Beat;
        s.AddChord(Pad(t, 2 * Beat + 0.15, 0.07), {F(ch.root), F(ch.third), F(ch.fifth)});
        s.Add(Bass(t, ch.root - 24, 2 * Beat * 0.9, 0.28));
        const int arp[4] = {ch.root + 12, ch.third + 12, ch.fifth + 12, ch.third + 12};
        for (int i = 0; i < 4; ++i) s.Add(Bell(t + i * Beat / 2, arp[i], 0.13));
    }
    s.Normalize(0.7);
    return s;
}

Synth GameplayLoop() {
    Synth s(Rate, LoopBeats * Beat, true);
    for (int c = 0; c < 4; ++c) {
        const Chord& ch = Progression[c];
        const double t = c * 2 * Beat;
        s.AddChord(Pad(t, 2 * Beat + 0.15, 0.045), {F(ch.root), F(ch.third), F(ch.fifth)});
        for (int e = 0; e < 4; ++e) {
            const double at = t + e * Beat / 2;
            s.Add(Bass(at, ch.root - 24 + (e % 2 ? 12 : 0), Beat / 2 * 0.9, 0.24));
            if (e % 2 == 0) Kick(s, at);
            else s.AddNoise(at, 0.06, 0.5, 9000.0, 3500.0, 0.002, 50.0, 0.02);
        }
        const int arp[8] = {ch.root + 12, ch.third + 12, ch.fifth + 12, ch.root + 24,
                            ch.fifth + 12, ch.third + 12, ch.fifth + 12, ch.third + 12};
        for (int i = 0; i < 8; ++i) s.Add(Bell(t + i * Beat / 4, arp[i], 0.09, 0.3, 9.0));
    }
    s.Normalize(0.7);
    return s;
}

Synth GameOverTune() {
    Synth s(Rate, LoopBeats * Beat, false);
    // Am - F - G - C, a falling line that settles on the tonic and fades out.
    const Chord chords[4] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {48, 52, 55}};
    const int melody[7] = {76, 74, 72, 69, 71, 74, 72};
    for (int c = 0; c < 4; ++c) {
        const double t = c * 2 * Beat;
        const bool last = c == 3;
        Note pad = Pad(t, last ? 2 * Beat - 0.01 : 2 * Beat + 0.15, 0.07);
        if (last) pad.release = 0.8;
        s.AddChord(pad, {F(chords[c].root), F(chords[c].third), F(chords[c].fifth)});
        Note bass = Bass(t, chords[c].root - 12, last ? 2 * Beat - 0.01 : 2 * Beat * 0.9, 0.22);
        if (last) bass.release = 0.6;
        s.Add(bass);
    }
    for (int i = 0; i < 7; ++i) {
        const bool last = i == 6;
        s.Add(Bell(i * Beat, melody[i], 0.16, last ? 2 * Beat - 0.01 : 0.7, last ? 2.0 : 4.0));
    }
    s.Normalize(0.65);
    s.FadeEdges(0.003);
    return s;
}

Synth BeatTick() {
    Synth s(Rate, 0.1, false);
    s.Add(Tone(0.0, 0.09, F(88), 0.0, 0.5, 0.002, 45.0, 0.02, {1.0, 0.3})); // E6
    return Finish(std::move(s), 0.45);
}

Synth Blip(std::vector<int> notes, double spacing, double length, double decay, double peak) {
    Synth s(Rate, length, false);
    for (std::size_t i = 0; i < notes.size(); ++i)
        s.Add(Tone(i * spacing, length - i * spacing, F(notes[i]), 0.0, 0.4, 0.003, decay, 0.02, {1.0, 0.2, 0.05}));
    return Finish(std::move(s), peak);
}

Synth Glide(int from, int to, double length, double peak) {
    Synth s(Rate, length, false);
    s.Add(Tone(0.0, length, F(from), F(to), 0.4, 0.01, 8.0, 0.05, {1.0, 0.2, 0.05}));
    return Finish(std::move(s), peak);
}

Synth Pop() {
    Synth s(Rate, 0.12, false);
    s.Add(Tone(0.0, 0.11, 350.0, 1100.0, 0.5, 0.003, 25.0, 0.02, {1.0, 0.15}));
    return Finish(std::move(s), 0.6);
}

Synth Pickup() {
    Synth s(Rate, 0.5, false);
    const int notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) s.Add(Bell(i * 0.06, notes[i], 0.3, 0.5 - i * 0.06, 10.0));
    return Finish(std::move(s), 0.6);
}

Synth Fanfare(std::vector<int> run, std::vector<int> chord, double length) {
    Synth s(Rate, length, false);
    for (std::size_t i = 0; i < run.size(); ++i) s.Add(Bell(i * 0.1, run[i], 0.25, 0.5, 6.0));
    const double chordAt = run.size() * 0.1 + 0.05;
    for (int midi : chord) {
        Note pad = Pad(chordAt, length - chordAt - 0.01, 0.12);
        pad.attack = 0.03;
        pad.release = 0.5;
        pad.frequency = F(midi);
        s.Add(pad);
        s.Add(Bell(chordAt, midi, 0.15, length - chordAt - 0.01, 2.5));
    }
    s.Normalize(0.7);
    s.FadeEdges(0.003);
    return s;
}

Synth Hatch() {
    Synth s = Fanfare({67, 72, 76, 79}, {72, 76, 79, 84}, 1.5);
    return s;
}

Synth Splat() {
    Synth s(Rate, 0.4, false);
    s.AddNoise(0.0, 0.38, 1.0, 900.0, 0.0, 0.003, 14.0, 0.05);
    s.Add(Tone(0.0, 0.25, 160.0, 60.0, 0.5, 0.003, 12.0, 0.05, {1.0}));
    return Finish(std::move(s), 0.6);
}

Synth NewBest() { return Fanfare({67, 71, 74, 79, 83}, {67, 71, 74, 79}, 1.6); }

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::pair<const char*, std::function<Synth()>>> sounds = {
        {"music_menu", MenuLoop},
        {"music_gameplay", GameplayLoop},
        {"music_gameover", GameOverTune},
        {"beat_tick", BeatTick},
        {"ui_click", [] { return Blip({84}, 0.0, 0.07, 50.0, 0.5); }},
        {"ui_back", [] { return Blip({79, 72}, 0.06, 0.14, 30.0, 0.5); }},
        {"ui_popup_open", [] { return Glide(72, 79, 0.18, 0.5); }},
        {"ui_popup_close", [] { return Glide(79, 72, 0.18, 0.5); }},
        {"ui_extra", [] { return Blip({84, 88, 91}, 0.05, 0.22, 18.0, 0.5); }},
        {"pop", Pop},
        {"pickup", Pickup},
        {"hatch", Hatch},
        {"splat", Splat},
        {"new_best", NewBest},
    };
    int failures = 0;
    for (const auto& [name, make] : sounds) {
        const std::string path = folder + "/" + name + ".wav";
        Synth synth = make();
        if (!audiogen::WavWriter::Write(path, synth.ToPcm16(), synth.SampleRate())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
