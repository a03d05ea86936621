// What the core keeps for automatic nesting: the running flag, the parts a
// trial cut found too close, the nesting display's drawing mode and the
// contact marker.
#include <algorithm>
#include <cmath>

#include "corekit_internal.h"
#include "planekit.h"
#include "viewkit.h"

namespace {

int g_otonest = 0;
int g_modraw = 1;
int g_fail_count = 0;
int g_fail_parts[KRN_OTO_FAILS] = {};
float g_fail_dist[KRN_OTO_FAILS] = {};
int g_marker_group = 0;

}  // namespace

extern "C" {

void INSIDE(const float* x1, const float* y1, const int* n1, const float* x2, const float* y2, const int* n2,
            int* inside) {
  if (!inside) return;
  *inside = 0;
  if (!n1 || !n2 || *n1 < 3 || *n2 < 3) return;
  *inside = geo_touch(x1, y1, *n1, x2, y2, *n2) == -1 ? 1 : 0;
}

void n_set_otonest(int on) { g_otonest = on ? 1 : 0; }
int get_otonest(void) { return g_otonest; }

void n_set_oto_fails(int count, const int* parts, const float* distances) {
  g_fail_count = 0;
  if (!parts || !distances) return;
  for (int i = 0; i < std::min(count, KRN_OTO_FAILS); ++i) {
    // A part number below 1 or a distance that is no positive number
    // names nothing to keep apart.
    if (parts[i] < 1 || !std::isfinite(distances[i]) || distances[i] <= 0) continue;
    g_fail_parts[g_fail_count] = parts[i];
    g_fail_dist[g_fail_count] = distances[i];
    ++g_fail_count;
  }
}

void n_oto_fails(int* count, int* parts, float* distances) {
  if (count) *count = g_fail_count;
  for (int i = 0; i < g_fail_count; ++i) {
    if (parts) parts[i] = g_fail_parts[i];
    if (distances) distances[i] = g_fail_dist[i];
  }
}

void n_set_MODRAW(int mode) { g_modraw = mode; }
int n_get_MODRAW(void) { return g_modraw; }

void cg_text_bit_col(int colour, int symbol, float x, float y, int n) {
  if (g_marker_group > 0) cg_delete_group(g_marker_group);
  g_marker_group = 0;
  if (symbol == 0 || n <= 0) {
    krn::repaint_view();
    return;
  }
  // A square of n pixels with its diagonals: seen on any part colour.
  float half = 0;
  cg_get_udist(std::clamp(n, 1, 64), &half);
  half *= 0.5f;
  if (!(half > 0) || !std::isfinite(half)) return;
  const int col = inq_color_indx();
  set_color_ind(colour >= 0 ? colour : 15);
  g_marker_group = cg_begin_group();
  const float fx[5] = {x - half, x + half, x + half, x - half, x - half};
  const float fy[5] = {y - half, y - half, y + half, y + half, y - half};
  cg_polygon(fx, fy, 5, 0);
  cg_line(x - half, y - half, x + half, y + half);
  cg_line(x - half, y + half, x + half, y - half);
  cg_end_group();
  set_color_ind(col);
  krn::repaint_view();
}

int cg_text_bit_shown(void) { return g_marker_group > 0 ? 1 : 0; }

}  // extern "C"
