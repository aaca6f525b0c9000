#pragma once
// Shares the game's page as plain text through the platform's share facility.
#include <string>

#include "platform/Component.h"

namespace tb {

class ShareApp : public Component {
  public:
    // Button binding: sends the subject and the share page's address.
    void shareText();
    const char* TypeName() const override { return "ShareApp"; }

  private:
    std::string subject = "Turnbuckle: step into the ring";
    std::string body;  // the share page, read from the link table when first used
};

}  // namespace tb
