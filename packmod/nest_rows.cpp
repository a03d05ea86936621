// Rows of equal copies read from the placements of the current order.
#include "nest_rows.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "ordflat.h"

namespace nestmod {
namespace {

constexpr float kTol = 0.01f;

// Orientation key: turns (radians) equal within 1e-4 share a key; a whole
// turn is none.
long angle_key(float a) {
  constexpr double kTurn = 6.283185307179586;
  double d = std::fmod(double(a), kTurn);
  if (d < 0) d += kTurn;
  const long k = std::lround(d * 1e4);
  return k == std::lround(kTurn * 1e4) ? 0 : k;
}

}  // namespace

std::vector<CopyRun> copy_rows(std::vector<CopyPlace> places) {
  std::vector<CopyRun> rows;
  auto key = [](const CopyPlace& p) { return std::make_tuple(p.part, p.mirror, angle_key(p.angle)); };
  std::sort(places.begin(), places.end(), [&](const CopyPlace& a, const CopyPlace& b) {
    if (key(a) != key(b)) return key(a) < key(b);
    return a.x < b.x;
  });
  std::vector<float> ys;
  size_t i = 0;
  while (i < places.size()) {
    // One column: same part and orientation, x within the tolerance of the
    // column's first copy.
    size_t j = i + 1;
    while (j < places.size() && key(places[j]) == key(places[i]) && places[j].x - places[i].x <= kTol) ++j;
    ys.clear();
    for (size_t k = i; k < j; ++k) ys.push_back(places[k].y);
    std::sort(ys.begin(), ys.end());
    // Runs of one pitch up the column.
    size_t s = 0;
    while (s + 1 < ys.size()) {
      const float pitch = ys[s + 1] - ys[s];
      if (pitch <= kTol) {
        ++s;
        continue;
      }
      size_t e = s + 1;
      while (e + 1 < ys.size() && std::fabs((ys[e + 1] - ys[e]) - pitch) <= kTol) ++e;
      rows.push_back(CopyRun{int(e - s + 1), (ys[e] - ys[s]) / float(e - s)});
      s = e + 1;
    }
    i = j;
  }
  return rows;
}

std::vector<CopyRun> row_configurations(const std::vector<CopyRun>& rows, int cap) {
  std::vector<CopyRun> v = rows;
  std::sort(v.begin(), v.end(), [](const CopyRun& a, const CopyRun& b) {
    return a.copies != b.copies ? a.copies > b.copies : a.pitch < b.pitch;
  });
  std::vector<CopyRun> out;
  for (const CopyRun& r : v) {
    if (!out.empty() && out.back().copies == r.copies && std::fabs(out.back().pitch - r.pitch) <= kTol) continue;
    if (int(out.size()) >= cap) break;
    out.push_back(r);
  }
  return out;
}

std::vector<CopyRun> order_copy_rows() {
  std::vector<CopyPlace> places;
  const int n = ord_inq_nparts();
  places.reserve(size_t(std::max(0, n)));
  for (int i = 0; i < n; ++i) {
    const int u = ord_inq_locin(i) - 1;
    if (u < 0 || ord_if_npart_dummy(i) > 0) continue;
    places.push_back(CopyPlace{u, ord_inq_mirin(i), ord_get_angin(i), ord_xin(i), ord_yin(i)});
  }
  return copy_rows(std::move(places));
}

}  // namespace nestmod
