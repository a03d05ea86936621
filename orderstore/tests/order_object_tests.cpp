// The order object: defaults, plate outline, check sum, deletions and the
// renumbering of placements, the start point and the order summary.
#include <cmath>

#include "order_test_util.h"
#include "pending_calls.h"

using namespace ordtest;

namespace {

// Placements described as (locin, intin) pairs.
std::vector<std::pair<int, int>> placements(const VexoOrder& o) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < o.getNParts(); ++i) v.push_back({o.getNPartLocin(i), o.getNPartIntin(i)});
  return v;
}

using Pairs = std::vector<std::pair<int, int>>;

// Every placement comes after the placement it lies in.
bool containers_first(const VexoOrder& o) {
  for (int i = 0; i < o.getNParts(); ++i)
    if (o.getNPartIntin(i) > i) return false;
  return true;
}

// The full record of a part with one square contour.
std::u16string join_record() {
  return u"P1\r\nM1\r\n1\t2\t3\t4\t\n1\t2\t3\t4\r\n5\t6\r\n0\t0\t0\r\n0\r\n1\r\n5\r\n0\t0\r\n"
         u"10\t0\r\n10\t10\r\n0\t10\r\n0\t0\r\n0\r\n";
}

}  // namespace

class OrderObjectTest : public OrderTest {};

TEST_F(OrderObjectTest, NewOrderDefaults) {
  set_UserReal(42, 3.5f);
  set_UserReal(41, 7.0f);
  set_UserReal(105, 1.25f);
  set_UserInt(15, 1), set_UserInt(22, 2), set_UserInt(16, 3), set_UserInt(49, 4), set_UserInt(14, 5);
  VexoOrder o;
  EXPECT_EQ(o.getKodfrm(), -1);
  EXPECT_EQ(o.getNesplt(), 1);
  EXPECT_EQ(o.getNheads(), 1);
  int a, b;
  o.getKc(&a, &b);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(o.getMafram(), -1);
  EXPECT_EQ(o.getKutpar(), 1);
  EXPECT_EQ(o.getMacnam(), u"macnam");
  EXPECT_EQ(o.getNamfrm(), u" ");
  EXPECT_EQ(o.getComment(), u" ");
  std::u16string d, t;
  o.getDateTime(d, t);
  EXPECT_EQ(d, u"LEDATEaa");
  EXPECT_EQ(t, u"LETIMEaa");
  ASSERT_EQ(o.getOrderAttrCount(), 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(o.getOrderAttr(k)->getAttrValue(), u"*");
  EXPECT_EQ(o.getOrderAttr(2)->getAttrName(), getUserOrderAttr(2)->getAttrName());
  float f[3];
  int n[7];
  o.get_order_au_pars(f, n);
  EXPECT_EQ((std::vector<float>{f[0], f[1], f[2]}), (std::vector<float>{3.5f, 7.0f, 1.25f}));
  EXPECT_EQ((std::vector<int>(n, n + 7)), (std::vector<int>{1, 2, 0, 3, 4, 5, 0}));
  EXPECT_EQ(o.getAutoEntryOffset(), 7.0f);
}

TEST_F(OrderObjectTest, PlateOutlineAndFrame) {
  VexoOrder o;
  const float x[4] = {0, 3000, 3000, 0}, y[4] = {0, 0, 1500, 1500};
  o.setFrame(4, x, y);
  float fx, fy;
  o.getFrm(&fx, &fy);
  EXPECT_EQ(fx, 3000);
  EXPECT_EQ(fy, 1500);
  EXPECT_EQ(o.getAreplt(), 4500000);
  o.setFrame(0, x, y);
  o.getFrm(&fx, &fy);
  EXPECT_EQ(fx, 0);
  EXPECT_EQ(fy, 0);
  EXPECT_EQ(o.getNopl(), 0);
  EXPECT_EQ(o.getFrame(), nullptr);

  o.setNFrame(3, x, y);
  o.setNplt(4);  // grows, keeping the points
  ASSERT_EQ(o.getNplt(), 4);
  EXPECT_EQ(o.getNFrame()[2].y, 1500);
  EXPECT_EQ(o.getNFrame()[3].x, 0);
  o.setNplt(0);
  EXPECT_EQ(o.getNFrame(), nullptr);

  const RealPoint drv[3] = {{1, 1}, {2, 2}, {1, 1}};
  o.setDrv(drv, 3);
  int n = 0;
  EXPECT_EQ(o.getDrv(n)[1].x, 2);
  EXPECT_EQ(n, 3);
  o.setDrv(nullptr, 0);
  EXPECT_EQ(o.getDrv(n), nullptr);
  EXPECT_EQ(n, 0);
}

TEST_F(OrderObjectTest, CheckSumOfTheCuttingList) {
  VexoOrder* o = new_order();
  ini_cutlst(0, 0, 0);
  cut_listxy(45000, 10);
  cut_listxy(45000.5f, 20);
  // A text block does not count.
  cut_listxy(CUT23, 3);
  cut_listxy(99999, 99999);
  cut_listxy(CUT23, 4);
  o->n_moment();
  float sx, sy;
  int n;
  o->getCheckSum(&sx, &sy, &n);
  EXPECT_FLOAT_EQ(sx, 0.5f);  // 90000.5 wraps at 90000
  EXPECT_FLOAT_EQ(sy, 30);
  EXPECT_EQ(n, cut_inq_npct());
  std::u16string d, t;
  o->getDateTime(d, t);
  EXPECT_EQ(d, std::u16string(ss_get_date()).substr(0, 8));
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN2", 0)).size(), 17u);

  // A change below 0.1 with the same count keeps the stamp.
  o->setDateTime(u"OLD", u"OLDT");
  cut_cxyct(8, 0, 45000.05f);
  o->n_moment();
  o->getDateTime(d, t);
  EXPECT_EQ(d, u"OLD");
  // Another count restamps.
  cut_listxy(1, 1);
  o->n_moment();
  o->getDateTime(d, t);
  EXPECT_NE(d, u"OLD");
}

TEST_F(OrderObjectTest, DeletingAPartTakesItsPlacementsAndMembers) {
  VexoOrder* o = new_order();
  for (auto n : {u"A", u"B", u"C"}) o->addUPart(part(n));
  o->addNPart(placement(1));
  o->addNPart(placement(2, 0, 1));  // lies in the placement of A
  o->addNPart(placement(3));
  o->addNPart(placement(0, 1));  // a group
  auto* g = new UGroup;
  for (int k : {1, 3}) {
    auto* m = new OUnion;
    m->setUpNumber(k);
    g->addPart(m);
  }
  o->addUGroup(g);
  EXPECT_EQ(o->deleteUPart(0), 2);
  EXPECT_EQ(o->getUPartName(0), u"B");
  // Without the part's placement the others name B and C again; B no longer
  // lies in anything.
  EXPECT_EQ(placements(*o), (Pairs{{1, 0}, {2, 0}, {0, 0}}));
  ASSERT_EQ(g->getNPartsInGroup(), 1);
  EXPECT_EQ(g->getPartInGroup(0)->getUpNumber(), 2);
  EXPECT_EQ(o->deleteUPart(2), 2);
  EXPECT_EQ(o->deleteUPart(-1), 2);
  EXPECT_EQ(o->getUPartNumber(u"C"), 1);
  EXPECT_EQ(o->getUPartNumber(u"A"), -1);
}

TEST_F(OrderObjectTest, DeletingAGroupLeavesNoPlacementOnTheNextGroup) {
  VexoOrder* o = new_order();
  for (int k = 0; k < 3; ++k) o->addNewUGroup();
  for (int k : {1, 2, 3, 0}) o->addNPart(placement(k ? 0 : 1, k));
  EXPECT_EQ(o->deleteUGroup(1), 2);
  std::vector<int> locgin;
  for (int i = 0; i < o->getNParts(); ++i) locgin.push_back(o->getNPartLocgin(i));
  EXPECT_EQ(locgin, (std::vector<int>{1, 0, 2, 0}));
  EXPECT_EQ(o->deleteUGroup(5), 2);
  o->deleteUGroup(0);
  EXPECT_EQ(o->deleteUGroup(0), 0);
  EXPECT_EQ(o->getNPartLocgin(2), 0);
  EXPECT_EQ(o->deleteUGroup(0), 0);
}

TEST_F(OrderObjectTest, TakingPlacementsOut) {
  struct Case {
    const char* what;
    Pairs before;
    int ndrive, nsolid;
    int mode, i;
    Pairs after;
    int ndrive_after, nsolid_after, inpdrv_after;
  };
  const Case cases[] = {
      {"third lies in the first", {{1, 0}, {2, 0}, {3, 1}}, 0, 0, 0, 0, {{2, 0}, {3, 0}}, 0, 0, 0},
      {"contents go to the container's container", {{1, 0}, {2, 1}, {3, 2}}, 0, 0, 0, 1, {{1, 0}, {3, 1}}, 0, 0, 0},
      {"later numbers drop", {{1, 0}, {2, 0}, {3, 2}, {4, 3}}, 3, 4, 0, 0, {{2, 0}, {3, 1}, {4, 2}}, 2, 3, 1},
      {"driven part removed", {{1, 0}, {2, 0}}, 1, 1, 0, 0, {{2, 0}}, 0, 0, 0},
      {"last one leaves an empty nest", {{1, 0}}, 1, 1, 0, 0, {}, 0, 0, 0},
      {"moved to the end", {{1, 0}, {2, 1}, {3, 0}}, 1, 0, 1, 0, {{2, 3}, {3, 0}, {1, 0}}, 3, 0, 0},
      {"out of range", {{1, 0}}, 0, 0, 0, 4, {{1, 0}}, 0, 0, 0},
      // The last one taken out: an earlier placement in its hole goes to its
      // container, a host number past it drops, and one hosting nothing
      // leaves the others' hosts as they are.
      {"last one hosts an earlier one", {{1, 0}, {2, 3}, {3, 1}}, 0, 0, 0, 2, {{1, 0}, {2, 1}}, 0, 0, 0},
      {"host number past the last", {{1, 0}, {2, 5}, {3, 0}}, 0, 0, 0, 2, {{1, 0}, {2, 4}}, 0, 0, 0},
      {"last one hosts none", {{1, 0}, {2, 1}, {3, 0}}, 2, 3, 0, 2, {{1, 0}, {2, 1}}, 2, 2, 0},
  };
  for (const Case& c : cases) {
    VexoOrder o;
    for (auto [l, in] : c.before) o.addNPart(placement(l, 0, in));
    o.setNdrive(c.ndrive);
    o.setNsolid(c.nsolid);
    o.linest(c.mode, c.i);
    EXPECT_EQ(placements(o), c.after) << c.what;
    EXPECT_EQ(o.getNdrive(), c.ndrive_after) << c.what;
    EXPECT_EQ(o.getNsolid(), c.nsolid_after) << c.what;
    EXPECT_EQ(o.getInpdrv(), c.inpdrv_after) << c.what;
  }
  // Every field moves with its placement, the bevel flag too.
  VexoOrder o;
  for (int k = 1; k <= 3; ++k) {
    NPart* p = placement(k);
    p->setBevel(k == 2);
    p->setAngin(0.25f * k);
    o.addNPart(p);
  }
  o.linest(0, 0);
  EXPECT_EQ(o.getNPart(0)->getBevel(), 1);
  EXPECT_EQ(o.getNPart(1)->getBevel(), 0);
  EXPECT_EQ(o.getNPartAngin(0), 0.5f);
}

TEST_F(OrderObjectTest, TakingPlacementsOutRenumbersTheCuttingList) {
  VexoOrder* o = new_order();
  for (int k = 1; k <= 3; ++k) o->addNPart(placement(k));
  ini_cutlst(0, 0, 0);
  const int section = cut_inq_npct();
  cut_listxy(CUT23, 5);  // the outer contour of placement 3
  cut_listxy(3, 0);
  cut_listxy(1, 1);
  cut_listxy(10, 10);
  o->linest(0, 0);
  EXPECT_EQ(cut_xct(section + 1), 2);
  o->linest(1, 1);  // moved to the end, still the last
  EXPECT_EQ(cut_xct(section + 1), 2);
  o->linest(1, 0);
  EXPECT_EQ(cut_xct(section + 1), 1);
  EXPECT_EQ(o->getNPartLocin(0), 3);
}

TEST_F(OrderObjectTest, ContainersComeFirst) {
  struct Case {
    const char* what;
    Pairs before;
    Pairs after;
  };
  const Case cases[] = {
      {"already in order", {{1, 0}, {2, 1}}, {{1, 0}, {2, 1}}},
      {"content before its container", {{1, 2}, {2, 0}, {3, 0}}, {{2, 0}, {3, 0}, {1, 1}}},
      {"chain of three", {{1, 2}, {2, 3}, {3, 0}}, {{3, 0}, {2, 1}, {1, 2}}},
      {"circle of two ends", {{1, 2}, {2, 1}}, {}},
      {"circle of three ends", {{1, 2}, {2, 3}, {3, 1}}, {}},
      {"circle behind a good one", {{1, 0}, {2, 3}, {3, 2}}, {}},
      {"container that does not exist", {{1, 9}, {2, 0}}, {{2, 0}, {1, 8}}},
  };
  for (const Case& c : cases) {
    VexoOrder* o = new_order();
    ini_cutlst(0, 0, 0);
    for (auto [l, in] : c.before) o->addNPart(placement(l, 0, in));
    o->setDateTime(u"KEEP", u"KEEPT");
    o->reline(0);
    // A circle of containers is broken somewhere; the walk ends.
    if (c.after.empty())
      EXPECT_TRUE(containers_first(*o)) << c.what;
    else
      EXPECT_EQ(placements(*o), c.after) << c.what;
    EXPECT_EQ(o->getNParts(), int(c.before.size())) << c.what;
    std::u16string d, t;
    o->getDateTime(d, t);
    EXPECT_EQ(d, u"KEEP") << c.what;
  }
  // A move updates the check sum but keeps the stamp.
  VexoOrder* o = new_order();
  ini_cutlst(0, 0, 0);
  cut_listxy(5, 5);
  o->addNPart(placement(1, 0, 2));
  o->addNPart(placement(2));
  o->reline(0);
  float sx, sy;
  int n;
  o->getCheckSum(&sx, &sy, &n);
  EXPECT_EQ(n, 9);
}

TEST_F(OrderObjectTest, StartCorner) {
  struct Case {
    int setting;
    float x, y;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 1500}, {2, 3000, 1500}, {3, 3000, 0}, {4, -7, -7}};
  for (int kodfrm : {1, -1}) {
    for (const Case& c : cases) {
      VexoOrder* o = new_order();
      o->setKodfrm(kodfrm);
      set_UserInt(3, c.setting);
      float x = -7, y = -7;
      o->get_startp(&x, &y);
      EXPECT_EQ(x, c.x) << c.setting;
      EXPECT_EQ(y, c.y) << c.setting;
    }
  }
  // A plate of two points is taken by its extents, not read past its end.
  VexoOrder* o = new_order();
  const RealPoint two[2] = {{0, 0}, {100, 50}};
  o->setFrameP(2, two);
  o->setKodfrm(0);
  set_UserInt(3, 2);
  float x = 0, y = 0;
  o->get_startp(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  ini_cutlst(1, 1, 0);
  o->set_startp(0, two, 1);
  EXPECT_EQ(cut_get_ct_list()[0].x, 0);
}

TEST_F(OrderObjectTest, StartPointFollowsANewPlate) {
  VexoOrder* o = new_order();
  const RealPoint next[5] = {{0, 0}, {2500, 0}, {2500, 1250}, {0, 1250}, {0, 0}};
  ini_cutlst(3000, 0, 0);
  cut_listxy(10, 10);  // nine records: a cut exists
  o->defineStartPoint(1, next, 5);
  EXPECT_EQ(cut_get_ct_list()[0].x, 2500);
  EXPECT_EQ(cut_get_ct_list()[0].y, 0);
  // Without a cut the start corner setting decides.
  set_UserInt(3, 1);
  ini_cutlst(3000, 0, 0);
  o->defineStartPoint(1, next, 5);
  EXPECT_EQ(cut_get_ct_list()[0].x, 0);
  EXPECT_EQ(cut_get_ct_list()[0].y, 1250);
  // A start that is no corner stays.
  ini_cutlst(1200, 700, 0);
  cut_listxy(10, 10);
  o->defineStartPoint(1, next, 5);
  EXPECT_EQ(cut_get_ct_list()[0].x, 1200);
}

TEST_F(OrderObjectTest, PublishedJobValues) {
  VexoOrder* o = new_order(u"JOB 1");
  o->setOrderMaterial(u"S235 JR");
  o->setOrderThickness(12.5f);
  o->setMacnam(u"PLASMA-2");
  o->setMac_type(u"ESSI");
  o->setNamfrm(u"LARGE PLATE FORMAT");
  o->setDateTime(u"16/12/26", u"09:45:00");
  o->setInfo(0);
  EXPECT_EQ(std::u16string(utl_get_ai_Gen(2)), u"JOB 1");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN1", 0)), u"JOB 1");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN2", 0)), u" 16/ 12  26 09:45");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN3", 0)), u"S235 JR");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN4", 0)), u"LARGE PLATE ");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN5", 0)), u"PLASMA-2");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN6", 0)), u"ESSI");
  double v = 0;
  ASSERT_EQ(GET_VAL_INFO("GEN14", 0, &v), 0);
  EXPECT_EQ(v, 12.5);
  ASSERT_EQ(GET_VAL_INFO("GEN15", 0, &v), 0);
  EXPECT_EQ(v, 3000);
}

TEST_F(OrderObjectTest, AttributeValuesOfAllParts) {
  VexoOrder* o = new_order();
  const std::u16string name = getUserPartAttr(1)->getAttrName();  // a date attribute
  setUserDateFormat(2);
  for (auto v : {u"16/12/2026", u"01/02/2027", u"16/12/2026"}) {
    UPart* p = part(u"P");
    p->setUPartAttr(1, new VexoAttribute(name, v, 100, 0));
    o->addUPart(p);
  }
  AttrValueArray values;
  EXPECT_EQ(o->getAllUPartAttrValues(1, &values), 2);
  EXPECT_EQ(values, (AttrValueArray{u"2026-12-16", u"2027-02-01"}));
  // The parts now hold their dates in the user's format.
  EXPECT_EQ(o->getUPartAttr(2, 1)->getAttrFormat(), 2);
  EXPECT_EQ(o->getAllUPartAttrValues(getUserPartAttrCount(), &values), 0);
  EXPECT_EQ(o->getAllUPartAttrValues(0, nullptr), 0);
}

class OrderSummaryTest : public OrderTest {
 protected:
  // Line 1 to 8 of an order file.
  static std::u16string head(const char16_t* version) {
    return std::u16string(version) + u"\r\n0\r\n01/01/26\r\n10:00:00\r\nLEDATEaa\r\nLETIMEaa\r\nS355\r\n8\r\n";
  }
};

TEST_F(OrderSummaryTest, ReadsTheHeadOfAnOrderFile) {
  std::u16string t = head(u"20080601");
  t += u"ESSI\r\nOrder_Attributes\r\n1\r\n101\t-1\r\nProject\r\nBRIDGE\r\nPlate Info\r\n";
  t += u"2\t-1\t2e21\r\nSTD\r\n3000\t1500\t4500000\t61.5\r\n";
  t += u"Unique_Parts\r\n1\r\nFLANGE\r\nM1\r\n1\t4\t0\t1\r\n96.5\t40\r\n0\r\n";
  t += u"Nested_Parts\r\n2\r\n1\t0\r\n0\t1\r\n*********** End of Summary ****************\r\n\r\n";
  put_text("SUM.ORD", t);
  infOrder s;
  s.setNamord(u"SUM");
  ASSERT_EQ(s.Read(path_of("SUM.ORD").c_str(), APP_ORDER), 0);
  EXPECT_EQ(s.getOrderMaterial(), u"S355");
  EXPECT_EQ(s.getOrderThickness(), 8);
  EXPECT_EQ(s.getMac_type(), u"ESSI");
  EXPECT_EQ(s.getOrderAttr(0)->getAttrValue(), u"BRIDGE");
  EXPECT_EQ(s.getOrderAttrCount(), 4);
  EXPECT_EQ(s.getNesplt(), 2);
  EXPECT_EQ(s.getDiscut(), 100);  // a cut distance above 1e20
  std::u16string fmt;
  float x, y;
  EXPECT_EQ(s.getPlateInfo(&fmt, &x, &y), 1);  // a plate with a size is an outline
  EXPECT_EQ(fmt, u"STD");
  EXPECT_EQ(x, 3000);
  EXPECT_EQ(s.getNestUtil(), 61.5f);
  ASSERT_EQ(s.getUParts(), 1);
  EXPECT_EQ(s.getUPartName(0), u"FLANGE");
  EXPECT_EQ(s.getUPartNumInOrder(0), 4);
  EXPECT_EQ(s.getUPart(0)->getArea(), 96.5f);
  EXPECT_EQ(s.getNParts(), 2);
  EXPECT_EQ(s.getNPartLocgin(1), 1);
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN3", 0)), u"S355");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN1", 0)), u"SUM");

  // Damaged heads are refused; a missing file does not open.
  put_text("BAD.ORD", head(u"20080601") + u"ESSI\r\nOrder_Attributes\r\n-3\r\n");
  infOrder bad;
  EXPECT_EQ(bad.Read(path_of("BAD.ORD").c_str(), APP_ORDER), 1);
  EXPECT_EQ(bad.Read(path_of("NONE.ORD").c_str(), APP_ORDER), -1);
}

TEST_F(OrderSummaryTest, OlderFilesAreReadFromTheirBody) {
  std::u16string t = head(u"20030818");
  for (int b = 1; b <= 13; ++b) t += u"0\t0\r\n";
  t += u"2\r\n0\t0\r\n1\t1\r\n";   // B14 plate outline
  t += u"0\t1\r\n5\t5\r\n";        // B15 frame
  t += u"0\t0\r\n0\t0\r\n";        // B16, B17
  t += u"0\r\n0\t0\r\n0\t0\r\n";   // B18 to B20
  t += u"OLDTYPE\r\n";             // B21
  for (int b = 0; b < 13; ++b) t += u"0\r\n";
  t += u"BURNY\r\n";               // B28
  for (int b = 0; b < 9; ++b) t += u"0\r\n";
  t += u"0\r\nUnique_Parts\r\n1\r\n";
  t += join_record();
  t += u"Nested_Parts\r\n1\r\n1\t0\t0\r\n2\t0\t0\r\n0\t0\t0\r\n0\t10\t10\r\n";
  put_text("OLD.ORD", t);
  utl_clear_ai();
  infOrder s;
  ASSERT_EQ(s.Read(path_of("OLD.ORD").c_str(), APP_ORDER), 0);
  EXPECT_EQ(s.getMac_type(), u"OLDTYPE");
  EXPECT_EQ(s.getMacnam(), u"BURNY");
  ASSERT_EQ(s.getUParts(), 1);
  EXPECT_EQ(s.getUPartName(0), u"P1");
  ASSERT_EQ(s.getNParts(), 1);
  EXPECT_EQ(s.getNPartLocin(0), 1);
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN3", 0)), u"");  // nothing published
}
