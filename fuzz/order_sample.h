// A small current order made through the order database's own operations:
// two parts (one with an arc and a little hole), placements, a plate, the
// order's own drawing and a cutting list with every kind of block. The fuzz
// programs of order files use it for their frame and the seed writer for
// their seeds.
#pragma once
#include <cstring>
#include <string>

#include "cutlist.h"
#include "module_ids.h"
#include "order.h"
#include "ordflat.h"
#include "prefkit.h"

namespace vxfuzz {

inline PartInternal* contour(std::initializer_list<RealPoint> pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

inline GEOITEM* pair_item(int kind, std::initializer_list<float> v) {
  auto* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
  g->intgm = kind;
  g->kodgm = 1;
  g->pen = 3;
  g->npts = int(v.size() / 2);
  g->pts = static_cast<float*>(utl_malloc(v.size() * sizeof(float)));
  std::memcpy(g->pts, std::data(v), v.size() * sizeof(float));
  return g;
}

// The cutting list: prologue, a contour with its lead-in and lead-out, a
// head block, a feed block, a text block, a separate path, a macro and a via
// point.
inline void sample_cut_list() {
  ini_cutlst(0, 0, 0);
  const RealPoint recs[] = {
      {CUT23, CC_MAT_IN},  {CUT23, CC_LEAD_IN}, {2, 1},   {5, 0},    {0, 1},         {10, 5},
      {10, 10},            {CUT23, CC_CONTOUR}, {1, 0},   {1, 1},    {20, 10},       {FLARC, 0},
      {5, -1},             {20, 15},            {20, 20}, {10, 20},  {10, 10},       {CUT23, CC_LEAD_OUT},
      {2, 2},              {3, 0},              {1, 0},   {10, 10},  {8, 10},        {CUT23, CC_LEAD_OUT_END},
      {CUT23, CC_HEAD},    {2, 500},            {0, 0},   {CUT23, CC_HEAD_END},      {CUT23, CC_FEED},
      {1, 2},              {3, 4},              {5, 6},   {7, 8},    {9, 10},        {CUT23, CC_FEED_END},
      {CUT23, CC_TEXT},    {40, 40},            {65, 66}, {CUT23, CC_TEXT_END},      {CUT23, CC_MAT_ABOVE},
      {CUT23, CC_PATH},    {50, 50},            {60, 50}, {CUT23, CC_PATH_END},      {CUT23, CC_MACRO},
      {3, 1},              {2, 0},              {55.5f, 66.25f}};
  for (const RealPoint& r : recs) cut_listxy(r.x, r.y);
  const char16_t* texts[10] = {u"X1", u"00000000", u"F", u"G12", u"H", u"I", u"J", u"K", u"ABCDEFGH", u"Z"};
  for (const char16_t* t : texts) cut_listxy_text(t);
  const RealPoint tail[] = {{CUT23, CC_MACRO_END}, {CUT23, CC_VIA}, {70, 80}, {71.25f, 81.5f}, {CUT23, CC_MAT_ABOVE}};
  for (const RealPoint& r : tail) cut_listxy(r.x, r.y);
}

// Makes the sample the current order.
inline VexoOrder* sample_order() {
  order_free();
  std::u16string name = u"FUZZ";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {3000, 0}, {3000, 1500}, {0, 1500}, {0, 0}};
  o->setFrameP(5, plate);
  o->setOrderMaterial(u"S355");
  o->setOrderThickness(12.5f);
  auto* p = new UPart;
  p->setUPartName(u"FLANGE");
  p->addInternal(contour({{0, 0}, {100, 0}, {100, 50}, {FLARC, 0}, {50, 1}, {50, 50}, {0, 50}, {0, 0}}),
                 contour({{0, 0}, {100, 0}, {100, 50}, {50, 100}, {0, 50}, {0, 0}}));
  p->addInternal(contour({{20, 10}, {30, 10}, {30, 20}, {20, 20}, {20, 10}}),
                 contour({{20, 10}, {30, 10}, {30, 20}, {20, 20}, {20, 10}}));
  p->addGeo(pair_item(GK_CUT, {0, 0, 0, 0, 5, 5, 15, 5}));
  o->addUPart(p);
  auto* q = new UPart;
  q->setUPartName(u"PLATE");
  q->addInternal(contour({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}),
                 contour({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}));
  o->addUPart(q);
  for (int k = 0; k < 3; ++k) {
    auto* n = new NPart;
    n->setLocin(1 + k % 2);
    n->setIn(100.0f + 200 * float(k), 200);
    n->setKutnum(1);
    o->addNPart(n);
  }
  o->addGeo(pair_item(GK_ORDCUT, {0, 0, 0, 0, 1, 1, 2000, 1}));
  sample_cut_list();
  o->setLastPoint(71.25f, 81.5f);
  return o;
}

// An order file's text split around its cutting list: everything up to the
// list's count line, the list (count and records) and the rest.
struct OrderParts {
  std::string head, list, tail;
};

inline bool split_order(const std::string& text, OrderParts& out) {
  size_t at = text.find("Cutting_List\r\n");
  if (at == std::string::npos) return false;
  size_t point = at + 14;
  size_t count = text.find("\r\n", point);
  size_t end = text.find("Autocut parameters", point);
  if (count == std::string::npos || end == std::string::npos) return false;
  out.head = text.substr(0, count + 2);
  out.list = text.substr(count + 2, end - count - 2);
  out.tail = text.substr(end);
  return true;
}

// The UTF-8 text of a UTF-16LE file with a byte-order mark, or the bytes as
// they are.
inline std::string utf8_of_file(const std::string& bytes) {
  if (bytes.size() < 2 || (unsigned char)bytes[0] != 0xFF || (unsigned char)bytes[1] != 0xFE) return bytes;
  std::u16string t;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    t += char16_t((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8));
  return bk::to_utf8(t);
}

}  // namespace vxfuzz
