#pragma once
// Faces for portrait sprites: a sprite name registered here is drawn as that wrestler's head
// and shoulders in the wrestler's own colours, instead of a silhouette with initials.
//
//   Portraits::Register("Blaze", {.skin = ..., .hair = ..., .outfit = ..., .hairStyle = 2});
#include <string>
#include <string_view>

#include "platform/Color.h"

namespace tb {

// Hair styles a portrait can draw.
enum class HairStyle { Cap, Mohawk, Long, Bald, Bearded };

struct PortraitLook {
    Color skin = Color::Rgb(224, 172, 130);
    Color hair = Color::Rgb(40, 25, 15);
    Color outfit = Color::Rgb(200, 30, 40);  // the backdrop behind the face
    HairStyle hairStyle = HairStyle::Cap;
};

struct Portraits {
    // Registers (or replaces) the look of a sprite name.
    static void Register(std::string sprite, const PortraitLook& look);
    // The look of a sprite name, or nullptr when none is registered.
    static const PortraitLook* Find(std::string_view sprite);
};

}  // namespace tb
