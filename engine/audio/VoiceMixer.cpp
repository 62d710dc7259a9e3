/*
 * Mixes a list of voices into blocks of float samples and counts the frames as its clock. The
 * control calls only change a voice's settings and state under the mutex; sound starts, moves and
 * ends when Render or Advance next runs a block. Both go through Step, which takes the lock, hands
 * each active voice to MixVoice or AdvanceVoice, removes finished one-shots and then publishes the
 * new frame count. BeginSpan and Walk are shared by the two paths, which keeps positions equal
 * whether or not samples are computed.
 */
#include "engine/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

VoiceMixer::VoiceMixer(int sampleRate, int channels)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000), channels_(channels > 0 ? channels : 2) {}

void VoiceMixer::Configure(int sampleRate, int channels) {
    std::lock_guard lock(mutex_);
    // Times are frame counts divided by the rate, so changing the rate after frames were counted
    // would make the clock jump.
    if (framesRendered_.load() != 0) return;
    if (sampleRate > 0) sampleRate_ = sampleRate;
    if (channels > 0) channels_ = channels;
}

// The caller must hold mutex_. The pointer is good only until voices_ next grows or shrinks, since
// the voices sit in a vector.
VoiceMixer::Voice* VoiceMixer::Find(VoiceId voice) {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId voice) const {
    for (const auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

VoiceId VoiceMixer::CreateVoice() {
    std::lock_guard lock(mutex_);
    Voice v;
    // Ids count up from 1, which leaves 0 free to mean "no owner" in Voice::owner.
    v.id = nextId_++;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void VoiceMixer::DestroyVoice(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice || v.owner == voice; });
}

void VoiceMixer::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(mutex_);
    // Setting the clip the voice already has leaves playback alone; only a different one stops and
    // rewinds it.
    if (Voice* v = Find(voice); v && v->clip != clip) {
        v->clip = std::move(clip);
        v->state = State::Stopped; // a new clip never continues the old one's position
        v->position = 0.0;
    }
}

void VoiceMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->volume = std::max(0.0f, volume);
}

void VoiceMixer::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    // A negative pitch becomes 0, so the walk through a clip does not run backwards. At 0 the
    // position stands still and the voice remains playing.
    if (Voice* v = Find(voice)) v->pitch = std::max(0.0f, pitch);
}

void VoiceMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->loop = loop;
}

void VoiceMixer::SetGroup(VoiceId voice, std::shared_ptr<AudioMixerGroup> group) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->group = std::move(group);
}

void VoiceMixer::SetAll(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                        bool loop, std::shared_ptr<AudioMixerGroup> group) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(voice);
    if (!v) return;
    // The same rule as in SetClip: pushing an unchanged clip every frame must not interrupt the
    // sound.
    if (v->clip != clip) {
        v->clip = std::move(clip);
        v->state = State::Stopped;
        v->position = 0.0;
    }
    v->volume = std::max(0.0f, volume);
    v->pitch = std::max(0.0f, pitch);
    v->loop = loop;
    if (v->group != group) v->group = std::move(group);
}

void VoiceMixer::Play(VoiceId voice) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    v->state = State::Scheduled;
    // The current count is the first frame of the next block, so BeginSpan finds offset 0. Calling
    // Play on a voice that is already playing restarts it.
    v->startFrame = framesRendered_.load(std::memory_order_relaxed);
    v->position = 0.0;
}

void VoiceMixer::PlayScheduled(VoiceId voice, double dspTime) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    v->state = State::Scheduled;
    // Rounds to the nearest frame: 0.5 s at 48000 Hz is frame 24000. Negative and non-finite times
    // become frame 0, which starts the voice with the next block.
    double frame = std::round(dspTime * sampleRate_);
    v->startFrame = std::isfinite(frame) ? static_cast<std::int64_t>(std::max(0.0, frame)) : 0;
    v->position = 0.0;
}

void VoiceMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) {
        v->state = State::Stopped;
        v->position = 0.0;
    }
    std::erase_if(voices_, [voice](const Voice& v) { return v.owner == voice; });
}

// Adds a temporary voice owned by the given one. Its volume field holds only volumeScale; Step
// takes the volume, pitch and group from the owner at each block, so later changes to the owner
// also reach shots already sounding.
void VoiceMixer::PlayOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    std::lock_guard lock(mutex_);
    if (!Find(voice)) return;
    Voice shot;
    shot.id = nextId_++;
    shot.owner = voice;
    shot.clip = std::move(clip);
    shot.volume = std::max(0.0f, volumeScale);
    shot.state = State::Scheduled;
    shot.startFrame = framesRendered_.load(std::memory_order_relaxed);
    voices_.push_back(std::move(shot));
}

bool VoiceMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    // One-shots carry their starter's id in owner, so a voice whose own clip has stopped still
    // counts as playing while a shot lasts.
    for (const auto& v : voices_)
        if ((v.id == voice || v.owner == voice) && v.state != State::Stopped) return true;
    return false;
}

std::size_t VoiceMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

namespace {

// Walks the clip from position for frames [from, frames), linear between neighbouring samples;
// mix(i, index, next, frac) adds output frame i (next is -1 past the end of a clip that does not
// loop). Returns false when such a clip ran out.
template <class Mix>
bool Walk(double& position, int from, int frames, long length, bool loop, double step, Mix&& mix) {
    // Needs length above 0, which BeginSpan ensures. The end is tested before a frame is read, so
    // a clip that ends exactly with the block still returns true and is stopped in the following
    // one.
    for (int i = from; i < frames; ++i) {
        if (position >= length) {
            if (!loop) return false;
            // Keeps the overshoot so the loop stays in time: at length 100, position 100.5 wraps
            // to 0.5. fmod also copes with a step longer than the whole clip.
            position = std::fmod(position, static_cast<double>(length));
        }
        const long index = static_cast<long>(position);
        const float frac = static_cast<float>(position - index);
        // The last sample blends into the first when looping, otherwise into silence through -1.
        const long next = index + 1 < length ? index + 1 : (loop ? 0 : -1);
        mix(i, index, next, frac);
        position += step;
    }
    return true;
}

// A clip's sample as a float: 16-bit ones read as the float value the clip stands for.
inline float ValueOf(float v) { return v; }
inline float ValueOf(std::int16_t v) { return AudioClip::ToFloat(v); }

// Adds the clip's samples from position on to out; false when a clip that does not loop ran out.
// Output channel c plays clip channel min(c, last); the usual shapes have loops of their own.
template <class Sample>
bool MixSamples(const Sample* data, int clipChannels, int channels, double& position, int offset, int frames,
                long length, bool loop, double step, float gain, float* out) {
    // Blends before applying the gain: a 0.2, b 0.6, frac 0.25 and gain 0.5 give (0.2 + 0.1) * 0.5
    // = 0.15.
    auto sample = [gain](float a, float b, float frac) { return (a + (b - a) * frac) * gain; };
    if (channels == 2 && clipChannels == 1) {
        return Walk(position, offset, frames, length, loop, step, [&](int i, long index, long next, float frac) {
            const float v = sample(ValueOf(data[index]), next >= 0 ? ValueOf(data[next]) : 0.0f, frac);
            out[2 * i] += v;
            out[2 * i + 1] += v;
        });
    }
    if (channels == 2 && clipChannels == 2) {
        return Walk(position, offset, frames, length, loop, step, [&](int i, long index, long next, float frac) {
            const Sample* a = data + 2 * index;
            const Sample* b = next >= 0 ? data + 2 * next : nullptr;
            out[2 * i] += sample(ValueOf(a[0]), b ? ValueOf(b[0]) : 0.0f, frac);
            out[2 * i + 1] += sample(ValueOf(a[1]), b ? ValueOf(b[1]) : 0.0f, frac);
        });
    }
    return Walk(position, offset, frames, length, loop, step, [&](int i, long index, long next, float frac) {
        float* frame = out + static_cast<std::size_t>(i) * channels;
        for (int c = 0; c < channels; ++c) {
            // A stereo clip on 6 output channels plays its channel 0 on output 0 and its channel 1
            // on outputs 1 to 5.
            const int source = clipChannels == 1 ? 0 : std::min(c, clipChannels - 1);
            const float a = ValueOf(data[index * clipChannels + source]);
            const float b = next >= 0 ? ValueOf(data[next * clipChannels + source]) : 0.0f;
            frame[c] += sample(a, b, frac);
        }
    });
}

// out[i] = std::clamp(out[i], -1, 1), four at a time.
void ClampToUnit(float* out, std::size_t n) {
    using Float4 = float __attribute__((vector_size(16)));
    const Float4 lo = {-1.0f, -1.0f, -1.0f, -1.0f}, hi = {1.0f, 1.0f, 1.0f, 1.0f};
    std::size_t i = 0;
    // memcpy is used for loading and storing because out need not be aligned to 16 bytes. With n =
    // 10 two groups of four are done here and the last 2 samples by the loop below.
    for (; i + 4 <= n; i += 4) {
        Float4 v;
        std::memcpy(&v, out + i, sizeof v);
        v = v < lo ? lo : v;  // std::max(v, lo)
        v = hi < v ? hi : v;  // std::min(v, hi)
        std::memcpy(out + i, &v, sizeof v);
    }
    for (; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace

// Turns a due scheduled voice into a playing one and fills span. voice supplies clip, position and
// state, settings the loop flag and pitch; they are the same object except for one-shots, where
// settings is the owner.
bool VoiceMixer::BeginSpan(Voice& voice, const Voice& settings, int frames, std::int64_t firstFrame,
                           Span& span) const {
    span.offset = 0;
    if (voice.state == State::Scheduled) {
        // With firstFrame 1000 and 512 frames, a start at 1200 gives offset 200, one at 900 gives
        // 0, and one at 1512 belongs to the next block and stays scheduled.
        if (voice.startFrame >= firstFrame + frames) return false;
        span.offset = static_cast<int>(std::max<std::int64_t>(0, voice.startFrame - firstFrame));
        voice.state = State::Playing;
        voice.position = 0.0;
    }
    const AudioClip& clip = *voice.clip;
    span.length = clip.samples();
    if (span.length <= 0) {
        voice.state = State::Stopped;
        return false;
    }
    // One-shots ignore the owner's loop flag; otherwise they would not end and be removed.
    span.loop = voice.owner == 0 && settings.loop;
    // Clip frames per output frame: a 24000 Hz clip on a 48000 Hz output at pitch 1.5 moves 0.75 a
    // frame.
    span.step = static_cast<double>(clip.frequency()) / sampleRate_ * settings.pitch;
    return true;
}

void VoiceMixer::MixVoice(Voice& voice, const Voice& settings, float volumeScale, float* out, int frames,
                          std::int64_t firstFrame) {
    Span span;
    if (!BeginSpan(voice, settings, frames, firstFrame, span)) return;
    const int offset = span.offset;
    const long length = span.length;
    const bool loop = span.loop;
    const double step = span.step;
    const AudioClip& clip = *voice.clip;
    // For a one-shot, an owner volume of 0.5 and a scale of 0.8 give 0.4 before the group's gain.
    const float gain = settings.volume * volumeScale * (settings.group ? settings.group->EffectiveGain() : 1.0f);
    double position = voice.position;
    const bool playing =
        clip.SixteenBit()
            ? MixSamples(clip.SixteenBit(), clip.channels(), channels_, position, offset, frames, length, loop, step, gain, out)
            : MixSamples(clip.Data(), clip.channels(), channels_, position, offset, frames, length, loop, step, gain, out);
    voice.position = position;
    if (!playing) voice.state = State::Stopped;
}

void VoiceMixer::AdvanceVoice(Voice& voice, const Voice& settings, int frames, std::int64_t firstFrame) {
    Span span;
    if (!BeginSpan(voice, settings, frames, firstFrame, span)) return;
    // The same walk as mixing, so the position lands on the same double.
    double position = voice.position;
    // Repeats the additions one by one; a single position + frames * step could round differently
    // and drift from what Render would reach.
    const bool playing = Walk(position, span.offset, frames, span.length, span.loop, span.step,
                              [](int, long, long, float) {});
    voice.position = position;
    if (!playing) voice.state = State::Stopped;
}

template <class PerVoice>
void VoiceMixer::Step(int frames, PerVoice&& perVoice) {
    // Held for the whole block, so control calls wait until it is done. perVoice must not lock the
    // mutex again, nor add or remove voices while the loop runs.
    std::lock_guard lock(mutex_);
    const std::int64_t firstFrame = framesRendered_.load(std::memory_order_relaxed);
    for (auto& voice : voices_) {
        if (voice.state == State::Stopped || !voice.clip) continue;
        if (voice.owner == 0) {
            perVoice(voice, voice, 1.0f, frames, firstFrame);
        } else if (const Voice* owner = Find(voice.owner)) {
            perVoice(voice, *owner, voice.volume, frames, firstFrame);
        } else {
            voice.state = State::Stopped;
        }
    }
    // Done after the loop, as erasing inside it would break the iteration and the owner pointers.
    // Persistent voices stay in the list when stopped.
    std::erase_if(voices_, [](const Voice& v) { return v.owner != 0 && v.state == State::Stopped; });
    // Stored last, so a reader that sees the new count without the lock sees it only after the
    // block's voices have moved.
    framesRendered_.store(firstFrame + frames, std::memory_order_release);
}

void VoiceMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    // Voices add to the buffer, so it has to start at zero.
    std::fill(out, out + static_cast<std::size_t>(frames) * channels_, 0.0f);
    Step(frames, [&](Voice& voice, const Voice& settings, float volumeScale, int n, std::int64_t firstFrame) {
        MixVoice(voice, settings, volumeScale, out, n, firstFrame);
    });
    // Clamped once after all voices are summed: 0.8 + 0.7 - 0.6 comes out as 0.9, where clamping
    // after each voice would give 0.4.
    ClampToUnit(out, static_cast<std::size_t>(frames) * channels_);
}

void VoiceMixer::Advance(int frames) {
    if (frames <= 0) return;
    Step(frames, [&](Voice& voice, const Voice& settings, float, int n, std::int64_t firstFrame) {
        AdvanceVoice(voice, settings, n, firstFrame);
    });
}

} // namespace engine
