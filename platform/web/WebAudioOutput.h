#pragma once
// The browser build's mixer: the synthesised clips played through Web Audio. Browsers start an
// audio context suspended until the page is touched; Unlock runs inside the first touch, click
// or key press. Hidden pages are suspended (Suspend / Resume).
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace tb::web {

class WebAudioOutput : public AudioSink {
  public:
    WebAudioOutput() = default;
    ~WebAudioOutput() override;
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    // Makes the audio context and every clip; false (after one log line) when the browser has
    // no Web Audio. Clip lengths are set either way so game timing does not depend on sound.
    bool Open();
    void Close();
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
    std::vector<std::string> names_;
};

}  // namespace tb::web
