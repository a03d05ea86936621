#include "orderprint.h"

#include "pagesettings.h"

#include <algorithm>
#include <cmath>

namespace prn {

namespace {
constexpr float kQuarter = 1.5707964f;
float mm_units(float mm) { return mm / 25.4f * kUnitsPerInch; }

// A drawing segment placed on the page record.
vk::Seg place_seg(const OrderPageLayout& l, const PageRecord& p, const vk::Seg& s) {
  vk::Seg o = s;
  drawing_to_page(l, p, s.x0, s.y0, &o.x0, &o.y0);
  drawing_to_page(l, p, s.x1, s.y1, &o.x1, &o.y1);
  drawing_to_page(l, p, s.cx, s.cy, &o.cx, &o.cy);
  o.r = s.r * l.scale;
  // The record's y runs down the sheet: an arc's angles change sign; the
  // quarter turn of drawing_to_page takes a quarter from them.
  o.a0 = -s.a0 - (l.turned ? kQuarter : 0.f);
  o.sweep = -s.sweep;
  return o;
}
// Record coordinates to the sink's (y up).
vk::Seg to_sink(vk::Seg s) {
  s.y0 = -s.y0;
  s.y1 = -s.y1;
  s.cy = -s.cy;
  s.a0 = -s.a0;
  s.sweep = -s.sweep;
  return s;
}
Rect to_sink(const Rect& r) { return Rect{r.left, -r.top, r.right, -r.bottom}; }
}  // namespace

SymbolSize title_symbol_size(int index) {
  static const float mm[3][2] = {{180, 36}, {140, 30}, {100, 24}};
  int i = std::clamp(index, 0, 2);
  return {mm_units(mm[i][0]), mm_units(mm[i][1])};
}

OrderPageLayout layout_order_page(const PageRecord& p, const Rect& range, float scale) {
  OrderPageLayout l;
  l.sheet = sheet_rect(p);
  l.has_title = p.title_symbol > 0;
  float room = 0;
  SymbolSize ss;
  if (l.has_title) {
    ss = title_symbol_size(p.title_symbol - 1);
    room = 0.9375f * ss.h;
  }
  l.inner = inner_rect(p, room, &l.no_room);
  if (l.has_title) l.title = title_block_rect(p, ss.w, ss.h);
  l.turned = rotation_rule(p);
  l.dcx = (range.left + range.right) / 2;
  l.dcy = (range.bottom + range.top) / 2;
  // A turned drawing is fitted across.
  float w = range.width(), h = range.height();
  if (l.turned) std::swap(w, h);
  l.scale = scale > 0 ? scale : fit_page_scale(l.inner, w, h);
  l.px = (l.inner.left + l.inner.right) / 2;
  l.py = (l.inner.bottom + l.inner.top) / 2;
  return l;
}

void drawing_to_page(const OrderPageLayout& l, const PageRecord& p, float x, float y, float* px, float* py) {
  float dx = (x - l.dcx) * l.scale, dy = -(y - l.dcy) * l.scale;
  if (l.turned) {
    // A quarter turn (counter-clockwise on the sheet) about the page centre.
    float t = dx;
    dx = dy;
    dy = -t;
  }
  (void)p;
  *px = l.px + dx;
  *py = l.py + dy;
}

void page_to_drawing(const OrderPageLayout& l, float px, float py, float* x, float* y) {
  float dx = px - l.px, dy = py - l.py;
  if (l.turned) {
    float t = dx;
    dx = -dy;
    dy = t;
  }
  const float s = l.scale > 0 ? l.scale : 1.f;
  *x = l.dcx + dx / s;
  *y = l.dcy - dy / s;
}

void window_layout(OrderPageLayout& l, const PageRecord& p, const Rect& range, float x1, float y1, float x2, float y2) {
  if (std::hypot(x2 - x1, y2 - y1) < 0.0001f) {
    l = layout_order_page(p, range, 0);
    return;
  }
  float a0, b0, a1, b1;
  page_to_drawing(l, x1, y1, &a0, &b0);
  page_to_drawing(l, x2, y2, &a1, &b1);
  float w = std::fabs(a1 - a0), h = std::fabs(b1 - b0);
  if (l.turned) std::swap(w, h);
  l.scale = fit_page_scale(l.inner, w, h);
  l.dcx = (a0 + a1) / 2;
  l.dcy = (b0 + b1) / 2;
  l.px = (l.inner.left + l.inner.right) / 2;
  l.py = (l.inner.bottom + l.inner.top) / 2;
}

void shift_layout(OrderPageLayout& l, float x1, float y1, float x2, float y2) {
  l.px += x2 - x1;
  l.py += y2 - y1;
}

float print_turn(const PageRecord& p, float* cx, float* cy) {
  // The turn is about (centre x, centre y), as on the screen.
  if (cx) *cx = p.centre_x;
  if (cy) *cy = p.centre_y;
  if (p.rotation_flag || p.output_kind == 2) return 0;
  float sign = p.device_orientation != p.orientation ? -1.f : 1.f;
  return sign * kQuarter;
}

void draw_order_page(PlotSink& sink, const PageRecord& p, const OrderPageLayout& l, const Picture& pic,
                     const std::array<std::u16string, kTitleCount>& texts, bool colour, bool paper) {
  Rect sheet = to_sink(l.sheet);
  sink.clip(nullptr);
  if (paper) {
    sink.pen(2, 6);
    sink.rect(sheet);
  }
  if (p.frame_on) {
    sink.pen(line_pen(1), 0);
    sink.rect(to_sink(margin_rect(p)));
  }
  // The drawing, clipped to the sheet.
  sink.clip(&sheet);
  for (const vk::Item& it : pic.items) {
    if (it.kind != vk::Kind::Path || it.segs.empty()) continue;
    sink.pen(line_pen(16), colour ? it.color : 0);
    std::vector<vk::Seg> segs;
    segs.reserve(it.segs.size());
    for (const vk::Seg& g : it.segs) segs.push_back(to_sink(place_seg(l, p, g)));
    sink.path(segs);
  }
  for (const PrintedName& n : pic.names) {
    if (n.height <= 0 || n.text.empty()) continue;
    float x, y;
    drawing_to_page(l, p, n.x, n.y, &x, &y);
    sink.pen(line_pen(8), colour ? 10 : 0);
    sink.text_centred(x, -y, n.height * l.scale, n.angle + (l.turned ? kQuarter : 0.f), n.mirror, n.text);
  }
  // The title block: four rows of cells with the order's title texts.
  if (l.has_title && l.title.width() > 0 && l.title.height() > 0) {
    Rect t = to_sink(l.title);
    const bool turned = p.title_orientation != 0;
    sink.clip(&sheet);
    sink.pen(line_pen(2), 0);
    sink.rect(t);
    // Along the block and across it.
    const float along = turned ? t.height() : t.width(), across = turned ? t.width() : t.height();
    const float rh = across / 4;
    int k = 0;
    for (int row = 0; row < 4; ++row) {
      const auto& w = row_weights(row);
      int total = 0;
      for (int v : w) total += v;
      float pos = 0;
      for (int v : w) {
        float len = along * float(v) / float(std::max(total, 1));
        Rect c;
        if (!turned)
          c = Rect{t.left + pos, t.top - (row + 1) * rh, t.left + pos + len, t.top - row * rh};
        else
          c = Rect{t.left + row * rh, t.bottom + pos, t.left + (row + 1) * rh, t.bottom + pos + len};
        pos += len;
        sink.clip(&sheet);
        sink.pen(line_pen(2), 0);
        sink.rect(c);
        if (k < kTitleCount && !texts[size_t(k)].empty()) {
          sink.clip(&c);
          sink.pen(line_pen(3), 0);
          float th = rh * 0.36f;
          if (!turned)
            sink.text(c.left + 0.1f * rh, c.bottom + rh / 3, th, 0, false, texts[size_t(k)]);
          else
            sink.text(c.right - rh / 3, c.bottom + 0.1f * rh, th, kQuarter, false, texts[size_t(k)]);
        }
        ++k;
      }
    }
  }
  sink.clip(nullptr);
}

}  // namespace prn
