#include "pagelayout.h"

#include <algorithm>
#include <cmath>

namespace prn {

bool rotation_rule(int orientation, int device_orientation, int rotation_flag) {
  bool same = (orientation != 0) == (device_orientation != 0);
  return same == (rotation_flag != 0);
}

Rect sheet_rect(const PageRecord& p) {
  float w = p.paper_w, h = p.paper_h;
  if (p.orientation != 0) std::swap(w, h);
  return Rect{p.centre_x - w / 2, p.centre_y - h / 2, p.centre_x + w / 2, p.centre_y + h / 2};
}

TitleEdge title_room_edge(int location, int title_orientation) {
  if (title_orientation == 0) return location <= 1 ? TitleEdge::TopDown : TitleEdge::BottomUp;
  bool left_edge = location == 0 || location == 2;
  return left_edge ? TitleEdge::LeftRight : TitleEdge::RightLeft;
}

// The sheet less the frame margins (y down: the up margin at the smaller y).
Rect margin_rect(const PageRecord& p) {
  Rect s = sheet_rect(p);
  return Rect{s.left + p.margin_left, s.bottom + p.margin_up, s.right - p.margin_right, s.top - p.margin_down};
}

Rect inner_rect(const PageRecord& p, float title_room, bool* no_room) {
  if (no_room) *no_room = false;
  Rect s = sheet_rect(p);
  Rect r = margin_rect(p);
  if (title_room <= 0) return r;
  Rect t = r;
  switch (title_room_edge(p.title_location, p.title_orientation)) {
    case TitleEdge::TopDown: t.top -= title_room; break;
    case TitleEdge::BottomUp: t.bottom += title_room; break;
    case TitleEdge::LeftRight: t.left += title_room; break;
    case TitleEdge::RightLeft: t.right -= title_room; break;
  }
  if (!(t.left < t.right) || !(t.bottom < t.top)) {
    if (no_room) *no_room = true;
    return r;
  }
  return t;
}

float fit_page_scale(const Rect& inner, float w, float h) {
  const float iw = inner.width(), ih = inner.height();
  float s;
  bool fw = w > 1e-12f && iw > 0, fh = h > 1e-12f && ih > 0;
  if (fw && fh)
    s = std::min(iw / w, ih / h);
  else if (fw)
    s = iw / w;
  else if (fh)
    s = ih / h;
  else
    return 1.f;
  return s - 0.01f * s;
}

Rect turn_rect(const Rect& r) {
  Rect t{-r.top, -r.right, -r.bottom, -r.left};
  if (t.left > t.right) std::swap(t.left, t.right);
  if (t.bottom > t.top) std::swap(t.bottom, t.top);
  return t;
}

Rect title_block_rect(const PageRecord& p, float w, float h) {
  Rect s = sheet_rect(p);
  Rect r = margin_rect(p);
  const float room = 0.9375f * h;
  // A turned block lies across: its height along x.
  const bool turned = p.title_orientation != 0;
  const float bw = turned ? room : w, bh = turned ? w : room;
  const int loc = p.title_location;
  const bool left = loc == 0 || loc == 1;
  const bool up = loc == 1 || loc == 2;  // up: the sheet's upper end (smaller y)
  Rect b;
  switch (title_room_edge(loc, p.title_orientation)) {
    case TitleEdge::TopDown: b.bottom = r.top - bh; b.top = r.top; break;
    case TitleEdge::BottomUp: b.bottom = r.bottom; b.top = r.bottom + bh; break;
    case TitleEdge::LeftRight: b.left = r.left; b.right = r.left + bw; break;
    case TitleEdge::RightLeft: b.left = r.right - bw; b.right = r.right; break;
  }
  if (!turned) {
    b.left = left ? r.left : r.right - bw;
    b.right = b.left + bw;
  } else {
    b.bottom = up ? r.bottom : r.top - bh;
    b.top = b.bottom + bh;
  }
  return b;
}

void choose_title_symbol(PageRecord& p, int symbol_index) {
  if (symbol_index < 0) {
    p.title_symbol = 0;
    return;
  }
  if (symbol_index + 1 != p.title_symbol) p.title_accepted = 0;
  p.title_symbol = symbol_index + 1;
}

}  // namespace prn
