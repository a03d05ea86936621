#include "viewkit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "elements.h"
#include "viewkit_internal.h"

namespace {
struct View {
  int cx = 1, cy = 1;
  float x0 = 0, y0 = 0, w = 1000, h = 1000;
};
View g_view;
std::optional<View> g_saved;

// Scales beyond these (pixels per world unit) are refused by the zoom.
constexpr double kMinScale = 1e-6, kMaxScale = 1e6;

// Pixels per world unit and the world point at the screen's lower left.
void mapping(double& scale, double& ox, double& oy) {
  const View& v = g_view;
  scale = std::min(v.cx / double(v.w), v.cy / double(v.h));
  ox = v.x0 - (v.cx / scale - v.w) / 2;
  oy = v.y0 - (v.cy / scale - v.h) / 2;
}

// Sets the window from its lower left screen corner in world units and the
// scale: the window then is the whole client area.
void set_from(double ox, double oy, double scale) {
  g_view.x0 = float(ox);
  g_view.y0 = float(oy);
  g_view.w = float(g_view.cx / scale);
  g_view.h = float(g_view.cy / scale);
}

struct State {
  int color = 7;
  int overlay = 0;
  float width = 1;
  int line_type = 0;
  int group = 0;       // open group, 0 none
  int last_group = 0;  // ids handed out
};

struct List {
  std::vector<vk::Item> items;
  unsigned long generation = 0;
  State st;
};
List g_list;

vk::Item& add(vk::Kind kind) {
  vk::Item it;
  it.kind = kind;
  it.color = g_list.st.color;
  it.overlay = g_list.st.overlay;
  it.group = g_list.st.group;
  it.width = g_list.st.width;
  it.line_type = g_list.st.line_type;
  g_list.items.push_back(std::move(it));
  ++g_list.generation;
  return g_list.items.back();
}

vk::Seg line_seg(float x0, float y0, float x1, float y1) {
  vk::Seg s;
  s.x0 = x0;
  s.y0 = y0;
  s.x1 = x1;
  s.y1 = y1;
  return s;
}

vk::Seg arc_seg(float cx, float cy, float r, float a0, float sweep) {
  vk::Seg s;
  s.arc = true;
  s.cx = cx;
  s.cy = cy;
  s.r = r;
  s.a0 = a0;
  s.sweep = sweep;
  s.x0 = float(cx + r * std::cos(a0));
  s.y0 = float(cy + r * std::sin(a0));
  s.x1 = float(cx + r * std::cos(a0 + sweep));
  s.y1 = float(cy + r * std::sin(a0 + sweep));
  return s;
}

void grow(float box[4], float x, float y) {
  box[0] = std::min(box[0], x);
  box[1] = std::min(box[1], y);
  box[2] = std::max(box[2], x);
  box[3] = std::max(box[3], y);
}

// Box of an arc: its ends and the quadrant points it passes.
void grow_arc(float box[4], const vk::Seg& s) {
  grow(box, s.x0, s.y0);
  grow(box, s.x1, s.y1);
  const double two_pi = 2 * M_PI;
  double a = s.sweep >= 0 ? s.a0 : s.a0 + s.sweep;
  double sweep = std::fabs(s.sweep);
  if (sweep >= two_pi) sweep = two_pi;
  for (int q = 0; q < 4; ++q) {
    double qa = q * M_PI / 2;
    double d = std::fmod(qa - a, two_pi);
    if (d < 0) d += two_pi;
    if (d <= sweep) grow(box, float(s.cx + s.r * std::cos(qa)), float(s.cy + s.r * std::sin(qa)));
  }
}

void grow_item(float box[4], const vk::Item& it) {
  if (it.kind != vk::Kind::Path) {
    grow(box, it.x, it.y);
    return;
  }
  for (const vk::Seg& s : it.segs) {
    if (s.arc)
      grow_arc(box, s);
    else {
      grow(box, s.x0, s.y0);
      grow(box, s.x1, s.y1);
    }
  }
}

void transform_point(float& x, float& y, float px, float py, double c, double s) {
  double dx = x - px, dy = y - py;
  x = float(px + dx * c - dy * s);
  y = float(py + dx * s + dy * c);
}

// The palette: 16 colours of the drawing (index 0 black ... 15 white), then
// the geocut module's own two on its grey background.
constexpr int kPaletteSize = 19;
constexpr unsigned kPalette[kPaletteSize] = {
    0x000000,  // 0 black
    0xFF0000,  // 1 red
    0x00C000,  // 2 green
    0xFFFF00,  // 3 yellow
    0x4060FF,  // 4 blue
    0xFF00FF,  // 5 magenta
    0x00FFFF,  // 6 cyan
    0xFFFFFF,  // 7 white: the parts on the dark blue drawing
    0x808080,  // 8 grey
    0xC0C0C0,  // 9 light grey
    0xFFFFFF,  // 10 white: drawing on the black print preview
    0xFF8000,  // 11 orange
    0x80FF80,  // 12 light green: temporary geometry
    0xFF8080,  // 13 light red
    0x000000,  // 14 black: drawing on the grey geocut background
    0xFFFFFF,  // 15 white
    0x404040,  // 16 dark grey
    0x0000A0,  // 17 dark blue: drawing items not cut yet (geocut)
    0x006000,  // 18 dark green: cut and mark paths of the drawing (geocut)
};

}  // namespace

namespace vk {
const std::vector<Item>& items() { return g_list.items; }
void restore_items(const std::vector<Item>& items) {
  g_list.items = items;
  ++g_list.generation;
}
unsigned long generation() { return g_list.generation; }
void reset() {
  unsigned long gen = g_list.generation + 1;
  g_list = List{};
  g_list.generation = gen;
  g_view = View{};
  g_saved.reset();
  reset_temp();
}
}  // namespace vk

extern "C" {

void cg_resize(int cx, int cy) {
  g_view.cx = std::max(cx, 1);
  g_view.cy = std::max(cy, 1);
}

void cg_set_window(float x0, float y0, float width, float height) {
  g_view.x0 = x0;
  g_view.y0 = y0;
  g_view.w = std::max(width, 1e-6f);
  g_view.h = std::max(height, 1e-6f);
}

void cg_findwf(int x, int y, float* wx, float* wy) {
  double s, ox, oy;
  mapping(s, ox, oy);
  if (wx) *wx = float(ox + x / s);
  if (wy) *wy = float(oy + (g_view.cy - y) / s);
}

void cg_scrnxyf(float wx, float wy, int* sx, int* sy) {
  double s, ox, oy;
  mapping(s, ox, oy);
  if (sx) *sx = int(std::lround((wx - ox) * s));
  if (sy) *sy = int(std::lround(g_view.cy - (wy - oy) * s));
}

void cg_inq_window(float* x0, float* y0, float* width, float* height) {
  double s, ox, oy;
  mapping(s, ox, oy);
  if (x0) *x0 = float(ox);
  if (y0) *y0 = float(oy);
  if (width) *width = float(g_view.cx / s);
  if (height) *height = float(g_view.cy / s);
}

void cg_inq_screen(int* cx, int* cy) {
  if (cx) *cx = g_view.cx;
  if (cy) *cy = g_view.cy;
}

double cg_get_scale(void) {
  double s, ox, oy;
  mapping(s, ox, oy);
  return s;
}

void cg_get_udist(int pixels, float* world) {
  if (world) *world = float(pixels / cg_get_scale());
}

int cg_zoom_at(float factor, float wx, float wy) {
  if (!(factor >= 1e-3f && factor <= 1e3f)) return 0;
  double s, ox, oy;
  mapping(s, ox, oy);
  double s2 = s * factor;
  if (s2 < kMinScale || s2 > kMaxScale) return 0;
  // The world point keeps its pixel: (wx - ox) * s == (wx - ox2) * s2.
  set_from(wx - (wx - ox) / factor, wy - (wy - oy) / factor, s2);
  return 1;
}

void cg_pan_pixels(int dx, int dy) {
  double s, ox, oy;
  mapping(s, ox, oy);
  set_from(ox - dx / s, oy + dy / s, s);
}

void cg_align(const float box[4], float margin) {
  if (!box) return;
  float w = box[2] - box[0], h = box[3] - box[1];
  if (!(w >= 0 && h >= 0) || (w <= 0 && h <= 0)) return;
  // A line has no height (or width): show it with the other size.
  if (w <= 0) w = h;
  if (h <= 0) h = w;
  float mx = w * margin, my = h * margin;
  float cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
  cg_set_window(cx - w / 2 - mx, cy - h / 2 - my, w + 2 * mx, h + 2 * my);
}

// The grid (raster) mode of the view and the cursor placed by a module: kept
// for the screen, which shows them.
static int g_raster = 0;
// The overlay of the mark of the last picked point (the core marks it there).
static constexpr int kMarkOverlay = 10;
static int g_cursor_x = -1, g_cursor_y = -1;

void set_raster(int mode) { g_raster = mode; }
int inq_raster(void) { return g_raster; }

void set_cursis(int sx, int sy) {
  g_cursor_x = sx;
  g_cursor_y = sy;
}

int inq_cursis(int* sx, int* sy) {
  if (sx) *sx = g_cursor_x;
  if (sy) *sy = g_cursor_y;
  return g_cursor_x >= 0 ? 1 : 0;
}

void drw_clear_last_mark_point(void) {
  const int ovl = inq_ovl();
  drw_clear_temp_geo(kMarkOverlay);
  set_ovl(ovl);
}

void save_screen(int mode) {
  switch (mode) {
    case 0:
      g_saved = g_view;
      break;
    case 1:
    case 2:
      if (g_saved) {
        int cx = g_view.cx, cy = g_view.cy;
        g_view = *g_saved;
        g_view.cx = cx;
        g_view.cy = cy;
        if (mode == 2) g_saved.reset();
      }
      break;
    default:
      g_saved.reset();
      break;
  }
}

void set_color_ind(int index) { g_list.st.color = index; }
int inq_color_indx(void) { return g_list.st.color; }
void set_ovl(int overlay) { g_list.st.overlay = overlay; }
int inq_ovl(void) { return g_list.st.overlay; }
void set_line_width(float width) { g_list.st.width = std::max(width, 1.f); }
void set_line_type(int type) { g_list.st.line_type = type; }
float inq_line_width(void) { return g_list.st.width; }
int inq_line_type(void) { return g_list.st.line_type; }
int get_Paletta(void) { return 1; }
unsigned cg_palette_rgb(int index) {
  if (index >= 0 && index < kPaletteSize) return kPalette[index];
  return kPalette[((index % 16) + 16) % 16];
}

void cg_line(float x1, float y1, float x2, float y2) { add(vk::Kind::Path).segs.push_back(line_seg(x1, y1, x2, y2)); }

void cg_polygon(const float* x, const float* y, int n, int fill) {
  if (!x || !y || n < 2) return;
  vk::Item& it = add(vk::Kind::Path);
  it.fill = fill != 0;
  for (int i = 1; i < n; ++i) it.segs.push_back(line_seg(x[i - 1], y[i - 1], x[i], y[i]));
  if (fill && (x[0] != x[n - 1] || y[0] != y[n - 1])) it.segs.push_back(line_seg(x[n - 1], y[n - 1], x[0], y[0]));
}

void cg_polygon_P(const RealPoint* pts, int n, int fill) {
  if (!pts || n < 1) return;
  pk::Chain c = pk::chain_pairs(&pts[0].x, n);
  if (c.elems.empty()) return;
  vk::Item& it = add(vk::Kind::Path);
  it.fill = fill != 0;
  for (const pk::Elem& e : c.elems) {
    if (e.arc) {
      // An arc that turns one way and ends where it starts is a whole circle
      // (a round hole of the cutting list): the NC cuts it round, and so it
      // is drawn.
      double sweep = pk::arc_sweep(e);
      if (sweep == 0 && e.dir != 0 && e.x0 == e.x1 && e.y0 == e.y1) sweep = e.dir > 0 ? 2 * M_PI : -2 * M_PI;
      it.segs.push_back(arc_seg(float(e.cx), float(e.cy), float(pk::arc_r(e)), float(pk::arc_a0(e)), float(sweep)));
      // The stored ends stand as the list holds them.
      it.segs.back().x0 = float(e.x0);
      it.segs.back().y0 = float(e.y0);
      it.segs.back().x1 = float(e.x1);
      it.segs.back().y1 = float(e.y1);
    } else {
      it.segs.push_back(line_seg(float(e.x0), float(e.y0), float(e.x1), float(e.y1)));
    }
  }
  const vk::Seg& a = it.segs.front();
  const vk::Seg& b = it.segs.back();
  if (fill && (a.x0 != b.x1 || a.y0 != b.y1)) it.segs.push_back(line_seg(b.x1, b.y1, a.x0, a.y0));
}

void cg_arc(float cx, float cy, float r, float start, float sweep) {
  if (!(r > 0)) return;
  add(vk::Kind::Path).segs.push_back(arc_seg(cx, cy, r, start, sweep));
}

void cg_circle(float cx, float cy, float r) { cg_arc(cx, cy, r, 0, float(2 * M_PI)); }

void cg_arc2pc(float sx, float sy, float ex, float ey, float cx, float cy, int direction) {
  const double r = std::hypot(double(sx) - cx, double(sy) - cy);
  if (!(r > 0) || !std::isfinite(r)) return;
  const double a0 = std::atan2(double(sy) - cy, double(sx) - cx);
  if (direction == 0) {
    cg_arc(cx, cy, float(r), float(a0), float(2 * M_PI));
    return;
  }
  double sweep = std::atan2(double(ey) - cy, double(ex) - cx) - a0;
  if (direction > 0) {
    while (sweep <= 0) sweep += 2 * M_PI;
  } else {
    while (sweep >= 0) sweep -= 2 * M_PI;
  }
  vk::Item& it = add(vk::Kind::Path);
  it.segs.push_back(arc_seg(cx, cy, float(r), float(a0), float(sweep)));
  it.segs.back().x0 = sx;
  it.segs.back().y0 = sy;
  it.segs.back().x1 = ex;
  it.segs.back().y1 = ey;
}

void cg_string_aP(const RealPoint* pts, int n) { cg_polygon_P(pts, n, 0); }

void cg_point_usr(float x, float y, int size) {
  vk::Item& it = add(vk::Kind::Point);
  it.x = x;
  it.y = y;
  it.size = float(std::max(size, 1));
}

void cg_draw_text(float x, float y, float h, const wchar16* text) {
  if (!text || !*text) return;
  vk::Item& it = add(vk::Kind::Text);
  it.x = x;
  it.y = y;
  it.size = h;
  it.text = text;
}

void cg_draw_text_centred(float x, float y, float h, const wchar16* text) {
  if (!text || !*text) return;
  vk::Item& it = add(vk::Kind::Text);
  it.x = x;
  it.y = y;
  it.size = h;
  it.text = text;
  it.centred = true;
}

void cg_erase_wind(int) {
  g_list.items.clear();
  ++g_list.generation;
}

void drw_clear_temp_geo(int overlay) {
  auto& v = g_list.items;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const vk::Item& it) { return it.overlay == overlay; }), v.end());
  ++g_list.generation;
}

int cg_begin_group(void) {
  g_list.st.group = ++g_list.st.last_group;
  return g_list.st.group;
}

void cg_end_group(void) { g_list.st.group = 0; }

void cg_move_group(int group, float dx, float dy) {
  if (group <= 0) return;
  for (vk::Item& it : g_list.items) {
    if (it.group != group) continue;
    it.x += dx;
    it.y += dy;
    for (vk::Seg& s : it.segs) {
      s.x0 += dx;
      s.y0 += dy;
      s.x1 += dx;
      s.y1 += dy;
      s.cx += dx;
      s.cy += dy;
    }
  }
  ++g_list.generation;
}

void cg_turn_group(int group, float px, float py, float angle) {
  if (group <= 0) return;
  double c = std::cos(angle), s = std::sin(angle);
  for (vk::Item& it : g_list.items) {
    if (it.group != group) continue;
    transform_point(it.x, it.y, px, py, c, s);
    if (it.kind == vk::Kind::Text) it.angle += angle;
    for (vk::Seg& g : it.segs) {
      transform_point(g.x0, g.y0, px, py, c, s);
      transform_point(g.x1, g.y1, px, py, c, s);
      transform_point(g.cx, g.cy, px, py, c, s);
      g.a0 += angle;
    }
  }
  ++g_list.generation;
}

void cg_delete_group(int group) {
  if (group <= 0) return;
  auto& v = g_list.items;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const vk::Item& it) { return it.group == group; }), v.end());
  ++g_list.generation;
}

int cg_group_box(int group, float box[4]) {
  float b[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  bool any = false;
  for (const vk::Item& it : g_list.items) {
    if (group > 0 && it.group != group) continue;
    grow_item(b, it);
    any = true;
  }
  if (!any || !box) return any ? 1 : 0;
  std::copy(b, b + 4, box);
  return 1;
}

}  // extern "C"
