// New-order defaults, information references, machine options, plate format,
// change date and the published job attributes.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "basekit.h"
#include "cutlist.h"
#include "leads.h"
#include "orddefaults.h"
#include "order.h"
#include "ordflat.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

std::u16string published(const char* key) { return utl_get_ai_char(key, 0); }

class OrdDefaults : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    utl_clear_ai();
  }
  void TearDown() override {
    order_free();
    user_defaults();
    utl_clear_ai();
  }
  static VexoOrder* new_order() {
    std::u16string name = u"D1";
    order_init(name.data());
    return getCurOrder();
  }
};

// ---------------------------------------------------------------- references

TEST_F(OrdDefaults, ReferencesNameTheirKeys) {
  utl_set_ai_float("ORD0", 1.5);
  utl_set_ai_float("MAT12", 2.5);
  utl_set_ai_float("USR10000", 3.5);
  utl_set_ai_float("GEN19", 4.5);
  utl_set_ai_float("USR_5", 5.5);
  utl_set_ai_float("COM_1", 6.5);
  struct Case {
    float v;
    float resolved;
    int found, result;
  };
  for (Case c : {Case{10000.5f, 1.5f, 1, 1}, Case{80012, 2.5f, 1, 1},
                 // an exact multiple of 10000 falls to the kind below
                 Case{80000, 3.5f, 1, 1}, Case{60019, 4.5f, 1, 1}, Case{190005, 5.5f, 1, 1},
                 Case{270001, 6.5f, 1, 1},
                 // kind 28 and above resolve to 0
                 Case{280001, 0, 0, 1},
                 // a key the store does not hold
                 Case{80013, 0, 1, 0}}) {
    float v = c.v;
    int found = -1;
    EXPECT_EQ(get_info_def(&v, 3, &found, 0), c.result) << c.v;
    EXPECT_EQ(v, c.resolved) << c.v;
    EXPECT_EQ(found, c.found) << c.v;
  }
  for (int mode : {0, 4, -1}) {
    float v = 80012;
    int found = -1;
    EXPECT_EQ(get_info_def(&v, mode, &found, 0), 1);
    EXPECT_EQ(v, 80012.0f);
    EXPECT_EQ(found, 0);
  }
}

TEST_F(OrdDefaults, InchConversionOnlyWhenAskedAndInInches) {
  utl_set_ai_float("MAT1", 1.0);
  struct Case {
    int milim, inch;
    float expected;
  };
  for (Case c : {Case{0, 1, 25.4001f}, Case{0, 0, 1.0f}, Case{1, 1, 1.0f}, Case{-1, 1, 1.0f}}) {
    set_UserMilim(c.milim);
    float v = 80001;
    int found;
    get_info_def(&v, 2, &found, c.inch);
    EXPECT_FLOAT_EQ(v, c.expected) << c.milim << " " << c.inch;
  }
}

// ---------------------------------------------------------------- material and new order

TEST_F(OrdDefaults, MaterialIsCutAndPublished) {
  ord_par(u"STEEL", 2.0f);  // no order: nothing
  EXPECT_EQ(published("GEN3"), u"");
  VexoOrder* o = new_order();
  ord_par(u"", 3.0f);
  EXPECT_EQ(o->getOrderMaterial(), u"*");
  std::u16string forty(40, u'M');
  ord_par(forty.c_str(), 12.5f);
  EXPECT_EQ(o->getOrderMaterial(), std::u16string(32, u'M'));
  EXPECT_EQ(published("GEN3"), std::u16string(32, u'M'));
  EXPECT_EQ(published("GEN14"), u"12.5");
  EXPECT_EQ(o->getOrderThickness(), 12.5f);
  ord_par(u"ST37  ", 1.0f);
  EXPECT_EQ(o->getOrderMaterial(), u"ST37");
}

TEST_F(OrdDefaults, NewOrderTakesTheUserDefaults) {
  set_UserInt(0, 2);
  set_UserReal(3, 1.25f);
  set_UserReal(4, 6.0f);
  set_UserReal(5, 80007);  // plate margin from the material table
  utl_set_ai_float("MAT7", 14.0);
  set_UserReal(29, 2500);
  set_UserReal(30, 1250);
  set_UserReal(32, 3);
  ASSERT_LT(get_UserMachu(), 0);
  float t = 8;
  n_initor(u"NEW1.ORD", u"S355", &t);
  VexoOrder* o = getCurOrder();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->getNamord(), u"NEW1");
  EXPECT_EQ(o->getGrain(), 2);
  // No machine list: one is made, named by its message.
  EXPECT_EQ(get_UserMachu(), 1);
  EXPECT_EQ(o->getMac_type(), GetVexoMessage(9500));
  EXPECT_EQ(published("GEN6"), GetVexoMessage(9500));
  EXPECT_EQ(o->getOrderMaterial(), u"S355");
  EXPECT_EQ(o->getPloff(), 14.0f);
  EXPECT_EQ(o->getPloffm(), 14.0f);
  EXPECT_EQ(o->getOffplt(), 14.0f);
  EXPECT_EQ(o->getOffplm(), 6.0f);
  EXPECT_EQ(o->getOffdrv(), 6.0f);
  EXPECT_EQ(o->getFloff(), 1.25f);
  float fx, fy;
  o->getFrm(&fx, &fy);
  EXPECT_EQ(fx, 2500.0f);
  EXPECT_EQ(fy, 1250.0f);
  EXPECT_EQ(o->getAgrain(), 3.0f);
  EXPECT_EQ(cut_inq_npct(), 8);
  EXPECT_EQ(o->getExternLead()->kin, get_UserExtern()->kin);
  EXPECT_EQ(o->getHolesLead()->pin[0], get_UserHoles()->pin[0]);
  // Change date: the texts of the day, and " ddd mm  yy hh:mm" published.
  std::u16string date, time;
  o->getDateTime(date, time);
  EXPECT_EQ(date, std::u16string(ss_get_date()).substr(0, 8));
  std::u16string g2 = published("GEN2");
  EXPECT_EQ(g2.size(), 17u);
  EXPECT_EQ(g2.substr(0, 1), u" ");
  EXPECT_EQ(g2.substr(1, 3), date.substr(0, 3));
  EXPECT_EQ(g2.substr(7, 2), u"  ");
  EXPECT_EQ(g2.substr(12, 5), time.substr(0, 5));
  // The date as the printout's title block shows it: month, day, year, time.
  wchar16 shown[40] = {};
  ord_getDateTimeBuf(shown);
  const std::string d = vxtest::u8(shown);
  EXPECT_TRUE(std::regex_match(d, std::regex(R"( [A-Z][a-z]{2} [0-3][0-9] [0-9]{2} [0-2][0-9]:[0-5][0-9])"))) << d;
}

TEST_F(OrdDefaults, NewOrderTakesTheLeadsOfMachine0) {
  CUTSETDSC ext{}, in{}, hol{}, xtr{};
  ext.kin = 3;
  ext.kout = 2;
  in.kin = 10;
  in.kout = 1;
  hol.kin = 2;
  hol.kout = 1;
  xtr.kin = 5;
  xtr.kout = 5;
  put_UserMachine(u"PLASMA", &ext, &in, &hol, &xtr);
  float t = 5;
  n_initor(u"M", u"S235", &t);
  VexoOrder* o = getCurOrder();
  EXPECT_EQ(o->getMac_type(), u"PLASMA");
  EXPECT_EQ(o->getExternLead()->kin, 3);
  EXPECT_EQ(o->getInternLead()->kin, 10);
  EXPECT_EQ(o->getHolesLead()->kin, 2);
  EXPECT_EQ(o->getExtraLead()->kin, 5);
}

// ---------------------------------------------------------------- defaults after a change

TEST_F(OrdDefaults, ReapplyingDefaultsStoresOnlyFoundReferences) {
  VexoOrder* o = new_order();
  o->setOrderMaterial(u"OLD");
  o->setPloff(1);
  o->setOffplm(2);
  o->setFloff(3);
  set_UserReal(5, 80001);  // known key
  set_UserReal(4, 6.0f);   // plain: changes nothing here
  set_UserReal(3, 90009);  // a key the store does not hold: found, resolves to 0
  utl_set_ai_float("MAT1", 11.0);
  cut_listxy(1, 1);
  // Mode 0: material, thickness and offsets stay; the list starts again.
  setdfn(u"NEW", 4.0f, 0);
  EXPECT_EQ(o->getOrderMaterial(), u"OLD");
  EXPECT_EQ(o->getPloff(), 1.0f);
  EXPECT_EQ(cut_inq_npct(), 8);
  EXPECT_EQ(o->getExternLead()->kin, get_UserExtern()->kin);
  setdfn(u"NEW", 4.0f, 1);
  EXPECT_EQ(o->getOrderMaterial(), u"NEW");
  EXPECT_EQ(o->getOrderThickness(), 4.0f);
  EXPECT_EQ(o->getPloff(), 11.0f);
  EXPECT_EQ(o->getOffplt(), 11.0f);
  EXPECT_EQ(o->getOffplm(), 2.0f);
  EXPECT_EQ(o->getFloff(), 0.0f);
  // No order: nothing happens.
  order_free();
  setdfn(u"X", 1.0f, 1);
  EXPECT_EQ(getCurOrder(), nullptr);
}

TEST_F(OrdDefaults, DialogDefaults) {
  VexoOrder* o = new_order();
  set_UserReal(5, 10);
  set_UserReal(4, 5);
  set_UserReal(3, 1);
  set_UserReal(29, 3000);
  set_UserReal(30, 1500);
  set_UserReal(32, 2);
  ini_cutlst(0, 0, 0);
  cut_listxy(1, 1);
  float m = 99, mr = 0, mn = 0, dr = 98, d = 0, off = 97, px = 0, py = 0, ga = 0;
  ord_def(&m, &mr, &mn, &dr, &d, &off, &px, &py, &ga, 0);
  EXPECT_EQ(m, 10.0f);
  EXPECT_EQ(mn, 10.0f);
  EXPECT_EQ(d, 5.0f);
  EXPECT_EQ(off, 1.0f);
  EXPECT_EQ(px, 3000.0f);
  EXPECT_EQ(ga, 2.0f);
  EXPECT_EQ(cut_inq_npct(), 9);
  // Mode 1 without references: the caller's values stay, the list too.
  m = 99, dr = 98, off = 97;
  ord_def(&m, &mr, &mn, &dr, &d, &off, &px, &py, &ga, 1);
  EXPECT_EQ(m, 99.0f);
  EXPECT_EQ(mr, 99.0f);
  EXPECT_EQ(d, 98.0f);
  EXPECT_EQ(off, 97.0f);
  EXPECT_EQ(cut_inq_npct(), 9);
  // A reference among them: resolved, and the list starts again.
  set_UserReal(4, 80002);
  utl_set_ai_float("MAT2", 7.0);
  ord_def(&m, &mr, &mn, &dr, &d, &off, &px, &py, &ga, 1);
  EXPECT_EQ(d, 7.0f);
  EXPECT_EQ(m, 99.0f);
  EXPECT_EQ(cut_inq_npct(), 8);
  // A reference of a kind outside the table does not count.
  cut_listxy(1, 1);
  set_UserReal(4, 290000);
  ord_def(&m, &mr, &mn, &dr, &d, &off, &px, &py, &ga, 1);
  EXPECT_EQ(d, 0.0f);
  EXPECT_EQ(cut_inq_npct(), 9);
  (void)o;
}

TEST_F(OrdDefaults, LeadReferencesAreStoredByTheirKind) {
  utl_set_ai_float("MAT1", 4.0);
  utl_set_ai_float("ORD1", 5.0);
  utl_set_ai_float("MOD1", 6.0);
  utl_set_ai_float("TIM1", 7.0);
  CUTSETDSC ext{};
  ext.kin = 4;           // radius and length
  ext.pin[0] = 80001;    // MAT
  ext.pin[1] = 10001;    // ORD
  ext.pin[2] = 20001;    // MOD (a third value kind 4 does not use)
  ext.kout = 3;          // angle, length, gap
  ext.pout[0] = 90001;   // TIM
  ext.pout[1] = 80001;   // MAT
  ext.pout[2] = 20001;   // MOD
  CUTSETDSC plain{};
  plain.kin = 2;
  plain.kout = 1;
  put_UserMachine(u"M1", &ext, &plain, &plain, &plain);
  struct Case {
    const char* material;
    int mode;
    float in0, in1, in2, out0, out1, out2;
  };
  for (Case c : {// material set: MAT and TIM stored, ORD kept as a reference
                 Case{"S235", 1, 4, 10001, 20001, 7, 4, 20001},
                 // no material ("*" counts as set; a blank does not)
                 Case{" ", 1, 80001, 10001, 20001, 90001, 80001, 20001},
                 // mode -1: every lead-in reference of the stored kinds; lead-outs untouched
                 Case{" ", -1, 4, 5, 20001, 90001, 80001, 20001}}) {
    VexoOrder* o = new_order();
    o->setMac_type(u"M1");
    o->setOrderThickness(3);
    setdfn(nullptr, 0, 0);  // machine leads and their references
    o->setOrderMaterial(bk::from_utf8(c.material));
    setdfn(nullptr, 0, 0);
    if (c.mode != 0) {
      // ord_def re-evaluates with the mode when a setting reference was found.
      set_UserReal(3, 80001);
      float a[9] = {};
      ord_def(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7], &a[8], c.mode);
    }
    const CUTSETDSC* d = o->getExternLead();
    EXPECT_EQ(d->pin[0], c.in0) << c.material << c.mode;
    EXPECT_EQ(d->pin[1], c.in1) << c.material << c.mode;
    EXPECT_EQ(d->pin[2], c.in2) << c.material << c.mode;
    EXPECT_EQ(d->pout[0], c.out0) << c.material << c.mode;
    EXPECT_EQ(d->pout[1], c.out1) << c.material << c.mode;
    EXPECT_EQ(d->pout[2], c.out2) << c.material << c.mode;
    set_UserReal(3, 1);
  }
}

// ---------------------------------------------------------------- machine, format, date

TEST_F(OrdDefaults, MachineOptionsAndNames) {
  wchar16 buf[65];
  buf[0] = u'x';
  ord_inq_macnam(buf);
  EXPECT_EQ(buf[0], 0);  // no order: empty
  buf[0] = u'x';
  ord_inq_ncmash(buf);
  EXPECT_EQ(buf[0], u'x');  // no order: untouched
  EXPECT_EQ(ord_inq_mafram(), 0);
  VexoOrder* o = new_order();
  EXPECT_EQ(ord_inq_mafram(), -1);
  std::u16string longname(70, u'N');
  ord_set_mac_opt(1, 2, 3, 4, 5, longname.c_str(), 6);
  int v[6];
  ord_get_mac_opt(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(v[k], k + 1);
  EXPECT_EQ(ord_inq_madril(), 6);
  EXPECT_EQ(o->getMacnam(), std::u16string(64, u'N'));
  ord_set_macnam(u"Cutter 1  ");
  ord_inq_macnam(buf);
  EXPECT_EQ(std::u16string(buf), u"Cutter 1");
  ord_set_mac_type(longname.c_str());
  ord_inq_ncmash(buf);
  EXPECT_EQ(std::u16string(buf), std::u16string(64, u'N'));
  ord_set_macrun(3);
  EXPECT_EQ(ord_inq_macrun(), 3);
}

TEST_F(OrdDefaults, PlateFormatAndDate) {
  wchar16 buf[65];
  float x = 1, y = 1;
  EXPECT_EQ(ord_inq_forma(buf, &x, &y), -1);
  EXPECT_EQ(std::u16string(buf), u"?");
  EXPECT_EQ(x, 0.0f);
  ord_getDateTimeBuf(buf);
  EXPECT_EQ(buf[0], 0);
  VexoOrder* o = new_order();
  std::u16string name = u"Format 3000 x 1500 long name";
  ord_set_forma(2, name.c_str());
  EXPECT_EQ(published("GEN4"), name);
  o->setFrm(3000, 1500);
  EXPECT_EQ(ord_inq_forma(buf, &x, &y), 2);
  EXPECT_EQ(std::u16string(buf), name);
  EXPECT_EQ(x, 3000.0f);
  std::fill(buf, buf + 65, u'#');
  ord_get_namfrm(buf);
  EXPECT_EQ(std::u16string(buf), name);  // terminated
  ord_setDateTime(u"16/12/26", u"12:30:45");
  ord_getDateTimeBuf(buf);
  EXPECT_EQ(std::u16string(buf), u" 16/ 12 /2 12:30");
  ord_setDateTime(u"1", u"");
  ord_getDateTimeBuf(buf);
  EXPECT_EQ(std::u16string(buf), u" 1" + std::u16string(14, u' '));
}

}  // namespace
