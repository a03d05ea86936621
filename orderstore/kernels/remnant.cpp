// The remnant kernel's driver: the rectangle stage, the stage on a plate
// given by its outline, the centre of gravity and the remnant's size.
#include "remnant.h"

#include <algorithm>
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "ordflat.h"
#include "outlines.h"
#include "planekit.h"
#include "remnant_internal.h"
#include "shapestore.h"

namespace rem {

namespace {

// The kernel's offsets must keep polygons polygons (sharp corners): its
// tolerance code holds for the call and the caller's comes back afterwards.
class KodtolScope {
 public:
  KodtolScope() {
    GET_KODTOL(&saved_);
    int code = 2;
    SET_KODTOL(&code);
  }
  ~KodtolScope() { SET_KODTOL(&saved_); }

 private:
  int saved_ = 2;
};

int internal_method(int method) { return method == 1 ? 2 : (method == 2 ? 1 : 0); }

// The open boundary of the offset free region: its points between the
// corners it keeps on the plate's right edge, from the top one round the
// left side to the bottom one. Empty when the corners are not there.
Poly open_boundary(const Poly& w, float right) {
  Poly out;
  int m = w.n();
  if (m > 1 && w.x[0] == w.x[m - 1] && w.y[0] == w.y[m - 1]) --m;
  int tr = -1, br = -1;
  const float eps = 1e-3f;
  for (int i = 0; i < m; ++i) {
    if (w.x[i] < right - eps) continue;
    if (tr < 0 || w.y[i] > w.y[tr]) tr = i;
    if (br < 0 || w.y[i] < w.y[br]) br = i;
  }
  if (tr < 0 || tr == br) return out;
  // Of the two ways round from the top corner to the bottom one, the one
  // that reaches further left.
  auto way = [&](int step) {
    Poly p;
    for (int i = (tr + step + m) % m; i != br; i = (i + step + m) % m) p.add(w.x[i], w.y[i]);
    return p;
  };
  Poly fwd = way(1), back = way(-1);
  auto least = [](const Poly& p) {
    return p.empty() ? 1e30f : *std::min_element(p.x.begin(), p.x.end());
  };
  return least(fwd) <= least(back) ? fwd : back;
}

}  // namespace

int rect_stage(int user_method, float& offset, float strip, float& hstep, float& vstep, float s, float e,
               float L, float B, float R, float T, Poly& cut, Poly& outline) {
  cut.clear();
  outline.clear();
  const int method = internal_method(user_method);
  if (NPGEO() == 0) return OTOREM_EMPTY;
  if (!(offset <= 150)) return OTOREM_OFFSET;
  if (!(strip <= (T - B) / 3) || !(strip <= (R - L) / 3)) return OTOREM_STRIP;
  if (!(R > L && T > B) || !std::isfinite(R - L) || !std::isfinite(T - B)) return OTOREM_NO_ROOM;
  if (!(offset >= 2.5f)) offset = 2.5f;
  if (method == 2) {
    if (!(hstep >= 2.5f)) hstep = 2.5f;
    if (!(vstep >= 25)) vstep = 25;
  }
  const ScanBox box = scan_box(method, offset, hstep, vstep, L, B, R, T);

  Poly env;
  envelope(box.left, box.right, box.bottom, box.top, env);
  if (env.empty()) return OTOREM_NO_ROOM;
  // The free area right of everything cut.
  Poly region;
  region.add(box.right, box.top);
  for (int i = 0; i < env.n(); ++i) region.add(env.x[i], env.y[i]);
  region.add(box.right, box.bottom);
  region.add(box.right, box.top);
  flip(region);

  Poly w, k;
  if (!offset_in(offset, region, w)) return OTOREM_OFFSET;
  if (!strip_removal(w, std::max(strip, 0.0f), k)) return OTOREM_STRIP;
  for (float& x : k.x) x = std::min(x, R);
  Poly bd = open_boundary(k, R);
  if (bd.n() < 2) return OTOREM_NO_ROOM;
  if (method != 0) {
    Poly st;
    steps(method, box, bd, st);
    bd = st;
  }
  float bl, bb, br, bt;
  int bn = bd.n();
  PARBOX(bd.x.data(), bd.y.data(), &bn, &bl, &bb, &br, &bt);
  if (br > R + 0.1f) return OTOREM_NO_ROOM;
  if (!rect_cut(bd, s, e, L, B, R, T, cut, outline)) return OTOREM_NO_ROOM;
  return OTOREM_OK;
}

namespace {

// The current order's plate outline, arcs broken into points, repeated
// points dropped; the box goes to the plate arguments.
Poly plate_outline(float& L, float& B, float& R, float& T) {
  Poly p;
  const int n = GETNOPL(nullptr);
  if (n < 3) return p;
  p.resize(n + 10);
  int got = 0;
  GETOPL(p.x.data(), p.y.data(), &got, &L, &B, &R, &T);
  p.resize(std::clamp(got, 0, n));
  if (std::any_of(p.x.begin(), p.x.end(), [](float v) { return std::fabs(v) >= 1e24f; })) {
    float *ox = nullptr, *oy = nullptr;
    int on = 0, m = p.n();
    geo_crtoor(0.01f, 0, p.x.data(), p.y.data(), &m, &ox, &oy, &on);
    p = Poly::of(ox, oy, on);
    utl_free(ox);
    utl_free(oy);
  }
  doubled(p);
  return p;
}

}  // namespace

int kernel(int method, float& offset, float strip, float& hstep, float& vstep, float s, float e, float& L,
           float& B, float& R, float& T, Poly& cut, Poly& outline, float& cgx, float& cgy, float& size) {
  const KodtolScope tolerance;
  cgx = cgy = size = 0;
  Poly plate;
  const bool outline_plate = INQ_KODFRM() == 1;
  if (outline_plate) {
    plate = plate_outline(L, B, R, T);
    if (plate.n() < 3) return OTOREM_NO_ROOM;
  }
  int err = rect_stage(method, offset, strip, hstep, vstep, outline_plate ? 25 : s, outline_plate ? 25 : e,
                       L, B, R, T, cut, outline);
  if (err == 0 && (cut.n() < 3 || outline.n() < 3)) err = OTOREM_NO_ROOM;
  if (err == 0) {
    clean(cut);
    clean(outline);
    if (cut.n() < 3 || outline.n() < 3) err = OTOREM_NO_ROOM;
  }
  if (err == 0 && outline_plate) {
    Poly copy = cut;
    copy.resize(copy.n() - 1);
    if (!(copy.y.front() > copy.y.back())) flip(copy);
    copy.add_sep();
    if (copy.n() >= 4) knives(strip, plate, B, T, copy);
    strait(plate);
    err = outline_cut(plate, copy, B, T, cut, outline);
    if (err == 0) {
      ends(s, e, cut);
      if (cut.n() < 3) err = OTOREM_NO_ROOM;
    }
  }
  if (err == 0) {
    float area = 0;
    int n = outline.n();
    CEGRAV(outline.x.data(), outline.y.data(), &n, &cgx, &cgy, &area);
    size = 0.5f * std::sqrt(std::fabs(area));
    if (!(std::fabs(area) >= 1)) err = OTOREM_NO_ROOM;  // an outline without area is no remnant
  }
  if (err != 0) {
    cut.clear();
    outline.clear();
    cgx = cgy = size = 0;
  }
  return err;
}

}  // namespace rem

extern "C" {

void OTOREM(int* method, float* offset, float* strip, float* hstep, float* vstep, float* start_dist,
            float* end_dist, float* left, float* bottom, float* right, float* top, float* cut_x, float* cut_y,
            int* cut_n, float* rem_x, float* rem_y, int* rem_n, float* cg_x, float* cg_y, float* size,
            int* error) {
  rem::Poly cut, outline;
  *error = rem::kernel(*method, *offset, *strip, *hstep, *vstep, *start_dist, *end_dist, *left, *bottom,
                       *right, *top, cut, outline, *cg_x, *cg_y, *size);
  if (*error == 0 && !(rem::put(cut, cut_x, cut_y, cut_n) && rem::put(outline, rem_x, rem_y, rem_n)))
    *error = OTOREM_NO_ROOM;
  if (*error != 0) {
    *cut_n = *rem_n = 0;
    *cg_x = *cg_y = *size = 0;
  }
}

void OTOREMP(int* method, float* offset, float* strip, float* hstep, float* vstep, float* start_dist,
             float* end_dist, float* left, float* bottom, float* right, float* top, float* cut_x, float* cut_y,
             int* cut_n, float* rem_x, float* rem_y, int* rem_n, int* error) {
  rem::Poly cut, outline;
  *error = rem::rect_stage(*method, *offset, *strip, *hstep, *vstep, *start_dist, *end_dist, *left, *bottom,
                           *right, *top, cut, outline);
  if (*error == 0 && !(rem::put(cut, cut_x, cut_y, cut_n) && rem::put(outline, rem_x, rem_y, rem_n)))
    *error = OTOREM_NO_ROOM;
  if (*error != 0) *cut_n = *rem_n = 0;
}

void CUT_VALUES(int*) {
  int code = 2;
  SET_KODTOL(&code);
}

}  // extern "C"

// ---------------------------------------------------------------- tracing aids
namespace {

// The tracing aids draw in overlay 2 through the core's drawing entries.
// The program has no key wait between two drawings (G_WAIT_KEY only
// repaints), so the second drawing, which erased the first on a screen
// drawing by exclusive-or, is not made: the trace stays until the next
// redraw of the view.
void trace_segment(float x0, float y0, float x1, float y1, int colour, int width) {
  int ovl = 2, w = width;
  G_SET_OVL(&ovl);
  if (colour >= 0) G_SET_COLOR(&colour);
  G_SET_LNWIDTH(&w);
  G_LINE(&x0, &y0, &x1, &y1);
}
void trace_wait() { G_WAIT_KEY(); }
void trace_end() {
  int ovl = 0, w = 1;
  G_SET_LNWIDTH(&w);
  G_SET_OVL(&ovl);
}

void trace_poly(const float* x, const float* y, int n, int colour, int width, bool skip_separators) {
  for (int i = 0; i + 1 < n; ++i) {
    if (skip_separators && ((x[i] < -900 && y[i] < -900) || (x[i + 1] < -900 && y[i + 1] < -900))) continue;
    trace_segment(x[i], y[i], x[i + 1], y[i + 1], colour, width);
  }
}

}  // namespace

extern "C" {

void DRAW_POLY(float* x, float* y, int* n) {
  if (!x || !y || !n || *n < 2 || *n > VX_MAX_FILE_COUNT) return;
  trace_poly(x, y, *n, -1, 1, false);
  trace_wait();
  trace_end();
}

void DRAW_POLYB(float* x, float* y, int* n) {
  if (!x || !y || !n || *n < 2 || *n > VX_MAX_FILE_COUNT) return;
  trace_poly(x, y, *n, 1, 2, true);
  trace_wait();
  trace_end();
}

void DFRAME(float* left, float* bottom, float* right, float* top, int* colour) {
  if (!left || !bottom || !right || !top) return;
  const float x[5] = {*left, *right, *right, *left, *left}, y[5] = {*bottom, *bottom, *top, *top, *bottom};
  trace_poly(x, y, 5, colour ? *colour : -1, 0, false);
  trace_end();
}

}  // extern "C"
