#pragma once
// The browser build's mixer: the synthesised clips played through Web Audio. Browsers start an
// audio context suspended until the page is touched; Unlock runs inside the first touch, click
// or key press. Hidden pages are suspended (Suspend / Resume). The clips are made a few each
// frame (Pump), so the first frames do not wait for them; a voice asked for before its clip
// is there starts once it is.
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/backend/WaitingVoices.h"

namespace tb::web {

class WebAudioOutput : public AudioSink {
  public:
    WebAudioOutput() = default;
    ~WebAudioOutput() override;
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    // Makes the audio context; false (after one log line) when the browser has no Web Audio.
    // Clip lengths are set either way so game timing does not depend on sound.
    bool Open();
    void Close();
    // Runs once per frame: synthesises clips until `budgetMs` is spent (one at the least) and
    // starts the voices waiting for them.
    void Pump(double budgetMs);
    // Clips are still being made (the frames are slower for it).
    bool Synthesising() const;
    // Runs inside a user gesture (the browsers' rule for starting sound).
    static void Unlock();
    static void Suspend();
    static void Resume();

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void StartVoice(const void* voice, const AudioClip& clip, float volume, bool loop) override;
    void StopVoice(const void* voice) override;
    void SetVoiceVolume(const void* voice, float volume) override;
    void SetVoicePaused(const void* voice, bool paused) override;

  private:
    // Index of the clip in the page's buffer list, -1 when not synthesised.
    int Find(const AudioClip& clip) const;

    bool open_ = false;
    int rate_ = 0;
    size_t made_ = 0;           // clips synthesised so far, in SynthesizedClips' order
    double synthesisMs_ = 0.0;  // spent on it so far
    int synthesisFrames_ = 0;
    std::vector<std::string> names_;  // of the page's buffers, in their order
    backend::WaitingVoices waiting_;
};

}  // namespace tb::web
