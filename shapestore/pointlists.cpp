// Marker lists turned into items of the current geometry: lines, arcs and
// polylines split at gaps and sharp corners, the outlines of text
// characters, and cut or mark paths stored for several torch heads.
#include <cmath>
#include <vector>

#include "curves_internal.h"
#include "planekit.h"

namespace {

constexpr double kGap = 50.0;                        // a longer step is a separate line
constexpr double kCorner = 0.5235987755982988;       // 30 degrees: a sharper turn splits a polyline
constexpr double kSmall = 0.1;                       // text outlines and the array form

struct Pt {
  float x, y;
};

// The direction of an arc in a pair list (+1, -1, 0 for a full circle); a
// damaged value (NaN, beyond the int range) never becomes an int.
int arc_dir(float d) { return d >= 1 ? 1 : (d <= -1 ? -1 : 0); }

double dist(Pt a, Pt b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// The turning angle at b on the way a -> b -> c.
double turn(Pt a, Pt b, Pt c) {
  float ux, uy, vx, vy;
  geo_vector(a.x, a.y, b.x, b.y, &ux, &uy);
  geo_vector(b.x, b.y, c.x, c.y, &vx, &vy);
  double cross = double(ux) * vy - double(uy) * vx, dot = double(ux) * vx + double(uy) * vy;
  if (cross * cross + dot * dot <= 0.01) return 0;
  return std::fabs(std::atan2(cross, dot));
}

// Splits a marker list; `arrays` selects the form of parallel arrays, which
// keeps bevel markers, makes arcs above 0.1, tests every corner and deletes a
// run that came out as a polyline of fewer than 2 points.
int split(std::vector<Pt> p, int undo, int pen, bool arrays) {
  const double lmin = ss::line_min();
  const double amin = arrays ? kSmall : ss::arc_min();
  int m = int(p.size());
  cv::Steps steps(undo);
  int made = 0;
  auto keep = [&](int k) {
    steps.take(k);
    if (k < 0) return;
    ++made;
    if (pen >= 0) n_set_geopen(k, pen);
  };
  // Points from..to as one item.
  auto run = [&](int from, int to) {
    int count = to - from + 1;
    if (count < 2) return;
    int step = steps.next();
    if (!arrays) {
      keep(n_datast1(&p[size_t(from)].x, count, step));
      return;
    }
    std::vector<float> x(static_cast<size_t>(count)), y(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      x[size_t(k)] = p[size_t(from + k)].x;
      y[size_t(k)] = p[size_t(from + k)].y;
    }
    int k = n_datast1_2(x.data(), y.data(), count, step);
    steps.take(k);
    if (k >= 0 && n_inq_intgm(k) == GK_STRING && n_ret_len_st(k) < 2) {
      // Filtered down to one point: deleted again, in the same undo step.
      if (step >= 0) {
        n_delent1(k, 0);
      } else {
        GEOITEM* it = n_get_geoitem(k);
        it->kodgm = -(it->kodgm & 255);
      }
      return;
    }
    keep(k);
  };
  int start = 0;
  for (int i = 0; i < m; ++i) {
    if (vx_is_arc_marker(p[size_t(i)].x)) {
      // An arc needs its start before the marker and three pairs after it;
      // a list cut inside an arc ends there.
      if (i < 1 || i + 3 >= m) {
        run(start, i - 1);
        start = m;
        break;
      }
      run(start, i - 1);
      Pt rd = p[size_t(i + 1)], c = p[size_t(i + 2)], s = p[size_t(i - 1)], e = p[size_t(i + 3)];
      if (rd.x > amin) {
        int step = steps.next();
        keep(n_dataar1(rd.x, arc_dir(rd.y), c.x, c.y, s.x, s.y, e.x, e.y, step));
      }
      start = i + 3;
      i += 3;
      continue;
    }
    if (start >= i) continue;
    double d = dist(p[size_t(i - 1)], p[size_t(i)]);
    if (d > kGap) {
      run(start, i - 1);
      int step = steps.next();
      keep(n_dataln1(p[size_t(i - 1)].x, p[size_t(i - 1)].y, p[size_t(i)].x, p[size_t(i)].y, step));
      start = i;
    } else if (i - start >= 2 && (arrays || d >= lmin) && turn(p[size_t(i - 2)], p[size_t(i - 1)], p[size_t(i)]) > kCorner) {
      run(start, i - 1);
      start = i - 1; // the corner point begins the next polyline
    }
  }
  if (start < m) run(start, m - 1);
  return made;
}

std::vector<Pt> without_bevel_markers(const float* pairs, int n) {
  std::vector<Pt> p;
  p.reserve(size_t(n));
  for (int k = 0; k < n; ++k)
    if (!vx_is_bevel_marker(pairs[2 * k])) p.push_back({pairs[2 * k], pairs[2 * k + 1]});
  return p;
}

}  // namespace

extern "C" {

int n_polgeo1(const float* pairs, int n, int undo, int pen) {
  if (!pairs || n < 1) return 0;
  return split(without_bevel_markers(pairs, n), undo, pen, false);
}

int n_polgeo1_2(const float* x, const float* y, int n, int undo, int pen) {
  if (!x || !y || n < 1) return 0;
  std::vector<Pt> p(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) p[size_t(k)] = {x[k], y[k]};
  return split(std::move(p), undo, pen, true);
}

int n_txt_polgeo1(const float* pairs, int n, int undo) {
  if (!pairs || n < 1) return 0;
  std::vector<Pt> p = without_bevel_markers(pairs, n);
  int m = int(p.size()), made = 0;
  if (m == 0) return 0;
  Pt cur = p[0];
  for (int i = 1; i < m; ++i) {
    if (vx_is_arc_marker(p[size_t(i)].x)) {
      if (i + 3 >= m) break; // cut inside an arc
      Pt rd = p[size_t(i + 1)], c = p[size_t(i + 2)], e = p[size_t(i + 3)];
      if (rd.x > kSmall) {
        if (n_dataar1(rd.x, arc_dir(rd.y), c.x, c.y, cur.x, cur.y, e.x, e.y, undo) >= 0) ++made;
        cur = e;
      } else if (dist(cur, e) > kSmall) {
        if (n_dataln1(cur.x, cur.y, e.x, e.y, undo) >= 0) ++made;
        cur = e;
      }
      i += 3;
      continue;
    }
    if (dist(cur, p[size_t(i)]) > kSmall) {
      if (n_dataln1(cur.x, cur.y, p[size_t(i)].x, p[size_t(i)].y, undo) >= 0) ++made;
      cur = p[size_t(i)];
    }
  }
  return made;
}

int n_store_string(const float* pairs, int n, int code, int flag, int heads, int heads_below, float spacing) {
  if (flag != 0) {
    if (code != 1 && code != 10 && code != 19) {
      if (code < 4) return 0;
      code = 19;
    }
  } else {
    if (code < 5) return 0;
    code = 19;
  }
  set_koges(code);
  int pen = flag != 0 ? 17 : 18;
  n_new_kodadd(1);
  int made = n_polgeo1(pairs, n, n_new_kodadd(0), pen);
  if (heads == 0 || flag == 0 || !pairs || n < 1) return made;
  std::vector<float> copy(pairs, pairs + 2 * n);
  auto shifted = [&](double dy) {
    std::copy(pairs, pairs + 2 * n, copy.begin());
    geo_shift_string(copy.data(), n, 0.0f, float(-dy));
    made += n_polgeo1(copy.data(), n, 0, pen);
  };
  for (int k = 1; k <= heads_below; ++k) shifted(-k * double(spacing));
  for (int k = 1; k <= heads - heads_below - 1; ++k) shifted(k * double(spacing));
  return made;
}

}  // extern "C"
