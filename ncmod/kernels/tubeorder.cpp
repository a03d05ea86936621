// The tube order built from the Tubes module's data.
#include "tubeorder.h"

#include <string>

#include "basekit.h"
#include "corekit.h"
#include "order.h"
#include "ordflat.h"
#include "orddefaults.h"
#include "ordlife.h"
#include "outlines.h"
#include "tubeaccess.h"

namespace {

constexpr int kModuleNc = 2109;
constexpr float kHalfHeight = 685.8027f;  // 27 inches at 25.4001 mm per inch
std::u16string g_machine;

std::u16string trimmed(const wchar16* s) {
  std::u16string t = s ? std::u16string(s) : std::u16string();
  const size_t a = t.find_first_not_of(u" \t"), b = t.find_last_not_of(u" \t");
  return a == std::u16string::npos ? std::u16string() : t.substr(a, b - a + 1);
}

bool same_name_ignoring_case(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
    if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::u16string message_text(long number) {
  wchar16 buf[256] = {0};
  c_get_mess(number, 256, buf);
  return buf;
}

std::u16string current_order_name() {
  if (!getCurOrder()) return {};
  wchar16 buf[260] = {0};
  get_order_name(buf);
  return buf;
}

struct Options {
  int frame = 0, entry = 0, mark = 0, comp = 0, sensor = 0, drill = 0;
};

void rebuild_keeping_options(const wchar16* tube, float L) {
  Options o;
  ord_get_mac_opt(&o.frame, &o.entry, &o.mark, &o.comp, &o.sensor, &o.drill);
  nc_build_tube_order(tube, L);
  wchar16 mac[80] = {0};
  ord_inq_macnam(mac);
  ord_set_mac_opt(o.frame, o.entry, o.mark, o.comp, o.sensor, mac, o.drill);
}

}  // namespace

extern "C" {

void nc_set_tube_machine(const wchar16* name) { g_machine = trimmed(name); }

void nc_build_tube_order(const wchar16* tube, float L) {
  // The unique part "Tube" with its four attributes.
  auto* part = new UPart;
  part->setUPartName(u"Tube");
  const struct {
    long mess;
    const char16_t* value;
    int category, format;
  } attrs[4] = {{99930, u"*", 103, -1}, {99931, u"0", 100, 12}, {99932, u"*", 101, -1}, {99933, u"0", 102, 20}};
  for (int k = 0; k < 4; ++k)
    part->setUPartAttr(k, new VexoAttribute(message_text(attrs[k].mess), attrs[k].value, attrs[k].category,
                                            attrs[k].format));
  part->setUPartGrain(0);
  part->setUPartModel(u"*");
  part->setUPartNumUps(1);
  part->setUPartNumInOrder(1);

  order_free();
  const float thickness = 0;
  n_initor(tube, u"*", &thickness);
  ord_set_macnam(g_machine.c_str());
  ord_set_mac_type(u"FLAME");
  ord_set_kodfrm(1);
  ord_set_frame(L, L);
  const RealPoint outline[5] = {{0, -kHalfHeight}, {0, kHalfHeight}, {L, kHalfHeight}, {L, -kHalfHeight},
                                {0, -kHalfHeight}};
  ord_setopl_p(outline, 5);
  float area = L * 2 * kHalfHeight;
  ord_set_plate_area(&area);
  ord_addplt(ord_get_ploff(), kModuleNc);
  ord_AddPart(part);
}

int n_tube_order(const wchar16* tube) {
  if (!tube) return -1;
  const std::u16string name(tube);
  // A plate order that is not the tube's own: written first when it has
  // unsaved changes, so that nothing is lost when the tube takes its place.
  if (getCurOrder() && !same_name_ignoring_case(current_order_name(), name)) {
    if (get_order_changed()) wrorder_full(0, kModuleNc);
    order_free();
  }
  int t = 0;
  const int length = int(name.size()) + 1;
  if (TUB_INIT(tube, &length, &t) != 0 || t <= 0) return -1;
  int ns = 0;
  if (TUB_GET_NUM_SECTIONS(&t, &ns) != 0 || ns <= 0) return -1;
  float L = 0, b = 0;
  if (TUB_GET_SECTION_DATA(&t, &ns, &L, &b) != 0) return -1;

  if (getCurOrder()) {
    rebuild_keeping_options(tube, L);
    return 0;
  }
  // The Orders folder points at the Tubes folder until the NC module is
  // left (its exit gives the Orders folder its path back): the tube order,
  // named after the tube, is then only ever written among the tube orders,
  // never over a plate order of the same name.
  if (const wchar16* tubes = get_config_path(VXF_TUBES)) put_config_path(VXF_ORDERS, tubes);
  wchar16 full[1024] = {0};
  n_set_c_namfle(u"TUBE", u".ORD", full);
  if (file_exists(full, VXF_ORDERS)) {
    // A read that reports success without an order is tried once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (krn_reorder(u"TUBE", 1, kModuleNc) != 0) break;
      if (getCurOrder()) {
        rebuild_keeping_options(tube, L);
        return 0;
      }
    }
  }
  nc_build_tube_order(tube, L);
  return 0;
}

}  // extern "C"
