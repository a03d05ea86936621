// Order files of the older layout: read in full, converted at once to the
// current layout by reorder, version gates, refusals of damaged files.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ordfile_fixture.h"
#include "ordfile_old.h"
#include "ordfile_old_fixture.h"
#include "ordlife.h"

namespace {

using ordtest::OrderTest;
namespace fs = std::filesystem;

using ordfix::first_line;
using ordfix::order_path;
using ordfix::put_order_text;

// Walks the cutting list by record index and keeps the answers of cut_get_ct_text that are not
// negative, so records without a text are skipped. The result is in list order, but its index is
// not the record index. The buffer takes a text of eight characters and its end zero.
std::vector<std::u16string> cut_texts() {
  std::vector<std::u16string> t;
  for (int i = 0; i < cut_inq_npct(); ++i) {
    wchar16 buf[9];
    if (cut_get_ct_text(i, buf) >= 0) t.push_back(buf);
  }
  return t;
}

// The counterpart of cut_texts: the text records, marked by CUTTXT in x, are left out here because
// the tests compare texts as strings. A null list gives an empty result.
std::vector<RealPoint> cut_records() {
  std::vector<RealPoint> r;
  const RealPoint* l = cut_get_ct_list();
  for (int i = 0; l && i < cut_inq_npct(); ++i)
    if (l[i].x != CUTTXT) r.push_back(l[i]);
  return r;
}

// The size check has to be an ASSERT, since the loop indexes b by the length of a. It leaves only
// this helper, so the calling test goes on after a mismatch. Coordinates are compared exactly,
// without a tolerance; v only labels the message.
void expect_records(const std::vector<RealPoint>& a, const std::vector<RealPoint>& b, long v) {
  ASSERT_EQ(a.size(), b.size()) << v;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x) << v << " record " << i;
    EXPECT_EQ(a[i].y, b[i].y) << v << " record " << i;
  }
}

class OlderOrderFile : public OrderTest {
 protected:
  // The base SetUp runs first, then the settings the old reader depends on. The order of the three
  // machines matters: files older than 19990910 name the machine by number, and the tests expect
  // that number to pick a name from this list. Adding or moving a machine changes the results of
  // VersionGates and EdgeValues.
  void SetUp() override {
    OrderTest::SetUp();
    set_UserInt(41, 0);
    for (const char16_t* m : {u"M-ONE", u"M-TWO", u"M-THREE"}) put_UserMachine(m, nullptr, nullptr, nullptr, nullptr);
  }
  // Takes the whole route through reorder, which makes the order current and converts the file.
  // The name goes in without its extension, in a writable copy filled with zeros to 80 characters,
  // so the caller's string stays as it was.
  int read(const std::u16string& name) {
    std::u16string buf = name;
    buf.resize(80, 0);
    return reorder(buf.data(), 1, APP_NEST);
  }
  // Reads file text into a new order without making it current.
  int read_direct(const std::u16string& text, VexoOrder& o) {
    // Each call overwrites the same DIRECT.ORD, so the loops below leave one file and not one per
    // case. Nothing is converted on this route: the tests see what the older reader itself put
    // into the order.
    put_order_text(u"DIRECT.ORD", text);
    return ordold::read_older_order(o, order_path(u"DIRECT.ORD").c_str(), APP_NEST);
  }
};

TEST_F(OlderOrderFile, OpensGivesEveryValueAndIsWrittenBackInTheCurrentLayout) {
  // The numbers in the fixture are mostly exact binary fractions such as 12.5 or 0.125, and the
  // angles are written as the nearest float. That is why the whole test can compare with EXPECT_EQ
  // and needs no tolerance.
  const oldfix::OldFile file = oldfix::older_file(20020809);
  put_order_text(u"OLD.ORD", file.text());
  ASSERT_GT(file.text().size(), 1500u);
  // This must stop the test on failure, because everything below asks the current order, and
  // without a successful read that would be a different one or none.
  ASSERT_EQ(read(u"OLD"), REORDER_READ);
  VexoOrder* o = getCurOrder();
  ASSERT_NE(o, nullptr);

  // Header and offsets.
  wchar16 buf[65];
  ord_get_ord_mater(buf);
  EXPECT_EQ(std::u16string(buf), u"S355 STEEL");
  EXPECT_EQ(ord_get_ord_thickness(), 12.5f);
  // The material is expected in two places, in the order and in the third GEN attribute. A reader
  // that fills only the order would pass the check above and fail here.
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN", 3)), u"S355 STEEL");
  EXPECT_EQ(ord_get_floff(), 1.5f);
  EXPECT_EQ(ord_get_ploff(), 2.25f);
  EXPECT_EQ(o->getEnoff(), 3.125f);
  EXPECT_EQ(ord_get_ploffm(), 4.0f);
  EXPECT_EQ(o->getEnoffm(), 5.5f);
  EXPECT_EQ(ord_get_offplm(), 6.0f);
  EXPECT_EQ(ord_get_offplt(), 7.75f);
  EXPECT_EQ(ord_inq_nesplt(), 1);

  // Unique parts.
  ASSERT_EQ(ord_inq_npart(), 2);
  ord_get_detpa(0, buf);
  EXPECT_EQ(std::u16string(buf), u"FLANGE");
  ord_get_modlpa(1, buf);
  EXPECT_EQ(std::u16string(buf), u"PLATE.mod");
  UPart* p = ord_spart(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getUPartDrawNumber(), u"DRW-1");
  EXPECT_EQ(p->getUPartAssembly(), u"ASM-7");
  EXPECT_EQ(p->getUPartID(), u"ID-0001");
  EXPECT_EQ(p->getUPartIdate(), 19980512ul);
  EXPECT_EQ(ord_nopam(0), 1);
  EXPECT_EQ(p->getUPartQuantPerModel(), 2);
  EXPECT_EQ(ord_numpa(0), 8);
  EXPECT_EQ(ord_numups(0), 3);
  EXPECT_EQ(ord_get_radpa(0), 60.5f);
  EXPECT_EQ(ord_get_areapa(0), 4321.5f);
  float s[4];
  p->getUPartSizeName(&s[0], &s[1], &s[2], &s[3]);
  EXPECT_EQ(s[0], 50.0f);
  EXPECT_EQ(s[1], 100.0f);
  EXPECT_EQ(s[2], 12.5f);
  EXPECT_EQ(s[3], 0.25f);
  EXPECT_EQ(ord_inq_pgrain(0), 1);
  EXPECT_EQ(ord_inq_pprior(0), 2);
  EXPECT_EQ(p->getUPartBevel(), 0);
  EXPECT_EQ(ord_intpa(0), 1) << "an outline with an arc and a hole";
  // The part keeps its outline in two forms. The cutting contour still has the 8 entries of the
  // file, arc included, while the nesting contour has the arc broken into points. Its length
  // depends on how finely that is done, so only a lower bound is checked.
  EXPECT_EQ(p->getUPartIcr(0)->getInternalSize(), 8);
  EXPECT_GT(p->getUPartIor(0)->getInternalSize(), 8) << "the nesting contour has the arc as points";
  // Items 0 and 2 are taken by index below, so the count has to be right before the test may go
  // on.
  ASSERT_EQ(ord_get_UPart_nptm(0), 3);
  const GEOITEM* hole = ord_get_UPart_geoitem(0, 0);
  EXPECT_EQ(hole->intgm, GK_LITTLEHOLE);
  EXPECT_EQ(hole->p1x, 4.5f);
  EXPECT_EQ(hole->p2x, 70.0f);
  const GEOITEM* text = ord_get_UPart_geoitem(0, 2);
  EXPECT_EQ(std::u16string(text->str), u"FLANGE1");
  EXPECT_EQ(ord_intpa(1), 0);

  // Placements and the group.
  ASSERT_EQ(ord_inq_nparts(), 3);
  EXPECT_EQ(ord_inq_ndrive(), 2);
  EXPECT_EQ(ord_inq_nsolid(), 1);
  EXPECT_EQ(ord_inq_kont(), 5);
  EXPECT_EQ(ord_inq_npaves(), 6);
  EXPECT_EQ(ord_inq_isegd(), 3);
  EXPECT_EQ(ord_inq_isegs(), 4);
  EXPECT_EQ(ord_get_usegd(), 0.25f);
  EXPECT_EQ(ord_get_usegs(), 0.5f);
  EXPECT_EQ(ord_inq_locin(0), 1);
  EXPECT_EQ(ord_inq_mirin(0), 1);
  EXPECT_EQ(ord_inq_inpave(0), 3);
  EXPECT_EQ(ord_inq_ntran(0), 2);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
  EXPECT_EQ(ord_xin(0), 100.25f);
  EXPECT_EQ(ord_yin(0), 200.5f);
  EXPECT_EQ(ord_get_angin(0), 1.57079637f);
  EXPECT_EQ(o->getNPart(0)->getBevel(), 1);
  EXPECT_EQ(ord_inq_locgin(2), 1);
  ASSERT_EQ(ord_inq_ngrup(), 1);
  UGroup* g = o->getUGroup(0);
  EXPECT_EQ(g->getGroupRad(), 0.0f);
  EXPECT_EQ(g->getGroupArea(), 0.0f);
  EXPECT_EQ(g->getGroupNPoints(), 5);
  // Guards the access to member 1 of the group in the next lines.
  ASSERT_EQ(g->getNPartsInGroup(), 2);
  EXPECT_EQ(g->getPartInGroup(1)->getMirror(), 1);
  EXPECT_EQ(g->getPartInGroup(1)->getLocation().x, 40.0f);
  EXPECT_EQ(g->getPartInGroup(1)->getAngle(), 0.5f);

  // Plate, drive outline, order geometry, heads.
  EXPECT_EQ(o->getNamfrm(), u"Format 3000x1500");
  EXPECT_EQ(ord_inq_kodfrm(), 3);
  float x = 0, y = 0;
  ord_get_frame(&x, &y);
  EXPECT_EQ(x, 3000.0f);
  EXPECT_EQ(y, 1500.0f);
  EXPECT_EQ(ord_get_nopl(), 5);
  EXPECT_EQ(ord_get_offdrv(), 2.5f);
  EXPECT_EQ(o->getAredrv(), 99.5f);
  EXPECT_EQ(ord_inq_intdrv(), 2);
  RealPoint* drv = nullptr;
  EXPECT_EQ(ord_get_drv(&drv), 4);
  EXPECT_EQ(drv[2].y, 6.0f);
  EXPECT_EQ(ord_inq_nordgeo(), 2);
  EXPECT_EQ(std::u16string(ord_ordgeo(1)->str), u"JOB 17");
  EXPECT_EQ(ord_inq_nesheds(), 2);
  EXPECT_EQ(ord_inq_igrain(), 1);
  EXPECT_EQ(ord_get_agrain(), 0.785398185f);
  ord_inq_xynshead(&x, &y);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(y, 750.0f);

  // Leads, machine block, totals.
  EXPECT_EQ(ord_getExtern()->kin, 4);
  EXPECT_EQ(ord_getExtern()->pin[0], 5.0f);
  EXPECT_EQ(ord_getExtern()->pout[3], 45.0f);
  EXPECT_EQ(ord_getIntern()->kkw, -1);
  EXPECT_EQ(ord_getHoles()->pin[0], 1001.5f);
  EXPECT_EQ(ord_getExtra()->kin, 5);
  EXPECT_EQ(o->getMac_type(), u"PLASMA-2");
  int hn = 0;
  float hd = 0;
  o->getHddist(&hn, &hd);
  EXPECT_EQ(hn, 1);
  EXPECT_EQ(hd, 0.5f);
  EXPECT_EQ(o->getMacrun(), 1);
  EXPECT_EQ(o->getMafram(), 1) << "frame option 3 becomes 1";
  EXPECT_EQ(o->getMaentr(), 3);
  EXPECT_EQ(o->getMamark(), 0) << "marking option 5 becomes 0";
  EXPECT_EQ(o->getMacomp(), 5);
  EXPECT_EQ(o->getMasens(), 0);
  // The name field is 24 characters wide and keeps its padding: the 7 characters of "Torch 1" and
  // 17 blanks. What follows the field is the comment checked in the next line, so a name cut at
  // the wrong width would damage both.
  EXPECT_EQ(o->getMacnam(), u"Torch 1" + std::u16string(17, u' '));
  EXPECT_EQ(o->getComment(), u"first run");
  o->getCtl(&x, &y);
  EXPECT_EQ(x, 0.125f);
  EXPECT_EQ(y, 2.5f);
  EXPECT_EQ(o->getModcut(), 6);
  EXPECT_EQ(ord_inq_nentry(), 7);
  float d[7];
  ord_getDis(&d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6]);
  EXPECT_EQ(d[0], 1111.5f);
  EXPECT_EQ(d[4], 5.0f);
  EXPECT_EQ(d[5], 6.125f);

  // The cutting list with its macro texts.
  expect_records(cut_records(), oldfix::expected_cut_records(20020809), 20020809);
  const std::vector<std::u16string> texts = cut_texts();
  // Ten texts are required before single ones are indexed. The second, eight zeros, is a real text
  // and must not be taken for an empty one.
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], u"X1");
  EXPECT_EQ(texts[1], u"00000000");
  EXPECT_EQ(texts[8], u"ABCDEFGH");
  EXPECT_EQ(o->getInmat(), 0);
  EXPECT_EQ(o->getLastPoint().x, 55.5f);
  EXPECT_EQ(o->getLastPoint().y, 66.25f);

  // Written back at once in the current layout, the old file kept beside it.
  EXPECT_EQ(first_line(u"OLD.ORD"), u"20080601");
  EXPECT_EQ(first_line(u"OLD.ORD.BAK"), u"20020809");
  // The conversion has already been saved, so the order must not count as edited.
  EXPECT_EQ(get_order_changed(), 0);

  // ... and it reads again as the same order.
  const std::vector<RealPoint> list = ordfix::cut_list_copy();
  VexoOrder again;
  // This is the reader of the current layout, which refuses version 20020809 with 1. An answer of
  // 0 therefore also proves that the file really was converted.
  ASSERT_EQ(again.Read(order_path(u"OLD.ORD").c_str(), APP_NEST), 0);
  ordfix::expect_same_order(o, &again);
  const std::vector<RealPoint> list2 = ordfix::cut_list_copy();
  expect_records(list, list2, 20080601);
  EXPECT_EQ(cut_texts(), texts);
}

TEST_F(OlderOrderFile, DateAndTimeAsTheFileHoldsThem) {
  VexoOrder o;
  // Read directly, because reorder changes some of these values after reading, as the message on
  // the driven part below says.
  ASSERT_EQ(read_direct(oldfix::older_file(20020809).text(), o), 0);
  std::u16string date, time;
  o.getDateTime(date, time);
  EXPECT_EQ(date, u"12/05/98");
  EXPECT_EQ(time, u"10:11:12");
  float x, y;
  int n;
  o.getCheckSum(&x, &y, &n);
  EXPECT_EQ(x, 1234.5f);
  EXPECT_EQ(y, 678.25f);
  EXPECT_EQ(n, 42);
  EXPECT_EQ(o.getIssue(), 20020809);
  EXPECT_EQ(o.getInpdrv(), 1) << "as the file holds it (reorder then takes it from the driven part)";
}

TEST_F(OlderOrderFile, VersionGates) {
  // The versions stand in pairs on both sides of each gate: 19960831 and 19960901 for the head
  // position, 19971007 and 19971008 for the lead descriptors, 19971029 and 19971030 for grain and
  // bevel, 19990909 and 19990910 for the machine text. The first and last rows are the ends of the
  // accepted range. When a gate moves, both rows of its pair must move with it.
  struct Case {
    long version;     // as written in the file
    long full;        // the version it stands for
    bool grain;       // part grain line and placement bevel
    bool pnshead;     // head position line
    bool descriptors; // four lead descriptors (else the lead table)
    bool mac_text;    // machine type as text (else a number)
  } cases[] = {
      {19950119, 19950119, false, false, false, false}, {19960831, 19960831, false, false, false, false},
      {19960901, 19960901, false, true, false, false},  {19971007, 19971007, false, true, false, false},
      {19971008, 19971008, false, true, true, false},   {19971029, 19971029, false, true, true, false},
      {19971030, 19971030, true, true, true, false},    {971030, 19971030, true, true, true, false},
      {19990909, 19990909, true, true, true, false},    {19990910, 19990910, true, true, true, true},
      {20020809, 20020809, true, true, true, true},
  };
  for (const Case& c : cases) {
    oldfix::OldFile f = oldfix::older_file(c.full);
    // Only the version line is replaced; the body is built for the full version. This lets the
    // short form 971030 be tested: it stands for 19000000 + 971030 = 19971030 and must open the
    // same gates, and getIssue must give the long form.
    f.lines[0] = bk::format("%ld", c.version);
    VexoOrder o;
    ASSERT_EQ(read_direct(f.text(), o), 0) << c.version;
    EXPECT_EQ(o.getIssue(), c.full);
    // A value the version does not hold must come out as zero and not as something left over or
    // taken from a neighbouring field.
    EXPECT_EQ(o.getUPartGrain(0), c.grain ? 1 : 0) << c.version;
    EXPECT_EQ(o.getUPartPriority(0), c.grain ? 2 : 0) << c.version;
    EXPECT_EQ(o.getNPart(0)->getBevel(), c.grain ? 1 : 0) << c.version;
    // Expected to be 1 in each version, with or without the bevel field in the placement.
    EXPECT_EQ(o.getNPart(0)->getKutnum(), 1) << c.version;
    float x, y;
    o.getPnshead(&x, &y);
    EXPECT_EQ(x, c.pnshead ? 0.5f : 0.0f) << c.version;
    EXPECT_EQ(y, c.pnshead ? 750.0f : 0.0f) << c.version;
    int a, b;
    // The pair is kept only where the file has descriptors. With the lead table the chosen rows
    // are turned into full descriptors, the same for all four leads, and the pair reads 0 and 0.
    o.getNBInOut(&a, &b);
    if (c.descriptors) {
      EXPECT_EQ(o.getExternLead()->pin[0], 5.0f) << c.version;
      EXPECT_EQ(o.getInternLead()->kkw, -1) << c.version;
      EXPECT_EQ(a, 2);
      EXPECT_EQ(b, 1);
    } else {
      // Lead-in row 2 and lead-out row 4 + 1 of the table, direction 1.
      for (CUTSETDSC* d : {o.getExternLead(), o.getInternLead(), o.getHolesLead(), o.getExtraLead()}) {
        EXPECT_EQ(d->kin, 4) << c.version;
        EXPECT_EQ(d->pin[0], 7.0f) << c.version;
        EXPECT_EQ(d->pin[2], 0.125f) << c.version;
        EXPECT_EQ(d->kout, 2) << c.version;
        EXPECT_EQ(d->pout[0], 2.5f) << c.version;
        EXPECT_EQ(d->pout[3], 45.0f) << c.version;
        EXPECT_EQ(d->kkw, 1) << c.version;
      }
      EXPECT_EQ(a, 0);
      EXPECT_EQ(b, 0);
    }
    // Before 19990910 the file has only a number, which is looked up in the machine list from
    // SetUp.
    EXPECT_EQ(o.getMac_type(), c.mac_text ? u"PLASMA-2" : u"M-TWO") << c.version;
    expect_records(cut_records(), oldfix::expected_cut_records(c.full), c.version);
  }
  // Versions outside the layout are not read here.
  for (long v : {19950118L, 20020810L, 20080601L}) {
    oldfix::OldFile f = oldfix::older_file(20020809);
    f.lines[0] = bk::format("%ld", v);
    VexoOrder o;
    EXPECT_EQ(read_direct(f.text(), o), 1) << v;
  }
}

TEST_F(OlderOrderFile, EdgeValues) {
  // Each case replaces one named line of a sound file and hands the order to its own check. The
  // cases show how odd values are brought into range: machine number 0 gives the first name, 9 the
  // last of three, and a lead row outside the table gives the user's own lead settings. A full
  // 24-character name with nothing behind it gives a comment of one blank.
  struct Case {
    const char* what;
    long version;
    const char* line;
    std::u16string text;
    std::function<void(VexoOrder&)> check;
  } cases[] = {
      {"name of 24 characters and nothing after", 20020809, "machine_name", u"ABCDEFGHIJKLMNOPQRSTUVWX",
       [](VexoOrder& o) {
         EXPECT_EQ(o.getMacnam(), u"ABCDEFGHIJKLMNOPQRSTUVWX");
         EXPECT_EQ(o.getComment(), u" ");
       }},
      {"machine number 0", 19971030, "machine_type", u" 3\t0",
       [](VexoOrder& o) { EXPECT_EQ(o.getMac_type(), u"M-ONE"); }},
      {"machine number above the list", 19971030, "machine_type", u" 3\t9",
       [](VexoOrder& o) { EXPECT_EQ(o.getMac_type(), u"M-THREE"); }},
      {"lead rows outside the table", 19971007, "nbinout", u"2 3 9",
       [](VexoOrder& o) {
         EXPECT_EQ(o.getExternLead()->kin, get_UserExtern()->kin);
         EXPECT_EQ(o.getExtraLead()->pin[0], get_UserExtra()->pin[0]);
       }},
      {"lead row 0", 19971007, "nbinout", u"0 1 9",
       [](VexoOrder& o) { EXPECT_EQ(o.getInternLead()->kout, get_UserIntern()->kout); }},
      {"a bevel cut item", 20020809, "item1", u"19 1 3 0 1",
       [](VexoOrder& o) {
         EXPECT_EQ(o.getUPart(0)->getUPartBevel(), 1);
         EXPECT_EQ(o.getUPartGeoItem(0, 0)->intgm, GK_BEVELCUT);
         EXPECT_EQ(o.getUPartGeoItem(0, 0)->pts[0], 0.0f) << "the part's position";
         EXPECT_EQ(o.getUPartGeoItem(0, 0)->pts[1], 25.0f);
       }},
      {"no placements", 20020809, "placements", u" 0",
       [](VexoOrder& o) { EXPECT_EQ(o.getNParts(), 0); }},
  };
  for (const Case& c : cases) {
    oldfix::OldFile f = oldfix::older_file(c.version);
    // The positions in f.at belong to the unchanged file, so the replacement has to come before
    // any line is erased. An unknown key throws instead of changing a wrong line.
    f.lines[f.at.at(c.line)] = c.text;
    // The cast to std::string compares the characters; two plain char pointers would be compared
    // by address.
    if (std::string(c.what) == "a bevel cut item") {
      // one pair in place of the little hole's two lines
      f.lines.erase(f.lines.begin() + long(f.at.at("item1")) + 2);
    }
    if (std::string(c.what) == "no placements") {
      const size_t at = f.at.at("placements") + 1;
      // Removes the 4 + 3 * 4 = 16 lines that belong to the three placements. With a count of 0
      // the reader goes straight on to the next section, so any line left here would be read as
      // part of it.
      f.lines.erase(f.lines.begin() + long(at), f.lines.begin() + long(at + 4 + 3 * 4));
    }
    VexoOrder o;
    ASSERT_EQ(read_direct(f.text(), o), 0) << c.what;
    c.check(o);
  }
}

TEST_F(OlderOrderFile, HeldByAnotherWorkstationIsReadButNotConverted) {
  // SetUp leaves this setting at 0; the test needs it at 1 before the order is read.
  set_UserInt(41, 1);
  put_order_text(u"HELD.ORD", oldfix::older_file(20020809).text());
  // The lock file is written by hand with a foreign host name, so that the order looks as if it
  // were in use elsewhere. It has to exist before the read.
  vxtest::write_bytes(bk::path8(pk::lock_path(u"HELD.ORD", 22)), "otherhost 4242");
  ASSERT_EQ(read(u"HELD"), REORDER_READ);
  EXPECT_EQ(get_order_readonly(nullptr), 1);
  EXPECT_EQ(ord_inq_nparts(), 3);
  EXPECT_EQ(first_line(u"HELD.ORD"), u"20020809") << "the holder's file stays as it is";
  EXPECT_FALSE(fs::exists(bk::path8(order_path(u"HELD.ORD.BAK"))));
  order_free();
  delete_all_in_use();
  // The test laid this lock itself and takes it away itself, after the order and its in-use marks
  // have been released.
  fs::remove_all(bk::path8(pk::lock_path(u"HELD.ORD", 22)));
}

// Checks that a refused file leaves the session as it was: the current order, its edits, the
// changed flag, the shared cutting list and the title entry.
class OlderOrderRefused : public OlderOrderFile {
 protected:
  // A current order GOOD with edits not yet written.
  VexoOrder* good() {
    VexoOrder* o = new_order(u"GOOD");
    o->addUPart(part(u"P"));
    NPart* p = placement(1);
    p->setIn(100, 50);
    o->addNPart(p);
    // The list is started afresh and given one extra point, so it belongs recognisably to GOOD and
    // a reader that clears or extends it before refusing is noticed by its size.
    ini_cutlst(0, 0, 0);
    cut_listxy(5, 5);
    o->setComment(u"edited");
    set_order_changed(1);
    return o;
  }
  // Builds a new GOOD for each file and frees it at the end, so it can be called in a loop without
  // one case affecting the next. The list is copied before the read, since a failed read could
  // have changed it in place.
  void expect_refused(const std::u16string& text, const std::string& what) {
    VexoOrder* o = good();
    const std::vector<RealPoint> list = ordfix::cut_list_copy();
    put_order_text(u"BAD.ORD", text);
    EXPECT_EQ(read(u"BAD"), REORDER_BAD) << what;
    EXPECT_EQ(getCurOrder(), o) << what;
    EXPECT_EQ(o->getComment(), u"edited");
    EXPECT_EQ(get_order_changed(), 1);
    EXPECT_EQ(ordfix::cut_list_copy().size(), list.size()) << what;
    EXPECT_EQ(std::u16string(utl_get_ai_Gen(2)), u"GOOD");
    // The expected first line is whatever the damaged text begins with, up to its first carriage
    // return, so this also holds for cases that change the version line.
    EXPECT_EQ(first_line(u"BAD.ORD"), text.substr(0, text.find(u'\r'))) << "nothing written back: " << what;
    EXPECT_FALSE(fs::exists(bk::path8(order_path(u"BAD.ORD.BAK")))) << what;
    order_free();
  }
};

TEST_F(OlderOrderRefused, DamagedFiles) {
  const long v = 20020809;
  // One line of a sound file is damaged per case, found by a named line and an offset from it. The
  // counts come in two kinds: 1000001 is too large in itself, while 900 is a believable number
  // that fails because the file does not have that many lines. Both are needed, as they test
  // different checks.
  struct Case {
    const char* what;
    const char* line;
    int offset;
    std::u16string text;
  } cases[] = {
      {"too many parts", "parts", 0, u" 42\t1000001\t1"},
      {"negative part count", "parts", 0, u" 42\t-1\t1"},
      {"parts beyond the file", "parts", 0, u" 42\t900\t1"},
      {"part line short", "part1", 7, u" 8"},
      {"placement count not a number", "placements", 0, u" x"},
      {"placement line short", "placement3", 0, u" 0"},
      {"group point count negative", "group_points", 0, u" -5"},
      {"group point count huge", "group_points", 0, u" 1000001"},
      {"contour count huge", "contours", 0, u" 2000000\t3"},
      {"contour points above the limit", "contour_points", 0, u" 100001"},
      {"a damaged item", "item1", 0, u"11 1 3"},
      {"plate points beyond the file", "plate_points", 0, u" 999999"},
      {"drive count negative", "drive", 0, u" 1\t2\t-4"},
      {"order geometry count huge", "ordgeo", 0, u" 1000001"},
      {"lead descriptor short", "leads", 0, u"4 5"},
      {"machine block short", "machine", 0, u"1 3 3"},
      {"cutting list count huge", "cut_count", 0, u"1000001 0 0"},
      {"cutting list count beyond the file", "cut_count", 0, u"900 0 0"},
      {"cutting list pair short", "cut_first", 3, u"0"},
      {"head count not a number", "cut_first", 31, u"nan 500"},
      {"macro count huge", "cut_first", 36, u"3 1e9"},
      {"macro text empty", "cut_first", 40, u""},
      {"macro not closed", "cut_first", 49, u"1e+23 9"},
      {"totals short", "distances", 0, u"6 1111.5"},
  };
  for (const Case& c : cases) {
    oldfix::OldFile f = oldfix::older_file(v);
    f.lines[f.at.at(c.line) + size_t(c.offset)] = c.text;
    expect_refused(f.text(), c.what);
  }
}

TEST_F(OlderOrderRefused, TruncatedFiles) {
  // The two versions cover both lead layouts, the table and the descriptors.
  for (long v : {19971007L, 20020809L}) {
    const oldfix::OldFile f = oldfix::older_file(v);
    // Keeps 1, 8, 15 and so on lines. The bound leaves out the complete file, which would be read
    // and not refused.
    for (size_t keep = 1; keep < f.lines.size(); keep += 7) {
      oldfix::OldFile cut = f;
      cut.lines.resize(keep);
      expect_refused(cut.text(), "cut after line " + std::to_string(keep));
    }
  }
}

// Writes the seeds of the reader's fuzz target when VEXO_ORDER_OLD_SEEDS
// names a folder.
TEST_F(OlderOrderFile, FuzzSeeds) {
  const char* dir = std::getenv("VEXO_ORDER_OLD_SEEDS");
  if (!dir) GTEST_SKIP() << "VEXO_ORDER_OLD_SEEDS not set";
  for (long v : {19971007L, 20020809L}) {
    // The byte order mark is put in front here because the seed is written as raw bytes, without
    // the helper that the tests use for order files.
    const std::u16string t = u"\ufeff" + oldfix::older_file(v).text();
    std::ofstream out(std::string(dir) + "/older_" + std::to_string(v) + ".ord", std::ios::binary);
    // Low byte first, so the mark becomes FF FE. The stream is opened as binary to keep the line
    // ends as they are.
    for (char16_t c : t) out.put(char(c & 0xff)).put(char(c >> 8));
  }
}

}  // namespace
