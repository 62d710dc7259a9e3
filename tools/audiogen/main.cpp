// Makes the game's sounds and music loops (mono 16-bit WAV, 22050 Hz) into the folder given.
// Everything is deterministic, so re-running it reproduces the committed files byte for byte.
#include "Synth.h"
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using audiogen::Note;
using audiogen::Synth;

namespace {

constexpr int Rate = 22050;
constexpr double Beat = 0.5;   // 120 beats per minute

double F(int midi) { return Synth::NoteFrequency(midi); }

// MIDI note numbers of a triad, lowest first. Adding or subtracting 12 moves a note by an octave,
// which is how the bass and arpeggios are derived.
struct Chord { int root; int third; int fifth; };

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

// The fades come after the scaling and can only lower samples, so peak is an upper limit for the
// result. At this rate 0.002 s is 44 samples at each end.
Synth Finish(Synth s, double peak) {
    s.Normalize(peak);
    s.FadeEdges(0.002);
    return s;
}

// Leaves the frequency at its default; AddChord or the caller sets it.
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

// The zeros in partials hold the places of harmonics 2 and 4, since the position in the list
// decides the harmonic. With the default decay of 6, the level is down to about 7 percent after
// 0.45 s.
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

// ---- Music: 16 bars of 4/4 at the beat clock's base tempo, with melody, bass and drums ----

constexpr int Bars = 16;
// Two seconds, so the 16 bars of a track last 32 s.
constexpr double Bar = 4 * Beat;

// A rest adds no note but still moves the time on by its beats.
struct Step { int midi; double beats; };  // midi 0: a rest
using Phrase = std::vector<Step>;

constexpr Chord C{60, 64, 67}, Am{57, 60, 64}, Fm{53, 57, 60}, G{55, 59, 62}, Em{52, 55, 59};

// The pitch drops from 130 to 45 Hz within 0.22 s, while the decay of 14 leaves under 5 percent of
// the level at the end.
void Kick(Synth& s, double at, double amplitude) {
    s.Add(Tone(at, 0.22, 130.0, 45.0, amplitude, 0.002, 14.0, 0.05, {1.0, 0.1}));
}

// A burst of noise between roughly 900 and 7000 Hz gives the rattle, and a short falling tone at
// 35 percent of the amplitude gives the body.
void Snare(Synth& s, double at, double amplitude) {
    s.AddNoise(at, 0.18, amplitude, 7000.0, 900.0, 0.001, 22.0, 0.03);
    s.Add(Tone(at, 0.1, 200.0, 160.0, amplitude * 0.35, 0.001, 30.0, 0.03, {1.0}));
}

void Hat(Synth& s, double at, double amplitude, double length = 0.05) {
    // The decay rate shrinks as the length grows: 60 for 0.05 s and 12 for 0.25 s. Either way the
    // level falls by the same factor, to about 5 percent, by the end of the hit.
    s.AddNoise(at, length, amplitude, 10000.0, 6000.0, 0.001, 60.0 * 0.05 / length, 0.01);
}

Note Lead(double start, int midi, double seconds, double amplitude, double decay) {
    Note n;
    n.start = start;
    n.duration = seconds;
    n.frequency = F(midi);
    n.amplitude = amplitude;
    n.attack = 0.01;
    n.decay = decay;
    // Caps the fade-out at 30 percent of a short note: 0.2 s gets 0.06 s, and from about 0.27 s on
    // the full 0.08 s applies.
    n.release = std::min(0.08, seconds * 0.3);
    n.partials = {1.0, 0.4, 0.18, 0.08, 0.03};
    return n;
}

// The melody over the whole track, bar after bar.
void Melody(Synth& s, const std::vector<Phrase>& bars, double amplitude, double decay, double legato = 0.92) {
    for (std::size_t b = 0; b < bars.size(); ++b) {
        // Each bar starts from its own index, so a phrase whose beats do not add up to four cannot
        // shift the bars after it.
        double at = static_cast<double>(b) * Bar;
        for (const Step& step : bars[b]) {
            const double length = step.beats * Beat;
            // With legato at 0.92, a one-beat note sounds for 0.51 s and slightly overlaps the
            // next. With 0.85 it lasts 0.475 s and leaves a small gap.
            if (step.midi > 0) s.Add(Lead(at, step.midi, length * legato + 0.05, amplitude, decay));
            at += length;
        }
    }
}

void Chords(Synth& s, const std::vector<Chord>& chords, double amplitude) {
    for (std::size_t b = 0; b < chords.size(); ++b) {
        const Chord& ch = chords[b];
        // Each chord sounds 0.2 s into the next bar, so its fade-out crosses the fade-in of the
        // following pad. After the last bar this tail wraps to the start of a loop buffer and is
        // cut off in a one-shot.
        s.AddChord(Pad(static_cast<double>(b) * Bar, Bar + 0.2, amplitude), {F(ch.root), F(ch.third), F(ch.fifth)});
    }
}

Synth MenuLoop() {
    Synth s(Rate, Bars * Bar, true);
    // One chord per bar. The bar loop below indexes this list unchecked, so it needs at least Bars
    // entries.
    const std::vector<Chord> chords = {C, Am, Fm, G, C, Am, Fm, G, Am, Fm, C, G, C, Am, Fm, C};
    const std::vector<Phrase> melody = {
        {{76, 1}, {79, 1}, {81, 1}, {79, 1}}, {{76, 2}, {72, 1}, {74, 1}}, {{77, 1}, {81, 1}, {84, 1}, {81, 1}},
        {{79, 3}, {0, 1}},
        {{76, 1}, {79, 1}, {81, 1}, {79, 1}}, {{84, 2}, {83, 1}, {81, 1}}, {{81, 1}, {77, 1}, {79, 1}, {81, 1}},
        {{79, 4}},
        {{84, 1}, {83, 0.5}, {81, 0.5}, {83, 1}, {84, 1}}, {{81, 2}, {77, 1}, {81, 1}},
        {{79, 1}, {76, 1}, {72, 1}, {76, 1}}, {{74, 3}, {0, 1}},
        {{76, 1}, {79, 1}, {81, 1}, {79, 1}}, {{76, 2}, {72, 1}, {74, 1}}, {{77, 1}, {81, 1}, {79, 1}, {71, 1}},
        {{72, 4}},
    };
    Chords(s, chords, 0.05);
    Melody(s, melody, 0.16, 1.6);
    for (int b = 0; b < Bars; ++b) {
        const double t = b * Bar;
        const Chord& ch = chords[static_cast<std::size_t>(b)];
        s.Add(Bass(t, ch.root - 12, 2 * Beat * 0.9, 0.24));
        // The fifth lies 7 semitones above the root in each chord used here, so the extra octave
        // is taken and the bass steps down. For C the root plays at 48 and the fifth at 67 - 24 =
        // 43.
        s.Add(Bass(t + 2 * Beat, ch.fifth - 12 - (ch.fifth - ch.root > 6 ? 12 : 0), 2 * Beat * 0.9, 0.2));
        // A light groove: kick on one and three, a soft snare on two and four, off-beat hats.
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0) Kick(s, t + beat * Beat, 0.32);
            else Snare(s, t + beat * Beat, 0.12);
            Hat(s, t + beat * Beat + Beat / 2, 0.07);
        }
        // The second half adds a quiet arpeggio under the tune.
        if (b >= 8) {
            const int arp[4] = {ch.root + 12, ch.third + 12, ch.fifth + 12, ch.third + 12};
            // Eight notes 0.25 s apart run through the four-note pattern twice per bar. Each lasts
            // 0.3 s, so neighbours overlap a little.
            for (int i = 0; i < 8; ++i) s.Add(Bell(t + i * Beat / 2, arp[i % 4], 0.05, 0.3, 8.0));
        }
    }
    // Returned without normalising or edge fades: main sets the level, and a fade at the edges
    // would make a dip where the loop joins.
    return s;
}

Synth GameplayLoop() {
    Synth s(Rate, Bars * Bar, true);
    const std::vector<Chord> chords = {Am, Fm, C, G, Am, Fm, C, G, Am, Fm, C, G, Am, Fm, C, G};
    // These three bars return in the first, second and last group of four; the fourth bar differs
    // each time.
    const Phrase bar1 = {{81, 0.5}, {84, 0.5}, {88, 0.5}, {84, 0.5}, {81, 1}, {79, 0.5}, {81, 0.5}};
    const Phrase bar2 = {{77, 1}, {81, 0.5}, {84, 0.5}, {81, 1}, {77, 1}};
    const Phrase bar3 = {{79, 0.5}, {76, 0.5}, {79, 0.5}, {84, 0.5}, {88, 1}, {86, 1}};
    // One phrase per bar, in step with the chord list above; a missing phrase would leave its bar
    // without a tune.
    const std::vector<Phrase> melody = {
        bar1, bar2, bar3, {{86, 1.5}, {83, 0.5}, {79, 1}, {0, 1}},
        bar1, bar2, bar3, {{83, 0.5}, {84, 0.5}, {86, 1}, {83, 1}, {79, 1}},
        {{88, 1}, {88, 0.5}, {86, 0.5}, {84, 1}, {81, 1}}, {{84, 1}, {84, 0.5}, {81, 0.5}, {77, 1}, {81, 1}},
        {{79, 0.5}, {81, 0.5}, {79, 0.5}, {76, 0.5}, {79, 1}, {84, 1}}, {{83, 2}, {86, 2}},
        bar1, bar2, bar3, {{79, 1}, {81, 0.5}, {83, 0.5}, {86, 1}, {88, 1}},
    };
    Chords(s, chords, 0.035);
    Melody(s, melody, 0.14, 3.0, 0.85);
    for (int b = 0; b < Bars; ++b) {
        const double t = b * Bar;
        const Chord& ch = chords[static_cast<std::size_t>(b)];
        // Driving eighths in the bass, up an octave on the off-beats.
        for (int e = 0; e < 8; ++e) s.Add(Bass(t + e * Beat / 2, ch.root - 12 + (e % 2 ? 12 : 0), Beat / 2 * 0.85, 0.2));
        for (int beat = 0; beat < 4; ++beat) {
            Kick(s, t + beat * Beat, 0.36);
            if (beat % 2 == 1) Snare(s, t + beat * Beat, 0.2);
            Hat(s, t + beat * Beat, 0.05);
            Hat(s, t + beat * Beat + Beat / 2, 0.08);
        }
        // An open hat and a snare pickup close every fourth bar.
        if (b % 4 == 3) {
            // Sounds on top of the short hat already placed at this off-beat, and lasts exactly to
            // the end of the bar.
            Hat(s, t + 3.5 * Beat, 0.08, 0.25);
            // Starts 0.125 s before the bar line and rings past it; in the last bar that tail
            // wraps to the start of the loop.
            Snare(s, t + 3.75 * Beat, 0.12);
        }
        const int arp[8] = {ch.root + 12, ch.third + 12, ch.fifth + 12, ch.root + 24,
                            ch.fifth + 12, ch.third + 12, ch.fifth + 12, ch.third + 12};
        // Sixteen notes 0.125 s apart play the eight-note pattern twice per bar.
        for (int i = 0; i < 16; ++i) s.Add(Bell(t + i * Beat / 4, arp[i % 8], 0.035, 0.2, 12.0));
    }
    return s;
}

// A one-shot, unlike the two loops: whatever runs past 32 s is dropped instead of wrapping.
Synth GameOverTune() {
    Synth s(Rate, Bars * Bar, false);
    const std::vector<Chord> chords = {Fm, G, Em, Am, Fm, G, Em, Am, Fm, G, Em, Am, Fm, G, C, C};
    const std::vector<Phrase> melody = {
        {{81, 2}, {79, 1}, {77, 1}}, {{74, 2}, {79, 2}}, {{76, 2}, {74, 1}, {76, 1}}, {{72, 4}},
        {{81, 2}, {84, 1}, {81, 1}}, {{83, 2}, {79, 2}}, {{79, 1}, {76, 1}, {71, 1}, {76, 1}}, {{69, 4}},
        {{77, 1}, {81, 1}, {84, 1}, {81, 1}}, {{79, 1}, {83, 1}, {86, 1}, {83, 1}}, {{79, 2}, {76, 2}}, {{81, 4}},
        {{81, 2}, {79, 1}, {77, 1}}, {{74, 2}, {71, 2}}, {{72, 2}, {76, 1}, {79, 1}}, {{72, 4}},
    };
    Chords(s, chords, 0.06);
    Melody(s, melody, 0.16, 1.2);
    for (int b = 0; b < Bars; ++b) {
        const double t = b * Bar;
        const Chord& ch = chords[static_cast<std::size_t>(b)];
        const bool last = b == Bars - 1;
        // The final bass note ends 0.01 s before the buffer does, so its one-second release
        // completes inside it. In the other bars the note stops after 1.8 s.
        Note bass = Bass(t, ch.root - 12, last ? Bar - 0.01 : Bar * 0.9, 0.24);
        if (last) bass.release = 1.0;
        s.Add(bass);
        // Half-time drums: a kick on one, a brushed snare on three, until the last bar rings out.
        if (!last) {
            Kick(s, t, 0.3);
            Snare(s, t + 2 * Beat, 0.1);
            for (int beat = 0; beat < 4; ++beat) Hat(s, t + beat * Beat + Beat / 2, 0.04);
        }
    }
    // Covers the whole last bar and reaches zero on the last sample. The final pads run past the
    // end of the buffer and would otherwise be cut off while still sounding.
    s.FadeOut(Bar);
    return s;
}

Synth BeatTick() {
    Synth s(Rate, 0.1, false);
    s.Add(Tone(0.0, 0.09, F(88), 0.0, 0.5, 0.002, 45.0, 0.02, {1.0, 0.3})); // E6
    return Finish(std::move(s), 0.45);
}

// Each note starts one spacing after the one before and rings to the end of the buffer: with
// length 0.22 and spacing 0.05, three notes last 0.22, 0.17 and 0.12 s. The last start must lie
// before length, or its duration is not positive.
Synth Blip(std::vector<int> notes, double spacing, double length, double decay, double peak) {
    Synth s(Rate, length, false);
    for (std::size_t i = 0; i < notes.size(); ++i)
        s.Add(Tone(i * spacing, length - i * spacing, F(notes[i]), 0.0, 0.4, 0.003, decay, 0.02, {1.0, 0.2, 0.05}));
    return Finish(std::move(s), peak);
}

// The pitch moves evenly in semitones, so from 72 to 79 it is at 75.5 halfway through.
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
    // The starts are staggered but all four bells end together at 0.5 s; the last begins at 0.18 s
    // and lasts 0.32 s.
    for (int i = 0; i < 4; ++i) s.Add(Bell(i * 0.06, notes[i], 0.3, 0.5 - i * 0.06, 10.0));
    return Finish(std::move(s), 0.6);
}

// Plays the run as bells 0.1 s apart, then holds the chord as pads doubled by slower-decaying
// bells. A run of four puts the chord at 0.45 s; with length 1.5 it lasts 1.04 s and ends 0.01 s
// before the buffer. Length must leave room for the chord after the run.
Synth Fanfare(std::vector<int> run, std::vector<int> chord, double length) {
    Synth s(Rate, length, false);
    for (std::size_t i = 0; i < run.size(); ++i) s.Add(Bell(i * 0.1, run[i], 0.25, 0.5, 6.0));
    const double chordAt = run.size() * 0.1 + 0.05;
    for (int midi : chord) {
        Note pad = Pad(chordAt, length - chordAt - 0.01, 0.12);
        // Replaces the slow 0.25 s swell of Pad, so that the chord speaks almost together with its
        // bells.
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
    // A highCut of 0 turns the high-pass off and keeps the low end of the noise.
    s.AddNoise(0.0, 0.38, 1.0, 900.0, 0.0, 0.003, 14.0, 0.05);
    s.Add(Tone(0.0, 0.25, 160.0, 60.0, 0.5, 0.003, 12.0, 0.05, {1.0}));
    return Finish(std::move(s), 0.6);
}

Synth NewBest() { return Fanfare({67, 71, 74, 79, 83}, {67, 71, 74, 79}, 1.6); }


// The floor turns silence into -180 dB instead of minus infinity. A linear 0.5 gives about -6 dB.
double Db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-9)); }

// Loudness of a sound effect: the RMS of the part that sounds (above a thousandth of its peak),
// so that a short blip is not measured against the silence of its tail.
double SoundingRms(const std::vector<std::int16_t>& pcm) {
    // With a peak of 20000, only samples of magnitude above 20 count. In silence the peak is 0 and
    // no sample passes the strict comparison, so n stays 0 and the result is 0.
    int peak = 0;
    for (std::int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
    double sum = 0.0;
    std::size_t n = 0;
    for (std::int16_t v : pcm)
        if (std::abs(static_cast<int>(v)) * 1000 > peak) {
            sum += static_cast<double>(v) * v;
            ++n;
        }
    // Divides by the same 32767 that ToPcm16 multiplies by, so the result is again a fraction of
    // full scale.
    return n ? std::sqrt(sum / static_cast<double>(n)) / 32767.0 : 0.0;
}

} // namespace

// Returns 2 for wrong usage, 1 if a file could not be written and 0 otherwise. The output folder
// must already exist, since opening a file does not create it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The names become file names. The table holds functions, so a sound is rendered only when the
    // loop below reaches it.
    const std::vector<std::pair<const char*, std::function<Synth()>>> effects = {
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
    const std::vector<std::pair<const char*, std::function<Synth()>>> music = {
        {"music_menu", MenuLoop},
        {"music_gameplay", GameplayLoop},
        {"music_gameover", GameOverTune},
    };
    int failures = 0;
    // Counts a failure and carries on, so one unwritable file does not stop the others.
    auto write = [&](const char* name, const Synth& synth) {
        const std::string path = folder + "/" + name + ".wav";
        if (!audiogen::WavWriter::Write(path, synth.ToPcm16(), synth.SampleRate())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    };
    // The effects set the loudness; the music is mixed to their mean sounding RMS.
    double effectsRms = 0.0;
    // This loop has to finish before the music is made, because each track is scaled to the mean
    // gathered here. Adding or changing an effect therefore shifts the level of the music too.
    for (const auto& [name, make] : effects) {
        const Synth synth = make();
        effectsRms += SoundingRms(synth.ToPcm16()) / static_cast<double>(effects.size());
        write(name, synth);
    }
    std::printf("sound effects: mean RMS %.1f dBFS\n", Db(effectsRms));
    std::printf("| track | length | bars at %.0f bpm | peak | RMS |\n", 60.0 / Beat);
    for (const auto& [name, make] : music) {
        Synth synth = make();
        // A track with RMS 0.2 against effects at 0.1 is halved. If its peak is then still above
        // 0.98, the next line lowers it further and the track ends up quieter than the effects.
        synth.Gain(effectsRms / synth.Rms());
        if (synth.Peak() > 0.98) synth.Gain(0.98 / synth.Peak());  // never clip
        std::printf("| %s | %.1f s | %.0f | %.1f dBFS | %.1f dBFS |\n", name, synth.Seconds(), synth.Seconds() / Bar,
                    Db(synth.Peak()), Db(synth.Rms()));
        write(name, synth);
    }
    return failures == 0 ? 0 : 1;
}
