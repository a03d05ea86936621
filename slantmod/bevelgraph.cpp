// The graphs of the bevel parameters: their points from the current record
// (prepare_graph), their scales, grid, markers and spline in the temporary
// drawing (BevGeo), dragging a spline point (bevel_drag) and storing the
// spline back into the record (Bev_spline).
#include "bevelgraph.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "basekit.h"
#include "bevelform.h"
#include "corekit.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "slantmod.h"
#include "viewkit.h"

namespace bevgraph {

// The one graph state, built at the first call. prepare_graph fills it, BevGeo scales its points
// for plotting, bevel_drag moves them and Bev_spline converts them back, so these have to run in
// that order.
Graph& graph() {
  static Graph g;
  return g;
}

// prepare_curve indexes the record's curves with the result unchecked, so a kind has to pass
// curve_kind first.
int curve_of(int kind) {
  switch (kind) {
    case 2: return BEV_CURRENT;
    case 3: return BEV_FEEDRATE;
    case 4: return BEV_VOLTAGE;
    case 12: return BEV_HEIGHT;
    default: return -1;
  }
}

int list_of(int kind) {
  switch (kind) {
    case 2: return BEV_LIST_CURRENT;
    case 3: return BEV_LIST_FEEDRATE;
    case 4: return BEV_LIST_VOLTAGE;
    case 12: return BEV_LIST_HEIGHT;
    case 5: return BEV_LIST_ANGLE;
    case 6: return BEV_LIST_KERF;
    case 7: return BEV_LIST_ADJUST;
    default: return -1;
  }
}

// The multiplier lifts small values to a plottable size. A top of 0.3 over a bottom of 0.1 gives
// 0.35 and so 100; 5 over 2 gives 5.5 and so 10; 20 over 5 gives 25 and so 1.
float yscale_rule(float top, float bottom) {
  const double r = 1.5 * double(top) - double(bottom);
  if (std::fabs(r) < 1) return 100.0f;
  if (std::fabs(r) < 10) return 10.0f;
  return 1.0f;
}

// Finds the nearest vertex, picks a neighbour and runs a line through both. With points (0,0),
// (10,5), (20,20), x = 12 is nearest to 10, takes 20 as neighbour and gives 5 + 15 * 2 / 10 = 8.
// At x = 25 the last segment is prolonged to 27.5.
float eval_points(const float* xs, const float* ys, int n, float x, int* flag) {
  if (flag) *flag = -1;
  if (!xs || !ys || n < 1) return 0;
  if (flag) *flag = 0;
  int j = 0;
  for (int i = 1; i < n; ++i)
    if (std::fabs(xs[i] - x) < std::fabs(xs[j] - x)) j = i;
  // A single point has to return here, because the search below counts on a second vertex to pair
  // with.
  if (std::fabs(xs[j] - x) < 0.01f || n == 1) return ys[j];
  // The neighbour towards x; beyond an end the one there is.
  int k = -1;
  for (int c : {j - 1, j + 1})
    if (c >= 0 && c < n && (xs[c] - xs[j]) * (x - xs[j]) > 0) k = c;
  // With no neighbour on x's side, x lies beyond an end. There are at least two points here, so
  // the chosen index exists.
  if (k < 0) k = j > 0 ? j - 1 : j + 1;
  const double dx = double(xs[k]) - xs[j];
  // Two vertices at the same x would otherwise divide by zero.
  if (std::fabs(dx) < 1e-12) return ys[j];
  return float(ys[j] + (double(ys[k]) - ys[j]) * (double(x) - xs[j]) / dx);
}

}  // namespace bevgraph

using namespace bevgraph;

namespace {

// One of the 19 positions of a test graph.
struct Position {
  // A default Position means "no value": the invalid mark, flagged.
  float v = kInvalid;
  bool flag = true;
};

// Only the value is tested, not the flag: a substituted position is both valid and flagged.
bool is_valid(const Position& p) { return valid(p.v); }

// The value of table row `row` of one side (0 negative, columns 4-7; 1
// positive, columns 0-3) for a test graph.
Position row_value(int kind, const BevelParams& r, int side, int row) {
  // Kerf and Adjust (kinds 6 and 7) both read the kerf table, Adjust with column 8 as its
  // reference.
  const BevTable& t = kind == 5 ? r.angle : r.kerf;
  const int c0 = side == 0 ? 4 : 0;
  const float s = t.at(row, c0), m1 = t.at(row, c0 + 1), m2 = t.at(row, c0 + 2), e = t.at(row, c0 + 3);
  // A row is dropped when its last column exceeds the tolerance or when both middle columns are
  // zero, as in a row never filled in.
  const bool bad = std::fabs(e) > r.tolerance_angle || (std::fabs(m1) < 0.00001f && std::fabs(m2) < 0.00001f);
  Position p;
  // This comes before the check for a bad row, so the positive side of Adjust is valid even in an
  // empty table. The checks in prepare_test allow for that.
  if (kind == 7 && side == 1) {
    p.v = 0;  // the positive side of Adjust: always 0, always flagged
    p.flag = true;
    return p;
  }
  if (bad) return p;
  p.flag = false;
  // The angle is taken as it stands, the other kinds as half a width difference. With a test width
  // of 100 and m1 of 98.4 the kerf value is 0.8; with 98 in column 8 the Adjust value is 0.2, and
  // a negative one becomes 0.
  if (kind == 5)
    p.v = s;
  else if (kind == 6)
    p.v = (bevform::units().test_width - m1) * 0.5f;
  else
    p.v = std::max(0.0f, (m1 - t.at(row, 8)) * 0.5f);
  return p;
}

// The measured points of a stored list that lie on the graph's positions
// (n of them, step degrees apart from -45), in list order.
std::vector<RealPoint> aligned_list(const std::vector<RealPoint>& pts, int n, float step) {
  // The expected position follows from the number of points already taken, so the result has no
  // gaps from -45 on. With a step of 15, a list of -45, -15, 0 yields only -45, since -30 is never
  // met.
  std::vector<RealPoint> out;
  for (const RealPoint& p : pts) {
    if (int(out.size()) >= n) break;
    if (std::fabs(p.x - (-45.0f + step * float(out.size()))) < 0.001f) out.push_back(p);
  }
  return out;
}

void top_bottom(const std::vector<RealPoint>& pts, float& top, float& bottom) {
  top = -1e30f;
  bottom = 1e30f;
  for (const RealPoint& p : pts) {
    top = std::max(top, p.y);
    bottom = std::min(bottom, p.y);
  }
  // Without points the start values of 1e30 would otherwise reach the scale rule.
  if (pts.empty()) top = bottom = 0;
}

// A stored list wins over the record's table: its points become the spline and the table values
// only markers. Without a list the table values are the spline. Both paths leave the points
// multiplied by yscale but still in degrees.
int prepare_curve(Graph& g, int kind) {
  const BevelParams& r = bev::st().record;
  const BevCurveValues& c = r.curve[curve_of(kind)];
  const BevPointList& l = r.list[list_of(kind)];
  std::vector<RealPoint>& P = *g.points;
  P.clear();
  float top = 0, bottom = 0;
  if (!l.pts.empty()) {
    g.measured = true;
    P = aligned_list(l.pts, 7, 15);
    top_bottom(P, top, bottom);
    // An all-zero curve is scaled as if it reached 1, which gives a multiplier of 10 instead of
    // 100.
    if (top < 0.0001f) top = 1;
    g.yscale = yscale_rule(top, bottom);
    for (RealPoint& p : P) p.y *= g.yscale;
    for (int i = 0; i < 7; ++i) {
      const float v = i < c.count ? c.v[i] : 0.0f;
      g.mx.push_back(15.0f * float(i) - 45);
      // The invalid mark must stay unscaled: multiplied by 10 or 100 it would pass valid() and be
      // drawn as a value.
      g.my.push_back(valid(v) ? v * g.yscale : v);
      g.mflag.push_back(0);
    }
    return kPrepared;
  }
  // The clamp keeps a count from the record within 0 to BEV_CURVE_MAX before it bounds the loop.
  const int n = std::clamp(int(r.curve[BEV_CURRENT].count), 0, BEV_CURVE_MAX);
  for (int i = 0; i < n; ++i) P.push_back(RealPoint{15.0f * float(i) - 45, c.v[i]});
  top_bottom(P, top, bottom);
  if (top < 0.0001f) top = 1;
  g.yscale = yscale_rule(top, bottom);
  for (RealPoint& p : P) p.y *= g.yscale;
  return kPrepared;
}

// Merges ten table rows per side into 19 positions from -45 to 45 degrees, fills a missing side,
// sets the scale, then takes the spline from the stored list or fits one. When the data are
// insufficient it shows a message and sends the user back to the dialog.
int prepare_test(Graph& g, int kind) {
  const BevelParams& r = bev::st().record;
  Position neg[10], pos[10];
  for (int row = 0; row < 10; ++row) {
    neg[row] = row_value(kind, r, 0, row);
    pos[row] = row_value(kind, r, 1, row);
  }
  Position at[19];
  // Row 0 is 0 degrees and row 9 the steepest. So position 0 (-45) is negative row 9, position 8
  // (-5) negative row 1, position 10 (5) positive row 1 and position 18 (45) positive row 9.
  for (int k = 0; k < 9; ++k) at[k] = neg[9 - k];
  for (int k = 10; k < 19; ++k) at[k] = pos[k - 9];
  // Both sides have a row for 0 degrees: 0.4 and 0.6 meet at 0.5, and a lone valid one is taken
  // alone.
  if (is_valid(neg[0]) && is_valid(pos[0]))
    at[9] = Position{(neg[0].v + pos[0].v) * 0.5f, false};
  else if (is_valid(neg[0]) || is_valid(pos[0]))
    at[9] = Position{is_valid(neg[0]) ? neg[0].v : pos[0].v, false};
  else
    at[9] = Position{};

  const bool neg_none = std::none_of(neg, neg + 10, is_valid);
  const bool pos_none = std::none_of(pos, pos + 10, is_valid);
  // Adjust always has a valid positive side, so its lack of data is recognised by column 8 being
  // practically zero in all ten rows.
  if (kind == 7) {
    bool any = false;
    for (int row = 0; row < 10; ++row) any = any || std::fabs(r.kerf.at(row, 8)) >= 0.01f;
    if (!any) {
      utl_message_boxS(5, GetVexoMessage(100603));
      return kDialogAgain;
    }
  } else if (neg_none && pos_none) {
    utl_message_boxS(5, GetVexoMessage(kind == 5 ? 100601 : 100602));
    return kDialogAgain;
  }
  // The substitutes are flagged, so the fit below skips them as supports and then overwrites them.
  // They still count for the kerf scale and for the kerf markers beside a stored list.
  if (kind != 7 && (neg_none || pos_none)) {
    // A side without a valid row takes the smallest negative-side value.
    float sub = 1e30f;
    for (int row = 0; row < 10; ++row) {
      const float v = kind == 5 ? r.angle.at(row, 4) : (bevform::units().test_width - r.kerf.at(row, 5)) * 0.5f;
      sub = std::min(sub, v);
    }
    const int from = neg_none ? 0 : 10, to = neg_none ? 9 : 18;
    for (int k = from; k <= to; ++k) at[k] = Position{sub, true};
  }

  // The y scale from the values.
  if (kind == 6) {
    float top = 0.2f, bottom = 1e30f;
    for (int k = 0; k < 19; ++k)
      if (is_valid(at[k])) top = std::max(top, at[k].v);
    for (int k = 9; k < 19; ++k)
      if (is_valid(at[k])) bottom = std::min(bottom, at[k].v);
    if (bottom > 1e29f) bottom = 0;
    g.yscale = yscale_rule(top, bottom);
  } else if (kind == 7) {
    float top = -1e30f, bottom = 1e30f;
    for (int row = 0; row < 10; ++row) {
      if (!is_valid(neg[row])) continue;
      const float v = std::min(neg[row].v, 0.05f * r.kerf.at(row, 5));
      top = std::max(top, v);
      bottom = std::min(bottom, v);
    }
    if (bottom > 1e29f) bottom = 0;
    top = std::max(top, 0.2f);
    g.yscale = yscale_rule(top, bottom);
  }

  std::vector<RealPoint>& P = *g.points;
  P.clear();
  const BevPointList& l = r.list[list_of(kind)];
  if (!l.pts.empty()) {
    g.measured = true;
    // A copy, because the changes for Adjust below must not reach the record's own list.
    std::vector<RealPoint> src = l.pts;
    if (kind == 7) {
      // A short Adjust list is filled up with zeros at the missing positions: ten points from -45
      // to 0 get 5 to 45 added. Stored values on the positive side are zeroed as well.
      for (int i = int(src.size()); i < 19; ++i) src.push_back(RealPoint{5.0f * float(i) - 45, 0});
      for (RealPoint& p : src)
        if (p.x > 0.001f) p.y = 0;
    }
    P = aligned_list(src, 19, 5);
    // The stored points decide the scale anew, replacing the one from the table, and the markers
    // below are multiplied by the same one.
    if (kind == 6 || kind == 7) {
      float top = 0, bottom = 0;
      top_bottom(P, top, bottom);
      if (kind == 6 && top < 0.0001f) top = 1.0f;
      if (kind == 7 && top < 0.2f) top = 0.2f;
      g.yscale = yscale_rule(top, bottom);
      for (RealPoint& p : P) p.y *= g.yscale;
    }
    for (int k = 0; k < 19; ++k) {
      const float x = 5.0f * float(k) - 45;
      float y = kInvalid;
      if (is_valid(at[k])) {
        // The angle is plotted mirrored about the nominal one: 31.5 in the table at 30 degrees
        // appears at 28.5. A flagged position gets no marker.
        if (kind == 5)
          y = at[k].flag ? kInvalid : 2 * x - at[k].v;
        else
          y = at[k].v * g.yscale;
      }
      g.mx.push_back(x);
      g.my.push_back(y);
      g.mflag.push_back(at[k].flag ? 1 : 0);
    }
    return kPrepared;
  }

  // Fitted: a spline through the valid positions gives the others.
  std::vector<float> fx, fy;
  for (int k = 0; k < 19; ++k)
    if (is_valid(at[k]) && !at[k].flag) {
      fx.push_back(5.0f * float(k) - 45);
      fy.push_back(at[k].v);
    }
  // A spline needs two supports.
  if (fx.size() < 2) {
    utl_message_boxS(5, GetVexoMessage(kind == 5 ? 9591 : kind == 6 ? 9592 : 9594));
    return kDialogAgain;
  }
  // With all 19 positions given there is nothing to fit. Otherwise each position takes its value
  // from the fitted spline, the supports included, and becomes 0 if the spline returned no points.
  if (fx.size() < 19) {
    float *sx = nullptr, *sy = nullptr;
    const int m = geo_spline(fx.data(), fy.data(), int(fx.size()), get_UserReal(28) * 0.25f, &sx, &sy);
    for (int k = 0; k < 19; ++k) {
      int flag = 0;
      const float v = eval_points(sx, sy, m, 5.0f * float(k) - 45, &flag);
      at[k].v = flag < 0 ? 0.0f : v;
    }
    utl_free(sx);
    utl_free(sy);
  }
  for (int k = 0; k < 19; ++k) {
    const float x = 5.0f * float(k) - 45;
    // The same mirroring and scaling as for the markers of a stored list, so both modes share one
    // axis.
    P.push_back(RealPoint{x, kind == 5 ? 2 * x - at[k].v : at[k].v * g.yscale});
    g.position_flag.push_back(at[k].flag ? 1 : 0);
  }
  return kPrepared;
}

// The axis rounding of a top: whole numbers up from a fraction above 0.6,
// tens up from a remainder above 6, hundreds up from one above 60.
double round_axis(double v) {
  // With a unit of 1, 7.5 goes down to 7 and 7.7 up to 8; with a unit of 10, 47 goes up to 50.
  auto round_by = [](double x, double unit) {
    const double base = std::floor(x / unit) * unit;
    return x - base > 0.6 * unit ? base + unit : base;
  };
  if (v >= 1 && v < 10) return round_by(v, 1);
  if (v >= 10 && v < 1000) return round_by(v, 10);
  if (v >= 1000 && v < 10000) return round_by(v, 100);
  return v;
}

// The small allowance keeps a multiple of 0.2 that is slightly too large, such as 0.6 from a
// float, from jumping a whole step. 0.31 becomes 0.4.
double up_to_fifth(double v) { return std::ceil(v / 0.2 - 1e-6) * 0.2; }

void limits(const std::vector<RealPoint>& P, float& x0, float& y0, float& x1, float& y1) {
  if (P.empty()) {
    x0 = y0 = -500;
    x1 = y1 = 500;
    return;
  }
  x0 = y0 = 1e30f;
  x1 = y1 = -1e30f;
  for (const RealPoint& p : P) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
}

// The padding blanks of the format are removed, since they would shift a text that is placed by
// its centre.
std::u16string label(const char* format, double v) {
  std::u16string s = bk::format(format, v);
  size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  return s.substr(i);
}

}  // namespace

// Clears what the previous graph left before filling anew. The position flags matter here, since a
// curve never sets them and would show those of an earlier test graph. Kinds without a graph lead
// back to the dialog.
int prepare_graph(int kind) {
  Graph& g = graph();
  g.kind = kind;
  g.mx.clear();
  g.my.clear();
  g.mflag.clear();
  g.position_flag.clear();
  g.measured = false;
  g.has_prev = false;
  g.yfactor = 1;
  try {
    if (!g.points) g.points = std::make_unique<std::vector<RealPoint>>();
    if (curve_kind(kind)) return prepare_curve(g, kind);
    if (test_kind(kind)) return prepare_test(g, kind);
  } catch (const std::bad_alloc&) {
    const bool measured = g.measured;
    utl_message_boxS(5, GetVexoMessage(kind == 5 ? 9607 : kind == 6 ? 9609 : kind == 7 ? 9611 : 9616));
    // Only a curve without a stored list ends the dialog loop when memory runs out; the other
    // graphs return to the dialog.
    if (curve_kind(kind) && !measured) return kNoMemory;
    return kDialogAgain;
  }
  return kDialogAgain;
}

float eval_spline_item(int item, float x, int* flag) {
  // Set first, so that each early return already reports "no value".
  if (flag) *flag = -1;
  if (item < 0) return 0;
  const GEOITEM* it = n_get_geoitem(item);
  if (!it || it->kodgm <= 0) return 0;
  std::vector<float> xs, ys;
  if (it->intgm == GK_LINE) {
    xs = {it->p1x, it->p2x};
    ys = {it->p1y, it->p2y};
  } else if ((it->intgm == GK_STRING || it->intgm == GK_ARC) && it->pts && it->npts > 0) {
    RealPoint* out = nullptr;
    // Strings and arcs are turned into a polyline within 0.01; its points are copied before the
    // buffer is freed.
    const int n = geo_ucrtoor_tol(0.01f, APP_BEVEL, reinterpret_cast<const RealPoint*>(it->pts), it->npts, &out);
    for (int i = 0; i < n; ++i) {
      xs.push_back(out[i].x);
      ys.push_back(out[i].y);
    }
    utl_free(out);
  }
  return eval_points(xs.data(), ys.data(), int(xs.size()), x, flag);
}

// Scales the points in place, so it may run only once after each prepare_graph: a second run would
// multiply them again. From here on the points are in plotted units, which bevel_drag and
// Bev_spline rely on. Without points it returns and leaves the four results untouched.
extern "C" void BevGeo(float* xmin, float* ymin, float* xmax, float* ymax) {
  Graph& g = graph();
  if (!g.points || g.points->empty()) return;
  std::vector<RealPoint>& P = *g.points;
  const bool curve = curve_kind(g.kind);
  const int n = curve ? 7 : 19;
  const float step = curve ? 15.0f : 5.0f;
  const bool mm = get_UserMilim() != 0;

  // 1. One point per position.
  std::vector<RealPoint> aligned;
  // Positions without a point leave gaps, so each point keeps its position number for looking up
  // its flag later.
  std::vector<int> aligned_pos;
  double top = -1000000, bottom = 1000000;
  for (int i = 0; i < n; ++i) {
    const float at = -45.0f + step * float(i);
    for (const RealPoint& p : P)
      if (std::fabs(p.x - at) < 0.01f) {
        aligned.push_back(p);
        aligned_pos.push_back(i);
        top = std::max(top, double(p.y));
        bottom = std::min(bottom, double(p.y));
        break;
      }
  }
  if (aligned.empty()) top = bottom = 0;

  // 2. Limits with their margins.
  float lx0, ly0, lx1, ly1;
  limits(P, lx0, ly0, lx1, ly1);
  const float widen = mm ? 0.1f : 0.01f;
  // A flat spline would give a view without height.
  if (ly1 - ly0 < widen) {
    ly0 -= widen;
    ly1 += widen;
  }
  const float margin = std::max((ly1 - ly0) / 30, mm ? 1.0f : 0.1f);
  ly0 -= margin;
  ly1 += margin;
  if (g.measured)
    for (size_t i = 0; i < g.mx.size(); ++i) {
      lx0 = std::min(lx0, g.mx[i]);
      lx1 = std::max(lx1, g.mx[i]);
      if (valid(g.my[i])) {
        ly0 = std::min(ly0, g.my[i]);
        ly1 = std::max(ly1, g.my[i]);
      }
    }

  // 3. The top of the y axis.
  auto curve_top = [&](double t) {
    if (t > 0.2)
      t = up_to_fifth(t);
    else if (t > 0.0001)
      t = 0.2 * g.yscale;
    else
      t = g.yscale;
    return round_axis(t * 1.5);
  };
  if (curve) {
    top = curve_top(top);
  } else if (g.kind == 5) {
    top = 50;
    bottom = -50;
    g.yscale = 1;
  } else {
    if (g.kind == 6) {
      top = std::max(top, double(ly1));
      bottom = std::min(bottom, double(ly0));
    }
    top = curve_top(top);
    if (bottom < 0.2) bottom = 0;
  }

  // 4. The angle scale: the graph about four times as wide as high.
  const double width = std::fabs(double(lx1) - lx0);
  // For a height of 150 over 90 degrees this is 6.67 units a degree, so the graph is 600 wide.
  double xscale = width > 0 ? std::fabs(top - bottom) * 4 / width : 1;
  // Written as a negation so that a NaN is caught too.
  if (!(xscale > 0) || !std::isfinite(xscale)) xscale = 1;
  g.yfactor = 1;
  // A very low graph is enlarged in both directions: a height of 0.2 gives 0.0089, which becomes
  // 0.089 with a y factor of 10. Whatever reads plotted y has to divide by this factor as well.
  if (xscale < 0.01) {
    xscale *= 10;
    g.yfactor = 10;
  }
  set_scale_ang(float(xscale));

  // 5. Into plotted units.
  for (RealPoint& p : P) {
    p.x = float(p.x * xscale);
    p.y *= g.yfactor;
  }
  for (RealPoint& p : aligned) {
    p.x = float(p.x * xscale);
    p.y *= g.yfactor;
  }
  set_scale_ang_y(float(xscale), g.yfactor * g.yscale);
  limits(P, lx0, ly0, lx1, ly1);
  ly0 = std::min(ly0, float(bottom * g.yfactor));
  ly1 = std::max(ly1, float(top * g.yfactor));

  // 6. The final top and bottom.
  if (curve) {
    const double unit = top >= 10 && top <= 1000 ? 10 : top > 1000 && top <= 10000 ? 100 : 1;
    const double base = std::floor(top / unit) * unit;
    top = top - base > 0.6 * unit ? base + unit : base;
    // Rounding down can bring the top to the bottom, for example 0.5 to 0; the axis needs some
    // height.
    if (top <= bottom) top = bottom + unit;
  } else if (g.kind == 5) {
    bottom = -50;
    top = 50;
    g.yscale = 1;
  } else {
    if (bottom < 0) bottom = 0;
    top = top <= 0.0001 ? 0.2 : up_to_fifth(top);
    if (bottom < 0.2) bottom = 0;
    if (top > 1.2) top = round_axis(top);
  }
  const float T = float(top * g.yfactor), B = float(bottom * g.yfactor);

  // 7. The view.
  const float xm = std::fabs(lx1 - lx0) * 0.1f;
  float box[4] = {lx0 - xm, B, lx1 + xm, T};
  cg_align(box, 0.1f);

  // 8. The grid with its labels.
  float h = 1;
  cg_get_udist(10, &h);
  const float xs = float(xscale);
  const float ym = (T - B) / 8;
  for (int a = -45; a <= 45; a += 5) {
    const bool major = a == -45 || a == -15 || a == 15 || a == 45;
    drw_create_line(float(a) * xs, B - ym, float(a) * xs, T + ym, major ? 10 : 11);
    if (major) drw_create_text_from_center(float(a) * xs, B - ym - 1.5f * h, h, label("%4.0f", a).c_str(), 1, 10);
  }
  // Dividing by both multipliers makes the labels show the record's values.
  const float unit = g.yfactor * g.yscale;
  for (float y : {B - ym, T + ym, B, T, (B + T) / 2}) drw_create_line(-45 * xs, y, 45 * xs, y, 11);
  for (float y : {B, T, (B + T) / 2})
    drw_create_text_from_center(-45 * xs - 4 * h, y, h, label("%7.2f", double(y) / unit).c_str(), 1, 10);

  // 9. The markers.
  if (g.measured) {
    // Measured markers are table values in degrees and may lie off the spline, so they are scaled
    // only here.
    for (size_t i = 0; i < g.mx.size(); ++i)
      if (valid(g.my[i]))
        drw_create_point(g.mx[i] * xs, g.my[i] * g.yfactor, 13, 1, g.mflag[i] ? 13 : 10);
  } else {
    // Fitted markers sit on the spline's own points, already scaled. Curves have no flags, hence
    // the size check.
    for (size_t i = 0; i < aligned.size(); ++i) {
      const int p = aligned_pos[i];
      const bool flagged = p < int(g.position_flag.size()) && g.position_flag[size_t(p)];
      drw_create_point(aligned[i].x, aligned[i].y, 13, 1, flagged ? 13 : 10);
    }
  }
  g.mx.clear();
  g.my.clear();
  g.mflag.clear();

  // 10. The spline, and the view around everything drawn.
  if (P.size() >= 2) {
    std::vector<float> x, y;
    for (const RealPoint& p : P) {
      x.push_back(p.x);
      y.push_back(p.y);
    }
    drw_create_temp_spline(x.data(), y.data(), int(x.size()), 1, 1, 1, 1, 1);
  }
  float all[4] = {box[0], box[1], box[2], box[3]};
  all[0] -= 4 * h;  // the labels left of the axis
  drw_lim_all_geo(all, 1);
  cg_align(all, 0.05f);
  // The caller gets the axis box, without the widening for labels.
  if (xmin) *xmin = box[0];
  if (ymin) *ymin = box[1];
  if (xmax) *xmax = box[2];
  if (ymax) *ymax = box[3];
}

// Takes the plotted points back to degrees and record values. It needs the scales BevGeo set, so
// it has to run before they are reset to 1. It returns -1 without points, for a kind without a
// list or when memory runs out.
extern "C" int Bev_spline(int kind) {
  Graph& g = graph();
  if (!g.points || g.points->empty()) return -1;
  bev::State& s = bev::st();
  if (s.db)
    select_unit_base();
  else
    read_bevel_data_base();
  const int li = list_of(kind);
  if (li < 0) return -1;
  const bool curve = curve_kind(kind);
  const int n = curve ? 7 : 19;
  const float step = curve ? 15.0f : 5.0f;
  const float xs = get_scale_ang();
  const float ydiv = g.yfactor * g.yscale;
  std::vector<RealPoint> out;
  try {
    out.reserve(size_t(n));
    for (const RealPoint& p : *g.points) {
      if (int(out.size()) >= n) break;
      // Matched in sequence like aligned_list, but in plotted units: with a scale of 2 a curve's
      // points are expected at -90, -60 and so on, and are stored as -45, -30. This works because
      // dragging leaves x unchanged.
      if (std::fabs(p.x - xs * (step * float(out.size()) - 45)) < 0.001f) {
        // The angle graph has both multipliers at 1, so its y is stored as plotted.
        const float y = kind == 5 ? p.y : p.y / ydiv;
        out.push_back(RealPoint{p.x / xs, y});
      }
    }
  } catch (const std::bad_alloc&) {
    if (kind == 12) NoMem("bevinfo5714");
    return -1;
  }
  BevPointList& l = s.record.list[li];
  // The stored list is replaced only once the new one is complete, so a failed allocation leaves
  // it as it was.
  l.pts = std::move(out);
  l.xscale = xs;
  return 0;
}
