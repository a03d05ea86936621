// Contours cut only in part: pieces of two-point, chain and stitch cuts leave
// stretches of a contour uncut, on purpose (bridges that hold a part) or
// because the rest was never cut. The automatic cut leaves a contour that is
// in the cutting list as it is; afterwards the user is told of the contours
// whose longest uncut stretch is longer than any bridge the cut modes leave.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "elements.h"
#include "ordflat.h"
#include "outlines.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "pieces.h"
#include "planekit.h"

namespace {

constexpr float kOnPath = 0.05f;  // a contour point this near a cut path is cut

// The longest stretch of the closed outline `c` that no path of `cut` runs
// along (the outline walked in steps of about half a millimetre).
double longest_uncut(const std::vector<RealPoint>& c, const std::vector<std::vector<RealPoint>>& cut) {
  const pk::Chain ch = pk::chain_pairs(&c[0].x, int(c.size()));
  const double perimeter = pk::chain_len(ch);
  if (!(perimeter > 0)) return 0;
  const int steps = int(std::clamp(perimeter / 0.5, 64.0, 4000.0));
  const double step = perimeter / steps;
  std::vector<char> covered(size_t(steps), 0);
  size_t e = 0;
  double at = 0;  // where element e starts along the outline
  for (int k = 0; k < steps; ++k) {
    const double s = (k + 0.5) * step;
    while (e + 1 < ch.elems.size() && at + pk::elem_len(ch.elems[e]) < s) at += pk::elem_len(ch.elems[e++]);
    const double len = pk::elem_len(ch.elems[e]);
    const pk::P2 q = pk::elem_at(ch.elems[e], len > 0 ? std::clamp((s - at) / len, 0.0, 1.0) : 0.0);
    for (const auto& path : cut) {
      int seg = 0;
      float t = 0, fx = 0, fy = 0;
      if (geo_closst(&path[0].x, int(path.size()), float(q.x), float(q.y), &seg, &t, &fx, &fy) <= kOnPath) {
        covered[size_t(k)] = 1;
        break;
      }
    }
  }
  if (std::all_of(covered.begin(), covered.end(), [](char v) { return v != 0; })) return 0;
  // The runs of uncut steps, the last one joined to the first round the outline.
  const auto first_cut = std::find(covered.begin(), covered.end(), 1);
  if (first_cut == covered.end()) return perimeter;
  const size_t start = size_t(first_cut - covered.begin());
  int run = 0, best = 0;
  for (int j = 1; j <= steps; ++j) {
    if (!covered[(start + size_t(j)) % size_t(steps)]) {
      best = std::max(best, ++run);
    } else {
      run = 0;
    }
  }
  return best * step;
}

// The longest bridge a cut mode leaves on purpose: the chain and the
// continuation gap, a stitch cut's gap, and the lead-out gap of the class.
double bridge_limit(int contour, float size) {
  float cut = 0, gap = 0;
  GetStitchCutParams(&cut, &gap);
  double limit = std::max({double(cut_get_chain_gap()), double(cut_get_continuation_gap()), double(gap)});
  limit = std::max(limit, std::fabs(double(get_cutout_gap(contour == 0 ? 1 : 2, size))));
  return limit + 0.5;
}

}  // namespace

extern "C" {

int cut_partly_cut_contours(void) {
  if (cut_inq_npct() <= 8) return 0;
  // The paths of the sections of each (placement from 1, contour); a common
  // cut runs along the outer contours of both its parts.
  std::map<std::pair<int, int>, std::vector<std::vector<RealPoint>>> paths;
  const cutl::Reader r;
  for (const cutl::Element& e : r.elements()) {
    if ((e.code != CC_CONTOUR && e.code != CC_COMMON) || e.heads.empty() || e.path_begin < 0) continue;
    std::vector<RealPoint> p;
    for (int i = e.path_begin; i < e.path_end && i < r.size(); ++i) p.push_back(r.at(i));
    if (p.size() < 2) continue;
    const cutl::HeadEntry& h = e.heads[0];
    if (e.code == CC_COMMON) {
      paths[{h.part, 0}].push_back(p);
      paths[{h.second, 0}].push_back(p);
    } else if (h.second >= 0) {  // a little hole is cut round whole
      paths[{h.part, h.second}].push_back(std::move(p));
    }
  }
  int partly = 0;
  for (const auto& [key, cut] : paths) {
    const auto [part, contour] = key;
    if (part < 1 || part > ord_inq_nparts()) continue;
    RealPoint* pts = nullptr;
    const int n = ord_getpan(part - 1, contour, &pts);
    if (n >= 3 && pts) {
      const std::vector<RealPoint> c(pts, pts + n);
      if (longest_uncut(c, cut) > bridge_limit(contour, pathmod::contour_size(pts, n))) ++partly;
    }
    if (pts) utl_free(pts);
  }
  return partly;
}

}  // extern "C"
