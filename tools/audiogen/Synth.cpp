/*
 * Mixes tones and filtered noise into one buffer of doubles, then scales, fades, measures and
 * converts it. Add and AddNoise shape each sample with Envelope and pass it to Put, which sums it
 * in, so overlapping sounds may exceed 1.0. ToPcm16 clamps whatever is still out of range, so
 * Normalize or Gain has to run before it. The noise generator keeps its state between calls, so
 * reordering AddNoise calls changes the samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace audiogen {

namespace {
constexpr double Pi = 3.14159265358979323846;
}

Synth::Synth(int sampleRate, double seconds, bool loop)
    : sampleRate_(sampleRate), loop_(loop),
      samples_(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0) {}

double Synth::NoteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// In a loop buffer of 100 samples, index 103 lands on 3 and -2 on 98; the added size is needed
// because % keeps the sign of a negative index. In a one-shot buffer, samples outside are dropped.
void Synth::Put(long index, double value) {
    const long size = static_cast<long>(samples_.size());
    if (loop_) index = ((index % size) + size) % size;
    if (index >= 0 && index < size) samples_[static_cast<std::size_t>(index)] += value;
}

// The decay, attack and release gains multiply, so they may overlap in a short note. The attack
// gain is 0 at t = 0, 0.5 halfway and 1 at its end.
double Synth::Envelope(double t, double duration, double attack, double release, double decay) const {
    double e = decay > 0.0 ? std::exp(-decay * t) : 1.0;
    if (attack > 0.0 && t < attack) e *= 0.5 - 0.5 * std::cos(Pi * t / attack);
    const double releaseStart = duration - release;
    if (release > 0.0 && t > releaseStart) e *= 0.5 + 0.5 * std::cos(Pi * std::min(1.0, (t - releaseStart) / release));
    return e;
}

void Synth::Add(const Note& note) {
    const long first = std::lround(note.start * sampleRate_);
    const long count = std::lround(note.duration * sampleRate_);
    const double glideTo = note.endFrequency > 0.0 ? note.endFrequency : note.frequency;
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate_;
        // Equal times give equal frequency ratios: a glide from 100 to 400 Hz passes 200 Hz
        // halfway. Without a glide the ratio is 1 and the pitch stays put.
        const double f = note.frequency * std::pow(glideTo / note.frequency, t / note.duration);
        double v = 0.0;
        for (std::size_t h = 0; h < note.partials.size(); ++h) {
            // Partials above a third of the rate would only alias into harshness.
            if (f * static_cast<double>(h + 1) > sampleRate_ / 3.0) break;
            v += note.partials[h] * std::sin(phase * static_cast<double>(h + 1));
        }
        Put(first + i, v * note.amplitude * Envelope(t, note.duration, note.attack, note.release, note.decay));
        // Summing the phase step by step keeps the wave continuous while f changes; sin(2 * Pi * f
        // * t) would bend the pitch wrongly during a glide.
        phase += 2.0 * Pi * f / sampleRate_;
    }
}

void Synth::AddNoise(double start, double duration, double amplitude, double lowCutoff, double highCut,
                     double attack, double decay, double release) {
    const long first = std::lround(start * sampleRate_);
    const long count = std::lround(duration * sampleRate_);
    const double lowAlpha = 1.0 - std::exp(-2.0 * Pi * lowCutoff / sampleRate_);
    // With highAlpha at 0, high stays 0 and the low-passed noise goes through whole.
    const double highAlpha = highCut > 0.0 ? 1.0 - std::exp(-2.0 * Pi * highCut / sampleRate_) : 0.0;
    double low = 0.0, high = 0.0;
    for (long i = 0; i < count; ++i) {
        noiseState_ = noiseState_ * 1664525u + 1013904223u;
        // The top 24 bits map to the range from -1 up to just below 1.
        const double white = static_cast<double>(noiseState_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        low += lowAlpha * (white - low);
        high += highAlpha * (low - high);
        const double t = static_cast<double>(i) / sampleRate_;
        Put(first + i, (low - high) * amplitude * Envelope(t, duration, attack, release, decay));
    }
}

void Synth::AddChord(Note note, std::initializer_list<double> frequencies) {
    for (double f : frequencies) {
        note.frequency = f;
        Add(note);
    }
}

void Synth::Normalize(double peak) {
    double largest = 0.0;
    for (double s : samples_) largest = std::max(largest, std::abs(s));
    // A silent buffer has no peak to divide by and is left as it is.
    if (largest <= 0.0) return;
    for (double& s : samples_) s *= peak / largest;
}

void Synth::FadeEdges(double seconds) {
    // Half the buffer at most, so the two fades never overlap.
    const long n = std::min<long>(std::lround(seconds * sampleRate_), static_cast<long>(samples_.size()) / 2);
    for (long i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / n;
        samples_[static_cast<std::size_t>(i)] *= g;
        samples_[samples_.size() - 1 - static_cast<std::size_t>(i)] *= g;
    }
}

void Synth::FadeOut(double seconds) {
    const long n = std::min<long>(std::lround(seconds * sampleRate_), static_cast<long>(samples_.size()));
    for (long i = 0; i < n; ++i) {
        // Counting from i + 1 brings the very last sample to a gain of 0.
        const double g = 0.5 + 0.5 * std::cos(Pi * static_cast<double>(i + 1) / static_cast<double>(n));
        samples_[samples_.size() - static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] *= g;
    }
}

void Synth::Gain(double factor) {
    for (double& s : samples_) s *= factor;
}

double Synth::Peak() const {
    double largest = 0.0;
    for (double s : samples_) largest = std::max(largest, std::abs(s));
    return largest;
}

double Synth::Rms() const {
    if (samples_.empty()) return 0.0;
    double sum = 0.0;
    for (double s : samples_) sum += s * s;
    return std::sqrt(sum / static_cast<double>(samples_.size()));
}

std::vector<std::int16_t> Synth::ToPcm16() const {
    std::vector<std::int16_t> pcm(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples_[i], -1.0, 1.0) * 32767.0));
    return pcm;
}

} // namespace audiogen
