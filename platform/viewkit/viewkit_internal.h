// What the files of viewkit share among themselves.
#pragma once

namespace vk {
// Forgets every temporary object (vk::reset).
void reset_temp();
}  // namespace vk
