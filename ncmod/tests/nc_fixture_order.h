// A cut fixture order that survives being written and read back: a
// 3000 x 1500 plate with one bracket (100 x 80 with a round hole) placed at
// (10, 10), cut by the NC writer tests' rectangle-and-hole cutting list.
#pragma once
#include <string>

#include "nc_test_util.h"
#include "ordflat.h"
#include "ordlife.h"
#include "orddefaults.h"

namespace ncfix {

inline PartInternal* contour(std::initializer_list<RealPoint> pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

// Makes the order current; with cut false its cutting list stays empty.
inline void make_order(const std::u16string& name, const std::u16string& machine, bool cut = true) {
  std::u16string n = name;
  order_init(n.data());
  VexoOrder* o = getCurOrder();
  auto* p = new UPart;
  p->setUPartName(u"BRACKET");
  p->setUPartNumInOrder(1);
  p->addInternal(contour({{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}}),
                 contour({{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}}));
  auto hole = [] {
    return contour({{50, 30}, {FLARC, 0}, {10, 1}, {40, 30}, {30, 30}, {FLARC, 0}, {10, 1}, {40, 30}, {50, 30}});
  };
  p->addInternal(hole(), hole());
  o->addUPart(p);
  auto* np = new NPart;
  np->setLocin(1);
  np->setIn(10, 10);
  np->setKutnum(cut ? 1 : 0);
  o->addNPart(np);
  RealPoint plate[5] = {{0, 0}, {0, 1500}, {3000, 1500}, {3000, 0}, {0, 0}};
  o->setFrameP(5, plate);
  o->setKodfrm(1);
  o->setFrm(3000, 1500);
  if (cut) nctest::fixture_rect_hole();
  ord_set_mac_opt(0, 0, 1, 0, 0, machine.c_str(), 0);
}

// Writes the current order into the Orders folder and frees it; 1 written.
inline int write_and_free() {
  set_order_changed(1);
  int r = wrorder(0, 2106);
  order_free();
  return r;
}

}  // namespace ncfix
