// The window host's speaker: the PC speaker's square wave through SDL audio.
// Without an audio device every call does nothing.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace platform {

class Speaker {
public:
    // Opens the default audio device, quietly: audio libraries complain on
    // stderr where there is no sound card, which is normal here.
    void Open();
    void Close();

    // A square wave of `hz` from now on; 0 or less is silence.
    void Tone(int hz);
    // The console bell: a short tone over whatever sounds.
    void Bell();
    // Pauses the device once it only plays silence, so that it costs nothing.
    void PauseWhenSilent();
    bool playing() const { return playing_; }

private:
    void OpenDevice();
    void Start();
    static void Callback(void* self, Uint8* stream, int length);
    void Fill(int16_t* out, int count);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
    std::atomic<int> hz_{0};
    std::atomic<int> bell_samples_{0};
    std::atomic<bool> playing_{false};
    uint32_t phase_ = 0;
};

} // namespace platform
