#pragma once
// A cross-promotion icon that changes every few seconds of real time; a press opens the page
// of the icon on show.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace tb {

class Image;

class IconPromotions : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    float time_to_change = 4.0f;  // seconds of real time between changes
    Ref<Image> icon_sprite;
    std::vector<std::string> icons;  // sprite names
    std::vector<std::string> urls;   // link keys, one per icon, same order

    // Runs when the icon becomes active: shows the first icon, starts the changes.
    void OnEnable() override;
    const char* TypeName() const override { return "IconPromotions"; }

    // Icon button: opens the page of the icon on show.
    void urls_btn_clicked();
    const std::string& CurrentUrl() const { return current_url; }

  private:
    Routine ChangeIcon();
    std::string current_url;
};

}  // namespace tb
