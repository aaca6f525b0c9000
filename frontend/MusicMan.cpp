/*
 * OnEnable must come before Start, which uses the audio source and index it stores.
 */
#include "frontend/MusicMan.h"

#include "platform/Audio.h"
#include "platform/Random.h"

namespace tb {

void MusicMan::OnEnable() {
    AS = GetComponent<AudioSource>();
    ID = Random::Range(0, static_cast<int>(MusicList.size()));
}

void MusicMan::Start() {
    AS->clip = At(MusicList, ID);
    AS->Play();
}

}  // namespace tb
