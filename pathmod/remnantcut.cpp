// The automatic remnant cut-off: the rest of the plate right of everything
// cut, found by the remnant kernel, kept as a remnant in the remnants
// library, and its separating lines cut (15 ... 16 blocks) once the remnant
// is safely saved.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "geoitem.h"
#include "kernels/remnant.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "order.h"
#include "pathmod.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "planekit.h"
#include "plates.h"
#include "prefkit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

// Room of the kernel's output arrays.
constexpr int kRoom = 7934;

struct Settings {
  int method = 0;
  float v[6] = {0, 0, 0, 0, 0, 0};  // offset, strip, start, end, vertical, horizontal
};

struct RemnantDlg {
  bool opened = false;
  Settings s;
} g_dlg;

struct SaveDlg {
  std::u16string name;
  int quantity = 1;
  int mark = 1;
  std::u16string loc[3];
} g_save;

// A setting, with an attribute reference resolved (prefkit's one resolver).
float resolve(int index) {
  int found = 0;
  return get_UserRealValue(index, &found);
}

Settings user_settings() {
  Settings s;
  s.method = std::clamp(get_UserInt(21), 0, 2);
  for (int k = 0; k < 6; ++k) s.v[k] = resolve(49 + k);
  return s;
}

std::u16string trim(std::u16string_view v) {
  size_t a = 0, b = v.size();
  while (a < b && (v[a] == u' ' || v[a] == u'\t')) ++a;
  while (b > a && (v[b - 1] == u' ' || v[b - 1] == u'\t')) --b;
  return std::u16string(v.substr(a, b - a));
}

// A message with its %s-style places filled by the texts in turn.
std::u16string fill_message(long number, std::initializer_list<std::u16string_view> texts) {
  std::u16string m = GetVexoMessage(number);
  if (m.empty()) m = bk::format("Message %ld", number);
  for (auto t : texts) {
    const size_t at = m.find(u'%');
    if (at == std::u16string::npos) {
      m += u" ";
      m += t;
      continue;
    }
    size_t e = at + 1;
    while (e < m.size() && (m[e] == u'l' || m[e] == u'h')) ++e;
    if (e < m.size()) ++e;
    m.replace(at, e - at, t);
  }
  return m;
}

bool batch_run(int* first, int* second) {
  int a = 0, b = 0;
  const int r = otordf(&a, &b);
  if (first) *first = a;
  if (second) *second = b;
  return r >= 1;
}

// Points of a polyline cleaned of double and collinear points.
std::vector<RealPoint> cleaned(std::vector<float> xs, std::vector<float> ys) {
  int n = int(xs.size());
  if (n >= 2) {
    geo_double2(xs.data(), ys.data(), &n);
    geo_strait(xs.data(), ys.data(), &n);
  }
  std::vector<RealPoint> r;
  for (int i = 0; i < n; ++i) r.push_back({xs[size_t(i)], ys[size_t(i)]});
  return r;
}

// A copy of item i of the current geometry put into the order's own
// geometry (the current geometry is the module's drawing scratch); the
// item is taken out of the current geometry. Answers the order item.
GEOITEM* to_order(int i) {
  VexoOrder* o = getCurOrder();
  const GEOITEM* g = n_get_geoitem(i);
  if (!o || !g) return nullptr;
  auto* c = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
  if (!c) {
    NoMem("cut15>5");
    return nullptr;
  }
  copy_geo_item(g, c);
  o->addGeo(c);
  n_delete_geo_item(i);
  return c;
}

// Saves the remnant outline; 0 saved, -1 refused (read-only library, a
// name the library holds, a failed write).
int save_remnant(const std::vector<RealPoint>& outline, const std::u16string& name, int quantity,
                 const std::u16string* loc) {
  if (inq_plt_kodlib() != 1) {
    int error = 0;
    repltrem(2108, 1, &error);
    if (error) return -1;
  }
  wchar16 path[VX_MAX_PATH] = {};
  if (get_plate_readonly(path, VX_MAX_PATH) >= 1) {
    std::u16string text = fill_message(9258, {u"REMNAN.VXO", path});
    text += u"\n";
    text += GetVexoMessage(9248);
    utl_message_boxS(4, text.c_str());
    return -1;
  }
  wchar16 order[65] = {}, material[40] = {};
  get_order_name(order);
  ord_get_ord_mater(material);
  std::vector<float> pairs;
  for (const auto& p : outline) {
    pairs.push_back(p.x);
    pairs.push_back(p.y);
  }
  if (!add_plata(2108, 1, name.c_str(), material, ord_get_ord_thickness(), quantity, pairs.data(),
                 int(outline.size()), order))
    return -1;
  const int n = get_plt_number_by_name(name.c_str());
  for (int k = 0; k < 3 && n >= 0; ++k) set_plt_loc(n, k, loc ? loc[k].c_str() : u"");
  if (wrpltrem(1, 0) != 0) {
    // Not in the library file: not kept in memory either.
    if (n >= 0) delete_plate(n);
    return -1;
  }
  return 0;
}

// The separating lines cut into the list, each kept as an order cut path.
void cut_lines(const std::vector<std::vector<RealPoint>>& lines) {
  int below = 0;
  float distance = 0;
  int heads = 1;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  if (heads != 1) {
    cut_chghed(1, 0, 0, 1);
    cut_xinhed();
  }
  for (const auto& line : lines) {
    if (line.size() < 2) continue;
    const int item = n_data_geocut1(1, &line[0].x, int(line.size()), -1);
    if (item >= 0) to_order(item);
    cut_listxy(CUT23, CC_PATH);
    for (const auto& p : line) cut_listxy(p.x, p.y);
    cut_listxy(CUT23, CC_PATH_END);
    cut_set_last(line.back().x, line.back().y);
  }
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- Remnant dialog
void cut_remnant_settings(int* method, float* values) {
  if (!g_dlg.opened) g_dlg.s = user_settings();
  if (method) *method = g_dlg.s.method;
  if (values) std::copy(std::begin(g_dlg.s.v), std::end(g_dlg.s.v), values);
}

void cut_remnant_dlg_shown(int* method, float* values) { cut_remnant_settings(method, values); }

int cut_remnant_dlg_store(int method, const float* values) {
  if (!values) return 0;
  // Offset, strip and the two steps are not negative.
  for (int k : {0, 1, 4, 5})
    if (!(values[k] >= 0) || !std::isfinite(values[k])) {
      krn_cd_message(1, 11320);
      return 0;
    }
  for (int k : {2, 3})
    if (!std::isfinite(values[k])) {
      krn_cd_message(1, 11320);
      return 0;
    }
  g_dlg.s.method = std::clamp(method, 0, 2);
  std::copy(values, values + 6, g_dlg.s.v);
  g_dlg.opened = true;
  return 1;
}

void cut_remnant_dlg_reset(void) { g_dlg.opened = false; }

// ---------------------------------------------------------------- Save Remnant dialog
void cut_save_remnant_shown(wchar16* name, int cap, int* quantity, int* mark, wchar16 loc[3][64]) {
  if (name && cap > 0) u16ncpy0(name, g_save.name.c_str(), size_t(cap));
  if (quantity) *quantity = g_save.quantity;
  if (mark) *mark = g_save.mark;
  if (loc)
    for (int k = 0; k < 3; ++k) u16ncpy0(loc[k], g_save.loc[k].c_str(), 64);
}

int cut_save_remnant_store(const wchar16* name, int quantity, int mark, const wchar16* const* loc) {
  // A remnant kept with no piece of it in stock would be no stock at all.
  if (quantity < 1) {
    krn_cd_message(1, 11320);
    return 0;
  }
  std::u16string n = name ? trim(name) : u"";
  if (n.size() > 64) n.resize(64);
  g_save.name = n;
  g_save.quantity = quantity;
  g_save.mark = mark ? 1 : 0;
  for (int k = 0; k < 3; ++k) g_save.loc[k] = loc && loc[k] ? bk::single_line(loc[k]) : u"";
  return 1;
}

void cut_save_remnant_reset(void) {
  g_save.quantity = 1;
  g_save.mark = 1;
  for (auto& l : g_save.loc) l.clear();
}

// ---------------------------------------------------------------- the cut-off
int make_auto_remnant(float* x, float* y) {
  (void)x;
  (void)y;
  int first = 0, second = 0;
  const bool batch = batch_run(&first, &second);
  Settings s;
  if (!batch) {
    const auto& d = pathmod::edit_dialogs();
    save_screen(0);
    const int r = d.remnant ? d.remnant() : 0;
    save_screen(2);
    if (r != 1) return -1;
    cut_remnant_settings(&s.method, s.v);
  } else {
    s = user_settings();
  }

  // The kernel over the cut path.
  std::vector<float> cx(kRoom), cy(kRoom), rx(kRoom), ry(kRoom);
  float w = 0, h = 0;
  ord_get_frame(&w, &h);
  n_geomet_free();
  save_cut_list_to_geo(2, cut_inq_npct(), 7, 0, 1, 0.0f);
  int method = s.method, cn = 0, rn = 0, error = 0;
  float offset = s.v[0], strip = s.v[1], start = s.v[2], end = s.v[3], vstep = s.v[4], hstep = s.v[5];
  float left = 0, bottom = 0, ax = 0, ay = 0, length = 0;
  OTOREM(&method, &offset, &strip, &hstep, &vstep, &start, &end, &left, &bottom, &w, &h, cx.data(), cy.data(), &cn,
         rx.data(), ry.data(), &rn, &ax, &ay, &length, &error);
  n_geomet_free();
  // Counts beyond the arrays' room are a failed run, never read past.
  if (error == 0 && (cn < 0 || cn > kRoom || rn < 0 || rn > kRoom)) error = 99;
  if (error != 0) {
    rn = 0;
    if (!batch) {
      if (error >= 1 && error <= 5) {
        krn_cd_message(1, 11229 + error);
      } else {
        char t[48];
        std::snprintf(t, sizeof t, "Otorem Error N %d", error);
        const std::u16string text = bk::from_utf8(t);
        utl_message_boxS(5, text.c_str());
      }
    }
  }
  if (rn == 0) return -3;

  // The separating lines (between separator pairs) and the outline, cleaned.
  std::vector<std::vector<RealPoint>> lines;
  {
    std::vector<float> lx, ly;
    for (int i = 0; i <= cn; ++i) {
      const bool sep = i == cn || (cx[size_t(i)] < -998 && cy[size_t(i)] < -998);
      if (!sep) {
        lx.push_back(cx[size_t(i)]);
        ly.push_back(cy[size_t(i)]);
        continue;
      }
      if (lx.size() >= 2) lines.push_back(cleaned(lx, ly));
      lx.clear();
      ly.clear();
    }
  }
  std::vector<RealPoint> outline =
      cleaned(std::vector<float>(rx.begin(), rx.begin() + rn), std::vector<float>(ry.begin(), ry.begin() + rn));
  if (outline.size() < 3) return -3;

  // The order's name on the remnant, as long as the available length.
  wchar16 order_name[65] = {};
  get_order_name(order_name);
  const size_t chars = std::u16string_view(order_name).size();
  GEOITEM* text = nullptr;
  if (chars > 0 && length > 0) {
    const int t = n_data_ord_text1(ax, ay, -1.5707964f, length / float(chars), order_name, -1);
    if (t >= 0) text = to_order(t);
  }

  std::u16string name = order_name;
  int quantity = 1;
  if (!batch) {
    g_save.name = order_name;
    g_save.quantity = 1;
    const auto& d = pathmod::edit_dialogs();
    save_screen(0);
    const int r = d.save_remnant ? d.save_remnant() : 2;
    save_screen(2);
    if (r != 1) {
      cut_rfs();
      return -2;
    }
    if (text && chars > 0) text->kodgm = 0;  // the name was shown while asking
    name = g_save.name;
    quantity = g_save.quantity;
    if (name.empty()) {
      cut_rfs();
      return -2;
    }
  }
  if (name.empty()) return -2;
  const int saved = save_remnant(outline, name, quantity, batch ? nullptr : g_save.loc);
  if (saved != 0) return -1;
  cut_lines(lines);
  set_order_changed(1);
  cut_rfs();
  return 0;
}

// The Auto Remnant command (9113): the cut-off from the list's last point.
int cut_auto_remnant_command(int id) {
  if (id != 9113) return 0;
  float x = 0, y = 0;
  cut_before_p(0, cut_inq_npct(), &x, &y);
  if (make_auto_remnant(&x, &y) == 0) set_order_changed(1);
  ord_set_macrun(0);
  return 1;
}

}  // extern "C"
