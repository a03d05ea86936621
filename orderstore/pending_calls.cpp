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

namespace {
std::vector<RealPoint>& cut_list() {
  static std::vector<RealPoint> v;
  return v;
}
bool g_has_list = false;

}  // namespace

extern "C" {

RealPoint* cut_listxy(float x, float y) {
  cut_list().push_back(RealPoint{x, y});
  g_has_list = true;
  return cut_list().data();
}

int cut_inq_npct(void) { return int(cut_list().size()); }

RealPoint* cut_get_ct_list(void) { return g_has_list && !cut_list().empty() ? cut_list().data() : nullptr; }

void cut_freect(void) {
  cut_list().clear();
  g_has_list = false;
}

void ini_cutlst(float x, float y, int flag) {
  cut_freect();
  if (flag < 0 && getCurOrder() && getCurOrder()->getNopl() > 0) getCurOrder()->get_startp(&x, &y);
  cut_listxy(x, y);
  cut_listxy(CUT23, 13);
  for (int k = 0; k < 5; ++k) cut_listxy(0, 0);
  cut_listxy(CUT23, 14);
}

RealPoint* cut_cxyct(int i, int which, float v) {
  if (!g_has_list || i < 0 || size_t(i) >= cut_list().size()) return nullptr;
  if (which == 0)
    cut_list()[size_t(i)].x = v;
  else
    cut_list()[size_t(i)].y = v;
  return cut_list().data();
}

void cut_lincxy(int, int) {}

int cut_before_h(int, int n, int* heads, int* below, float* distance) {
  if (heads) *heads = 1;
  if (below) *below = 0;
  if (distance) *distance = 0;
  const std::vector<RealPoint>& l = cut_list();
  for (int k = std::min(n - 2, int(l.size()) - 2); k >= 0; --k) {
    if (l[size_t(k)].x == CUT23 && l[size_t(k)].y == 17) {
      if (heads) *heads = int(l[size_t(k) + 1].x);
      if (distance) *distance = l[size_t(k) + 1].y;
      if (below && size_t(k) + 2 < l.size()) *below = int(l[size_t(k) + 2].x);
      return k + 1;
    }
  }
  return 0;
}

int get_info_def(float* v, int mode, int* found, int inch) {
  static const char* const kPrefix[] = {"ORD", "MOD", "PLT", "PAR", "POS", "GEN", "USR", "MAT", "TIM",
                                        "TMM", "TMP", "TMV", "TMR", "PST", "MAC", "INP", "COM", "BEV",
                                        "USR_", "MAT_", "TIM_", "TMM_", "TMP_", "TMR_", "PST_", "MAC_", "COM_"};
  if (found) *found = 0;
  if (!v) return 1;
  double value = *v;
  long kind = long(value * 9.99999974737875e-05);
  long number = long(value - 10000.0 * double(kind));
  if (kind < 1 || kind > 27) {
    *v = 0;
    return 1;
  }
  if (mode < 1 || mode > 3) return 1;
  std::string key = std::string(kPrefix[kind - 1]) + std::to_string(number);
  double d = 0;
  int r = GET_VAL_INFO(key.c_str(), 0, &d);
  *v = float(inch && get_UserMilim() == 0 ? d * 25.4001 : d);
  if (found) *found = 1;
  return r == 0 ? 1 : 0;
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
