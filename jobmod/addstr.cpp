#include "addstr.h"

#include <cmath>
#include <vector>

#include "autocut.h"
#include "order.h"
#include "ordflat.h"
#include "planekit.h"

namespace jobmod {
int addstr_work_size(int n) { return n <= 7934 ? 7934 : n + 10; }
}  // namespace jobmod

extern "C" int addstr(int, int inner, float x[], float y[], int n, UPart* part, RealPoint** out, int* error) {
  int err_local = 0;
  if (!error) error = &err_local;
  *error = 0;
  if (out) *out = nullptr;
  if (!x || !y || n < 3) {
    *error = -2;
    return 0;
  }
  geo_double2(x, y, &n);
  geo_strait(x, y, &n);
  geo_chkcir(x, y, &n);
  if (n < 3) {
    *error = -2;
    return 0;
  }
  float area = 0;
  const int sense = geo_clock_2(x, y, n, &area);
  const int cap = jobmod::addstr_work_size(n);
  std::vector<float> wx, wy;
  try {
    wx.resize(size_t(cap));
    wy.resize(size_t(cap));
  } catch (const std::bad_alloc&) {
    NoMem("addstr0");
    *error = -3;
    return 0;
  }
  const float d = ord_get_floff();
  if (inner == 0 && sense == -1) geo_flipo_2(x, y, n);
  if (inner != 0 && sense == 1) geo_flipo_2(x, y, n);
  float newArea = std::fabs(area);
  if (inner != 0 && part) newArea = part->getUPartArea() - std::fabs(area);
  int tol = 2;
  GET_KODTOL(&tol);
  int c = cap, offErr = 0;
  n_tryoffs(inner, d, x, y, n, wx.data(), wy.data(), &c, &offErr, tol, 1);
  if (offErr != 0 || c <= 0) {
    *error = offErr != 0 ? offErr : -2;
    return 0;
  }
  geo_double2(wx.data(), wy.data(), &c);
  geo_strait(wx.data(), wy.data(), &c);
  auto* r = static_cast<RealPoint*>(utl_malloc(size_t(c) * sizeof(RealPoint)));
  if (!r) {
    NoMem("addstr1");
    *error = -3;
    return 0;
  }
  for (int k = 0; k < c; ++k) r[k] = RealPoint{wx[size_t(k)], wy[size_t(k)]};
  if (part) part->setUPartArea(newArea);
  if (out) *out = r;
  else utl_free(r);
  return c;
}
