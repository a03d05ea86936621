// The verify view of the batch module: one group of the batch selection
// drawn in the drawing view (its plates side by side, its parts in a row
// below them, each part labelled with its name and batch quantity), and the
// cells of the dialogs' group lists.
#include <algorithm>
#include <cmath>

#include "basekit.h"
#include "batchlists.h"
#include "corekit.h"
#include "planekit.h"
#include "plates.h"
#include "viewkit.h"

namespace {

ao::PartShapes g_shapes = nullptr;
ao::ListCellWriter g_cell_writer = nullptr;

struct Box {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool empty() const { return !(x1 >= x0 && y1 >= y0); }
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
  void add(const Box& b) {
    if (b.empty()) return;
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
  }
};

// A shape to draw: closed contours (arc markers kept) and its box.
struct Shape {
  std::vector<std::vector<RealPoint>> contours;
  Box box;
  std::u16string label;
};

bool finite_points(const std::vector<RealPoint>& c) {
  for (const RealPoint& p : c)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

// Boxes the contours (arcs as arcs); false when nothing has a point.
bool box_of(Shape& s) {
  for (const auto& c : s.contours) {
    if (c.size() < 2) continue;
    Box b;
    geo_partbox(c.data(), int(c.size()), &b.x0, &b.y0, &b.x1, &b.y1);
    if (std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1)) s.box.add(b);
  }
  return !s.box.empty();
}

std::u16string label_of(const BatchEntry& e) { return e.name + bk::format(" x %d", e.quantity); }

// The outline of a plate entry: a plate by size as its rectangle, a library
// plate or remnant from the library (found by name), turned as the entry
// was added. Empty when the library has no such entry.
std::vector<RealPoint> plate_outline(const BatchEntry& e) {
  if (e.model.empty() || e.index < 0) {
    if (!(e.width > 0.01f && e.height > 0.01f)) return {};
    return {{0, 0}, {e.width, 0}, {e.width, e.height}, {0, e.height}, {0, 0}};
  }
  if (!plt_is_plate() || inq_plt_kodlib() != e.library) {
    int err = 0;
    repltrem(APP_AUTORD, e.library, &err);
    if (err != 0 || inq_plt_kodlib() != e.library) return {};
  }
  const int n = get_plt_number_by_name(e.name.c_str());
  if (n < 0) return {};
  int kind = 0;
  float* buf = n_getrem(n, &kind);
  if (!buf) return {};
  std::vector<RealPoint> pts = ao::turned_outline(buf, e.matrix);
  utl_free(buf);
  if (pts.size() >= 2 && (pts.front().x != pts.back().x || pts.front().y != pts.back().y)) pts.push_back(pts.front());
  return pts;
}

// Lays the shapes out in a row from x = 0, their tops at y = top (their
// bottoms at y = top when up), a gap apart, and draws them with their labels
// under them; answers the number drawn.
int draw_row(std::vector<Shape>& row, float top, bool up, float gap, float text, int color) {
  float x = 0;
  int drawn = 0;
  for (Shape& s : row) {
    if (s.box.empty()) continue;
    const float dx = x - s.box.x0, dy = up ? top - s.box.y0 : top - s.box.y1;
    set_color_ind(color);
    for (auto& c : s.contours) {
      if (c.size() < 2) continue;
      geo_shift_string(reinterpret_cast<float*>(c.data()), int(c.size()), -dx, -dy);
      cg_polygon_P(c.data(), int(c.size()), 0);
    }
    const float bottom = up ? top : top - s.box.h();
    set_color_ind(7);
    cg_draw_text(x, bottom - 1.5f * text, text, s.label.c_str());
    // A label wider than its shape keeps the next shape off it.
    const float label_w = 0.62f * text * float(s.label.size());
    x += std::max(s.box.w(), label_w) + gap;
    ++drawn;
  }
  return drawn;
}

}  // namespace

namespace ao {
void set_part_shapes(PartShapes f) { g_shapes = f; }
void set_list_cell_writer(ListCellWriter f) { g_cell_writer = f; }

std::vector<RealPoint> turned_outline(const float* buf, const float matrix[4]) {
  std::vector<RealPoint> pts;
  if (!buf) return pts;
  const int count = std::clamp(int(buf[0]), 0, 1000000);
  pts.reserve(size_t(count) + 1);
  for (int i = 0; i < count; ++i) {
    const float x = buf[2 + 2 * i], y = buf[3 + 2 * i];
    if (x > 1e20f) {  // markers stand unturned, and so does an arc's radius pair
      pts.push_back({x, y});
      if (vx_is_arc_marker(x) && i + 1 < count) {
        ++i;
        pts.push_back({buf[2 + 2 * i], buf[3 + 2 * i]});
      }
      continue;
    }
    pts.push_back({matrix[0] * x + matrix[1] * y, matrix[2] * x + matrix[3] * y});
  }
  return pts;
}
}  // namespace ao

int ao_view(int g, const std::vector<int>& plate_inds, const std::vector<int>& part_inds, int mode) {
  cg_erase_wind(13);
  const std::vector<BatchEntry>* parts = nullptr;
  const std::vector<BatchEntry>* plates = nullptr;
  get_arrs(&parts, &plates);
  if (g < 0 || !parts || !plates) return -1;

  const int library_before = plt_is_plate() ? inq_plt_kodlib() : -1;
  std::vector<Shape> plate_row;
  for (int i : plate_inds) {
    if (i < 0 || i >= int(plates->size())) continue;
    const BatchEntry& e = (*plates)[size_t(i)];
    Shape s;
    s.contours.push_back(plate_outline(e));
    s.label = label_of(e);
    if (finite_points(s.contours.back()) && box_of(s)) plate_row.push_back(std::move(s));
  }
  if (library_before >= 0 && (!plt_is_plate() || inq_plt_kodlib() != library_before)) {
    int err = 0;
    repltrem(APP_AUTORD, library_before, &err);
  }

  std::vector<const BatchEntry*> wanted;
  for (int i : part_inds)
    if (i >= 0 && i < int(parts->size())) wanted.push_back(&(*parts)[size_t(i)]);
  std::vector<std::vector<std::vector<RealPoint>>> contours;
  if (g_shapes && !wanted.empty()) g_shapes(wanted, contours);
  std::vector<Shape> part_row;
  for (size_t k = 0; k < wanted.size() && k < contours.size(); ++k) {
    Shape s;
    for (auto& c : contours[k])
      if (c.size() >= 2 && finite_points(c)) s.contours.push_back(std::move(c));
    s.label = label_of(*wanted[k]);
    if (box_of(s)) part_row.push_back(std::move(s));
  }
  if (plate_row.empty() && part_row.empty()) return -1;

  // Text heights follow the shapes they label; the gap follows the largest.
  float plate_size = 0, part_size = 0;
  for (const Shape& s : plate_row) plate_size = std::max({plate_size, s.box.w(), s.box.h()});
  for (const Shape& s : part_row) part_size = std::max({part_size, s.box.w(), s.box.h()});
  const float plate_text = std::max(0.01f, 0.03f * plate_size);
  const float part_text = std::max(0.01f, 0.1f * part_size);
  const float gap = std::max(1.0f, 0.05f * std::max(plate_size, part_size));

  const int old_color = inq_color_indx();
  int drawn = draw_row(plate_row, 0, true, gap, plate_text, 1);
  const float parts_top = plate_row.empty() ? 0 : -(3 * plate_text + gap);
  drawn += draw_row(part_row, parts_top, false, gap, part_text, 7);
  set_color_ind(old_color);
  if (mode == 1) {
    float box[4];
    if (cg_group_box(0, box)) cg_align(box, 0.05f);
  }
  return drawn;
}

extern "C" int AddStringToAOList(void* list, int row, int col, const wchar16* text) {
  if (!list || !g_cell_writer || row < 0 || col < 0) return 0;
  g_cell_writer(list, row, col, text ? text : u"");
  return 1;
}
