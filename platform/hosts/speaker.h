// The window host's speaker: the PC speaker's square wave through SDL audio,
// and over it a clip of stereo samples made elsewhere (the sound of a curve,
// platform/access/curvesound.h).
// The audio device is open only while there is sound and a few seconds
// after, since an open device wakes the process for every buffer even when
// it plays silence. The program thread sets the tone; the main thread opens,
// pauses and closes the device (Service). Without an audio device every call
// does nothing.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class Speaker {
public:
    // Starts SDL's audio, quietly: audio libraries complain on stderr where
    // there is no sound card, which is normal here.
    void Open();
    void Close();

    // A square wave of `hz` from now on; 0 or less is silence. Gives whether
    // the main thread must Service the speaker for it.
    bool Tone(int hz);
    // The console bell: a short tone over whatever sounds.
    bool Bell();
    // Plays 16-bit stereo samples (left, right) at kClipRate once, over the
    // tone, in place of a clip still playing. Gives what Tone gives.
    static constexpr int kClipRate = 44100;
    bool PlayClip(std::vector<int16_t> samples);
    // On the main thread: opens the device for a sound, pauses it once it
    // only plays silence and closes it when that has lasted a while. Gives
    // the milliseconds until it wants to be called again, -1 for never.
    int Service();

private:
    bool Sounding() const { return hz_ > 0 || bell_samples_ > 0 || clip_playing_; }
    void OpenDevice();
    static void Callback(void* self, Uint8* stream, int length);
    void Fill(int16_t* out, int frames);

    bool audio_ = false;     // SDL's audio started
    bool no_device_ = false; // opening the device failed: no sound in this run
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec have_{};
    bool playing_ = false;
    std::chrono::steady_clock::time_point silent_since_{};
    std::atomic<int> hz_{0};
    std::atomic<int> bell_samples_{0};
    uint32_t phase_ = 0;
    std::mutex clip_mutex_; // the clip, between the program's and the audio thread
    std::vector<int16_t> clip_;
    size_t clip_at_ = 0;
    std::atomic<bool> clip_playing_{false};
};

} // namespace platform
