// Values and checks of the automatic cutting and heads dialogs.
#include <algorithm>

#include "autocut_run.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "leads.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "pathmod.h"
#include "prefkit.h"

namespace {

struct AutoDlg {
  double pierce = 0, lead = 0, avoid = 0;
  int mode = 0, internals = 0, straight = 0, direction = 0, corner = 0, visual = 0, margin = 0;
  int opened = 0;  // Execute pressed once in this run of the program
  int fix = 0;
  int state = 0;
} g_auto;

struct HeadsDlg {
  int total = 1, below = 0;
  float distance = 0;
} g_heads;

int heads_on_list() {
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  return heads;
}

void store(double pierce, double lead, double avoid, int mode, int internals, int straight, int direction,
           int corner, int visual, int margin) {
  g_auto.pierce = pierce, g_auto.lead = lead, g_auto.avoid = avoid;
  g_auto.mode = std::clamp(mode, 0, 2), g_auto.internals = internals ? 1 : 0, g_auto.straight = straight ? 1 : 0;
  g_auto.direction = std::clamp(direction, 0, 3), g_auto.corner = std::clamp(corner, 0, 3);
  g_auto.visual = visual ? 1 : 0, g_auto.margin = margin ? 1 : 0;
}

}  // namespace

extern "C" {

void GetAutoCutParams(double* pierce, double* lead, double* avoid, int* mode, int* internals, int* straight,
                      int* direction, int* corner, int* visual, int* margin) {
  if (pierce) *pierce = g_auto.pierce;
  if (lead) *lead = g_auto.lead;
  if (avoid) *avoid = g_auto.avoid;
  if (mode) *mode = g_auto.mode;
  if (internals) *internals = g_auto.internals;
  if (straight) *straight = g_auto.straight;
  if (direction) *direction = g_auto.direction;
  if (corner) *corner = g_auto.corner;
  if (visual) *visual = g_auto.visual;
  if (margin) *margin = g_auto.margin;
}

void set_enable_fix(int on) { g_auto.fix = on ? 1 : 0; }
int cut_autodlg_fix_enabled(void) { return g_auto.fix; }

void cut_autodlg_open(void) {
  float f1 = 0, f2 = 0, f3 = 0;
  int mode = 0, internals = 0, straight = 0, direction = 0, corner = 0, visual = 0, margin = 0;
  get_order_autocut_pars(&f1, &f2, &f3, &mode, &internals, &straight, &direction, &corner, &visual, &margin);
  g_auto.pierce = f1, g_auto.lead = f2, g_auto.avoid = f3;
  g_auto.direction = heads_on_list() > 1 ? 0 : std::clamp(direction, 0, 3);
  if (!g_auto.opened) {
    g_auto.mode = std::clamp(mode, 0, 2);
    g_auto.internals = internals ? 1 : 0;
    g_auto.straight = straight ? 1 : 0;
    g_auto.visual = visual ? 1 : 0;
    g_auto.margin = margin ? 1 : 0;
    g_auto.corner = std::clamp(get_UserInt(22), 0, 3);
  } else {
    g_auto.mode = 0;
    g_auto.margin = 0;
  }
}

int cut_auto_lead_kinds_ok(int complete) {
  for (int cls = complete ? 1 : 2; cls <= 3; ++cls) {
    const int in = cut_inq_cutinout_type(cls, 0, APP_CUT), out = cut_inq_cutinout_type(cls, 1, APP_CUT);
    for (int k : {in, out})
      if (k == 7 || k == 9 || k == 13) return 0;
    int refused = 0;
    n_cutmat(in, out, 1, &refused);
    if (refused) return 0;
  }
  return 1;
}

int cut_lead_reach(int cls, double pierce) {
  const int kind = cut_inq_cutinout_type(cls, 0, APP_CUT);
  if (!(pierce > 0) || kind == 7 || kind == 9 || (kind >= 18 && kind <= 20)) return 2;
  if (kind > 20) return 0;
  const float* v = cut_get_cutinout_params(cls, 0, APP_CUT);
  if (!v) return 2;
  double reach = 0;
  switch (kind) {
    case 3: case 11: case 14: case 16: reach = v[1]; break;
    case 4: case 15: reach = std::min(2.0 * v[0], double(v[1])); break;
    case 12: reach = std::min(2.0 * v[0], double(v[1])) + v[2]; break;
    default: reach = v[0]; break;
  }
  return reach < pierce ? 1 : 0;
}

int cut_autodlg_execute(double pierce, double lead, double avoid, int mode, int internals, int straight,
                        int direction, int corner, int visual, int margin) {
  g_auto.opened = 1;
  store(pierce, lead, avoid, mode, internals, straight, direction, corner, visual, margin);
  int state = 0;
  if (!cut_auto_lead_kinds_ok(g_auto.internals == 0)) {
    krn_cd_message(1, 11192);
    g_auto.state = 1;
    return -1;
  }
  if (pierce < lead) {
    state = 2;
    krn_cd_message(1, 17460);
  }
  // No check possible (pierce offset 0, interactive kinds) does not refuse.
  const int outer = cut_lead_reach(1, pierce), inner = cut_lead_reach(2, pierce);
  if (outer == 1 || inner == 1) {
    krn_cd_message(1, outer == 1 && inner == 1 ? 99587 : outer == 1 ? 99583 : 99584);
    for (long m : {17461L, 17464L, 17465L}) krn_cd_message(1, m);
    if (outer == 1) state |= 4;
  }
  g_auto.state = state;
  if (state != 0) return -1;
  set_order_autocut_pars(float(g_auto.pierce), float(g_auto.lead), float(g_auto.avoid), g_auto.mode,
                         g_auto.internals, g_auto.straight, heads_on_list() > 1 ? 0 : g_auto.direction, g_auto.corner,
                         g_auto.visual, g_auto.margin);
  return 1;
}

int cut_autodlg_fix(double pierce, double lead, double avoid, int mode, int internals, int straight, int direction,
                    int corner, int visual, int margin) {
  g_auto.opened = 1;
  store(pierce, lead, avoid, mode, internals, straight, direction, corner, visual, margin);
  return 10;
}

void cut_autodlg_reset(void) {
  g_auto.opened = 0;
  g_auto.direction = 0;
  g_auto.corner = 0;
  g_auto.fix = 0;
}

void cut_headsdlg_open(int* total, int* below) {
  int b = 0;
  float d = 0;
  const int h = cut_inq_heads(&b, &d);
  g_heads.distance = d;
  if (total) *total = h < 1 ? 1 : h;
  if (below) *below = b;
}

int cut_headsdlg_accept(int total, int below) {
  if (total < 1) total = 1;
  if (total == 1 || below < 0) below = 0;
  g_heads.total = total;
  g_heads.below = std::min(below, total - 1);
  return total == 1 ? 1 : 10;
}

void cut_headsdlg_reset(void) { g_heads = HeadsDlg{}; }

int GetNHeads(int* below) {
  if (below) *below = g_heads.below;
  return g_heads.total;
}

}  // extern "C"

// ---------------------------------------------------------------- where the leads come from
namespace {
// "lead-in kind 4 (5, 5)" of a side of a class of the order.
std::u16string lead_words(int cls, int side) {
  const int kind = cut_inq_cutinout_type(cls, side, APP_CUT);
  int labels[8], digits[8];
  const int n = std::clamp(cut_cutext(side, kind, labels, digits), 0, 4);
  const float* p = cut_get_cutinout_params(cls, side, APP_CUT);
  std::u16string t = bk::format(side == 0 ? "lead-in %d" : "lead-out %d", kind);
  for (int k = 0; p && k < n; ++k) t += bk::format(k == 0 ? " (%g" : ", %g", double(p[k]));
  if (p && n > 0) t += u")";
  return t;
}
}  // namespace

extern "C" int cut_autodlg_leads_text(wchar16* text, int cap) {
  if (!text || cap <= 0) return 0;
  text[0] = 0;
  if (!ord_is_order()) return 0;
  wchar16 machine[80] = {0};
  ord_inq_ncmash(machine);
  std::u16string t = GetVexoMessage(120305);
  auto put = [&t](std::u16string_view key, const std::u16string& v) {
    const size_t at = t.find(key);
    if (at != std::u16string::npos) t.replace(at, key.size(), v);
  };
  put(u"%1", machine);
  put(u"%2", lead_words(1, 0) + u", " + lead_words(1, 1));
  put(u"%3", lead_words(2, 0) + u", " + lead_words(2, 1));
  return int(u16ncpy0(text, t.c_str(), size_t(cap)));
}

// ---------------------------------------------------------------- after a run
extern "C" int cut_auto_end_questions(int failed, int gave_up, int error_bits) {
  if (failed <= 0 && !gave_up && error_bits == 0) return 0;
  if (cut_inq_npct() <= 8) {
    // Nothing cut: with a lead-in that needs room beside the outline the
    // kind is the likely cause.
    int direction = 0, kin = 0, kout = 0;
    n_get_cut_pars(0, &direction, &kin, &kout);
    if (kin == 5 || kin == 6 || kin == 8 || kin == 16 || kin == 17) cd_message(1, 99126);
    return 0;
  }
  const int before = cut_inq_npct();
  restart_cutt();  // asks 99124 (a batch run restarts without asking)
  return cut_inq_npct() < before ? 1 : 0;
}

// ---------------------------------------------------------------- the fix run
namespace {

// The fix run of the core (Fix Auto Cut): the automatic cutting with the
// order's stored values, normalised as for a batch run (plain mode, complete
// parts, no visual search, no rapid avoidance, no pierce in the margin; the
// direction 0 with more than one head). Answers the contours that failed,
// so that the button stays on while there is something left to fix.
int cut_fix_run() {
  if (!ord_is_order()) return 0;
  pathmod::AutoCutOptions o = pathmod::options_from_list();
  o.visual_search = false;
  o.mode = 0;
  o.auto_avoid_off = 0;
  o.inner_only = false;
  o.straight_moves = false;
  o.pierce_in_margin = false;
  if (heads_on_list() > 1) o.direction = 0;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  return s.failed;
}

const bool g_fix_run_registered = [] {
  krn_set_fix_run(cut_fix_run);
  return true;
}();

}  // namespace
