// Helpers of the cutting-list tests: building lists record by record and a
// small current order.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cutlist.h"
#include "order.h"
#include "ordflat.h"
#include "testsupport.h"

namespace cuttest {

// Appends to the current cutting list and answers the index of the first
// record appended.
inline int ctl(int code) {
  int i = cut_inq_npct();
  cut_listxy(CUT23, float(code));
  return i;
}
inline int rec(float x, float y) {
  int i = cut_inq_npct();
  cut_listxy(x, y);
  return i;
}
inline int recs(std::initializer_list<RealPoint> r) {
  int i = cut_inq_npct();
  for (const RealPoint& p : r) cut_listxy(p.x, p.y);
  return i;
}
inline int feed_block(float base) {
  int i = ctl(CC_FEED);
  for (int k = 0; k < 5; ++k) rec(base + 2 * k, base + 2 * k + 1);
  ctl(CC_FEED_END);
  return i;
}
inline int head_block(int heads, int below, float distance) {
  int i = ctl(CC_HEAD);
  rec(float(heads), distance);
  rec(float(below), 0);
  ctl(CC_HEAD_END);
  return i;
}
// One contour cut as the cutting list holds it: the lead-in (kind 2, one
// parameter) from the pierce at (x, 0) to the contour at (x, 5), the contour
// section of one head entry with its path, and the lead-out closed by 9.
// Answers the index of the lead-in's control record.
inline int section(int part, int contour, float x) {
  int i = ctl(CC_LEAD_IN);
  rec(2, 1);
  rec(5, 0);
  rec(0, 1);
  rec(x, 0);
  rec(x, 5);
  ctl(CC_CONTOUR);
  rec(float(part), float(contour));
  rec(1, 1);
  rec(x, 5);
  rec(x + 5, 5);
  ctl(CC_LEAD_OUT);
  rec(2, 2);
  rec(3, 0);
  rec(1, 0);
  rec(x + 5, 5);
  rec(x + 8, 5);
  ctl(CC_LEAD_OUT_END);
  return i;
}
inline int macro_block(int number, std::vector<int> parts, RealPoint at, std::vector<std::u16string> texts) {
  int i = ctl(CC_MACRO);
  rec(float(number), float(parts.size()));
  for (int p : parts) rec(float(p), 0);
  rec(at.x, at.y);
  for (const auto& t : texts) cut_listxy_text(t.c_str());
  ctl(CC_MACRO_END);
  return i;
}

inline std::vector<int> codes(const std::vector<cutl::Element>& e) {
  std::vector<int> c;
  for (const auto& x : e) c.push_back(x.code);
  return c;
}

inline RealPoint at(int i) { return RealPoint{cut_xct(i), cut_yct(i)}; }

// A fresh current order with nparts placements of one part (and, when asked,
// placements of a dummy part after them) and a 3000 x 1500 plate.
inline VexoOrder* make_order(int nparts, int dummies = 0) {
  std::u16string name = u"T1";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  o->addNewUPart();
  o->getUPart(0)->setUPartName(u"P1");
  o->addNewUPart();
  o->getUPart(1)->setUPartName(u"##dummy_hole");
  for (int k = 0; k < nparts + dummies; ++k) {
    o->addNewNPart();
    o->getNPart(k)->setLocin(k < nparts ? 1 : 2);
  }
  RealPoint plate[5] = {{0, 0}, {0, 1500}, {3000, 1500}, {3000, 0}, {0, 0}};
  o->setFrameP(5, plate);
  o->setKodfrm(1);
  return o;
}

}  // namespace cuttest
