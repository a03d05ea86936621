// Remnant orientation for the batch lists.
#include "remnorient.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "batchlists.h"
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

int check_turn(const BatchEntry* entry, float* buf, int* kind, int mode) {
  if (!buf || !std::isfinite(buf[0]) || buf[0] < 2 || buf[0] > 1e7f) return -1;
  const int n = int(buf[0]);
  float* xy = buf + 2;
  const std::vector<char> pt = points_of(xy, n);
  if (std::count(pt.begin(), pt.end(), 1) < 2) return -1;
  // The entry's orientation: a quarter turn either way or none; anything
  // else (an old or damaged entry) leaves the laying to RemnOrient.
  float m[4] = {1, 0, 0, 1};
  bool known = false;
  if (entry) {
    const float* e = entry->matrix;
    const bool whole = std::all_of(e, e + 4, [](float v) { return v == 0.f || v == 1.f || v == -1.f; });
    known = whole && e[0] == e[3] && e[1] == -e[2] && std::fabs(e[0]) + std::fabs(e[1]) == 1.f &&
            (e[0] == 1.f || e[1] != 0.f);
    if (known) std::copy(e, e + 4, m);
  }
  int turned = 0;
  if (mode == 1) {
    if (!known) {
      turned = RemnOrient(buf);
      if (turned < 0) return -1;
    } else {
      float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
      for (int i = 0; i < n; ++i) {
        if (!pt[size_t(i)]) continue;
        float& x = xy[2 * i];
        float& y = xy[2 * i + 1];
        const float tx = m[0] * x + m[1] * y, ty = m[2] * x + m[3] * y;
        x = tx, y = ty;
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
      }
      for (int i = 0; i < n; ++i)
        if (pt[size_t(i)]) xy[2 * i] -= box[0], xy[2 * i + 1] -= box[1];
      std::copy(m, m + 4, g_matrix);
      turned = m[0] == 1.f ? 0 : 1;
    }
  }
  if (kind) {
    // A plain rectangle: 5 points, the last the first, every side parallel
    // to an axis.
    bool rect = n == 5 && std::all_of(pt.begin(), pt.end(), [](char c) { return c == 1; }) && xy[0] == xy[8] &&
                xy[1] == xy[9];
    for (int i = 0; rect && i < 4; ++i)
      rect = xy[2 * i] == xy[2 * i + 2] || xy[2 * i + 1] == xy[2 * i + 3];
    *kind = rect ? 1 : 0;
  }
  return turned;
}
