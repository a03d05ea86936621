// The remnant cut and outline on the plate rectangle.
#include <algorithm>

#include "planekit.h"
#include "remnant.h"
#include "remnant_internal.h"

namespace rem {

namespace {

enum Kind { kTopIn = 1, kBottomOut = 2, kLeftIn = 11, kLeftOut = 12 };

struct Crossing {
  float x, y;
  int seg, kind;
};

bool cross(const Poly& b, int s, float x1, float y1, float x2, float y2, float& cx, float& cy) {
  return geo_linex(0, b.x[s], b.y[s], b.x[s + 1], b.y[s + 1], x1, y1, x2, y2, &cx, &cy) == 1;
}

// The first segment from `from` towards `to` (either way) that crosses the
// segment (x1, y1)-(x2, y2); -1 when none does.
int first_cross(const Poly& b, int from, int to, float x1, float y1, float x2, float y2, float& cx,
                float& cy) {
  const int step = to >= from ? 1 : -1;
  for (int s = from; s != to + step; s += step)
    if (s >= 0 && s + 1 < b.n() && cross(b, s, x1, y1, x2, y2, cx, cy)) return s;
  return -1;
}

void add_points(const Poly& b, int from, int to, Poly& out) {
  for (int i = std::max(from, 0); i <= to && i < b.n(); ++i) out.add(b.x[i], b.y[i]);
}

}  // namespace

bool rect_cut(const Poly& b, float s, float e, float L, float B, float R, float T, Poly& cut,
              Poly& outline) {
  cut.clear();
  outline.clear();
  const int segs = b.n() - 1;
  std::vector<Crossing> list;
  float cx, cy;
  const int top = first_cross(b, 0, segs - 1, L, T - 0.2f, R, T - 0.2f, cx, cy);
  if (top >= 0) list.push_back({cx, cy, top, kTopIn});
  bool exit = top >= 0;
  for (int i = 0; i < segs; ++i)
    if (cross(b, i, L, B + 0.2f, L, T - 0.2f, cx, cy)) {
      list.push_back({cx, cy, i, exit ? kLeftOut : kLeftIn});
      exit = !exit;
    }
  const int bottom = first_cross(b, 0, segs - 1, L, B + 0.2f, R, B + 0.2f, cx, cy);
  if (bottom >= 0) list.push_back({cx, cy, bottom, kBottomOut});

  // Entries and exits must alternate along the boundary, entry first.
  if (list.empty() || list.size() % 2) return false;
  for (size_t k = 0; k < list.size(); ++k) {
    const bool entry = list[k].kind == kTopIn || list[k].kind == kLeftIn;
    if (entry != (k % 2 == 0)) return false;
    if (k > 0 && list[k].seg < list[k - 1].seg) return false;
  }

  outline.add(R, B);
  outline.add(R, T);
  int last_out = -1, last_cut = -1;
  for (size_t k = 0; k < list.size(); ++k) {
    const Crossing& c = list[k];
    float px, py;
    switch (c.kind) {
      case kTopIn: {
        outline.add(c.x, T);
        last_out = c.seg;
        int q = s < 0 ? first_cross(b, 0, segs - 1, L, T + s, R, T + s, px, py) : -1;
        if (q >= 0) {
          cut.add(px, py);
          last_cut = q;
        } else {
          const float d = std::max(s, 0.0f);
          cut.add(c.x, T + d);
          if (d > 0.2f) cut.add(c.x, T);
          last_cut = c.seg;
        }
        break;
      }
      case kLeftIn: {
        if (k == 0) outline.add(L, T);
        outline.add(c.x, c.y);
        last_out = c.seg;
        int q = s < 0 ? first_cross(b, c.seg, segs - 1, L - s, B, L - s, T, px, py) : -1;
        if (q >= 0) {
          cut.add(px, py);
          last_cut = q;
        } else {
          const float d = std::max(s, 0.0f);
          cut.add(c.x - d, c.y);
          if (d > 0.2f) cut.add(c.x, c.y);
          last_cut = c.seg;
        }
        break;
      }
      case kLeftOut: {
        add_points(b, last_out + 1, c.seg, outline);
        outline.add(c.x, c.y);
        if (k + 1 == list.size()) {
          outline.add(L, B);
          outline.add(R, B);
        }
        int q = e < 0 ? first_cross(b, c.seg, std::max(last_cut, 0), L - e, B, L - e, T, px, py) : -1;
        if (q >= 0) {
          add_points(b, last_cut + 1, q, cut);
          cut.add(px, py);
        } else {
          const float d = std::max(e, 0.0f);
          add_points(b, last_cut + 1, c.seg, cut);
          if (d > 0.2f || d == 0) cut.add(c.x, c.y);
          if (d > 0) cut.add(c.x - d, c.y);
        }
        cut.add_sep();
        break;
      }
      case kBottomOut: {
        add_points(b, last_out + 1, c.seg, outline);
        outline.add(c.x, B);
        outline.add(R, B);
        int q = e < 0 ? first_cross(b, c.seg, std::max(last_cut, 0), L, B - e, R, B - e, px, py) : -1;
        if (q >= 0) {
          add_points(b, last_cut + 1, q, cut);
          cut.add(px, py);
        } else {
          const float d = std::max(e, 0.0f);
          add_points(b, last_cut + 1, c.seg, cut);
          cut.add(c.x, B);
          if (d > 0.2f) cut.add(c.x, B - d);
        }
        cut.add_sep();
        break;
      }
    }
  }
  return true;
}

}  // namespace rem

extern "C" void CUTREM(float* x, float* y, int* n, float* start_dist, float* end_dist, float* left,
                       float* bottom, float* right, float* top, float* cut_x, float* cut_y,
                       int* cut_n, float* rem_x, float* rem_y, int* rem_n) {
  rem::Poly cut, outline;
  if (!rem::rect_cut(rem::Poly::of(x, y, *n), *start_dist, *end_dist, *left, *bottom, *right, *top,
                     cut, outline) ||
      !rem::put(cut, cut_x, cut_y, cut_n) || !rem::put(outline, rem_x, rem_y, rem_n)) {
    *cut_n = 0;
    *rem_n = 0;
  }
}
