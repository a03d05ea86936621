// Offset trials of closed contours, the direction at the start of a path, and
// the contours of tubes with their leads.
//
// Contours are two float arrays x[] and y[] in the marker-list encoding (arcs
// opened by FLARC), or RealPoint lists where said. A full circle is five
// records: start, (FLARC, 0), (radius, direction +-1), centre, end equal to
// the start within 0.01.
#include <algorithm>
#include <cmath>
#include <vector>

#include "autocut_internal.h"
#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "planekit.h"
#include "prefkit.h"

namespace {

constexpr int kOffsetRoom = 7934;

bool is_full_circle(const float* x, const float* y, int n) {
  // The count is tested first, so that records 1 to 4 are read only when they exist. A five-record
  // arc that ends away from its start is no circle.
  return n == 5 && vx_is_arc_marker(x[1]) && y[2] != 0 && std::fabs(x[4] - x[0]) <= 0.01f &&
         std::fabs(y[4] - y[0]) <= 0.01f;
}

bool is_open(const float* x, const float* y, int n) {
  return n < 3 || geo_distan(x[0], y[0], x[n - 1], y[n - 1]) > 0.01;
}

// Arrays from utl_malloc holding v; false (and nothing) when the allocation fails.
bool hand_out(const std::vector<float>& v, float** out, const char* tag) {
  *out = static_cast<float*>(utl_malloc(std::max<size_t>(v.size(), 1) * sizeof(float)));
  // At least one float is requested, so an empty v cannot produce a null that would pass for a
  // failed allocation.
  if (!*out) {
    NoMem(tag);
    return false;
  }
  std::copy(v.begin(), v.end(), *out);
  return true;
}

// x and y must keep the same length, as n() looks at x alone. It counts records, not points: an
// arc takes four after its start (marker, radius with direction, centre, end).
struct Contour {
  std::vector<float> x, y;
  int n() const { return int(x.size()); }
  void resize(int m) {
    x.resize(size_t(m));
    y.resize(size_t(m));
  }
};

// The five records of a full circle split into four arcs (17 records), turned
// about the centre by quarters in the arc's direction.
Contour four_arcs(const float* x, const float* y) {
  const float r = x[2], d = y[2] < 0 ? -1.0f : 1.0f, cx = x[3], cy = y[3];
  Contour c;
  // Quarter points are set off from the angle of the start point. Centre (0, 0), radius 5, start
  // (5, 0) and direction 1 give (0, 5), (-5, 0), (0, -5) and the start again.
  const double a0 = std::atan2(double(y[0]) - cy, double(x[0]) - cx);
  c.x.push_back(x[0]);
  c.y.push_back(y[0]);
  for (int q = 1; q <= 4; ++q) {
    c.x.insert(c.x.end(), {FLARC, r, cx});
    c.y.insert(c.y.end(), {0, d, cy});
    // The last quarter ends on the start itself, not on a computed point, so rounding cannot open
    // the contour.
    if (q == 4) {
      c.x.push_back(x[0]);
      c.y.push_back(y[0]);
    } else {
      const double a = a0 + d * q * M_PI / 2;
      c.x.push_back(float(cx + r * std::cos(a)));
      c.y.push_back(float(cy + r * std::sin(a)));
    }
  }
  return c;
}

// Element starts of a marker list: indices of the plain points at which an
// element begins (the last point begins none).
std::vector<int> element_starts(const Contour& c) {
  std::vector<int> s;
  // Stepping by 4 over an arc keeps its radius and centre records from being read as points. The
  // 17 records of four_arcs give 0, 4, 8 and 12.
  for (int k = 0; k + 1 < c.n();) {
    s.push_back(k);
    k += vx_is_arc_marker(c.x[size_t(k + 1)]) ? 4 : 1;
  }
  return s;
}

// Turns a closed contour so that it starts at the point at parameter t of
// the element that starts at pair seg1 - 1 (inserted when inside it).
void rotate_to(Contour& c, int seg1, float t) {
  // The spare records are room for the point geo_shuffl may insert; splitting an arc in two adds
  // four records. m carries the true count in and the new one out.
  c.resize(c.n() + 8);
  int m = c.n() - 8;
  float px, py;
  geo_shuffl(c.x.data(), c.y.data(), &m, seg1, t > 0 && t < 1 ? 1 : 0, t, &px, &py);
  c.resize(m);
}

// The element (as geo_shuffl counts it: its first pair + 1) and parameter of
// the point of c nearest (x, y).
void nearest(const Contour& c, float x, float y, int* seg1, float* t) {
  // A negative element from the search is raised to 0, so *seg1 is at least 1 and can be handed
  // straight to rotate_to.
  int seg = 0;
  float fx, fy;
  geo_closst_2(c.x.data(), c.y.data(), c.n(), x, y, &seg, t, &fx, &fy);
  *seg1 = std::max(seg, 0) + 1;
}

// Converts to plain points with the tube tolerance (real setting 28).
void convert(const Contour& c, float** ox, float** oy, int* on) {
  // The result goes straight through ox, oy and on, so all three must be set. An empty contour
  // leaves null arrays and a count of 0.
  int n = c.n();
  *ox = *oy = nullptr;
  *on = 0;
  if (n <= 0) return;
  geo_crtoor(get_UserReal(28), APP_TUBES, c.x.data(), c.y.data(), &n, ox, oy, on);
}

void clear(float** ox, float** oy, int* on) {
  if (ox) {
    utl_free(*ox);
    *ox = nullptr;
  }
  if (oy) {
    utl_free(*oy);
    *oy = nullptr;
  }
  if (on) *on = 0;
}

// Length of element k (starting at plain point k).
double element_length(const Contour& c, int k) {
  if (vx_is_arc_marker(c.x[size_t(k + 1)])) {
    const float r = c.x[size_t(k + 2)], d = c.y[size_t(k + 2)];
    const double a = geo_angle(d < 0 ? -1 : 1, c.x[size_t(k + 3)], c.y[size_t(k + 3)], c.x[size_t(k)],
                               c.y[size_t(k)], c.x[size_t(k + 4)], c.y[size_t(k + 4)]);
    // A sweep of 0 means that start and end coincide, so it counts as a full turn: radius 5 gives
    // about 31.4. A quarter of that circle gives about 7.85.
    return (a == 0 ? 2 * M_PI : a) * r;
  }
  return geo_distan(c.x[size_t(k)], c.y[size_t(k)], c.x[size_t(k + 1)], c.y[size_t(k + 1)]);
}

// The contour cut back by `back` along its length from its end (back > 0), or
// lengthened by -back along its start (back < 0). Arcs are cut as arcs.
Contour walk_back(const Contour& c, double back) {
  const std::vector<int> s = element_starts(c);
  if (back < 0) {
    // Over-cut: the end continues along the contour's first elements.
    Contour r = c;
    // On a square of side 10, a back of -15 appends the whole first side, leaving 5, and then ends
    // halfway along the second side (t = 0.5).
    double left = -back;
    for (int k : s) {
      const double len = element_length(c, k);
      const bool arc = vx_is_arc_marker(c.x[size_t(k + 1)]);
      const int e = arc ? k + 4 : k + 1;
      if (len >= left) {
        const float t = float(left / len);
        float px, py;
        if (arc)
          geo_xyarc(c.x[size_t(k + 2)], c.y[size_t(k + 2)] < 0 ? -1 : 1, c.x[size_t(k + 3)], c.y[size_t(k + 3)],
                    c.x[size_t(k)], c.y[size_t(k)], c.x[size_t(e)], c.y[size_t(e)], t, &px, &py);
        else
          geo_xyseg(c.x[size_t(k)], c.y[size_t(k)], c.x[size_t(e)], c.y[size_t(e)], t, &px, &py);
        // For an arc this copies marker, radius and centre, so the shortened arc keeps its shape
        // and only its end moves. For a line the loop does nothing.
        for (int j = k + 1; j < e; ++j) {
          r.x.push_back(c.x[size_t(j)]);
          r.y.push_back(c.y[size_t(j)]);
        }
        r.x.push_back(px);
        r.y.push_back(py);
        return r;
      }
      for (int j = k + 1; j <= e; ++j) {
        r.x.push_back(c.x[size_t(j)]);
        r.y.push_back(c.y[size_t(j)]);
      }
      left -= len;
    }
    // When the over-cut is longer than the contour, the contour has been appended once in full and
    // the rest is dropped.
    return r;
  }
  // Whole elements are dropped from the end until the rest fits into one. On a square of side 10,
  // a back of 13 drops the last side and ends the third at t = 1 - 3 / 10 = 0.7.
  double left = back;
  for (int i = int(s.size()) - 1; i >= 0; --i) {
    const int k = s[size_t(i)];
    const double len = element_length(c, k);
    const bool arc = vx_is_arc_marker(c.x[size_t(k + 1)]);
    const int e = arc ? k + 4 : k + 1;
    if (len >= left) {
      const float t = float(1.0 - left / len);
      // The cut falls on the element's start, so the contour ends there; going on would add an
      // element of no length.
      if (t <= 0) {
        Contour r;
        r.x.assign(c.x.begin(), c.x.begin() + k + 1);
        r.y.assign(c.y.begin(), c.y.begin() + k + 1);
        return r;
      }
      float px, py;
      if (arc)
        geo_xyarc(c.x[size_t(k + 2)], c.y[size_t(k + 2)] < 0 ? -1 : 1, c.x[size_t(k + 3)], c.y[size_t(k + 3)],
                  c.x[size_t(k)], c.y[size_t(k)], c.x[size_t(e)], c.y[size_t(e)], t, &px, &py);
      else
        geo_xyseg(c.x[size_t(k)], c.y[size_t(k)], c.x[size_t(e)], c.y[size_t(e)], t, &px, &py);
      Contour r;
      r.x.assign(c.x.begin(), c.x.begin() + e);
      r.y.assign(c.y.begin(), c.y.begin() + e);
      r.x.push_back(px);
      r.y.push_back(py);
      return r;
    }
    left -= len;
  }
  // Reached when back exceeds the whole length: the contour comes back uncut. n_tube_lead limits
  // its overlap beforehand, so it does not rely on this.
  return c;
}

}  // namespace

extern "C" {

void n_tryoffs(int side, float distance, const float* x, const float* y, int n, float* ox, float* oy, int* on,
               int* error, int tolerance_code, int warn) {
  int saved = 2;
  // The tolerance code is shared state outside this function, so the present one is saved,
  // replaced for the trial and put back afterwards.
  GET_KODTOL(&saved);
  SET_KODTOL(&tolerance_code);
  int err = 0;
  // Side 0 offsets outward, any other side inward. On entry *on holds the room in ox and oy, as
  // the callers here set it; afterwards it holds the number of records.
  if (side == 0) TRYOFF(&distance, x, y, &n, ox, oy, on, &err);
  else TRYIFF(&distance, x, y, &n, ox, oy, on, &err);
  SET_KODTOL(&saved);
  if (error) *error = err;
  if (side == 0 && err == 0 && warn && get_module() == APP_ORDER && on && *on < n) krn_cd_message(1, 1343);
}

void n_tryoffsP(int side, float distance, const RealPoint* pts, int n, RealPoint** out, int* on, int* error,
                int tolerance_code, int warn) {
  if (out) *out = nullptr;
  if (on) *on = 0;
  if (!pts || n <= 0) {
    if (error) *error = 1;
    return;
  }
  std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    x[size_t(k)] = pts[k].x;
    y[size_t(k)] = pts[k].y;
  }
  // Five records get room for 70; from 657 records on the cap of 7884 applies.
  const int room = std::min(12 * n + 10, 7884);
  std::vector<float> ox(static_cast<size_t>(room)), oy(static_cast<size_t>(room));
  int m = room, err = 0;
  n_tryoffs(side, distance, x.data(), y.data(), n, ox.data(), oy.data(), &m, &err, tolerance_code, warn);
  if (error) *error = err;
  if (err != 0 || m <= 0) return;
  auto* r = static_cast<RealPoint*>(utl_malloc(size_t(m) * sizeof(RealPoint)));
  // *error still holds the trial's 0 after a failed allocation, so callers must also test *out.
  if (!r) {
    NoMem("n_tryoffsP");
    return;
  }
  for (int k = 0; k < m; ++k) r[k] = RealPoint{ox[size_t(k)], oy[size_t(k)]};
  if (out) *out = r;
  else utl_free(r);
  if (on) *on = m;
}

// Handles three cases: a distance within 0.01 copies the contour, a full circle is scaled exactly,
// and anything else goes through n_tryoffs. The arrays handed out belong to the caller, who
// releases them with utl_free; on failure they are null and *error is -1.
void addoffs(int side, float distance, const float* x, const float* y, int n, int, float** ox, float** oy, int* on,
             int* error) {
  float* dummy_x = nullptr;
  float* dummy_y = nullptr;
  // Either output may be left out: its array then lands in a local pointer, which is freed at the
  // end.
  if (!ox) ox = &dummy_x;
  if (!oy) oy = &dummy_y;
  *ox = *oy = nullptr;
  if (on) *on = 0;
  if (error) *error = 0;
  auto fail = [&] {
    if (error) *error = -1;
  };
  if (n <= 0 || !x || !y) return fail();
  Contour r;
  if (std::fabs(distance) <= 0.01f) {
    r.x.assign(x, x + n);
    r.y.assign(y, y + n);
  } else if (is_full_circle(x, y, n)) {
    // Outward (side 0) grows the circle, inward (side 1) shrinks it.
    const float old_r = x[2];
    const float new_r = side == 0 ? old_r + distance : old_r - distance;
    // Shrinking a circle by its radius or more leaves nothing, which counts as a failure.
    if (!(new_r > 0) || !(old_r > 0)) return fail();
    r.x.assign(x, x + 5);
    r.y.assign(y, y + 5);
    r.x[2] = new_r;
    const float f = new_r / old_r;
    // Start and end move out or in along their radius. Radius 10 grown by 3 gives f = 1.3, so with
    // the centre at (0, 0) a start at (10, 0) moves to (13, 0).
    for (int k : {0, 4}) {
      r.x[size_t(k)] = x[3] + (x[k] - x[3]) * f;
      r.y[size_t(k)] = y[3] + (y[k] - y[3]) * f;
    }
  } else {
    Contour c;
    c.x.assign(x, x + n);
    c.y.assign(y, y + n);
    int m = n;
    geo_double_a(c.x.data(), c.y.data(), &m);
    geo_strait(c.x.data(), c.y.data(), &m);
    geo_chkcir(c.x.data(), c.y.data(), &m);
    c.resize(m);
    if (m < 2) return fail();
    float area = 0;
    const int o = geo_clock_2(c.x.data(), c.y.data(), m, &area);
    // The trial is given orientation 1 for an outward offset and -1 for an inward one. A contour
    // turned round for this has its result turned back below, so the caller's direction survives.
    const bool reversed = (side == 0 && o == -1) || (side == 1 && o == 1);
    if (reversed) geo_flipo_2(c.x.data(), c.y.data(), m);
    // Room for the offset: never less than the traditional 7934 values.
    const int room = std::max(kOffsetRoom, 12 * m + 10);
    // rn goes in as the room and comes back as the record count. The formula exceeds the fixed
    // minimum from 661 records on (12 * 661 + 10 = 7942).
    r.resize(room);
    int rn = room, err = 0;
    n_tryoffs(side, distance, c.x.data(), c.y.data(), m, r.x.data(), r.y.data(), &rn, &err, 2, 0);
    if (err != 0 || rn <= 0) return fail();
    geo_double_a(r.x.data(), r.y.data(), &rn);
    geo_strait(r.x.data(), r.y.data(), &rn);
    r.resize(rn);
    if (reversed) geo_flipo_2(r.x.data(), r.y.data(), rn);
  }
  float *px = nullptr, *py = nullptr;
  // If only the second allocation fails, px is already filled and must be freed; if the first
  // fails, px is null.
  if (!hand_out(r.x, &px, "addoffs2") || !hand_out(r.y, &py, "addoffs2")) {
    utl_free(px);
    return fail();
  }
  *ox = px;
  *oy = py;
  if (on) *on = r.n();
  if (ox == &dummy_x) utl_free(dummy_x);
  if (oy == &dummy_y) utl_free(dummy_y);
}

// On entry *out must be null or a list from the utl_ allocator, because it is resized in place of
// a new allocation. Callers must set it before the first call.
void addoffs_p(int side, float distance, const RealPoint* pts, int n, int, int, int, RealPoint** out, int* on,
               int* error) {
  std::vector<float> x, y;
  for (int k = 0; pts && k < n; ++k) {
    x.push_back(pts[k].x);
    y.push_back(pts[k].y);
  }
  float *ox = nullptr, *oy = nullptr;
  int m = 0, err = 0;
  addoffs(side, distance, x.data(), y.data(), pts ? n : 0, 0, &ox, &oy, &m, &err);
  if (error) *error = err;
  if (err != 0) {
    // The caller's list is given up on an error, as the answer is null.
    if (out) {
      utl_free(*out);
      *out = nullptr;
    }
    if (on) *on = 0;
    return;
  }
  // At least one point is requested, since a size of 0 could free the list. If resizing fails,
  // *out is left as it was and *on becomes 0.
  RealPoint* r = out ? static_cast<RealPoint*>(utl_realloc(*out, size_t(std::max(m, 1)) * sizeof(RealPoint)))
                     : nullptr;
  if (out && !r) {
    NoMem("addoffs2");
    m = 0;
  }
  for (int k = 0; r && k < m; ++k) r[k] = RealPoint{ox[k], oy[k]};
  if (out && r) *out = r;
  if (on) *on = m;
  utl_free(ox);
  utl_free(oy);
}

// Gives the unit direction of the element at x[0], y[0] and copies its records, 2 for a line and 5
// for an arc, so ox and oy need room for 5.
void slope_bev(const float* x, const float* y, float px, float py, float* ux, float* uy, float* ox, float* oy,
               int* count) {
  int c = 2;
  float vx = 0, vy = 0;
  if (vx_is_arc_marker(x[1])) {
    const float r = x[2], d = y[2], cx = x[3], cy = y[3];
    if (r != 0) {
      // The tangent is the radius vector turned by a quarter in the arc's direction: centre (0,
      // 0), radius 5, point (5, 0) and direction 1 give (0, 1). A radius of 0 leaves the zero
      // vector.
      vx = -(py - cy) / r * d;
      vy = (px - cx) / r * d;
    }
    c = 5;
  } else {
    geo_vector(x[0], y[0], x[1], y[1], &vx, &vy);
  }
  if (ux) *ux = vx;
  if (uy) *uy = vy;
  for (int k = 0; k < c; ++k) {
    if (ox) ox[k] = x[k];
    if (oy) oy[k] = y[k];
  }
  if (count) *count = c;
}

// An open contour is converted without an offset and answers 0 with *closed 0. A closed one is
// offset, turned to the wanted direction, restarted and converted; -1 means that the offset
// failed.
int n_tube_offset(const float* x, const float* y, int n, int direction, float offset, float** ox, float** oy,
                  int* on, int* closed) {
  if (ox) *ox = nullptr;
  if (oy) *oy = nullptr;
  if (on) *on = 0;
  if (n < 1 || !x || !y) return 0;
  Contour c;
  c.x.assign(x, x + n);
  c.y.assign(y, y + n);
  if (is_open(x, y, n)) {
    if (closed) *closed = 0;
    convert(c, ox, oy, on);
    return 0;
  }
  if (closed) *closed = 1;
  const bool circle = is_full_circle(x, y, n);
  int o;
  if (circle) {
    // A circle's own direction is replaced by one chosen from the sign of the offset, and o
    // follows it so that the direction test below holds.
    o = offset > 0 ? -1 : 1;
    c.y[2] = float(o);
  } else {
    int m = n;
    geo_double_a(c.x.data(), c.y.data(), &m);
    c.resize(m);
    float area;
    o = geo_clock_2(c.x.data(), c.y.data(), m, &area);
  }
  // A positive offset shrinks, a negative one grows, circles as every other contour.
  const int side = offset >= 0 ? 1 : 0;
  float *rx = nullptr, *ry = nullptr;
  int rn = 0, err = 0;
  addoffs(side, std::fabs(offset), c.x.data(), c.y.data(), c.n(), 0, &rx, &ry, &rn, &err);
  if (err != 0 || rn <= 0) {
    utl_free(rx);
    utl_free(ry);
    return -1;
  }
  Contour r;
  r.x.assign(rx, rx + rn);
  r.y.assign(ry, ry + rn);
  utl_free(rx);
  utl_free(ry);
  if (direction != 0 && direction != o) geo_flipo_2(r.x.data(), r.y.data(), r.n());
  if (circle && is_full_circle(r.x.data(), r.y.data(), r.n())) {
    r = four_arcs(r.x.data(), r.y.data());
  } else {
    int seg1;
    float t;
    // Turning and offsetting can move the start, so the result is made to begin at its point
    // nearest the original one.
    nearest(r, x[0], y[0], &seg1, &t);
    rotate_to(r, seg1, t);
  }
  convert(r, ox, oy, on);
  return 0;
}

// Mode 0 uses a fixed vertical lead direction, other modes the contour's tangent. Mode 2 also
// accepts open contours, ignores the wanted direction and takes the first element without crossing
// checks. A failing lead builder ends the call with -1 and cleared outputs.
int n_tube_lead(const float* x, const float* y, int n, int direction, int mode, int side, int in_kind,
                float* in_length, int out_kind, float* out_length, float overlap, float** ox, float** oy, int* on,
                int* closed) {
  if (ox) *ox = nullptr;
  if (oy) *oy = nullptr;
  if (on) *on = 0;
  if (n < 1 || !x || !y) return 0;
  Contour c;
  c.x.assign(x, x + n);
  c.y.assign(y, y + n);
  const bool checks = mode != 2;
  if (n < 3 || (checks && is_open(x, y, n))) {
    if (closed) *closed = 0;
    convert(c, ox, oy, on);
    return 0;
  }
  if (closed) *closed = 1;
  const bool circle = is_full_circle(x, y, n);
  int o = -1;
  float area;
  if (!circle && mode == 2) {
    int m = n;
    geo_double_a(c.x.data(), c.y.data(), &m);
    c.resize(m);
  } else if (!circle) {
    o = geo_clock_2(c.x.data(), c.y.data(), c.n(), &area);
  }
  if (checks && direction != 0 && direction != o) {
    geo_flipo_2(c.x.data(), c.y.data(), c.n());
    o = direction;
  }
  if (circle) {
    // Split into quarters, the circle offers the lead-in four places to start instead of one.
    c = four_arcs(c.x.data(), c.y.data());
    o = geo_clock_2(c.x.data(), c.y.data(), c.n(), &area);
  } else if (checks) {
    int seg1;
    float t;
    nearest(c, x[0], y[0], &seg1, &t);
    const int k = std::clamp(seg1 - 1, 0, c.n() - 1);
    float px = c.x[size_t(k)], py = c.y[size_t(k)];
    if ((t >= 0.001f && t < 1) || (t < 0.001f && geo_distan(px, py, c.x[0], c.y[0]) > 0.01)) rotate_to(c, seg1, t);
  }

  auto lead_dir = [&](int k, float* dx, float* dy) {
    if (mode == 0) {
      *dx = 0;
      *dy = float(-o);
    } else {
      float tx[5], ty[5];
      int cnt;
      slope_bev(&c.x[size_t(k)], &c.y[size_t(k)], c.x[size_t(k)], c.y[size_t(k)], dx, dy, tx, ty, &cnt);
    }
    if (mode == 2 && side == -1) {
      *dx = -*dx;
      *dy = -*dy;
    }
  };
  auto failed = [&] {
    cdf_message_movable(1, 11112);
    clear(ox, oy, on);
    return -1;
  };

  // Lead-in: the first point of the contour that takes it.
  Contour lin;
  float len = in_length ? *in_length : 0;
  // Up to four lengths are tried, each half the one before: 20, 10, 5, 2.5. A length of 0.01 or
  // less means no lead-in.
  for (int tries = 0; len > 0.01f && tries <= 3; ++tries) {
    const std::vector<int> s = element_starts(c);
    int accepted = -1, remembered = -1;
    double far = -1;
    Contour best;
    for (int k : s) {
      float dx, dy, lx[GEO_LEAD_MAX_PAIRS], ly[GEO_LEAD_MAX_PAIRS];
      int ln = 0;
      lead_dir(k, &dx, &dy);
      if (add_inout(len, o, c.x[size_t(k)], c.y[size_t(k)], dx, dy, c.x.data(), c.y.data(), c.n(), in_kind, 1,
                    GEO_LEAD_TUBE, lx, ly, &ln) != 0)
        return failed();
      Contour l;
      l.x.assign(lx, lx + ln);
      l.y.assign(ly, ly + ln);
      if (mode == 2) {
        accepted = k;
        best = l;
        break;
      }
      float cxs[4], cys[4];
      // The lead may meet the contour once, at the point where it joins; a second crossing rules
      // this start out.
      const int crossings = geo_xstasta(0.0001f, lx, ly, ln, c.x.data(), c.y.data(), c.n(), cxs, cys, 4);
      if (crossings > 1 || geo_inpoly2(lx[0], ly[0], c.x.data(), c.y.data(), c.n()) != 1) continue;
      int seg;
      float t, fx, fy;
      const double d = geo_closst_2(c.x.data(), c.y.data(), c.n(), lx[0], ly[0], &seg, &t, &fx, &fy);
      // Mode 1 prefers a free end more than 5 away from the contour. Failing that, the start whose
      // free end lies farthest away is remembered and used; mode 0 takes the first start that
      // passes.
      if (mode != 1 || d > 5.0) {
        accepted = k;
        best = l;
        break;
      }
      if (d > far) {
        far = d;
        remembered = k;
        best = l;
      }
    }
    const int at = accepted >= 0 ? accepted : remembered;
    if (at >= 0) {
      // The contour now begins where the lead joins it. The lead's points stay valid, as
      // restarting moves no coordinates.
      if (at != 0) rotate_to(c, at + 1, 0);
      lin = best;
      break;
    }
    len /= 2;
  }
  // Reports the length really used: 20 halved twice comes back as 5, and 0 means that no start
  // took a lead.
  if (in_length) *in_length = lin.n() > 0 ? len : 0;

  // Lead-out from the end of the contour, or from where the overlap walk ends.
  Contour body = c;
  if (overlap != 0) {
    double perim = 0;
    for (int k : element_starts(c)) perim += element_length(c, k);
    double walk = overlap;
    // A positive overlap stops short of the end, a negative one cuts past it. One as long as the
    // contour is cut to a quarter with its sign kept: 50 on a perimeter of 40 becomes 10.
    if (std::fabs(walk) >= perim) {
      krn_cd_message(1, 11177);
      walk = (walk < 0 ? -1 : 1) * perim / 4;
    }
    body = walk_back(c, walk);
  }
  Contour lout;
  const float olen = out_length ? *out_length : 0;
  if (olen > 0.01f) {
    const std::vector<int> s = element_starts(body);
    if (!s.empty()) {
      const int k = s.back();
      const int e = body.n() - 1;
      float dx, dy;
      if (mode == 0) {
        lead_dir(k, &dx, &dy);
      } else if (vx_is_arc_marker(body.x[size_t(k + 1)])) {
        geo_tanarc(2, body.x[size_t(k + 3)], body.y[size_t(k + 3)], body.x[size_t(k + 2)],
                   body.y[size_t(k + 2)] < 0 ? -1 : 1, body.x[size_t(k)], body.y[size_t(k)], body.x[size_t(e)],
                   body.y[size_t(e)], &dx, &dy);
      } else {
        geo_vector(body.x[size_t(k)], body.y[size_t(k)], body.x[size_t(e)], body.y[size_t(e)], &dx, &dy);
      }
      if (mode == 2 && side == -1) {
        dx = -dx;
        dy = -dy;
      }
      float lx[GEO_LEAD_MAX_PAIRS], ly[GEO_LEAD_MAX_PAIRS];
      int ln = 0;
      // The lead starts at the end of body but is built against the whole contour c, because body
      // may be shortened or lengthened by the overlap.
      if (add_inout(olen, o, body.x[size_t(e)], body.y[size_t(e)], dx, dy, c.x.data(), c.y.data(), c.n(), out_kind, 0,
                    GEO_LEAD_TUBE, lx, ly, &ln) != 0)
        return failed();
      lout.x.assign(lx, lx + ln);
      lout.y.assign(ly, ly + ln);
      if (checks) {
        float cxs[4], cys[4];
        const int crossings = geo_xstasta(0.0001f, lx, ly, ln, c.x.data(), c.y.data(), c.n(), cxs, cys, 4);
        // Only a straight lead of two points is shortened. Its end is set 2 before the second
        // crossing, or half the length when that is less: 1.5 for a length of 3.
        if (crossings > 1 && ln == 2) {
          // Set back along the lead from its second crossing.
          const float back = std::min(2.0f, olen / 2);
          float ux, uy;
          geo_vector(lx[0], ly[0], lx[1], ly[1], &ux, &uy);
          lout.x[1] = cxs[1] - back * ux;
          lout.y[1] = cys[1] - back * uy;
        }
        if (geo_inpoly2(lout.x[0], lout.y[0], c.x.data(), c.y.data(), c.n()) != 1) lout = Contour();
      }
    }
  }

  Contour all = lin;
  if (all.n() > 0) {
    // The lead-in ends on the contour's first point.
    all.resize(all.n() - 1);
  }
  all.x.insert(all.x.end(), body.x.begin(), body.x.end());
  all.y.insert(all.y.end(), body.y.begin(), body.y.end());
  if (lout.n() > 0) {
    // A lead-out that starts on the body's last point would repeat it, so that point is skipped.
    int from = geo_distan(lout.x[0], lout.y[0], all.x.back(), all.y.back()) <= 0.01 ? 1 : 0;
    all.x.insert(all.x.end(), lout.x.begin() + from, lout.x.end());
    all.y.insert(all.y.end(), lout.y.begin() + from, lout.y.end());
  }
  convert(all, ox, oy, on);
  return 0;
}

void TUBE_LEAD(const float* x, const float* y, const int* n, const int* direction, const int* mode, const int* side,
               const int* in_kind, float* in_length, const int* out_kind, float* out_length, const float* overlap,
               float** ox, float** oy, int* on, int* closed, int* result) {
  // Null scalar arguments count as 0. A null n therefore takes the early return: result 0, null
  // arrays, and *closed left as it was.
  const int r = n_tube_lead(x, y, n ? *n : 0, direction ? *direction : 0, mode ? *mode : 0, side ? *side : 0,
                            in_kind ? *in_kind : 0, in_length, out_kind ? *out_kind : 0, out_length,
                            overlap ? *overlap : 0, ox, oy, on, closed);
  if (result) *result = r;
}

}  // extern "C"
