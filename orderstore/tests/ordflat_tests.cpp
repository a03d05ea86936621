// The flat order interface: answers without an order, positions from 0 and
// stored numbers, the by-reference entries, information references, the
// interface's own values and the changed flag.
#include <array>
#include <cmath>
#include <cstring>

#include "cut_builders.h"
#include "order_test_util.h"
#include "pending_calls.h"

using namespace ordtest;

class FlatTest : public OrderTest {
 protected:
  // An order with parts A (one contour), B (two contours) and a dummy part,
  // and placements of A, of B lying in the first, and of group 1.
  VexoOrder* filled_order() {
    VexoOrder* o = new_order();
    o->addUPart(part(u"A", 10));
    UPart* b = part(u"B", 20);
    b->addInternal(square(5, 5, 5), square(5, 5, 5));
    o->addUPart(b);
    o->addUPart(part(u"##dummy_hole", 5));
    auto* g = new UGroup;
    g->setGroupRad(77);
    for (int k : {1, 2}) {
      auto* m = new OUnion;
      m->setUpNumber(k);
      g->addPart(m);
    }
    o->addUGroup(g);
    o->addNPart(placement(1));
    o->addNPart(placement(2, 0, 1));
    o->addNPart(placement(0, 1));
    o->addNPart(placement(3));
    return o;
  }
};

TEST_F(FlatTest, NeutralAnswersWithoutAnOrder) {
  ASSERT_EQ(ord_is_order(), 0);
  // The exceptions first.
  EXPECT_EQ(ord_inq_locin(0), -1);
  EXPECT_EQ(ord_inq_locgin(0), -1);
  EXPECT_EQ(ord_getInout(), -1);
  EXPECT_EQ(ord_getKutpar(), -1);
  EXPECT_EQ(ord_replacePart(0, nullptr), -1);
  EXPECT_EQ(ord_getMac(0, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(ord_UPart_number(u"A"), -1);
  AttrValueArray values;
  EXPECT_EQ(ord_get_all_UPart_attr_values(0, &values), -1);
  // A representative set of the rest.
  EXPECT_EQ(ord_inq_nparts(), 0);
  EXPECT_EQ(ord_inq_npart(), 0);
  EXPECT_EQ(ord_inq_kodfrm(), 0);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_get_offdrv(), 0.0f);
  EXPECT_EQ(ord_get_ord_thickness(), 0.0f);
  EXPECT_EQ(ord_inq_areplt(), 0.0f);
  EXPECT_EQ(ord_numups(0), 0);
  EXPECT_EQ(ord_intpa(0), 0);
  EXPECT_EQ(ord_xin(0), 0.0f);
  EXPECT_EQ(ord_deletePart(0), 0);
  EXPECT_EQ(ord_spart(1), nullptr);
  EXPECT_EQ(ord_nest(1), nullptr);
  EXPECT_EQ(ord_ugu(1), nullptr);
  EXPECT_EQ(ord_getExtern(), nullptr);
  EXPECT_EQ(ord_get_ord_attr(0), nullptr);
  EXPECT_EQ(ord_indrv(0, 0), 0);
  EXPECT_EQ(INQ_LOCIN(std::array<int, 1>{1}.data()), -1);
  wchar16 buf[100];
  std::fill(std::begin(buf), std::end(buf), u'x');
  get_order_name(buf);
  EXPECT_EQ(buf[0], 0);
  std::fill(std::begin(buf), std::end(buf), u'x');
  ord_getComment(buf);
  EXPECT_EQ(buf[0], 0);
  std::fill(std::begin(buf), std::end(buf), u'x');
  ord_get_ord_mater(buf);
  EXPECT_EQ(buf[0], 0);
  float x = 5, y = 5;
  ord_get_frame(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  x = y = 5;
  get_startp(&x, &y);
  EXPECT_EQ(x, 0);
  wchar16* spare[1];
  wchar16** names = spare;
  EXPECT_EQ(ord_get_detparts(&names), 0);
  EXPECT_EQ(names, nullptr);
  // Setters, adders and deleters do nothing, and nothing breaks.
  ord_set_ndrive(3);
  ord_set_numups(0, 3);
  ord_set_offdrv(5);
  ord_delete_AllNest();
  ord_deleteGroup(0);
  cut_linest(0, 0);
  ord_reline(0);
  ord_add_ord_attr(new VexoAttribute);  // destroyed, not kept
  EXPECT_EQ(ord_is_order(), 0);
  // Every generated accessor: its neutral answer, and setters leave it.
#define CHECK_INT(get, set, mget, mset, neutral) \
  set(5);                                        \
  EXPECT_EQ(get(), neutral) << #get;
  ORD_INT_VALUES(CHECK_INT)
#undef CHECK_INT
#define CHECK_FLOAT(get, set, mget, mset) \
  set(5);                                 \
  EXPECT_EQ(get(), 0.0f) << #get;
  ORD_FLOAT_VALUES(CHECK_FLOAT)
  ORD_FLOAT_INFO_VALUES(CHECK_FLOAT)
#undef CHECK_FLOAT
}

TEST_F(FlatTest, PositionsAndStoredNumbers) {
  filled_order();
  EXPECT_EQ(ord_inq_npart(), 3);
  EXPECT_EQ(ord_inq_not_dummy_npart(), 2);
  EXPECT_EQ(ord_inq_nparts(), 4);
  // Stored numbers pass through: placement 1 lies in placement 1 (from 1).
  EXPECT_EQ(ord_inq_locin(1), 2);
  EXPECT_EQ(ord_inq_intin(1), 1);
  EXPECT_EQ(ord_inq_locin(2), 0);
  EXPECT_EQ(ord_inq_locgin(2), 1);
  EXPECT_EQ(ord_inq_locin(9), 0);
  EXPECT_EQ(ord_inq_locin(-1), -1);
  // Inner contours: one contour gives 0; out of range -1 while an order exists.
  EXPECT_EQ(ord_intpa(0), 0);
  EXPECT_EQ(ord_intpa(1), 1);
  EXPECT_EQ(ord_intpa(3), -1);
  EXPECT_EQ(ord_if_part_dummy(2), 1);
  EXPECT_EQ(ord_if_part_dummy(7), 0);
  EXPECT_EQ(ord_if_npart_dummy(3), 1);
  EXPECT_EQ(ord_if_npart_dummy(2), 0);
  // The kernels' twin counts placements from 1; out of range is no dummy.
  for (auto [n, dummy] : {std::pair{4, 1}, {3, 0}, {0, 0}, {99, 0}}) {
    int k = n;
    EXPECT_EQ(IF_NPART_DUMMY(&k), dummy) << n;
  }
  EXPECT_EQ(IF_NPART_DUMMY(nullptr), 0);
  EXPECT_EQ(ord_radall(2), 77);
  EXPECT_EQ(ord_all_pts(), 5 + 10 + 5);  // A, B with its hole, the dummy; not the group
  EXPECT_EQ(ord_inq_parts_numb_in_group(0), 2);
  EXPECT_EQ(ord_inq_up_part_from_group(0, 1), 2);
  EXPECT_EQ(ord_inq_up_part_from_group(0, 2), 0);
  EXPECT_EQ(ord_ugu(0), nullptr);
  EXPECT_EQ(ord_spart(2)->getUPartName(), u"B");
  EXPECT_EQ(ord_UPart_number(u"B"), 1);
  EXPECT_EQ(ord_UPart_number(u"Z"), -1);
  // Deleting: at the count nothing and the count; a negative index 0.
  EXPECT_EQ(ord_deletePart(3), 3);
  EXPECT_EQ(ord_deletePart(-1), 0);
  EXPECT_EQ(ord_inq_npart(), 3);
}

TEST_F(FlatTest, TwinsCountFromOne) {
  filled_order();
  // Every generated by-reference getter answers its flat getter at n - 1.
  for (int n = 0; n <= 5; ++n) {
    int i = n - 1;
#define CHECK_TWIN(name, fn) EXPECT_EQ(name(&n), fn(i)) << #name << " " << n;
    ORD_BYREF_NPART_INT_GETTERS(CHECK_TWIN)
    ORD_BYREF_NPART_FLOAT_GETTERS(CHECK_TWIN)
    ORD_BYREF_UPART_INT_GETTERS(CHECK_TWIN)
#undef CHECK_TWIN
  }
  int n = 2, v = 7;
  SET_KUTNUM(&n, &v);
  EXPECT_EQ(ord_inq_kutnum(1), 7);
  v = -4;
  SET_NDRIVE(&v);
  EXPECT_EQ(ord_inq_ndrive(), -4);  // stored as given
  EXPECT_EQ(INQ_NDRIVE(), -4);
  float x = 12.5f, y = -3;
  n = 4;
  SET_XIN(&n, &x, &y);
  EXPECT_EQ(ord_xin(3), 12.5f);
  EXPECT_EQ(YIN(&n), -3.0f);
  float r = 0;
  n = 3;
  RADALL(&n, &r);
  EXPECT_EQ(r, 77);
  n = 1;
  int m = 2;
  EXPECT_EQ(INQ_PARTS_NUMB_IN_GROUP(&n), 2);
  EXPECT_EQ(INQ_UP_PART_FROM_GROUP(&n, &m), 2);
  EXPECT_EQ(NWPA(&n), 3);
  EXPECT_EQ(NUMUPR(&n), 0);
  wchar16 buf[65];
  n = 2;
  GET_DETPA(&n, buf);
  EXPECT_EQ(std::u16string(buf), u"B");
  int p = 5, h = 2;
  SET_INDRV(&p, &h);
  EXPECT_EQ(INQ_INPDRV(), 5);
  EXPECT_EQ(INQ_INTDRV(), 2);
  // LINEST and DELPAR take numbers from 1.
  int mode = 0;
  n = 1;
  LINEST(&mode, &n);
  EXPECT_EQ(ord_inq_nparts(), 3);
  EXPECT_EQ(ord_inq_locin(0), 2);
  EXPECT_EQ(ord_inq_intin(0), 0);
  n = 1;
  EXPECT_EQ(DELPAR(&n), 2);
  EXPECT_EQ(ord_inq_locin(0), 1);
}

TEST_F(FlatTest, OffsetsNamingInformationValues) {
  new_order();
  utl_set_ai_float("MAT12", 4.5);
  ord_set_offdrv(5.0f);
  EXPECT_EQ(ord_get_offdrv(), 5.0f);
  const float ref = 8 * 10000 + 12;
  ord_set_offdrv(ref);
  EXPECT_EQ(ord_get_offdrv(), 4.5f);
  ord_set_ploff(ref);
  EXPECT_EQ(ord_get_ploff(), ref);  // stored as given
  // The value a reference names is a length in millimetres, in inch mode too
  // (lengths are kept in millimetres; only the screen shows inches).
  set_UserMilim(0);
  ord_set_offplt(ref);
  EXPECT_NEAR(ord_get_offplt(), 4.5, 1e-3);
  // Every offset of that kind resolves; the others keep what they get.
  set_UserMilim(1);
#define CHECK_INFO(get, set, mget, mset) \
  set(ref);                              \
  EXPECT_EQ(get(), 4.5f) << #get;
  ORD_FLOAT_INFO_VALUES(CHECK_INFO)
#undef CHECK_INFO
#define CHECK_PLAIN(get, set, mget, mset) \
  set(ref);                               \
  EXPECT_EQ(get(), ref) << #get;
  ORD_FLOAT_VALUES(CHECK_PLAIN)
#undef CHECK_PLAIN
  float v = 2.5f;
  SET_OFFDRV(&v);
  EXPECT_EQ(GET_OFFDRV(), 2.5f);
}

TEST_F(FlatTest, OrderLevelValues) {
  VexoOrder* o = new_order();
  // Plate area: positive for either sense of the outline.
  float a = 0;
  ord_set_plate_area(&a);
  EXPECT_EQ(a, 4500000);
  const RealPoint cw[5] = {{0, 0}, {0, 1500}, {3000, 1500}, {3000, 0}, {0, 0}};
  o->setFrameP(5, cw);
  ord_set_plate_area(&a);
  EXPECT_EQ(a, 4500000);
  EXPECT_EQ(o->storedAreplt(), 4500000);
  // Distance totals.
  int k = 2;
  float add = 1.5f;
  ADD_DISTIN(&k, &add);
  ADD_DISTIN(&k, &add);
  k = 9;
  ADD_DISTIN(&k, &add);
  float d[7];
  ord_getDis(&d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6]);
  EXPECT_EQ(d[2], 3.0f);
  EXPECT_EQ(d[0] + d[1] + d[3] + d[4] + d[5] + d[6], 0);
  ord_zero_distim();
  EXPECT_EQ(ord_get_discut(), 0);
  // Automatic cutting values.
  set_order_autocut_pars(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
  float f[3];
  int n[7];
  get_order_autocut_pars(&f[0], &f[1], &f[2], &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6]);
  EXPECT_EQ(f[2], 3);
  EXPECT_EQ(n[6], 10);
  EXPECT_EQ(ord_get_auto_entry_off(), 2);
  // Check sum and texts.
  ord_setCheckSum(1.5f, 2.5f, 9);
  float sx, sy;
  EXPECT_EQ(ord_inq_ord_sums(&sx, &sy), 9);
  EXPECT_EQ(sy, 2.5f);
  std::u16string longc(100, u'c');
  ord_setComment(longc.c_str());
  wchar16 buf[120];
  std::fill(std::begin(buf), std::end(buf), u'x');
  ord_getComment(buf);
  EXPECT_EQ(std::u16string(buf).size(), 80u);
  std::u16string longn(90, u'n');
  o->setNamord(longn);
  get_order_name(buf);
  EXPECT_EQ(std::u16string(buf).size(), 64u);
  wchar16 small[8];
  EXPECT_EQ(get_order_name(small, 8), 7);
  EXPECT_EQ(small[7], 0);
  ord_set_namord(longn.c_str());
  EXPECT_EQ(o->getNamord().size(), 64u);
  // Start point: 0, 0 while the cutting list is empty.
  set_UserInt(3, 2);
  float x, y;
  get_startp(&x, &y);
  EXPECT_EQ(x, 3000);
  cut_freect();
  get_startp2(&x, &y);
  EXPECT_EQ(x, 0);
  ini_cutlst(0, 0, 0);
  get_startp2(&x, &y);
  EXPECT_EQ(x, 3000);
  // Values kept by the interface survive the order.
  EXPECT_EQ(ord_set_yhedlim(750), 750);
  EXPECT_EQ(ord_set_xpltend(2000), 2000);
  order_free();
  EXPECT_EQ(GET_YHEDLIM(), 750);
  EXPECT_EQ(ord_get_xpltend(), 2000);
  EXPECT_EQ(ord_get_ypltsta(), 0);
  ord_set_yhedlim(0);
  ord_set_xpltend(0);
}

TEST_F(FlatTest, PartNamesAndContours) {
  VexoOrder* o = filled_order();
  std::u16string longn(70, u'L');
  o->setUPartName(0, longn);
  wchar16 buf[65];
  EXPECT_EQ(ord_get_detpa(0, buf), 3);
  EXPECT_EQ(std::u16string(buf), longn.substr(0, 64));
  // Out of range only element 64 is written.
  std::fill(std::begin(buf), std::end(buf), u'q');
  ord_get_detpa(9, buf);
  EXPECT_EQ(buf[0], u'q');
  EXPECT_EQ(buf[63], u'q');
  EXPECT_EQ(buf[64], 0);
  wchar16** names = nullptr;
  ASSERT_EQ(ord_get_detparts(&names), 3);
  EXPECT_EQ(std::u16string(names[0]).size(), 64u);
  EXPECT_EQ(std::u16string(names[2]), u"##dummy_hole");
  for (int i = 0; i < 3; ++i) utl_free(names[i]);
  utl_free(names);

  RealPoint* pts = nullptr;
  int n = 0;
  EXPECT_EQ(ord_get_UPart_icr(1, 1, &pts, &n), 5);
  ASSERT_NE(pts, nullptr);
  EXPECT_EQ(pts[2].x, 10);
  utl_free(pts);
  EXPECT_EQ(ord_get_UPart_icr(1, 2, &pts, &n), 0);
  EXPECT_EQ(pts, nullptr);
  EXPECT_EQ(ord_get_UPart_internal(1, 1)->getInternalSize(), 5);

  setNameSizeParams(0, 1, 2, 3, 4);
  float s[4];
  getNameSizeParams(0, &s[0], &s[1], &s[2], &s[3]);
  EXPECT_EQ((std::vector<float>(s, s + 4)), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(ord_sizpa(1), 2);
  EXPECT_EQ(ord_sizpa(0), 0);
  EXPECT_EQ(ord_sizpa(4), 0);

  float area, perim, hperim;
  EXPECT_NEAR(order_part_holes(1, &area, &perim, &hperim), 25, 1e-4);
  EXPECT_NEAR(area, 375, 1e-3);
  EXPECT_NEAR(perim, 80, 1e-4);
  EXPECT_NEAR(hperim, 20, 1e-4);
}

TEST_F(FlatTest, HeadCopiesReturnedToTheDrivenParts) {
  filled_order();
  ord_set_nesheds(3);
  ord_set_numups(0, 1);
  ord_set_numups(1, 1);
  ord_set_ndrive(3);  // the group of A and B
  ord_ret_head_drive();
  EXPECT_EQ(ord_numups(0), 3);
  EXPECT_EQ(ord_numups(1), 3);
  ord_set_ndrive(1);
  ord_ret_head_drive();
  EXPECT_EQ(ord_numups(0), 5);
  ord_set_nesheds(1);
  ord_ret_head_drive();
  EXPECT_EQ(ord_numups(0), 5);

  n_nstdet_export_order(2, 10, 20, 0.5f, 1);
  const int last = ord_inq_nparts() - 1;
  EXPECT_EQ(ord_inq_locin(last), 2);
  EXPECT_EQ(ord_inq_ntran(last), 2);
  EXPECT_EQ(ord_inq_mirin(last), 1);
  EXPECT_EQ(ord_inq_kont(), 0);
}

TEST_F(FlatTest, DriveOutline) {
  filled_order();
  const float x[5] = {0, 10, 10, 0, 0}, y[5] = {0, 0, 10, 10, 0};
  ord_set_drv(x, y, 5);
  RealPoint* p = nullptr;
  EXPECT_EQ(ord_get_drv(&p), 5);
  EXPECT_EQ(p[1].x, 10);
  ord_set_ndrive(1);
  ord_set_xin(0, 100, 100);
  EXPECT_EQ(ord_indrv(105, 105), 1);
  EXPECT_EQ(ord_indrv(5, 5), 0);
  ord_set_drv(nullptr, nullptr, 0);
  EXPECT_EQ(ord_get_drv(&p), 0);
}

// What the NC and Nest modules ask before working on a nest: nested parts,
// a group being driven, parts already cut (with flag 1 only when the cutting
// list holds a cut).
TEST_F(FlatTest, NestDriveGroupAndCutChecks) {
  EXPECT_EQ(check_if_order_nest_parts(), 0);
  EXPECT_EQ(check_if_order_drive_group(), 0);
  EXPECT_EQ(check_if_order_cut_parts(0), 0);
  EXPECT_EQ(check_if_order_cut_parts(1), 0);
  filled_order();
  EXPECT_EQ(check_if_order_nest_parts(), 4);
  EXPECT_EQ(check_if_order_cut_parts(0), 0);
  struct Drive {
    int ndrive, group;
  } drives[] = {{0, 0}, {1, 0}, {3, 1}, {4, 0}, {5, 0}, {-3, 0}};
  for (const Drive& d : drives) {
    ord_set_ndrive(d.ndrive);
    EXPECT_EQ(check_if_order_drive_group(), d.group) << d.ndrive;
  }
  ord_set_kutnum(0, 1);
  ord_set_kutnum(3, 2);
  EXPECT_EQ(check_if_order_cut_parts(0), 2);
  ini_cutlst(0, 0, 0);
  EXPECT_EQ(cut_inq_npct(), 8);
  EXPECT_EQ(check_if_order_cut_parts(1), 0) << "numbers without a cut in the list";
  cuttest::section(1, 0, 0);
  EXPECT_EQ(check_if_order_cut_parts(1), 2);
}

TEST_F(FlatTest, ChangedFlagAndCounter) {
  EXPECT_EQ(set_order_changed(1), 1);
  EXPECT_EQ(set_order_changed(0), 0);
  EXPECT_EQ(set_order_changed(-1), -1);
  EXPECT_EQ(set_order_changed(2), 2);
  EXPECT_EQ(get_order_changed(), 2);
  EXPECT_EQ(get_order_change_count(), 2);
  reset_order_change_count();
  EXPECT_EQ(get_order_change_count(), 0);
  EXPECT_EQ(get_order_changed(), 2);
}

TEST_F(FlatTest, CurrentOrderLifecycle) {
  std::u16string name = u"JOB.7.ORD";
  order_init(name.data());
  EXPECT_EQ(std::u16string(name.c_str()), u"JOB");
  EXPECT_EQ(getCurOrder()->getNamord(), u"JOB");
  auto* other = new VexoOrder;
  EXPECT_EQ(setCurOrder(other), other);
  EXPECT_EQ(getCurOrder(), other);
  EXPECT_EQ(order_free(), 1);
  EXPECT_EQ(order_free(), 0);
  EXPECT_EQ(ord_is_order(), 0);
}
