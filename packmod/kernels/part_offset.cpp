// The drive outline: the outer contour of a placement's unique part, in part
// coordinates, grown by the part distance and stored in the order.
#include <vector>

#include "basekit.h"
#include "nest_kernel.h"
#include "ordflat.h"
#include "oto_shared.h"
#include "outlines.h"
#include "planekit.h"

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
  const int err = x.size() >= 3 ? packmod::grow_contour(ord_get_offdrv(), x, y, &ox, &oy) : 1;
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
