// Fighter sounds raised by animation events, each behind its own switch.
#include <string>

#include "bout/AudioControl.h"
#include "platform/Audio.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Only the name is filled in, as the sounds are chosen by the event's name alone.
AnimationEvent Event(const char* name) {
    AnimationEvent e;
    e.name = name;
    return e;
}

// The log is shared by all tests in the process, so it is emptied before each one. The wrestler
// stands away from the origin so that a sound played at a default position would be noticed. Each
// clip has its own name, which lets the log tell them apart.
class AudioControlTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioLog::Clear();
        GameObject* wrestler = Make({.name = "Wrestler", .position = {1.0f, 0.0f, 2.0f}});
        audio = wrestler->AddComponent<AudioControl>();
        audio->getupSFX = AudioClip::Get("getup");
        audio->swishSFX = AudioClip::Get("swish");
        audio->swashSFX = AudioClip::Get("swash");
        audio->pain1 = AudioClip::Get("pain1");
        audio->pain2 = AudioClip::Get("pain2");
        audio->pain3 = AudioClip::Get("pain3");
        Frames(1);
    }

    AudioControl* audio = nullptr;
};

// The toggle is a pointer to member, so one loop can flip a different switch for each row. Swings
// and getting up play at 0.8, pain at full volume.
TEST_F(AudioControlTest, EachEventPlaysItsClipAtTheWrestlerOnlyWhileItsSwitchIsOn) {
    struct Case {
        const char* event;
        const char* clip;
        float volume;
        bool AudioControl::*toggle;
    };
    const Case cases[] = {
        {"SwishSFX", "swish", 0.8f, &AudioControl::WeaponSounds},
        {"SwashSFX", "swash", 0.8f, &AudioControl::WeaponSounds},
        {"GetUpSFX", "getup", 0.8f, &AudioControl::MovementSounds},
        {"PainSFX1", "pain1", 1.0f, &AudioControl::PainSounds},
        {"PainSFX2", "pain2", 1.0f, &AudioControl::PainSounds},
        {"PainSFX3", "pain3", 1.0f, &AudioControl::PainSounds},
    };
    for (const Case& c : cases) {
        // All switches go on first and then only the row's own goes off, so the silence must come
        // from that one.
        audio->WeaponSounds = audio->MovementSounds = audio->PainSounds = true;
        AudioLog::Clear();
        audio->*c.toggle = false;
        // The event still counts as delivered when its sound is switched off; only the clip is
        // left out.
        EXPECT_TRUE(audio->DeliverAnimationEvent(Event(c.event)));
        EXPECT_EQ(AudioLog::Count(c.clip), 0) << c.event << " while switched off";

        audio->*c.toggle = true;
        audio->DeliverAnimationEvent(Event(c.event));
        // Exactly one entry means no other clip sounded along with it, and it makes reading the
        // last entry below valid.
        ASSERT_EQ(AudioLog::Entries().size(), 1u) << c.event;
        const AudioPlay& play = AudioLog::Entries().back();
        EXPECT_EQ(play.clip, c.clip);
        EXPECT_FLOAT_EQ(play.volume, c.volume) << c.event;
        EXPECT_EQ(play.position, Vector3(1.0f, 0.0f, 2.0f)) << c.event;
    }
}

// One switch silences all three pain clips. The other two switches are not touched here, so the
// test also relies on their being on by default.
TEST_F(AudioControlTest, PainSwitchOffLeavesSwingAndGetUpSounds) {
    audio->PainSounds = false;
    for (const char* e : {"PainSFX1", "PainSFX2", "PainSFX3", "SwishSFX", "GetUpSFX"})
        audio->DeliverAnimationEvent(Event(e));
    EXPECT_EQ(AudioLog::Count("swish"), 1);
    EXPECT_EQ(AudioLog::Count("getup"), 1);
    EXPECT_EQ(AudioLog::Count("pain1") + AudioLog::Count("pain2") + AudioLog::Count("pain3"), 0);
}

}  // namespace
}  // namespace tb::test
