// The drive outline: the outer contour of a placement's unique part, in part
// coordinates, grown by the part distance and stored in the order.
#include <vector>

#include "basekit.h"
#include "nest_kernel.h"
#include "ordflat.h"
#include "outlines.h"
#include "planekit.h"

namespace {

// Grows the closed contour by d with tolerance code 3 in force (the previous
// code is restored). The result arrays start at the usual size (12 entries
// per point and 10 more) and grow when the offset needs more room. Answers
// the error of the offset (0 done).
int grow_contour(float d, const std::vector<float>& x, const std::vector<float>& y, std::vector<float>* ox,
                 std::vector<float>* oy) {
  int old = 2;
  GET_KODTOL(&old);
  const int coarse = 3;
  SET_KODTOL(&coarse);
  const int n = int(x.size());
  size_t cap = size_t(n) * 12 + 10;
  int err = 1;
  for (int attempt = 0; attempt < 4; ++attempt, cap *= 4) {
    ox->assign(cap, 0.0f);
    oy->assign(cap, 0.0f);
    int on = int(cap);
    TRYOFF(&d, x.data(), y.data(), &n, ox->data(), oy->data(), &on, &err);
    if (err == 0 && on >= 0 && size_t(on) <= cap) {
      ox->resize(size_t(on));
      oy->resize(size_t(on));
      break;
    }
    if (err == 0) err = 1;  // a count beyond the room given is no result
    if (err != 1522) break;
  }
  SET_KODTOL(&old);
  return err;
}

}  // namespace

extern "C" {

void n_part_offset(int* i) {
  if (!i || *i < 0) return;
  packmod::nest_message(0, 10408);
  RealPoint* pts = nullptr;
  const int n = ord_getpin_up(*i, 0, &pts);
  std::vector<float> x, y, ox, oy;
  for (int k = 0; pts && k < n; ++k) {
    x.push_back(pts[k].x);
    y.push_back(pts[k].y);
  }
  utl_free(pts);
  const int err = x.size() >= 3 ? grow_contour(ord_get_offdrv(), x, y, &ox, &oy) : 1;
  if (err != 0 || ox.size() < 3) {
    *i = -1;
    packmod::nest_message(1, 2391);
  } else {
    ord_set_drv(ox.data(), oy.data(), int(ox.size()));
  }
  packmod::nest_message(0, 2370);
}

void PAROFS(int* n) {
  if (!n) return;
  int i = *n - 1;
  if (i < 0) return;
  n_part_offset(&i);
  if (i < 0) *n = 0;
}

}  // extern "C"
