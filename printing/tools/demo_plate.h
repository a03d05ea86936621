// The nested plate the printing demo programs start from: an order DEMO1 on
// a 2500 x 1250 plate of S355, 12 mm, with flanges, brackets and gussets
// placed and cut.
#pragma once
#include <cmath>
#include <initializer_list>
#include <string>

#include "basekit.h"
#include "orddefaults.h"
#include "order.h"
#include "ordflat.h"

namespace demo {

inline PartInternal* contour(std::initializer_list<RealPoint> pts) {
  auto* c = new PartInternal;
  for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
  return c;
}

// A polygon of a circle for the outline of a round part.
inline PartInternal* circle_poly(float cx, float cy, float r) {
  auto* c = new PartInternal;
  for (int i = 0; i <= 36; ++i) {
    float a = float(i) * 6.2831853f / 36;
    c->AddXY(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return c;
}

inline void make_plate() {
  std::u16string name = u"DEMO1";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {2500, 0}, {2500, 1250}, {0, 1250}, {0, 0}};
  o->setFrameP(5, plate);
  o->setOrderThickness(12);
  o->setOrderMaterial(u"S355");
  // A flange: a disc of radius 200 with a hole of radius 80.
  auto* flange = new UPart;
  flange->setUPartName(u"flange");
  flange->addInternal(contour({{400, 200}, {FLARC, 1}, {200, 0}, {200, 200}, {400, 200}}), circle_poly(200, 200, 200));
  flange->addInternal(contour({{280, 200}, {FLARC, 1}, {80, 0}, {200, 200}, {280, 200}}), circle_poly(200, 200, 80));
  o->addUPart(flange);
  // A bracket: an L of 500 x 300 with a rounded outer corner.
  auto* bracket = new UPart;
  bracket->setUPartName(u"bracket");
  bracket->addInternal(contour({{0, 0}, {450, 0}, {FLARC, 0}, {50, 1}, {450, 50}, {500, 50}, {500, 120},
                                {120, 120}, {120, 300}, {0, 300}, {0, 0}}),
                       contour({{0, 0}, {500, 0}, {500, 120}, {120, 120}, {120, 300}, {0, 300}, {0, 0}}));
  o->addUPart(bracket);
  // A gusset: a right triangle.
  auto* gusset = new UPart;
  gusset->setUPartName(u"gusset");
  gusset->addInternal(contour({{0, 0}, {350, 0}, {0, 350}, {0, 0}}), contour({{0, 0}, {350, 0}, {0, 350}, {0, 0}}));
  o->addUPart(gusset);
  ord_set_radpa(0, 400);
  ord_set_radpa(1, 600);
  ord_set_radpa(2, 500);
  struct P {
    int part;
    float x, y, a;
  } at[] = {{1, 40, 40, 0},     {1, 480, 40, 0},    {1, 920, 40, 0},  {1, 1360, 40, 0},  {2, 1800, 40, 0},
            {2, 1800, 400, 0},  {3, 60, 500, 0},    {3, 480, 900, 3.14159265f}, {3, 500, 500, 0},
            {1, 900, 480, 0},   {2, 1340, 500, 0},  {2, 1300, 850, 0}, {3, 2100, 800, 0}};
  for (const P& p : at) {
    auto* np = new NPart;
    np->setLocin(p.part);
    np->setIn(p.x, p.y);
    np->setAngin(p.a);
    np->setKutnum(1);
    o->addNPart(np);
  }
  ord_setComment(u"shift 2, plate 1 of 1");
  std::u16string date(ss_get_date()), time(ss_get_time());
  ord_setDateTime(date.substr(0, 8).c_str(), time.substr(0, 8).c_str());
  set_order_changed(0);
}

}  // namespace demo
