// Temporary drawing: objects a module keeps over its drawing (a graph with
// its grid, markers and spline). They live here and are copied into the
// display list's overlay 12, so that erasing the list does not lose them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "basekit.h"
#include "planekit.h"
#include "viewkit.h"
#include "viewkit_internal.h"

namespace {

constexpr int kTempOverlay = 12;

struct TempObj {
  enum Kind { Line, Point, Text, Spline, Empty } kind = Line;
  int id = 0;
  bool saved = true;
  std::vector<float> x, y;  // line ends, the point, the text's centre, the curve
  float size = 0;           // point size in pixels, text height
  int colour = 7, line_type = 0;
  std::u16string text;
};

struct Store {
  std::vector<TempObj> objs;
  int last_id = 0;
};
Store& store() {
  static Store s;
  return s;
}

void pen_look(int pen, TempObj& o) {
  switch (pen) {
    case 10:
      o.colour = 9;
      o.line_type = 0;
      break;
    case 11:
      o.colour = 8;
      o.line_type = 2;
      break;
    default:
      o.colour = pen;
      o.line_type = 0;
      break;
  }
}

// Draws one object into the display list with its own look, leaving the
// drawing state as it was.
void emit(const TempObj& o) {
  const int colour = inq_color_indx(), overlay = inq_ovl();
  set_ovl(kTempOverlay);
  set_color_ind(o.colour);
  set_line_type(o.line_type);
  switch (o.kind) {
    case TempObj::Line:
    case TempObj::Spline:
      if (o.x.size() >= 2) cg_polygon(o.x.data(), o.y.data(), int(o.x.size()), 0);
      break;
    case TempObj::Point:
      cg_point_usr(o.x[0], o.y[0], int(o.size));
      break;
    case TempObj::Text:
      cg_draw_text_centred(o.x[0], o.y[0], o.size, o.text.c_str());
      break;
    case TempObj::Empty:
      break;
  }
  set_line_type(0);
  set_color_ind(colour);
  set_ovl(overlay);
}

int add(TempObj o) {
  Store& s = store();
  o.id = ++s.last_id;
  emit(o);
  s.objs.push_back(std::move(o));
  return s.objs.back().id;
}

// The display list's overlay holds the objects again, nothing else.
void redraw_all() {
  drw_clear_temp_geo(kTempOverlay);
  for (const TempObj& o : store().objs) emit(o);
}

// Drops the unsaved object (the rubber one), if there is one.
bool drop_unsaved() {
  auto& v = store().objs;
  auto it = std::remove_if(v.begin(), v.end(), [](const TempObj& o) { return !o.saved; });
  bool any = it != v.end();
  v.erase(it, v.end());
  return any;
}

}  // namespace

namespace vk {
void reset_temp() { store() = Store{}; }
}  // namespace vk

extern "C" {

int drw_create_line(float x1, float y1, float x2, float y2, int pen) {
  TempObj o;
  o.kind = TempObj::Line;
  o.x = {x1, x2};
  o.y = {y1, y2};
  pen_look(pen, o);
  return add(std::move(o));
}

int drw_create_point(float x, float y, int size, int, int colour) {
  TempObj o;
  o.kind = TempObj::Point;
  o.x = {x};
  o.y = {y};
  o.size = float(std::max(size, 1));
  o.colour = colour;
  return add(std::move(o));
}

int drw_create_text_from_center(float x, float y, float h, const wchar16* text, int, int pen) {
  if (!text || !*text || !(h > 0)) return 0;
  TempObj o;
  o.kind = TempObj::Text;
  o.x = {x};
  o.y = {y};
  o.size = h;
  o.text = text;
  pen_look(pen, o);
  o.line_type = 0;
  return add(std::move(o));
}

int drw_create_temp_spline(const float* x, const float* y, int n, int pen, int, int, int, int) {
  if (!x || !y || n < 2) return 0;
  // Sampled finely for the curve's own size, so that it stays smooth when
  // the view zooms in on it.
  float lo_x = x[0], hi_x = x[0], lo_y = y[0], hi_y = y[0];
  for (int i = 1; i < n; ++i) {
    lo_x = std::min(lo_x, x[i]);
    hi_x = std::max(hi_x, x[i]);
    lo_y = std::min(lo_y, y[i]);
    hi_y = std::max(hi_y, y[i]);
  }
  const float extent = std::max(hi_x - lo_x, hi_y - lo_y);
  float *sx = nullptr, *sy = nullptr;
  const int m = geo_spline(x, y, n, extent > 0 ? extent / 4000 : 0.01f, &sx, &sy);
  if (m < 2) {
    utl_free(sx);
    utl_free(sy);
    return 0;
  }
  TempObj o;
  o.kind = TempObj::Spline;
  o.saved = false;
  o.x.assign(sx, sx + m);
  o.y.assign(sy, sy + m);
  utl_free(sx);
  utl_free(sy);
  pen_look(pen, o);
  if (drop_unsaved()) redraw_all();
  return add(std::move(o));
}

int drw_create_rub_polyline1(const float* xy, int npairs, int pen) {
  if (!xy || npairs < 2) return 0;
  TempObj o;
  o.kind = TempObj::Spline;  // drawn as the polyline it holds
  o.saved = false;
  for (int i = 0; i < npairs; ++i) {
    const float x = xy[2 * i], y = xy[2 * i + 1];
    if (x < -998 && y < -998) break;  // the first contour only
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) >= 1e20f) {
      if (std::isfinite(x) && std::fabs(x - 1e25f) < 1e19f) ++i;  // an arc's radius pair follows
      continue;
    }
    o.x.push_back(x);
    o.y.push_back(y);
  }
  if (o.x.size() < 2) return 0;
  pen_look(pen, o);
  if (drop_unsaved()) redraw_all();
  return add(std::move(o));
}

int drw_create_empty_line(int) {
  if (drop_unsaved()) redraw_all();
  TempObj o;
  o.kind = TempObj::Empty;
  o.saved = false;
  return add(std::move(o));
}

int drw_lim_all_geo(float box[4], int merge) {
  if (!box) return 0;
  float b[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  if (merge) std::copy(box, box + 4, b);
  bool any = false;
  for (const TempObj& o : store().objs) {
    for (size_t i = 0; i < o.x.size(); ++i) {
      b[0] = std::min(b[0], o.x[i]);
      b[1] = std::min(b[1], o.y[i]);
      b[2] = std::max(b[2], o.x[i]);
      b[3] = std::max(b[3], o.y[i]);
      any = true;
    }
  }
  if (any || merge) std::copy(b, b + 4, box);
  return any ? 1 : 0;
}

void drw_clear_all_temp(int) {
  store().objs.clear();
  drw_clear_temp_geo(kTempOverlay);
}

void drw_delete_all_unsaved_temp(int) {
  if (drop_unsaved()) redraw_all();
}

void cg_redraw_temp_geo(int) { redraw_all(); }

int drw_count_temp(void) { return int(store().objs.size()); }

}  // extern "C"
