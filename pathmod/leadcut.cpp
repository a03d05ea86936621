// Lead-ins, lead-outs and the pierce: the points of a lead at a contour point
// and the lead record in the cutting list.
#include <cmath>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "leads.h"
#include "module_ids.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "planekit.h"
#include "shapestore.h"

#include <algorithm>
#include <vector>

namespace {

// Size of the point arrays in this file that receive a lead; symbols are cut down to it before
// they are placed.
constexpr int kMaxLeadPoints = 16;
double g_corner_flex = 0;

// Lead symbols: a caller's source, else the lead-shape library (symbol
// kind - 21 of "LEADS.VXO"): its lines and polylines in their order.
int (*g_user_source)(int, RealPoint*, int) = nullptr;
// A caller's source replaces the library completely: when it returns no points the symbol fails,
// and the library is not tried. In the library kind 21 is symbol 0.
bool g_symbols(int kind, std::vector<RealPoint>* out) {
  out->clear();
  if (g_user_source) {
    RealPoint buf[64];
    const int n = g_user_source(kind, buf, 64);
    if (n <= 0) return false;
    out->assign(buf, buf + std::min(n, 64));
    return true;
  }
  GEOSYMLIB* lib = get_symbols(0);
  const int number = kind - 21;
  if (!lib || number < 0 || number >= get_symbols_number(lib)) return false;
  const GEOMETRY* g = get_symb_geo(number, lib);
  if (!g || !g->items) return false;
  // A point equal to the previous one is dropped, so lines that meet share their corner:
  // (0,0)-(5,0) and (5,0)-(5,5) give three points.
  auto add = [&](float px, float py) {
    if (out->empty() || out->back().x != px || out->back().y != py) out->push_back({px, py});
  };
  for (int i = 0; i < g->count; ++i) {
    const GEOITEM& it = g->items[i];
    if (it.kodgm <= 0) continue;
    if (it.intgm == GK_LINE) {
      add(it.p1x, it.p1y);
      add(it.p2x, it.p2y);
    } else if (it.intgm == GK_STRING && it.pts) {
      for (int k = 0; k < it.npts; ++k)
        if (!vx_is_arc_marker(it.pts[2 * k])) add(it.pts[2 * k], it.pts[2 * k + 1]);
    }
  }
  // One point makes no lead shape, so a library symbol needs at least two.
  return out->size() >= 2;
}

// Reads value k of the descriptor selected last, so the class has to be chosen through
// cut_inq_cutinout_type first. Size 0 is passed where the stored number itself is wanted.
float value(int in, int k, float size) { return in ? cut_get_cutin(k, size) : cut_get_cutout(k, size); }

// The length value a straight kind places its lead by (-1 for other kinds).
int length_index(int kind) {
  switch (kind) {
    case 2:
    case 5:
    case 6:
      return 0;
    case 3:
    case 16:
      return 1;
    default:
      return -1;
  }
}

}  // namespace

namespace pathmod {

// Builds the points from the contour outward without writing to the list. The kind may come back
// changed, and callers must record the returned one. A positive result means an error and a count
// of 0; the points are kept otherwise.
int build_lead(int* kind_io, int in, int cls, int contour, int direction, float x, float y, float tx, float ty,
               const float* segx, const float* segy, float size, float* xs, float* ys, int* count_out) {
  int err = 0;
  int kind = *kind_io;
  const int automatic = get_auto_cut_flag();
  int count = 0;
  const int side = in ? 1 : 0;
  const int c = contour;
  // Select the class's descriptor: the builders read its values.
  cut_inq_cutinout_type(cls, in ? 0 : 1, APP_CUT);
  // A relative value (|v| > 1000) is a multiple of the contour's size; without
  // a size it has no length, and is refused rather than taken as one.
  if (!(size > 0)) {
    // A lead-in has three values and a lead-out four. This return leaves the caller's kind as it
    // was.
    for (int k = 0; k < (in ? 3 : 4); ++k)
      if (std::fabs(value(in, k, 0)) > 1000) {
        *count_out = 0;
        return CUT_ERR_LEAD;
      }
  }
  bool built = false;
  if (kind > 20) {
    if (cut_piousr(kind, direction, in, contour, x, y, tx, ty, xs, ys, &count, size) == 0 && count > 0)
      built = true;
    else
      kind = in ? 2 : 1;
  }
  if (!built) {
    const int li = length_index(kind);
    // Only the straight kinds come here with an index of 0 or more: kind 2 is tested by its first
    // value, kind 3 by its second.
    if (li >= 0 && std::fabs(value(in, li, size)) < 1e-6f) {
      // A lead of length 0 pierces on the contour itself.
      xs[0] = x;
      ys[0] = y;
      count = 1;
    } else {
      // The builders get the count by pointer, so it starts at the kind's usual number of points,
      // for example 5 for kind 4.
      count = cut_lead_default_count(kind);
      switch (kind) {
        case 1: cut_piO01(x, y, xs, ys, &count); break;
        case 2: cut_piO02(direction, side, c, x, y, tx, ty, xs, ys, &count, size); break;
        case 6: cut_piO06(direction, side, c, x, y, tx, ty, xs, ys, &count, size); break;
        case 10: cut_piO10(direction, side, c, x, y, tx, ty, xs, ys, &count, size); break;
        case 16: cut_piO16(direction, side, c, x, y, tx, ty, xs, ys, &count, size); break;
        case 17: cut_piO17(direction, side, c, x, y, tx, ty, xs, ys, &count, size); break;
        case 3: cut_piO03(direction, side, c, x, y, tx, ty, segx, segy, &err, xs, ys, &count, size); break;
        case 11: cut_piO11(direction, side, c, x, y, tx, ty, segx, segy, &err, xs, ys, &count, size); break;
        case 14: cut_piO14(direction, side, c, x, y, tx, ty, segx, segy, &err, xs, ys, &count, size); break;
        case 4: cut_piO04(direction, side, c, x, y, tx, ty, segx, segy, automatic, &err, xs, ys, &count, size); break;
        case 12: cut_piO12(direction, side, c, x, y, tx, ty, segx, segy, automatic, &err, xs, ys, &count, size); break;
        case 15: cut_piO15(direction, side, c, x, y, tx, ty, segx, segy, automatic, &err, xs, ys, &count, size); break;
        case 5: cut_piO05(direction, side, x, y, tx, ty, xs, ys, &count, size); break;
        case 8:
          // In automatic runs no point is indicated; the contour point fills that place and
          // cut_piO08 does not read it on that path. Interactive runs fall through and are
          // refused.
          if (automatic) {
            int f = 0;
            cut_piO08(direction, in, contour, size, x, y, x, y, tx, ty, xs, ys, &count, &f, &err);
            break;
          }
          [[fallthrough]];
        default:
          // Kinds whose far end the user indicates (7, 8, 9, 13) and kind 18
          // have no points here: refused rather than written unset.
          count = 0;
          err = CUT_ERR_LEAD;
          break;
      }
    }
  }
  if (err <= 0 && count < 1) err = CUT_ERR_LEAD;  // a lead that could not be placed
  if (count > kMaxLeadPoints) count = kMaxLeadPoints;
  *kind_io = kind;
  *count_out = err > 0 ? 0 : count;
  return err;
}

}  // namespace pathmod

extern "C" {

double get_corner_flex(void) { return g_corner_flex; }
void set_corner_flex(double angle) { g_corner_flex = angle; }

// Kinds outside 1 to 18, symbol kinds among them, have no fixed number of points and give 0.
int cut_lead_default_count(int kind) {
  static const int counts[18] = {1, 2, 2, 5, 2, 2, 2, 2, 2, 3, 3, 6, 3, 3, 6, 3, 3, 1};
  return kind >= 1 && kind <= 18 ? counts[kind - 1] : 0;
}

// The class is the number of digits in the kind's code, with 3 as the top: 7 gives 1, 42 gives 2,
// 100 and above give 3. It decides how many values the lead record holds.
int cut_lead_class(int kind) {
  const int code = n_inq_kutkod(kind);
  if (code <= 0) return 0;
  if (code < 10) return 1;
  if (code < 100) return 2;
  return 3;
}

// Appends one lead record: head, values, tangent, points. Bad arguments return 1 before anything
// is written. The end returned is the last point as written: the contour point for a lead-in, the
// far end for a lead-out.
int cut_wrlead(int in, int kind, float size, float tx, float ty, const float* xs, const float* ys, int count,
               float* ex, float* ey, int* first) {
  (void)size;  // the record keeps the values as stored; relative ones stay relative
  if (count < 1 || !xs || !ys) return 1;
  const int cls = cut_lead_class(kind);
  float v[4];
  for (int k = 0; k < 4; ++k) v[k] = (in && k == 3) ? 0.0f : value(in, k, 0);
  // A symbol lead-in may carry 100 on top of its first value; it is taken off here, as cut_piousr
  // does when it places the symbol, so 101 is recorded as 1.
  if (kind > 20 && in && v[0] >= 100) v[0] -= 100;
  cut_listxy(CUT23, float(in ? CC_LEAD_IN : CC_LEAD_OUT));
  if (in) {
    cut_listxy(float(kind), float(cls));
    if (cls == 1) cut_listxy(v[0], 0);
    if (cls >= 2) cut_listxy(v[0], v[1]);
    if (cls == 3) cut_listxy(v[2], 0);
  } else {
    // A lead-out has one value more than a lead-in of the same class, so the stored number is one
    // higher. The pairs below follow it: class 2 writes three values and a filling 0, class 3 all
    // four.
    cut_listxy(float(kind), float(cls + 1));
    cut_listxy(v[0], v[1]);
    if (cls == 2) cut_listxy(v[2], 0);
    if (cls == 3) cut_listxy(v[2], v[3]);
  }
  cut_listxy(tx, ty);
  // Taken after the head, values and tangent, so it is the position of the first path point, not
  // of the record.
  if (first) *first = cut_inq_npct();
  // A lead-in is built from the contour outward and written from the pierce
  // (arcs reversed as arcs).
  std::vector<float> wx(xs, xs + count), wy(ys, ys + count);
  // A single point has no order to turn, so it is written as it is.
  if (in && count > 1) geo_flipo_2(wx.data(), wy.data(), count);
  for (int k = 0; k < count; ++k) cut_listxy(wx[size_t(k)], wy[size_t(k)]);
  if (ex) *ex = wx[size_t(count - 1)];
  if (ey) *ey = wy[size_t(count - 1)];
  // A lead-out is closed by its own end record.
  if (!in) cut_listxy(CUT23, float(CC_LEAD_OUT_END));
  return 0;
}

void cut_pinout_sized(float x, float y, float tx, float ty, const float* segx, const float* segy, int kind, int in,
                      int contour, int direction, float size, int* first, float* ex, float* ey, int* error) {
  float xs[kMaxLeadPoints] = {0}, ys[kMaxLeadPoints] = {0};
  int count = 0;
  const int err = pathmod::build_lead(&kind, in, pathmod::lead_class(contour), contour, direction, x, y, tx, ty, segx,
                                      segy, size, xs, ys, &count);
  if (error) *error = err;
  // On an error the list, the end point and the first position stay untouched.
  if (err > 0) return;
  // The kind may have been replaced while the lead was built; passing the local one on makes the
  // record match its points.
  cut_wrlead(in, kind, size, tx, ty, xs, ys, count, ex, ey, first);
}

void cut_pinout(float x, float y, float tx, float ty, const float* segx, const float* segy, int kind, int in,
                int contour, int direction, int* first, float* ex, float* ey, int* error) {
  // Relative values are scaled by the size of the contour through the point,
  // as the contour cut scales them.
  cut_pinout_sized(x, y, tx, ty, segx, segy, kind, in, contour, direction, pathmod::size_at(x, y, contour), first,
                   ex, ey, error);
}

void cut_pinout_p(float x, float y, float tx, float ty, const RealPoint* seg, int kind, int in, int contour,
                  int direction, int* first, float* ex, float* ey, int* error) {
  float sx[5] = {0}, sy[5] = {0};
  // An arc segment has five entries, known by the marker in the second one, and a line has two.
  // Without a segment the arrays stay zero.
  const int n = seg && vx_is_arc_marker(seg[1].x) ? 5 : 2;
  for (int k = 0; seg && k < n; ++k) {
    sx[k] = seg[k].x;
    sy[k] = seg[k].y;
  }
  cut_pinout(x, y, tx, ty, sx, sy, kind, in, contour, direction, first, ex, ey, error);
}

void n_pinout(float x, float y, float tx, float ty, const float* segx, const float* segy, int kind, int in,
              int contour, int direction, float* lx, float* ly, int* error) {
  n_pinout_sized(x, y, tx, ty, segx, segy, kind, in, contour, direction, pathmod::size_at(x, y, contour), lx, ly,
                 error);
}

void n_pinout_sized(float x, float y, float tx, float ty, const float* segx, const float* segy, int kind, int in,
                    int contour, int direction, float size, float* lx, float* ly, int* error) {
  // Has to be read before the lead is written, because the new record is then handled from this
  // position on.
  const int from = cut_inq_npct();
  int first = 0, err = 0;
  float ex = x, ey = y;
  cut_pinout_sized(x, y, tx, ty, segx, segy, kind, in, contour, direction, size, &first, &ex, &ey, &err);
  if (error) *error = err;
  // A lead that failed wrote no record, so there is nothing to pass on and the caller's end point
  // keeps its value.
  if (err > 0) return;
  cut_drostp(from, in ? CC_LEAD_IN : CC_LEAD_OUT);
  if (lx) *lx = ex;
  if (ly) *ly = ey;
}

// Writes a straight two-point lead from (x, y) towards the indicated point. That point only gives
// the direction, and length sets how far: from (0,0) towards (3,4) with length 10 the lead reaches
// (6,8).
int cut_appdir(int in, int kind, float size, float x, float y, float length, float tx, float ty, float ix, float iy,
               int* first) {
  const double dx = double(ix) - x, dy = double(iy) - y, l = std::hypot(dx, dy);
  // An indicated point on the contour point gives no direction; 1 is returned and nothing is
  // written.
  if (l < 1e-6) return 1;
  const float xs[2] = {x, float(x + dx / l * length)}, ys[2] = {y, float(y + dy / l * length)};
  float ex = x, ey = y;
  if (cut_wrlead(in, kind, size, tx, ty, xs, ys, 2, &ex, &ey, first)) return 1;
  cut_set_last(ex, ey);
  if (get_click_mode() != 105 && cut_inq_KUTPAR() != 2) {
    int d = 0;
    n_cutnum(APP_CUT, &d, 0);
  }
  return 0;
}

void cut_piO07(int in, int kind, float x, float y, float tx, float ty, float ix, float iy, int* first) {
  // The length is the stored first value, read without a size, and not the distance to the
  // indicated point.
  cut_appdir(in, kind, 0, x, y, value(in, 0, 0), tx, ty, ix, iy, first);
}

// Has three ways out. A lead-out whose first value is 0 and an automatic lead only return points
// for the caller to write; an interactive lead is written to the list here through cut_appdir and
// returns its points as well.
void cut_piO08(int direction, int in, int contour, float size, float x, float y, float ix, float iy, float tx,
               float ty, float* xs, float* ys, int* count, int* first, int* error) {
  (void)direction;
  (void)contour;
  if (count) *count = 0;
  if (error) *error = 0;
  const float v0 = value(in, 0, size), v1 = value(in, 1, size);
  if (!in && v0 == 0) {
    // The single point lies back along the tangent by the second value: from (10,0) with tangent
    // (0,1) and value 2 it is (10,-2).
    xs[0] = x - v1 * tx;
    ys[0] = y - v1 * ty;
    if (count) *count = 1;
    return;
  }
  xs[0] = x;
  ys[0] = y;
  if (get_auto_cut_flag()) {
    // A length under 0.01 becomes 0.1, so the point handed on to be turned stays apart from the
    // contour point.
    float len = v0 < 0.01f ? 0.1f : v0;
    float px = x - len * tx, py = y - len * ty;
    int flag = 0;
    au_appdir(x, y, 0, float(get_corner_flex()), &px, &py, &flag);
    // The turned point is the lead's end (not the indicated point).
    xs[1] = px;
    ys[1] = py;
    if (count) *count = 2;
    return;
  }
  // The length passed is the distance to the indicated point, so this lead ends on that point
  // itself, unlike kind 7.
  if (cut_appdir(in, 8, size, x, y, std::hypot(ix - x, iy - y), tx, ty, ix, iy, first)) {
    if (error) *error = CUT_ERR_LEAD;
    return;
  }
  xs[1] = ix;
  ys[1] = iy;
  if (count) *count = 2;
}

// A lead of two legs: the first is built like kind 2, the second runs from its far end towards the
// indicated point for the length in the second value.
void cut_piO13(int direction, int in, int contour, float size, float x, float y, float tx, float ty, float ix,
               float iy, int* first, int* error) {
  float xs[kMaxLeadPoints] = {0}, ys[kMaxLeadPoints] = {0};
  int count = 0;
  if (error) *error = 0;
  cut_piO02(direction, in ? 1 : 0, contour, x, y, tx, ty, xs, ys, &count, size);
  // Point 1 is the bend where the second leg starts, so a first leg of fewer than two points is an
  // error.
  if (count < 2) {
    if (error) *error = CUT_ERR_LEAD;
    return;
  }
  const double dx = double(ix) - xs[1], dy = double(iy) - ys[1], l = std::hypot(dx, dy);
  const float len = value(in, 1, size);
  // An indicated point on the bend gives no direction, and the third point then falls on the bend
  // instead of dividing by zero.
  xs[2] = l > 1e-6 ? float(xs[1] + dx / l * len) : xs[1];
  ys[2] = l > 1e-6 ? float(ys[1] + dy / l * len) : ys[1];
  float ex = x, ey = y;
  cut_wrlead(in, 13, size, tx, ty, xs, ys, 3, &ex, &ey, first);
  cut_set_last(ex, ey);
  if (cut_inq_KUTPAR() != 2) {
    int d = 0;
    n_cutnum(APP_CUT, &d, 0);
  }
}

// Places a symbol with its first point on (x, y). The first value selects how the angle is read,
// the second is the scale and the third the turn in degrees. It returns 1 without a symbol, which
// makes build_lead fall back to a plain kind.
int cut_piousr(int kind, int direction, int in, int contour, float x, float y, float tx, float ty, float* xs,
               float* ys, int* count, float size) {
  if (count) *count = 0;
  std::vector<RealPoint> sym;
  if (!g_symbols(kind, &sym) || sym.empty() || !xs || !ys) return 1;
  if (sym.size() > size_t(kMaxLeadPoints)) sym.resize(size_t(kMaxLeadPoints));
  float flag = value(in, 0, size);
  if (flag >= 100) flag -= 100;
  const float scale = value(in, 1, size), turn = value(in, 2, size);
  // Side of the lead and mirror by contour class, direction and lead end.
  const bool outer = contour == 0;
  // The side changes between the outer contour (0) and the others for the same direction, since
  // their material lies on opposite sides of the path.
  const bool right = outer ? direction == 1 : direction == -1;
  const bool mirror = right ? !in : bool(in);
  // The normal on the chosen side: for tangent (1,0) the right one is (0,-1) and the left one
  // (0,1).
  const double vx = right ? ty : -ty, vy = right ? -tx : tx;
  // With a flag the turn counts from the normal, without one it is taken against 90 degrees. For
  // tangent (1,0), an unmirrored lead on the right and turn 30, the axis stands at -120 degrees
  // with the flag and at -30 without.
  double a = int(flag) != 0 ? turn : (mirror ? 90 - turn : turn - 90);
  double phi = std::atan2(vy, vx);
  phi += (mirror ? 1 : -1) * a * 0.01745329277777778;
  const double c = std::cos(phi), s = std::sin(phi);
  const RealPoint o = sym.front();
  int n = 0;
  for (const RealPoint& p : sym) {
    double px = double(p.x) - o.x, py = double(p.y) - o.y;
    if (mirror) py = -py;  // the symbol mirrored about its own axis: the other side
    // Scaled, rotated and moved to the contour point: the offset (1,0) with scale 2 and an axis at
    // -90 degrees lands at (x, y - 2).
    xs[n] = float(x + scale * (px * c - py * s));
    ys[n] = float(y + scale * (px * s + py * c));
    ++n;
  }
  if (count) *count = n;
  return 0;
}

// A null source brings the lead-shape library back into use. A source is offered room for 64
// points.
void cut_set_lead_symbols(int (*source)(int kind, RealPoint* points, int capacity)) { g_user_source = source; }

}  // extern "C"
