// Parts, placements, groups and their summaries: fields, records, damaged
// records and failed writes.
#include <cmath>

#include "order_test_util.h"

using namespace ordtest;

namespace {

// A part with every field set: two contours (the outer one with an arc),
// seven attributes and two little-hole items.
std::unique_ptr<UPart> full_part() {
  auto p = std::make_unique<UPart>();
  p->setUPartName(u"PLATE-A1");
  p->setUPartModel(u"MODEL 7");
  p->setUPartNoPerModel(2);
  p->setUPartNumInOrder(5);
  p->setUPartNumUps(3);
  p->setUPartQuantPerModel(4);
  p->setUPartSizeName(1, 2, 3, 4);
  p->setUPartRadpa(12.5f);
  p->setUPartArea(80.25f);
  p->setUPartGrain(1);
  p->setUPartPriority(7);
  p->setUPartBevel(1);
  p->setUPartAssembly(u"ASM-1");
  p->addUPartAttr(new VexoAttribute(u"Finish", u"galvanised", 106, -1));
  // (0,0) (20,0), a half circle about (20,10) to (20,20), (0,20) (0,0).
  auto* outer = contour({{0, 0}, {20, 0}, {FLARC, 0}, {10, 1}, {20, 10}, {20, 20}, {0, 20}, {0, 0}});
  p->addInternal(outer, contour({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}}));
  p->addInternal(square(5, 5, 5), square(5, 5, 5));
  p->addGeo(little_hole(1.5f, 3, 3));
  p->addGeo(little_hole(0.5f, 15, 3));
  return p;
}

void expect_same_part(UPart& a, UPart& b) {
  EXPECT_EQ(a.getUPartName(), b.getUPartName());
  EXPECT_EQ(a.getUPartModel(), b.getUPartModel());
  EXPECT_EQ(a.getUPartNoPerModel(), b.getUPartNoPerModel());
  EXPECT_EQ(a.getUPartNumInOrder(), b.getUPartNumInOrder());
  EXPECT_EQ(a.getUPartNumUps(), b.getUPartNumUps());
  EXPECT_EQ(a.getUPartQuantPerModel(), b.getUPartQuantPerModel());
  float s1[4], s2[4];
  a.getUPartSizeName(&s1[0], &s1[1], &s1[2], &s1[3]);
  b.getUPartSizeName(&s2[0], &s2[1], &s2[2], &s2[3]);
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(s1[k], s2[k]);
  EXPECT_FLOAT_EQ(a.getUPartRadpa(), b.getUPartRadpa());
  EXPECT_FLOAT_EQ(a.getUPartArea(), b.getUPartArea());
  EXPECT_EQ(a.getUPartGrain(), b.getUPartGrain());
  EXPECT_EQ(a.getUPartPriority(), b.getUPartPriority());
  EXPECT_EQ(a.getUPartBevel(), b.getUPartBevel());
  ASSERT_EQ(a.getUPartAttrNumber(), b.getUPartAttrNumber());
  for (int k = 0; k < a.getUPartAttrNumber(); ++k) EXPECT_EQ(*a.getUPartAttr(k), *b.getUPartAttr(k)) << k;
  ASSERT_EQ(a.getUPartNinterns(), b.getUPartNinterns());
  for (int k = 0; k < a.getUPartNinterns(); ++k) EXPECT_TRUE(*a.getUPartIcr(k) == *b.getUPartIcr(k)) << k;
  ASSERT_EQ(a.getUPartNptm(), b.getUPartNptm());
  for (int j = 0; j < a.getUPartNptm(); ++j) {
    const GEOITEM *x = a.getUPartGeoItem(j), *y = b.getUPartGeoItem(j);
    EXPECT_EQ(x->intgm, y->intgm);
    EXPECT_EQ(x->kodgm, y->kodgm);
    EXPECT_FLOAT_EQ(x->p1x, y->p1x);
    EXPECT_FLOAT_EQ(x->p2x, y->p2x);
    EXPECT_FLOAT_EQ(x->p2y, y->p2y);
  }
}

// The record of a small part, line by line, for the damaged-record table.
std::vector<std::u16string> small_record() {
  return {u"P1",       u"M1",       u"1\t2\t3\t4\t", u"1.0\t2.0\t3.0\t4.0", u"5.0\t6.0",  u"0\t0\t0", u"0",
          u"1",        u"5",        u"0\t0",         u"10\t0",             u"10\t10",   u"0\t10",  u"0\t0",
          u"0"};
}

std::u16string join(const std::vector<std::u16string>& lines) {
  std::u16string t;
  for (const auto& l : lines) t += l + u"\r\n";
  return t;
}

}  // namespace

class PartRecordTest : public OrderTest {};

TEST_F(PartRecordTest, FullPartRoundTrip) {
  auto p = full_part();
  ASSERT_EQ(write_file("part.txt", [&](BkFile* f) { return p->Write(f); }), 0);
  UPart q;
  ASSERT_EQ(read_file("part.txt", [&](BkFile* f) { return q.Read(f, APP_ORDER); }), 0);
  expect_same_part(*p, q);
  EXPECT_EQ(q.getUPartAssembly(), u"ASM-1");
  // Nesting contours are rebuilt from the stored ones, arcs turned into points.
  ASSERT_NE(q.getUPartIor(1), nullptr);
  const PartInternal* ior = q.getUPartIor(0);
  ASSERT_NE(ior, nullptr);
  EXPECT_GT(ior->getInternalSize(), 6);
  for (const RealPoint& pt : ior->points()) EXPECT_FALSE(vx_is_arc_marker(pt.x));
  EXPECT_EQ(q.getUPartIor(2), nullptr);
}

TEST_F(PartRecordTest, RecordLinesAsStored) {
  auto p = full_part();
  write_file("lines.txt", [&](BkFile* f) { return p->Write(f); });
  std::u16string t = file_text("lines.txt");
  // Counts end with a tab and a bare line feed; sizes come in stored order.
  EXPECT_NE(t.find(u"\r\n2\t5\t3\t4\t\n2.000000\t1.000000\t3.000000\t4.000000\r\n"), std::u16string::npos);
  write_file("inf.txt", [&](BkFile* f) { return p->WriteInf(f); });
  EXPECT_NE(file_text("inf.txt").find(u"\r\n2\t5\t3\t4\r\n"), std::u16string::npos);
  float a, b, c, d;
  p->getUPartSizeName(&a, &b, &c, &d);
  EXPECT_EQ((std::vector<float>{a, b, c, d}), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(PartRecordTest, SummaryRoundTrip) {
  auto p = std::make_unique<UPart>();
  p->setUPartName(u"S");
  p->setUPartNumInOrder(9);
  p->addInternal(square(0, 0, 10), square(0, 0, 10));
  p->addInternal(square(2, 2, 2), square(2, 2, 2));
  p->addGeo(little_hole(1, 7, 7));
  ASSERT_EQ(write_file("sum.txt", [&](BkFile* f) { return p->WriteInf(f); }), 0);
  infUPart s;
  ASSERT_EQ(read_file("sum.txt", [&](BkFile* f) { return s.Read(f, APP_ORDER); }), 0);
  EXPECT_EQ(s.getUPartName(), u"S");
  EXPECT_EQ(s.getUPartNumInOrder(), 9);
  EXPECT_NEAR(s.getArea(), 100 - 4 - M_PI, 1e-3);
  EXPECT_NEAR(s.getPerim(), 40, 1e-4);
  EXPECT_EQ(s.getHolesArea(), 0);
  EXPECT_EQ(s.getHolesPerim(), 0);
  EXPECT_EQ(s.getNHole(), 0);
  EXPECT_EQ(s.getUPartAttrNumber(), 6);

  // A full record read as a summary keeps the head and the attributes.
  auto f = full_part();
  write_file("old.txt", [&](BkFile* file) { return f->Write(file); });
  infUPart o;
  ASSERT_EQ(read_file("old.txt", [&](BkFile* file) { return o.ReadOld(file); }), 0);
  EXPECT_EQ(o.getUPartName(), u"PLATE-A1");
  EXPECT_EQ(o.getUPartNumUps(), 3);
  EXPECT_EQ(o.getUPartAttrNumber(), 7);
}

TEST_F(PartRecordTest, PlacementAndGroupRoundTrip) {
  NPart n;
  n.setLocin(3), n.setLocgin(0), n.setIntin(2), n.setNtran(2), n.setInpave(101), n.setIdays(5);
  n.setKutnum(1), n.setMirin(1), n.setBevel(1), n.setAngin(1.5707964f), n.setIn(1234.5f, -0.25f);
  ASSERT_EQ(write_file("np.txt", [&](BkFile* f) { return n.Write(f); }), 0);
  NPart m;
  ASSERT_EQ(read_file("np.txt", [&](BkFile* f) { return m.Read(f); }), 0);
  EXPECT_EQ(m.getLocin(), 3);
  EXPECT_EQ(m.getIntin(), 2);
  EXPECT_EQ(m.getInpave(), 101);
  EXPECT_EQ(m.getIdays(), 5);
  EXPECT_EQ(m.getKutnum(), 1);
  EXPECT_EQ(m.getMirin(), 1);
  EXPECT_EQ(m.getBevel(), 1);
  EXPECT_EQ(m.getAngin(), 1.5707964f);
  EXPECT_EQ(m.getIn().x, 1234.5f);
  EXPECT_EQ(m.getIn().y, -0.25f);
  infNPart old;
  ASSERT_EQ(read_file("np.txt", [&](BkFile* f) { return old.ReadOld(f); }), 0);
  EXPECT_EQ(old.getLocin(), 3);
  write_file("npi.txt", [&](BkFile* f) { return n.WriteInf(f); });
  infNPart s;
  ASSERT_EQ(read_file("npi.txt", [&](BkFile* f) { return s.Read(f); }), 0);
  EXPECT_EQ(s.getLocin(), 3);
  EXPECT_EQ(s.getLocgin(), 0);

  UGroup g;
  g.setGroupRad(25.5f);
  g.setGroupArea(300.75f);
  const RealPoint outline[4] = {{0, 0}, {30, 0}, {30, 10}, {0, 0}};
  g.setGroupNPoints(4, outline);
  for (int k = 1; k <= 2; ++k) {
    auto* u = new OUnion;
    u->setUpNumber(k), u->setMirror(k - 1), u->setIntern(k == 2 ? 1 : 0), u->setAngle(0.5f * k);
    u->setLocation(10.0f * k, -2.5f);
    g.addPart(u);
  }
  ASSERT_EQ(write_file("grp.txt", [&](BkFile* f) { return g.Write(f); }), 0);
  UGroup h;
  ASSERT_EQ(read_file("grp.txt", [&](BkFile* f) { return h.Read(f); }), 0);
  EXPECT_EQ(h.getGroupRad(), 25.5f);
  EXPECT_EQ(h.getGroupArea(), 300.75f);
  RealPoint back[4];
  ASSERT_EQ(h.getGroupGr(back), 4);
  EXPECT_EQ(back[2].x, 30);
  EXPECT_EQ(back[2].y, 10);
  ASSERT_EQ(h.getNPartsInGroup(), 2);
  const OUnion* u = h.getPartInGroup(1);
  EXPECT_EQ(u->getUpNumber(), 2);
  EXPECT_EQ(u->getMirror(), 1);
  EXPECT_EQ(u->getIntern(), 1);
  EXPECT_EQ(u->getAngle(), 1.0f);
  EXPECT_EQ(u->getLocation().x, 20);
  EXPECT_EQ(u->getLocation().y, -2.5f);
}

TEST_F(PartRecordTest, DamagedPartRecordsAreRefused) {
  struct Case {
    const char* what;
    size_t line;  // line of small_record() replaced
    std::u16string text;
  };
  const Case cases[] = {
      {"three counts", 2, u"1\t2\t3"},
      {"size not a number", 3, u"1.0\t2.0\tx\t4.0"},
      {"two of three ints", 5, u"0\t0"},
      {"negative attribute count", 6, u"-1"},
      {"attribute missing", 6, u"1"},
      {"no contour", 7, u"0"},
      {"negative contour count", 7, u"-1"},
      {"contour count too big", 7, u"1000001"},
      {"point with one value", 10, u"10"},
      {"item count too big", 14, u"1000001"},
      {"item missing", 14, u"1"},
  };
  put_text("ok.txt", join(small_record()));
  UPart good;
  EXPECT_EQ(read_file("ok.txt", [&](BkFile* f) { return good.Read(f, APP_ORDER); }), 0);
  EXPECT_EQ(good.getUPartNinterns(), 1);
  for (const Case& c : cases) {
    auto lines = small_record();
    lines[c.line] = c.text;
    put_text("bad.txt", join(lines));
    UPart p;
    EXPECT_EQ(read_file("bad.txt", [&](BkFile* f) { return p.Read(f, APP_ORDER); }), 1) << c.what;
  }
  // A record cut short anywhere is refused.
  auto lines = small_record();
  for (size_t keep = 0; keep < lines.size(); ++keep) {
    put_text("short.txt", join(std::vector<std::u16string>(lines.begin(), lines.begin() + long(keep))));
    UPart p;
    EXPECT_EQ(read_file("short.txt", [&](BkFile* f) { return p.Read(f, APP_ORDER); }), 1) << keep;
  }
}

TEST_F(PartRecordTest, EmptyContourIsSkippedAndListsStayAligned) {
  auto lines = small_record();
  lines[7] = u"2";
  lines.insert(lines.begin() + 8, u"0");  // first contour without points
  put_text("empty.txt", join(lines));
  UPart p;
  ASSERT_EQ(read_file("empty.txt", [&](BkFile* f) { return p.Read(f, APP_ORDER); }), 0);
  EXPECT_EQ(p.getUPartNinterns(), 1);
  ASSERT_NE(p.getUPartIor(0), nullptr);
  EXPECT_EQ(p.getUPartIor(1), nullptr);
  EXPECT_EQ(p.getUPartIor(0)->getInternalSize(), 5);
}

TEST_F(PartRecordTest, DamagedSmallRecordsAreRefused) {
  struct Case {
    const char* what;
    std::u16string text;
    std::function<int(BkFile*)> read;
  };
  const Case cases[] = {
      {"placement with two values", u"1\t0\r\n2\t0\t0\r\n0\t0\t0\r\n0\t0\t0\r\n",
       [](BkFile* f) { return NPart().Read(f); }},
      {"placement cut short", u"1\t0\t0\r\n2\t0\t0\r\n", [](BkFile* f) { return NPart().Read(f); }},
      {"placement summary with one value", u"3\r\n", [](BkFile* f) { return infNPart().Read(f); }},
      {"member without location", u"1\t0\t0\r\n0.5\t1\r\n", [](BkFile* f) { return OUnion().Read(f); }},
      {"group outline count negative", u"1\t2\r\n-1\r\n0\r\n", [](BkFile* f) { return UGroup().Read(f); }},
      {"group member count too big", u"1\t2\r\n0\r\n1000001\r\n", [](BkFile* f) { return UGroup().Read(f); }},
      {"group point missing", u"1\t2\r\n2\r\n0\t0\r\n", [](BkFile* f) { return UGroup().Read(f); }},
      {"summary without perimeter", u"N\r\nM\r\n1\t1\t1\t1\r\n5.0\r\n0\r\n",
       [](BkFile* f) { return infUPart().Read(f, 0); }},
  };
  for (const Case& c : cases) {
    put_text("small.txt", c.text);
    EXPECT_EQ(read_file("small.txt", c.read), 1) << c.what;
  }
}

TEST_F(PartRecordTest, EveryFailedWriteIsReported) {
  auto p = full_part();
  NPart n;
  UGroup g;
  const RealPoint outline[3] = {{0, 0}, {1, 1}, {0, 0}};
  g.setGroupNPoints(3, outline);
  g.addPart(new OUnion);
  struct Writer {
    const char* what;
    std::function<int(BkFile*)> write;
  };
  const Writer writers[] = {
      {"part", [&](BkFile* f) { return p->Write(f); }},
      {"part summary", [&](BkFile* f) { return p->WriteInf(f); }},
      {"placement", [&](BkFile* f) { return n.Write(f); }},
      {"placement summary", [&](BkFile* f) { return n.WriteInf(f); }},
      {"group", [&](BkFile* f) { return g.Write(f); }},
  };
  for (const Writer& w : writers) {
    ASSERT_EQ(write_file("whole.txt", w.write), 0) << w.what;
    const long size = long(vxtest::read_bytes(vxtest::workspace() + "/whole.txt").size()) - 2;
    // A disk that fills up at any byte of the record makes the writer fail.
    for (long cut = 0; cut < size; cut += 3) {
      int r = write_file("cut.txt", [&](BkFile* f) {
        bk_set_write_fault(cut);
        int res = w.write(f);
        bk_set_write_fault(-1);
        return res;
      });
      EXPECT_EQ(r, ORD_WRITE_FAILED) << w.what << " cut at " << cut;
    }
  }
}

TEST_F(PartRecordTest, AttributeSlotsAndDate) {
  UPart p;
  ASSERT_EQ(p.getUPartAttrNumber(), 6);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(p.getUPartAttr(k)->getAttrValue(), u"*");
  // Slot 1 holds the date in its own format (dd/mm/yyyy by default).
  p.setUPartIdate(20261216);
  EXPECT_EQ(p.getUPartAttr(1)->getAttrValue(), u"16/12/2026");
  EXPECT_EQ(p.getUPartIdate(), 20261216UL);
  p.setUPartKeyWord(u"K");
  EXPECT_EQ(p.getUPartKeyWord(), u"K");

  UPart five;
  five.deleteAllUPartAttributes();
  EXPECT_EQ(five.getUPartAttrNumber(), 0);
  for (int k = 0; k < 5; ++k) five.addUPartAttr(new VexoAttribute(u"A", u"20260101", 100, 12));
  EXPECT_EQ(five.getUPartIdate(), 0UL);
  five.setUPartIdate(20261216);
  five.setUPartID(u"X");
  EXPECT_EQ(five.getUPartAttr(1)->getAttrValue(), u"20260101");
  EXPECT_EQ(five.getUPartAttr(3)->getAttrValue(), u"20260101");
  EXPECT_EQ(five.getUPartID(), u"");
  five.addDefaultPartAttrib();  // only while the part has none
  EXPECT_EQ(five.getUPartAttrNumber(), 5);
  five.deleteAllUPartAttributes();
  five.addDefaultPartAttrib();
  EXPECT_EQ(five.getUPartAttrNumber(), 6);
}

TEST_F(PartRecordTest, AreasHolesAndContours) {
  UPart p;
  p.addInternal(square(0, 0, 10), square(0, 0, 10));
  p.addGeo(little_hole(1, 2, 2));
  p.addGeo(little_hole(1, 8, 8));
  EXPECT_EQ(p.nHoles(), 2);
  float area, perim, harea, hperim;
  p.partHoles(&area, &perim, &harea, &hperim);
  EXPECT_NEAR(area, 100 - 2 * M_PI, 1e-4);
  EXPECT_NEAR(perim, 40, 1e-4);
  EXPECT_NEAR(harea, 2 * M_PI, 1e-4);
  EXPECT_NEAR(hperim, 4 * M_PI, 1e-4);

  // A placeholder hole part takes the area of its outer contour once.
  UPart dummy;
  dummy.setUPartName(u"##dummy_hole");
  dummy.addInternal(square(0, 0, 4), square(0, 0, 4));
  EXPECT_FLOAT_EQ(std::fabs(dummy.getUPartArea()), 16);
  dummy.setUPartName(u"other");
  EXPECT_FLOAT_EQ(std::fabs(dummy.getUPartArea()), 16);
  UPart plain;
  plain.addInternal(square(0, 0, 4), square(0, 0, 4));
  EXPECT_EQ(plain.getUPartArea(), 0);

  // The remembered contour count belongs to its own part.
  UPart a, b;
  a.setUPartNinterns(3);
  EXPECT_EQ(a.getUPartNinterns(), 3);
  EXPECT_EQ(b.getUPartNinterns(), 0);
  EXPECT_EQ(p.getUPartNinterns(), 1);

  EXPECT_EQ(p.replaceIorInternal(square(0, 0, 1), 0), 1);
  EXPECT_EQ(p.getUPartIor(0)->getInternalSize(), 5);
  PartInternal* spare = square(0, 0, 2);
  EXPECT_EQ(p.replaceIorInternal(spare, 1), 0);
  delete spare;  // not adopted
}

TEST_F(PartRecordTest, GroupMembersAndOutline) {
  UGroup g;
  g.addPart(new OUnion);
  g.addPart(new OUnion);
  g.deletePart(5);
  EXPECT_EQ(g.getNPartsInGroup(), 2);
  g.deletePart(0);
  g.deletePart(0);
  EXPECT_EQ(g.getNPartsInGroup(), 0);
  EXPECT_EQ(g.getPartInGroup(0), nullptr);
  g.setGroupNPoints(3, nullptr);
  RealPoint pts[3] = {{9, 9}, {9, 9}, {9, 9}};
  EXPECT_EQ(g.getGroupGr(pts), 3);
  EXPECT_EQ(pts[1].x, 0);
  g.setGroupNPoints(0, pts);
  EXPECT_EQ(g.getGroupNPoints(), 0);
  EXPECT_EQ(g.groupOutline(), nullptr);
}
