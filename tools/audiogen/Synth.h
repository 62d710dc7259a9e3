#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace audiogen {

// One synthesised note: a few sine partials under a smooth envelope, with an optional
// exponential glide from frequency to endFrequency.
struct Note {
    double start = 0.0;     // seconds
    double duration = 0.2;  // seconds, release included
    double frequency = 440.0;
    double endFrequency = 0.0; // 0: no glide
    double amplitude = 0.3;
    double attack = 0.01;   // raised-cosine fade-in, seconds
    double release = 0.05;  // raised-cosine fade-out at the end, seconds
    double decay = 0.0;     // exponential decay rate per second (0: sustained)
    std::vector<double> partials{1.0}; // weight of harmonic 1, 2, 3, ...
};

// A mono buffer at a fixed rate that notes and noise are mixed into. A loop buffer wraps what
// runs past its end round to its start, so the loop joins without a seam.
class Synth {
public:
    Synth(int sampleRate, double seconds, bool loop);

    int SampleRate() const { return sampleRate_; }
    double Seconds() const { return static_cast<double>(samples_.size()) / sampleRate_; }

    void Add(const Note& note);
    // Soft noise: white noise through a one-pole low-pass (cutoff in Hz) and a high-pass of the
    // same kind (highCut, 0 for none), shaped like a note without partials.
    void AddNoise(double start, double duration, double amplitude, double lowCutoff, double highCut,
                  double attack, double decay, double release);
    // Chord helper: every frequency as its own note sharing the rest of the settings.
    void AddChord(Note note, std::initializer_list<double> frequencies);

    // Scales so that the largest magnitude becomes peak (keeps headroom, never clips).
    void Normalize(double peak);
    // Quick fades at both ends against clicks (one-shots only).
    void FadeEdges(double seconds);
    // A fade to silence over the last seconds.
    void FadeOut(double seconds);
    void Gain(double factor);

    double Peak() const;
    double Rms() const;

    std::vector<std::int16_t> ToPcm16() const;

    static double NoteFrequency(int midi);

private:
    void Put(long index, double value);
    double Envelope(double t, double duration, double attack, double release, double decay) const;

    int sampleRate_;
    bool loop_;
    std::vector<double> samples_;
    std::uint32_t noiseState_ = 0x2545F491u;
};

} // namespace audiogen
