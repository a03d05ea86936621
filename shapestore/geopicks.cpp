// What the store answers for the core's picks (the curve or point under a
// click, the points of the pick contexts), the drawing module's work file
// written without touching the drawing, and the reader and writer of the
// application file. All are registered with the core and basekit when the
// library loads.
#include <cmath>
#include <vector>

#include "corekit.h"
#include "curves_internal.h"
#include "geoedit.h"
#include "prefkit.h"

namespace {

constexpr long kGeoVersion = 981210;

double dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

int entity_at(float x, float y, float tol, int* kind, float* fx, float* fy, float* t) {
  return cv::pick(x, y, tol, 2 | 4 | 8, kind, fx, fy, t);
}

int point_item_at(float x, float y, float tol) { return cv::pick(x, y, tol, 1, nullptr, nullptr, nullptr, nullptr); }

// The crossing of the curve under the click with the others, nearest to it.
bool crossing_near(float x, float y, float tol, float* px, float* py) {
  int kind = 0;
  const int i = cv::pick(x, y, tol, 2 | 4 | 8, &kind, nullptr, nullptr, nullptr);
  if (i < 0) return false;
  float *cx = nullptr, *cy = nullptr, *ct = nullptr;
  int *ck = nullptr, *ci = nullptr, n = 0;
  n_curcuts_t(i, 0, npgeo(), kind, &cx, &cy, &ct, &ck, &ci, &n, 0, tol);
  double best = -1;
  for (int k = 0; k < n; ++k) {
    const double d = dist(x, y, cx[k], cy[k]);
    if (ck[k] != GK_POINT && (best < 0 || d < best)) {
      best = d;
      *px = cx[k];
      *py = cy[k];
    }
  }
  utl_free(cx);
  utl_free(cy);
  utl_free(ct);
  utl_free(ck);
  utl_free(ci);
  return best >= 0 && best <= 4 * tol;
}

// Where the carriers of the two lines nearest to the click meet.
bool corner_near(float x, float y, float tol, float* px, float* py) {
  int first = -1, second = -1;
  double d1 = 0, d2 = 0;
  for (int i = 0; i < npgeo(); ++i) {
    GEOITEM* it = cv::live(i);
    if (!it || it->intgm != GK_LINE) continue;
    float fx, fy, t;
    int out = 0;
    const double d = cv::nearest(i, x, y, tol, &fx, &fy, &t, &out);
    if (d > 4 * tol) continue;
    if (first < 0 || d < d1) {
      second = first;
      d2 = d1;
      first = i;
      d1 = d;
    } else if (second < 0 || d < d2) {
      second = i;
      d2 = d;
    }
  }
  if (first < 0 || second < 0) return false;
  const GEOITEM* a = n_get_geoitem(first);
  const GEOITEM* b = n_get_geoitem(second);
  const double ex = double(a->p2x) - a->p1x, ey = double(a->p2y) - a->p1y;
  const double gx = double(b->p2x) - b->p1x, gy = double(b->p2y) - b->p1y;
  const double den = ex * gy - ey * gx;
  if (std::fabs(den) < 1e-12) return false;
  const double s = ((double(b->p1x) - a->p1x) * gy - (double(b->p1y) - a->p1y) * gx) / den;
  *px = float(a->p1x + s * ex);
  *py = float(a->p1y + s * ey);
  return true;
}

int snap(int context, float x, float y, float tol, float* sx, float* sy) {
  float px = x, py = y;
  int kind = 0;
  auto curve = [&] { return cv::pick(x, y, tol, 2 | 4 | 8, &kind, nullptr, nullptr, nullptr); };
  bool done = false;
  switch (context) {
    case 2302: {
      int error = 2;
      done = n_lenode_1(tol, x, y, &px, &py, &error) == 0;
      break;
    }
    case 2304: {
      const int i = curve();
      done = i >= 0 && n_midcu(i, kind, &px, &py) == 0;
      break;
    }
    case 2305: {
      const int i = curve();
      done = i >= 0 && n_center(i, &px, &py) == 0;
      break;
    }
    case 2306: {
      const int i = curve();
      done = i >= 0 && n_endcu_1(i, kind, x, y, &px, &py, tol) == 0;
      break;
    }
    case 2307: {
      const int i = curve();
      done = i >= 0 && n_nearcu_1(i, kind, x, y, &px, &py, tol) == 0;
      break;
    }
    case 2308: {
      int i = -1;
      done = n_findpt_1(x, y, &px, &py, &i, tol) == 0;
      break;
    }
    case 2309:
      done = crossing_near(x, y, tol, &px, &py);
      break;
    case 2311:
      done = corner_near(x, y, tol, &px, &py);
      break;
    default:
      done = true;
      break;
  }
  if (!done) return 0;
  *sx = px;
  *sy = py;
  return 1;
}

// Live items only, so the drawing (and its undo journal) stays as it is.
int write_work(const wchar16* path) {
  GEOMETRY g{};
  const int count = npgeo();
  std::vector<GEOITEM> live;
  for (int i = 0; i < count; ++i)
    if (GEOITEM* it = cv::live(i)) live.push_back(*it);  // shallow: the arrays stay the drawing's
  g.count = int(live.size());
  g.items = live.empty() ? nullptr : live.data();
  const bool ok = bk::write_whole_file(bk::global_name(path, VXF_USER), get_UserInt(55) != 0, [&](BkFile* f) {
    FileWriteFormat(f, "%ld\r\n", kGeoVersion);
    write_geo(&g, 1, f);
  });
  return ok ? 1 : 0;
}

int read_app(const wchar16* path) { return n_regeo(path) == 0 ? 1 : 0; }

const bool g_registered = [] {
  static const KrnGeoPicks picks = {entity_at, point_item_at, snap};
  krn_set_geo_picks(&picks);
  bk_set_app_file_io(read_app, write_work);
  return true;
}();

}  // namespace

extern "C" int n_wrgeo_work(const wchar16* name) {
  (void)g_registered;
  if (!name || !*name) return -1;
  if (!write_work(name)) return -1;
  n_reset_geo_changed();
  return 0;
}
