// The Nest module's drawing: the plate with its placed parts, the driven
// part's drive outline, and the waiting parts in a column of cells right of
// the plate, each scaled into its cell with its remaining count. The parts'
// own geometry is never moved for drawing: each outline is drawn from a
// transformed copy.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "elements.h"
#include "geoitem.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_kernel.h"
#include "nestmod.h"
#include "order.h"
#include "orddraw.h"
#include "ordflat.h"
#include "outlines.h"
#include "planekit.h"
#include "viewkit.h"

namespace nestmod {
bool automatic();

namespace {

void n_disnam(float x0, float y0, float x1, float y1);

std::vector<WaitingCell>& cells() {
  static std::vector<WaitingCell> c;
  return c;
}

struct Spare {
  RealPoint* p = nullptr;
  ~Spare() { utl_free(p); }
};

// A marker list scaled by s about (0, 0) and moved by (dx, dy); arc radii
// scale, the (FLARC, any) pair stays.
std::vector<RealPoint> transformed(const RealPoint* p, int n, float s, float dx, float dy) {
  std::vector<RealPoint> out(p, p + n);
  for (int i = 0; i < n; ++i) {
    if (i > 0 && out[size_t(i)].x == FLARC) {
      if (i + 1 < n) out[size_t(i + 1)].x *= s;  // (radius, direction)
      i += 1;
      continue;
    }
    if (std::fabs(out[size_t(i)].x) >= 1e20f) continue;  // other markers carry no coordinate
    out[size_t(i)].x = out[size_t(i)].x * s + dx;
    out[size_t(i)].y = out[size_t(i)].y * s + dy;
  }
  return out;
}

int contour_count(int u) {
  VexoOrder* o = getCurOrder();
  UPart* p = o ? o->getUPart(u) : nullptr;
  return p ? int(p->nestingContours().size()) : 0;
}

std::u16string part_name(int u) {
  VexoOrder* o = getCurOrder();
  UPart* p = o ? o->getUPart(u) : nullptr;
  return p ? p->getUPartName() : std::u16string();
}

// The part's cut and mark paths and texts (only while copies wait) and its
// little holes (always), scaled by s and moved by (dx, dy) like its outline.
void draw_waiting_items(int u, float s, float dx, float dy, int count) {
  VexoOrder* o = getCurOrder();
  UPart* p = o ? o->getUPart(u) : nullptr;
  if (!p) return;
  for (int j = 0; j < p->getUPartNptm(); ++j) {
    const GEOITEM* g = p->getUPartGeoItem(j);
    if (!g || g->kodgm <= 0) continue;
    const int kind = g->intgm;
    if ((kind == GK_CUT || kind == GK_MARK) && count >= 1) {
      const int skip = geo_has_header_pairs(kind) ? 2 : 0;
      if (!g->pts || g->npts - skip < 2) continue;
      const std::vector<RealPoint> t =
          transformed(reinterpret_cast<const RealPoint*>(g->pts) + skip, g->npts - skip, s, dx, dy);
      set_color_ind(kind == GK_CUT ? 26 : 4);
      // An open path: drawn element by element (no closing line).
      const pk::Chain ch = pk::chain_pairs(&t[0].x, int(t.size()));
      for (const pk::Elem& e : ch.elems) {
        if (!e.arc) {
          cg_line(float(e.x0), float(e.y0), float(e.x1), float(e.y1));
          continue;
        }
        const double a0 = std::atan2(e.y0 - e.cy, e.x0 - e.cx), a1 = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
        double sweep = a1 - a0;
        if (e.dir >= 0 && sweep <= 0) sweep += 2 * M_PI;
        if (e.dir < 0 && sweep >= 0) sweep -= 2 * M_PI;
        cg_arc(float(e.cx), float(e.cy), float(std::fabs(e.r)), float(a0), float(sweep));
      }
    } else if ((kind == GK_TEXT || kind == GK_UPTEXT) && count >= 1) {
      if (!g->reals || !g->str || g->len <= 0) continue;
      std::u16string text(reinterpret_cast<const char16_t*>(g->str), size_t(g->len));
      const size_t end = text.find(u'\0');
      if (end != std::u16string::npos) text.resize(end);
      set_color_ind(4);
      cg_draw_text(g->reals[0] * s + dx, g->reals[1] * s + dy, std::max(g->reals[3] * s, 1e-3f),
                   reinterpret_cast<const wchar16*>(text.c_str()));
    } else if (kind == GK_LITTLEHOLE && g->p1x > 0 && g->p1x <= 1000) {
      set_color_ind(4);
      cg_circle(g->p2x * s + dx, g->p2y * s + dy, g->p1x * s);
    }
  }
}

// The head strip lines of a plate nested with several heads.
void draw_strip_lines() {
  const int heads = ord_inq_nesheds();
  if (heads <= 1) return;
  float fixed = 0, ydist = 0;
  ord_inq_xynshead(&fixed, &ydist);
  packmod::NestHooks& h = packmod::nest_state().hooks;
  h.draw_line = [](float y, float x0, float x1, int colour) {
    set_color_ind(colour);
    cg_line(x0, y, x1, y);
  };
  n_head_lines(APP_NEST, 1, heads, fixed, ydist);
}

// The strip rectangle of one head (heads -1): closed, colour 13.
void draw_head_rectangle() {
  if (ord_inq_nesheds() != -1) return;
  float x[5] = {0}, y[5] = {0};
  int n = 0;
  ord_divgrx(ord_get_offdrv() * 0.5f, x, y, &n);
  if (n < 2 || n > 5) return;
  set_ovl(0);
  set_color_ind(13);
  cg_polygon(x, y, n, 0);
}

void draw_cell(WaitingCell& c);

void draw_waiting() {
  cells().clear();
  float px0 = 0, py0 = 0, px1 = 0, py1 = 0;
  ord_getopl_lim(&px0, &py0, &px1, &py1);
  const float plate_h = std::max(py1 - py0, 1.0f);
  std::vector<int> parts;
  for (int u = 0; u < ord_inq_npart(); ++u)
    if (ord_numpa(u) > 0 || ord_numups(u) > 0) parts.push_back(u);
  if (parts.empty()) return;
  const float cell = plate_h / float(std::max<size_t>(parts.size(), 4));
  const float x0 = px1 + cell * 0.3f;
  for (size_t k = 0; k < parts.size(); ++k) {
    const int u = parts[k];
    WaitingCell c;
    c.part = u + 1;
    c.count = ord_numups(u);
    c.x0 = x0;
    c.x1 = x0 + cell;
    c.y1 = py1 - float(k) * cell;
    c.y0 = c.y1 - cell;
    draw_cell(c);
    cells().push_back(c);
  }
}

// One waiting part in its cell, in a display group of its own so that it
// can be erased alone: the part scaled into the upper part of the cell, the
// name and count below.
void draw_cell(WaitingCell& c) {
  const int u = c.part - 1;
  const float cell = c.x1 - c.x0;
  const float text_h = cell * 0.14f;
  set_ovl(0);
  c.group = cg_begin_group();
  float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  n_getpup_lim(u, 0, &bx0, &by0, &bx1, &by1, nullptr);
  const float inner = cell * 0.7f, room = cell - 2 * text_h;
  const float w = std::max(bx1 - bx0, 1e-3f), h = std::max(by1 - by0, 1e-3f);
  const float s = std::min(inner / w, room * 0.85f / h);
  const float dx = c.x0 + (cell - w * s) / 2 - bx0 * s;
  const float dy = c.y0 + 1.6f * text_h + (room - h * s) / 2 - by0 * s;
  set_color_ind(8);
  set_line_type(2);
  const float frame_x[5] = {c.x0, c.x1, c.x1, c.x0, c.x0}, frame_y[5] = {c.y0, c.y0, c.y1, c.y1, c.y0};
  cg_polygon(frame_x, frame_y, 5, 0);
  set_line_type(0);
  for (int k2 = 0; k2 < contour_count(u); ++k2) {
    Spare sp;
    int n = 0;
    ord_getpup_pol(u, k2, &sp.p, &n);
    if (!sp.p || n < 2) continue;
    const std::vector<RealPoint> t = transformed(sp.p, n, s, dx, dy);
    set_color_ind(k2 == 0 ? (c.count > 0 ? 2 : 7) : 13);
    cg_polygon_P(t.data(), int(t.size()), 0);
  }
  draw_waiting_items(u, s, dx, dy, c.count);
  set_color_ind(c.count > 0 ? 3 : 8);
  std::u16string label = part_name(u);
  if (label.size() > 12) label.resize(12);
  const std::string num = std::to_string(c.count);
  label += u"  ";
  label += std::u16string(num.begin(), num.end());
  cg_draw_text(c.x0 + cell * 0.05f, c.y0 + text_h * 0.4f, text_h, reinterpret_cast<const wchar16*>(label.c_str()));
  n_disnam(c.x0 + cell * 0.03f, c.y0 + text_h * 0.15f, c.x1 - cell * 0.03f, c.y0 + text_h * 1.55f);
  cg_end_group();
}

// The size-name box of a waiting part: the frame its name and count stand in.
void n_disnam(float x0, float y0, float x1, float y1) {
  set_color_ind(16);
  const float fx[5] = {x0, x1, x1, x0, x0}, fy[5] = {y0, y0, y1, y1, y0};
  cg_polygon(fx, fy, 5, 0);
}

// The contact marker: a small circle (5 pixels) where the driven part
// touches what it ran against.
void draw_contact_marker() {
  float x = 0, y = 0;
  if (!contact_point(&x, &y)) return;
  int pixels = 5;
  float r = 0;
  G_GET_UDIST(&pixels, &r);
  if (!(r > 0) || !std::isfinite(r)) r = 1;
  // The marker grows with the part distance: its size in pixels is that
  // distance plus 5 pixels, over the user units of 100 pixels, at most 20.
  int hundred = 100;
  float r100 = 0;
  G_GET_UDIST(&hundred, &r100);
  int n = 20;
  if (r100 > 0 && std::isfinite(r100)) n = std::min(20, int((ord_get_offdrv() + r) * 100 / r100 + 1));
  cg_text_bit_col(-1, 28, x, y, n);
  set_color_ind(15);
  cg_circle(x, y, r);
}

void draw_drive_outline() {
  Spare sp;
  const int n = ord_getdrv(&sp.p);
  if (!sp.p || n < 3) return;
  set_color_ind(6);
  set_line_type(1);
  cg_polygon_P(sp.p, n, 0);
  set_line_type(0);
}

}  // namespace

const std::vector<WaitingCell>& waiting_cells() { return cells(); }

int draw_waiting_part(int u, int flag, int count) {
  if (automatic() || !ord_is_order() || u < 0 || u >= ord_inq_npart() || ord_if_part_dummy(u)) return 0;
  for (WaitingCell& c : cells()) {
    if (c.part != u + 1) continue;
    // Erase: the cell's items leave the display list.
    if (c.group > 0) cg_delete_group(c.group);
    c.group = 0;
    if (flag) {
      c.count = count >= 0 ? count : ord_numups(u);
      draw_cell(c);
    }
    krn_update_screen();
    return 1;
  }
  return 0;
}

namespace {
int g_plate_sel = 0;
// Set for one redraw while the driven part is erased.
int g_driven_hidden = 0;

// While a plate is chosen the plate outline stands alone for the nest, in
// the temporary overlay.
void draw_plate_only() {
  drw_clear_temp_geo(kPaveOverlay);
  const int n = std::max(0, ord_inq_nplt());
  if (n < 2) return;
  std::vector<RealPoint> pts(size_t(n) + 1);
  int got = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ord_getoplP(pts.data(), &got, &x0, &y0, &x1, &y1);
  if (got < 2 || got > n) return;
  set_ovl(kPaveOverlay);
  set_color_ind(7);
  cg_polygon_P(pts.data(), got, 0);
  set_ovl(0);
}
}  // namespace

int get_plate_sel() { return g_plate_sel; }
void set_plate_sel(int on) {
  g_plate_sel = on ? 1 : 0;
  if (!g_plate_sel) drw_clear_temp_geo(kPaveOverlay);
}

void NestRedrawNest() {
  if (automatic()) return;
  cg_erase_wind(0);
  if (!ord_is_order()) {
    cells().clear();
    return;
  }
  set_ovl(0);
  if (g_plate_sel) {
    draw_plate_only();
    draw_waiting();
    return;
  }
  ord_draw_order();
  const int d = ord_inq_ndrive();
  if (!g_driven_hidden && d >= 1 && d <= ord_inq_nparts()) {
    // The driven part in its own colour over the plain drawing.
    Spare sp;
    const int n = ord_getpin(d - 1, 0, &sp.p);
    if (sp.p && n > 2) {
      set_color_ind(13);
      set_line_width(2);
      cg_polygon_P(sp.p, n, 0);
      set_line_width(1);
    }
    draw_drive_outline();
    draw_contact_marker();
  }
  draw_strip_lines();
  draw_head_rectangle();
  draw_waiting();
  redraw_pave_preview();
  redraw_gather_chain();
}

// Draws (*a = 1) or erases (*a = 0) the driven part: the nest is drawn again
// with or without it; an erased part shows again on the next redraw.
int F_NEST_DRODRV(int* a, int* b) {
  (void)b;
  g_driven_hidden = (a && *a == 0) ? 1 : 0;
  NestRedrawNest();
  g_driven_hidden = 0;
  return 0;
}

}  // namespace nestmod
