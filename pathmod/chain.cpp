// Chain cut: parts picked in a row are cut out and back as one path, each
// keeping uncut bridges of the chain gap where the chain enters and leaves it.
#include "cutlist.h"
#include "ordflat.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "prefkit.h"

namespace {
float g_chain_gap = -1000;  // unset at or below -1000

constexpr int kBlock = 16;  // numbers per picked part
}  // namespace

extern "C" {

float cut_get_chain_gap(void) {
  if (g_chain_gap <= -1000) g_chain_gap = get_UserRealValue(80, nullptr);
  return g_chain_gap;
}
void cut_set_chain_gap(float gap) { g_chain_gap = gap; }

int cut_chain(float* data, int count) {
  const int k = data && count > 0 ? count / kBlock : 0;
  if (k < 2) return 0;
  const int parts = ord_inq_nparts();
  for (int i = 0; i < k; ++i) {
    const int part = int(data[i * kBlock + 10]);
    if (part < 1 || part > parts) return 0;  // a pick off the plate's parts
  }
  float lx = 0, ly = 0;
  cut_get_last(&lx, &ly);
  auto entry = [&](int i) { return RealPoint{data[i * kBlock + 11], data[i * kBlock + 12]}; };
  auto exit_ = [&](int i) { return i == 0 ? RealPoint{lx, ly} : RealPoint{data[i * kBlock + 3], data[i * kBlock + 4]}; };
  auto part_of = [&](int i) { return int(data[i * kBlock + 10]) - 1; };
  int type = 0;
  float angle = 0, edge = 0;
  GetCornerCutParam(&type, &angle, &edge);
  float gap = cut_get_chain_gap();
  if (gap < 0) gap = 0;
  int error = 0, done = 0;
  bool switched = false;
  bool ok = true;
  for (int i = 0; ok && i + 1 < k; ++i) {
    const RealPoint e = entry(i), x = exit_(i + 1);
    ok = cut_chain_piece(0, e.x, e.y, x.x, x.y, part_of(i), 0, &gap, i == 0, 0, 0, edge, angle, type, &error) == 1;
    done += ok;
    if (ok && i == 0 && cut_get_Inmat_mode() == 0) {
      // The links between the parts are cut: In Material until the chain ends.
      cut_change_mat();
      switched = true;
    }
  }
  if (ok) {
    const RealPoint e = entry(k - 1);
    ok = cut_chain_piece(1, e.x, e.y, e.x, e.y, part_of(k - 1), 0, &gap, 0, 1, 0, edge, angle, type, &error) == 1;
    done += ok;
  }
  for (int j = k - 2; ok && j >= 0; --j) {
    const RealPoint x = exit_(j + 1), e = entry(j);
    ok = cut_chain_piece(0, x.x, x.y, e.x, e.y, part_of(j), 0, &gap, j == 0, 0, 1, edge, angle, type, &error) == 1;
    done += ok;
  }
  if (switched) cut_change_mat();  // also after a failed piece
  return done;
}

}  // extern "C"

// ---------------------------------------------------------------- the chain's picks
#include <cmath>
#include <memory>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "order.h"
#include "outlines.h"
#include "pieces.h"
#include "planekit.h"
#include "viewkit.h"

namespace {

// The point of placement `part`'s (from 0) outline nearest (x, y).
RealPoint nearest_on_outline(int part, float x, float y) {
  RealPoint r{x, y};
  RealPoint* pts = nullptr;
  const int n = ord_getpan(part, 0, &pts);
  if (n >= 2 && pts) {
    int seg = 0;
    float t = 0;
    geo_closst(&pts[0].x, n, x, y, &seg, &t, &r.x, &r.y);
  }
  if (pts) utl_free(pts);
  return r;
}

// The chain polygon: one pick a part, ended by the right button or Enter.
// Each pick leaves 16 numbers: 0, 1 and 8, 9 the picked point, 3, 4 where
// the chain leaves the previous part towards it, 10 the part (from 1), 11,
// 12 where the chain enters it.
class ChainAction : public guiAction {
 public:
  explicit ChainAction(guiTask* t) : guiAction(t, "RUBBER_POLYGON", 34, 99521) {}
  int pick(float x, float y, int button) override {
    if (button == 3) return finish();
    if (button != 1) return 0;
    int contour = 0;
    float dist = 1e30f, fx = x, fy = y;
    const int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
    if (part <= 0) return 0;
    const size_t k = reals_.size() / 16;
    if (k > 0 && int(reals_[(k - 1) * 16 + 10]) == part) return 0;  // the same part twice in a row
    float block[16] = {0};
    block[0] = block[8] = x;
    block[1] = block[9] = y;
    if (k > 0) {
      const RealPoint out = nearest_on_outline(int(reals_[(k - 1) * 16 + 10]) - 1, x, y);
      block[3] = out.x, block[4] = out.y;
    }
    block[10] = float(part);
    const RealPoint in = nearest_on_outline(part - 1, x, y);
    block[11] = in.x, block[12] = in.y;
    reals_.insert(reals_.end(), block, block + 16);
    point = RealPoint{x, y};
    setState(1);
    return 0;
  }
  int key(int k) override { return k == 13 ? finish() : 0; }

 private:
  int finish() {
    setState(2);
    return 1;
  }
};

int chain_processor(guiTask* task) {
  guiAction* a = task ? task->action(0) : nullptr;
  std::vector<float> data = a ? a->reals() : std::vector<float>();
  if (data.size() >= 8) {
    drw_clear_temp_geo(13);
    cut_chain(data.data(), int(data.size()));
    cut_set_Inout_mode(1);
    cut_xinout(1);
    set_order_changed(1);
  }
  int changes = 0;
  if (cut_inq_KUTPAR() != 2) n_cutnum(APP_CUT, &changes, 0);
  ord_set_macrun(0);
  return 0;
}

}  // namespace

extern "C" {

int cut_chain_start(void) {
  float gap = cut_get_chain_gap();
  if (krn_get_real(99125, &gap) > 0) cut_set_chain_gap(gap);
  guiTask* task = act_get_app_task();
  if (!task) return 0;
  act_cancel_task();
  act_clear_task(task);
  cd_message(0, 2370);
  task->addAction(std::make_unique<ChainAction>(task));
  act_set_processor_cb(task, chain_processor);
  return doAppStart();
}

int cut_chain_process(guiTask* task) { return chain_processor(task); }

}  // extern "C"
