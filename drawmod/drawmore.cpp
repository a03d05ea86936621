// The drawing kit's commands of many points and the rest: the polyline and
// the spline (points until Enter or End Spline), a spline's point moved,
// the ellipse, the angle between two lines and the verify bar.
#include <cmath>
#include <map>
#include <vector>

#include "basekit.h"
#include "drawkit.h"
#include "geoedit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

using namespace drawkit;

// ---------------------------------------------------------------- points until Enter

std::vector<Pt> g_points;  // the points of the polyline or spline being drawn

// The spline through the points (Catmull-Rom, the ends doubled), sampled.
std::vector<Pt> spline_through(const std::vector<Pt>& p) {
  if (p.size() < 3) return p;
  constexpr int kSteps = 16;
  std::vector<Pt> out;
  const size_t n = p.size();
  for (size_t k = 0; k + 1 < n; ++k) {
    const Pt p0 = p[k == 0 ? 0 : k - 1], p1 = p[k], p2 = p[k + 1], p3 = p[k + 2 < n ? k + 2 : n - 1];
    for (int s = 0; s < kSteps; ++s) {
      const double t = double(s) / kSteps, t2 = t * t, t3 = t2 * t;
      auto f = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({float(f(p0.x, p1.x, p2.x, p3.x)), float(f(p0.y, p1.y, p2.y, p3.y))});
    }
  }
  out.push_back(p.back());
  return out;
}

// The through-points of the splines drawn in this session, by item: a
// spline's point is moved on them (a spline read from a file moves the
// vertex of its polyline).
std::map<int, std::vector<Pt>>& through_points() {
  static std::map<int, std::vector<Pt>> m;
  return m;
}

int make_string(const std::vector<Pt>& p, bool spline, int undo) {
  const std::vector<Pt> q = spline ? spline_through(p) : p;
  std::vector<float> x, y;
  for (const Pt& a : q) {
    x.push_back(a.x);
    y.push_back(a.y);
  }
  const int k = spline ? n_datast_spline(1, x.data(), y.data(), int(q.size()), undo)
                       : n_datast_2(1, x.data(), y.data(), int(q.size()), undo);
  if (spline && k >= 0) through_points()[k] = p;
  return k;
}

void start_points() { g_points.clear(); }

void rubber_points(guiTask*, float x, float y) {
  std::vector<Pt> p = g_points;
  if (p.empty()) return;
  p.push_back({x, y});
  if (running() == 1901) p = spline_through(p);
  for (size_t k = 0; k + 1 < p.size(); ++k) cg_line(p[k].x, p[k].y, p[k + 1].x, p[k + 1].y);
}

int add_point(guiTask* t) {
  const Pt p = at(t, 0);
  if (g_points.empty() || dist(g_points.back(), p) >= 1e-4) g_points.push_back(p);
  return 1;
}

// ---------------------------------------------------------------- 1902 a spline's point moved

int move_spline_point(guiTask* t) {
  const int i = entity(t, 0);
  const Pt pick = at(t, 0), to = at(t, 1);
  if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_STRING) {
    refused(99996);
    return 1;
  }
  auto found = through_points().find(i);
  const bool spline = found != through_points().end();
  std::vector<Pt> p;
  if (spline) {
    p = found->second;
  } else {
    const int n = n_ret_len_st(i);
    std::vector<float> x(size_t(std::max(n, 1))), y(size_t(std::max(n, 1)));
    n_retst(i, x.data(), y.data());
    for (int k = 0; k < n; ++k) p.push_back({x[size_t(k)], y[size_t(k)]});
  }
  if (p.empty()) return 1;
  size_t best = 0;
  for (size_t k = 1; k < p.size(); ++k)
    if (dist(p[k], pick) < dist(p[best], pick)) best = k;
  p[best] = to;
  const int code = n_inq_kodgm(i), pen = n_inq_pen(i);
  n_delent(i, 1);
  if (spline) through_points().erase(i);
  const int k = make_string(p, spline, 0);
  if (k >= 0) {
    n_set_kodgm(k, code);
    n_set_geopen(k, pen);
  }
  n_drogeo_w();
  return 1;
}

// ---------------------------------------------------------------- 906 ellipse

// The ellipse about c with the half axis to a, the other half axis as long
// as the distance of q from the first axis: a closed polyline.
bool ellipse(Pt c, Pt a, Pt q, std::vector<Pt>* out) {
  const double ra = dist(c, a);
  if (ra < 1e-4) return false;
  const double ux = (double(a.x) - c.x) / ra, uy = (double(a.y) - c.y) / ra;
  const double rb = std::fabs((double(q.x) - c.x) * -uy + (double(q.y) - c.y) * ux);
  if (rb < 1e-4) return false;
  constexpr int kSteps = 72;
  out->clear();
  for (int k = 0; k <= kSteps; ++k) {
    const double t = 2 * kPi * (k % kSteps) / kSteps, x = ra * std::cos(t), y = rb * std::sin(t);
    out->push_back({float(c.x + x * ux - y * uy), float(c.y + x * uy + y * ux)});
  }
  return true;
}

void rubber_ellipse(guiTask* t, float x, float y) {
  Pt p[2];
  std::vector<Pt> e;
  const int n = picked(t, p, 2);
  if (n == 1) cg_line(p[0].x, p[0].y, x, y);
  if (n == 2 && ellipse(p[0], p[1], {x, y}, &e))
    for (size_t k = 0; k + 1 < e.size(); ++k) cg_line(e[k].x, e[k].y, e[k + 1].x, e[k + 1].y);
}

int make_ellipse(guiTask* t) {
  std::vector<Pt> e;
  if (!ellipse(at(t, 0), at(t, 1), at(t, 2), &e)) {
    refused(99941);
    return 1;
  }
  make_string(e, false, 1);
  return 1;
}

// ---------------------------------------------------------------- 7006 angle, 1114 verify bar

int verify_angle(guiTask* t) {
  Pt a0, a1, b0, b1;
  if (!line_of(entity(t, 0), &a0, &a1) || !line_of(entity(t, 1), &b0, &b1)) {
    refused(99979);
    return 1;
  }
  // The angle between the two lines (0..90 degrees) and its supplement.
  double d = std::fabs(std::atan2(a1.y - a0.y, a1.x - a0.x) - std::atan2(b1.y - b0.y, b1.x - b0.x)) * 180 / kPi;
  d = std::fmod(d, 180.0);
  if (d > 90) d = 180 - d;
  say(std::u16string(GetVexoMessage(99960)) + u" " + bk::format("%.3f", d) + u"  " + bk::format("%.3f", 180 - d));
  return 1;
}

const Command kMore[] = {
    {907, add_point, rubber_points, 0, "p", {99978}, start_points},
    {1901, add_point, rubber_points, 0, "p", {99978}, start_points},
    {1902, move_spline_point, nullptr, 0, "ep", {99997, 99921}, nullptr},
    {906, make_ellipse, rubber_ellipse, 0, "ppp", {99924, 99998, 99999}, nullptr},
    {7006, verify_angle, nullptr, 0, "ee", {99970, 99971}, nullptr},
};

}  // namespace

namespace drawkit {

const Command* more_commands(size_t* n) {
  *n = sizeof kMore / sizeof kMore[0];
  return kMore;
}

bool finish_points() {
  const int id = running();
  if ((id != 907 && id != 1901) || act_get_cur_action_state() == -1) return false;
  if (g_points.size() >= 2) make_string(g_points, id == 1901, 1);
  g_points.clear();
  return true;
}

}  // namespace drawkit
