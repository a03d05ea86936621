// New orders from model parts, the defaults of the settings, the value
// conventions and names of the order dialogs, attribute round trips and the
// continuation order.
#include <cmath>

#include "job_fixture.h"

using namespace jobtest;

namespace {

struct PartState {
  std::u16string name, model;
  int qty, ups;
  bool operator==(const PartState&) const = default;
};

std::vector<PartState> parts_of_current() {
  std::vector<PartState> r;
  for (int i = 0; i < ord_inq_npart(); ++i) {
    UPart* p = ord_spart(i + 1);
    r.push_back({p->getUPartName(), p->getUPartModel(), ord_numpa(i), ord_numups(i)});
  }
  return r;
}

std::u16string mac_name() {
  wchar16 buf[65];
  ord_inq_macnam(buf);
  return buf;
}

}  // namespace

class OrderModel : public JobTest {};

TEST_F(OrderModel, NewOrderFromTwoModelsIsWrittenAndReadBackEqual) {
  make_two_model_order(u"JOB1");
  const std::vector<PartState> want = {{u"BR1", u"BRACKETS", 3, 3}, {u"FL1", u"FLANGES", 5, 5}};
  EXPECT_EQ(parts_of_current(), want);
  // Contours and areas come from the model: 100 x 50 less a 20 x 20 hole.
  EXPECT_NEAR(ord_spart(1)->getUPartArea(), 5000 - 400, 0.5);
  EXPECT_EQ(ord_spart(1)->getUPartNinterns(), 2);
  const jobmod::OrderValues before = jobmod::current_order_values();
  ASSERT_TRUE(jobmod::write_current_order());
  ASSERT_TRUE(order_file(u"JOB1"));
  order_free();
  std::u16string n = u"JOB1";
  ASSERT_EQ(reorder(n.data(), 1, APP_ORDER), REORDER_READ);
  EXPECT_EQ(parts_of_current(), want);
  EXPECT_EQ(jobmod::current_order_values(), before);
  EXPECT_EQ(ord_spart(2)->getUPartNinterns(), 2);
  EXPECT_NEAR(ord_spart(2)->getUPartArea(), 40000 - 6400, 0.5);

  // Adding a part again changes its quantity; all parts of a model by units.
  ASSERT_EQ(n_rmodel(u"BRACKETS", APP_ORDER), 0);
  EXPECT_EQ(jobmod::add_model_part(*mod_part(0), u"BRACKETS", 7), 0);
  EXPECT_EQ(ord_numpa(0), 7);
  EXPECT_EQ(jobmod::add_model_units(3), 2);
  EXPECT_EQ(ord_numpa(0), 6);                 // model quantity 2 × 3
  EXPECT_EQ(ord_numpa(ord_inq_npart() - 1), 3);  // BR2: 1 × 3
  EXPECT_EQ(ord_inq_npart(), 3);
}

TEST_F(OrderModel, DefaultsFollowTheUserSettings) {
  struct Row {
    int milim;
    float kerf, dist, margin, px, py, angle;
    int grain;
    const char16_t* shown_dist;
  };
  const Row rows[] = {
      {1, 1.5f, 8, 12, 3000, 1500, 5, 0, u"8"},
      {0, 0.8f, 25.4001f, 10, 2440, 1220, 0, 1, u"1"},
      {1, 0, 0, 0, 6000, 2000, 2.5f, 2, u"0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.milim);
    set_UserMilim(r.milim);
    set_UserReal(3, r.kerf);
    set_UserReal(4, r.dist);
    set_UserReal(5, r.margin);
    set_UserReal(29, r.px);
    set_UserReal(30, r.py);
    set_UserReal(32, r.angle);
    set_UserInt(0, r.grain);
    jobmod::OrderValues v = jobmod::order_defaults(u"AL99", 6);
    EXPECT_EQ(v.material, u"AL99");
    EXPECT_EQ(v.thickness, 6);
    EXPECT_FLOAT_EQ(float(v.halfKerf), r.kerf);
    EXPECT_FLOAT_EQ(float(v.partOffset), r.dist);
    EXPECT_FLOAT_EQ(float(v.plateMargin), r.margin);
    EXPECT_FLOAT_EQ(float(v.plateX), r.px);
    EXPECT_FLOAT_EQ(float(v.plateY), r.py);
    EXPECT_FLOAT_EQ(float(v.grainTolerance), r.angle);
    EXPECT_EQ(v.grain, r.grain);
    EXPECT_EQ(jobmod::UnitConv::current().shown(jobmod::offset_shown(v.partOffset)), r.shown_dist);
    // A new order made of them holds them, the plate outline of the plate size.
    v.name = u"DEF";
    ASSERT_TRUE(jobmod::make_new_order(v));
    jobmod::OrderValues got = jobmod::current_order_values();
    EXPECT_EQ(got.material, u"AL99");
    EXPECT_FLOAT_EQ(float(got.thickness), 6);
    EXPECT_FLOAT_EQ(float(got.plateMargin), std::max(r.margin, 0.02f));
    EXPECT_FLOAT_EQ(float(got.partOffset), std::max(r.dist, 0.02f));
    EXPECT_FLOAT_EQ(ord_get_offplt(), std::max(r.margin, 0.02f));
    EXPECT_FLOAT_EQ(ord_get_offdrv(), std::max(r.dist, 0.02f));
    EXPECT_FLOAT_EQ(float(got.plateX), r.px);
    EXPECT_GT(ord_inq_areplt(), r.px * r.py * 0.999f);
  }
}

TEST_F(OrderModel, ValueConventionsOfTheDialogs) {
  set_UserMilim(1);
  jobmod::UnitConv mm = jobmod::UnitConv::current();
  double v = -1;
  EXPECT_TRUE(mm.typed(u"0.005", &v));
  EXPECT_EQ(v, 0);
  EXPECT_TRUE(mm.typed(u" 2.34567", &v));
  EXPECT_DOUBLE_EQ(v, 2.346);
  EXPECT_FALSE(mm.typed(u"abc", &v));
  EXPECT_FALSE(mm.typed(u"1.5x", &v));
  EXPECT_EQ(mm.shown(12.5), u"12.5");
  EXPECT_EQ(mm.shown(3), u"3");
  set_UserMilim(0);
  jobmod::UnitConv in = jobmod::UnitConv::current();
  EXPECT_TRUE(in.typed(u"1", &v));
  EXPECT_DOUBLE_EQ(v, 25.4001);
  EXPECT_EQ(in.shown(25.4001), u"1");
  EXPECT_EQ(jobmod::offset_shown(0.02), 0);
  EXPECT_EQ(jobmod::offset_shown(0.5), 0.5);
  EXPECT_FLOAT_EQ(jobmod::offset_written(0.01), 0.02f);
  EXPECT_FLOAT_EQ(jobmod::offset_written(0), 0.02f);
  EXPECT_FLOAT_EQ(jobmod::offset_written(3), 3.0f);
}

TEST_F(OrderModel, OrderNamesCannotLeaveTheOrdersFolder) {
  struct Row {
    const char16_t* typed;
    int upper;
    const char16_t* want;
  };
  const Row rows[] = {
      {u"ab.c", 0, u"ab"},      {u"  x  ", 0, u"x"},     {u"job 7", 1, u"JOB7"}, {u"../etc", 0, u""},
      {u"a/b", 0, u""},         {u"a\\b", 0, u""},       {u"c:x", 0, u""},       {u"   ", 0, u""},
      {u".ORD", 0, u""},        {u"a\x01" u"b", 0, u""}, {u"Next.ord", 0, u"Next"},
  };
  for (const Row& r : rows) {
    set_UserInt(53, r.upper);
    EXPECT_EQ(jobmod::clean_order_name(r.typed), r.want) << vxtest::u8(r.typed);
  }
  jobmod::OrderValues v;
  v.name = u"../x";
  EXPECT_FALSE(jobmod::make_new_order(v));
}

TEST_F(OrderModel, AttributeChangesRoundTrip) {
  make_two_model_order(u"ATTR");
  jobmod::OrderValues v = jobmod::current_order_values();
  v.material = u"S355";
  v.thickness = 9999;
  v.halfKerf = 1.25;
  v.plateMargin = 0.01;  // raised to 0.02 when written
  v.partOffset = 7.5;
  v.grain = 3;
  v.grainTolerance = 4;
  v.attrs = {u"PROJ-A", u"ID42", u"20261217", u""};
  jobmod::apply_order_values(v);
  ASSERT_TRUE(jobmod::write_current_order());
  order_free();
  std::u16string n = u"ATTR";
  ASSERT_EQ(reorder(n.data(), 1, APP_ORDER), REORDER_READ);
  jobmod::OrderValues got = jobmod::current_order_values();
  v.plateMargin = 0.02f;
  v.attrs[3] = u"*";  // empty key word is stored as "*"
  EXPECT_EQ(got.material, v.material);
  EXPECT_EQ(got.thickness, v.thickness);
  EXPECT_FLOAT_EQ(float(got.halfKerf), 1.25f);
  EXPECT_FLOAT_EQ(float(got.plateMargin), 0.02f);
  EXPECT_FLOAT_EQ(float(got.partOffset), 7.5f);
  EXPECT_EQ(got.grain, 3);
  EXPECT_FLOAT_EQ(float(got.grainTolerance), 4);
  EXPECT_EQ(got.attrs, v.attrs);
  EXPECT_EQ(ord_inq_npart(), 2);
}

class Continuation : public JobTest {
 protected:
  // JOB holds A 5 (2 to place), B 4 (0), C 3 (3), D 2 (0), E 1 (1), written.
  void make_nested_order() {
    jobmod::OrderValues v = jobmod::order_defaults(u"ST37", 10);
    v.name = u"JOB";
    ASSERT_TRUE(jobmod::make_new_order(v));
    ord_set_mac_type(u"PLASMA2");
    ord_set_macnam(u"PLASMA2");
    ASSERT_EQ(n_rmodel(u"BRACKETS", APP_ORDER), 0);
    const std::pair<const char16_t*, std::pair<int, int>> rows[] = {
        {u"A", {5, 2}}, {u"B", {4, 0}}, {u"C", {3, 3}}, {u"D", {2, 0}}, {u"E", {1, 1}}};
    for (auto& [name, q] : rows) {
      ModelPart p(*mod_part(0));
      p.setPartName(name);
      int i = jobmod::add_model_part(p, u"BRACKETS", q.first);
      ASSERT_GE(i, 0);
      ord_set_numups(i, q.second);
    }
    ASSERT_TRUE(jobmod::write_current_order());
  }
};

TEST_F(Continuation, HoldsTheRemainingCountsAndTheMachine) {
  make_nested_order();
  wchar16 name[32] = u"  NEXT.ord  ";
  ASSERT_EQ(continuation_order(name, 32), 0);
  EXPECT_EQ(std::u16string(name), u"NEXT");
  const std::vector<PartState> want = {{u"A", u"BRACKETS", 2, 2}, {u"C", u"BRACKETS", 3, 3}, {u"E", u"BRACKETS", 1, 1}};
  EXPECT_EQ(parts_of_current(), want);
  EXPECT_EQ(mac_name(), u"PLASMA2");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN1", 0)), u"NEXT");
  EXPECT_EQ(ord_inq_nparts(), 0);
  EXPECT_TRUE(order_file(u"NEXT"));
  // Read back from its file: the same parts, counts and machine.
  order_free();
  std::u16string n = u"NEXT";
  ASSERT_EQ(reorder(n.data(), 1, APP_ORDER), REORDER_READ);
  EXPECT_EQ(parts_of_current(), want);
  EXPECT_EQ(mac_name(), u"PLASMA2");
  // The source file still holds the whole order (UserInt 46 off).
  order_free();
  n = u"JOB";
  ASSERT_EQ(reorder(n.data(), 1, APP_ORDER), REORDER_READ);
  EXPECT_EQ(ord_inq_npart(), 5);
}

TEST_F(Continuation, SourceKeepsWhatWasPlacedWhenAsked) {
  set_UserInt(46, 1);
  make_nested_order();
  // The source needs placements for the reduction to apply.
  auto* np = new NPart;
  np->setLocin(1);
  ord_AddNestPart(np);
  ASSERT_TRUE(jobmod::write_current_order());
  wchar16 name[32] = u"CONT";
  ASSERT_EQ(continuation_order(name, 32), 0);
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN1", 0)), u"CONT");
  wchar16 cur[65];
  get_order_name(cur, 65);
  EXPECT_EQ(std::u16string(cur), u"CONT");
  order_free();
  std::u16string n = u"JOB";
  ASSERT_EQ(reorder(n.data(), 1, APP_ORDER), REORDER_READ);
  const std::vector<PartState> want = {{u"A", u"BRACKETS", 3, 0}, {u"B", u"BRACKETS", 4, 0}, {u"D", u"BRACKETS", 2, 0}};
  EXPECT_EQ(parts_of_current(), want);
}

TEST_F(Continuation, RefusesAnEmptyOrTheSourceNameAndAFullyPlacedOrder) {
  make_nested_order();
  const std::string before = vxtest::read_bytes(bk::path8(bk::global_name(u"JOB.ORD", VXF_ORDERS)));
  for (const char16_t* bad : {u"JOB", u"job.ord", u"  .ORD", u"../JOB"}) {
    wchar16 name[32];
    std::u16string b = bad;
    std::copy(b.begin(), b.end(), name);
    name[b.size()] = 0;
    EXPECT_EQ(continuation_order(name, 32), -2) << vxtest::u8(bad);
  }
  EXPECT_EQ(vxtest::read_bytes(bk::path8(bk::global_name(u"JOB.ORD", VXF_ORDERS))), before);
  for (int i = 0; i < ord_inq_npart(); ++i) ord_set_numups(i, 0);
  wchar16 name[32] = u"LEFT";
  EXPECT_EQ(continuation_order(name, 32), -3);
  EXPECT_FALSE(order_file(u"LEFT"));
  order_free();
  wchar16 none[8] = u"X";
  EXPECT_EQ(continuation_order(none, 8), -1);
}
