// Duplicate cuts: a stretch of the cutting list that cut one placement (the
// duplicate section) copied onto another placement of the same unique part,
// mapped through the difference of position, rotation and mirroring between
// the two; and the switch of the material mode with its record in the list.
#include <cmath>
#include <memory>
#include <vector>

#include "autocut.h"
#include "autocut_run.h"
#include "basekit.h"
#include "corekit.h"
#include "cutentry.h"
#include "runmarks.h"
#include "cutlist.h"
#include "module_ids.h"
#include "ordflat.h"
#include "order.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_internal.h"
#include "pieces.h"
#include "sectionpick.h"
#include "viewkit.h"

namespace {

constexpr int kPrologue = 8;
constexpr double kTwoPi = 6.283185307179586;

// Placement transform: target = R(da) * (mirror ? Ref(a0) : I) * (p - o) + o + d.
struct Transform {
  int mirror = 0;
  double a0 = 0, da = 0, cda = 1, sda = 0, c2 = 1, s2 = 0;  // c2, s2: cos, sin of 2*a0
  double x0 = 0, y0 = 0, dx = 0, dy = 0;

  static Transform between(int s, int t) {
    Transform f;
    f.mirror = ord_inq_mirin(s) != ord_inq_mirin(t) ? 1 : 0;
    f.a0 = ord_get_angin(s);
    f.da = double(ord_get_angin(t)) - f.a0;
    f.cda = std::cos(f.da), f.sda = std::sin(f.da);
    f.c2 = std::cos(2 * f.a0), f.s2 = std::sin(2 * f.a0);
    f.x0 = ord_xin(s), f.y0 = ord_yin(s);
    f.dx = double(ord_xin(t)) - f.x0, f.dy = double(ord_yin(t)) - f.y0;
    return f;
  }
  // A direction: mirrored about the axis, then turned.
  void dir(double u, double v, double* ou, double* ov) const {
    if (mirror) {
      const double mu = u * c2 + v * s2, mv = u * s2 - v * c2;
      u = mu, v = mv;
    }
    *ou = u * cda - v * sda;
    *ov = u * sda + v * cda;
  }
  RealPoint point(RealPoint p) const {
    double u = 0, v = 0;
    dir(double(p.x) - x0, double(p.y) - y0, &u, &v);
    return RealPoint{float(x0 + u + dx), float(y0 + v + dy)};
  }
  // The angle a placement at angle a gets by the transform.
  double angle(double a) const { return (mirror ? 2 * a0 - a : a) + da; }
};

bool same_angle(double a, double b) {
  double d = std::fmod(a - b, kTwoPi);
  if (d < 0) d += kTwoPi;
  return d <= 0.01 || kTwoPi - d <= 0.01;
}

// The placement (from 0) of unique part `locin` whose insertion point lies
// within 0.01 of p; -1 when none.
int placement_at(int locin, RealPoint p) {
  for (int i = 0; i < ord_inq_nparts(); ++i)
    if (ord_inq_locin(i) == locin && std::fabs(ord_xin(i) - p.x) <= 0.01f && std::fabs(ord_yin(i) - p.y) <= 0.01f)
      return i;
  return -1;
}

// The image of placement p (from 0) under the transform: the placement there,
// -1 when none or when its mirroring or angle is not what the transform gives.
int image_of(const Transform& f, int p) {
  if (p < 0 || p >= ord_inq_nparts()) return -1;
  const int q = placement_at(ord_inq_locin(p), f.point(RealPoint{ord_xin(p), ord_yin(p)}));
  if (q < 0) return -1;
  if ((ord_inq_mirin(q) != ord_inq_mirin(p)) != (f.mirror != 0)) return -1;
  if (!same_angle(ord_get_angin(q), f.angle(ord_get_angin(p)))) return -1;
  return q;
}

// Is the little hole (item -1 - entry) of placement q (from 0) cut.
bool hole_cut(int q, int entry) {
  int n = 0;
  LITTLEHOLE* h = get_Holes(&n);
  for (int k = 0; h && k < n; ++k)
    if (h[k].part == q && h[k].item == -1 - entry) return h[k].state >= 0;
  return false;
}

int code_at(int i) { return cutl::code_of(RealPoint{cut_xct(i), cut_yct(i)}); }

// The elements of the list that open inside [first, last].
std::vector<cutl::Element> section_elements(const cutl::Reader& r, int first, int last) {
  std::vector<cutl::Element> out;
  for (const cutl::Element& e : r.elements())
    if (e.begin >= first && e.begin <= last) out.push_back(e);
  return out;
}

// The placement (from 0) named by the first head entry of a section element.
int source_part(const cutl::Element& e) {
  if (e.heads.empty()) return -1;
  return e.heads[0].part - 1;
}

// Dry run over the section: 0 every record passes, positive a refusal.
int check_section(const cutl::Reader& r, const std::vector<cutl::Element>& els, const Transform& f, int interactive,
                  int heads, int below, float distance) {
  for (const cutl::Element& e : els) {
    switch (e.code) {
      case CC_CONTOUR: {
        if (e.heads.empty()) return 1;
        const int q = image_of(f, source_part(e));
        if (q < 0) return 1;
        const int contour = e.heads[0].second;
        if (interactive) {
          if (contour < 0 ? hole_cut(q, contour) : cut_locpar(q + 1, contour, 0, 0, 0, 0) > 0) return 1;
        }
        int fail = 0;
        const RealPoint s = e.path_begin >= 0 && e.path_begin < r.size() ? f.point(r.at(e.path_begin)) : RealPoint{};
        if (contour >= 0 && cut_tsthed(q + 1, contour, s.x, s.y, 0, heads, below, distance, 0, &fail)) return 1;
        break;
      }
      case CC_COMMON: {
        if (e.heads.empty()) return 1;
        for (int p : {e.heads[0].part - 1, e.heads[0].second - 1}) {
          const int q = image_of(f, p);
          if (q < 0) return 1;
          if (interactive && cut_locpar(q + 1, 0, 0, 0, 0, 0) > 0) return 1;
        }
        break;
      }
      case CC_ITEM: {
        if (e.heads.empty()) return 1;
        const int q = image_of(f, source_part(e));
        if (q < 0 || n_tstto(q + 1, e.item) == 1) return 1;
        break;
      }
      case CC_LEAD_IN:
      case CC_LEAD_OUT: {
        // Outside interactive use (the automatic order) the mapped lead
        // must pass the order's lead test on the target.
        const pathmod::DuplicLeadTest test = pathmod::duplic_lead_test_installed();
        if (interactive || !test || e.path_begin < 0) break;
        std::vector<RealPoint> pts;
        for (int i = e.path_begin; i < e.path_end && i < r.size(); ++i) {
          if (vx_is_arc_marker(r.at(i).x)) {
            i += 2;  // (radius, direction) and centre; the end follows
            continue;
          }
          pts.push_back(f.point(r.at(i)));
        }
        if (!pts.empty() && test(pts.data(), int(pts.size()), -1, e.code == CC_LEAD_IN) != 0) {
          pathmod::mark_refused_lead(pts);  // the copied lead that failed, where it would lie
          return 2;
        }
        break;
      }
      case CC_HEAD:
        heads = cutl::heads_in(e.heads_count), below = e.below, distance = e.distance;
        break;
      case CC_MACRO:
        if (!e.heads.empty() && e.heads[0].part > 0 && image_of(f, source_part(e)) < 0) return 1;
        break;
      default:
        break;
    }
  }
  return 0;
}

// Appends the records [from, to) mapped as points (arcs keep their radius
// and turn their direction when mirrored; markers are copied).
void copy_mapped(const cutl::Reader& r, int from, int to, const Transform& f) {
  for (int i = from; i < to && i < r.size(); ++i) {
    const RealPoint p = r.at(i);
    if (vx_is_arc_marker(p.x)) {
      cut_listxy(p.x, p.y);
      if (i + 1 < to) {
        const RealPoint rd = r.at(++i);
        cut_listxy(rd.x, f.mirror ? -rd.y : rd.y);
      }
      continue;
    }
    if (r.kind(i) != cutl::Kind::Point) {
      cut_listxy(p.x, p.y);
      continue;
    }
    const RealPoint q = f.point(p);
    cut_listxy(q.x, q.y);
  }
}

void copy_as_is(const cutl::Reader& r, int from, int to) {
  for (int i = from; i < to && i < r.size(); ++i) cut_listxy(r.at(i).x, r.at(i).y);
}

// The copy itself; false when a target cannot be found (the caller takes the
// appended records back).
bool copy_section(const cutl::Reader& r, const std::vector<cutl::Element>& els, const Transform& f, int mode_before,
                  int* heads, int* below, float* distance) {
  bool first_out = false;
  for (const cutl::Element& e : els) {
    const int end = e.end;
    switch (e.code) {
      case CC_LEAD_IN:
      case CC_LEAD_OUT: {
        const int tangent = e.path_begin > e.begin ? e.path_begin - 1 : -1;
        if (tangent < 0) {
          copy_as_is(r, e.begin, end);
          break;
        }
        copy_as_is(r, e.begin, tangent);
        double u = 0, v = 0;
        f.dir(r.at(tangent).x, r.at(tangent).y, &u, &v);
        cut_listxy(float(u), float(v));
        copy_mapped(r, e.path_begin, end, f);
        if (e.code == CC_LEAD_OUT && !first_out) {
          first_out = true;
          if (mode_before != cut_get_Inmat_mode()) {
            cut_set_Inmat_mode(mode_before);
            cut_listxy(CUT23, float(mode_before ? CC_MAT_IN : CC_MAT_ABOVE));
          }
        }
        break;
      }
      case CC_TEXT: {
        cut_listxy(CUT23, float(CC_TEXT));
        if (e.begin + 1 < end) {
          const RealPoint q = f.point(r.at(e.begin + 1));
          cut_listxy(q.x, q.y);
        }
        copy_as_is(r, e.begin + 2, end);
        break;
      }
      case CC_CONTOUR: {
        if (e.heads.empty()) return false;
        const int p = source_part(e), q = image_of(f, p);
        if (q < 0) return false;
        const int contour = e.heads[0].second;
        // A mirrored copy flashes where its contour starts.
        if (f.mirror && e.path_begin >= 0 && e.path_begin < r.size()) pathmod::flash_point(f.point(r.at(e.path_begin)));
        cut_listxy(CUT23, float(CC_CONTOUR));
        if (contour < 0) cut_set_hole_index(q + 1, contour, cut_inq_npct());
        cut_listxy(float(q + 1), float(contour));
        cut_lstheads(q + 1, contour, *heads, *below, *distance, 5);
        ord_set_kutnum(q, ord_inq_kutnum(q) + 1);
        const int method = e.begin + 1 + int(e.heads.size());
        if (method < end) copy_as_is(r, method, method + 1);
        copy_mapped(r, e.path_begin, end, f);
        break;
      }
      case CC_COMMON: {
        if (e.heads.empty()) return false;
        const int q1 = image_of(f, e.heads[0].part - 1), q2 = image_of(f, e.heads[0].second - 1);
        if (q1 < 0 || q2 < 0) return false;
        cut_listxy(CUT23, float(CC_COMMON));
        cut_listxy(float(q1 + 1), float(q2 + 1));
        ord_set_kutnum(q1, ord_inq_kutnum(q1) + 1);
        ord_set_kutnum(q2, ord_inq_kutnum(q2) + 1);
        const int method = e.begin + 1 + int(e.heads.size());
        if (method < end) copy_as_is(r, method, method + 1);
        copy_mapped(r, e.path_begin, end, f);
        break;
      }
      case CC_ITEM: {
        if (e.heads.empty()) return false;
        const int q = image_of(f, source_part(e));
        if (q < 0 || n_tstto(q + 1, e.item) == 1) return false;
        cut_listxy(CUT23, float(CC_ITEM));
        cut_listxy(float(q + 1), float(e.heads[0].second));
        cut_lstheads(q + 1, 1, *heads, *below, *distance, 11);
        ord_set_kutnum(q, ord_inq_kutnum(q) + 1);
        // (item, 0) and the three item records as they are, the path mapped.
        const int after = e.begin + 1 + int(e.heads.size());
        copy_as_is(r, after, std::min(end, after + 4));
        copy_mapped(r, after + 4, end, f);
        if (!first_out && mode_before != cut_get_Inmat_mode()) {
          first_out = true;
          cut_set_Inmat_mode(mode_before);
          cut_listxy(CUT23, float(mode_before ? CC_MAT_IN : CC_MAT_ABOVE));
        }
        first_out = true;
        break;
      }
      case CC_HEAD:
        copy_as_is(r, e.begin, end);
        *heads = cutl::heads_in(e.heads_count), *below = e.below, *distance = e.distance;
        cut_chghed(*heads, *below, *distance, 0);
        break;
      case CC_MACRO: {
        copy_as_is(r, e.begin, std::min(end, e.begin + 2));
        int at = e.begin + 2;
        if (!e.heads.empty() && e.heads[0].part > 0) {
          const int q = image_of(f, source_part(e));
          if (q < 0) return false;
          cut_listxy(float(q + 1), float(e.heads[0].second));
          at += int(e.heads.size());
        }
        if (at < end) {
          const RealPoint m = f.point(r.at(at));
          cut_listxy(m.x, m.y);
          copy_as_is(r, at + 1, end);
        }
        break;
      }
      case CC_MAT_ABOVE:
      case CC_MAT_IN:
        cut_set_Inmat_mode(e.code == CC_MAT_IN ? 1 : 0);
        copy_as_is(r, e.begin, end);
        break;
      case CC_FEED:
        copy_as_is(r, e.begin, end);
        cut_list_to_feeds(cut_inq_npct() - (end - e.begin) + 1, 0);
        break;
      case 0:
        copy_mapped(r, e.begin, end, f);
        break;
      default:
        copy_as_is(r, e.begin, end);
        break;
    }
  }
  return true;
}

pathmod::DuplicLeadTest g_lead_test = nullptr;

// Pick data of the section and duplicate picks: three numbers a pick
// (separate-sequence flag, record, part number).
std::vector<double> g_pick_data;
int g_defining = 0;  // 1 while a new duplicate section is picked

}  // namespace

namespace pathmod {
void set_duplic_lead_test(DuplicLeadTest test) { g_lead_test = test; }
DuplicLeadTest duplic_lead_test_installed() { return g_lead_test; }
}  // namespace pathmod

extern "C" {

int cut_duplic(int first, int last, int mode_before, int* target, int interactive, float wx0, float wy0, float wx1,
               float wy1, float last_x, float last_y, int* error) {
  (void)wx0, (void)wy0, (void)wx1, (void)wy1, (void)last_x, (void)last_y;
  int dummy = 0;
  if (!error) error = &dummy;
  *error = 0;
  auto refuse = [&] {
    if (interactive) cd_message(1, 11106);
    *error = 1;
    return 1;
  };
  const int n = cut_inq_npct();
  if (!target || first < kPrologue || last < first || last >= n) return refuse();
  if (*target < 0) *target = -*target;
  const int t = *target - 1;
  if (t < 0 || t >= ord_inq_nparts()) return refuse();
  const cutl::Reader r;
  const std::vector<cutl::Element> els = section_elements(r, first, last);
  // The source: the first section of the target's unique part.
  int s = -1;
  for (const cutl::Element& e : els) {
    const bool has_part = e.code == CC_CONTOUR || e.code == CC_COMMON || e.code == CC_ITEM ||
                          (e.code == CC_MACRO && !e.heads.empty() && e.heads[0].part > 0);
    const int p = has_part ? source_part(e) : -1;
    if (p >= 0 && p < ord_inq_nparts() && ord_inq_locin(p) == ord_inq_locin(t)) {
      s = p;
      break;
    }
  }
  if (s < 0 || s == t) return refuse();
  const Transform f = Transform::between(s, t);
  // Heads: those before the section, and those at the list's end.
  int h_sec = 1, b_sec = 0, h_end = 1, b_end = 0;
  float d_sec = 0, d_end = 0;
  cut_before_h(0, first, &h_sec, &b_sec, &d_sec);
  cut_before_h(0, n, &h_end, &b_end, &d_end);
  h_sec = cutl::heads_in(h_sec), h_end = cutl::heads_in(h_end);
  const int checked = check_section(r, els, f, interactive, h_sec, b_sec, d_sec);
  if (checked > 0) return refuse();
  if (checked < 0) return *error = -2;
  if (interactive && f.mirror) cd_message(1, 11146);
  const int count = n;
  std::vector<int> kutnum(static_cast<size_t>(ord_inq_nparts()));
  for (int i = 0; i < ord_inq_nparts(); ++i) kutnum[size_t(i)] = ord_inq_kutnum(i);
  int heads = h_sec, below = b_sec;
  float distance = d_sec;
  if (h_sec != h_end || b_sec != b_end || std::fabs(d_sec - d_end) > 0.01f) cut_chghed(h_sec, b_sec, d_sec, 1);
  const int mode_in_force = cut_get_Inmat_mode();
  if (!copy_section(r, els, f, mode_before, &heads, &below, &distance) || cut_inq_npct() <= count) {
    // A copy refused part-way leaves nothing behind.
    cut_reloc_npct(count);
    for (int i = 0; i < int(kutnum.size()); ++i) ord_set_kutnum(i, kutnum[size_t(i)]);
    cut_build_little_holes();
    cut_set_Inmat_mode(mode_in_force);
    cut_chghed(h_end, b_end, d_end, 0);
    return refuse();
  }
  cut_drocut(count + 1, cut_inq_npct(), 0, 0, 0);
  float x = 0, y = 0;
  cut_before_p(0, cut_inq_npct(), &x, &y);
  cut_set_last(x, y);
  cut_set_Inmat_mode(cut_inmat_before(0, cut_inq_npct()));
  int hh = 1, bb = 0;
  float dd = 0;
  cut_before_h(0, cut_inq_npct(), &hh, &bb, &dd);
  cut_chghed(cutl::heads_in(hh), bb, dd, 0);
  return 0;
}

int cut_change_mat(void) {
  // A two-point cut waiting for its second pick is taken back first: the
  // switch would otherwise drop its open lead-in from under the task.
  cut_two_pick_end();
  const int old_mode = cut_get_Inmat_mode();
  int n = cut_inq_npct();
  // A list without its prologue takes no material record: the switch would
  // become the list's first record.
  if (n < kPrologue) return old_mode;
  cut_set_Inmat_mode(1 - old_mode);
  if (n > kPrologue && (code_at(n - 1) == CC_MAT_ABOVE || code_at(n - 1) == CC_MAT_IN)) cut_reloc_npct(--n);
  // Open control records after the last block end are dropped.
  static const int kEnds[] = {CC_TEXT_END, CC_LEAD_OUT_END, CC_ITEM_END, CC_FEED_END, CC_PATH_END, CC_HEAD_END,
                              CC_MACRO_END};
  for (int i = n - 1; i >= kPrologue; --i) {
    const int c = code_at(i);
    if (c == 0) break;  // a point record
    bool end = false;
    for (int k : kEnds) end = end || c == k;
    if (end) {
      if (i + 1 < n) cut_reloc_npct(i + 1);
      break;
    }
  }
  cut_listxy(CUT23, float(old_mode == 1 ? CC_MAT_ABOVE : CC_MAT_IN));
  return 1 - old_mode;
}

int cut_section_bounds(int s, int e, int* flag, int* first, int* last, float* feeds) {
  const int n = cut_inq_npct();
  auto fail = [](long m) {
    cd_message(1, m);
    cd_message(0, 2370);
    return -1;
  };
  if (s < 0 || e < s || e >= n) return fail(11167);
  for (int i = s; i < e; ++i)
    if (code_at(i) == CC_PATH) return fail(11105);
  int f = -1;
  for (int i = s; i >= kPrologue && f < 0; --i) {
    const int c = code_at(i);
    if (c == CC_LEAD_IN || c == CC_ITEM) f = i;
    else if (c == CC_MACRO && i + 1 < n && cut_yct(i + 1) > 0.5f) f = i;
  }
  // A via point before the lead-in belongs to the section.
  if (f >= kPrologue + 2 && code_at(f) == CC_LEAD_IN && code_at(f - 2) == CC_VIA) f -= 2;
  if (f < kPrologue) return fail(11167);
  int l = -1;
  for (int i = e; i < n && l < 0; ++i) {
    const int c = code_at(i);
    if (c == CC_LEAD_OUT_END || c == CC_ITEM_END) l = i;
    else if (c == CC_MACRO && i + 1 < n && cutl::as_int(cut_yct(i + 1)) != 0) {
      const cutl::Reader r;
      const auto el = r.element_at(i);
      if (!el || el->close < 0) return fail(11167);  // the macro's closing record must be there
      l = el->close;
    }
  }
  if (l < 0) return fail(11167);
  if (flag) *flag = s == e ? 1 : 2;
  if (first) *first = f;
  if (last) *last = l;
  cut_drocut(f, l, 1, 0, 0);
  cut_drocut(f, l, 2, 0, 0);
  int mode = 0;
  const int at = n_before_c(f, &mode, 3);
  if (feeds) cut_get_feeds(3, feeds);
  (void)at;
  cd_message(0, 2370);
  return 0;
}

int cut_section_clear(int record, int* flag, int first, int last) {
  if (record < 0 || record >= cut_inq_npct()) return -1;
  if (flag) *flag = 0;
  if (first + last > 0) {
    cut_drocut(first, last, 1, 0, 0);
    cut_drocut(first, last, 0, 0, 0);
  }
  return 0;
}

int cut_get_section_defining(void) { return g_defining; }

}  // extern "C"

// ---------------------------------------------------------------- picks
namespace {

// A pick resolved as Delete Section does: 1 with (flag, record, part), 0 for
// nothing there (or a macro or stored path at the point).
int resolve_pick(float x, float y, double out[3]) {
  float tol = 0;
  cg_get_udist(10, &tol);
  if (!(tol > 0)) tol = 1;
  int index = 0, contour = 0, macro = 0;
  float mx = x, my = y;
  if (cut_lookma(&mx, &my, &index, &macro, &contour) > 0) return 0;
  if (n_loccto(x, y, &index, tol) > 0) return 0;
  float dist = 1e30f, fx = x, fy = y;
  const int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
  if (part > 0 && dist <= tol) {
    // A placement not cut yet has no section (record -1): a duplicate target.
    const int r = cut_locpar(part, contour, x, y, 0, tol);
    out[0] = 0, out[1] = r > 0 ? r - 1 : -1, out[2] = part;
    return 1;
  }
  if (part < 0 && dist <= tol) {
    int n = 0;
    LITTLEHOLE* h = get_Holes(&n);
    if (!h || contour < 0 || contour >= n || h[contour].state < 0) return 0;
    out[0] = 0, out[1] = h[contour].state, out[2] = part;
    return 1;
  }
  if (n_locctg(x, y, &index, tol) > 0 && index > 0) {
    out[0] = 1, out[1] = index, out[2] = 0;
    return 1;
  }
  return 0;
}

}  // namespace

namespace pathmod {

int duplicate_pick(float x, float y) {
  g_defining = 0;
  double d[3];
  if (!resolve_pick(x, y, d)) return 0;
  g_pick_data.assign(d, d + 3);
  const int first = cut_get_Locd1(), last = cut_get_Locd2();
  int mode = 0;
  n_before_c(first, &mode, 3);
  int target = int(d[2]);
  float lx = 0, ly = 0;
  cut_get_last(&lx, &ly);
  int error = 0;
  cut_duplic(first, last, mode, &target, 1, 0, 0, 0, 0, lx, ly, &error);
  g_pick_data.clear();
  int changes = 0;
  if (cut_inq_KUTPAR() != 2) n_cutnum(APP_CUT, &changes, 10);
  cd_message(0, 2370);
  set_order_changed(1);
  return error == 0 ? 1 : -1;
}

int section_pick(float x, float y, int* stage, double held[3]) {
  double d[3];
  if (!resolve_pick(x, y, d) || d[1] < 0) return 0;
  if (*stage == 0) {
    if (g_defining && cut_section_clear(int(d[1]), nullptr, cut_get_Locd1(), cut_get_Locd2()) < 0) return 0;
    if (g_defining) cut_set_Ledup(0);
    for (int k = 0; k < 3; ++k) held[k] = d[k];
    *stage = 1;
    return 1;
  }
  if (d[1] < held[1]) {
    cd_message(1, 11103);
    return 0;
  }
  if (cut_get_Inout_mode() == 4) {
    int flag = 0, first = 0, last = 0;
    float feeds[10];
    if (cut_section_bounds(int(held[1]), int(d[1]), &flag, &first, &last, feeds) < 0) return 0;
    cut_set_Locd1(first);
    cut_set_Locd2(last);
    cut_set_Ledup(flag);
  }
  *stage = 2;
  g_defining = 0;
  // The six numbers of the two picks, for the task's processor.
  g_pick_data.assign(held, held + 3);
  g_pick_data.insert(g_pick_data.end(), d, d + 3);
  return 2;
}

void set_section_defining(int v) { g_defining = v; }

std::vector<double> take_section_pick_data() {
  std::vector<double> d;
  d.swap(g_pick_data);
  return d;
}

}  // namespace pathmod

namespace {

// The cut that holds record `at` (from its opener to its closer), drawn
// highlighted: the first pick of a section is seen.
void highlight_cut_at(int at) {
  const int n = cut_inq_npct();
  if (at < 0 || at >= n) return;
  auto code = [](int i) { return cutl::code_of(RealPoint{cut_xct(i), cut_yct(i)}); };
  int first = at, last = at;
  for (int i = at; i >= 8; --i) {
    const int c = code(i);
    if (c == CC_LEAD_IN || c == CC_ITEM || c == CC_PATH || c == CC_MACRO) {
      first = i;
      break;
    }
  }
  for (int i = at; i < n; ++i) {
    const int c = code(i);
    if (c == CC_LEAD_OUT_END || c == CC_ITEM_END || c == CC_PATH_END || c == CC_MACRO_END) {
      last = i;
      break;
    }
  }
  cut_drocut(first, last, 1, 0, 0);
  krn_update_screen();
}

// Section point picks (two, on the list's sections) and duplicate picks.
class SectionAction : public guiAction {
 public:
  SectionAction(guiTask* t, long prompt) : guiAction(t, "DEF_SECTION", 27, prompt) {}
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    const int r = pathmod::section_pick(x, y, &stage_, held_);
    if (r == 0) return 0;
    point = RealPoint{x, y};
    reals_ = {x, y};
    if (r == 2) {
      setState(2);
      stage_ = 0;
      const int ovl = inq_ovl();
      drw_clear_temp_geo(13);
      set_ovl(ovl);
      return 1;
    }
    setState(1);
    highlight_cut_at(int(held_[1]));
    return 0;
  }
  void restart() override {
    stage_ = 0;
    guiAction::restart();
  }
  // After the first point a rubber line follows the cursor.
  void move(float x, float y) override {
    if (stage_ != 1) return;
    RubberLineMouseMove(x, y, point.x, point.y, 1);
  }

 private:
  int stage_ = 0;
  double held_[3] = {0, 0, 0};
};

class DuplicateAction : public guiAction {
 public:
  explicit DuplicateAction(guiTask* t) : guiAction(t, "DUPLICATE_PT", 31, 11134) {}
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    if (pathmod::duplicate_pick(x, y) == 0) return 0;
    point = RealPoint{x, y};
    reals_ = {x, y};
    setState(2);
    return 1;
  }
};

int keep_picking(guiTask*) { return 1; }

int section_done(guiTask*) {
  // The section is defined: the duplicate picks follow.
  cut_duplicate_start();
  return 0;
}

}  // namespace

extern "C" {

int cut_section_pick(int which, KrnProcessor processor) {
  pathmod::set_section_defining(1);
  guiTask* task = act_get_app_task();
  if (!task) return 0;
  act_cancel_task();
  act_clear_task(task);
  task->addAction(std::make_unique<SectionAction>(task, 11101 + which));
  act_set_processor_cb(task, processor ? processor : keep_picking);
  doAppStart();
  return 1;
}

int CutDefineSection(void) {
  if (get_end_cut_dro() == 0) {
    reset_cut_draw();
    return 0;
  }
  if (cut_get_Inout_mode() == 4 && cut_get_Locd1() + cut_get_Locd2() > 0) {
    cut_drocut(cut_get_Locd1(), cut_get_Locd2(), 1, 0, 0);
    cut_drocut(cut_get_Locd1(), cut_get_Locd2(), 0, 0, 0);
    cut_set_Ledup(0);
    cut_set_Locd1(0);
    cut_set_Locd2(0);
  }
  cut_section_pick(1, section_done);
  return 1;
}

int cut_duplicate_start(void) {
  pathmod::set_section_defining(0);
  const int first = cut_get_Locd1(), last = cut_get_Locd2();
  if (first > 0 && last > 0) {
    if (last < first) {
      cut_set_Locd1(0);
      cut_set_Locd2(0);
      cut_set_Ledup(0);
      pathmod::set_section_defining(1);
    } else {
      cut_before_c(first, 3);
      guiTask* task = act_get_app_task();
      if (!task) return 0;
      act_cancel_task();
      act_clear_task(task);
      task->addAction(std::make_unique<DuplicateAction>(task));
      act_set_processor_cb(task, keep_picking);
      doAppStart();
      return 1;
    }
  }
  wchar16 text[512] = {0};
  c_get_mess(11168, 511, text);
  krn_utl_message_boxS(text, 5);
  return CutDefineSection();
}

}  // extern "C"
