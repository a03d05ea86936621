// A rich order for the order-file tests (every kind of content the file
// keeps) and a field-by-field comparison of two orders.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "cutlist.h"
#include "order_test_util.h"

namespace ordfix {

inline GEOITEM* pair_item(int kind, std::initializer_list<float> v) {
  auto* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
  g->intgm = kind;
  g->kodgm = 1;
  g->pen = 3;
  g->npts = int(v.size() / 2);
  g->pts = static_cast<float*>(utl_malloc(v.size() * sizeof(float)));
  std::memcpy(g->pts, std::data(v), v.size() * sizeof(float));
  return g;
}

inline GEOITEM* text_item(int kind, const std::u16string& s, float x, float y) {
  auto* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
  g->intgm = kind;
  g->kodgm = 2;
  g->pen = 5;
  g->len = int16_t(s.size() + 1);
  g->shown = int16_t(s.size());
  g->reals = static_cast<float*>(utl_malloc(4 * sizeof(float)));
  const float r[4] = {x, y, 0.5f, 3.25f};
  std::memcpy(g->reals, r, sizeof r);
  g->str = static_cast<wchar16*>(utl_calloc(s.size() + 1, sizeof(wchar16)));
  std::memcpy(g->str, s.data(), s.size() * sizeof(wchar16));
  return g;
}

inline CUTSETDSC lead(int kin, float a, int kout, float b, int dir) {
  CUTSETDSC d{};
  d.kin = kin;
  d.pin[0] = a;
  d.pin[1] = a / 2;
  d.pin[2] = 0.125f;
  d.kout = kout;
  d.pout[0] = b;
  d.pout[1] = 0.75f;
  d.pout[2] = 3;
  d.pout[3] = 45;
  d.kkw = dir;
  return d;
}

// The cutting list of the rich order: prologue, material switch, a part
// contour section with an arc, a head block, a macro block, a via point.
inline void fill_cut_list() {
  ini_cutlst(0, 0, 0);
  const RealPoint recs[] = {{CUT23, 2},     {CUT23, 5},  {1, 0},       {1, 1},    {10, 10},
                            {20, 10},       {FLARC, 0},  {5, -1},      {20, 15},  {20, 20},
                            {CUT23, 17},    {2, 500},    {0, 0},       {CUT23, 18}, {30.125f, 40.5f},
                            {CUT23, 21},    {3, 1},      {1, 0},       {55.5f, 66.25f}};
  for (const RealPoint& r : recs) cut_listxy(r.x, r.y);
  const char16_t* texts[10] = {u"X1", u"00000000", u"F", u"G12", u"H", u"I", u"J", u"K", u"ABCDEFGH", u"Z"};
  for (const char16_t* t : texts) cut_listxy_text(t);
  const RealPoint tail[] = {{CUT23, 22}, {CUT23, 41}, {70, 80}, {71.25f, 81.5f}, {CUT23, 1}};
  for (const RealPoint& r : tail) cut_listxy(r.x, r.y);
}

// Fills the current order (from ordtest::OrderTest::new_order) with every
// kind of content the order file keeps.
inline void fill_rich(VexoOrder* o) {
  o->setOrder_type(3);
  o->setDateTime(u"12/05/24", u"10:11:12");
  o->setOrderMaterial(u"Stahl \u00c4 S355");
  o->setOrderThickness(12.5f);
  o->setMac_type(u"PLASMA-2");
  o->setOrderAttr(1, new VexoAttribute(u"ID Number", u"A-77", 102, -1));
  o->addOrderAttrib(new VexoAttribute(u"Customer", u"M\u00fcller GmbH", 104, 3));
  o->setFloff(1.5f), o->setPloff(2.25f), o->setEnoff(3.125f), o->setPloffm(4), o->setEnoffm(5.5f);
  o->setOffplm(6), o->setOffplt(7.75f);
  o->setCheckSum(1234.5f, 678.25f, 42);
  o->setNesplt(2);
  o->setKodfrm(3);
  o->setNamfrm(u"Format 3000x1500");
  const float nx[5] = {10, 10, 2990, 2990, 10}, ny[5] = {10, 1490, 1490, 10, 10};
  o->setNFrame(5, nx, ny);
  o->setNrmplt(4);
  o->setFrm(3000, 1500);
  o->setNdrive(2), o->setNsolid(1), o->setIsegd(3), o->setIsegs(4), o->setUsegd(0.25f), o->setUsegs(0.5f);
  o->setKont(5), o->setNpaves(6);
  o->setOffdrv(2.5f), o->setAredrv(99.5f), o->setIndrv(1, 2);
  const RealPoint drv[4] = {{0, 0}, {12, 0}, {12, 6}, {0, 0}};
  o->setDrv(drv, 4);
  o->setNheads(2), o->setPnshead(0.5f, 750);
  o->setGrain(1), o->setAgrain(0.7853982f);
  o->setKc(5, 6);
  const CUTSETDSC ext = lead(4, 5, 2, 2, 1), in = lead(3, 4, 1, 1, -1), hol = lead(2, 1001.5f, 1, 0, -1),
                  xtr = lead(5, 6, 2, 3, 0);
  o->setExternLead(&ext), o->setInternLead(&in), o->setHolesLead(&hol), o->setExtraLead(&xtr);
  o->setMacrun(1), o->setMafram(2), o->setMaentr(3), o->setMamark(4), o->setMacomp(5), o->setMasens(6);
  o->setMadril(7);
  o->setMacnam(u"Torch \u00e9 1");
  o->setComment(u"first run");
  o->setCtl(0.125f, 2.5f);
  o->setNBInOut(1, 2), o->setInout(3), o->setKutinout(4, 5), o->setModcut(6), o->setNentry(7);
  const float dis[7] = {1111.5f, 2.25f, 3.5f, 4.75f, 5, 6.125f, 7};
  o->setDis(dis);
  const float af[3] = {0.5f, 1.5f, 2.5f};
  const int an[7] = {1, 2, 3, 4, 5, 6, 7};
  o->set_order_au_pars(af, an);

  // Part 1: an outline with an arc, a hole and geometry items.
  auto* p = new UPart;
  p->setUPartName(u"FLANGE");
  p->setUPartModel(u"FLANGE.mod");
  p->setUPartNoPerModel(1), p->setUPartNumInOrder(8), p->setUPartNumUps(3), p->setUPartQuantPerModel(2);
  p->setUPartSizeName(100, 50, 12.5f, 0.25f);
  p->setUPartRadpa(60.5f), p->setUPartArea(4321.5f);
  p->setUPartGrain(1), p->setUPartPriority(2), p->setUPartBevel(0);
  p->setUPartKeyWord(u"bolt, nut");
  p->addInternal(ordtest::contour({{0, 0}, {100, 0}, {100, 50}, {FLARC, 0}, {50, 1}, {50, 50}, {0, 50}, {0, 0}}),
                 ordtest::contour({{0, 0}, {100, 0}, {100, 50}, {50, 100}, {0, 50}, {0, 0}}));
  p->addInternal(ordtest::square(20, 10, 10), ordtest::square(20, 10, 10));
  p->addGeo(ordtest::little_hole(4.5f, 70, 25));
  p->addGeo(pair_item(GK_CUT, {0, 0, 0, 0, 5, 5, 15, 5}));
  p->addGeo(text_item(GK_PARTNAME, u"FLANGE \u00df", 10, 10));
  o->addUPart(p);
  auto* plate = new UPart;
  plate->setUPartName(u"PLATE");
  plate->addInternal(ordtest::square(0, 0, 40), ordtest::square(0, 0, 40));
  o->addUPart(plate);

  // Placements: part 1 mirrored and turned, part 2, a group.
  auto place = [&](int locin, int locgin, float x, float y, float a, int m) {
    NPart* np = new NPart;
    np->setLocin(locin), np->setLocgin(locgin), np->setIn(x, y), np->setAngin(a), np->setMirin(m);
    np->setKutnum(1), np->setNtran(2), np->setInpave(3), np->setIntin(0), np->setBevel(0);
    o->addNPart(np);
  };
  place(1, 0, 100.25f, 200.5f, 1.5707964f, 1);
  place(2, 0, 500, 600, 0, 0);
  place(0, 1, 900, 100, 3.1415927f, 0);
  auto* g = new UGroup;
  g->setGroupRad(75.5f), g->setGroupArea(3200.25f);
  const RealPoint gr[5] = {{0, 0}, {80, 0}, {80, 40}, {0, 40}, {0, 0}};
  g->setGroupNPoints(5, gr);
  for (int k = 0; k < 2; ++k) {
    auto* m = new OUnion;
    m->setUpNumber(2), m->setMirror(k), m->setIntern(0), m->setAngle(0.5f * float(k)), m->setLocation(40.0f * float(k), 0);
    g->addPart(m);
  }
  o->addUGroup(g);

  // The order's own drawing.
  o->addGeo(pair_item(GK_ORDCUT, {0, 0, 0, 0, 1, 1, 2000, 1}));
  o->addGeo(text_item(GK_ORDTEXT, u"JOB 17", 50, 60));

  fill_cut_list();
  o->setLastPoint(71.25f, 81.5f);
  o->setInmat(0);
}

inline std::vector<RealPoint> cut_list_copy() {
  const RealPoint* r = cut_get_ct_list();
  return r ? std::vector<RealPoint>(r, r + cut_inq_npct()) : std::vector<RealPoint>();
}

inline void expect_same_item(const GEOITEM* a, const GEOITEM* b) {
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->intgm, b->intgm);
  EXPECT_EQ(a->kodgm, b->kodgm);
  EXPECT_EQ(a->pen, b->pen);
  if (geo_is_pair_kind(a->intgm)) {
    ASSERT_EQ(a->npts, b->npts);
    for (int i = 0; i < 2 * a->npts; ++i) EXPECT_EQ(a->pts[i], b->pts[i]);
  } else if (geo_is_text_kind(a->intgm)) {
    EXPECT_EQ(std::u16string(a->str), std::u16string(b->str));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a->reals[i], b->reals[i]);
  } else {
    EXPECT_EQ(a->p1x, b->p1x);
    EXPECT_EQ(a->p1y, b->p1y);
    EXPECT_EQ(a->p2x, b->p2x);
    EXPECT_EQ(a->p2y, b->p2y);
  }
}

inline void expect_same_part(UPart* a, UPart* b) {
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->getUPartName(), b->getUPartName());
  EXPECT_EQ(a->getUPartModel(), b->getUPartModel());
  EXPECT_EQ(a->getUPartNoPerModel(), b->getUPartNoPerModel());
  EXPECT_EQ(a->getUPartNumInOrder(), b->getUPartNumInOrder());
  EXPECT_EQ(a->getUPartNumUps(), b->getUPartNumUps());
  EXPECT_EQ(a->getUPartQuantPerModel(), b->getUPartQuantPerModel());
  float s1[4], s2[4];
  a->getUPartSizeName(&s1[0], &s1[1], &s1[2], &s1[3]);
  b->getUPartSizeName(&s2[0], &s2[1], &s2[2], &s2[3]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s1[i], s2[i]);
  EXPECT_EQ(a->getUPartRadpa(), b->getUPartRadpa());
  EXPECT_EQ(a->getUPartArea(), b->getUPartArea());
  EXPECT_EQ(a->getUPartGrain(), b->getUPartGrain());
  EXPECT_EQ(a->getUPartPriority(), b->getUPartPriority());
  EXPECT_EQ(a->getUPartBevel(), b->getUPartBevel());
  ASSERT_EQ(a->getUPartAttrNumber(), b->getUPartAttrNumber());
  for (int k = 0; k < a->getUPartAttrNumber(); ++k) EXPECT_EQ(*a->getUPartAttr(k), *b->getUPartAttr(k));
  ASSERT_EQ(a->getUPartNinterns(), b->getUPartNinterns());
  for (int k = 0; k < a->getUPartNinterns(); ++k) EXPECT_TRUE(*a->getUPartIcr(k) == *b->getUPartIcr(k)) << k;
  ASSERT_EQ(a->getUPartNptm(), b->getUPartNptm());
  for (int j = 0; j < a->getUPartNptm(); ++j) expect_same_item(a->getUPartGeoItem(j), b->getUPartGeoItem(j));
}

// Every field the order file keeps; b was read back from a's file.
inline void expect_same_order(VexoOrder* a, VexoOrder* b) {
  EXPECT_EQ(a->getOrder_type(), b->getOrder_type());
  std::u16string d1, t1, d2, t2;
  a->getDateTime(d1, t1);
  b->getDateTime(d2, t2);
  EXPECT_EQ(d1, d2);
  EXPECT_EQ(t1, t2);
  EXPECT_EQ(a->getOrderMaterial(), b->getOrderMaterial());
  EXPECT_EQ(a->getOrderThickness(), b->getOrderThickness());
  EXPECT_EQ(a->getMac_type(), b->getMac_type());
  ASSERT_EQ(a->getOrderAttrCount(), b->getOrderAttrCount());
  for (int k = 0; k < a->getOrderAttrCount(); ++k) EXPECT_EQ(*a->getOrderAttr(k), *b->getOrderAttr(k));
  EXPECT_EQ(a->getFloff(), b->getFloff());
  EXPECT_EQ(a->getPloff(), b->getPloff());
  EXPECT_EQ(a->getEnoff(), b->getEnoff());
  EXPECT_EQ(a->getPloffm(), b->getPloffm());
  EXPECT_EQ(a->getEnoffm(), b->getEnoffm());
  EXPECT_EQ(a->getOffplm(), b->getOffplm());
  EXPECT_EQ(a->getOffplt(), b->getOffplt());
  float x1, y1, x2, y2;
  int n1, n2;
  a->getCheckSum(&x1, &y1, &n1);
  b->getCheckSum(&x2, &y2, &n2);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(y1, y2);
  EXPECT_EQ(n1, n2);
  EXPECT_EQ(a->getNesplt(), b->getNesplt());
  EXPECT_EQ(a->getKodfrm(), b->getKodfrm());
  EXPECT_EQ(a->getNamfrm(), b->getNamfrm());
  a->getFrm(&x1, &y1);
  b->getFrm(&x2, &y2);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(y1, y2);
  EXPECT_EQ(a->storedAreplt(), b->storedAreplt());
  EXPECT_EQ(a->getNdrive(), b->getNdrive());
  EXPECT_EQ(a->getNsolid(), b->getNsolid());
  EXPECT_EQ(a->getIsegd(), b->getIsegd());
  EXPECT_EQ(a->getIsegs(), b->getIsegs());
  EXPECT_EQ(a->getUsegd(), b->getUsegd());
  EXPECT_EQ(a->getUsegs(), b->getUsegs());
  EXPECT_EQ(a->getKont(), b->getKont());
  EXPECT_EQ(a->getNpaves(), b->getNpaves());
  auto same_points = [](const RealPoint* p, int n, const RealPoint* q, int m) {
    EXPECT_EQ(n, m);
    for (int i = 0; i < n && i < m; ++i) {
      EXPECT_EQ(p[i].x, q[i].x);
      EXPECT_EQ(p[i].y, q[i].y);
    }
  };
  same_points(a->getFrame(), a->getNopl(), b->getFrame(), b->getNopl());
  EXPECT_EQ(a->getNrmplt(), b->getNrmplt());
  same_points(a->getNFrame(), a->getNplt(), b->getNFrame(), b->getNplt());
  EXPECT_EQ(a->getOffdrv(), b->getOffdrv());
  EXPECT_EQ(a->getAredrv(), b->getAredrv());
  EXPECT_EQ(a->getInpdrv(), b->getInpdrv());
  EXPECT_EQ(a->getIntdrv(), b->getIntdrv());
  int nd1, nd2;
  RealPoint* dv1 = a->getDrv(nd1);
  RealPoint* dv2 = b->getDrv(nd2);
  same_points(dv1, nd1, dv2, nd2);
  EXPECT_EQ(a->getNheads(), b->getNheads());
  a->getPnshead(&x1, &y1);
  b->getPnshead(&x2, &y2);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(y1, y2);
  EXPECT_EQ(a->getGrain(), b->getGrain());
  EXPECT_EQ(a->getAgrain(), b->getAgrain());
  int k1, k2, k3, k4;
  a->getKc(&k1, &k2);
  b->getKc(&k3, &k4);
  EXPECT_EQ(k1, k3);
  EXPECT_EQ(k2, k4);
  CUTSETDSC* la[4] = {a->getExternLead(), a->getInternLead(), a->getHolesLead(), a->getExtraLead()};
  CUTSETDSC* lb[4] = {b->getExternLead(), b->getInternLead(), b->getHolesLead(), b->getExtraLead()};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(la[k]->kin, lb[k]->kin) << k;
    EXPECT_EQ(la[k]->kout, lb[k]->kout) << k;
    EXPECT_EQ(la[k]->kkw, lb[k]->kkw) << k;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(la[k]->pin[i], lb[k]->pin[i]) << k;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(la[k]->pout[i], lb[k]->pout[i]) << k;
  }
  EXPECT_EQ(a->getMacrun(), b->getMacrun());
  EXPECT_EQ(a->getMafram(), b->getMafram());
  EXPECT_EQ(a->getMaentr(), b->getMaentr());
  EXPECT_EQ(a->getMamark(), b->getMamark());
  EXPECT_EQ(a->getMacomp(), b->getMacomp());
  EXPECT_EQ(a->getMasens(), b->getMasens());
  EXPECT_EQ(a->getMadril(), b->getMadril());
  EXPECT_EQ(a->getMacnam(), b->getMacnam());
  EXPECT_EQ(a->getComment(), b->getComment());
  a->getCtl(&x1, &y1);
  b->getCtl(&x2, &y2);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(y1, y2);
  a->getNBInOut(&k1, &k2);
  b->getNBInOut(&k3, &k4);
  EXPECT_EQ(k1, k3);
  EXPECT_EQ(k2, k4);
  EXPECT_EQ(a->getInout(), b->getInout());
  a->getKutinout(&k1, &k2);
  b->getKutinout(&k3, &k4);
  EXPECT_EQ(k1, k3);
  EXPECT_EQ(k2, k4);
  EXPECT_EQ(a->getModcut(), b->getModcut());
  EXPECT_EQ(a->getNentry(), b->getNentry());
  float d[7], e[7];
  a->getDis(d);
  b->getDis(e);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d[i], e[i]) << i;
  float f1[3], f2[3];
  int i1[7], i2[7];
  a->get_order_au_pars(f1, i1);
  b->get_order_au_pars(f2, i2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f1[i], f2[i]);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(i1[i], i2[i]);
  EXPECT_EQ(a->getLastPoint().x, b->getLastPoint().x);
  EXPECT_EQ(a->getLastPoint().y, b->getLastPoint().y);
  EXPECT_EQ(a->getInmat(), b->getInmat());

  ASSERT_EQ(a->getUParts(), b->getUParts());
  for (int i = 0; i < a->getUParts(); ++i) expect_same_part(a->getUPart(i), b->getUPart(i));
  ASSERT_EQ(a->getNParts(), b->getNParts());
  for (int i = 0; i < a->getNParts(); ++i) {
    NPart *p = a->getNPart(i), *q = b->getNPart(i);
    EXPECT_EQ(p->getLocin(), q->getLocin());
    EXPECT_EQ(p->getLocgin(), q->getLocgin());
    EXPECT_EQ(p->getIntin(), q->getIntin());
    EXPECT_EQ(p->getNtran(), q->getNtran());
    EXPECT_EQ(p->getInpave(), q->getInpave());
    EXPECT_EQ(p->getIdays(), q->getIdays());
    EXPECT_EQ(p->getKutnum(), q->getKutnum());
    EXPECT_EQ(p->getMirin(), q->getMirin());
    EXPECT_EQ(p->getBevel(), q->getBevel());
    EXPECT_EQ(p->getAngin(), q->getAngin());
    EXPECT_EQ(p->getIn().x, q->getIn().x);
    EXPECT_EQ(p->getIn().y, q->getIn().y);
  }
  ASSERT_EQ(a->getGroupNum(), b->getGroupNum());
  for (int i = 0; i < a->getGroupNum(); ++i) {
    UGroup *g = a->getUGroup(i), *h = b->getUGroup(i);
    EXPECT_EQ(g->getGroupRad(), h->getGroupRad());
    EXPECT_EQ(g->getGroupArea(), h->getGroupArea());
    same_points(g->groupOutline(), g->getGroupNPoints(), h->groupOutline(), h->getGroupNPoints());
    ASSERT_EQ(g->getNPartsInGroup(), h->getNPartsInGroup());
    for (int j = 0; j < g->getNPartsInGroup(); ++j) {
      OUnion *m = g->getPartInGroup(j), *n = h->getPartInGroup(j);
      EXPECT_EQ(m->getUpNumber(), n->getUpNumber());
      EXPECT_EQ(m->getMirror(), n->getMirror());
      EXPECT_EQ(m->getIntern(), n->getIntern());
      EXPECT_EQ(m->getAngle(), n->getAngle());
      EXPECT_EQ(m->getLocation().x, n->getLocation().x);
      EXPECT_EQ(m->getLocation().y, n->getLocation().y);
    }
  }
  ASSERT_EQ(a->getNordgeo(), b->getNordgeo());
  for (int j = 0; j < a->getNordgeo(); ++j) expect_same_item(a->getOrdgeo(j), b->getOrdgeo(j));
}

// The path of an order file in the orders folder, and the same in UTF-8.
inline std::u16string order_path(const std::u16string& file) { return bk::global_name(file, VXF_ORDERS); }
inline std::string order_path8(const std::u16string& file) { return bk::path8(order_path(file)); }

// Writes text as the whole order file, a text file with its byte order mark.
inline void put_order_text(const std::u16string& file, const std::u16string& text) {
  ordtest::put_text_at(order_path(file), text);
}

// The first line of an order file; empty when it cannot be opened.
inline std::u16string first_line(const std::u16string& file) {
  BkFile* f = FileOpenText(order_path(file).c_str(), 0);
  std::u16string l;
  if (f) bk::get_line(f, l);
  if (f) FileClose(f);
  return l;
}

}  // namespace ordfix
