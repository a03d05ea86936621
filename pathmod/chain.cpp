// Chain cut: parts picked in a row are cut out and back as one path, each
// keeping uncut bridges of the chain gap where the chain enters and leaves it.
#include <cmath>
#include <vector>

#include "cutlist.h"
#include "ordflat.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "prefkit.h"

namespace {
float g_chain_gap = -1000;  // unset at or below -1000

constexpr int kBlock = 16;  // numbers per picked part
constexpr double kSamePoint = 0.5;  // an entry and an exit this near are one point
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
  // A part the chain enters where it leaves it (picked next to the part
  // after it) has no way out and back: it is cut round on the way out, with
  // one bridge before its entry, and left alone on the way back.
  std::vector<char> round_out(size_t(k), 0);
  for (int i = 0; i + 1 < k; ++i) {
    const RealPoint e = entry(i), x = exit_(i + 1);
    round_out[size_t(i)] = std::hypot(double(e.x) - x.x, double(e.y) - x.y) < kSamePoint;
  }
  // The chain's last piece takes the configured lead-out: the lowest part
  // cut on the way back, or the last part when none is.
  int last_back = -1;
  for (int j = 0; j + 1 < k && last_back < 0; ++j)
    if (!round_out[size_t(j)]) last_back = j;
  for (int i = 0; ok && i + 1 < k; ++i) {
    const RealPoint e = entry(i), x = exit_(i + 1);
    if (round_out[size_t(i)])
      ok = cut_chain_piece(1, e.x, e.y, e.x, e.y, part_of(i), 0, &gap, i == 0, 1, 0, edge, angle, type, &error) == 1;
    else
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
    const bool ends = last_back < 0;  // nothing to cut on the way back
    ok = cut_chain_piece(1, e.x, e.y, e.x, e.y, part_of(k - 1), 0, &gap, ends, 1, ends, edge, angle, type, &error) == 1;
    done += ok;
  }
  for (int j = k - 2; ok && j >= 0; --j) {
    if (round_out[size_t(j)]) continue;
    const RealPoint x = exit_(j + 1), e = entry(j);
    ok = cut_chain_piece(0, x.x, x.y, e.x, e.y, part_of(j), 0, &gap, j == last_back, 0, 1, edge, angle, type, &error) == 1;
    done += ok;
  }
  if (switched) cut_change_mat();  // also after a failed piece
  return done;
}

}  // extern "C"

// ---------------------------------------------------------------- the chain's picks
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "order.h"
#include "outlines.h"
#include "pathmod_ui.h"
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
// 12 where the chain enters it. A line runs through the picks to the cursor.
class ChainAction : public guiAction {
 public:
  explicit ChainAction(guiTask* t) : guiAction(t, "RUBBER_POLYGON", 34, 99521) {}
  int pick(float x, float y, int button) override {
    if (button == 3) {
      cut_note_right_taken();  // the release opens no menu
      return finish();
    }
    if (button != 1) return 0;
    int contour = 0;
    float dist = 1e30f, fx = x, fy = y;
    const int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
    if (part <= 0) return 0;
    const size_t k = reals_.size() / 16;
    if (k > 0 && int(reals_[(k - 1) * 16 + 10]) == part) return 0;  // the same part twice in a row
    if (ord_inq_kutnum(part - 1) > 0) {
      // A part cut already would be cut (and pierced) again, loose.
      cd_message(1, 11151);
      return 0;
    }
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
    move(x, y);
    return 0;
  }
  int key(int k) override { return k == 13 ? finish() : 0; }
  void move(float x, float y) override {
    if (reals_.empty()) return;
    const int ovl = inq_ovl(), col = inq_color_indx();
    drw_clear_temp_geo(kRubber);
    set_ovl(kRubber);
    set_color_ind(12);
    std::vector<float> xs, ys;
    for (size_t i = 0; i + 16 <= reals_.size(); i += 16) xs.push_back(reals_[i]), ys.push_back(reals_[i + 1]);
    xs.push_back(x);
    ys.push_back(y);
    cg_polygon(xs.data(), ys.data(), int(xs.size()), 0);
    set_ovl(ovl);
    set_color_ind(col);
    krn_update_screen();
  }

 private:
  static constexpr int kRubber = 13;
  int finish() {
    setState(2);
    return 1;
  }
};

int chain_processor(guiTask* task) {
  guiAction* a = task ? task->action(0) : nullptr;
  std::vector<float> data = a ? a->reals() : std::vector<float>();
  drw_clear_temp_geo(13);
  const int parts = int(data.size()) / 16;
  int pieces = 0;
  if (data.size() >= 8) {
    pieces = cut_chain(data.data(), int(data.size()));
    cut_set_Inout_mode(1);
    cut_xinout(1);
    set_order_changed(1);
  }
  int changes = 0;
  if (cut_inq_KUTPAR() != 2) n_cutnum(APP_CUT, &changes, 0);
  ord_set_macrun(0);
  // What was cut is shown at once, and the line says how the chain went:
  // the mode is In and Out again after one chain.
  cut_rfs();
  krn_update_screen();
  if (parts < 2) {
    krn_hold_message(GetVexoMessage(120201));
  } else if (pieces == 0) {
    cd_message(1, 120202);
  } else {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", parts);
    std::u16string t = GetVexoMessage(120200);
    const size_t at = t.find(u"%d");
    if (at != std::u16string::npos) t.replace(at, 2, bk::from_utf8(buf));
    krn_hold_message(t.c_str());
  }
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
