/*
 * Synthesises clips a few per frame, copies them into Web Audio buffers and plays them by buffer
 * index. The C++ side keeps the clip names and the voices still waiting, while the page object
 * Module.tbAudio holds the context, the buffers and the sounding or paused voices. Open must
 * succeed before Pump adds clips. A voice request goes to the page when its clip is there, and
 * otherwise waits until Pump has made it.
 */
#include "platform/web/WebAudioOutput.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdint>
#include <span>

#include "platform/Log.h"
#include "platform/backend/SoundSynth.h"

namespace tb::web {

namespace {

// JavaScript inside: clang-format would split its arrows.
// clang-format off
// One context for the page. Voices are keyed by the engine's voice pointer; a paused voice
// remembers where it was, since a Web Audio source cannot be paused and restarted.
EM_JS(int, tb_audio_open, (), {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    let ctx;
    try {
        ctx = new Ctx();
    } catch (e) {
        return 0;
    }
    const a = {ctx : ctx, buffers : [], voices : new Map()};
    a.start = (clip, volume, loop, voice, offset) => {
        const source = ctx.createBufferSource();
        source.buffer = a.buffers[clip];
        source.loop = !!loop;
        const gain = ctx.createGain();
        gain.gain.value = volume;
        source.connect(gain).connect(ctx.destination);
        source.start(0, offset % source.buffer.duration);
        if (voice == 0) return;
        const v = {
            clip : clip,
            source : source,
            gain : gain,
            loop : loop,
            volume : volume,
            startedAt : ctx.currentTime - offset,
            pausedAt : -1
        };
        source.onended = () => {
            if (a.voices.get(voice) === v && !v.loop && v.pausedAt < 0) a.voices.delete(voice);
        };
        a.voices.set(voice, v);
    };
    Module.tbAudio = a;
    return ctx.sampleRate | 0;
});

// HEAPF32 is indexed in floats, so the byte address is divided by 4: 4096 becomes index 1024. The
// samples are copied, so the caller may free them afterwards. The push order gives each clip the
// index that names_ must match.
EM_JS(void, tb_audio_add, (const float* samples, int count, int rate), {
    const a = Module.tbAudio;
    const buffer = a.ctx.createBuffer(1, count, rate);
    buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    a.buffers.push(buffer);
});

EM_JS(void, tb_audio_close, (), {
    if (!Module.tbAudio) return;
    Module.tbAudio.ctx.close();
    Module.tbAudio = null;
});

EM_JS(void, tb_audio_state, (int wanted), {
    const a = Module.tbAudio;
    if (!a) return;
    // 0 suspend (page hidden), 1 resume, 2 unlock (first gesture; also plays one silent frame,
    // which older mobile browsers need before they let any sound out).
    if (wanted == 0) {
        // Remembered so that a gesture arriving while the page is hidden does not start the
        // context again; only state 1 clears it.
        a.hidden = true;
        a.ctx.suspend();
        return;
    }
    if (wanted == 1) a.hidden = false;
    if (a.hidden) return;
    if (wanted == 2 && !a.unlocked) {
        // The flag lives with the context, so a context made by a later Open plays its own silent
        // frame.
        a.unlocked = true;
        const s = a.ctx.createBufferSource();
        s.buffer = a.ctx.createBuffer(1, 1, a.ctx.sampleRate);
        s.connect(a.ctx.destination);
        s.start(0);
    }
    if (a.ctx.state != 'running') a.ctx.resume().catch(() => {});
});

EM_JS(void, tb_audio_play, (int clip, double volume, int loop, double voice), {
    const a = Module.tbAudio;
    if (a && a.buffers[clip]) a.start(clip, volume, loop, voice, 0);
});

EM_JS(void, tb_audio_voice, (double voice, int op, double volume), {
    const a = Module.tbAudio;
    const v = a && a.voices.get(voice);
    if (!v) return;
    if (op == 0) {  // stop
        // The ended event of this source comes later, when the key may already belong to a new
        // voice; the identity check in a.start keeps that one from being deleted.
        if (v.pausedAt < 0) v.source.stop();
        a.voices.delete(voice);
    } else if (op == 1) {  // volume
        // Stored as well as applied, since a resumed voice gets a new gain node that starts from
        // this value.
        v.volume = volume;
        v.gain.gain.value = volume;
    } else if (op == 2 && v.pausedAt < 0) {  // pause
        // The position counts from the voice's first start, across loops and earlier pauses. A
        // looping 2 s clip paused after 5 s stores 5, and a.start resumes it at 5 % 2 = 1 s.
        v.pausedAt = a.ctx.currentTime - v.startedAt;
        v.source.onended = null;
        v.source.stop();
    } else if (op == 3 && v.pausedAt >= 0) {  // resume
        const at = v.pausedAt;
        a.voices.delete(voice);
        // A one-shot voice already at its end is dropped here, as the modulo in a.start would
        // otherwise play it again from the beginning.
        if (v.loop || at < a.buffers[v.clip].duration) a.start(v.clip, v.volume, v.loop, voice, at);
    }
});
// clang-format on

double VoiceKey(const void* voice) {
    // A double holds whole numbers exactly up to 2^53, so a 32-bit address survives the trip. Key
    // 0 means an untracked sound in a.start, so a voice pointer must not be null.
    return static_cast<double>(reinterpret_cast<uintptr_t>(voice));
}

}  // namespace

WebAudioOutput::~WebAudioOutput() {
    Close();
}

bool WebAudioOutput::Open() {
    for (const backend::SynthClipInfo& info : backend::SynthesizedClips())
        AudioClip::SetLength(info.name, info.seconds);
    rate_ = tb_audio_open();
    if (rate_ <= 0) {
        Log::Info("AUDIO: this browser has no Web Audio; running silent");
        return false;
    }
    // A new context has no buffers, so synthesis begins again at the first clip.
    made_ = 0;
    synthesisMs_ = 0.0;
    synthesisFrames_ = 0;
    open_ = true;
    return true;
}

// The budget is checked after each clip, so a call can overrun by part of one: with 4 ms allowed
// and 3 ms per clip, it makes two and takes 6 ms.
void WebAudioOutput::Pump(double budgetMs) {
    const std::span<const backend::SynthClipInfo> clips = backend::SynthesizedClips();
    if (!open_ || made_ >= clips.size()) return;
    const double start = emscripten_get_now();
    do {
        const char* name = clips[made_++].name;
        const std::vector<float> samples = backend::SynthesizeClip(name, rate_);
        // A clip without samples gets neither buffer nor name, which keeps the two lists in step;
        // made_ has already moved past it.
        if (samples.empty()) continue;
        tb_audio_add(samples.data(), static_cast<int>(samples.size()), rate_);
        names_.emplace_back(name);
        // Comes after the buffer and the name are added, so that Find already knows the clip.
        waiting_.Start(*this, name);
    } while (made_ < clips.size() && emscripten_get_now() - start < budgetMs);
    synthesisMs_ += emscripten_get_now() - start;
    ++synthesisFrames_;
    if (made_ < clips.size()) return;
    waiting_.Clear();  // for clips there is no sound for
    Log::Info("AUDIO: %zu clips made in %.0f ms over %d frames", names_.size(), synthesisMs_,
              synthesisFrames_);
}

bool WebAudioOutput::Synthesising() const {
    return open_ && made_ < backend::SynthesizedClips().size();
}

void WebAudioOutput::Close() {
    if (!open_) return;
    tb_audio_close();
    names_.clear();
    waiting_.Clear();
    open_ = false;
}

void WebAudioOutput::Unlock() {
    tb_audio_state(2);
}

void WebAudioOutput::Suspend() {
    tb_audio_state(0);
}

void WebAudioOutput::Resume() {
    tb_audio_state(1);
}

// Gives -1 both for a clip not made yet and for one without sound; StartVoice tells them apart by
// made_.
int WebAudioOutput::Find(const AudioClip& clip) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == clip.name) return static_cast<int>(i);
    return -1;
}

void WebAudioOutput::PlayOneShot(const AudioClip& clip, float volume) {
    // A one-shot whose clip is not ready is dropped, not queued, so it cannot sound late.
    if (const int c = open_ ? Find(clip) : -1; c >= 0) tb_audio_play(c, volume, 0, 0.0);
}

void WebAudioOutput::StartVoice(const void* voice, const AudioClip& clip, float volume, bool loop) {
    if (!open_) return;
    // Clears the pointer's earlier sound or waiting entry, so one voice never plays twice.
    StopVoice(voice);
    if (const int c = Find(clip); c >= 0)
        tb_audio_play(c, volume, loop ? 1 : 0, VoiceKey(voice));
    else if (made_ < backend::SynthesizedClips().size())
        waiting_.Add(voice, clip.name, volume, loop);
}

void WebAudioOutput::StopVoice(const void* voice) {
    if (!open_) return;
    // The voice may be waiting or already on the page, so both are told; the page ignores keys it
    // does not know.
    waiting_.Remove(voice);
    tb_audio_voice(VoiceKey(voice), 0, 0.0);
}

void WebAudioOutput::SetVoiceVolume(const void* voice, float volume) {
    if (!open_) return;
    waiting_.SetVolume(voice, volume);
    tb_audio_voice(VoiceKey(voice), 1, volume);
}

void WebAudioOutput::SetVoicePaused(const void* voice, bool paused) {
    if (!open_) return;
    waiting_.SetPaused(voice, paused);
    tb_audio_voice(VoiceKey(voice), paused ? 2 : 3, 0.0);
}

}  // namespace tb::web
