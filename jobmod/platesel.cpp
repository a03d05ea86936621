#include "platesel.h"

#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "orddefaults.h"
#include "order.h"
#include "ordflat.h"
#include "plates.h"

namespace jobmod {
namespace {

PlateSelRunner g_runner = nullptr;

bool fits(const PlateEntry& e, const std::u16string& want, bool any_mat, bool any_th, float thickness) {
  if (e.quantity <= 0) return false;
  if (!any_mat && e.material != u"*" && !e.material.empty() && bk::upper(e.material) != want) return false;
  if (!any_th && e.thickness > 0 && e.thickness < 9999 && std::fabs(e.thickness - thickness) > 0.001f) return false;
  return true;
}

// Without a dialog: a new order keeps the plate it has; a plate change asks
// length and width.
int keyin_plate(PlateSelection& s, int mode) {
  s.chosen = -1;
  if (mode == 0) return 3;
  float x = s.x, y = s.y;
  if (krn_get_real(99655, &x) != 1 || krn_get_real(99656, &y) != 1) return 2;
  s.x = x;
  s.y = y;
  return 1;
}

bool finite_size(float x, float y) { return std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0; }

}  // namespace

void set_plate_sel_runner(PlateSelRunner runner) { g_runner = runner; }

std::vector<PlateOption> plate_options(std::u16string_view material, float thickness) {
  std::vector<PlateOption> out;
  const std::u16string want = bk::upper(material);
  const bool any_mat = want.empty() || want == u"*";
  const bool any_th = !(thickness > 0 && thickness < 9999);
  for (int kind = 0; kind < 2; ++kind) {
    int read_kind = -1;
    std::vector<PlateEntry> list;
    if (plates::read_file(plates::library_path(kind), read_kind, list) != 0 || read_kind != kind) continue;
    for (size_t n = 0; n < list.size(); ++n) {
      const PlateEntry& e = list[n];
      if (!fits(e, want, any_mat, any_th, thickness) || !finite_size(e.xsize, e.ysize)) continue;
      PlateOption o;
      o.kind = kind;
      o.entry = int(n);
      o.name = e.name;
      o.material = e.material;
      o.thickness = e.thickness;
      o.xsize = e.xsize;
      o.ysize = e.ysize;
      o.quantity = e.quantity;
      if (kind == 1 && e.outline.size() >= 4) {
        o.outline = plates::nest_outline(e);  // holes joined: no part goes over one
      } else {
        if (kind == 1) continue;  // a remnant without its outline is no use
        o.outline = {{0, 0}, {e.xsize, 0}, {e.xsize, e.ysize}, {0, e.ysize}, {0, 0}};
      }
      out.push_back(std::move(o));
    }
  }
  return out;
}

bool apply_plate_selection(const PlateSelection& sel) {
  VexoOrder* o = getCurOrder();
  if (!o) return false;
  std::vector<RealPoint> outline;
  float x = sel.x, y = sel.y;
  int form = 1;
  std::u16string format = sel.format;
  if (sel.chosen >= 0) {
    if (size_t(sel.chosen) >= sel.options.size()) return false;
    const PlateOption& p = sel.options[size_t(sel.chosen)];
    outline = p.outline;
    x = p.xsize;
    y = p.ysize;
    form = 1;  // a plate or a remnant: the order's plate is given by its outline
    format = p.name;
  } else {
    if (!finite_size(x, y)) return false;
    outline = {{0, 0}, {x, 0}, {x, y}, {0, y}, {0, 0}};
  }
  if (!finite_size(x, y) || outline.size() < 4) return false;
  if (format.empty()) format = u" ";
  if (format.size() > 64) format.resize(64);
  o->setFrm(x, y);
  o->setFrameP(int(outline.size()), outline.data());
  ord_set_forma(form, format.c_str());
  set_order_changed(1);
  return true;
}

int run_plate_selection(int mode, float* w, float* h, wchar16* format, const wchar16* material, float thickness) {
  if (!getCurOrder()) return 2;
  PlateSelection s;
  s.material = material ? material : u"";
  s.thickness = thickness;
  s.x = w && *w > 0 ? *w : 0;
  s.y = h && *h > 0 ? *h : 0;
  if (format && format[0]) s.format = format;
  s.options = plate_options(s.material, thickness);
  const int r = (g_runner ? g_runner : keyin_plate)(s, mode);
  if (r != 3 && (r != 1 || !apply_plate_selection(s))) return 2;
  wchar16 name[65] = {0};
  float x = 0, y = 0;
  ord_inq_forma(name, &x, &y);
  ord_get_frame(&x, &y);
  if (w) *w = x;
  if (h) *h = y;
  if (format) {
    size_t k = 0;
    for (; name[k] && k < 64; ++k) format[k] = name[k];
    format[k] = 0;
  }
  return 1;
}

}  // namespace jobmod

extern "C" int GetPlateSelDlg(float* w, float* h, wchar16* format, const wchar16* material, float thickness) {
  return jobmod::run_plate_selection(0, w, h, format, material, thickness);
}
