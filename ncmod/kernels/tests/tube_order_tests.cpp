// The tube order: one plate standing for the unrolled tube and one unique
// part "Tube"; the machine options of the tube's own order survive a rebuild.
#include <gtest/gtest.h>

#include "basekit.h"
#include "cut_builders.h"
#include "order.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "outlines.h"
#include "prefkit.h"
#include "tubeorder.h"
#include "tubesmod.h"

namespace {

tubes::Tube tube(const char16_t* name, std::vector<double> stations) {
  tubes::Tube t;
  t.name = name;
  t.stations = std::move(stations);
  return t;
}

class TubeOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    order_free();
    user_defaults();
    ASSERT_TRUE(bk_init_workspace());
    nc_set_tube_machine(u"  GCODE ");
    orders_ = get_config_path(VXF_ORDERS);
  }
  void TearDown() override {
    tubes::uninstall();
    order_free();
    put_config_path(VXF_ORDERS, orders_.c_str());  // as the NC module's exit does
  }
  std::u16string orders_;
  static std::u16string order_name() {
    wchar16 b[260] = {0};
    get_order_name(b);
    return b;
  }
};

TEST_F(TubeOrder, PlateOutlineFrameAndUniquePart) {
  tubes::install({tube(u"T1", {0, 400, 1250})});
  const std::u16string orders = get_config_path(VXF_ORDERS) ? get_config_path(VXF_ORDERS) : u"";
  ASSERT_EQ(n_tube_order(u"T1"), 0);
  ASSERT_NE(getCurOrder(), nullptr);
  EXPECT_EQ(order_name(), u"T1");
  // No "TUBE" order in the Tubes folder: the tube order gets the defaults,
  // and the Orders folder stays at the Tubes folder until the NC module is
  // left, so that the tube order is never written among the plate orders.
  EXPECT_NE(std::u16string(get_config_path(VXF_ORDERS)), orders);
  EXPECT_EQ(std::u16string(get_config_path(VXF_ORDERS)), std::u16string(get_config_path(VXF_TUBES)));
  put_config_path(VXF_ORDERS, orders.c_str());
  float fx = 0, fy = 0;
  ord_get_frame(&fx, &fy);
  EXPECT_FLOAT_EQ(fx, 1250);
  // The store sizes the frame from the outline: the plate's width and height.
  EXPECT_FLOAT_EQ(fy, 1371.6053f);
  EXPECT_EQ(ord_inq_kodfrm(), 1);
  RealPoint pts[8];
  int n = 0;
  float xmin, ymin, xmax, ymax;
  ord_getoplP(pts, &n, &xmin, &ymin, &xmax, &ymax);
  ASSERT_EQ(n, 5);
  EXPECT_FLOAT_EQ(ymin, -ymax) << "centred on y = 0";
  const RealPoint want[5] = {{0, -685.8027f}, {0, 685.8027f}, {1250, 685.8027f}, {1250, -685.8027f},
                             {0, -685.8027f}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(pts[i].x, want[i].x, 1e-3) << i;
    EXPECT_NEAR(pts[i].y, want[i].y, 1e-3) << i;
  }
  float area = 0;
  ord_get_plate_area(&area);
  EXPECT_NEAR(area, 1250 * 1371.6054f, 1);
  wchar16 mac[80] = {0};
  ord_inq_macnam(mac);
  EXPECT_EQ(std::u16string(mac), u"GCODE") << "the post combo's text, trimmed";
  ASSERT_EQ(ord_inq_npart(), 1);
  UPart* p = getCurOrder()->getUPart(0);
  EXPECT_EQ(p->getUPartName(), u"Tube");
  EXPECT_EQ(p->getUPartModel(), u"*");
  EXPECT_EQ(p->getUPartNumUps(), 1);
  EXPECT_EQ(p->getUPartNumInOrder(), 1);
  const int cats[4] = {103, 100, 101, 102}, fmts[4] = {-1, 12, -1, 20};
  const char16_t* vals[4] = {u"*", u"0", u"*", u"0"};
  for (int k = 0; k < 4; ++k) {
    VexoAttribute* a = p->getUPartAttr(k);
    ASSERT_NE(a, nullptr) << k;
    EXPECT_EQ(a->getAttrCategory(), cats[k]);
    EXPECT_EQ(a->getAttrFormat(), fmts[k]);
    EXPECT_EQ(a->getAttrValue(), vals[k]);
  }
}

TEST_F(TubeOrder, TheTubesOwnOrderKeepsItsMachineOptions) {
  tubes::install({tube(u"T1", {0, 800})});
  ASSERT_EQ(n_tube_order(u"T1"), 0);
  ord_set_mac_opt(1, 3, 2, 1, 1, u"GCODE", 2);
  ASSERT_EQ(n_tube_order(u"T1"), 0);
  int f, e, m, c, s, d;
  ord_get_mac_opt(&f, &e, &m, &c, &s, &d);
  EXPECT_EQ(f, 1);
  EXPECT_EQ(e, 3);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(d, 2);
  float fx = 0, fy = 0;
  ord_get_frame(&fx, &fy);
  EXPECT_FLOAT_EQ(fx, 800);
}

TEST_F(TubeOrder, UnknownTubeOrNoSectionsAnswerMinusOne) {
  tubes::install({tube(u"T1", {}), tube(u"T2", {0, 100})});
  EXPECT_EQ(n_tube_order(u"NONE"), -1);
  EXPECT_EQ(n_tube_order(u"T1"), -1);
  tubes::uninstall();
  EXPECT_EQ(n_tube_order(u"T2"), -1) << "no Tubes module";
}

TEST_F(TubeOrder, AChangedPlateOrderIsWrittenBeforeTheTubeTakesItsPlace) {
  tubes::install({tube(u"T1", {0, 500})});
  wchar16 path[VX_MAX_PATH] = {0};
  std::u16string plate = u"PLATE7";
  order_init(plate.data());
  getCurOrder()->addNewUPart();
  getCurOrder()->getUPart(0)->setUPartName(u"P1");
  const RealPoint box[5] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
  ord_setopl_p(box, 5);
  set_order_changed(1);
  ASSERT_EQ(n_tube_order(u"T1"), 0);
  EXPECT_EQ(order_name(), u"T1");
  put_config_path(VXF_ORDERS, orders_.c_str());
  EXPECT_EQ(get_global_name(u"PLATE7.ORD", VXF_ORDERS, path), 1) << "the changed plate order was saved";
}

}  // namespace
