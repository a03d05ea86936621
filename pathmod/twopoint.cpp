// Two-point cuts: a contour cut from a picked start to a picked end, with the
// configured leads; a contour already partly cut is continued after a gap.
#include <cmath>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "ordflat.h"
#include "outlines.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "pieces.h"
#include "planekit.h"
#include "prefkit.h"
#include "viewkit.h"

namespace {

int piece_end_with(float ex, float ey, int part_number, int contour, float* gap, int given, float edge, float angle,
                   int type, float* ox, float* oy, int* error);

float g_continuation_gap = -10000.0f;
float g_modes_chain_gap = -1000.0f;

float pick_tolerance(int pixels) {
  float tol = 0;
  cg_get_udist(pixels, &tol);
  return tol > 0 ? tol : 1.0f;
}

// The continuation gap, loaded from the settings while unset; never
// negative (a negative gap would walk backwards into the piece).
float continuation_gap() {
  if (g_continuation_gap <= -10000.0f) g_continuation_gap = get_UserRealValue(23, nullptr);
  return std::fabs(g_continuation_gap);
}

// True when (x, y) is where a piece of the contour ends (and none begins):
// a piece that runs into the pick the same way as the new one.
bool piece_ends_at(int part_number, int contour, float x, float y, float tol) {
  const cutl::Reader r;
  for (const cutl::Element& e : r.elements()) {
    if (e.code != CC_CONTOUR || e.heads.empty() || e.path_end <= e.path_begin) continue;
    if (e.heads[0].part != part_number || e.heads[0].second != contour) continue;
    const RealPoint a = r.at(e.path_begin), b = r.at(e.path_end - 1);
    if (std::hypot(b.x - x, b.y - y) <= tol && std::hypot(a.x - x, a.y - y) > tol) return true;
  }
  return false;
}

}  // namespace

extern "C" {

float cut_get_continuation_gap(void) { return continuation_gap(); }
void cut_set_continuation_gap(float gap) { g_continuation_gap = gap; }

float cut_inq_chain_gap(void) { return g_modes_chain_gap; }
void cut_set_modes_chain_gap(float gap) { g_modes_chain_gap = gap; }

void cut_piece_continuation(int part_number, int contour, float x, float y, float* ox, float* oy, int* direction,
                            int* found) {
  int f = 0;
  float ex = x, ey = y;
  const float tol = pick_tolerance(10);
  n_leparn(0, part_number, contour, x, y, &ex, &ey, &f, tol);
  if (!f) n_leparn(1, part_number, contour, x, y, &ex, &ey, &f, tol);
  if (found) *found = f;
  if (!f) return;
  if (ox) *ox = ex;
  if (oy) *oy = ey;
  int dir = 1;
  RealPoint* pts = nullptr;
  const int n = ord_getpan(part_number - 1, contour, &pts);
  if (n >= 2 && pts) {
    int s1 = 0, s2 = 0;
    float t1 = 0, t2 = 0, fx = 0, fy = 0;
    geo_closst(&pts[0].x, n, x, y, &s1, &t1, &fx, &fy);
    geo_closst(&pts[0].x, n, ex, ey, &s2, &t2, &fx, &fy);
    if ((s2 + 1) * 100.0 + t2 > (s1 + 1) * 100.0 + t1) dir = -1;
  }
  if (pts) utl_free(pts);
  if (direction) *direction = dir;
}

int cut_piece_start(float* x, float* y, int part_number, int contour, float* gap, int given, float gx, float gy,
                    float* dx, float* dy, int* error) {
  int dummy = 0;
  if (!error) error = &dummy;
  *error = 0;
  if (!x || !y || part_number < 1 || part_number > ord_inq_nparts()) return 0;
  float g = gap ? std::fabs(*gap) : continuation_gap();
  RealPoint cont{*x, *y};
  bool continuing = false;
  int cont_dir = 1;
  if (ord_inq_kutnum(part_number - 1) != 0) {
    if (given) {
      continuing = true;
    } else {
      int found = 0;
      float ex = *x, ey = *y;
      cut_piece_continuation(part_number, contour, *x, *y, &ex, &ey, &cont_dir, &found);
      if (found) {
        continuing = true;
        cont = RealPoint{ex, ey};
        float asked = g;
        if (krn_get_real(11083, &asked) > 0 && asked >= 0) g = asked;
        if (gap) *gap = g;
      }
    }
  }
  RealPoint start{*x, *y}, tangent{1, 0};
  int hand = 0;
  const int r = pathmod::piece_begin(*x, *y, part_number - 1, contour, continuing ? &cont : nullptr,
                                     cont_dir, continuing ? g : 0, &start, &tangent, &hand);
  cd_message(0, 2370);
  if (r != 0) {
    if (r > 0) *error = r;
    return 0;
  }
  *x = given ? gx : start.x;
  *y = given ? gy : start.y;
  if (dx) *dx = tangent.x;
  if (dy) *dy = tangent.y;
  return 1;
}

int cut_piece_end(float* sx, float* sy, float ex, float ey, int part_number, int contour, float* gap, int given,
                  float* ox, float* oy, int* error) {
  (void)sx, (void)sy;
  int type = 0;
  float angle = 0, edge = 0;
  GetCornerCutParam(&type, &angle, &edge);
  return piece_end_with(ex, ey, part_number, contour, gap, given, edge, angle, type, ox, oy, error);
}

}  // extern "C"

namespace {
int piece_end_with(float ex, float ey, int part_number, int contour, float* gap, int given, float edge, float angle,
                   int type, float* ox, float* oy, int* error) {
  int dummy = 0;
  if (!error) error = &dummy;
  *error = 0;
  int part = -1, cont = 0;
  if (!pathmod::piece_pending(&part, &cont, nullptr) || part != part_number - 1 || cont != contour) return 0;
  const float tol = pick_tolerance(10);
  int c2 = 0;
  float dist = 1e30f, fx = ex, fy = ey;
  const int p2 = cut_pikpar(ex, ey, &c2, &dist, &fx, &fy);
  if (p2 != part_number || c2 != contour) {
    if (!given) return 0;
  } else {
    ex = fx, ey = fy;
  }
  float end_gap = 0;
  if (!given && ord_inq_kutnum(part_number - 1) != 0) {
    // The end runs into a piece there: it stops the gap before it.
    int found = 0, dir = 1;
    float cx = ex, cy = ey;
    cut_piece_continuation(part_number, contour, ex, ey, &cx, &cy, &dir, &found);
    if (found && piece_ends_at(part_number, contour, cx, cy, 0.01f)) {
      cd_message(1, 11154);
      return 0;
    }
    if (found) {
      ex = cx, ey = cy;
      end_gap = gap ? std::fabs(*gap) : continuation_gap();
      float asked = end_gap;
      if (krn_get_real(11083, &asked) > 0 && asked >= 0) end_gap = asked;
    } else if (cut_locpar(part_number, contour, ex, ey, 1, tol) > 0) {
      cd_message(1, 11151);
      return 0;
    }
  } else if (given && gap && ord_inq_kutnum(part_number - 1) != 0) {
    end_gap = std::fabs(*gap);
  }
  RealPoint end{ex, ey}, tangent{1, 0};
  int hand = 0;
  const int r = pathmod::piece_end(ex, ey, part_number - 1, contour, end_gap, angle, edge, type, &end, &tangent,
                                   &hand);
  cd_message(0, 2370);
  if (r != 0) {
    if (r > 0) *error = r;
    return 0;
  }
  if (ox) *ox = end.x;
  if (oy) *oy = end.y;
  pathmod::set_last_piece_tangent(tangent, hand != 0);
  return 1;
}
}  // namespace

extern "C" {

void cut_piece_cancel(int* error) {
  if (error) *error = 4;
  pathmod::piece_cancel();
}

int cut_two_point_piece(float sx, float sy, int part_number, int contour, float* gap, int given, float ex, float ey,
                        float edge, float angle, int type, int* error) {
  float x = sx, y = sy, dx = 0, dy = 0;
  if (!cut_piece_start(&x, &y, part_number, contour, gap, given, sx, sy, &dx, &dy, error)) return 0;
  float ox = 0, oy = 0;
  if (!piece_end_with(ex, ey, part_number, contour, gap, given, edge, angle, type, &ox, &oy, error)) {
    pathmod::piece_cancel();
    return 0;
  }
  return 1;
}

}  // extern "C"

namespace {
RealPoint g_end_tangent{1, 0};
bool g_end_by_hand = false;
}  // namespace

namespace pathmod {
void set_last_piece_tangent(RealPoint t, bool by_hand) {
  g_end_tangent = t;
  g_end_by_hand = by_hand;
}
bool last_piece_tangent(RealPoint* t) {
  if (t) *t = g_end_tangent;
  return g_end_by_hand;
}
}  // namespace pathmod
