// Conversion of an IGES drawing, view or level into items of the current
// geometry: points, lines, arcs, copious data, parametric and rational
// B-splines, composite curves and general notes, with their transformation
// matrices. Everything a read creates forms one undo step.
#include <cmath>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "igs_internal.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"

namespace igs {
namespace {

// Start and end of an arc closer than this share of the radius (and never
// farther than 0.1) make a full circle.
constexpr double kFullCircleShare = 1e-3;
constexpr double kFullCircleMax = 0.1;

struct Matrix {
  bool active = false;
  int form = 0;
  double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double t[3] = {0, 0, 0};
  bool planar() const {
    return std::fabs(r[2]) <= 1e-4 && std::fabs(r[5]) <= 1e-4 && std::fabs(r[6]) <= 1e-4 && std::fabs(r[7]) <= 1e-4;
  }
  // Rigid motions (form 0) and mirrors (form 1) are applied; other forms leave
  // the coordinates as they are.
  bool applies() const { return active && (form == 0 || form == 1); }
  void apply(double& x, double& y, double z) const {
    if (!applies()) return;
    double nx = r[0] * x + r[1] * y + r[2] * z + t[0];
    double ny = r[3] * x + r[4] * y + r[5] * z + t[1];
    x = nx;
    y = ny;
  }
  // The plane turns over (a mirror or a half turn about an axis in the plane):
  // arcs change their direction.
  bool flips() const { return applies() && r[0] * r[4] - r[1] * r[3] < 0; }
};

struct Read {
  int undo = 1;
  int made = 0;                // items made in this read
  int looked_at = 0;           // entities of the item looked at
  int unreadable = 0;          // skipped: their data is damaged, missing or unusable
  int not_converted = 0;       // skipped: of kinds this reader does not convert
  std::map<int, int> answers;  // non-planar matrix entry -> the user's answer
  int took(int index) {
    if (index >= 0) {
      undo = 0;
      ++made;
    }
    return index;
  }
  // An entity of a kind that is not converted.
  void not_a_kind() {
    ++looked_at;
    ++not_converted;
  }
};

// Message: how many entities a read skipped, and why.
constexpr long kSkippedEntities = 10437;

Read* g_read = nullptr;

float f(double v) { return static_cast<float>(v); }

// Coordinates beyond this do not fit the geometry's 32-bit values: such an
// entity is skipped.
constexpr double kMaxCoordinate = 1e30;
bool fits(std::initializer_list<double> values) {
  for (double v : values)
    if (!(std::fabs(v) <= kMaxCoordinate)) {
      printc_f_dbg("IGS: entity with coordinates beyond the drawing's range skipped");
      return false;
    }
  return true;
}

// The matrix of entry e; false when the entity is to be skipped.
bool entity_matrix(int e, Matrix* m) {
  State& s = state();
  *m = Matrix();
  int me = entry_of(s.entries[size_t(e)].matrix);
  if (me < 0 || s.entries[size_t(me)].type != 124) return true;
  FieldReader r;
  if (!open_params(me, &r)) return true;
  Matrix read;
  read.form = s.entries[size_t(me)].form;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col)
      if (!r.read_real(&read.r[row * 3 + col])) return true;
    if (!read_length(r, &read.t[row])) return true;
  }
  read.active = true;
  if (!read.planar()) {
    auto it = g_read->answers.find(me);
    if (it == g_read->answers.end()) it = g_read->answers.emplace(me, krn_cdf_question(10436, 4, 0)).first;
    return it->second >= 1;  // yes: read without the matrix
  }
  if (read.form != 0 && read.form != 1) printc_f_dbg("10, 11, 12 form of transform matrix are not realized");
  *m = read;
  return true;
}

bool lengths(FieldReader& r, double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (!read_length(r, &v[k])) return false;
  return true;
}

// As lengths, but every value must be present: for the tuples of a count.
bool present_lengths(FieldReader& r, double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (!r.more() || !read_length(r, &v[k])) return false;
  return true;
}

void point(const Matrix& m, double x, double y, double z) {
  m.apply(x, y, z);
  if (!fits({x, y})) return;
  const float p[2] = {f(x), f(y)};
  g_read->took(n_data_geomark1(0, p, 1, g_read->undo));
}

void line(const Matrix& m, double* v) {
  m.apply(v[0], v[1], v[2]);
  m.apply(v[3], v[4], v[5]);
  if (!fits({v[0], v[1], v[3], v[4]})) return;
  g_read->took(n_dataln1(f(v[0]), f(v[1]), f(v[3]), f(v[4]), g_read->undo));
}

void polyline(const Matrix& m, std::vector<double>& xyz, int stride) {
  size_t n = xyz.size() / size_t(stride);
  if (n < 1 || n > size_t(VX_MAX_FILE_COUNT)) return;
  std::vector<float> pairs(2 * n);
  for (size_t k = 0; k < n; ++k) {
    double x = xyz[k * size_t(stride)], y = xyz[k * size_t(stride) + 1];
    double z = stride > 2 ? xyz[k * size_t(stride) + 2] : 0;
    m.apply(x, y, z);
    if (!fits({x, y})) return;
    pairs[2 * k] = f(x);
    pairs[2 * k + 1] = f(y);
  }
  g_read->took(n_datast1(pairs.data(), int(n), g_read->undo));
}

void arc(FieldReader& r, const Matrix& m) {
  double v[7];
  if (!lengths(r, v, 7)) return;
  double zt = v[0], cx = v[1], cy = v[2], sx = v[3], sy = v[4], ex = v[5], ey = v[6];
  m.apply(cx, cy, zt);
  m.apply(sx, sy, zt);
  m.apply(ex, ey, zt);
  double radius = std::hypot(sx - cx, sy - cy);
  double gap = std::hypot(ex - sx, ey - sy);
  int direction = gap <= std::min(kFullCircleMax, kFullCircleShare * radius) ? 0 : 1;
  if (direction != 0 && m.flips()) direction = -direction;
  if (!fits({radius, cx, cy, sx, sy, ex, ey})) return;
  g_read->took(n_dataar1(f(radius), direction, f(cx), f(cy), f(sx), f(sy), f(ex), f(ey), g_read->undo));
}

void parametric_spline(FieldReader& r, const Matrix& m) {
  int ctype = 0, degree = 0, ndim = 0, n = 0;
  if (!r.read_int(&ctype) || !r.read_int(&degree) || !r.read_int(&ndim) || !r.read_int(&n)) return;
  if (ctype > 3) {
    printc_f_dbg("Parametric Spline type%d is not realized", ctype);
    return;
  }
  if (ndim == 3) printc_f_dbg("Parametric Spline non-planar, draw only x,y");
  if (n < 1) return;
  std::vector<double> t, c;
  for (int k = 0; k <= n; ++k) {
    double v = 0;
    if (!r.more() || !r.read_real(&v)) return;
    t.push_back(v);
  }
  for (int k = 0; k <= n; ++k) {
    double v[12];
    if (!present_lengths(r, v, 12)) {
      // The end values may be left out: the last segment's end closes the curve.
      if (k < n) return;
      double s = t[size_t(n)] - t[size_t(n) - 1];
      const double* p = &c[size_t(n - 1) * 12];
      for (int a = 0; a < 3; ++a) {
        const double* q = p + a * 4;
        v[a * 4] = q[0] + q[1] * s + (ctype >= 2 ? q[2] * s * s : 0) + (ctype == 3 ? q[3] * s * s * s : 0);
        v[a * 4 + 1] = v[a * 4 + 2] = v[a * 4 + 3] = 0;
      }
    }
    c.insert(c.end(), v, v + 12);
  }
  std::vector<double> xyz;
  xyz.reserve(size_t(5 * n + 1) * 3);
  for (int i = 0; i < n; ++i) {
    const double* p = &c[size_t(i) * 12];
    double span = t[size_t(i) + 1] - t[size_t(i)];
    for (int k = 0; k < 5; ++k) {
      double s = k * 0.2 * span;
      for (int a = 0; a < 3; ++a) {
        const double* q = p + a * 4;
        double v = q[0] + q[1] * s;
        if (ctype == 2 || ctype == 3) v += q[2] * s * s;
        if (ctype == 3) v += q[3] * s * s * s;
        xyz.push_back(v);
      }
    }
  }
  const double* last = &c[size_t(n) * 12];
  xyz.insert(xyz.end(), {last[0], last[4], last[8]});
  polyline(m, xyz, 3);
}

void rational_bspline(FieldReader& r, const Matrix& m, int form) {
  static const char* forms[] = {nullptr,
                                "form1 of the Bspline - line, isn't realized",
                                "form2 of the Bspline - circular arc, isn't realized",
                                "form3 of the Bspline - Elliptical arc, isn't realized",
                                "form4 of the Bspline - Parabolic arc, isn't realized",
                                "form5 of the Bspline - Hyperbolic arc, isn't realized"};
  if (form >= 1 && form <= 5)
    printc_f_dbg("%s", forms[form]);
  else if (form != 0)
    printc_f_dbg("Unknown form%d of the Bspline", form);
  int k = 0, degree = 0, prop[4] = {0, 0, 0, 0};
  if (!r.read_int(&k) || !r.read_int(&degree)) return;
  for (int& p : prop)
    if (!r.read_int(&p)) return;
  if (k < 1 || degree < 1 || k >= VX_MAX_FILE_COUNT || degree >= k + 1) {
    cdf_message_movable(1, 1513);
    return;
  }
  std::vector<double> knots, weights, ctrl;
  for (int a = 0; a < k + degree + 2; ++a) {
    double v = 0;
    if (!r.more() || !r.read_real(&v)) return;
    knots.push_back(v);
  }
  for (int a = 0; a <= k; ++a) {
    double v = 0;
    if (!r.more() || !r.read_real(&v)) return;
    weights.push_back(v);
  }
  std::vector<double> xyz;
  for (int a = 0; a <= k; ++a) {
    double v[3];
    if (!present_lengths(r, v, 3)) return;
    xyz.insert(xyz.end(), v, v + 3);
    ctrl.push_back(v[0]);
    ctrl.push_back(v[1]);
  }
  double t0 = 0, t1 = 0;
  if (!r.read_real(&t0) || !r.read_real(&t1)) t0 = t1 = 0;
  if (degree == 1) {
    polyline(m, xyz, 3);
    return;
  }
  // PROP2 closed, PROP3 0 rational, PROP4 periodic.
  GEO_BSPLINE* curve = geo_spl_ctrlpts_to_bspl(degree, 2, prop[2] == 0, prop[1], prop[3], k + 1, ctrl.data(),
                                               weights.data(), 1e-6, int(knots.size()), knots.data(), 1e-6);
  int count = 0;
  double* sample = nullptr;
  if (curve) {
    curve->t0 = t0;
    curve->t1 = t1;
  }
  if (!curve || !geo_spl_to_2d_polyline(curve, 0.01, &count, &sample)) {
    geo_spl_free_bs(curve);
    cdf_message_movable(1, 1513);
    return;
  }
  std::vector<double> out(sample, sample + 2 * size_t(count));
  geo_spl_dal_mem(sample);
  geo_spl_free_bs(curve);
  polyline(m, out, 2);
}

// Copious data forms drawn: points (1 to 3), polylines (11 to 13) and
// centre lines (20, 21).
bool copious_form(int form) { return (form >= 1 && form <= 3) || (form >= 11 && form <= 13) || form == 20 || form == 21; }

void copious(FieldReader& r, const Matrix& m, int form) {
  if ((form >= 1 && form <= 3) || (form >= 11 && form <= 13)) {
    int ip = 0, n = 0;
    if (!r.read_int(&ip) || !r.read_int(&n)) return;
    if (ip == 3) {
      printc_f_dbg("IGS:Copious>6-tuples are not realized");
      return;
    }
    if (ip != 1 && ip != 2) return;
    if (ip == 2) printc_f_dbg("IGS:Copious> 3d isn't implemented now, Z isn't used");
    double zt = 0;
    if (ip == 1 && !read_length(r, &zt)) return;
    std::vector<double> xyz;
    for (int k = 0; k < n; ++k) {
      double v[3] = {0, 0, zt};
      if (!present_lengths(r, v, ip == 1 ? 2 : 3)) break;
      xyz.insert(xyz.end(), v, v + 3);
    }
    if (form <= 3) {
      for (size_t k = 0; k + 2 < xyz.size(); k += 3) {
        double x = xyz[k], y = xyz[k + 1];
        m.apply(x, y, xyz[k + 2]);
        if (!fits({x, y})) continue;
        g_read->took(n_datapt1(f(x), f(y), g_read->undo));
      }
    } else {
      polyline(m, xyz, 3);
    }
  } else if (form == 20 || form == 21) {
    int n = 0;
    if (!r.read_int(&n)) return;
    for (int k = 0; k < n; ++k) {
      double v[6];
      if (!present_lengths(r, v, 6)) break;
      line(m, v);
    }
  } else if (form >= 31 && form <= 38) {
    printc_f_dbg("\n Section line isn't implemented now");
  }
}

// Converts one entity (codes 0, 1, 2, 4, 6, 7, 13); an entity converted in
// this read already is left alone.
void convert_entity(int e) {
  State& s = state();
  if (s.converted[size_t(e)] == s.read_number) return;
  s.converted[size_t(e)] = s.read_number;
  const DirEntry& d = s.entries[size_t(e)];
  Matrix m;
  if (!entity_matrix(e, &m)) return;  // left out as the user chose
  ++g_read->looked_at;
  FieldReader r;
  if (!open_params(e, &r)) {
    printc_f_dbg("IGS: parameters of entity %d cannot be read", 2 * e + 1);
    ++g_read->unreadable;
    return;
  }
  if (d.code == 4 || (d.code == 13 && !copious_form(d.form))) {
    ++g_read->not_converted;  // conic arcs, copious forms not drawn
    return;
  }
  const int made = g_read->made;
  switch (d.code) {
    case 0: {
      double v[3];
      if (lengths(r, v, 3)) point(m, v[0], v[1], v[2]);
      break;
    }
    case 1: {
      double v[6];
      if (lengths(r, v, 6)) line(m, v);
      break;
    }
    case 2:
      arc(r, m);
      break;
    case 6:
      parametric_spline(r, m);
      break;
    case 7:
      rational_bspline(r, m, d.form);
      break;
    case 13:
      copious(r, m, d.form);
      break;
    default:
      break;
  }
  if (g_read->made == made) ++g_read->unreadable;  // nothing could be made of its data
}

// General note: 0, or -1 / -2 / -3 for an unreadable integer, real or text.
int convert_note(int e) {
  State& s = state();
  if (s.converted[size_t(e)] == s.read_number) return 0;
  s.converted[size_t(e)] = s.read_number;
  FieldReader r;
  if (!open_params(e, &r)) return -1;
  int count = 0;
  if (!r.read_int(&count)) return -1;
  for (int k = 0; k < count; ++k) {
    int nc = 0, font = 0, mirror = 0, rotate = 0;
    double wt = 0, ht = 0, slant = 0, angle = 0, xyz[3];
    if (!r.read_int(&nc)) return -1;
    if (!read_length(r, &wt) || !read_length(r, &ht)) return -2;
    if (!r.read_int(&font)) return -1;
    if (!r.read_real(&slant) || !r.read_real(&angle)) return -2;
    if (!r.read_int(&mirror) || !r.read_int(&rotate)) return -1;
    if (!lengths(r, xyz, 3)) return -2;
    std::string text;
    if (r.read_string(&text) != 1) return -3;
    if (text.empty() || ht <= 0.01) continue;
    std::u16string wide;
    for (char c : text) wide.push_back(char16_t(static_cast<unsigned char>(c)));
    double n = double(wide.size());
    double w = get_UserInt(36) == 0 ? ht * (4.5 * n - 1.5) / 6 : ht * (6 * n - 2) / 8;
    double x = xyz[0] + std::cos(angle) * w / 2 - std::sin(angle) * ht / 2;
    double y = xyz[1] + std::sin(angle) * w / 2 + std::cos(angle) * ht / 2;
    if (!fits({x, y, ht, angle})) continue;
    g_read->took(n_data_part_text1(0, f(x), f(y), f(angle), f(ht), mirror, 0, wide.c_str(), g_read->undo));
  }
  return 0;
}

// Composite curve: its constituents of the allowed codes that lie on its level.
int convert_composite(int e, const int* allowed, int nallowed, const char* who) {
  State& s = state();
  if (s.converted[size_t(e)] == s.read_number) return 0;
  s.converted[size_t(e)] = s.read_number;
  FieldReader r;
  if (!open_params(e, &r)) return -5;
  int n = 0;
  if (!r.read_int(&n) || n <= 0) return -5;
  int level = s.entries[size_t(e)].level;
  for (int k = 0; k < n; ++k) {
    int ptr = 0;
    if (!r.more() || !r.read_int(&ptr)) break;
    int ce = entry_of(ptr);
    if (ce < 0) {
      // A pointer that names no entity (pointers beyond the directory refuse
      // the whole file when it opens).
      printc_f_dbg("%s,Composite>  pointer %d names no entity", who, ptr);
      ++g_read->looked_at;
      ++g_read->unreadable;
      continue;
    }
    int code = s.entries[size_t(ce)].code;
    bool ok = false;
    for (int a = 0; a < nallowed; ++a) ok = ok || allowed[a] == code;
    if (!ok) {
      printc_f_dbg("%s,Composite>  Entity type isn't allowed", who);
      g_read->not_a_kind();
      continue;
    }
    if (s.entries[size_t(ce)].level == level) convert_entity(ce);
  }
  return 0;
}

int convert_level(const Level& level) {
  State& s = state();
  static const int allowed[] = {0, 1, 2, 4, 6};
  for (int e : level.entries) {
    const DirEntry& d = s.entries[size_t(e)];
    switch (d.code) {
      case 0: case 1: case 2: case 4: case 6: case 7:
        convert_entity(e);
        break;
      case 13:
        if (d.form == 11) {
          convert_entity(e);
          break;
        }
        if (d.form == 12)
          printc_f_dbg("String 3d isn't implemented now");
        else if (d.form == 20 || d.form == 21)
          printc_f_dbg("Center line isn't implemented now");
        else if (d.form >= 31 && d.form <= 38)
          printc_f_dbg("\n Section line isn't implemented now");
        g_read->not_a_kind();
        break;
      case 17: {
        int rc = convert_note(e);
        if (rc != 0) return rc;
        break;
      }
      case 3: {
        int rc = convert_composite(e, allowed, 5, "cr_ent");
        if (rc != 0) return rc;
        break;
      }
      case 5:
        break;
      default:
        printc_f_dbg("Entity type =%d isn't implemented now", d.type);
        g_read->not_a_kind();
        break;
    }
  }
  return 0;
}

const std::vector<int>& view_entities(int pointer) {
  static const std::vector<int> none;
  auto it = state().by_view.find(pointer);
  return it == state().by_view.end() ? none : it->second;
}

// Collects the levels of the entities shown in the views.
void prepare_views(const std::vector<int>& pointers, std::unordered_set<int>* levels) {
  State& s = state();
  for (int p : pointers) {
    for (int e : view_entities(p)) {
      int level = s.entries[size_t(e)].level;
      if (level < 0)
        printc_f_dbg("Warning: entity on more than 1 level isn't implemented yet");
      else
        levels->insert(level);
    }
  }
}

int convert_view(int pointer, const std::unordered_set<int>& levels) {
  State& s = state();
  static const int allowed[] = {0, 1, 2, 4, 6, 7};
  for (int e : view_entities(pointer)) {
    if (s.converted[size_t(e)] == s.read_number) continue;
    const DirEntry& d = s.entries[size_t(e)];
    if (!levels.count(d.level)) continue;
    switch (d.code) {
      case 0: case 1: case 2: case 4: case 6: case 7: case 13:
        convert_entity(e);
        break;
      case 17: {
        int rc = convert_note(e);
        if (rc != 0) return rc;
        break;
      }
      case 3: {
        int rc = convert_composite(e, allowed, 6, "ent2view");
        if (rc != 0) return rc;
        break;
      }
      case 5: case 23: case 27:
        break;
      default:
        printc_f_dbg("ent2view>Entity type =%d isn't implemented", d.type);
        g_read->not_a_kind();
        break;
    }
  }
  return 0;
}

int read_drawing(const Drawing& d, IGS_PART* item) {
  State& s = state();
  size_t len = std::min<size_t>(d.name.size(), IGS_NAME_LEN);
  std::fill(item->name, item->name + IGS_NAME_UNITS, 0);
  std::copy(d.name.begin(), d.name.begin() + long(len), item->name);
  std::vector<int> pointers{2 * d.entry + 1};
  pointers.insert(pointers.end(), d.views.begin(), d.views.end());
  std::unordered_set<int> levels;
  prepare_views(pointers, &levels);
  for (int p : d.views) {
    int ve = entry_of(p);
    if (ve < 0 || s.entries[size_t(ve)].type != 410) return -1;
    int rc = convert_view(p, levels);
    if (rc != 0) return rc;
  }
  return 0;
}

int read_view(const View& v) {
  int pointer = 2 * v.entry + 1;
  std::unordered_set<int> levels;
  prepare_views({pointer}, &levels);
  return convert_view(pointer, levels);
}

}  // namespace
}  // namespace igs

using namespace igs;

namespace {

// Tells the user how many entities the read left out and why: the counts in
// the message's "%d" places.
void report_skipped(const Read& read) {
  wchar16 buf[512];
  std::u16string text = c_get_mess(kSkippedEntities, 512, buf) >= 0 ? std::u16string(buf) : std::u16string();
  for (int v : {read.unreadable + read.not_converted, read.looked_at, read.unreadable, read.not_converted}) {
    const size_t p = text.find(u"%d");
    if (p == std::u16string::npos) break;
    const std::string n = std::to_string(v);
    text.replace(p, 2, std::u16string(n.begin(), n.end()));
  }
  printc_f_dbg("IGS: %d of %d entities skipped (%d unreadable, %d of kinds not converted)",
               read.unreadable + read.not_converted, read.looked_at, read.unreadable, read.not_converted);
  cd_message_t(1, text.c_str());
}

}  // namespace

int n_read_igs_part(IGS_PART* item) {
  State& s = state();
  if (!item || !s.open) return -1;
  Read read;
  g_read = &read;
  // A new read number: nothing is converted in this read yet.
  if (++s.read_number == 0) {
    std::fill(s.converted.begin(), s.converted.end(), 0);
    s.read_number = 1;
  }
  int rc = 0;
  int index = item->index;
  int nd = int(s.drawings.size()), nv = int(s.views.size()), nl = int(s.levels.size());
  try {
    if (index < 0) {
      rc = -1;
    } else if (index < nd) {
      rc = read_drawing(s.drawings[size_t(index)], item);
    } else if (index < nd + nv) {
      rc = read_view(s.views[size_t(index - nd)]);
    } else if (index < nd + nv + nl) {
      rc = convert_level(s.levels[size_t(index - nd - nv)]);
    }
  } catch (const std::bad_alloc&) {
    bool view = index >= nd && index < nd + nv;
    cd_message_t(1, view ? u"IGS>Out of memory for view" : u"IGS>Out of memory for part");
    printc_f_dbg(view ? "igs4>Out of memory for part" : "igs3>Out of memory for part");
    rc = -100;
  }
  g_read = nullptr;
  if (rc == 0 && read.unreadable + read.not_converted > 0) report_skipped(read);
  return rc;
}

void read_igss(void*, int index, int* result) {
  State& s = state();
  int total = int(s.names.size());
  if (!s.open || index < 0 || index >= total) {
    if (result) *result = -1;
    return;
  }
  IGS_PART item{};
  item.index = index;
  item.ndrawings = int(s.drawings.size());
  item.nviews = int(s.views.size());
  item.nlevels = int(s.levels.size());
  int rc = n_read_igs_part(&item);
  if (result) *result = rc;
  const wchar16* name = item.name;
  while (*name == u' ') ++name;
  if (*name) utl_set_ai_Gen(3, name);
}
