/*
 * Shares subject and body, looking up the address only while body is empty.
 */
#include "frontend/ShareApp.h"

#include "platform/Links.h"
#include "platform/Services.h"

namespace tb {

void ShareApp::shareText() {
    if (body.empty()) body = std::string(Links::Address("share"));
    Share::Text(subject, body);
}

}  // namespace tb
