/*
 * Dresses the arena at scene start by copying main textures between materials, as two random draws
 * decide. Only crowd1, crowd2 and ring1 are written. An empty slot throws only when the draw needs
 * it.
 */
#include "state/CrowdAndRingTexture.h"

#include <string>

#include "platform/Material.h"
#include "platform/Random.h"

namespace tb {

namespace {

// A material slot left empty in the scene stops the draw like any missing object.
Material& Expect(Material* m, const char* field) {
    if (!m) throw MissingReference(std::string("CrowdAndRingTexture: no material in ") + field);
    return *m;
}

}  // namespace

void CrowdAndRingTexture::Start() {
    const int a = Random::Range(0, 2);
    const int b = Random::Range(0, 3);

    // The crowd textures change as a pair: 0 lends crowd3 and crowd4, 1 lends crowd5 and crowd6.
    if (a == 0) {
        Expect(crowd1, "crowd1").mainTexture = Expect(crowd3, "crowd3").mainTexture;
        Expect(crowd2, "crowd2").mainTexture = Expect(crowd4, "crowd4").mainTexture;
    } else if (a == 1) {
        Expect(crowd1, "crowd1").mainTexture = Expect(crowd5, "crowd5").mainTexture;
        Expect(crowd2, "crowd2").mainTexture = Expect(crowd6, "crowd6").mainTexture;
    }

    Material* source = b == 0 ? ring2 : b == 1 ? ring3 : ring4;
    Expect(ring1, "ring1").mainTexture = Expect(source, "ring2..ring4").mainTexture;
}

}  // namespace tb
