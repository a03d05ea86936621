// Utilisation, extents, nest check sums, the part filter, the order geometry
// and the nest drawn into the current geometry.
#include <cmath>
#include <cstring>

#include "order_test_util.h"
#include "ordfigures.h"
#include "outlines.h"
#include "shapestore.h"

namespace {

using ordtest::OrderTest;

class Figures : public OrderTest {
 protected:
  VexoOrder* plate_1000x500() {
    VexoOrder* o = new_order();
    n_boxplt(1000, 500, nullptr, 1);
    const float x[5] = {0, 0, 1000, 1000, 0}, y[5] = {0, 500, 500, 0, 0};
    ord_build_plate(x, y, 5);
    return o;
  }
  static UPart* sized(const std::u16string& name, float area, int ordered) {
    UPart* p = part(name, std::sqrt(area));
    p->setUPartArea(area);
    p->setUPartNumInOrder(ordered);
    return p;
  }
};

TEST_F(Figures, OrderAndNestUtilisation) {
  VexoOrder* o = plate_1000x500();
  o->addUPart(sized(u"P", 10000, 5));
  float u = -1;
  order_util(&u);
  EXPECT_NEAR(u, 10, 1e-4);
  // A placeholder takes its area off the plate.
  o->addUPart(sized(u"##dummy_hole", 50000, 1));
  n_utilit(APP_ORDER, &u);
  EXPECT_NEAR(u, 100.0 / 9, 1e-3);

  // The nest: two placements of P, one of the placeholder, one group of P.
  for (int locin : {1, 1, 2}) o->addNPart(placement(locin));
  auto* g = new UGroup;
  auto* m = new OUnion;
  m->setUpNumber(1);
  g->addPart(m);
  o->addUGroup(g);
  o->addNPart(placement(0, 1));
  n_utilit(APP_NEST, &u);
  EXPECT_NEAR(u, 30000.0 / 450000 * 100, 1e-3);

  // A plate without area has no utilisation (never a division by zero).
  const RealPoint flat[3] = {{0, 0}, {100, 0}, {0, 0}};
  o->setFrameP(3, flat);
  order_util(&u);
  EXPECT_EQ(u, 0);
  nest_util(&u);
  EXPECT_EQ(u, 0);
  o->setNplt(0);
  n_boxplt(1000, 500, nullptr, 1);
  order_util(&u);
  EXPECT_EQ(u, 0) << "no nested-plate frame";
}

TEST_F(Figures, NestCheckSums) {
  VexoOrder* o = new_order();
  NPart* p = placement(1);
  p->setIn(100, 50);
  p->setAngin(0.5f);
  o->addNPart(p);
  int count = 0, changed = 0;
  float sa = 0, sx = 0, sy = 0;
  ord_chordn(0, &count, &sa, &sx, &sy, &changed);
  EXPECT_EQ(count, 1);
  EXPECT_FLOAT_EQ(sx, 100);
  EXPECT_FLOAT_EQ(sy, 50);
  EXPECT_FLOAT_EQ(sa, 0.5f);
  EXPECT_EQ(changed, 1);
  ord_chordn(1, &count, &sa, &sx, &sy, &changed);
  EXPECT_EQ(changed, 0);
  o->setNPartIn(0, 100.02f, 50);
  ord_chordn(1, &count, &sa, &sx, &sy, &changed);
  EXPECT_EQ(changed, 1);

  // With the placement driven the stored x sum is one more, so an immediate
  // compare reports a change.
  o->setNdrive(1);
  ord_chordn(0, &count, &sa, &sx, &sy, &changed);
  EXPECT_FLOAT_EQ(sx, 101.02f);
  ord_chordn(1, &count, &sa, &sx, &sy, &changed);
  EXPECT_EQ(changed, 1);
  order_free();
  changed = 5;
  ord_chordn(1, &count, &sa, &sx, &sy, &changed);
  EXPECT_EQ(changed, 0) << "no order";
}

TEST_F(Figures, PartExtents) {
  VexoOrder* o = new_order();
  auto* p = new UPart;
  p->setUPartName(u"P");
  auto rect = [] { return ordtest::contour({{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}); };
  p->addInternal(rect(), rect());
  o->addUPart(p);
  float b[4] = {0, 0, 0, 0};
  struct Case {
    int mode, widen;
    float margin;
  } cases[] = {{0, 0, 0}, {0, 1, 10}, {2, 1, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(ord_lim(APP_NEST, 0, &b[0], &b[1], &b[2], &b[3], c.mode, c.widen), 0);
    EXPECT_FLOAT_EQ(b[0], -c.margin);
    EXPECT_FLOAT_EQ(b[1], -c.margin);
    EXPECT_FLOAT_EQ(b[2], 200 + c.margin);
    EXPECT_FLOAT_EQ(b[3], 100 + c.margin);
  }
  // Items of the part widen the box: a mark path and a little hole (its
  // radius is its first value) that reach out of the outline.
  auto* mark = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
  mark->intgm = GK_MARK;
  mark->kodgm = 1;
  mark->npts = 2;
  mark->pts = static_cast<float*>(utl_malloc(4 * sizeof(float)));
  const float line[4] = {-30, 50, 0, 50};
  std::memcpy(mark->pts, line, sizeof line);
  p->addGeo(mark);
  p->addGeo(ordtest::little_hole(5, 200, 100));
  ord_lim(APP_NEST, 0, &b[0], &b[1], &b[2], &b[3], 0, 0);
  EXPECT_FLOAT_EQ(b[0], -30);
  EXPECT_FLOAT_EQ(b[2], 205);
  EXPECT_FLOAT_EQ(b[3], 105);
  b[0] = 77;
  ord_lim(APP_NEST, 3, &b[0], &b[1], &b[2], &b[3], 0, 1);
  EXPECT_EQ(b[0], 77) << "a missing part leaves the outputs as they were";
}

// A part with the key word and drawing number of the default part attributes.
UPart* with_attrs(const std::u16string& name, const std::u16string& keyword, const std::u16string& number,
                  const std::u16string& due) {
  UPart* p = new UPart;
  p->setUPartName(name);
  p->setUPartModel(name + u".mod");
  p->setUPartKeyWord(keyword);
  p->setUPartDrawNumber(number);
  VexoAttribute* d = p->getUPartAttr(1);
  d->setAttrValue(due);
  return p;
}

TEST_F(Figures, PartFilter) {
  VexoOrder* o = new_order();
  o->addUPart(with_attrs(u"A", u"bolt, nut;washer", u"12", u"15/03/2024"));
  o->addUPart(with_attrs(u"B", u"plate", u"40", u"01/01/2025"));
  o->addUPart(with_attrs(u"##dummy_hole", u"nut", u"12", u"15/03/2024"));
  const VexoAttribute key(u"Key Word", u"", 105, -1), num(u"Drawing Number", u"", 102, -1),
      due(u"Due Date", u"", 100, 0), stranger(u"Colour", u"", 105, -1);
  struct Case {
    std::vector<VexoAttribute> filters;
    AttrValueArray lows, highs;
    std::vector<std::u16string> want;
  } cases[] = {
      {{}, {}, {}, {u"A", u"B"}},
      {{key}, {u"n"}, {u"o"}, {u"A"}},          // through the word "nut"
      {{key}, {u"x"}, {u"y"}, {}},
      {{num}, {u"30"}, {u"10"}, {u"A"}},        // bounds in either order
      {{due}, {u"15/03/2024"}, {u"31/12/2024"}, {u"A"}},  // dates, bounds included
      {{num, key}, {u"0", u"p"}, {u"100", u"q"}, {u"B"}},
      {{stranger}, {u"a"}, {u"z"}, {}},         // matches no definition: no part
  };
  for (const Case& c : cases) {
    AttrValueArray names, models;
    EXPECT_EQ(ord_get_filter_detparts(&names, &models, &c.filters, &c.lows, &c.highs), int(c.want.size()));
    EXPECT_EQ(names, c.want);
    if (!c.want.empty()) {
      EXPECT_EQ(models[0], c.want[0] + u".mod");
    }
  }
  order_free();
  AttrValueArray names, models;
  EXPECT_EQ(ord_get_filter_detparts(&names, &models, nullptr, nullptr, nullptr), 0);
}

TEST_F(Figures, OrderGeometryFromTheDrawing) {
  VexoOrder* o = new_order();
  n_geomet_free();
  const float path[8] = {0, 0, 10, 0, 10, 10, 0, 0};
  n_data_geomark1(1, path, 4, -1);  // an order mark
  n_dataln1(0, 0, 5, 5, -1);
  n_data_ord_text1(1, 1, 0, 3, u"ORDER", -1);
  const int deleted = n_data_ord_text1(2, 2, 0, 3, u"GONE", -1);
  n_delent1(deleted, 0);
  stoord();
  ASSERT_EQ(o->getNordgeo(), 2) << "the live order mark and order text";
  EXPECT_EQ(o->getOrdgeo(1)->intgm, GK_ORDTEXT);
  // A copy: the drawing can go, the order keeps its geometry.
  n_geomet_free();
  EXPECT_EQ(std::u16string(o->getOrdgeo(1)->str), u"ORDER");
  // Back into the drawing as the toggles choose, never doubled.
  EXPECT_EQ(n_getctm(0, 0, 1), 1);
  EXPECT_EQ(n_getctm(1, 1, 1), 1) << "the mark; the text is there already";
  EXPECT_EQ(n_getctm(1, 1, 1), 0);
  EXPECT_EQ(npgeo(), 2);
  EXPECT_EQ(n_inq_intgm(0), GK_ORDTEXT);
  n_geomet_free();
  stoord();
  EXPECT_EQ(o->getNordgeo(), 0) << "an empty drawing empties the order geometry";
}

TEST_F(Figures, NestDrawnIntoTheGeometry) {
  VexoOrder* o = new_order();
  n_geomet_free();
  UPart* p = part(u"P", 100);
  p->addGeo(ordtest::little_hole(5, 50, 50));
  o->addUPart(p);
  NPart* np = placement(1);
  np->setIn(1000, 0);
  o->addNPart(np);
  int refused = -1;
  n_ordgeo(0, &refused);
  EXPECT_EQ(refused, 0);
  int arcs = 0;
  for (int i = 0; i < npgeo(); ++i)
    if (n_inq_intgm(i) == GK_ARC) {
      ++arcs;
      float r, cx, cy, sx, sy, ex, ey;
      n_retar(i, &r, &cx, &cy, &sx, &sy, &ex, &ey);
      EXPECT_FLOAT_EQ(cx, 1050) << "the hole about the placed centre";
      EXPECT_FLOAT_EQ(r, 5);
    }
  EXPECT_EQ(arcs, 1);
  EXPECT_GT(npgeo(), 1) << "and the outer contour";

  // Refused with groups: nothing drawn.
  const int before = npgeo();
  o->addUGroup(new UGroup);
  vxtest::host().shown.clear();
  n_ordgeo(0, &refused);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(npgeo(), before);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(1509)));
}

TEST_F(Figures, NestingContoursAnew) {
  VexoOrder* o = new_order();
  auto* p = new UPart;
  p->setUPartName(u"DISC");
  // A full circle of radius 50.
  p->addInternal(ordtest::contour({{50, 0}, {FLARC, 0}, {50, 0}, {0, 0}, {50, 0}}),
                 ordtest::contour({{50, 0}, {0, 50}, {-50, 0}, {0, -50}, {50, 0}}));
  o->addUPart(p);
  EXPECT_EQ(recalc_ior_cut(0.01f), 1);
  const int fine = p->getUPartIor(0)->getInternalSize();
  recalc_ior_cut(1.0f);
  const int coarse = p->getUPartIor(0)->getInternalSize();
  EXPECT_GT(fine, coarse);
  EXPECT_GT(coarse, 5);
  order_free();
  EXPECT_EQ(recalc_ior_cut(1.0f), 0);
}

}  // namespace
