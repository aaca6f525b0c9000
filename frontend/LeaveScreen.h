#pragma once
// Where the back of a settings screen leads: to its scene when the build has one by that name,
// else to the first scene of the build (a build without the menus, or a test's).
#include <string_view>

namespace tb {

void LeaveScreenFor(std::string_view scene);

}  // namespace tb
