// Pave strategies of the automatic nesting (see oto_pave.h).
#include "oto_pave.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "basekit.h"
#include "corekit.h"
#include "nest_drive.h"
#include "nest_kernel.h"
#include "ordflat.h"
#include "outlines.h"
#include "oto_nest.h"
#include "oto_shared.h"
#include "pave_order.h"

namespace packmod {

using pave::Poly;
using pave::Pt;
using pave::Shape;

namespace {

constexpr double kPi = 3.14159265358979323846;

void shape_box(const Shape& s, double* x0, double* y0, double* x1, double* y1) {
  *x0 = *y0 = std::numeric_limits<double>::max();
  *x1 = *y1 = -std::numeric_limits<double>::max();
  for (const Poly& p : s)
    for (const Pt& q : p) {
      *x0 = std::min(*x0, q.x), *y0 = std::min(*y0, q.y);
      *x1 = std::max(*x1, q.x), *y1 = std::max(*y1, q.y);
    }
}

Shape joined(const Shape& a, const Shape& b) {
  Shape r = a;
  r.insert(r.end(), b.begin(), b.end());
  return r;
}

double cross(Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

std::vector<Pt> hull(std::vector<Pt> p) {
  std::sort(p.begin(), p.end(), [](Pt a, Pt b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  std::vector<Pt> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

}  // namespace

void PaveUnit::update_box() {
  shape_box(drive, &x0, &y0, &x1, &y1);
  hit_done_[0] = hit_done_[1] = false;
  stagger_.clear();
}

const pave::PaveHit& PaveUnit::pitches(int priority) const {
  const int k = priority == 2 ? 1 : 0;
  if (!hit_done_[k]) {
    hit_[k] = pave::PAVHIT(k + 1, 0, 1, 0, 0, drive, contour, 0, 0);
    hit_done_[k] = true;
  }
  return hit_[k];
}

double PaveUnit::stagger_pitch(double pa, double shear) const {
  for (const auto& [s, pc] : stagger_)
    if (s == shear) return pc;
  const double pc = oto_stagger_pitch(*this, pa, shear);
  stagger_.push_back({shear, pc});
  return pc;
}

Shape pave_posed(const Shape& s, double angle_deg, int mirror) {
  const double a = angle_deg * kPi / 180, c = std::cos(a), sn = std::sin(a);
  Shape r = s;
  for (Poly& p : r) {
    for (Pt& q : p) {
      const double x = q.x, y = mirror ? -q.y : q.y;
      q = {x * c - y * sn, y * c + x * sn};
    }
    if (mirror) std::reverse(p.begin(), p.end());
  }
  return r;
}

PaveUnit pave_single(const Shape& contour, const Shape& drive, double angle_deg, int mirror) {
  PaveUnit u;
  u.members.push_back({angle_deg, mirror, 0, 0});
  u.contour = pave_posed(contour, angle_deg, mirror);
  u.drive = pave_posed(drive, angle_deg, mirror);
  u.update_box();
  return u;
}

PaveUnit pave_turned(const PaveUnit& u, double angle_deg) {
  PaveUnit r = u;
  const double a = angle_deg * kPi / 180, c = std::cos(a), s = std::sin(a);
  for (PaveMember& m : r.members) {
    const double x = m.dx, y = m.dy;
    m.dx = x * c - y * s;
    m.dy = y * c + x * s;
    m.angle += angle_deg;
    while (m.angle > 180.0001) m.angle -= 360;
    while (m.angle <= -180.0001) m.angle += 360;
  }
  r.contour = pave_posed(u.contour, angle_deg, 0);
  r.drive = pave_posed(u.drive, angle_deg, 0);
  r.update_box();
  return r;
}

namespace {

// Unit `top` dropped onto unit `base` from above over sampled offsets x of
// its left edge against base's (coarse samples about every 7, then five
// samples a quarter of the range apart until the step is at most 0.1); it
// never ends below base's bottom line. Gives the joined units for the
// smallest box and for the lowest reach (once when they agree).
std::vector<PaveUnit> drop_search(const PaveUnit& base, const PaveUnit& top, double distance) {
  double sx0, sy0, sx1, sy1, px0, py0, px1, py1;
  shape_box(base.contour, &sx0, &sy0, &sx1, &sy1);
  shape_box(top.contour, &px0, &py0, &px1, &py1);
  const double w = sx1 - sx0;
  const double ystart = sy1 - py0 + distance + 0.5 + (sy1 - sy0);
  const double ylow = sy0 - py0 + 0.01;
  struct Sample {
    double x = 0, y = 0, area = 0, height = 0;
  };
  // The top lines of the base and the bottom lines of the unit dropped,
  // read once for all the samples; both measures share the samples.
  const pave::Profile up_contour = pave::profile(base.contour, true), up_drive = pave::profile(base.drive, true);
  const pave::Profile low_drive = pave::profile(top.drive, false), low_contour = pave::profile(top.contour, false);
  std::map<double, Sample> seen;
  auto drop = [&](double t) {
    const auto hit = seen.find(t);
    if (hit != seen.end()) return hit->second;
    Sample s;
    s.x = sx0 - px0 + t;
    bool found = false;
    const double d = pave::profile_gap(up_contour, low_drive, s.x, ystart, &found);
    bool back = false;
    const double d2 = pave::profile_gap(up_drive, low_contour, s.x, ystart, &back);
    double y = ylow;
    if (found) y = std::max(y, ystart - d);
    if (back) y = std::max(y, ystart - d2);
    // Raised a little off the contact, so that float positions never
    // bring the two within the distance.
    s.y = y + 0.05;
    const double bx0 = std::min(sx0, s.x + px0), bx1 = std::max(sx1, s.x + px1);
    const double by0 = std::min(sy0, s.y + py0), by1 = std::max(sy1, s.y + py1);
    s.area = (bx1 - bx0 + distance) * (by1 - by0 + distance);
    s.height = s.y + py1 - sy1;
    seen.emplace(t, s);
    return s;
  };
  const double range = 0.9 * (w + distance);
  std::vector<PaveUnit> out;
  std::vector<Pt> offsets;
  for (int measure = 0; measure < 2; ++measure) {
    auto value = [&](const Sample& s) { return measure == 0 ? s.area : s.height * 1e6 + s.area; };
    double lo = -range, hi = range;
    const int n = std::max(4, int((hi - lo) / 7));
    double step = (hi - lo) / n;
    Sample best;
    double bv = std::numeric_limits<double>::max();
    double bt = 0;
    for (int i = 0; i <= n; ++i) {
      const double t = lo + i * step;
      const Sample s = drop(t);
      if (value(s) < bv) bv = value(s), best = s, bt = t;
    }
    while (step > 0.1) {
      const double nlo = std::max(lo, bt - step), nhi = std::min(hi, bt + step);
      step = (nhi - nlo) / 4;
      for (int i = 0; i <= 4; ++i) {
        const double t = nlo + i * step;
        const Sample s = drop(t);
        if (value(s) < bv) bv = value(s), best = s, bt = t;
      }
      lo = nlo, hi = nhi;
    }
    if (!offsets.empty() && std::fabs(offsets[0].x - best.x) < 0.05 && std::fabs(offsets[0].y - best.y) < 0.05)
      continue;
    offsets.push_back({best.x, best.y});
    PaveUnit u = base;
    for (PaveMember m : top.members) {
      m.dx += best.x;
      m.dy += best.y;
      u.members.push_back(m);
    }
    const Shape tc = pave::moved(top.contour, best.x, best.y), td = pave::moved(top.drive, best.x, best.y);
    u.contour = joined(base.contour, tc);
    u.drive = joined(base.drive, td);
    u.update_box();
    out.push_back(u);
  }
  return out;
}

}  // namespace

std::vector<PaveUnit> oto_pair_search(const Shape& contour, const Shape& drive, double angle_deg, int mirror,
                                      double distance) {
  return drop_search(pave_single(contour, drive, angle_deg, mirror),
                     pave_single(contour, drive, angle_deg + 180, mirror), distance);
}

PaveUnit pave_mirrored(const PaveUnit& u) {
  PaveUnit r = u;
  for (PaveMember& m : r.members) {
    m.angle = -m.angle;
    m.mirror = 1 - m.mirror;
    m.dy = -m.dy;
  }
  r.contour = pave_posed(u.contour, 0, 1);
  r.drive = pave_posed(u.drive, 0, 1);
  r.update_box();
  return r;
}

std::vector<PaveUnit> oto_mirror_pair(const PaveUnit& pair, double distance) {
  return drop_search(pair, pave_mirrored(pair), distance);
}

int oto_seed_part(const Shape& contour, int grain, double frame_w, double frame_h, int copies, double distance,
                  double* angle, int* mirror, int* narrow, int* sparse) {
  *angle = 0, *mirror = 0, *narrow = 0, *sparse = 0;
  if (contour.empty() || contour[0].size() < 3) return 1;
  double x0, y0, x1, y1;
  shape_box(contour, &x0, &y0, &x1, &y1);
  const double w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return 1;
  // Centroid of the outer contour and its offset from the box centre.
  const Poly& c = contour[0];
  double a2 = 0, cx = 0, cy = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Pt p = c[i], q = c[(i + 1) % c.size()];
    const double k = p.x * q.y - q.x * p.y;
    a2 += k, cx += (p.x + q.x) * k, cy += (p.y + q.y) * k;
  }
  if (std::fabs(a2) < 1e-12) return 1;
  cx /= 3 * a2, cy /= 3 * a2;
  double gx = cx - (x0 + x1) / 2, gy = cy - (y0 + y1) / 2;
  if (std::fabs(gx) < 0.1) gx = -0.1;
  if (std::fabs(gy) < 0.1) gy = -0.1;
  double ex = std::fabs(gx) / w, ey = std::fabs(gy) / h;
  *sparse = copies * std::fabs(a2) / 2 < 0.68 * frame_w * frame_h ? 1 : 0;
  const double k = distance + 0.3, A = distance + w, B = distance + h;
  const bool tall = w < h;
  if (tall) {
    if (k + B > frame_w || k + A > frame_h) return 1;
    if (ey > 0.065 && frame_h < 2 * B + k) ey = 0.015;
    *narrow = (ey < 0.065 && frame_h < k + B) ? 1 : 0;
  } else {
    if (k + A > frame_w || k + B > frame_h) return 1;
    if (ex > 0.065 && frame_h < 2 * A + k) ex = 0.015;
    *narrow = frame_h < k + A ? 1 : 0;
  }
  // Pose from the centroid's quadrant: columns (gx<0,gy<0) (gx>0,gy>0)
  // (gx>0,gy<0) (gx<0,gy>0).
  static const double kAng[4][4] = {{90, -90, -90, 90}, {0, 180, 180, 0}, {90, -90, -90, 90}, {0, 180, 180, 0}};
  static const int kMir[4][4] = {{0, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 0, 0}, {0, 0, 1, 1}};
  const int col = gx < 0 ? (gy < 0 ? 0 : 3) : (gy > 0 ? 1 : 2);
  int row;
  if (ex > 0.065 || ey > 0.065)
    row = ex >= ey ? 0 : 1;
  else
    row = tall ? 2 : 3;
  *angle = kAng[row][col];
  *mirror = kMir[row][col];
  // Grain limits.
  if (grain == 1 || grain == 3 || grain == 6 || grain == 7) *angle = 0, *mirror = 0;
  if (grain == 5 && *mirror) *angle = 0, *mirror = 0;
  if (grain == 2 && std::fabs(std::fabs(*angle) - 90) < 0.01) *angle = 0, *mirror = 0;
  return 0;
}

int oto_turn_seed(int grain, double box_w, double box_h, double frame_w, double frame_h, double distance,
                  double* angle, int* direction) {
  if (grain == 2 || grain == 3 || grain >= 6) return 1;
  if (box_w > frame_h - 2 * distance - 0.5 || box_h > frame_w - 2 * distance - 0.5) return 1;
  *angle += *direction < 0 ? -90 : 90;
  if (*angle > 180.001) *angle -= 360;
  if (*angle <= -180.001) *angle += 360;
  *direction = -*direction;
  return 0;
}

bool oto_pair_wins(double pair_score, double single_score) {
  // The pair stands when its score, less 2.5 %, is no worse than the
  // single's (the reading of "single >= 0.975 pair and 0.975 pair <=
  // single" for the best of each).
  return 0.975 * pair_score <= single_score;
}

double oto_tilt_pair(const PaveUnit& u) {
  std::vector<Pt> pts;
  for (const Poly& p : u.contour) pts.insert(pts.end(), p.begin(), p.end());
  const std::vector<Pt> h = hull(pts);
  if (h.size() < 3) return 0;
  double best = std::numeric_limits<double>::max(), tilt = 0;
  for (size_t i = 0; i < h.size(); ++i) {
    const Pt a = h[i], b = h[(i + 1) % h.size()];
    const double ang = std::atan2(b.y - a.y, b.x - a.x);
    const double c = std::cos(ang), s = std::sin(ang);
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const Pt& q : h) {
      const double x = q.x * c + q.y * s, y = -q.x * s + q.y * c;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    const double area = (x1 - x0) * (y1 - y0);
    if (area < best - 1e-9) best = area, tilt = ang;
  }
  // The edge's direction within a quarter turn either way.
  while (tilt > kPi / 4) tilt -= kPi / 2;
  while (tilt < -kPi / 4) tilt += kPi / 2;
  return tilt;
}

PaveTrial oto_pave_matrix(const PaveUnit& u, int priority, const PaveFrame& f, int wanted) {
  PaveTrial t;
  const int m = int(u.members.size());
  if (m == 0 || wanted <= 0) return t;
  t.rx = f.x0 + 0.035 - u.x0;
  t.ry = f.y0 + 0.035 - u.y0;
  if (t.rx + u.x1 > f.x1 || t.ry + u.y1 > f.y1) return t;
  const pave::PaveHit& h = u.pitches(priority);
  if (h.along <= 0 || h.across <= 0) return t;
  t.pa = h.along;
  t.pc = h.across;
  const int cols = int((f.x1 - (t.rx + u.x1)) / t.pa) + 1;
  const int rows = int((f.y1 - (t.ry + u.y1)) / t.pc) + 1;
  const int A = (wanted + m - 1) / m;  // units wanted
  long long units = (long long)cols * rows;
  if (units >= A) {
    t.rows = std::min(rows, A);
    t.cols = (A + t.rows - 1) / t.rows;
    units = A;
  } else {
    t.rows = rows;
    t.cols = cols;
  }
  t.copies = int(std::min<long long>(units * m, wanted));
  t.end = t.rx + (t.cols - 1) * t.pa + u.x1;
  t.top = t.ry + (t.rows - 1) * t.pc + u.y1;
  const double FH = f.y1 - f.y0;
  t.score = (t.end - f.L - (FH - (t.top - f.y0)) * f.aspect) / t.copies;
  t.ok = t.copies > 0;
  return t;
}

double oto_stagger_pitch(const PaveUnit& u, double pa, double shear) {
  if (pa <= 0) return 0;
  const double ext = (u.x1 - u.x0) + (u.y1 - u.y0);
  const int N = int(std::fabs((u.x1 - u.x0) / pa)) + 1;
  const double far = 2 * ext + 10;
  double pc = 0;
  const pave::Profile up_contour = pave::profile(u.contour, true), up_drive = pave::profile(u.drive, true);
  const pave::Profile low_drive = pave::profile(u.drive, false), low_contour = pave::profile(u.contour, false);
  for (int j = -N - 1; j <= N + 1; ++j) {
    const double dx = shear + j * pa;
    // The upper copy's drive falls onto this copy's outline, and this
    // copy's drive meets the upper copy's outline: the larger rise holds.
    bool f1 = false, f2 = false;
    const double d1 = pave::profile_gap(up_contour, low_drive, dx, far, &f1);
    const double d2 = pave::profile_gap(up_drive, low_contour, dx, far, &f2);
    if (f1) pc = std::max(pc, far - d1);
    if (f2) pc = std::max(pc, far - d2);
  }
  return pc > 0 ? pc + pave::kPitchMargin : 0;
}

PaveTrial oto_pave_staggered(const PaveUnit& u, double pa, double shear, const PaveFrame& f, int wanted) {
  PaveTrial t;
  const int m = int(u.members.size());
  if (m == 0 || wanted <= 0 || pa <= 0) return t;
  t.rx = f.x0 + 0.035 - u.x0;
  t.ry = f.y0 + 0.035 - u.y0;
  if (t.rx + u.x1 > f.x1 || t.ry + u.y1 > f.y1) return t;
  const double pc = u.stagger_pitch(pa, shear);
  if (pc <= 0) return t;
  t.pa = pa;
  t.pc = pc;
  t.shear = shear;
  const int A = (wanted + m - 1) / m;
  const int R = int((f.y1 - (t.ry + u.y1)) / pc) + 1;
  // Band i holds every row's copy with x in [rx + i pa, rx + (i + 1) pa):
  // the bands are laid left to right until the copies wanted are reached.
  std::vector<std::pair<Pt, int>> all;  // position and row
  for (int i = 0; all.size() < size_t(A); ++i) {
    bool any = false;
    for (int k = 0; k < R; ++k) {
      const double x = t.rx + std::fmod(k * shear, pa) + i * pa;
      if (x + u.x1 > f.x1) continue;
      all.push_back({{x, t.ry + k * pc}, k});
      any = true;
    }
    if (!any) break;
  }
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a.first.x < b.first.x - 1e-9 || (std::fabs(a.first.x - b.first.x) <= 1e-9 && a.first.y < b.first.y);
  });
  if (all.size() > size_t(A)) all.resize(size_t(A));
  if (all.empty()) return t;
  int rows = 0;
  t.end = t.top = -1e300;
  for (const auto& [q, k] : all) {
    t.at.push_back(q);
    rows = std::max(rows, k + 1);
    t.end = std::max(t.end, q.x + u.x1);
    t.top = std::max(t.top, q.y + u.y1);
  }
  t.rows = rows;
  t.cols = 0;
  t.copies = int(std::min<long long>((long long)all.size() * m, wanted));
  const double FH = f.y1 - f.y0;
  t.score = (t.end - f.L - (FH - (t.top - f.y0)) * f.aspect) / t.copies;
  t.ok = t.copies > 0;
  return t;
}

bool oto_round_test(const Shape& contour, double* r, double* cx, double* cy) {
  if (contour.empty() || contour[0].size() < 3) return false;
  // The centre: the reference point when the outline is round about it,
  // else the middle of its box.
  double x0, y0, x1, y1;
  shape_box(contour, &x0, &y0, &x1, &y1);
  const double a = std::fabs(pave::area(contour[0]));
  for (int k = 0; k < 2; ++k) {
    const double mx = k == 0 ? 0 : (x0 + x1) / 2, my = k == 0 ? 0 : (y0 + y1) / 2;
    double r2 = 0;
    for (const Pt& q : contour[0]) r2 = std::max(r2, (q.x - mx) * (q.x - mx) + (q.y - my) * (q.y - my));
    if (r2 > 0 && a > 0.94 * kPi * r2) {
      if (r) *r = std::sqrt(r2);
      if (cx) *cx = mx;
      if (cy) *cy = my;
      return true;
    }
  }
  return false;
}

std::vector<Pt> oto_circle_layout(double w, double h, double P, int wanted, bool* hex) {
  if (hex) *hex = false;
  if (P <= 0 || w < P || h < P || wanted <= 0) return {};
  const double r = P / 2, s3 = P * std::sqrt(3.0) / 2 + 1e-6;
  std::vector<std::vector<Pt>> lays(3);
  // square grid
  for (double x = r; x <= w - r + 1e-9; x += P)
    for (double y = r; y <= h - r + 1e-9; y += P) lays[0].push_back({x, y});
  // staggered rows (row distance sqrt(3)/2 P, every second row half a pitch on)
  {
    int row = 0;
    std::vector<Pt>& v = lays[1];
    for (double y = r; y <= h - r + 1e-9; y += s3, ++row)
      for (double x = r + (row % 2) * r; x <= w - r + 1e-9; x += P) v.push_back({x, y});
  }
  // staggered columns
  {
    int col = 0;
    std::vector<Pt>& v = lays[2];
    for (double x = r; x <= w - r + 1e-9; x += s3, ++col)
      for (double y = r + (col % 2) * r; y <= h - r + 1e-9; y += P) v.push_back({x, y});
  }
  int best = -1;
  double best_end = 0;
  size_t best_n = 0;
  for (int k = 0; k < 3; ++k) {
    std::vector<Pt>& v = lays[size_t(k)];
    std::stable_sort(v.begin(), v.end(),
                     [](Pt a, Pt b) { return a.x < b.x - 1e-6 || (std::fabs(a.x - b.x) <= 1e-6 && a.y < b.y); });
    const size_t n = std::min(v.size(), size_t(wanted));
    if (n == 0) continue;
    double e = 0;
    for (size_t i = 0; i < n; ++i) e = std::max(e, v[i].x);
    if (best < 0 || n > best_n || (n == best_n && e < best_end - 1e-6)) best = k, best_end = e, best_n = n;
  }
  if (best < 0) return {};
  if (hex) *hex = best > 0;
  std::vector<Pt> out = lays[size_t(best)];
  out.resize(best_n);
  return out;
}

namespace {

// Grain table of the automatic engine: angle in degrees and mirror of
// orientations 1..8 and which of them each grain code allows.
constexpr double kAngle[9] = {0, 0, 0, 180, 180, 90, -90, 90, -90};
constexpr int kMirror[9] = {0, 0, 1, 1, 0, 1, 0, 0, 1};
constexpr unsigned kAllows[8] = {
    0x1FE,
    (1u << 1) | (1u << 4) | (1u << 6) | (1u << 7),
    (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
    (1u << 1) | (1u << 4),
    0x1FE,
    (1u << 1) | (1u << 4) | (1u << 6) | (1u << 7),
    (1u << 1) | (1u << 4) | (1u << 5) | (1u << 8),
    (1u << 1) | (1u << 3),
};

bool allowed(int grain, double angle, int mirror) {
  double a = std::fmod(angle, 360.0);
  if (a > 180.001) a -= 360;
  if (a <= -180.001) a += 360;
  for (int o = 1; o <= 8; ++o) {
    if (!(kAllows[grain] & (1u << o)) || kMirror[o] != mirror) continue;
    double d = std::fabs(a - kAngle[o]);
    d = std::min(d, 360 - d);
    if (d < 0.01) return true;
  }
  return false;
}

bool unit_allowed(int grain, const PaveUnit& u) {
  for (const PaveMember& m : u.members)
    if (!allowed(grain, m.angle, m.mirror)) return false;
  return true;
}

// The part's outline and its drive outline about the reference point.
bool part_shapes(int u, Shape* contour, Shape* drive) {
  float* x = nullptr;
  float* y = nullptr;
  int n = 0;
  ord_getpup(u, 0, &x, &y, &n);
  Poly c;
  for (int j = 0; x && j < n; ++j) c.push_back({double(x[j]) - n_xup(u), double(y[j]) - n_yup(u)});
  utl_free(x);
  utl_free(y);
  float* ox = nullptr;
  float* oy = nullptr;
  int on = 0;
  const int err = oto_offset_outline(u, &ox, &oy, &on);
  Poly d;
  for (int j = 1; err == 0 && ox && j < on; ++j) d.push_back({ox[j], oy[j]});
  // The placement check tests every copy with this drive outline.
  if (err == 0 && ox && on > 3) ord_set_drv(ox + 1, oy + 1, on - 1);
  utl_free(ox);
  utl_free(oy);
  // Closed lists: the repeated first point goes.
  for (Poly* p : {&c, &d})
    if (p->size() > 3 && std::fabs(p->front().x - p->back().x) < 1e-6 && std::fabs(p->front().y - p->back().y) < 1e-6)
      p->pop_back();
  if (c.size() < 3 || d.size() < 3) return false;
  *contour = {c};
  *drive = {d};
  return true;
}

// Free rectangles above the paves laid in this run.
struct Pocket {
  double x0, y0, x1, y1;
};
std::vector<Pocket> g_pockets;
constexpr size_t kMaxPockets = 4096;

struct Layer {
  int u = 0, plates = 1, heads = 1, pave_id = 0;
  float hy = 0;
  int* key = nullptr;
  bool halted = false;
};

// One copy of the part at a pose, with every head's copy; kept and booked
// when all are free. True when kept.
bool lay_copy(Layer& L, double x, double y, double angle_deg, int mirror) {
  const float a = float(angle_deg * kPi / 180);
  std::vector<int> made;
  bool free = true;
  for (int h = 1; h <= L.heads && free; ++h) {
    n_nstdet_export_order(L.u + 1, float(x), float(y + (h - 1) * L.hy), a, mirror);
    const int n = ord_inq_nparts();
    ord_set_ntran(n - 1, 1);
    ord_set_inpave(n - 1, L.pave_id);
    made.push_back(n);
    free = h == 1 ? pave::pave_copy_free(n) : pave::pave_head_copy_free(n);
  }
  if (!free) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) cut_linest(0, *it - 1);
    placement_index().clear();
    ord_set_ndrive(0);
    ord_set_indrv(0, 0);
    return false;
  }
  for (int n : made) {
    int host = -1, hole = 0;
    ord_set_ndrive(n);
    if (n == ord_inq_nparts()) oto_find_host(&host, &hole);
    ord_set_intin(n - 1, host + 1);
  }
  ord_set_ndrive(0);
  ord_set_indrv(0, 0);
  n_moreup(L.u, -L.plates, 0);
  ++oto_counters().placed;
  if (oto_callbacks().progress) oto_callbacks().progress(int(oto_counters().placed), int(oto_counters().total));
  if (oto_poll_stop(L.key)) L.halted = true;
  return true;
}

int waiting_sets(const Layer& L) { return (ord_numups(L.u) / L.plates) / L.heads; }

// Lays the matrix of a trial for real, column by column; each member copy
// is kept where it is free. Answers the copies laid; *end, *top the drive
// box reach of what was laid.
// Drive boxes of the units laid: left, right, top.
struct LaidBox {
  double x0, x1, top;
};

int lay_matrix(Layer& L, const PaveUnit& u, const PaveTrial& t, double* end, double* top,
               std::vector<LaidBox>* boxes = nullptr) {
  int laid = 0;
  std::vector<Pt> at = t.at;
  if (at.empty())
    for (int i = 0; i < t.cols; ++i)
      for (int k = 0; k < t.rows; ++k) at.push_back({t.rx + i * t.pa, t.ry + k * t.pc});
  for (const Pt& p : at) {
    if (L.halted) break;
    const double rx = p.x, ry = p.y;
    for (const PaveMember& m : u.members) {
      if (L.halted || waiting_sets(L) <= 0) return laid;
      if (lay_copy(L, rx + m.dx, ry + m.dy, m.angle, m.mirror)) {
        ++laid;
        *end = std::max(*end, rx + u.x1);
        *top = std::max(*top, ry + u.y1);
        if (boxes) boxes->push_back({rx + u.x0, rx + u.x1, ry + u.y1});
      }
    }
  }
  return laid;
}

// The rest pave: the free rectangles left above and beside the paves of
// this run (pockets) take waiting copies of the part, each pocket the unit
// (single or pair, in any pose its grain allows) whose matrix holds most;
// they cost no strip length. What a pocket keeps free above and right of
// its new pave stays a pocket. Answers the copies laid.
int oto_pave_rest(Layer& L, const std::vector<PaveUnit>& singles, const std::vector<PaveUnit>& pairs) {
  double small_side = 1e300, small_long = 1e300;
  for (const PaveUnit& c : singles) {
    const double a = c.x1 - c.x0, b = c.y1 - c.y0;
    small_side = std::min(small_side, std::min(a, b));
    small_long = std::min(small_long, std::max(a, b));
  }
  int laid = 0;
  for (size_t k = 0; k < g_pockets.size() && !L.halted; ++k) {
    const int left = waiting_sets(L);
    if (left <= 0) break;
    PaveFrame g;
    g.x0 = g_pockets[k].x0, g.y0 = g_pockets[k].y0, g.x1 = g_pockets[k].x1, g.y1 = g_pockets[k].y1;
    if (g.x1 - g.x0 < 1 || g.y1 - g.y0 < 1) continue;
    // Too small for the smallest unit box either way: skipped at once.
    if (std::min(g.x1 - g.x0, g.y1 - g.y0) < small_side || std::max(g.x1 - g.x0, g.y1 - g.y0) < small_long) continue;
    const PaveUnit* ru = nullptr;
    PaveTrial rt;
    for (const std::vector<PaveUnit>* list : {&singles, &pairs})
      for (const PaveUnit& c : *list)
        for (int priority : {1, 2}) {
          const PaveTrial t = oto_pave_matrix(c, priority, g, left);
          if (!t.ok) continue;
          const double used = (t.end - g.x0) * (t.top - g.y0), rused = (rt.end - g.x0) * (rt.top - g.y0);
          if (t.copies > rt.copies || (t.copies == rt.copies && used < rused)) rt = t, ru = &c;
        }
    if (!ru) continue;
    double pend = g.x0, ptop = g.y0;
    const int got = lay_matrix(L, *ru, rt, &pend, &ptop);
    laid += got;
    const Pocket old = g_pockets[k];
    if (got == 0 || g_pockets.size() >= kMaxPockets) {
      // Nothing went in (something else stands there): the pocket is
      // given up, so that it is never tried again.
      g_pockets[k] = Pocket{old.x0, old.y0, old.x0, old.y0};
      continue;
    }
    // What is left of the pocket: above the new pave and right of it.
    g_pockets[k] = Pocket{old.x0, ptop, pend, old.y1};
    g_pockets.push_back(Pocket{pend, old.y0, old.x1, old.y1});
  }
  return laid;
}

// The candidate units: singles in every orientation the grain allows;
// pairs unless the part fills its box, the grain forbids the half turn or
// the run is the single-part mode. The seed's pose from the table comes
// first, so that it wins a tie.
void pave_units(const Shape& contour, const Shape& drive, int grain, int mode, const PaveFrame& f, int wanted,
                double dist, std::vector<PaveUnit>* singles_out, std::vector<PaveUnit>* pairs_out, int* sparse_out) {
  std::vector<PaveUnit>& singles = *singles_out;
  std::vector<PaveUnit>& pairs = *pairs_out;
  double seed_angle = 0;
  int seed_mirror = 0, narrow = 0, sparse = 0;
  oto_seed_part(contour, grain, f.x1 - f.x0, f.y1 - f.y0, wanted, dist, &seed_angle, &seed_mirror, &narrow, &sparse);
  *sparse_out = sparse;
  singles.push_back(pave_single(contour, drive, seed_angle, seed_mirror));
  for (int o = 1; o <= 8; ++o)
    if ((kAllows[grain] & (1u << o)) && !(std::fabs(kAngle[o] - seed_angle) < 0.01 && kMirror[o] == seed_mirror))
      singles.push_back(pave_single(contour, drive, kAngle[o], kMirror[o]));
  double cx0, cy0, cx1, cy1;
  shape_box(contour, &cx0, &cy0, &cx1, &cy1);
  const double fill = std::fabs(pave::area(contour[0])) / std::max(1e-9, (cx1 - cx0) * (cy1 - cy0));
  if (fill < 0.95 && grain <= 5 && mode != 4) {
    for (int o = 1; o <= 8; ++o) {
      if (!(kAllows[grain] & (1u << o)) || !allowed(grain, kAngle[o] + 180, kMirror[o])) continue;
      for (const PaveUnit& p : oto_pair_search(contour, drive, kAngle[o], kMirror[o], dist)) {
        std::vector<PaveUnit> variants = {p};
        // Straightened pair: the tilt of its hull taken out (free grain only).
        const double tilt = oto_tilt_pair(p);
        if (grain == 0 && std::fabs(tilt) >= 0.0524) variants.push_back(pave_turned(p, -tilt * 180 / kPi));
        // Rows of pairs and mirrored pairs (the mirror allowed, a full
        // order in the main run).
        const size_t n0 = variants.size();
        if (mode == 1 && !sparse)
          for (size_t k = 0; k < n0; ++k)
            for (PaveUnit& q : oto_mirror_pair(variants[k], dist))
              if (grain == 0 || unit_allowed(grain, q)) variants.push_back(std::move(q));
        for (const PaveUnit& v : variants)
          for (double turn : {0.0, 90.0}) {
            PaveUnit q = turn == 0 ? v : pave_turned(v, turn);
            if (grain != 0 && !unit_allowed(grain, q)) continue;
            pairs.push_back(std::move(q));
          }
      }
    }
  }

}

// The candidate units of a part, kept for the whole automatic run: the runs
// it compares pave the same part in the same strip again, and the units
// carry their measured pitches.
struct UnitsKey {
  int u, grain, mode, wanted;
  double w, h, dist;
  bool operator==(const UnitsKey& o) const {
    return u == o.u && grain == o.grain && mode == o.mode && wanted == o.wanted && w == o.w && h == o.h &&
           dist == o.dist;
  }
};
struct UnitsEntry {
  UnitsKey key;
  std::vector<PaveUnit> singles, pairs;
  int sparse = 0;
};
std::vector<UnitsEntry> g_units;
constexpr size_t kMaxUnitSets = 64;

void cached_units(int u, const Shape& contour, const Shape& drive, int grain, int mode, const PaveFrame& f,
                  int wanted, double dist, std::vector<PaveUnit>* singles, std::vector<PaveUnit>* pairs,
                  int* sparse) {
  const UnitsKey key{u, grain, mode, wanted, f.x1 - f.x0, f.y1 - f.y0, dist};
  for (const UnitsEntry& e : g_units)
    if (e.key == key) {
      *singles = e.singles;
      *pairs = e.pairs;
      *sparse = e.sparse;
      return;
    }
  pave_units(contour, drive, grain, mode, f, wanted, dist, singles, pairs, sparse);
  if (g_units.size() >= kMaxUnitSets) g_units.erase(g_units.begin());
  g_units.push_back(UnitsEntry{key, *singles, *pairs, *sparse});
}

PaveTrial best_trial(const PaveUnit& u, const PaveFrame& f, int wanted) {
  PaveTrial best;
  for (int priority : {1, 2}) {
    const PaveTrial t = oto_pave_matrix(u, priority, f, wanted);
    if (t.ok && t.score < best.score) best = t;
    // Staggered rows: every row shifted on by a part of the pitch along.
    if (priority == 1 && t.pa > 0)
      for (double part : {0.5, 1.0 / 3, 2.0 / 3, 0.25, 0.75}) {
        const PaveTrial st = oto_pave_staggered(u, t.pa, part * t.pa, f, wanted);
        if (st.ok && st.score < best.score) best = st;
      }
  }
  return best;
}

}  // namespace

}  // namespace packmod

using namespace packmod;

extern "C" int oto_pave_part(int u, int mode, float Lim, float* E, int* rows_out, float* pitch_out, int* key) {
  if (rows_out) *rows_out = 1;
  if (pitch_out) *pitch_out = 0;
  if (u < 0 || u >= ord_inq_npart()) return 1;
  Layer L;
  L.u = u;
  L.heads = std::max(1, ord_inq_nesheds());
  L.plates = std::max(1, ord_inq_nesplt());
  L.key = key;
  float hx = 0;
  if (L.heads > 1) ord_inq_xynshead(&hx, &L.hy);
  const int wanted = waiting_sets(L);
  if (wanted < 2) return 1;
  Shape contour, drive;
  if (!part_shapes(u, &contour, &drive)) return 1;
  float cell = 100, fx0, fy0, W, H, rem;
  int gc, gr;
  oto_grid_setup(&cell, 0, &fx0, &fy0, &W, &H, &rem, &gc, &gr);
  PaveFrame f;
  f.x0 = std::max(fx0, ord_get_xpltsta());
  f.y0 = fy0;
  f.x1 = fx0 + W;
  f.y1 = fy0 + H;
  if (L.heads > 1 && L.hy > 0.5f) f.y1 = std::min(f.y1, double(fy0) + L.hy - ord_get_offdrv());
  f.L = Lim;
  if (f.x1 - f.x0 < 1 || f.y1 - f.y0 < 1) return 1;
  f.aspect = 0.5 * (f.y1 - f.y0) / (f.x1 - f.x0);
  // The distance the drive outlines are grown by (at least 0.5).
  const double dist = ord_get_offdrv() < 0.5f ? 0.5 : ord_get_offdrv() + 0.01;
  const int grain = oto_grain(u);

  ord_set_npaves(ord_inq_npaves() + 1);
  L.pave_id = ord_inq_npaves() * 100 + 1;
  int laid = 0;

  // Round parts go as circles, the square grid or staggered rows,
  // whichever ends first.
  double radius = 0, rcx = 0, rcy = 0;
  double end = f.x0, top = f.y0;
  if (mode == 1 && oto_round_test(contour, &radius, &rcx, &rcy)) {
    const double P = 2 * radius + dist + 0.025;
    bool hex = false;
    // Centres keep r + dist from the frame (the drive outline stays in it).
    const double ox = f.x0 + 0.035 + radius + dist - P / 2, oy = f.y0 + 0.035 + radius + dist - P / 2;
    const std::vector<Pt> c = oto_circle_layout(f.x1 - 0.035 - radius - dist + P / 2 - ox,
                                                f.y1 - 0.035 - radius - dist + P / 2 - oy, P, wanted, &hex);
    for (const Pt& p : c) {
      if (L.halted || waiting_sets(L) <= 0) break;
      if (lay_copy(L, ox + p.x - rcx, oy + p.y - rcy, 0, 0)) {
        ++laid;
        end = std::max(end, ox + p.x + radius + dist);
        top = std::max(top, oy + p.y + radius + dist);
      }
    }
    if (laid > 0) {
      if (g_pockets.size() < kMaxPockets) g_pockets.push_back(Pocket{f.x0, top, end, f.y1});
      *E = std::max(*E, float(end));
      return 0;
    }
    ord_set_npaves(ord_inq_npaves() - 1);
    return 1;
  }

  std::vector<PaveUnit> singles, pairs;
  int sparse = 0;
  cached_units(u, contour, drive, grain, mode, f, wanted, dist, &singles, &pairs, &sparse);
  laid += oto_pave_rest(L, singles, pairs);
  if (waiting_sets(L) <= 0 || L.halted) {
    if (laid == 0) ord_set_npaves(ord_inq_npaves() - 1);
    return laid > 0 ? 0 : 1;
  }
  const int wanted_main = waiting_sets(L);

  PaveUnit best_unit;
  PaveTrial best;
  for (const PaveUnit& c : singles) {
    const PaveTrial t = best_trial(c, f, wanted_main);
    if (t.ok && t.score < best.score) best = t, best_unit = c;
  }
  const double best_single = best.score;
  PaveUnit best_pair;
  PaveTrial pair;
  for (const PaveUnit& c : pairs) {
    const PaveTrial t = best_trial(c, f, wanted_main);
    if (t.ok && t.score < pair.score) pair = t, best_pair = c;
  }
  if (pair.ok && oto_pair_wins(pair.score, best_single)) best = pair, best_unit = best_pair;
  if (!best.ok) {
    if (laid == 0) ord_set_npaves(ord_inq_npaves() - 1);
    return laid > 0 ? 0 : 1;
  }
  // A short pave (no more than min - 1 whole columns) is left to the fill.
  const int m = int(best_unit.members.size());
  if (oto_pave_min_columns() > 0 &&
      (best.copies + m - 1) / m <= (oto_pave_min_columns() - 1) * std::max(1, best.rows)) {
    if (laid == 0) ord_set_npaves(ord_inq_npaves() - 1);
    return laid > 0 ? 0 : 1;
  }
  end = f.x0, top = f.y0;
  std::vector<LaidBox> boxes;
  const int main_laid = lay_matrix(L, best_unit, best, &end, &top, &boxes);
  laid += main_laid;
  if (rows_out) *rows_out = best.rows;
  if (pitch_out) *pitch_out = float(best.pc);

  // Rest pave: the space above the main pave is a pocket; what is still
  // waiting goes there first (the unit that holds most, turned or not).
  if (main_laid > 0) {
    g_pockets.push_back(Pocket{f.x0, top, end, f.y1});
    // A last column that stops short leaves room above it: from the last
    // unit's left edge to the end, above every unit reaching into that span.
    if (!boxes.empty()) {
      const double left = boxes.back().x0;
      double floor = f.y0;
      for (const LaidBox& b : boxes)
        if (b.x1 > left) floor = std::max(floor, b.top);
      if (floor < top - 1) g_pockets.push_back(Pocket{left, floor, end, top});
    }
    if (mode == 1) laid += oto_pave_rest(L, singles, pairs);
    *E = std::max(*E, float(end));
  }
  if (laid == 0) {
    ord_set_npaves(ord_inq_npaves() - 1);
    return 1;
  }
  return 0;
}

void oto_pave_reset(void) { g_pockets.clear(); }

void oto_pave_forget(void) {
  g_units.clear();
  g_units.shrink_to_fit();
}

extern "C" int oto_pave_pocket(int u, float x0, float y0, float x1, float y1, int* key) {
  if (u < 0 || u >= ord_inq_npart() || x1 - x0 < 1 || y1 - y0 < 1) return 0;
  Layer L;
  L.u = u;
  L.heads = std::max(1, ord_inq_nesheds());
  L.plates = std::max(1, ord_inq_nesplt());
  L.key = key;
  float hx = 0;
  if (L.heads > 1) ord_inq_xynshead(&hx, &L.hy);
  const int wanted = waiting_sets(L);
  Shape contour, drive;
  if (wanted < 1 || !part_shapes(u, &contour, &drive)) return 0;
  PaveFrame f;
  f.x0 = x0, f.y0 = y0, f.x1 = x1, f.y1 = y1;
  f.aspect = 0.5 * (y1 - y0) / (x1 - x0);
  const double dist = ord_get_offdrv() < 0.5f ? 0.5 : ord_get_offdrv() + 0.01;
  std::vector<PaveUnit> singles, pairs;
  int sparse = 0;
  pave_units(contour, drive, oto_grain(u), 1, f, wanted, dist, &singles, &pairs, &sparse);
  ord_set_npaves(ord_inq_npaves() + 1);
  L.pave_id = ord_inq_npaves() * 100 + 1;
  if (g_pockets.size() < kMaxPockets) g_pockets.push_back(Pocket{x0, y0, x1, y1});
  const int laid = oto_pave_rest(L, singles, pairs);
  if (laid == 0) ord_set_npaves(ord_inq_npaves() - 1);
  ord_set_drv(nullptr, nullptr, 0);
  return laid;
}

int& packmod::oto_pave_min_columns() {
  static int n = 0;
  return n;
}
