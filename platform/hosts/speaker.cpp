// The square-wave speaker on SDL audio. The audio thread fills the samples
// (Fill) from the tone and bell the program thread sets; the main thread
// keeps the device open only around sounds.
#include "platform/hosts/speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace platform {
namespace {

// Turns a tone, a bell and a stereo clip into 16-bit samples. Tone, Bell and PlayClip only store
// what is to sound and give whether Service must be called; Service opens, unpauses, pauses and
// closes the device, and SDL then calls Callback, which hands the buffer to Fill. The tone, the
// bell's countdown and the clip's flag are atomics, while the clip itself is guarded by
// clip_mutex_. Open comes first, since without it Service does nothing.
constexpr int kSampleRate = Speaker::kClipRate;
constexpr int kBellHz = 896;
constexpr int kBellMs = 250;
constexpr int16_t kAmplitude = 3000;

constexpr auto kKeepOpen = std::chrono::seconds(3); // of silence before the device closes

// Runs `f` with the standard error going nowhere.
template <class F>
void Quietly(F f) {
    // Flushed first, so that text already buffered still reaches the real stderr; if either
    // descriptor cannot be had, `f` runs with stderr unchanged.
    std::fflush(stderr);
    const int saved_stderr = dup(STDERR_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (saved_stderr >= 0 && null_fd >= 0)
        dup2(null_fd, STDERR_FILENO);
    f();
    if (saved_stderr >= 0 && null_fd >= 0)
        dup2(saved_stderr, STDERR_FILENO);
    if (null_fd >= 0)
        close(null_fd);
    if (saved_stderr >= 0)
        close(saved_stderr);
}

} // namespace

void Speaker::Open() {
    Quietly([&] { audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
}

void Speaker::OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Speaker::Callback;
    want.userdata = this;
    Quietly([&] { device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, 0); });
    // A failed open is remembered: Service then returns -1 at once and no later sound tries again.
    no_device_ = device_ == 0;
    playing_ = false;
}

void Speaker::Close() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    device_ = 0;
}

bool Speaker::Tone(int hz) {
    hz_ = hz > 0 ? hz : 0;
    return audio_ && !no_device_;
}

bool Speaker::PlayClip(std::vector<int16_t> samples) {
    {
        std::lock_guard lock(clip_mutex_);
        clip_ = std::move(samples);
        clip_at_ = 0;
        clip_playing_ = !clip_.empty();
    }
    return audio_ && !no_device_;
}

bool Speaker::Bell() {
    // 44100 * 250 / 1000 = 11025 frames, counted down in Fill; hz_ is left alone, so a tone
    // resumes after the bell.
    bell_samples_ = kSampleRate * kBellMs / 1000;
    return audio_ && !no_device_;
}

int Speaker::Service() {
    if (!audio_ || no_device_)
        return -1;
    const auto now = std::chrono::steady_clock::now();
    if (Sounding()) {
        if (device_ == 0)
            OpenDevice();
        if (device_ == 0)
            return -1;
        if (!playing_) {
            playing_ = true;
            SDL_PauseAudioDevice(device_, 0);
        }
        return 100; // to pause it soon after the sound ends
    }
    if (device_ == 0)
        return -1;
    if (playing_) {
        SDL_PauseAudioDevice(device_, 1);
        playing_ = false;
        silent_since_ = now;
    }
    if (now - silent_since_ >= kKeepOpen) {
        Close();
        return -1;
    }
    // The cast cuts fractions off, so 1 is added: with 0.4 ms left the answer is 1, not 0.
    return static_cast<int>(
               std::chrono::duration_cast<std::chrono::milliseconds>(kKeepOpen - (now - silent_since_)).count()) +
           1;
}

void Speaker::Callback(void* self, Uint8* stream, int length) {
    static_cast<Speaker*>(self)->Fill(reinterpret_cast<int16_t*>(stream), length / 4);
}

void Speaker::Fill(int16_t* out, int frames) {
    const int rate = have_.freq > 0 ? have_.freq : kSampleRate;
    for (int i = 0; i < frames; ++i) {
        int hz = hz_;
        if (bell_samples_ > 0) {
            hz = kBellHz;
            --bell_samples_;
        }
        int16_t tone = 0;
        if (hz != 0) {
            // The 32-bit phase wraps once a period and its top bit picks the half: 441 Hz at 44100
            // steps by a hundredth, a period of 100 frames. It is kept between buffers, so the
            // wave runs on unbroken.
            phase_ += static_cast<uint32_t>((static_cast<uint64_t>(hz) << 32) / static_cast<uint64_t>(rate));
            tone = (phase_ & 0x80000000u) ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        }
        out[2 * i] = tone;
        out[2 * i + 1] = tone;
    }
    if (!clip_playing_)
        return;
    std::lock_guard lock(clip_mutex_);
    // Left and right are taken together, so an odd last sample is left out; a sum of 3000 + 32000
    // is held at 32767.
    for (int i = 0; i < frames && clip_at_ + 1 < clip_.size(); ++i, clip_at_ += 2) {
        out[2 * i] = static_cast<int16_t>(std::clamp(out[2 * i] + clip_[clip_at_], -32768, 32767));
        out[2 * i + 1] = static_cast<int16_t>(std::clamp(out[2 * i + 1] + clip_[clip_at_ + 1], -32768, 32767));
    }
    if (clip_at_ + 1 >= clip_.size())
        clip_playing_ = false;
}

} // namespace platform
