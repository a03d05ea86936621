// "BEVEL.VXO": the bevel parameter data base as a text file (UTF-16LE with a
// byte-order mark, lines ending CR LF), version 20021231, with the readers of
// its older versions. The writer goes through a temporary file that takes
// the final name only when all was written; the reader checks every count
// and index before it uses one and refuses a damaged file with a message,
// keeping a copy of it.
#include <cmath>
#include <cstdarg>
#include <string>

#include "basekit.h"
#include "bevelbase.h"
#include "prefkit.h"
#include "slantmod.h"

namespace {

// Bounds of the lists a file may hold.
constexpr int kMaxNames = 10000;
constexpr int kMaxSets = 100000;
constexpr int kMaxPool = 10000;

// Versions at which the layout changed.
constexpr long kTwoBases = 20021231;     // both bases, with their titles
constexpr long kFullCurves = 20021225;   // curves over both sides
constexpr long kHeightList = 20021215;   // the Height point list
constexpr long kHeightCurve = 20000616;  // the Height curve
constexpr long kNineColumns = 20000615;  // kerf column 8, the Adjust list

const char16_t* const kTitles[2] = {u"Inch Data Base", u"Mm Data Base"};

// ---------------------------------------------------------------- writing

class Out {
 public:
  void line(const std::u16string& s) {
    text += s;
    text += u"\r\n";
  }
  void f(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    char buf[256];
    va_list a;
    va_start(a, fmt);
    vsnprintf(buf, sizeof buf, fmt, a);
    va_end(a);
    text += bk::from_utf8(buf);
    text += u"\r\n";
  }
  std::u16string text;
};

// Values two per line; an odd last value with a 0 partner, or alone.
void pairs(Out& o, const float* v, int n, bool odd_alone) {
  for (int i = 0; i + 1 < n; i += 2) o.f(" %12.4f   %12.4f", double(v[i]), double(v[i + 1]));
  if (n % 2 == 1) {
    if (odd_alone)
      o.f(" %12.4f ", double(v[n - 1]));
    else
      o.f(" %12.4f   %12.4f", double(v[n - 1]), 0.0);
  }
}

void write_table(Out& o, const BevTable& t, bool odd_alone) {
  o.f(" %6d %6d", t.rows, t.cols);
  for (int r = 0; r < t.rows; ++r) pairs(o, t.v + r * t.cols, t.cols, odd_alone);
}

void write_base(Out& o, int index, const BevelBase& b) {
  o.line(kTitles[index]);
  std::u16string mat = b.header_material, mac = b.header_machine;
  if (mat.empty()) mat = get_UserMaterial(0);
  if (mac.empty()) mac = get_UserMacName(0);
  o.line(bk::single_line(mat));
  o.line(bk::single_line(mac));
  o.f(" %12.4f ", double(b.header_thickness));
  o.line(u"MATERIALS");
  o.f(" %d", int(b.materials.size()));
  for (const auto& n : b.materials) o.line(bk::single_line(n));
  o.line(u"MACHINE NAMES");
  o.f(" %d", int(b.machines.size()));
  for (const auto& n : b.machines) o.line(bk::single_line(n));
  o.line(u"MATERIAL/THICK/MACHINE SETS");
  o.f(" %d", int(b.sets.size()));
  for (const BevelSet& s : b.sets) o.f(" %6d %12.4f %6d %6d", s.material, double(s.thickness), s.machine, s.pool);
  o.line(u"VALUES POOL");
  o.f(" %6d %6d", int(b.pool.size()), int(b.pool.size()));
  for (const BevelParams& e : b.pool) {
    o.line(u"@");
    o.f(" %12.4f   %12.4f", double(e.tolerance_angle), double(e.actual_thickness));
    for (const BevCurveValues& c : e.curve) {
      o.f(" %d", c.count);
      pairs(o, c.v, c.count, false);
    }
    write_table(o, e.angle, false);
    write_table(o, e.kerf, true);
    for (const BevPointList& l : e.list) {
      o.f(" %d", l.count());
      if (l.count() <= 0) continue;
      o.f(" %12.4f ", double(l.xscale));
      for (const RealPoint& p : l.pts) o.f(" %12.4f   %12.4f", double(p.x), double(p.y));
    }
  }
}

// ---------------------------------------------------------------- reading

struct Damaged {};

class In {
 public:
  explicit In(BkFile* f) : f_(f) {}
  // The next line; a file that ends here is damaged.
  const std::u16string& line() {
    if (!bk::get_line(f_, line_)) throw Damaged{};
    return line_;
  }
  bool more() { return bk::get_line(f_, line_); }
  const std::u16string& last() const { return line_; }
  int count(int lo, int hi) {
    int n = 0;
    if (bk_sscanf(line().c_str(), "%d", &n) != 1 || n < lo || n > hi) throw Damaged{};
    return n;
  }
  float real() {
    float v = 0;
    if (bk_sscanf(line().c_str(), "%f", &v) != 1 || !std::isfinite(v)) throw Damaged{};
    return v;
  }
  void two(float& a, float& b) {
    if (bk_sscanf(line().c_str(), "%f %f", &a, &b) != 2 || !std::isfinite(a) || !std::isfinite(b)) throw Damaged{};
  }
  // Values two per line; for an odd count the last line holds the last
  // value and a partner (pair_odd) or the value alone.
  void values(float* v, int n, bool pair_odd) {
    for (int i = 0; i + 1 < n; i += 2) two(v[i], v[i + 1]);
    if (n % 2 == 1) {
      if (pair_odd) {
        float spare = 0;
        two(v[n - 1], spare);
      } else {
        v[n - 1] = real();
      }
    }
  }

 private:
  BkFile* f_;
  std::u16string line_;
};

void read_curve(In& in, BevCurveValues& c, long version, bool absent, bool zero) {
  BevCurveValues r;
  if (!absent) {
    // A curve over the positive side only is mirrored to 2n - 1 values.
    const int most = version < kFullCurves ? (BEV_CURVE_MAX + 1) / 2 : BEV_CURVE_MAX;
    const int n = in.count(0, most);
    r.count = n;
    in.values(r.v, n, true);
  }
  if (absent || zero) {
    for (float& v : r.v) v = 0;
    if (absent) r.count = version < kFullCurves ? 4 : 7;
  }
  if (version < kFullCurves) {
    const int n = r.count;
    float half[BEV_CURVE_MAX];
    std::copy(r.v, r.v + BEV_CURVE_MAX, half);
    for (float& v : r.v) v = 0;
    r.count = n > 0 ? 2 * n - 1 : 7;
    for (int i = 0; i < r.count && n > 0; ++i) r.v[i] = half[std::abs(n - 1 - i)];
  }
  c = r;
}

void read_table(In& in, BevTable& t, long version, bool kerf) {
  int rows = 0, cols = 0;
  if (bk_sscanf(in.line().c_str(), "%d %d", &rows, &cols) != 2 || rows < 0 || cols < 0 || rows > BEV_TABLE_MAX ||
      cols > BEV_TABLE_MAX)
    throw Damaged{};
  // Files before the ninth kerf column hold 8 values a row.
  int file_cols = cols;
  if (kerf && version < kNineColumns) {
    file_cols = 8;
    cols = 9;
  }
  if (rows * cols > BEV_TABLE_MAX) throw Damaged{};
  BevTable r;
  r.rows = rows;
  r.cols = cols;
  for (float& v : r.v) v = 0;
  for (int row = 0; row < rows; ++row) in.values(r.v + row * cols, file_cols, !kerf);
  t = r;
}

void read_list(In& in, BevPointList& l, bool adjust) {
  l.xscale = 1.0f;
  l.pts.clear();
  const int n = in.count(0, BEV_LIST_MAX);
  if (n == 0) return;
  l.xscale = in.real();
  std::vector<RealPoint> pts(static_cast<size_t>(n));
  for (RealPoint& p : pts) in.two(p.x, p.y);
  if (adjust && n < 19) {
    // The Adjust list holds every 5 degrees: missing points are 0.
    std::vector<RealPoint> full(19);
    for (int i = 0; i < 19; ++i) full[size_t(i)] = RealPoint{-45.0f + 5.0f * float(i), 0.0f};
    std::copy(pts.begin(), pts.end(), full.begin());
    pts.swap(full);
  }
  l.pts = std::move(pts);
}

void read_entry(In& in, BevelParams& e, long version) {
  in.line();  // "@"
  in.two(e.tolerance_angle, e.actual_thickness);
  for (int k = 0; k < 4; ++k) {
    const bool height = k == BEV_HEIGHT;
    read_curve(in, e.curve[k], version, height && version < kHeightCurve, height && version < kFullCurves);
  }
  read_table(in, e.angle, version, false);
  read_table(in, e.kerf, version, true);
  for (int k = 0; k < 7; ++k) {
    BevPointList& l = e.list[k];
    l.pts.clear();
    l.xscale = 1.0f;
    if (k == BEV_LIST_HEIGHT && version < kHeightList) continue;
    if (k == BEV_LIST_ADJUST && version < kNineColumns) continue;
    read_list(in, l, k == BEV_LIST_ADJUST);
    // The splines of the oldest files were made over other tables.
    if (version < kNineColumns && k != BEV_LIST_HEIGHT) l.pts.clear();
  }
}

std::u16string name_line(In& in) {
  std::u16string s = in.line();
  if (s.size() > 120) s.resize(120);
  return bev::normal_name(s);
}

void read_base(In& in, BevelBase& b, long version, float& work_thickness, int& matched) {
  if (version >= kTwoBases) in.line();  // the base's title
  b.header_material = name_line(in);
  b.header_machine = name_line(in);
  b.header_thickness = in.real();
  work_thickness = b.header_thickness;
  // The header set's indices, looked for in this base's own lists.
  int header_mat = -1, header_mac = -1;
  in.line();  // "MATERIALS"
  const int nmat = in.count(-VX_MAX_FILE_COUNT, kMaxNames);
  for (int i = 0; i < nmat; ++i) {
    b.materials.push_back(name_line(in));
    if (header_mat < 0 && bk::upper(b.materials.back()) == bk::upper(b.header_material)) header_mat = i;
  }
  in.line();  // "MACHINE NAMES"
  const int nmac = in.count(-VX_MAX_FILE_COUNT, kMaxNames);
  for (int i = 0; i < nmac; ++i) {
    b.machines.push_back(name_line(in));
    if (header_mac < 0 && bk::upper(b.machines.back()) == bk::upper(b.header_machine)) header_mac = i;
  }
  in.line();  // "MATERIAL/THICK/MACHINE SETS"
  const int nsets = in.count(-VX_MAX_FILE_COUNT, kMaxSets);
  for (int i = 0; i < nsets; ++i) {
    BevelSet s;
    if (bk_sscanf(in.line().c_str(), "%d %f %d %d", &s.material, &s.thickness, &s.machine, &s.pool) != 4 ||
        !std::isfinite(s.thickness))
      throw Damaged{};
    b.sets.push_back(s);
    if (std::fabs(s.thickness - b.header_thickness) < 0.001f && s.material == header_mat && s.machine == header_mac)
      matched = s.pool;
  }
  in.line();  // "VALUES POOL"
  int spare = 0, npool = 0;
  if (bk_sscanf(in.line().c_str(), "%d %d", &spare, &npool) != 2 || npool < 0 || npool > kMaxPool) throw Damaged{};
  b.spare_count = spare;
  b.pool.resize(size_t(npool));
  for (BevelParams& e : b.pool) read_entry(in, e, version);
  // Every set points into the lists and the pool.
  for (const BevelSet& s : b.sets)
    if (s.material < 0 || s.material >= int(b.materials.size()) || s.machine < 0 ||
        s.machine >= int(b.machines.size()) || s.pool < 0 || s.pool >= npool)
      throw Damaged{};
  if (matched >= npool) matched = -1;
}

void read_font(In& in, BevGraphFont& font) {
  if (!in.more()) return;
  BevGraphFont f;
  f.face = bev::normal_name(in.last());
  int* ints[] = {&f.pitch_family, &f.weight, &f.italic, &f.charset};
  for (int* v : ints)
    if (!in.more() || bk_sscanf(in.last().c_str(), "%d", v) != 1) return;
  f.height = 0;
  if (in.more() && bk_sscanf(in.last().c_str(), "%d", &f.height) != 1) f.height = 0;
  font = f;
}

// The message of a refused file, naming where its copy is kept.
void tell_damaged(const std::u16string& path, bool kept) {
  std::u16string text = std::u16string(GetVexoMessage(100606)) + u" " + path;
  if (kept) text += u" " + std::u16string(GetVexoMessage(100607)) + u" BEVEL.BAD";
  cd_message_t(1, text.c_str());
}

}  // namespace

std::u16string bev_file_text() {
  const bev::State& s = bev::st();
  if (!s.db) return {};
  Out o;
  o.f(frml_r, long(BEV_FILE_VERSION));
  for (int i = 0; i < 2; ++i) write_base(o, i, s.db->base[i]);
  const BevGraphFont& f = s.font;
  o.line(bk::single_line(f.face));
  for (int v : {f.pitch_family, f.weight, f.italic, f.charset, f.height}) o.f(" %d", v);
  return o.text;
}

int bev_read_file(const std::u16string& path) {
  bev::State& s = bev::st();
  s.refused = false;
  s.matched[0] = s.matched[1] = -1;
  BkFile* f = FileOpenText(path.c_str(), 0);
  if (!f) return 1;
  bk::FileCloser closer{f};
  auto db = std::make_unique<BevelDataBase>();
  int matched[2] = {-1, -1};
  BevGraphFont font = s.font;
  try {
    In in(f);
    long version = 0;
    if (bk_sscanf(in.line().c_str(), "%ld", &version) != 1) throw Damaged{};
    version = n_get_full_date(version);
    float work = s.work_thickness;
    read_base(in, db->base[0], version, work, matched[0]);
    if (version >= kTwoBases) {
      read_base(in, db->base[1], version, work, matched[1]);
    } else {
      db->base[1].header_thickness = -1.0f;
    }
    read_font(in, font);
  } catch (const Damaged&) {
    s.refused = true;
    return -1;
  } catch (const std::bad_alloc&) {
    NoMem("red_bevinfo>1717");
    s.refused = true;
    return -1;
  }
  s.db = std::move(db);
  s.font = font;
  s.matched[0] = matched[0];
  s.matched[1] = matched[1];
  return 0;
}

int read_bevel_data_base() {
  bev::State& s = bev::st();
  if (s.db) return 0;
  const std::u16string path = bk::global_name(u"BEVEL.VXO", VXF_POST);
  const int r = bev_read_file(path);
  if (r != 0) {
    if (r < 0) {
      // A damaged file is kept aside, so that the next save (which writes
      // a new file) does not lose what may still be read in it.
      const std::u16string bad = bk::global_name(u"BEVEL.BAD", VXF_POST);
      tell_damaged(path, n_copy_file(path.c_str(), bad.c_str(), 0, 0) == 0);
    }
    // No file, or a refused one: empty bases and default parameters.
    s.db = std::make_unique<BevelDataBase>();
    s.base = bev::unit_base();
    s.has_base = true;
    reset_bevel_params();
    s.pool_index = -1;
    return 0;
  }
  select_unit_base();
  s.work_thickness = s.thickness;
  if (s.matched[s.base] >= 0) load_pool_entry(s.matched[s.base]);
  return 0;
}

extern "C" int write_binfo(void) {
  const bev::State& s = bev::st();
  if (!s.db) return 0;
  // The header of the base in force is the current set.
  BevelBase& b = s.db->base[bev::unit_base()];
  b.header_material = s.material;
  b.header_machine = s.machine;
  b.header_thickness = s.thickness;
  const std::u16string text = bev_file_text();
  wchar16 tmp[VX_MAX_PATH];
  bk_temp_path(VXF_POST, u"Bevel", tmp);
  // Always UTF-16, whatever the plain-files setting says.
  BkFile* f = FileCreateText(tmp, 0);
  if (!f) return -1;
  const bool written = FileWriteBOM(f) && FileWriteString(f, text.c_str());
  if (FileClose(f) != 0 || !written) {
    rename_temp(nullptr, VXF_POST, u"Bevel", 1);
    return -1;
  }
  // The temporary file takes the name over the old one: a failure keeps it.
  return rename_temp(u"BEVEL.VXO", VXF_POST, u"Bevel", 1) == 0 ? 0 : -1;
}
