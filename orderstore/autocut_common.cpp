// Helpers shared by the sources of the cutting-path services.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "autocut_internal.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "planekit.h"
#include "prefkit.h"

namespace acut {

cutl::Reader list_reader(int flag) {
  if (flag == 0) return cutl::Reader();
  return cutl::Reader(cut_get_ins_list(), cut_inq_npct_ins());
}

NPart* npart(int i) { return i >= 0 && i < nparts() ? ord_nest(i + 1) : nullptr; }

UPart* upart_of(int i) {
  NPart* p = npart(i);
  return p && p->getLocin() > 0 ? ord_spart(p->getLocin()) : nullptr;
}

int nparts() { return ord_is_order() ? ord_inq_nparts() : 0; }

void sane_heads(int* heads, int* below) {
  if (*heads < 1 || *heads > kMaxHeads || *below < 0 || *below >= *heads) {
    *heads = 1;
    *below = 0;
  }
}

float head_offset(int i, int below, float distance) {
  if (i <= below + 1) return -float(i - 1) * distance;
  return float(i - below - 1) * distance;
}

float relative_value(float v, float size) {
  if (v >= 10000.0f) return pk_ref_value(v, nullptr);  // a value in millimetres
  float m = std::fabs(v);
  if (m < 1000.0f) return v;
  char buf[64];
  std::snprintf(buf, sizeof buf, get_UserMilim() ? "%8.3f" : "%8.4f", double(m - 1000.0f));
  float r = std::strtof(buf, nullptr);
  return (v < 0 ? -r : r) * size;
}

std::vector<RealPoint> path_of(const cutl::Reader& r, int begin, int end) {
  std::vector<RealPoint> out;
  if (begin < 0) return out;
  for (int k = begin; k < end && k < r.size(); ++k) out.push_back(r.at(k));
  return out;
}

bool is_point(const RealPoint& r) { return cutl::kind_of(r) == cutl::Kind::Point; }

double path_distance(const std::vector<RealPoint>& path, float x, float y) {
  double best = 1e30;
  const int n = int(path.size());
  int prev = -1;  // last plain point
  for (int k = 0; k < n; ++k) {
    const RealPoint& p = path[size_t(k)];
    cutl::Kind kd = cutl::kind_of(p);
    if (kd == cutl::Kind::ArcOpen && prev >= 0 && k + 3 < n) {
      const RealPoint s = path[size_t(prev)], rd = path[size_t(k + 1)], c = path[size_t(k + 2)],
                      e = path[size_t(k + 3)];
      float fx, fy, t;
      double d = geo_dsptar(x, y, rd.x, rd.y > 0 ? 1 : (rd.y < 0 ? -1 : 0), c.x, c.y, s.x, s.y, e.x, e.y, &fx, &fy,
                            &t);
      if (t > 0 && t < 1) best = std::min(best, d);
      else if (t == 0) best = std::min(best, std::min(d, geo_distan(x, y, s.x, s.y)));
      else if (t == 1) best = std::min(best, std::min(d, geo_distan(x, y, e.x, e.y)));
      prev = k + 3;
      k += 3;
      continue;
    }
    if (kd != cutl::Kind::Point) continue;
    if (prev >= 0) {
      const RealPoint s = path[size_t(prev)];
      float fx, fy, t;
      double d = geo_dsptln(x, y, s.x, s.y, p.x, p.y, &fx, &fy, &t);
      if (t > 0 && t < 1) best = std::min(best, d);
      else if (t == 0) best = std::min(best, std::min(d, geo_distan(x, y, s.x, s.y)));
      else if (t == 1) best = std::min(best, std::min(d, geo_distan(x, y, p.x, p.y)));
    }
    prev = k;
  }
  return best;
}

}  // namespace acut
