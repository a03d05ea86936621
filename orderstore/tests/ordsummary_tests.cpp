// The order summary: loaded from files of both layouts without touching the
// current order, and agreeing with the order it summarises.
#include <filesystem>

#include "ordfile_fixture.h"
#include "ordfile_old_fixture.h"
#include "ordlife.h"
#include "ordsummary.h"

namespace {

using ordtest::OrderTest;
namespace fs = std::filesystem;

using ordfix::first_line;
using ordfix::order_path;
using ordfix::put_order_text;

int summary_of(const std::u16string& name, int mode = APP_NEST) {
  std::u16string buf = name;
  buf.resize(80, 0);
  return inf_reorder(buf.data(), mode);
}

class Summary : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    set_UserInt(41, 1);
    inf_order_free();
    vxtest::host().shown.clear();
  }
  void TearDown() override {
    inf_order_free();
    OrderTest::TearDown();
    delete_all_in_use();
  }
  // The summary agrees with the current order, which was read from the same file.
  static void expect_agrees_with_current() {
    VexoOrder* o = getCurOrder();
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(inf_ord_is_order(), 1);
    wchar16 a[65], b[65];
    inf_ord_get_ord_mater(a);
    ord_get_ord_mater(b);
    EXPECT_EQ(std::u16string(a), std::u16string(b));
    EXPECT_EQ(inf_ord_get_ord_thickness(), ord_get_ord_thickness());
    EXPECT_EQ(inf_ord_inq_nesplt(), ord_inq_nesplt());
    EXPECT_EQ(inf_ord_inq_areplt(), ord_inq_areplt());
    EXPECT_EQ(inf_ord_get_discut(), ord_get_discut());
    float x = 0, y = 0, fx = 0, fy = 0;
    EXPECT_EQ(inf_ord_inq_forma(a, &x, &y), ord_inq_kodfrm());
    ord_get_frame(&fx, &fy);
    EXPECT_EQ(x, fx);
    EXPECT_EQ(y, fy);
    EXPECT_EQ(std::u16string(a), o->getNamfrm());
    inf_ord_inq_ncmash(a);
    EXPECT_EQ(std::u16string(a), o->getMac_type());
    ASSERT_EQ(inf_ord_get_ord_attr_count(), ord_get_ord_attr_count());
    for (int j = 0; j < ord_get_ord_attr_count(); ++j) EXPECT_EQ(*inf_ord_get_ord_attr(j), *ord_get_ord_attr(j));
    ASSERT_EQ(inf_ord_inq_npart(), ord_inq_npart());
    for (int i = 0; i < ord_inq_npart(); ++i) {
      inf_ord_get_detpa(i, a);
      ord_get_detpa(i, b);
      EXPECT_EQ(std::u16string(a), std::u16string(b));
      inf_ord_get_modlpa(i, a);
      ord_get_modlpa(i, b);
      EXPECT_EQ(std::u16string(a), std::u16string(b));
      EXPECT_EQ(inf_ord_numpa(i), ord_numpa(i));
      EXPECT_EQ(inf_ord_nopam(i), ord_nopam(i));
      EXPECT_EQ(inf_ord_numups(i), ord_numups(i));
      EXPECT_EQ(inf_ord_UPart_number(b), ord_UPart_number(b));
      ASSERT_EQ(inf_ord_get_UPart_attr_number(i), ord_get_UPart_attr_number(i));
      for (int j = 0; j < ord_get_UPart_attr_number(i); ++j)
        EXPECT_EQ(*inf_ord_get_UPart_attr(i, j), *ord_get_UPart_attr(i, j));
      float ia, ip, ihp, oa, op, ohp;
      inf_order_part_holes(i, &ia, &ip, &ihp);
      order_part_holes(i, &oa, &op, &ohp);
      EXPECT_NEAR(ia, oa, 0.01) << i;
      EXPECT_NEAR(ip, op, 0.01) << i;
      EXPECT_EQ(inf_ord_if_part_dummy(i, APP_NEST), ord_if_part_dummy(i));
    }
    ASSERT_EQ(inf_ord_inq_nparts(), ord_inq_nparts());
    for (int i = 0; i < ord_inq_nparts(); ++i) {
      EXPECT_EQ(inf_ord_inq_locin(i), ord_inq_locin(i));
      EXPECT_EQ(inf_ord_inq_locgin(i), ord_inq_locgin(i));
      EXPECT_EQ(inf_ord_if_npart_dummy(i), ord_if_npart_dummy(i));
    }
    wchar16** names = nullptr;
    const int n = inf_ord_get_detparts(&names);
    ASSERT_EQ(n, ord_inq_npart());
    for (int i = 0; i < n; ++i) {
      ord_get_detpa(i, b);
      EXPECT_EQ(std::u16string(names[i]), std::u16string(b));
      utl_free(names[i]);
    }
    utl_free(names);
  }
};

TEST_F(Summary, CurrentLayoutAgreesWithTheLoadedOrder) {
  VexoOrder* o = new_order(u"RICH");
  ordfix::fill_rich(o);
  ASSERT_EQ(o->Write(u"RICH.ORD", APP_NEST), 0);
  ASSERT_EQ(summary_of(u"RICH"), INF_READ);
  wchar16 name[65];
  inf_get_order_name(name);
  EXPECT_EQ(std::u16string(name), u"RICH");
  EXPECT_EQ(std::u16string(inf_ord_config()), std::u16string(get_config_name()));
  expect_agrees_with_current();
  EXPECT_EQ(getCurOrder(), o);
}

TEST_F(Summary, OlderLayoutIsConvertedBesideTheCurrentOrder) {
  put_order_text(u"OLDS.ORD", oldfix::older_file(20020809).text());
  // An order with edits not yet written stays current and unchanged.
  VexoOrder* o = new_order(u"WORK");
  o->addUPart(part(u"P"));
  ini_cutlst(0, 0, 0);
  cut_listxy(5, 5);
  o->setComment(u"edited");
  set_order_changed(1);
  const std::vector<RealPoint> list = ordfix::cut_list_copy();

  ASSERT_EQ(summary_of(u"OLDS"), INF_READ);
  EXPECT_EQ(getCurOrder(), o);
  EXPECT_EQ(o->getComment(), u"edited");
  EXPECT_EQ(get_order_changed(), 1);
  EXPECT_EQ(ordfix::cut_list_copy().size(), list.size());
  EXPECT_EQ(first_line(u"OLDS.ORD"), u"20080601");
  EXPECT_EQ(first_line(u"OLDS.ORD.BAK"), u"20020809");
  EXPECT_FALSE(fs::exists(bk::path8(pk::lock_path(u"OLDS.ORD", 22)))) << "the lock taken for the rewrite is released";
  EXPECT_EQ(inf_ord_inq_npart(), 2);
  EXPECT_EQ(inf_ord_inq_nparts(), 3);

  // The summary agrees with the order as reorder loads it.
  order_free();
  std::u16string buf = u"OLDS";
  buf.resize(80, 0);
  ASSERT_EQ(reorder(buf.data(), 1, APP_NEST), REORDER_READ);
  expect_agrees_with_current();
}

TEST_F(Summary, VersionDispatch) {
  put_order_text(u"NEWER.ORD", u"20090101\r\n3\r\n");
  put_order_text(u"ANCIENT.ORD", u"942606\r\n0\r\n");
  put_order_text(u"NOVERSION.ORD", u"order\r\n");
  put_order_text(u"DAMAGED.ORD", u"20080601\r\n3\r\n");
  // an old file whose order cannot be written (plate of no outline)
  oldfix::OldFile small = oldfix::older_file(20020809);
  const size_t plate = small.at.at("plate_points");
  small.lines[plate] = u" 0";
  small.lines.erase(small.lines.begin() + long(plate) + 1, small.lines.begin() + long(plate) + 6);
  put_order_text(u"NOPLATE.ORD", small.text());
  // an old file held by another workstation
  put_order_text(u"BUSY.ORD", oldfix::older_file(20020809).text());
  fs::create_directories(bk::path8(pk::lock_path(u"BUSY.ORD", 22)) + "/blocked");
  struct Case {
    const char16_t* name;
    int answer;
    long message;
    bool converted;
  } cases[] = {
      {u"MISSING", INF_NOT_FOUND, 0, false},   {u"NEWER", INF_REFUSED, 0, false},
      {u"ANCIENT", INF_TOO_OLD, 6202, false},  {u"NOVERSION", INF_REFUSED, 0, false},
      {u"DAMAGED", INF_REFUSED, 0, false},     {u"NOPLATE", INF_REFUSED, 0, false},
      {u"BUSY", INF_REFUSED, 0, false},        {u"../ESCAPE", INF_NOT_FOUND, 0, false},
  };
  VexoOrder* o = new_order(u"WORK");
  for (const Case& c : cases) {
    vxtest::host().shown.clear();
    const std::u16string before = first_line(std::u16string(c.name) + u".ORD");
    EXPECT_EQ(summary_of(c.name), c.answer) << vxtest::u8(c.name);
    EXPECT_EQ(inf_ord_is_order(), 0) << vxtest::u8(c.name);
    EXPECT_EQ(getCurOrder(), o);
    EXPECT_EQ(first_line(std::u16string(c.name) + u".ORD"), before) << "the file stays as it was";
    if (c.message) {
      EXPECT_TRUE(vxtest::host().saw(std::u16string(GetVexoMessage(c.message)).substr(0, 10)));
    }
  }
}

TEST_F(Summary, NamesAndNeutralAnswers) {
  // Without summary.
  EXPECT_EQ(inf_ord_is_order(), 0);
  EXPECT_EQ(inf_ord_inq_locin(0), -1);
  EXPECT_EQ(inf_ord_inq_locgin(0), -1);
  EXPECT_EQ(inf_ord_UPart_number(u"P"), -1);
  EXPECT_EQ(std::u16string(inf_ord_config()), u"");
  wchar16 buf[65] = {u'x', 0};
  inf_ord_inq_ncmash(buf);
  EXPECT_EQ(std::u16string(buf), u"x") << "left as it was";
  float x = 7, y = 7;
  EXPECT_EQ(inf_ord_inq_forma(buf, &x, &y), 0);
  EXPECT_EQ(buf[0], 0);
  float a = 1, p = 1, h = 1;
  EXPECT_EQ(inf_order_part_holes(0, &a, &p, &h), 0.0f);
  EXPECT_EQ(a + p + h, 0.0f);
  EXPECT_EQ(inf_ord_spart(1), nullptr);

  // Names up to the last dot.
  inf_order_init(u"a.b.ORD");
  wchar16 name[65];
  inf_get_order_name(name);
  EXPECT_EQ(std::u16string(name), u"a.b");
  EXPECT_EQ(std::u16string(utl_get_ai_Gen(2)), u"a.b");
  wchar16 small[4];
  EXPECT_EQ(inf_get_order_name(small, 4), 3);
  EXPECT_EQ(std::u16string(small), u"a.b");
  EXPECT_EQ(inf_get_order_name(small, 3), 2) << "cut to the buffer";
  EXPECT_EQ(std::u16string(small), u"a.");
  inf_order_init(u"PLAIN");
  inf_get_order_name(name);
  EXPECT_EQ(std::u16string(name), u"PLAIN");
  EXPECT_EQ(inf_ord_inq_locin(-1), -1);
  EXPECT_EQ(inf_ord_inq_locin(0), 0) << "a summary without placements";

  // Dummy parts are never dummies in the Order module.
  infOrder* s = inf_get_order();
  s->addNewUPart();
  s->setUPartName(0, u"##dummy_hole");
  s->addNewNPart();
  s->setNPartLocin(0, 1);
  EXPECT_EQ(inf_ord_if_part_dummy(0, APP_ORDER), 0);
  EXPECT_EQ(inf_ord_if_part_dummy(0, APP_NEST), 1);
  EXPECT_EQ(inf_ord_if_npart_dummy(0), 1);
  EXPECT_EQ(inf_ord_spart(1), s->getUPart(0));
  EXPECT_EQ(inf_ord_nest(1), s->getNPart(0));

  // Machine type kept to 64 characters.
  inf_ord_set_mac_type(std::u16string(70, u'm').c_str());
  inf_ord_inq_ncmash(buf);
  EXPECT_EQ(std::u16string(buf), std::u16string(64, u'm'));
  inf_order_free();
  EXPECT_EQ(inf_ord_is_order(), 0);
}

TEST_F(Summary, RestoreCallsWithThePublishedName) {
  utl_set_ai_char("GEN1", u"JOB7", 64);
  std::u16string seen;
  auto fn = [](const wchar16* n, void* d) -> int {
    *static_cast<std::u16string*>(d) = n;
    return 5;
  };
  EXPECT_EQ(inf_restore_order(fn, &seen), 5);
  EXPECT_EQ(seen, u"JOB7");
}

}  // namespace
