// Remnant orientation for the batch lists.
#include "remnorient.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plates.h"

namespace {

float g_matrix[4] = {1, 0, 0, 1};

// Which pairs are points: not a marker, not the (radius, direction) pair
// after an arc's marker, not a contour separator.
std::vector<char> points_of(const float* xy, int n) {
  std::vector<char> p(size_t(n), 0);
  for (int i = 0; i < n; ++i) {
    const float x = xy[2 * i], y = xy[2 * i + 1];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (std::fabs(x) >= 1e20f) {
      if (std::fabs(x - 1e25f) < 1e19f) ++i;  // an arc: its radius pair follows
      continue;
    }
    p[size_t(i)] = x > -998 ? 1 : 0;
  }
  return p;
}

}  // namespace

int RemnOrient(float* buf) {
  if (!buf || !std::isfinite(buf[0])) return -1;
  const int n = int(std::clamp(buf[0], 0.0f, 1e7f));
  float* xy = buf + 2;
  const std::vector<char> pt = points_of(xy, n);
  float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  int points = 0;
  for (int i = 0; i < n; ++i) {
    if (!pt[size_t(i)]) continue;
    const float x = xy[2 * i], y = xy[2 * i + 1];
    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    ++points;
  }
  if (points < 2) return -1;
  const bool turn = box[3] - box[1] > box[2] - box[0];
  const float m[4] = {turn ? 0.f : 1.f, turn ? -1.f : 0.f, turn ? 1.f : 0.f, turn ? 0.f : 1.f};
  // The turned box's corner: a quarter turn takes (x, y) to (-y, x).
  const float ox = turn ? -box[3] : box[0], oy = turn ? box[0] : box[1];
  for (int i = 0; i < n; ++i) {
    float& x = xy[2 * i];
    float& y = xy[2 * i + 1];
    if (!pt[size_t(i)]) continue;
    const float tx = m[0] * x + m[1] * y, ty = m[2] * x + m[3] * y;
    x = tx - ox, y = ty - oy;
  }
  std::copy(m, m + 4, g_matrix);
  return turn ? 1 : 0;
}

void getRemnMatr(float m[4]) {
  if (m) std::copy(g_matrix, g_matrix + 4, m);
}

void ResetQuConf(void) { setPlateFilter(u"", 0); }
