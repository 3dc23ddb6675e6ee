// The square-wave speaker on SDL audio. The audio thread fills the samples
// (Fill) from the tone and bell the program thread sets.
#include "platform/hosts/speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBellHz = 896;
constexpr int kBellMs = 250;
constexpr int16_t kAmplitude = 3000;

} // namespace

void Speaker::Open() {
    std::fflush(stderr);
    const int saved_stderr = dup(STDERR_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY);
    if (saved_stderr >= 0 && null_fd >= 0)
        dup2(null_fd, STDERR_FILENO);
    OpenDevice();
    if (saved_stderr >= 0 && null_fd >= 0)
        dup2(saved_stderr, STDERR_FILENO);
    if (null_fd >= 0)
        close(null_fd);
    if (saved_stderr >= 0)
        close(saved_stderr);
}

void Speaker::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &Speaker::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have_, 0);
}

void Speaker::Close() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void Speaker::Tone(int hz) {
    hz_ = hz > 0 ? hz : 0;
    if (hz_ > 0)
        Start();
}

void Speaker::Bell() {
    bell_samples_ = kSampleRate * kBellMs / 1000;
    Start();
}

void Speaker::PauseWhenSilent() {
    if (device_ != 0 && playing_ && hz_ == 0 && bell_samples_ <= 0) {
        SDL_PauseAudioDevice(device_, 1);
        playing_ = false;
    }
}

void Speaker::Start() {
    if (device_ != 0 && !playing_) {
        playing_ = true;
        SDL_PauseAudioDevice(device_, 0);
    }
}

void Speaker::Callback(void* self, Uint8* stream, int length) {
    static_cast<Speaker*>(self)->Fill(reinterpret_cast<int16_t*>(stream), length / 2);
}

void Speaker::Fill(int16_t* out, int count) {
    const int rate = have_.freq > 0 ? have_.freq : kSampleRate;
    for (int i = 0; i < count; ++i) {
        int hz = hz_;
        if (bell_samples_ > 0) {
            hz = kBellHz;
            --bell_samples_;
        }
        if (hz == 0) {
            out[i] = 0;
            continue;
        }
        phase_ += static_cast<uint32_t>((static_cast<uint64_t>(hz) << 32) / static_cast<uint64_t>(rate));
        out[i] = (phase_ & 0x80000000u) ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    }
}

} // namespace platform
