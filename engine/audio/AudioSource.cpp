/*
 * Forwards play calls to a single mixer voice, created at the first play and bound to the
 * AudioSystem current at that moment. CanPlay prepares each start: it checks that the source is
 * enabled, gets the voice and pushes the fields. A non-null system_ means that voice_ is held.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::~AudioSource() { Release(); }

bool AudioSource::EnsureVoice() {
    if (system_) return true;
    system_ = AudioSystem::Current();
    if (!system_) return false;
    voice_ = system_->Mixer().CreateVoice();
    // From now on the system pushes this source's fields each frame, and detaches it when the
    // system is destroyed.
    system_->Register(this);
    return true;
}

void AudioSource::Release() {
    // Makes a second call harmless: OnDestroy and the destructor both come here.
    if (!system_) return;
    system_->Mixer().DestroyVoice(voice_);
    system_->Unregister(this);
    Detach();
}

void AudioSource::PushSettings() {
    system_->Mixer().SetAll(voice_, clip, volume, pitch, loop, outputAudioMixerGroup);
}

bool AudioSource::CanPlay(const char* what) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning(std::string("Can not ") + what + " a disabled audio source (" + name() + ")");
        return false;
    }
    if (!EnsureVoice()) return false;
    // Pushed before the start, so the voice begins with the current clip and settings.
    PushSettings();
    return true;
}

void AudioSource::Play() {
    if (CanPlay("play")) system_->Mixer().Play(voice_);
}

void AudioSource::PlayScheduled(double time) {
    if (CanPlay("play")) system_->Mixer().PlayScheduled(voice_, time);
}

void AudioSource::Stop() {
    if (system_) system_->Mixer().Stop(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (CanPlay("play a one-shot on")) system_->Mixer().PlayOneShot(voice_, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const { return system_ && system_->Mixer().IsPlaying(voice_); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

} // namespace engine
