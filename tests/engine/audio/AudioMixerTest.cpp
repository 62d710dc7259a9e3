/*
 * Checks how decibel volumes on mixer groups change what a voice routed into them renders. Each
 * test sets a volume on the default AudioMixer, by exposed parameter name or on the master group,
 * then renders a fresh voice through a named group and compares the constant level that comes out.
 * Volumes persist between renders within a test, while gtest gives each test a new fixture and so
 * a new mixer.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// One voice of a constant clip routed into a group of the game's mixer.
class MixerGroups : public ::testing::Test {
protected:
    // Makes a new VoiceMixer on each call, so only the group volumes carry over between calls. The
    // 64-frame clip outlasts the 16 frames rendered, so one sample stands for the whole block: 0.5
    // * 0.8 = 0.4 before the group's gain.
    float RenderThrough(const std::string& groupName) {
        VoiceMixer voices(48000, 1);
        const VoiceId voice = voices.CreateVoice();
        auto clip = AudioClip::Create("c", std::vector<float>(64, 0.5f), 1, 48000);
        voices.SetAll(voice, clip, 0.8f, 1.0f, false, mixer->FindGroup(groupName));
        voices.Play(voice);
        std::vector<float> out(16);
        voices.Render(out.data(), 16);
        for (float v : out) EXPECT_EQ(v, out[0]);
        return out[0];
    }

    std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateDefault();
};

TEST_F(MixerGroups, ZeroDecibelsPassesTheSignalUnchanged) {
    ASSERT_TRUE(mixer->SetFloat("Volume_Music", 0.0f));
    EXPECT_EQ(RenderThrough("Music"), 0.5f * 0.8f);
}

TEST_F(MixerGroups, MinusEightyDecibelsSilencesOnlyItsGroup) {
    ASSERT_TRUE(mixer->SetFloat("Volume_Sound", -80.0f));
    EXPECT_EQ(RenderThrough("SFX"), 0.0f);
    EXPECT_EQ(RenderThrough("Music"), 0.5f * 0.8f);
    EXPECT_EQ(RenderThrough("UI"), 0.5f * 0.8f);
}

TEST_F(MixerGroups, DecibelsScaleTheSignal) {
    struct Case {
        float decibels;
        float gain;
    };
    // The gain is 10^(dB / 20), so -20 dB gives 0.1. The loudest case turns 0.4 into 0.8, which
    // stays below the output clamp at 1.
    for (const Case c : {Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{-40.0f, 0.01f}, Case{6.0206f, 2.0f}}) {
        mixer->SetFloat("Volume_UI", c.decibels);
        EXPECT_NEAR(RenderThrough("UI"), 0.4f * c.gain, 1e-5) << c.decibels << " dB";
    }
}

TEST_F(MixerGroups, MasterSilenceReachesEveryGroup) {
    mixer->master()->SetVolumeDecibels(-80.0f);
    for (const char* group : {"Music", "SFX", "UI"}) EXPECT_EQ(RenderThrough(group), 0.0f) << group;
}

TEST_F(MixerGroups, ParametersAreSetAndReadByExposedName) {
    float value = 1.0f;
    EXPECT_FALSE(mixer->SetFloat("Volume_Missing", -10.0f));
    EXPECT_FALSE(mixer->GetFloat("Volume_Missing", value));
    // A failed read must leave the caller's variable untouched.
    EXPECT_EQ(value, 1.0f);

    ASSERT_TRUE(mixer->SetFloat("Volume_Music", -12.5f));
    ASSERT_TRUE(mixer->GetFloat("Volume_Music", value));
    EXPECT_FLOAT_EQ(value, -12.5f);
    EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->VolumeDecibels(), -12.5f);

    // Outside the mixer's range the value is held at its ends.
    mixer->SetFloat("Volume_Music", -200.0f);
    mixer->GetFloat("Volume_Music", value);
    EXPECT_FLOAT_EQ(value, -80.0f);
}

TEST(AudioMixerGroup, GroupAddedUnderAnotherMixersGroupHangsUnderMaster) {
    AudioMixer mine, other;
    auto stranger = other.AddGroup("Stranger");
    auto group = mine.AddGroup("Child", stranger);
    // A parent from a different mixer is not accepted, and the new group falls back to its own
    // mixer's master.
    EXPECT_EQ(group->parent(), mine.master());
    EXPECT_FALSE(mine.ExposeVolume("Volume_Stranger", stranger));
}

} // namespace
} // namespace engine
