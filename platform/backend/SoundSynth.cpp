/*
 * Computes the game's sounds as mono float samples at a requested rate, without any recorded
 * audio. SynthesizeClip finds the name in kClips, allocates a zeroed buffer of the listed length
 * and picks a recipe by name. Impact, Swing, CrowdNoise and Voice overwrite the buffer, while
 * Bell, Note and the drums add to it, which is how Music layers its parts. Oscillators take their
 * phase in cycles, not radians. Noise and filter state lives inside each call and the seeds are
 * fixed, so calls share nothing that changes and repeat exactly.
 */
#include "platform/backend/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tb::backend {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Name, length in seconds and whether the clip loops. The music lengths must equal bars * 4 * 60 /
// bpm of the songs in SynthesizeClip, or the loop would jump: 8 bars at 110 bpm are 32 beats,
// 17.4545 s.
constexpr SynthClipInfo kClips[] = {
    {"punch_hit", 0.22f, false},
    {"kick_hit", 0.3f, false},
    {"hit", 0.22f, false},
    {"boom", 0.9f, false},
    {"swish", 0.28f, false},
    {"swash", 0.32f, false},
    {"block", 0.16f, false},
    {"bell", 2.6f, false},
    {"crowd", 6.0f, true},
    {"cheer", 2.5f, false},
    {"pain1", 0.42f, false},
    {"pain2", 0.5f, false},
    {"pain3", 0.6f, false},
    {"getup", 0.55f, false},
    {"click", 0.06f, false},
    {"coin", 0.38f, false},
    {"fail", 1.3f, false},
    {"win", 1.6f, false},
    {"countdown", 0.25f, false},
    {"menu_music", 17.4545f, true},
    {"bout_music", 13.7143f, true},
    // More menu loops, for a screen that picks one at random.
    {"menu_music_2", 20.0f, true},
    {"menu_music_3", 15.4839f, true},
};

// Deterministic noise: every run sounds the same.
struct Noise {
    uint32_t state;
    // Xorshift stays at zero forever once its state is zero; the added 1 gives seed 0 a usable
    // state.
    explicit Noise(uint32_t seed) : state(seed * 2654435761U + 1U) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits run from 0 to 16777215, which the division and the subtraction map to
        // about -1 to 1.
        return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
    }
};

struct OnePole {
    float z = 0.0f;
    float LowPass(float x, float cutoff, float rate) {
        // The share of the remaining distance covered per sample: a 2500 Hz cutoff at 44100 Hz
        // gives about 0.30. Computing it on each call lets the cutoff vary without disturbing z.
        const float a = 1.0f - std::exp(-kTwoPi * cutoff / rate);
        z += (x - z) * a;
        return z;
    }
};

// Band-pass biquad (constant peak gain), retuned per sample for sweeps.
struct BandPass {
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float Run(float x, float freq, float q, float rate) {
        // Keeping the frequency between 20 Hz and 0.45 of the rate holds w below pi, so alpha
        // stays positive for a positive q and the filter stays stable.
        const float w = kTwoPi * std::clamp(freq, 20.0f, rate * 0.45f) / rate;
        const float alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        const float b0 = alpha / a0, b2 = -alpha / a0;
        // Dividing the coefficients by a0 gives a gain of one at the centre frequency. The x1 term
        // is absent because its coefficient is zero in this kind of band-pass.
        const float a1 = -2.0f * std::cos(w) / a0, a2 = (1.0f - alpha) / a0;
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The three wave shapes repeat for each whole unit of phase and span -1 to 1. Saw rises through 0
// at phase 0, Square starts high, and Tri starts at -1 and peaks at phase 0.5.
float Saw(float phase) {
    return 2.0f * (phase - std::floor(phase + 0.5f));
}
float Square(float phase) {
    return phase - std::floor(phase) < 0.5f ? 1.0f : -1.0f;
}
float Tri(float phase) {
    return 4.0f * std::abs(phase - std::floor(phase + 0.5f)) - 1.0f;
}
// Equal temperament around note 69 at 440 Hz: 12 semitones double the frequency, so 81 is 880 Hz
// and 57 is 220 Hz.
float NoteHz(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

using Buffer = std::vector<float>;

size_t Samples(float seconds, int rate) {
    return static_cast<size_t>(seconds * static_cast<float>(rate));
}

// Adds `v` at sample i; looping buffers wrap so tails run into the start.
void Add(Buffer& b, size_t i, float v, bool wrap) {
    // Without wrap, a sample past the end is dropped. With it, index 1005 in a buffer of 1000
    // lands on 5; the empty test avoids a modulo by zero.
    if (i < b.size())
        b[i] += v;
    else if (wrap && !b.empty())
        b[i % b.size()] += v;
}

// A thump with a falling pitch plus a burst of filtered noise: punches, kicks, blocks.
void Impact(Buffer& b, int rate, float startHz, float endHz, float body, float noise,
            float noiseCutoff, float decay, uint32_t seed) {
    Noise n(seed);
    OnePole lp;
    float phase = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float hz = endHz + (startHz - endHz) * std::exp(-t * 30.0f);
        // The phase is accumulated because the pitch moves; multiplying the current pitch by t
        // would bend it wrongly. With 180 falling to 70 Hz, about 75 Hz is reached after 0.1 s.
        phase += hz / static_cast<float>(rate);
        const float env = std::exp(-t * decay);
        const float thump = std::sin(kTwoPi * phase) * env * body;
        const float crack = lp.LowPass(n.Next(), noiseCutoff, static_cast<float>(rate)) *
                            std::exp(-t * decay * 2.5f) * noise;
        // The noise dies 2.5 times as fast as the thump, leaving a sharp start and a low tail.
        // tanh rounds off peaks, so the sum stays within -1 to 1.
        b[i] = std::tanh((thump + crack) * 1.4f);
    }
}

// Air rushing past: band-passed noise swept in frequency under a smooth swell.
void Swing(Buffer& b, int rate, float fromHz, float toHz, uint32_t seed) {
    Noise n(seed);
    BandPass bp;
    const float length = static_cast<float>(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        const float u = static_cast<float>(i) / length;
        const float env = std::pow(std::sin(std::numbers::pi_v<float> * u), 2.0f);
        // A geometric sweep, even in pitch rather than in hertz: from 700 to 2600 Hz, the halfway
        // point is about 1349 Hz. Both ends must be above zero.
        const float hz = fromHz * std::pow(toHz / fromHz, u);
        b[i] = bp.Run(n.Next(), hz, 2.5f, static_cast<float>(rate)) * env * 2.2f;
    }
}

// A boxing bell: inharmonic partials, struck `strikes` times.
void Bell(Buffer& b, int rate, int strikes) {
    const float partials[][2] = {{1.0f, 1.0f}, {2.76f, 0.6f}, {5.4f, 0.35f}, {8.93f, 0.2f}};
    const float base = 820.0f;
    for (int s = 0; s < strikes; ++s) {
        // Strikes begin 0.32 s apart and are summed, so earlier ones ring on beneath later ones. A
        // strike that would start past the end adds nothing.
        const size_t start = Samples(0.32f * static_cast<float>(s), rate);
        for (size_t i = start; i < b.size(); ++i) {
            const float t = static_cast<float>(i - start) / static_cast<float>(rate);
            float v = 0.0f;
            // Higher partials fade faster: the decay rate is 2.2 for the first and about 7 for the
            // last, so the ring mellows with time.
            for (const auto& p : partials)
                v +=
                    std::sin(kTwoPi * base * p[0] * t) * p[1] * std::exp(-t * (1.6f + p[0] * 0.6f));
            v *= std::min(1.0f, t * 2000.0f);  // no click at the strike
            b[i] += v * 0.32f;
        }
    }
}

// Many voices far away: low-passed noise with slow swells; the end fades into the start.
void CrowdNoise(Buffer& b, int rate, float intensity, uint32_t seed) {
    Noise n(seed);
    OnePole lp1, lp2;
    BandPass vowel;
    const float r = static_cast<float>(rate);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / r;
        // Two sines of different speed move the level between 0.4 and 1.0. The slow one takes 3 s,
        // so it fits twice into the 6 s crowd loop.
        const float swell =
            0.7f + 0.2f * std::sin(kTwoPi * t / 3.0f) + 0.1f * std::sin(kTwoPi * t * 1.7f + 1.0f);
        const float x = n.Next();
        const float low = lp2.LowPass(lp1.LowPass(x, 900.0f, r), 1400.0f, r);
        const float murmur = vowel.Run(x, 500.0f + 200.0f * std::sin(kTwoPi * t * 0.9f), 1.5f, r);
        b[i] = (low * 1.6f + murmur * 0.5f) * swell * intensity;
    }
}

// `b` runs on past `loopLength`; the overhang is cross-faded into the start, so the sample
// after the last one continues where the first one begins.
void MakeLoopSeamless(Buffer& b, size_t loopLength) {
    if (b.size() <= loopLength) return;
    const size_t fade = b.size() - loopLength;
    for (size_t i = 0; i < fade; ++i) {
        // At i = 0 the result is wholly b[loopLength], the sample that naturally follows the last
        // one kept. The weight then shifts to the original start, which has taken over by the end
        // of the fade.
        const float u = static_cast<float>(i) / static_cast<float>(fade);
        b[i] = b[i] * u + b[loopLength + i] * (1.0f - u);
    }
    b.resize(loopLength);
}

// A voiced grunt: a buzzing source through two vowel formants, pitch falling.
void Voice(Buffer& b, int rate, float pitch, float fall, float f1, float f2, uint32_t seed) {
    Noise n(seed);
    BandPass a, c;
    float phase = 0.0f;
    const float r = static_cast<float>(rate);
    const float length = static_cast<float>(b.size()) / r;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / r;
        const float u = t / length;
        // The pitch glides to pitch * (1 - fall) with a 2% wobble at 6 Hz: 150 Hz with a fall of
        // 0.35 ends near 97.5 Hz. A negative fall makes it rise, as "getup" does from 105 to about
        // 131 Hz.
        const float hz = pitch * (1.0f - fall * u) * (1.0f + 0.02f * std::sin(kTwoPi * 6.0f * t));
        phase += hz / r;
        const float src = Saw(phase) * 0.8f + n.Next() * 0.25f;
        // Fades in over about 33 ms and reaches zero towards the end. u stays below 1, which
        // matters because a fractional power of a negative number is NaN.
        const float env = std::min(1.0f, t * 30.0f) * std::pow(1.0f - u, 1.5f);
        const float v = a.Run(src, f1, 4.0f, r) * 1.2f + c.Run(src, f2, 5.0f, r) * 0.7f;
        b[i] = std::tanh(v * env * 3.0f) * 0.8f;
    }
}

// Plucked square-ish notes for the interface jingles.
void Note(Buffer& b, int rate, float at, float seconds, int midi, float volume, bool wrap,
          int shape = 0) {
    const size_t start = Samples(at, rate), count = Samples(seconds, rate);
    const float hz = NoteHz(midi);
    const float r = static_cast<float>(rate);
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / r;
        const float phase = hz * t;
        float v = 0.0f;
        switch (shape) {
            case 0:
                v = Square(phase) * 0.5f + Tri(phase) * 0.5f;
                break;
            case 1:
                v = Tri(phase);
                break;
            default:
                v = Saw(phase) * 0.7f;
                break;
        }
        // A 2.5 ms attack and a 5 ms release prevent clicks at the note's edges. The decay between
        // them scales with the length, so long and short notes alike fall to about 2% by their
        // end.
        const float env = std::min(1.0f, t * 400.0f) * std::exp(-t * 4.0f / seconds) *
                          std::min(1.0f, (seconds - t) * 200.0f);
        Add(b, start + i, v * env * volume, wrap);
    }
}

void Kick(Buffer& b, int rate, float at, float volume, bool wrap) {
    const size_t start = Samples(at, rate), count = Samples(0.25f, rate);
    float phase = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // Drops from 160 Hz towards 50 Hz within a few hundredths of a second; that quick fall
        // gives the drum its knock.
        phase += (50.0f + 110.0f * std::exp(-t * 35.0f)) / static_cast<float>(rate);
        Add(b, start + i, std::sin(kTwoPi * phase) * std::exp(-t * 14.0f) * volume, wrap);
    }
}

void Snare(Buffer& b, int rate, float at, float volume, bool wrap, uint32_t seed) {
    const size_t start = Samples(at, rate), count = Samples(0.2f, rate);
    Noise n(seed);
    OnePole lp;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float x = n.Next();
        // Subtracting the low-passed signal leaves what lies above the cutoff, a cheap high-pass.
        // The 190 Hz tone added below supplies the drum's body and fades sooner than the noise.
        const float hp = x - lp.LowPass(x, 1500.0f, static_cast<float>(rate));
        const float tone = std::sin(kTwoPi * 190.0f * t) * std::exp(-t * 30.0f);
        Add(b, start + i, (hp * std::exp(-t * 22.0f) + tone * 0.5f) * volume, wrap);
    }
}

void Hat(Buffer& b, int rate, float at, float volume, bool wrap, uint32_t seed) {
    const size_t start = Samples(at, rate), count = Samples(0.05f, rate);
    Noise n(seed);
    OnePole lp;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float x = n.Next();
        const float hp = x - lp.LowPass(x, 6000.0f, static_cast<float>(rate));
        Add(b, start + i, hp * std::exp(-t * 80.0f) * volume, wrap);
    }
}

// A loop of `bars` bars of four beats over a chord progression (root notes, minor flags).
struct Song {
    float bpm;
    int bars;
    std::vector<std::pair<int, bool>> chords;  // one per bar, cycled
    bool driving;                              // eighth-note bass and busier drums
};

void Music(Buffer& b, int rate, const Song& song) {
    const float beat = 60.0f / song.bpm;
    const bool wrap = true;
    // Counts up with each snare and hat, so neighbouring hits differ in their noise while the
    // whole song still comes out the same on each run.
    uint32_t seed = 99;
    for (int bar = 0; bar < song.bars; ++bar) {
        // The chord list must not be empty, since its size is the divisor. Four chords over eight
        // bars are played through twice.
        const auto [root, minor] = song.chords[static_cast<size_t>(bar) % song.chords.size()];
        const int third = minor ? 3 : 4;
        const float barStart = static_cast<float>(bar * 4) * beat;
        // Bass.
        const int steps = song.driving ? 8 : 4;
        for (int s = 0; s < steps; ++s) {
            const float at = barStart + static_cast<float>(s) * beat * 4.0f / steps;
            // The bass sits two octaves below the root. In driving songs the fourth and eighth
            // steps jump up a fifth: root 57 gives 33, and 40 on those steps.
            const int note = root - 24 + ((song.driving && s % 4 == 3) ? 7 : 0);
            Note(b, rate, at, beat * 4.0f / steps * 0.95f, note, 0.22f, wrap, 2);
        }
        // Arpeggio over the chord.
        const int arp[4] = {0, third, 7, 12};
        for (int s = 0; s < 8; ++s) {
            const float at = barStart + static_cast<float>(s) * beat * 0.5f;
            // Adding the bar number starts the pattern one chord tone later in each bar: bar 0
            // begins on the root, bar 1 on the third, bar 2 on the fifth.
            const int note = root + arp[(s + bar) % 4];
            Note(b, rate, at, beat * 0.45f, note, song.driving ? 0.07f : 0.09f, wrap, 1);
        }
        // Pad: the chord held softly.
        for (int n : {0, third, 7})
            Note(b, rate, barStart, beat * 4.0f, root - 12 + n, 0.05f, wrap, 1);
        // Drums.
        for (int s = 0; s < 4; ++s) {
            const float at = barStart + static_cast<float>(s) * beat;
            if (song.driving || s % 2 == 0) Kick(b, rate, at, 0.5f, wrap);
            if (s % 2 == 1) Snare(b, rate, at, song.driving ? 0.28f : 0.18f, wrap, seed++);
            Hat(b, rate, at + beat * 0.5f, 0.12f, wrap, seed++);
            if (song.driving) Hat(b, rate, at, 0.07f, wrap, seed++);
        }
    }
    // Limiting has to come last, because later bars still wrap their tails into the start of the
    // buffer. It bounds the sum of all the parts to within 0.8.
    for (float& v : b)
        v = std::tanh(v * 1.2f) * 0.8f;
}

}  // namespace

std::span<const SynthClipInfo> SynthesizedClips() {
    return kClips;
}

// Returns an empty vector for a name not in kClips or a rate of zero or less. A name listed there
// but given no branch below would yield silence of the listed length.
std::vector<float> SynthesizeClip(std::string_view name, int rate) {
    const SynthClipInfo* info = nullptr;
    for (const auto& c : kClips)
        if (name == c.name) info = &c;
    if (info == nullptr || rate <= 0) return {};
    Buffer b(Samples(info->seconds, rate), 0.0f);
    if (name == "punch_hit" || name == "hit") {
        Impact(b, rate, 180.0f, 70.0f, 0.9f, 0.8f, 2500.0f, 22.0f, 1);
    } else if (name == "kick_hit") {
        Impact(b, rate, 140.0f, 50.0f, 1.0f, 0.7f, 1800.0f, 16.0f, 2);
    } else if (name == "boom") {
        Impact(b, rate, 110.0f, 38.0f, 1.0f, 0.9f, 1200.0f, 5.0f, 3);
    } else if (name == "block") {
        Impact(b, rate, 320.0f, 180.0f, 0.6f, 0.5f, 4000.0f, 35.0f, 4);
    } else if (name == "swish") {
        Swing(b, rate, 700.0f, 2600.0f, 5);
    } else if (name == "swash") {
        Swing(b, rate, 2200.0f, 600.0f, 6);
    } else if (name == "bell") {
        Bell(b, rate, 3);
    } else if (name == "crowd") {
        const size_t loopLength = b.size();
        // Half a second extra is generated as material for the cross-fade, which then cuts the
        // buffer back to the listed length.
        b.insert(b.end(), Samples(0.5f, rate), 0.0f);
        CrowdNoise(b, rate, 0.35f, 7);
        MakeLoopSeamless(b, loopLength);
    } else if (name == "cheer") {
        CrowdNoise(b, rate, 0.6f, 8);
        for (size_t i = 0; i < b.size(); ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(b.size());
            // Swells during the first eighth of the clip, peaks at 0.875 and then falls in a
            // straight line towards zero.
            b[i] *= std::min(1.0f, u * 8.0f) * (1.0f - u);
        }
    } else if (name == "pain1") {
        Voice(b, rate, 150.0f, 0.35f, 650.0f, 1100.0f, 9);
    } else if (name == "pain2") {
        Voice(b, rate, 125.0f, 0.3f, 550.0f, 950.0f, 10);
    } else if (name == "pain3") {
        Voice(b, rate, 170.0f, 0.45f, 750.0f, 1250.0f, 11);
    } else if (name == "getup") {
        Voice(b, rate, 105.0f, -0.25f, 500.0f, 900.0f, 12);
    } else if (name == "click") {
        Note(b, rate, 0.0f, info->seconds, 88, 0.4f, false, 1);
    } else if (name == "countdown") {
        Note(b, rate, 0.0f, info->seconds, 81, 0.45f, false, 0);
    } else if (name == "coin") {
        Note(b, rate, 0.0f, 0.09f, 83, 0.35f, false);
        // Starts 0.01 s before the first note ends, so the two join without a gap, and finishes
        // exactly at the clip's 0.38 s.
        Note(b, rate, 0.08f, 0.3f, 88, 0.35f, false);
    } else if (name == "fail") {
        Note(b, rate, 0.0f, 0.35f, 67, 0.35f, false, 2);
        Note(b, rate, 0.35f, 0.35f, 63, 0.35f, false, 2);
        Note(b, rate, 0.7f, 0.6f, 60, 0.35f, false, 2);
    } else if (name == "win") {
        const int notes[] = {60, 64, 67, 72};
        for (int i = 0; i < 4; ++i)
            Note(b, rate, 0.12f * static_cast<float>(i), i == 3 ? 1.2f : 0.14f, notes[i], 0.3f,
                 false);
        // Sounds together with the last of the four rising notes, which also starts at 0.36 s, and
        // adds a softer third above it. Both end at 1.56 s, inside the clip's 1.6 s.
        Note(b, rate, 0.36f, 1.2f, 76, 0.2f, false, 1);
    } else if (name == "menu_music") {
        Music(b, rate, Song{110.0f, 8, {{60, false}, {67, false}, {69, true}, {65, false}}, false});
    } else if (name == "menu_music_2") {
        Music(b, rate, Song{96.0f, 8, {{57, true}, {53, false}, {60, false}, {55, false}}, false});
    } else if (name == "menu_music_3") {
        Music(b, rate, Song{124.0f, 8, {{64, true}, {60, false}, {55, false}, {62, false}}, false});
    } else if (name == "bout_music") {
        // The one song with driving set: bass in eighth notes, a kick on each beat and a second
        // hat per beat.
        Music(b, rate, Song{140.0f, 8, {{57, true}, {53, false}, {55, false}, {52, false}}, true});
    }
    return b;
}

}  // namespace tb::backend
