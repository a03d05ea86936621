#include "ordervalues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <vector>

#include "addstr.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "order.h"
#include "ordflat.h"
#include "ordlife.h"
#include "partkit.h"
#include "planekit.h"
#include "prefkit.h"

namespace jobmod {

namespace {

std::string narrow(std::u16string_view s) {
  std::string r;
  for (char16_t c : s) r += (c < 128 ? char(c) : '?');
  return r;
}

std::u16string widen(const char* s) {
  std::u16string r;
  for (; *s; ++s) r += char16_t((unsigned char)*s);
  return r;
}

std::u16string trim_zeros(std::string s) {
  size_t b = s.find_first_not_of(' ');
  s = b == std::string::npos ? std::string() : s.substr(b);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s.empty() || s == "-0") return u"0";
  return widen(s.c_str());
}

std::u16string attr_text(VexoOrder* o, int k) {
  VexoAttribute* a = o ? o->getOrderAttr(k) : nullptr;
  return a ? a->getAttrValue() : std::u16string(u"*");
}

}  // namespace

UnitConv UnitConv::current() {
  UnitConv u;
  if (get_UserMilim() == 0) {
    u.factor = 0.039369926f;
    u.addend = 0.00001f;
    u.format = "%10.4f";
  }
  return u;
}

std::u16string UnitConv::shown(double mm) const {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, mm * factor + addend);
  return trim_zeros(buf);
}

bool UnitConv::typed(std::u16string_view text, double* mm) const {
  std::string s = narrow(text);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || !std::isfinite(v)) return false;
  while (*end == ' ') ++end;
  if (*end) return false;
  v = v / factor + addend;
  if (v < 0.01) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  v = std::strtod(buf, nullptr);
  if (mm) *mm = v;
  return true;
}

double offset_shown(double mm) { return mm <= 0.02 ? 0 : mm; }
float offset_written(double mm) { return float(mm < 0.02 ? 0.02 : mm); }

std::u16string clean_order_name(std::u16string_view typed) {
  std::u16string n;
  const bool ideographic = get_country() == 86;
  for (char16_t c : typed) {
    if (c == u'.' || (ideographic && c == u'\u3002')) break;
    if (c == u' ' || c == u'\t') continue;
    n += c;
  }
  if (get_UserInt(53) != 0)
    for (char16_t& c : n)
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  if (n.size() > 64 || !ordlife::safe_file_name(n)) return {};
  for (char16_t c : n)
    if (c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|') return {};
  return n;
}

bool order_file_exists(std::u16string_view name) {
  const std::u16string n(name);
  wchar16 buf[VX_MAX_PATH];
  return file_name_any_case(n.c_str(), u".ORD", VXF_ORDERS, buf) != 0;
}

OrderValues order_defaults(std::u16string_view material, double thickness) {
  OrderValues v;
  v.material = material.empty() ? u"*" : std::u16string(material.substr(0, 32));
  v.thickness = thickness;
  float margin = 0, marginRef = 0, marginNest = 0, distRef = 0, dist = 0, off = 0, px = 0, py = 0, angle = 0;
  ord_def(&margin, &marginRef, &marginNest, &distRef, &dist, &off, &px, &py, &angle, 0);
  v.halfKerf = off;
  v.plateMargin = margin;
  v.partOffset = dist;
  v.plateX = px;
  v.plateY = py;
  v.grainTolerance = angle;
  v.grain = get_UserInt(0);
  if (get_UserMachu() > 0) v.machine = get_UserMacName(0);
  return v;
}

OrderValues current_order_values() {
  OrderValues v;
  VexoOrder* o = getCurOrder();
  if (!o) return v;
  wchar16 buf[80];
  get_order_name(buf, 65);
  v.name = buf;
  ord_get_ord_mater(buf, 65);
  v.material = buf;
  v.thickness = ord_get_ord_thickness();
  ord_inq_ncmash(buf);
  v.machine = buf;
  v.halfKerf = ord_get_floff();
  v.plateMargin = ord_get_ploff();
  v.partOffset = ord_get_offplm();
  float x = 0, y = 0;
  ord_get_frame(&x, &y);
  v.plateX = x;
  v.plateY = y;
  v.grain = ord_inq_igrain();
  v.grainTolerance = ord_get_agrain();
  for (int k = 0; k < 4; ++k) v.attrs[size_t(k)] = attr_text(o, k);
  return v;
}

int machine_index(std::u16string_view name) {
  for (int k = 0; k < get_UserMachu(); ++k)
    if (name == std::u16string_view(get_UserMacName(k))) return k;
  return -1;
}

void apply_order_values(const OrderValues& v) {
  VexoOrder* o = getCurOrder();
  if (!o) return;
  const bool parChanged =
      v.material != current_order_values().material || float(v.thickness) != ord_get_ord_thickness();
  ord_par(v.material.c_str(), float(v.thickness));
  if (parChanged) setdfn(v.material.c_str(), float(v.thickness), 1);
  if (!v.machine.empty()) {
    const int k = machine_index(v.machine);
    if (k >= 0) {
      wchar16 name[65];
      CUTSETDSC ext{}, in{}, hol{}, xtr{};
      if (ord_getMac(k, name, &ext, &in, &hol, &xtr)) {
        ord_setExtern(&ext);
        ord_setIntern(&in);
        ord_setHoles(&hol);
        ord_setExtra(&xtr);
      }
    }
    ord_set_mac_type(v.machine.c_str());
  }
  ord_set_floff(float(v.halfKerf));
  const float margin = offset_written(v.plateMargin), dist = offset_written(v.partOffset);
  ord_set_ploff(margin);
  ord_set_ploffm(margin);
  ord_set_offplt(margin);
  ord_set_offplm(dist);
  ord_set_offdrv(dist);
  ord_set_igrain(v.grain);
  ord_set_agrain(float(v.grainTolerance));
  for (int k = 0; k < 4; ++k) {
    std::u16string t = v.attrs[size_t(k)].empty() ? std::u16string(u"*") : v.attrs[size_t(k)];
    if (VexoAttribute* a = o->getOrderAttr(k)) a->setAttrValue(t);
  }
  set_order_changed(1);
}

bool make_new_order(const OrderValues& v) {
  if (v.name.empty() || !ordlife::safe_file_name(v.name)) return false;
  const float th = float(v.thickness);
  n_initor(v.name.c_str(), v.material.c_str(), &th);
  VexoOrder* o = getCurOrder();
  if (!o) return false;
  apply_order_values(v);
  const float x = float(v.plateX > 0 ? v.plateX : 3000), y = float(v.plateY > 0 ? v.plateY : 1500);
  o->setFrm(x, y);
  const RealPoint plate[5] = {{0, 0}, {x, 0}, {x, y}, {0, y}, {0, 0}};
  o->setFrameP(5, plate);
  set_order_changed(1);
  return true;
}

namespace {

// A model part's item as an item of the order (arrays from utl_malloc, owned
// by the unique part); null when memory fails.
GEOITEM* order_item(const ModelItem& m) {
  auto* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
  if (!g) return nullptr;
  g->intgm = m.kind;
  g->kodgm = m.code;
  g->pen = int16_t(m.pen);
  const size_t n = m.pairs.size() / 2;
  if (m.isText()) {
    g->reals = static_cast<float*>(utl_malloc(4 * sizeof(float)));
    g->str = static_cast<wchar16*>(utl_malloc(sizeof(wchar16) * (m.text.size() + 1)));
    if (!g->reals || !g->str) {
      utl_free(g->reals);
      utl_free(g->str);
      utl_free(g);
      return nullptr;
    }
    std::copy(m.reals, m.reals + 4, g->reals);
    std::copy(m.text.begin(), m.text.end(), g->str);
    g->str[m.text.size()] = 0;
    g->len = int16_t(std::min<size_t>(m.text.size(), 32767));
    g->shown = g->len;
    g->mirror = int16_t(m.mirror);
  } else if (m.kind == GK_POINT || m.kind == GK_LINE || m.kind == GK_LITTLEHOLE) {
    const float* p = m.pairs.data();
    if (n >= 1) {
      g->p1x = p[0];
      g->p1y = p[1];
    }
    if (n >= 2) {
      g->p2x = p[2];
      g->p2y = p[3];
    }
  } else if (n > 0) {
    g->pts = static_cast<float*>(utl_malloc(sizeof(float) * 2 * n));
    if (!g->pts) {
      utl_free(g);
      return nullptr;
    }
    std::copy(m.pairs.begin(), m.pairs.end(), g->pts);
    g->npts = int32_t(n);
  }
  return g;
}

}  // namespace

UPart* make_upart(const ModelPart& part, std::u16string_view model, int quantity) {
  auto* p = new UPart;
  p->setUPartName(part.getPartName());
  p->setUPartModel(model);
  p->setUPartQuantPerModel(part.getPartQuantity());
  p->setUPartNumInOrder(quantity);
  p->setUPartNumUps(quantity);
  p->setUPartGrain(part.getPartGrain());
  for (int k = 0; k < part.getPartAttrNumber(); ++k)
    if (VexoAttribute* a = part.getPartAttr(k)) p->addUPartAttr(new VexoAttribute(*a));
  // Every contour becomes the torch's path: cleaned, turned for its role
  // and offset by the order's half kerf (outward for the outer contour,
  // inward for a hole), so that the part comes out at its drawn size. The
  // area is the drawn part's.
  const float tol = get_UserReal(40);
  p->setUPartArea(0);
  for (int k = 0; k < part.getContourCount(); ++k) {
    const PartInternal* c = part.getContour(k);
    const int n = c ? c->getInternalSize() : 0;
    if (n == 0) continue;
    std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    c->getXY(x.data(), y.data());
    RealPoint* path = nullptr;
    int err = 0;
    const int m = addstr(0, k == 0 ? 0 : 1, x.data(), y.data(), n, p, &path, &err);
    auto* stored = new PartInternal;
    if (path && m > 0) {
      for (int i = 0; i < m; ++i) stored->AddXY(path[i].x, path[i].y);
    } else {
      // The offset failed (a hole narrower than the kerf): the contour is
      // kept as drawn and the user is told why.
      for (const RealPoint& q : c->points()) stored->AddXY(q.x, q.y);
      if (err > 1) krn_cd_message(1, err);
    }
    utl_free(path);
    RealPoint* pts = nullptr;
    const int mo = geo_ucrtoor_tol(tol, APP_ORDER, stored->points().data(), stored->getInternalSize(), &pts);
    auto* nesting = new PartInternal;
    for (int i = 0; pts && i < mo; ++i) nesting->AddXY(pts[i].x, pts[i].y);
    utl_free(pts);
    p->addInternal(stored, nesting);
  }
  // Marks, texts, cut paths and bevel paths of the model part go with it.
  for (int k = 0; k < part.getItemCount(); ++k)
    if (GEOITEM* g = order_item(*part.getItem(k))) p->addGeo(g);
  p->setUPartBevel(part.getPartBevel());
  return p;
}

int add_model_part(const ModelPart& part, std::u16string_view model, int quantity) {
  VexoOrder* o = getCurOrder();
  if (!o || part.getContourCount() == 0 || quantity < 0) return -1;
  const int have = ord_UPart_number(part.getPartName().c_str());
  if (have >= 0) {
    // Copies already placed stay placed; the rest are still to place.
    const int placed = std::max(0, ord_numpa(have) - ord_numups(have));
    ord_set_numpa(have, std::max(quantity, placed));
    ord_set_numups(have, std::max(0, quantity - placed));
    set_order_changed(1);
    return have;
  }
  ord_AddPart(make_upart(part, model, quantity));
  set_order_changed(1);
  return ord_inq_npart() - 1;
}

int add_model_units(int units) {
  if (!mod_is_model() || units < 0) return 0;
  wchar16 buf[65];
  get_model_name(buf, 65);
  // Orders name a model without its file's extension.
  std::u16string model = buf;
  const size_t dot = model.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) model.resize(dot);
  int done = 0;
  for (int i = 0; i < model_ndets(); ++i) {
    ModelPart* p = mod_part(i);
    if (p && add_model_part(*p, model, p->getPartQuantity() * units) >= 0) ++done;
  }
  return done;
}

bool write_current_order() {
  if (!getCurOrder()) return false;
  set_order_changed(1);
  return wrorder(1, APP_ORDER) == WRORDER_WRITTEN;
}

}  // namespace jobmod
