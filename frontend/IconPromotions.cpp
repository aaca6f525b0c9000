/*
 * A coroutine waits, draws one index for both lists and starts itself again, so picture and link
 * key change together and the button opens the stored key.
 */
#include "frontend/IconPromotions.h"

#include "platform/Image.h"
#include "platform/Links.h"
#include "platform/Random.h"

namespace tb {

void IconPromotions::OnEnable() {
    icon_sprite->sprite = At(icons, 0);
    current_url = At(urls, 0);
    StartCoroutine(ChangeIcon(), "ChangeIcon");
}

Routine IconPromotions::ChangeIcon() {
    co_await WaitForSecondsRealtime{time_to_change};
    // Nothing excludes the icon on show, so it may be drawn again and stay for another interval.
    const int i = Random::Range(0, static_cast<int>(icons.size()));
    icon_sprite->sprite = At(icons, i);
    current_url = At(urls, i);
    StartCoroutine(ChangeIcon(), "ChangeIcon");
}

void IconPromotions::urls_btn_clicked() {
    Links::Open(current_url);
}

}  // namespace tb
