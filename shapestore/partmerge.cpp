// The part merge: the current drawing's connected curves become the part's
// contours, everything else its items. Chains are walked with the end index
// of the store, so a drawing of n items costs about n steps.
#include "partmerge.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "basekit.h"
#include "corekit.h"
#include "curves_internal.h"
#include "end_index.h"
#include "krngeo.h"
#include "partkit.h"
#include "planekit.h"

namespace {

constexpr float kCapture = 0.2f;  // ends nearer than this are connected

double dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// The curve's pairs in the direction the chain runs through it; dir -1 reverses them, since the
// curve was met at its end.
std::vector<float> walked(int i, int dir) {
  std::vector<float> p = cv::as_pairs(i);
  if (dir < 0 && !p.empty()) geo_flipo(p.data(), int(p.size() / 2));
  return p;
}

// Skips the first point of a following curve, because the chain already ends there. Two lines
// (0,0)-(10,0) and (10,0)-(10,5) give three points, not four. Where the ends differ slightly, the
// earlier curve's end is the one kept.
void append_walked(std::vector<float>& chain, const std::vector<float>& p) {
  const size_t from = chain.empty() ? 0 : 2;
  if (p.size() > from) chain.insert(chain.end(), p.begin() + long(from), p.end());
}

struct Chain {
  std::vector<float> pairs;
  std::vector<int> items;
  bool closed = false;
};

// Every chain of connected live curves, each curve in exactly one.
std::vector<Chain> all_chains() {
  // Each unused curve starts a chain, which grows forwards from the curve's end and then, if still
  // open, backwards from its start. A curve is taken from the index and marked used together: the
  // first keeps the walk from meeting it again, the second keeps this loop from starting another
  // chain with it.
  std::vector<Chain> out;
  cv::EndIndex index(kCapture);
  const int count = npgeo();
  std::vector<char> used(size_t(count), 0);
  for (int i = 0; i < count; ++i) {
    if (used[size_t(i)] || !cv::curve_kind(i)) continue;
    index.take(i);
    used[size_t(i)] = 1;
    std::vector<std::pair<int, int>> members{{i, 1}};
    float sx, sy, ex, ey;
    cv::ends(i, &sx, &sy, &ex, &ey);
    // A single curve may close on itself. Lines are left out, or one shorter than the capture
    // distance would count as a closed contour.
    bool closed = cv::is_full_circle(i) || (n_inq_intgm(i) != GK_LINE && dist(sx, sy, ex, ey) < kCapture);
    auto walk = [&](float& x, float& y, bool forwards) {
      while (!closed) {
        bool at_end = false;
        const int k = index.next(x, y, &at_end);
        if (k < 0) return;
        index.take(k);
        used[size_t(k)] = 1;
        float a, b, c, d;
        cv::ends(k, &a, &b, &c, &d);
        // The walk goes on from the far end of the curve just found: its start if it was met at
        // its end, else its end.
        x = at_end ? a : c;
        y = at_end ? b : d;
        // Walking backwards turns the sense round: a curve whose end touches the chain's start
        // already runs the chain's way, so it gets 1 and goes in front.
        if (forwards)
          members.push_back({k, at_end ? -1 : 1});
        else
          members.insert(members.begin(), {k, at_end ? 1 : -1});
        // Compares the two free ends of the chain. Forwards, the moving end is set against the
        // start of curve i; backwards, the moving start is set against ex, ey, which by then hold
        // the far end.
        closed = dist(forwards ? x : ex, forwards ? y : ey, forwards ? sx : x, forwards ? sy : y) < kCapture;
      }
    };
    float cx = ex, cy = ey;
    walk(cx, cy, true);
    if (!closed) {
      // Walking back from the start: the far end of the chain is (cx, cy).
      ex = cx;
      ey = cy;
      float bx = sx, by = sy;
      walk(bx, by, false);
    }
    Chain c;
    for (auto [k, dir] : members) {
      append_walked(c.pairs, walked(k, dir));
      c.items.push_back(k);
    }
    c.closed = closed;
    // Ends closer than the capture distance may still differ. A start at (0,0) and an end at
    // (0.05,0.1) are 0.11 apart, so the chain is closed and its last point is set to (0,0).
    if (closed && c.pairs.size() >= 4 && !cv::is_full_circle(i)) {
      // The last point is the first exactly.
      c.pairs[c.pairs.size() - 2] = c.pairs[0];
      c.pairs.back() = c.pairs[1];
    }
    out.push_back(std::move(c));
  }
  return out;
}

double signed_area(const std::vector<float>& p) {
  std::vector<RealPoint> pts(p.size() / 2);
  for (size_t k = 0; k < pts.size(); ++k) pts[k] = {p[2 * k], p[2 * k + 1]};
  return geo_clock(pts.data(), int(pts.size()));
}

bool point_inside(float x, float y, const std::vector<float>& contour) {
  std::vector<RealPoint> pts(contour.size() / 2);
  for (size_t k = 0; k < pts.size(); ++k) pts[k] = {contour[2 * k], contour[2 * k + 1]};
  return geo_inpoly(x, y, pts.data(), int(pts.size())) != 0;
}

// Reverses the contour when the sign of its area disagrees with the wanted sense; a positive area
// counts as counter-clockwise. A contour of area 0 is left alone.
void orient(std::vector<float>& p, bool ccw) {
  // A full circle (start, marker, (r, 0), centre, end) has no sense to turn.
  if (p.size() == 10 && vx_is_arc_marker(p[2]) && p[5] == 0.0f) return;
  const double a = signed_area(p);
  if ((a > 0) != ccw && a != 0) geo_flipo(p.data(), int(p.size() / 2));
}

void reduce(std::vector<float>& p) {
  if (cv::has_arcs(p.data(), int(p.size() / 2))) return;  // arcs stay exact
  std::vector<float> xs, ys;
  for (size_t k = 0; k + 1 < p.size(); k += 2) {
    xs.push_back(p[k]);
    ys.push_back(p[k + 1]);
  }
  int n = int(xs.size());
  geo_strait(xs.data(), ys.data(), &n);
  // With fewer than three points left there is no contour any more, so the points stay as they
  // were.
  if (n < 3) return;
  p.clear();
  for (int k = 0; k < n; ++k) p.insert(p.end(), {xs[size_t(k)], ys[size_t(k)]});
}

// The counterpart of add_item in partgeo.cpp: the pairs stored per kind here are read back there
// in the same order, so the two must change together. Text stops at len or at a zero character,
// whichever comes first.
ModelItem item_of(const GEOITEM& it) {
  ModelItem m;
  m.kind = it.intgm;
  m.code = it.kodgm;
  m.pen = it.pen;
  if (geo_is_text_kind(it.intgm)) {
    if (it.reals) std::copy(it.reals, it.reals + 4, m.reals);
    m.mirror = it.mirror;
    for (int k = 0; it.str && k < it.len && it.str[k]; ++k) m.text.push_back(it.str[k]);
  } else if (it.intgm == GK_POINT) {
    m.pairs = {it.p1x, it.p1y};
  } else if (it.intgm == GK_LINE || it.intgm == GK_LITTLEHOLE) {
    m.pairs = {it.p1x, it.p1y, it.p2x, it.p2y};
  } else if (it.pts && it.npts > 0) {
    m.pairs.assign(it.pts, it.pts + 2 * it.npts);
  }
  return m;
}

bool plain_text(const wchar16* s) {
  for (; s && *s; ++s)
    if (*s == u'\n' || *s == u'\r' || *s == u'\t') return false;
  return true;
}

}  // namespace

int c_merg(const wchar16* name, const wchar16* material, float thickness, const wchar16*, const wchar16*,
           const wchar16*, int, int quantity, const std::vector<VexoAttribute*>& attrs, int* status, int, int grain,
           int* error, int* out, int*, int open_mode, int reduce_points) {
  int st = 0, err = MERGE_OK, contours_made = 0;
  auto finish = [&] {
    if (status) *status = st;
    if (error) *error = err;
    if (out) *out = contours_made;
    return st;
  };
  VexoModel* model = partkit::current();
  if (!model) {
    err = MERGE_NO_MODEL;
    return finish();
  }
  if (!name || !*name) {
    err = MERGE_NO_NAME;
    return finish();
  }
  if (!plain_text(name) || !plain_text(material)) {
    err = MERGE_BAD_NAME;
    return finish();
  }
  std::vector<Chain> chains = all_chains();
  std::vector<std::vector<float>> closed;
  // Points into chains, which must therefore not be resized or moved from while these pointers are
  // in use.
  std::vector<const Chain*> open;
  for (const Chain& c : chains) {
    if (c.closed)
      closed.push_back(c.pairs);
    else
      open.push_back(&c);
  }
  if (closed.empty()) {
    err = MERGE_NO_CONTOUR;
    return finish();
  }
  // Modes other than 1 and 2 refuse the merge, and this happens before the model is touched.
  if (!open.empty() && open_mode != 1 && open_mode != 2) {
    for (const Chain* c : open)
      for (int k : c->items) n_droent(k, 1);
    err = MERGE_OPEN_CONTOURS;
    return finish();
  }
  // The outer contour: the largest. Every other one must lie inside it.
  size_t outer = 0;
  // Starting below zero lets even a contour of area 0 be chosen. On equal areas the earlier one
  // wins.
  double best = -1;
  for (size_t k = 0; k < closed.size(); ++k)
    if (std::fabs(signed_area(closed[k])) > best) {
      best = std::fabs(signed_area(closed[k]));
      outer = k;
    }
  // From here on index 0 means the outer contour; the checks and the orientation below rely on it.
  std::swap(closed[0], closed[outer]);
  for (size_t k = 1; k < closed.size(); ++k)
    if (!point_inside(closed[k][0], closed[k][1], closed[0])) {
      err = MERGE_OUTSIDE;
      return finish();
    }

  // The part is built completely before it goes into the model, so the refusals above leave the
  // model as it was.
  auto part = std::make_unique<ModelPart>();
  part->setPartName(name);
  part->setPartMaterial(material && *material ? std::u16string(material) : std::u16string(u"*"));
  part->setPartThickness(thickness);
  part->setPartGrain(grain);
  part->setPartQuantity(quantity);
  // The part gets copies, so the caller keeps its own objects. A null entry is skipped without
  // shifting the later ones, because the slot number is the index.
  for (size_t k = 0; k < attrs.size(); ++k)
    if (attrs[k]) part->setPartAttr(int(k), new VexoAttribute(*attrs[k]));
  for (size_t k = 0; k < closed.size(); ++k) {
    std::vector<float>& p = closed[k];
    // Reduced before it is turned, so the sense is judged on the points that are stored.
    if (reduce_points) reduce(p);
    orient(p, k == 0);
    PartInternal c;
    for (size_t j = 0; j + 1 < p.size(); j += 2) c.AddXY(p[j], p[j + 1]);
    part->addContour(c);
  }
  contours_made = int(closed.size());
  for (const Chain* c : open) {
    ModelItem m;
    m.pairs = c->pairs;
    if (open_mode == 2) {
      m.kind = GK_CUT;
      m.code = 18;
      m.pen = 7;
      m.pairs.insert(m.pairs.begin(), {0, 0, 0, 0});  // the two header pairs of a cut path
    } else {
      m.kind = GK_MARK;
      m.code = 8;
      m.pen = 10;
    }
    part->addItem(std::move(m));
  }
  bool bevel = false;
  const int count = npgeo();
  for (int i = 0; i < count; ++i) {
    GEOITEM* it = cv::live(i);
    // Curves are passed over because they are already in the part, as contours or as open paths;
    // symbols are not kept.
    if (!it || cv::curve_kind(i) || it->intgm == GK_SYMBOL) continue;
    if (it->intgm == GK_BEVELCUT || it->intgm == GK_BEVELMARK) bevel = true;
    part->addItem(item_of(*it));
  }
  part->setPartBevel(bevel ? 1 : 0);
  const int have = model->find(name);
  if (have >= 0)
    model->parts[size_t(have)] = std::move(part);
  else
    model->parts.push_back(std::move(part));
  model->changed = true;
  st = 1;
  return finish();
}

extern "C" int DisplayNewPart(void* dc, const int rect[4]) {
  if (!dc || !rect || n_npgeo_a() == 0) return 0;
  float box[4];
  if (!n_get_limgeo(&box[0], &box[1], &box[2], &box[3])) return 0;
  float scale = 1, xoff = 0, yoff = 0;
  dial_align(rect, box, &scale, &xoff, &yoff);
  float tol = 0.1f;
  // The tolerance is in drawing units, hence the division: at scale 4 half a pixel is 0.125. At
  // scale 100 it would be 0.005, and the lower bound of 0.01 applies.
  if (scale > 0) tol = std::max(0.01f, 0.5f / scale);  // half a pixel
  const int count = npgeo();
  int drawn = 0;
  for (int i = 0; i < count; ++i) {
    GEOITEM* it = cv::live(i);
    if (!it) continue;
    std::vector<float> p;
    if (cv::curve_kind(i)) {
      p = cv::as_pairs(i);
    } else if (geo_is_pair_kind(it->intgm) && it->intgm != GK_SYMBOL && it->pts) {
      // Header pairs are not points of the path and would be drawn as stray corners; two pairs are
      // four floats, hence 2 * skip.
      const int skip = geo_has_header_pairs(it->intgm) ? 2 : 0;
      if (it->npts > skip) p.assign(it->pts + 2 * skip, it->pts + 2 * it->npts);
    }
    const int n = int(p.size() / 2);
    if (n < 2) continue;
    std::vector<RealPoint> in(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) in[size_t(k)] = {p[2 * size_t(k)], p[2 * size_t(k) + 1]};
    RealPoint* flat = nullptr;
    const int m = geo_ucrtoor_tol(tol, 0, in.data(), n, &flat);
    if (m >= 2 && flat) {
      std::vector<float> xy(2 * size_t(m));
      for (int k = 0; k < m; ++k) {
        xy[2 * size_t(k)] = xoff + scale * flat[k].x;
        // Screen y grows downwards and drawing y upwards, so y is subtracted.
        xy[2 * size_t(k) + 1] = yoff - scale * flat[k].y;
      }
      drawn += krn_preview_polyline(dc, xy.data(), m, 0);
    }
    utl_free(flat);
  }
  return drawn > 0 ? 1 : 0;
}

// ---------------------------------------------------------------- contours of a bevel run
#include "bevelstore.h"

// Unlike c_merg, open chains do not stop the run: they are counted in failures and left out. The
// result is -1 when no closed contour remains or memory runs out, and failures is filled in both
// cases.
int c_merg_bev(int* failures, float** x, float** y, int* pairs, int* contours) {
  if (x) *x = nullptr;
  if (y) *y = nullptr;
  if (pairs) *pairs = 0;
  if (contours) *contours = 0;
  std::vector<Chain> chains = all_chains();
  int open = 0;
  std::vector<std::vector<float>> closed;
  for (Chain& c : chains) {
    // Fewer than three pairs cannot enclose an area, so such a chain is counted with the open
    // ones.
    if (!c.closed || c.pairs.size() < 6) {
      ++open;
      continue;
    }
    closed.push_back(std::move(c.pairs));
  }
  if (failures) *failures = open;
  if (closed.empty()) return -1;
  // Largest first, so index 0 is the outer contour for orient; the stable sort keeps contours of
  // equal area in the order they were found.
  std::stable_sort(closed.begin(), closed.end(), [](const std::vector<float>& a, const std::vector<float>& b) {
    return std::fabs(signed_area(a)) > std::fabs(signed_area(b));
  });
  std::vector<float> flags(closed.size(), 0.0f);
  for (size_t k = 0; k < closed.size(); ++k) {
    std::vector<float>& p = closed[k];
    if (p.size() == 10 && vx_is_arc_marker(p[2]) && p[5] == 0.0f) {
      // One full circle: four quarter arcs from its start, counter-clockwise.
      const float sx = p[0], sy = p[1], r = std::fabs(p[4]), cx = p[6], cy = p[7];
      const double a0 = std::atan2(sy - cy, sx - cx);
      std::vector<float> q{sx, sy};
      // Each quarter adds four pairs: marker, radius with sense 1, centre and end. From (10,0)
      // about the origin the ends are (0,10), (-10,0), (0,-10) and again (10,0), the last copied
      // from the start so that rounding leaves no gap. That makes 17 pairs in all.
      for (int j = 1; j <= 4; ++j) {
        const double a = a0 + j * 1.5707963267948966;
        const float ex = j == 4 ? sx : float(cx + r * std::cos(a)), ey = j == 4 ? sy : float(cy + r * std::sin(a));
        q.insert(q.end(), {FLARC, 0.0f, r, 1.0f, cx, cy, ex, ey});
      }
      p = std::move(q);
      flags[k] = 1.0f;
    }
    // A circle split into quarters no longer has the ten-float form that orient skips, so an inner
    // one can now be turned clockwise.
    orient(p, k == 0);
  }
  size_t total = 0;
  // One header pair per contour on top of its points: the header holds the number of pairs in x
  // and the full-circle flag in y. A split circle takes 18 pairs.
  for (const auto& p : closed) total += 1 + p.size() / 2;
  float* ox = static_cast<float*>(utl_malloc(total * sizeof(float)));
  float* oy = static_cast<float*>(utl_malloc(total * sizeof(float)));
  if (!ox || !oy) {
    utl_free(ox);
    utl_free(oy);
    return -1;
  }
  size_t m = 0;
  for (size_t k = 0; k < closed.size(); ++k) {
    const std::vector<float>& p = closed[k];
    ox[m] = float(p.size() / 2);
    oy[m++] = flags[k];
    for (size_t j = 0; j + 1 < p.size(); j += 2) {
      ox[m] = p[j];
      oy[m++] = p[j + 1];
    }
  }
  // The arrays pass to the caller, who frees them with utl_free; one that was not asked for is
  // freed here.
  if (x) *x = ox; else utl_free(ox);
  if (y) *y = oy; else utl_free(oy);
  if (pairs) *pairs = int(total);
  if (contours) *contours = int(closed.size());
  return 0;
}

// ---------------------------------------------------------------- contours of the drawing
// (the remnant save takes the drawing's closed contours the way the part
// merge does)

int drawing_contours(std::vector<std::vector<float>>& out) {
  out.clear();
  std::vector<std::vector<float>> closed;
  std::vector<Chain> chains = all_chains();
  bool open = false;
  for (Chain& c : chains) {
    if (c.closed) closed.push_back(c.pairs);
    open = open || !c.closed;
  }
  // Tested before the open chains, so a drawing with nothing but open chains answers
  // MERGE_NO_CONTOUR and highlights nothing.
  if (closed.empty()) return MERGE_NO_CONTOUR;
  if (open) {
    // An outline cut open (a gap) is no outline: its open ends are shown.
    for (const Chain& c : chains)
      if (!c.closed)
        for (int k : c.items) n_droent(k, 1);
    return MERGE_OPEN_CONTOURS;
  }
  size_t outer = 0;
  double best = -1;
  for (size_t k = 0; k < closed.size(); ++k)
    if (std::fabs(signed_area(closed[k])) > best) {
      best = std::fabs(signed_area(closed[k]));
      outer = k;
    }
  std::swap(closed[0], closed[outer]);
  for (size_t k = 1; k < closed.size(); ++k)
    if (!point_inside(closed[k][0], closed[k][1], closed[0])) return MERGE_OUTSIDE;
  for (size_t k = 0; k < closed.size(); ++k) orient(closed[k], k == 0);
  // Filled at the very end, so out is empty after a refusal.
  out = std::move(closed);
  return MERGE_OK;
}
