// The part overview and its pick index.
#include "overview.h"

#include <algorithm>
#include <vector>

#include "corekit.h"
#include "partkit.h"
#include "viewkit.h"

namespace {

struct Placed {
  int part;
  float box[4];   // where it lies in the overview
  float own[4];   // its own limits in the model
};
std::vector<Placed>& placed() {
  static std::vector<Placed> v;
  return v;
}

// Forgets where the parts lie (the model is about to go): one of the index
// lists corekit's n_free_ind releases.
void free_overview_index() { placed().clear(); }

}  // namespace

int showpiano(const int* parts, int count, int fit) {
  krn_add_index_release(free_overview_index);
  n_free_ind();
  if (!mod_is_model()) return 0;
  const int n = model_ndets();
  std::vector<int> want;
  if (parts) {
    for (int k = 0; k < count; ++k)
      if (parts[k] >= 0 && parts[k] < n) want.push_back(parts[k]);
  } else {
    for (int i = 0; i < n; ++i) want.push_back(i);
  }
  std::vector<Placed> next;
  float x = 0, top = 0;
  for (int i : want) {
    float b[4];
    if (n_modlim(get_module(), i, &b[0], &b[1], &b[2], &b[3], 0, 0) != 0) continue;
    if (!(b[2] >= b[0] && b[3] >= b[1])) continue;
    Placed p{i, {x, 0, x + b[2] - b[0], b[3] - b[1]}, {b[0], b[1], b[2], b[3]}};
    next.push_back(p);
    x += (b[2] - b[0]) * 1.1f + 1;
    top = std::max(top, b[3] - b[1]);
  }
  if (next.empty()) return 0;
  cg_erase_wind(13);
  if (fit) {
    const float box[4] = {0, 0, std::max(x, 1.0f), std::max(top, 1.0f)};
    cg_align(box, 0.05f);
  }
  // Each part drawn where it lies in the model, as a group moved to its
  // place in the row.
  for (const Placed& p : next) {
    const int g = cg_begin_group();
    mod_dropal(get_module(), p.part, nullptr, nullptr, nullptr, nullptr, 0, 1);
    cg_end_group();
    cg_move_group(g, p.box[0] - p.own[0], p.box[1] - p.own[1]);
  }
  placed() = std::move(next);
  return int(placed().size());
}

int n_getdetPiano(float x, float y) {
  for (const Placed& p : placed())
    if (x >= p.box[0] && x <= p.box[2] && y >= p.box[1] && y <= p.box[3]) return p.part;
  return -1;
}

int piano_part_box(int i, float box[4]) {
  for (const Placed& p : placed())
    if (p.part == i) {
      if (box) std::copy(p.box, p.box + 4, box);
      return 1;
    }
  return 0;
}

