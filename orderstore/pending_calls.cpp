// Minimal bodies of the calls declared in pending_calls.h. Each is replaced
// by the real function of its own piece when that lands.
#include "pending_calls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "order.h"
#include "ordflat.h"
#include "prefkit.h"

extern "C" {

// The automatic cutting flag of the automatic cutting support: 0 while the
// user cuts; 1 and 2 while the automatic cutting runs, 2 forcing fixed leads.
namespace {
int g_auto_cut_flag = 0;
}  // namespace

int get_auto_cut_flag(void) { return g_auto_cut_flag; }

int set_auto_cut_flag(int v) {
  g_auto_cut_flag = v;
  return v;
}

int ord_getdrv(RealPoint** pts) {
  if (pts) *pts = nullptr;
  VexoOrder* o = getCurOrder();
  if (!o || o->getNdrive() <= 0) return 0;
  NPart* p = o->getNPart(o->getNdrive() - 1);
  int n = 0;
  RealPoint* src = o->getDrv(n);
  if (!p || !src || n <= 0) return 0;
  auto* out = static_cast<RealPoint*>(utl_malloc(sizeof(RealPoint) * size_t(n)));
  if (!out) return 0;
  double a = p->getAngin(), c = std::cos(a), s = std::sin(a);
  for (int i = 0; i < n; ++i) {
    double x = src[i].x, y = p->getMirin() ? -src[i].y : src[i].y;
    out[i].x = float(x * c - y * s + p->getIn().x);
    out[i].y = float(y * c + x * s + p->getIn().y);
  }
  out[n - 1] = out[0];
  if (p->getMirin())
    for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap(out[i], out[j]);
  if (pts) *pts = out;
  return n;
}

}  // extern "C"
