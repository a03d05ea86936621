// Releasing the index lists kept of what is shown: the contact marker of the
// nesting display and the lists modules register (each built again by the
// next display).
#include <algorithm>
#include <vector>

#include "corekit_internal.h"

namespace {

std::vector<void (*)(void)>& releases() {
  static std::vector<void (*)(void)> r;
  return r;
}

}  // namespace

extern "C" {

void krn_add_index_release(void (*release)(void)) {
  if (!release) return;
  auto& r = releases();
  if (std::find(r.begin(), r.end(), release) == r.end()) r.push_back(release);
}

void n_free_ind(void) {
  if (cg_text_bit_shown()) cg_text_bit_col(-1, 0, 0, 0, 0);
  // A release may register another; the list is copied first.
  const std::vector<void (*)(void)> r = releases();
  for (auto* f : r) f();
}

}  // extern "C"
