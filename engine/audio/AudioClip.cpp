/*
 * Turns WAV or OGG Vorbis bytes into a clip. Load reads a file whole and passes it to
 * LoadFromMemory, which picks a decoder by the first four bytes; the decoder hands its samples to
 * Create or CreateSixteenBit, which check the arguments before the private constructor runs. A
 * clip fills at most one of its two sample vectors, and the accessors tell its kind by which one
 * is empty. A failure returns null, and the decoding and loading functions also give a reason
 * through the optional error string.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// File name without folders and last extension: "sfx/hit.01.ogg" gives "hit.01". The folders are
// cut first, so a dot in a folder name does not count.
std::string StemOf(const std::string& path) {
    auto slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::shared_ptr<AudioClip> DecodeOgg(std::string name, const unsigned char* data, std::size_t size,
                                     std::string* error) {
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    // The decoder allocates pcm with malloc, so each path that received a buffer must call
    // std::free on it. The result counts frames, not single values.
    int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &channels, &rate, &pcm);
    if (frames < 0 || !pcm) {
        SetError(error, "not a readable OGG Vorbis stream");
        return nullptr;
    }
    if (channels < 1 || channels > 2) {
        std::free(pcm);
        SetError(error, "only mono and stereo sounds are supported");
        return nullptr;
    }
    // 1000 stereo frames are 2000 values.
    std::vector<std::int16_t> samples(pcm, pcm + static_cast<std::size_t>(frames) * channels);
    std::free(pcm);
    return AudioClip::CreateSixteenBit(std::move(name), std::move(samples), channels, rate);
}

// Any other sample format SDL reads, converted by SDL to float. Frees the buffer.
bool ConvertWithSdl(const SDL_AudioSpec& spec, Uint8* buffer, Uint32 length, std::vector<float>& samples,
                    std::string* error) {
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so only the sample format changes.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels,
                          spec.freq) < 0) {
        SDL_FreeWAV(buffer);
        SetError(error, std::string("unsupported WAV sample format: ") + SDL_GetError());
        return false;
    }
    // SDL converts in place, so the buffer must hold the largest stage of the conversion: 100
    // bytes of 8-bit sound need 400 as float.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        SetError(error, std::string("WAV conversion failed: ") + SDL_GetError());
        return false;
    }
    // len_cvt is filled in by the conversion. When none was needed the data is already float and
    // keeps its length.
    const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    samples.resize(static_cast<std::size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return true;
}

std::shared_ptr<AudioClip> DecodeWav(std::string name, const unsigned char* data, std::size_t size,
                                     std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw itself, also when loading fails. On success the buffer belongs to
    // this function until SDL_FreeWAV.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        SetError(error, std::string("not a readable WAV file: ") + SDL_GetError());
        return nullptr;
    }
    if (spec.channels < 1 || spec.channels > 2) {
        SDL_FreeWAV(buffer);
        SetError(error, "only mono and stereo sounds are supported");
        return nullptr;
    }
    // Keep the file's rate and channels. 16-bit PCM, what the game ships, stays 16-bit; any
    // other format becomes float through SDL's converter.
    const std::size_t whole = static_cast<std::size_t>(spec.channels);
    if (spec.format == AUDIO_S16SYS) {
        const auto* pcm = reinterpret_cast<const std::int16_t*>(buffer);
        const std::size_t count = length / sizeof(std::int16_t);
        // Drops a last incomplete frame, which CreateSixteenBit would refuse: 7 stereo values
        // become 6.
        std::vector<std::int16_t> samples(pcm, pcm + (count - count % whole));
        SDL_FreeWAV(buffer);
        return AudioClip::CreateSixteenBit(std::move(name), std::move(samples), spec.channels, spec.freq);
    }
    std::vector<float> samples;
    if (!ConvertWithSdl(spec, buffer, length, samples, error)) return nullptr;
    // Same trimming for floats, so that Create accepts the count.
    samples.resize(samples.size() - samples.size() % whole);
    return AudioClip::Create(std::move(name), std::move(samples), spec.channels, spec.freq);
}

} // namespace

// One of the two vectors comes in empty, so the sum is the size of the other: 2000 values in 2
// channels give 1000 frames. The vectors are declared before frames_ and so are already filled
// when it is computed. Callers must have ruled out zero channels.
AudioClip::AudioClip(std::string name, std::vector<float> samples, std::vector<std::int16_t> pcm16, int channels,
                     int frequency)
    : name_(std::move(name)), data_(std::move(samples)), pcm16_(std::move(pcm16)), channels_(channels),
      frequency_(frequency),
      frames_(static_cast<long>((data_.size() + pcm16_.size()) / static_cast<std::size_t>(channels))) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
    // The channel test comes first, so the remainder is never taken by zero. An empty sample list
    // passes and gives a clip of 0 frames.
    if (channels < 1 || channels > 2 || frequency <= 0 || samples.size() % channels != 0) return nullptr;
    // The constructor is private, so std::make_shared cannot call it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), {}, channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::CreateSixteenBit(std::string name, std::vector<std::int16_t> samples,
                                                       int channels, int frequency) {
    if (channels < 1 || channels > 2 || frequency <= 0 || samples.size() % channels != 0) return nullptr;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}, std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::string name, const unsigned char* data,
                                                     std::size_t size, std::string* error) {
    // The length test also guarantees the four bytes that the header comparisons read.
    if (!data || size < 12) {
        SetError(error, "file too short to be a sound");
        return nullptr;
    }
    if (std::memcmp(data, "OggS", 4) == 0) return DecodeOgg(std::move(name), data, size, error);
    if (std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(std::move(name), data, size, error);
    SetError(error, "neither a WAV nor an OGG file");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
    // One read of the whole file: the music files are megabytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        SetError(error, "cannot open " + path);
        return nullptr;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        SetError(error, "cannot read " + path);
        return nullptr;
    }
    // Left uninitialised: the read fills it.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[static_cast<std::size_t>(size) + 1]);
    // The file was opened at its end so that tellg gave the size; reading has to start from the
    // beginning.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.get()), size)) {
        SetError(error, "cannot read " + path);
        return nullptr;
    }
    // Collected here first so that the path can be put in front of the decoder's reason.
    std::string reason;
    auto clip = LoadFromMemory(StemOf(path), bytes.get(), static_cast<std::size_t>(size), &reason);
    if (!clip) SetError(error, path + ": " + reason);
    return clip;
}

} // namespace engine
