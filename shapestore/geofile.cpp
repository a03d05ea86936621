// The geometry file (version line, then one space-separated block) and the
// removal of duplicate items that precedes writing it.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include <algorithm>

#include "planekit.h"
#include "prefkit.h"
#include "shapestore_internal.h"

namespace {

constexpr long kGeoVersion = 981210;
constexpr float kTol = 0.01f;

// Message numbers of the geometry file reader.
constexpr long kMsgNotGeometry = 19301;
constexpr long kMsgTooOld = 19302;
constexpr long kMsgDamaged = 19303;

bool near(float a, float b) { return std::fabs(a - b) < kTol; }
bool near2(const float* a, const float* b) { return near(a[0], b[0]) && near(a[1], b[1]); }

// Whether j duplicates i (both live, same kind). Nothing is changed.
bool duplicates(const GEOITEM& i, const GEOITEM& j) {
  switch (i.intgm) {
    case GK_POINT:
      return near(i.p1x, j.p1x) && near(i.p1y, j.p1y);
    case GK_LINE:
      return (near(i.p1x, j.p1x) && near(i.p1y, j.p1y) && near(i.p2x, j.p2x) && near(i.p2y, j.p2y)) ||
             (near(j.p1x, i.p2x) && near(j.p1y, i.p2y) && near(j.p2x, i.p1x) && near(j.p2y, i.p1y));
    case GK_ARC: {
      if (!i.pts || !j.pts || i.npts < 4 || j.npts < 4) return false;
      const float *a = i.pts, *b = j.pts;
      if (!near2(a + 2, b + 2)) return false;
      if (a[1] == b[1]) return near2(a + 4, b + 4) && near2(a + 6, b + 6);
      if (a[1] == -b[1]) return near2(b + 4, a + 6) && near2(b + 6, a + 4);
      return false;
    }
    case 4: case 5: case 7: case 15: case 17: case 19: {
      if (i.npts != j.npts || !i.pts || !j.pts) return false;
      int n = i.npts;
      if (n == 1) return std::hypot(double(i.pts[0]) - j.pts[0], double(i.pts[1]) - j.pts[1]) < kTol;
      int h = geo_has_header_pairs(i.intgm) ? 2 : 0;
      if (n <= h) return false;
      const float *a = i.pts, *b = j.pts;
      const float *af = a + 2 * h, *al = a + 2 * (n - 1), *bf = b + 2 * h, *bl = b + 2 * (n - 1);
      if (near2(af, bf) && near2(al, bl)) {
        for (int k = h; k < n; ++k)
          if (a[2 * k] != b[2 * k] || a[2 * k + 1] != b[2 * k + 1]) return false;
        return true;
      }
      if (near2(af, bl) && near2(al, bf)) {
        // Compared with a reversed copy of i; i itself keeps its direction.
        std::vector<float> r(af, a + 2 * n);
        geo_flipo(r.data(), n - h);
        return std::equal(r.begin(), r.end(), bf);
      }
      return false;
    }
    default:
      return false;
  }
}

// A point that duplicates share within the tolerance, whatever their direction.
bool anchor(const GEOITEM& it, double& x, double& y) {
  switch (it.intgm) {
    case GK_POINT:
      x = it.p1x;
      y = it.p1y;
      return true;
    case GK_LINE:
      x = (double(it.p1x) + it.p2x) / 2;
      y = (double(it.p1y) + it.p2y) / 2;
      return true;
    case GK_ARC:
      if (!it.pts || it.npts < 4) return false;
      x = it.pts[2];
      y = it.pts[3];
      return true;
    case 4: case 5: case 7: case 15: case 17: case 19: {
      if (!it.pts || it.npts < 1) return false;
      int h = it.npts == 1 ? 0 : (geo_has_header_pairs(it.intgm) ? 2 : 0);
      if (it.npts <= h) return false;
      const float *f = it.pts + 2 * h, *l = it.pts + 2 * (it.npts - 1);
      x = (double(f[0]) + l[0]) / 2;
      y = (double(f[1]) + l[1]) / 2;
      return true;
    }
    default:
      return false;
  }
}

int64_t cell(double v) {
  double c = std::floor(v / (2 * kTol));
  if (!(c > -1e15)) return int64_t(-1e15);
  if (c > 1e15) return int64_t(1e15);
  return int64_t(c);
}

uint64_t cell_key(int kind, int64_t cx, int64_t cy) {
  uint64_t h = uint64_t(cx) * 0x9E3779B97F4A7C15ull;
  h ^= uint64_t(cy) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  return h ^ (uint64_t(kind) << 56);
}

std::u16string with_name(long number, const wchar16* name) {
  std::u16string t = GetVexoMessage(number);
  if (name && *name) t += u" (" + std::u16string(name) + u")";
  return t;
}

}  // namespace

extern "C" {

int n_del_double_geo(void) {
  GEOMETRY& g = ss::cur();
  if (!g.items) return 0;
  // Items are visited in order; each is compared with the earlier survivors
  // whose anchors lie in the neighbouring cells of a grid finer than twice
  // the tolerance, which finds every pair that the full comparison would.
  std::unordered_map<uint64_t, std::vector<int>> grid;
  grid.reserve(size_t(g.count));
  int deleted = 0;
  for (int j = 0; j < g.count; ++j) {
    GEOITEM& it = g.items[j];
    double x, y;
    if (it.kodgm <= 0 || !anchor(it, x, y)) continue;
    int64_t cx = cell(x), cy = cell(y);
    bool dup = false;
    for (int64_t dx = -1; dx <= 1 && !dup; ++dx)
      for (int64_t dy = -1; dy <= 1 && !dup; ++dy) {
        auto f = grid.find(cell_key(it.intgm, cx + dx, cy + dy));
        if (f == grid.end()) continue;
        for (int i : f->second)
          if (g.items[i].intgm == it.intgm && duplicates(g.items[i], it)) {
            dup = true;
            break;
          }
      }
    if (dup) {
      it.kodgm = -it.kodgm;
      ++deleted;
    } else {
      grid[cell_key(it.intgm, cx, cy)].push_back(j);
    }
  }
  if (deleted) ss::changed();
  return deleted ? 1 : 0;
}

int n_wrgeo(int folder, const wchar16* name) {
  if (!name || !*name) return -1;
  wchar16 temp[VX_MAX_PATH];
  bk_temp_path(0, u"Geo", temp);
  int plain = get_UserInt(55) != 0;
  BkFile* f = FileCreateText(temp, plain);
  if (!f) return -1;
  n_del_double_geo();
  n_sqzgeo();
  if (!plain) FileWriteBOM(f);
  FileWriteFormat(f, frml, kGeoVersion);
  write_current_geo(1, f);
  // A file whose writing failed is never renamed: the old file stays.
  FileClose(f);
  if (folder == 0) return rename_temp(name, 0, u"Geo", 1);
  std::u16string dest = bk::global_name(name, folder);
  return FileRename(temp, dest.c_str(), 1);
}

int n_regeo(const wchar16* name) {
  BkFile* f = open_old(name, 0, 0);
  if (!f) return 1;
  std::u16string line;
  long version = 0;
  if (!bk::get_line(f, line) || bk_sscanf(line.c_str(), "%ld", &version) != 1) {
    FileClose(f);
    cd_message_t(1, with_name(kMsgNotGeometry, name).c_str());
    return 1;
  }
  long date = n_get_full_date(version);
  if (date == 19942606) date = 19940626;
  if (date <= 19931011) {
    FileClose(f);
    cd_message_t(1, with_name(kMsgTooOld, name).c_str());
    return 2;
  }
  // Read beside the current geometry, which is replaced only by a whole file.
  GEOMETRY g{};
  int ok = read_geo(f, &g, date);
  FileClose(f);
  if (!ok) {
    geo_free(&g);
    cd_message_t(1, with_name(kMsgDamaged, name).c_str());
    return 3;
  }
  n_geomet_free();
  GEOMETRY& cur = ss::cur();
  cur = g;
  ss::items_replaced();
  ss::changed();
  return 0;
}

}  // extern "C"
