// Entry points of the cutting module under the names its callers use (see
// cutentry.h); each hands on to the code that does the work.
#include "cutentry.h"
#include "runmarks.h"

#include "autocut.h"
#include "autocut_run.h"
#include "corekit.h"
#include "cutlist.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "pathmod_internal.h"
#include "viewkit.h"

extern "C" {

int otocut(float* x, float* y, int* visual, int* errors, int* bits) {
  if (errors) *errors = 0;
  if (bits) *bits = 0;
  pathmod::AutoCutOptions o = pathmod::options_from_list();
  if (x && y) o.start_x = *x, o.start_y = *y;
  float f1 = 0, f2 = 0, f3 = 0;
  int mode = 0, internals = 0, straight = 0, direction = 0, corner = 0, shown = 0, margin = 0;
  get_order_autocut_pars(&f1, &f2, &f3, &mode, &internals, &straight, &direction, &corner, &shown, &margin);
  if (visual) *visual = shown ? 0 : -1;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  float lx = o.start_x, ly = o.start_y;
  if (cut_inq_npct() > 0) cut_before_p(0, cut_inq_npct(), &lx, &ly);
  if (x) *x = lx;
  if (y) *y = ly;
  if (errors) *errors = s.failed;
  if (bits) *bits = s.error_bits | (s.stopped ? 1 : 0);
  return s.failed;
}

int cut_lookma(float* x, float* y, int* record, int* macro, int* value) {
  float tol = 0;
  cg_get_udist(10, &tol);
  if (!(tol > 0)) tol = 1;
  int found = 0;
  for (int list : {0, 1}) {
    float mx = x ? *x : 0, my = y ? *y : 0;
    int index = 0, contour = 0;
    found = n_lookma(list, &mx, &my, &index, &contour, tol);
    if (found > 0) {
      if (x) *x = mx;
      if (y) *y = my;
      if (record) *record = index;
      if (value) *value = contour;
      break;
    }
  }
  if (macro) *macro = found;
  return found;
}

void cut_unku(int record, int section) {
  if (section >= 0 && section < cut_inq_npct()) cut_uncut_couple(0, section);
  const int n = cut_inq_npct();
  if (record + 1 <= n - 1) cut_drocut(record + 1, n - 1, -1, 0, 0);
}

int if_duplic_auto(int lead_in, int start, int part, float x0, float y0, float ay, float ax, int mirror, float sx,
                   float sy, float s, float c, float l0, float l1) {
  RealPoint pts[20];
  int n = 0;
  // A lead-in is mapped reversed: like a lead-out it then begins where it
  // meets its contour.
  if (n_if_duplic_auto(lead_in ? 1 : 0, start, x0, y0, ay, ax, mirror, sx, sy, s, c, l0, l1, pts, &n) == 1) return 1;
  const pathmod::DuplicLeadTest test = pathmod::duplic_lead_test_installed();
  if (!test || n <= 0) return 1;
  if (test(pts, n, part - 1, 0) == 0) return 1;
  // The refused lead is drawn where the copy would have put it.
  pathmod::mark_refused_lead(std::vector<RealPoint>(pts, pts + n));
  return -1;
}

}  // extern "C"
