// Corner cutting: the corner parameters of the module and the corner loops
// put into a contour's path at its sharp corners (shapes: pathmod.h).
#include <cmath>
#include <vector>

#include "basekit.h"
#include "orddefaults.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "prefkit.h"

namespace {

struct CornerParams {
  int read = 0;
  int type = 0;
  float angle = 0, edge = 0;
  float set_angle = 0, set_edge = 0;  // the settings as read
};
CornerParams g_corner;

constexpr double kPi = 3.141592653589793;

// A setting, with an attribute reference resolved (prefkit's one resolver).
float resolve(int index) {
  int found = 0;
  return get_UserRealValue(index, &found);
}

void apply_rule(CornerParams& c) {
  if (std::fabs(c.angle) < 1.0f && std::fabs(c.edge) < 0.001f) c.type = 0;
  // The maximum angle is held to the setting's range.
  c.angle = std::min(std::max(c.angle, 0.0f), 170.0f);
}

void read_settings() {
  g_corner.type = get_UserInt(18) + 1;
  if (g_corner.type < 0 || g_corner.type > 3) g_corner.type = 0;
  g_corner.set_edge = g_corner.edge = resolve(11);
  g_corner.set_angle = g_corner.angle = resolve(12);
  apply_rule(g_corner);
  g_corner.read = 1;
}

struct V {
  double x, y;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(double s, V a) { return {s * a.x, s * a.y}; }
double cross(V a, V b) { return a.x * b.y - a.y * b.x; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
V unit(V a) {
  const double l = std::hypot(a.x, a.y);
  return l > 0 ? V{a.x / l, a.y / l} : V{0, 0};
}
RealPoint rp(V a) { return {float(a.x), float(a.y)}; }
V vp(RealPoint p) { return {p.x, p.y}; }

// Signed area of the polygon of a path's points (arcs by their chords).
double signed_area(const std::vector<pathmod::Elem>& path) {
  double a = 0;
  for (const auto& e : path) a += double(e.a.x) * e.b.y - double(e.b.x) * e.a.y;
  // An open path is closed by its chord.
  const RealPoint f = path.front().a, l = path.back().b;
  a += double(l.x) * f.y - double(f.x) * l.y;
  return a / 2;
}

}  // namespace

extern "C" {

int GetCornerCut(void) {
  if (!g_corner.read) read_settings();
  return g_corner.type;
}

void GetCornerCutParam(int* type, float* angle, float* edge) {
  if (!g_corner.read) read_settings();
  if (g_corner.type == 0) {
    g_corner.angle = 0;
    g_corner.edge = 0;
  } else {
    apply_rule(g_corner);
  }
  if (type) *type = g_corner.type;
  if (angle) *angle = g_corner.angle;
  if (edge) *edge = g_corner.edge;
}

void ResetCornerCutParam(void) { g_corner.read = 0; }

void SetCornerCutParam(int type, float angle, float edge) {
  g_corner.type = type >= 0 && type <= 3 ? type : 0;
  g_corner.angle = angle;
  g_corner.edge = edge;
  apply_rule(g_corner);
  g_corner.read = 1;
}

void n_tricor_p(float edge, float angle, int type, int contour, int closed, int direction, RealPoint** points,
                int* count) {
  (void)direction;  // the material side follows from the contour's own sense
  if (!points || !*points || !count || *count < 3 || type < 1 || type > 3 || edge <= 0 || angle <= 1) return;
  std::vector<pathmod::Elem> path = pathmod::parse_path(*points, *count);
  const size_t m = path.size();
  if (m < 2) return;
  // Material lies left of travel for a counter-clockwise outer contour and for
  // a clockwise hole; a corner points out of it when the path turns towards it.
  const double area = signed_area(path);
  const bool material_left = (area > 0) == (contour == 0);
  const double max_inside = double(angle) * kPi / 180.0;
  std::vector<RealPoint> out;
  out.push_back(path.front().a);
  auto push_elem = [&](const pathmod::Elem& e) {
    if (e.arc) {
      out.push_back({FLARC, float(e.flag)});
      out.push_back({e.r, float(e.dir)});
      out.push_back(e.c);
    }
    out.push_back(e.b);
  };
  // The closing point of a closed path is a corner too: its loop goes first.
  auto loop = [&](const pathmod::Elem& in, const pathmod::Elem& next) {
    if (in.arc || next.arc) return false;
    const V c = vp(in.b);
    const V u = unit(vp(in.b) - vp(in.a)), v = unit(vp(next.b) - vp(next.a));
    if ((u.x == 0 && u.y == 0) || (v.x == 0 && v.y == 0)) return false;
    const double turn = cross(u, v);
    const double inside = std::acos(std::max(-1.0, std::min(1.0, dot(-1.0 * u, v))));
    if (inside > max_inside + 1e-9 || std::fabs(turn) < 1e-9) return false;
    if ((turn > 0) != material_left) return false;  // a concave corner
    const double e = edge;
    if (type == 3) {
      // A loop round the circle of radius e that touches both edges' lines
      // beyond the corner: on along the incoming line to its touching point,
      // round the far side of the circle to the outgoing line's, and back to
      // the corner. It lies in the angle opposite the corner's, outside.
      const double d = e / std::tan(inside / 2);
      const V bis = unit(u - v);  // out of the corner, between u and -v
      const V ctr = c + (e / std::sin(inside / 2)) * bis;
      const V t1 = c + d * u, t2 = c - d * v;
      out.push_back(rp(t1));
      out.push_back({FLARC, 0});
      out.push_back({float(e), float(cross(u, ctr - t1) > 0 ? 1 : -1)});
      out.push_back(rp(ctr));
      out.push_back(rp(t2));
      out.push_back(rp(c));
      return true;
    }
    const V a = c + e * u, b = c - e * v;
    out.push_back(rp(a));
    if (type == 2) {
      out.push_back({FLARC, 0});
      // Round the outside: the short way from a to b about the corner.
      out.push_back({float(e), float(cross(u, -1.0 * v) > 0 ? 1 : -1)});
      out.push_back(rp(c));
    }
    out.push_back(rp(b));
    out.push_back(rp(c));
    return true;
  };
  if (closed) {
    const auto& last = path.back();
    const auto& first = path.front();
    const bool closes = std::hypot(double(last.b.x) - first.a.x, double(last.b.y) - first.a.y) < 1e-3;
    if (closes) loop(last, first);
  }
  for (size_t k = 0; k < m; ++k) {
    push_elem(path[k]);
    if (k + 1 < m) loop(path[k], path[k + 1]);
  }
  auto* buf = static_cast<RealPoint*>(utl_realloc(*points, out.size() * sizeof(RealPoint)));
  if (!buf) return;
  for (size_t k = 0; k < out.size(); ++k) buf[k] = out[k];
  *points = buf;
  *count = int(out.size());
}

}  // extern "C"
