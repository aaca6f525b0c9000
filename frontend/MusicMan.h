#pragma once
// Background music picked at random: one clip of the list, drawn when the object becomes
// active and played on the object's own audio source.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

struct AudioClip;
class AudioSource;

class MusicMan : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    std::vector<const AudioClip*> MusicList;

    // Runs when the object becomes active: takes the own audio source, draws the clip.
    void OnEnable() override;
    // Runs once after that: sets the drawn clip and plays it.
    void Start() override;
    const char* TypeName() const override { return "MusicMan"; }

    int ChosenIndex() const { return ID; }

  private:
    Ref<AudioSource> AS;
    int ID = 0;
};

}  // namespace tb
