// The automatic cutting order on small nests: every contour cut once, holes
// and parts in holes before what holds them, leads clear of cut parts and
// inside the frame, the same list on the worker as on the caller's thread.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "autocut_run.h"
#include "cut_fixture.h"
#include "cutentry.h"
#include "outlines.h"
#include "prefkit.h"

using namespace cuttest2;

namespace {

struct Rect {
  float x0, y0, x1, y1;
  bool strictly_in(RealPoint p, float tol = 1e-3f) const {
    return p.x > x0 + tol && p.x < x1 - tol && p.y > y0 + tol && p.y < y1 - tol;
  }
};
// A placed rectangle part with rectangular holes, for the lead checks.
struct Placed {
  Rect outer;
  std::vector<Rect> holes;
  bool material(RealPoint p) const {
    if (!outer.strictly_in(p)) return false;
    for (const Rect& h : holes)
      if (h.strictly_in(p, -1e-3f)) return false;
    return true;
  }
};

class AutoCut : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    CUTSETDSC d = dsc(2, {5}, 2, {5});
    ord_setExtern(&d);
    ord_setIntern(&d);
  }
  void TearDown() override {
    pathmod::hold_automatic_cutting(false);
    pathmod::wait_automatic_cutting();
    pathmod::refuse_worker_start(false);
    CutTest::TearDown();
  }
  void plate(float x0, float y0, float x1, float y1) {
    const RealPoint pl[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    ord_setopl_p(pl, 5);
    frame_ = {x0, y0, x1, y1};
  }
  // A rectangle part placed at (x, y) (no turn).
  void put(int part, float x, float y, float w, float h, std::vector<Rect> holes) {
    place(part, x, y);
    Placed p{{x, y, x + w, y + h}, {}};
    for (const Rect& r : holes) p.holes.push_back({r.x0 + x, r.y0 + y, r.x1 + x, r.y1 + y});
    placed_.push_back(p);
  }
  // The grid of 100 rectangles 100 x 50 with a 20 x 20 hole.
  void grid100() {
    const std::vector<Rect> hole = {{10, 10, 30, 30}};
    add_part(rect_part(u"G", 100, 50, hole));
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) put(1, 20 + i * 120.f, 20 + j * 70.f, 100, 50, hole);
    plate(0, 0, 1240, 720);
  }
  // Two frames 200 x 200 with a 120 x 120 hole, each holding a part 60 x 60
  // with a 20 x 20 hole, which holds a part 10 x 10.
  void nested() {
    add_part(rect_part(u"F", 200, 200, {{40, 40, 160, 160}}));
    add_part(rect_part(u"M", 60, 60, {{20, 20, 40, 40}}));
    add_part(rect_part(u"S", 10, 10, {}));
    for (int k = 0; k < 2; ++k) {
      const float x = 20 + 240.f * k, y = 20;
      put(1, x, y, 200, 200, {{40, 40, 160, 160}});
      put(2, x + 70, y + 70, 60, 60, {{20, 20, 40, 40}});
      put(3, x + 95, y + 95, 10, 10, {});
    }
    plate(0, 0, 500, 260);
  }

  // Cuts read back: (placement from 0, contour) and their lead points.
  struct Done {
    int part, contour;
    std::vector<RealPoint> leads;
  };
  std::vector<Done> read_back(int from) {
    std::vector<Done> v;
    for (const ReadCut& c : read_cuts(from)) {
      EXPECT_FALSE(c.section.heads.empty());
      if (c.section.heads.empty()) continue;
      Done d{c.section.heads[0].part - 1, c.section.heads[0].second, {}};
      for (const auto* pts : {&c.in_pts, &c.out_pts})
        for (const RealPoint& p : *pts) d.leads.push_back(p);
      v.push_back(d);
    }
    return v;
  }
  // Every contour once; holes and held parts first; leads inside the frame
  // and out of the material of every part cut before and of their own part.
  void check(const std::vector<Done>& cuts, size_t contours) {
    ASSERT_EQ(cuts.size(), contours);
    std::map<std::pair<int, int>, size_t> at;
    for (size_t i = 0; i < cuts.size(); ++i)
      EXPECT_TRUE(at.emplace(std::make_pair(cuts[i].part, cuts[i].contour), i).second) << "cut twice";
    for (size_t p = 0; p < placed_.size(); ++p) {
      const int n = int(placed_[p].holes.size());
      for (int k = 1; k <= n; ++k) EXPECT_LT(at.at({int(p), k}), at.at({int(p), 0})) << "hole before its part";
      // Held parts before the hole that holds them.
      for (size_t q = 0; q < placed_.size(); ++q)
        for (int k = 0; k < n; ++k) {
          const Rect& h = placed_[p].holes[size_t(k)];
          const Rect& o = placed_[q].outer;
          if (q != p && o.x0 >= h.x0 && o.x1 <= h.x1 && o.y0 >= h.y0 && o.y1 <= h.y1)
            EXPECT_LT(at.at({int(q), 0}), at.at({int(p), k + 1})) << "held part before the hole";
        }
    }
    std::vector<bool> cut(placed_.size(), false);
    for (const Done& d : cuts) {
      for (const RealPoint& p : d.leads) {
        EXPECT_TRUE(p.x >= frame_.x0 && p.x <= frame_.x1 && p.y >= frame_.y0 && p.y <= frame_.y1) << "in the frame";
        for (size_t q = 0; q < placed_.size(); ++q)
          if (cut[q] || int(q) == d.part)
            EXPECT_FALSE(placed_[q].material(p)) << "lead of " << d.part << "/" << d.contour << " in part " << q;
      }
      if (d.contour == 0) cut[size_t(d.part)] = true;
    }
  }
  static std::vector<std::pair<float, float>> records(int from) {
    const RealPoint* r = cut_get_ct_list();
    std::vector<std::pair<float, float>> v;
    for (int i = from; i < cut_inq_npct(); ++i) v.push_back({r[i].x, r[i].y});
    return v;
  }

  Rect frame_{0, 0, 0, 0};
  std::vector<Placed> placed_;
};

TEST_F(AutoCut, GridOf100RectanglesWithHolesCutOnceHolesFirstLeadsClear) {
  grid100();
  const int from = cut_inq_npct();
  pathmod::AutoCutOptions o;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  EXPECT_EQ(s.contours, 200);
  EXPECT_EQ(s.failed, 0);
  EXPECT_EQ(s.pierces, 200);
  EXPECT_FALSE(s.stopped);
  check(read_back(from), 200);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ord_inq_kutnum(i), 2);
  // Nearest-next keeps the rapids short: well under a row-by-row walk twice over.
  EXPECT_LT(s.rapid, 2 * 100 * 120.0);
  EXPECT_GT(s.rapid, 0);
}

// The cell sweep over the grid (frame 1240 wide: five columns of 248, two
// grid columns each): columns left to right, each started at the bottom or
// the top as the direction says, serpentine turning after every column.
TEST_F(AutoCut, CellSweepGoesColumnByColumnInTheChosenDirection) {
  struct Case {
    int direction;
    int first_row[5];  // grid row of the first part cut in each column
  };
  for (const Case& c : {Case{0, {0, 0, 0, 0, 0}}, Case{1, {0, 9, 0, 9, 0}}, Case{2, {9, 9, 9, 9, 9}},
                        Case{3, {9, 0, 9, 0, 9}}}) {
    SCOPED_TRACE(c.direction);
    TearDown();
    placed_.clear();
    SetUp();
    grid100();
    const int from = cut_inq_npct();
    pathmod::AutoCutOptions o;
    o.direction = c.direction;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    EXPECT_EQ(s.failed, 0);
    const std::vector<Done> cuts = read_back(from);
    check(cuts, 200);
    int column = -1;
    for (const Done& d : cuts) {
      if (d.contour != 0) continue;
      const int col = (d.part % 10) / 2, row = d.part / 10;
      ASSERT_GE(col, column) << "columns left to right";
      if (col != column) EXPECT_EQ(row, c.first_row[col]) << "column " << col;
      column = col;
    }
    EXPECT_EQ(column, 4);
  }
}

// The nearest-ready order keeps every rule of the sweep and shorter rapids on the grid.
TEST_F(AutoCut, NearestReadyOrderKeepsTheRulesWithShorterRapids) {
  grid100();
  const int from = cut_inq_npct();
  pathmod::AutoCutOptions o;
  o.order = pathmod::AutoCutOptions::nearest_ready;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  EXPECT_EQ(s.failed, 0);
  check(read_back(from), 200);
  EXPECT_LT(s.rapid, 1.1 * 100 * 90.0);
}

TEST_F(AutoCut, PartsInHolesCutBeforeTheirHolders) {
  nested();
  const int from = cut_inq_npct();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting({});
  EXPECT_EQ(s.failed, 0);
  EXPECT_EQ(s.contours, 10);
  check(read_back(from), 10);
}

// With a pierce offset many tries are cut and taken back before a start
// point passes: the cut numbers keep counting what the list holds, and the
// self-check of the cut numbers stays silent.
TEST_F(AutoCut, CutNumbersFollowTheListThroughTriesTakenBack) {
  grid100();
  vxtest::host().shown.clear();
  pathmod::AutoCutOptions o = pathmod::options_from_list();
  o.pierce_offset = 2;
  o.lead_offset = 2;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  EXPECT_EQ(s.failed, 0);
  EXPECT_FALSE(vxtest::host().saw(u"KUTNUM")) << "no cut-number error shown";
  int diff = -1;
  n_cutnum(APP_CUT, &diff, 0);
  EXPECT_EQ(diff, 0);
  for (int i = 0; i < ord_inq_nparts(); ++i) EXPECT_EQ(ord_inq_kutnum(i), 2) << "placement " << i;
  // Taking the last part back lowers its cut number by its two sections.
  const int n = ord_inq_nparts();
  cutl::Reader r;
  int last_part_start = -1;
  for (const cutl::Element& e : r.elements())
    if (e.code == CC_CONTOUR && !e.heads.empty() && e.heads[0].part == ord_inq_nparts()) {
      last_part_start = e.begin;
      break;
    }
  ASSERT_GT(last_part_start, 0);
  // Back to the lead-in of the last placement's first section.
  int h = last_part_start;
  while (h > 8 && !(cut_xct(h) > 1e22f && int(cut_yct(h)) == CC_LEAD_IN)) --h;
  cut_undone(h, nullptr, nullptr);
  EXPECT_EQ(ord_inq_kutnum(n - 1), 0);
  n_cutnum(APP_CUT, &diff, 0);
  EXPECT_EQ(diff, 0);
  EXPECT_FALSE(vxtest::host().saw(u"KUTNUM"));
}

// A flange of arcs only (outer circle and bore, each two half arcs), its
// nesting outlines at the order's arc tolerance: the leads start on the arcs
// and are tested against the arcs themselves, so both contours are cut with
// the default leads and a pierce offset of 2.
TEST_F(AutoCut, RoundContoursStartOnTheirArcs) {
  auto circle = [](float cx, float cy, float r, float dir) {
    auto* c = new PartInternal;
    for (RealPoint p : {RealPoint{cx + r, cy}, RealPoint{FLARC, 0}, RealPoint{r, dir}, RealPoint{cx, cy},
                        RealPoint{cx - r, cy}, RealPoint{FLARC, 0}, RealPoint{r, dir}, RealPoint{cx, cy},
                        RealPoint{cx + r, cy}})
      c->AddXY(p.x, p.y);
    return c;
  };
  auto nesting = [](const PartInternal* c) {
    RealPoint* pts = nullptr;
    const int m = geo_ucrtoor_tol(get_UserReal(40), 2106, c->points().data(), c->getInternalSize(), &pts);
    auto* n = new PartInternal;
    for (int i = 0; i < m; ++i) n->AddXY(pts[i].x, pts[i].y);
    utl_free(pts);
    return n;
  };
  const CUTSETDSC d = dsc(4, {5, 5}, 2, {0, 2});
  ord_setExtern(&d);
  ord_setIntern(&d);
  ord_setHoles(&d);
  auto* p = new UPart;
  p->setUPartName(u"FLANGE");
  PartInternal* outer = circle(100, 100, 100, 1);
  PartInternal* bore = circle(100, 100, 40, -1);
  p->addInternal(outer, nesting(outer));
  p->addInternal(bore, nesting(bore));
  add_part(p, 110);
  place(1, 20, 20);
  plate(0, 0, 500, 300);
  pathmod::AutoCutOptions o = pathmod::options_from_list();
  o.pierce_offset = 2;
  o.lead_offset = 2;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  EXPECT_EQ(s.contours, 2) << "failed " << s.failed << ", bits " << s.error_bits;
  EXPECT_EQ(s.failed, 0);
}

TEST_F(AutoCut, WorkerAndCallersThreadWriteTheSameList) {
  nested();
  const int from = cut_inq_npct();
  int failed = -1, errors = -1, bits = -1, close = -1;
  EXPECT_EQ(automatic_cutting(1, &failed, &errors, &bits, &close), 0);
  EXPECT_EQ(failed, 0) << "its first output counts the contours that failed";
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(bits, 0);
  EXPECT_EQ(close, 0);
  EXPECT_EQ(read_back(from).size(), 10u);
  const auto sync = records(from);
  cut_undone(from, nullptr, nullptr);
  for (int i = 0; i < ord_inq_nparts(); ++i) EXPECT_EQ(ord_inq_kutnum(i), 0);
  pathmod::hold_automatic_cutting(true);  // the first run is surely going when the second is asked for
  ASSERT_TRUE(pathmod::start_automatic_cutting(pathmod::options_from_list()));
  EXPECT_FALSE(pathmod::start_automatic_cutting({})) << "one run at a time";
  pathmod::hold_automatic_cutting(false);
  int draws = 0, total = 0;
  std::vector<std::string> messages, all;
  for (bool going = true; going;) {
    going = pathmod::poll_automatic_cutting(&messages, &draws);
    total += draws;
    all.insert(all.end(), messages.begin(), messages.end());
    std::this_thread::yield();
  }
  const pathmod::AutoCutStats s = pathmod::wait_automatic_cutting();
  pathmod::poll_automatic_cutting(&messages, &draws);
  total += draws;
  all.insert(all.end(), messages.begin(), messages.end());
  EXPECT_EQ(total, 10) << "one queued draw per contour";
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), "automatic cutting done");
  EXPECT_EQ(s.contours, 10);
  EXPECT_EQ(records(from), sync);
}

TEST_F(AutoCut, StopLeavesWholeContoursAndAFailedStartLeavesTheModuleFree) {
  grid100();
  const int from = cut_inq_npct();
  pathmod::refuse_worker_start(true);
  EXPECT_FALSE(pathmod::start_automatic_cutting({}));
  EXPECT_FALSE(pathmod::automatic_cutting_busy());
  pathmod::refuse_worker_start(false);
  ASSERT_TRUE(pathmod::start_automatic_cutting({}));
  pathmod::stop_automatic_cutting();
  const pathmod::AutoCutStats s = pathmod::wait_automatic_cutting();
  EXPECT_FALSE(pathmod::automatic_cutting_busy());
  const auto cuts = read_back(from);
  EXPECT_EQ(int(cuts.size()), s.contours);
  EXPECT_LE(s.contours, 200);
  if (s.contours < 200) EXPECT_TRUE(s.stopped);
  // The module runs again after a stop and finishes the plate.
  const pathmod::AutoCutStats rest = pathmod::run_automatic_cutting({});
  EXPECT_EQ(rest.failed, 0);
}

TEST_F(AutoCut, FailedHoleLeavesItsPartUncut) {
  // The hole is too small for a lead-in of 30: the hole fails, so its part is
  // not cut free (it would fall with its hole uncut); the other parts are cut.
  add_part(rect_part(u"A", 100, 50, {{10, 10, 20, 20}}));
  add_part(rect_part(u"B", 100, 50, {}));
  put(1, 20, 20, 100, 50, {{10, 10, 20, 20}});
  put(2, 140, 20, 100, 50, {});
  plate(0, 0, 260, 90);
  CUTSETDSC inner = dsc(2, {30}, 2, {5});
  ord_setIntern(&inner);
  const int from = cut_inq_npct();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting({});
  EXPECT_EQ(s.failed, 2);
  EXPECT_EQ(s.contours, 1);
  const auto cuts = read_back(from);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].part, 1);
  EXPECT_EQ(ord_inq_kutnum(0), 0);
}

TEST_F(AutoCut, PartThatFailsIsTakenBackWithWhatLiesInItsHoles) {
  // Part A: a big hole holding part C, then a hole too small for a lead-in of
  // 30. C and the big hole are cut, the small hole fails: A is not cut, and
  // C and the big hole are taken back from the list; B is cut after.
  add_part(rect_part(u"A", 150, 100, {{10, 10, 90, 90}, {110, 80, 120, 90}}));
  add_part(rect_part(u"B", 100, 50, {}));
  add_part(rect_part(u"C", 10, 10, {}));
  put(1, 20, 20, 150, 100, {{10, 10, 90, 90}, {110, 80, 120, 90}});
  put(2, 20, 140, 100, 50, {});
  put(3, 65, 65, 10, 10, {});
  plate(0, 0, 200, 210);
  CUTSETDSC inner = dsc(2, {30}, 2, {5});
  ord_setIntern(&inner);
  const int from = cut_inq_npct();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting({});
  EXPECT_EQ(s.rolled_back, 2);
  EXPECT_EQ(s.failed, 4);  // the small hole, A, and the two taken back
  EXPECT_EQ(s.contours, 1);
  EXPECT_EQ(s.pierces, 1);
  EXPECT_FALSE(s.gave_up);
  const auto cuts = read_back(from);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].part, 1);
  ASSERT_EQ(s.order.size(), 1u);
  EXPECT_EQ(s.order[0].first, 1);
  for (int p : {0, 2}) EXPECT_EQ(ord_inq_kutnum(p), 0) << p;
  EXPECT_EQ(ord_inq_kutnum(1), 1);
}

TEST_F(AutoCut, StopsAfterFourContoursFoundNoStart) {
  // Six parts whose hole is too small for the lead-in: four fail, then the
  // run stops; the last two are left as they were, not counted.
  const std::vector<Rect> hole = {{10, 10, 20, 20}};
  add_part(rect_part(u"A", 100, 50, hole));
  for (int i = 0; i < 6; ++i) put(1, 20 + 120.f * i, 20, 100, 50, hole);
  plate(0, 0, 740, 90);
  CUTSETDSC inner = dsc(2, {30}, 2, {5});
  ord_setIntern(&inner);
  const int from = cut_inq_npct();
  for (auto order : {pathmod::AutoCutOptions::cell_sweep, pathmod::AutoCutOptions::nearest_ready}) {
    pathmod::AutoCutOptions o;
    o.order = order;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    EXPECT_TRUE(s.gave_up);
    EXPECT_FALSE(s.stopped);
    EXPECT_EQ(s.failed, 8);
    EXPECT_EQ(s.contours, 0);
    EXPECT_TRUE(read_back(from).empty());
    EXPECT_EQ(cut_inq_npct(), from);
  }
}

// The plate's margin (plate offset - 0.25 - pierce offset) keeps the leads
// off the plate's edge unless the pierce may lie in the margin.
TEST_F(AutoCut, PlateMarginNarrowsTheLeadsFrameUnlessPierceInMargin) {
  struct Case {
    float plate_offset;
    bool in_margin;
    int failed;
    float inset;  // every lead point at least this far inside the plate
  };
  for (const Case& c : {Case{10, false, 0, 7.75f}, Case{22, false, 1, 0}, Case{22, true, 0, 0}}) {
    SCOPED_TRACE(c.plate_offset);
    TearDown();
    placed_.clear();
    SetUp();
    add_part(rect_part(u"B", 100, 50, {}));
    put(1, 20, 20, 100, 50, {});
    plate(0, 0, 140, 90);
    ord_set_ploff(c.plate_offset);
    const int from = cut_inq_npct();
    pathmod::AutoCutOptions o;
    o.pierce_offset = 2;
    o.pierce_in_margin = c.in_margin;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    EXPECT_EQ(s.failed, c.failed);
    const auto cuts = read_back(from);
    ASSERT_EQ(cuts.size(), size_t(1 - c.failed));
    if (c.failed == 0) check(cuts, 1);
    for (const Done& d : cuts)
      for (const RealPoint& p : d.leads) {
        EXPECT_GE(std::min(p.x, p.y), c.inset - 1e-3f);
        EXPECT_LE(p.x, 140 - c.inset + 1e-3f);
        EXPECT_LE(p.y, 90 - c.inset + 1e-3f);
      }
  }
}

// Stored cut paths of a part go into the list before its contours and its
// bevel paths before its outer contour, each as an item section the list
// reader reads whole.
TEST_F(AutoCut, StoredCutPathsBeforeThePartsContoursBevelPathsBeforeItsOutline) {
  UPart* u = rect_part(u"P", 100, 50, {});
  auto item = [&](int kind, std::vector<float> v) {
    auto* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
    g->intgm = kind;
    g->kodgm = 1;
    g->npts = int(v.size() / 2);
    g->pts = static_cast<float*>(utl_malloc(v.size() * sizeof(float)));
    std::memcpy(g->pts, v.data(), v.size() * sizeof(float));
    u->addGeo(g);
  };
  item(GK_CUT, {0, 0, 0, 0, 10, 40, 90, 40});
  // Bevel type 3 at angle 0, one marked section.
  item(GK_BEVELCUT, {0, 0, 0, 2, BEVSTART, 0, 20, 10, 80, 10, BEVEND, 0});
  add_part(u);
  put(1, 20, 20, 100, 50, {});
  put(1, 140, 20, 100, 50, {});
  plate(0, 0, 260, 90);
  const int from = cut_inq_npct();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting({});
  EXPECT_EQ(s.paths, 4);
  EXPECT_EQ(s.contours, 2);
  EXPECT_EQ(s.failed, 0);
  EXPECT_EQ(s.pierces, 6);
  cutl::Reader rd(cut_get_ct_list() + from, cut_inq_npct() - from);
  std::vector<int> seen;  // placement of each section, paths as -1 - placement
  for (const auto& e : rd.elements()) {
    if (e.code == CC_ITEM && e.item == 2) {
      ASSERT_FALSE(e.heads.empty());
      EXPECT_TRUE(e.complete);
      EXPECT_EQ(e.item_records[0].x, 3);   // bevel type + 1
      EXPECT_EQ(e.item_records[1].x, 1);   // unique part
      EXPECT_EQ(e.item_records[2].y, 1);   // marked sections
      ASSERT_EQ(e.path_end - e.path_begin, 2);
      const int p = e.heads[0].part - 1;
      const float dx = p == 0 ? 20 : 140;
      EXPECT_NEAR(rd.at(e.path_begin).x, dx + 20, 1e-3);  // its own direction
      EXPECT_NEAR(rd.at(e.path_begin + 1).x, dx + 80, 1e-3);
      EXPECT_NEAR(rd.at(e.path_begin).y, 30, 1e-3);
      seen.push_back(-100 - p);
    } else if (e.code == CC_ITEM) {
      ASSERT_FALSE(e.heads.empty());
      EXPECT_TRUE(e.complete);
      EXPECT_EQ(e.item, 1);
      ASSERT_EQ(e.path_end - e.path_begin, 2);
      const int p = e.heads[0].part - 1;
      const float dx = p == 0 ? 20 : 140;
      const RealPoint a = rd.at(e.path_begin), b = rd.at(e.path_begin + 1);
      EXPECT_NEAR(std::min(a.x, b.x), dx + 10, 1e-3);
      EXPECT_NEAR(std::max(a.x, b.x), dx + 90, 1e-3);
      EXPECT_NEAR(a.y, 60, 1e-3);
      seen.push_back(-1 - p);
    } else if (e.code == CC_CONTOUR && !e.heads.empty()) {
      seen.push_back(e.heads[0].part - 1);
    }
  }
  // Each placement: its path, its bevel path, then its outline.
  ASSERT_EQ(seen.size(), 6u);
  for (size_t k = 0; k < 6; k += 3) {
    EXPECT_EQ(seen[k], -1 - seen[k + 2]);
    EXPECT_EQ(seen[k + 1], -100 - seen[k + 2]);
  }
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ord_inq_kutnum(i), 3);
}

// A lead keeps the lead offset from the leads placed before it.
TEST_F(AutoCut, LeadsKeepTheLeadOffsetFromEarlierLeads) {
  struct Case {
    float offset;
    int cut, failed;
  };
  for (const Case& c : {Case{0, 2, 0}, Case{50, 2, 0}, Case{1000, 1, 1}}) {
    SCOPED_TRACE(c.offset);
    TearDown();
    placed_.clear();
    SetUp();
    add_part(rect_part(u"B", 100, 50, {}));
    put(1, 20, 20, 100, 50, {});
    put(1, 320, 20, 100, 50, {});
    plate(0, 0, 440, 90);
    const int from = cut_inq_npct();
    pathmod::AutoCutOptions o;
    o.lead_offset = c.offset;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    EXPECT_EQ(s.contours, c.cut);
    EXPECT_EQ(s.failed, c.failed);
    const auto cuts = read_back(from);
    EXPECT_EQ(int(cuts.size()), c.cut);
    if (cuts.size() == 2)
      for (const RealPoint& p : cuts[1].leads)
        for (const RealPoint& q : cuts[0].leads)
          EXPECT_GE(std::hypot(p.x - q.x, p.y - q.y), c.offset);
  }
}

// With one coarse start allowed, the fine search along the edges still finds
// the places where the leads fit; without it the tight parts fail.
TEST_F(AutoCut, FineSearchFindsStartsTheCoarseOnesMiss) {
  for (bool fine : {true, false}) {
    SCOPED_TRACE(fine);
    TearDown();
    placed_.clear();
    SetUp();
    add_part(rect_part(u"R", 40, 40, {}));
    put(1, 1, 1, 40, 40, {});
    put(1, 43, 1, 40, 40, {});
    put(1, 1, 60, 40, 40, {});
    plate(0, 0, 84, 101);
    const int from = cut_inq_npct();
    pathmod::AutoCutOptions o;
    o.max_starts = 1;
    o.fine_search = fine;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    if (fine) {
      EXPECT_EQ(s.failed, 0);
      check(read_back(from), 3);
    } else {
      EXPECT_GT(s.failed, 0);
    }
  }
}

TEST_F(AutoCut, LeadsThatWouldLeaveTheFrameOrEnterANeighbourMoveTheStart) {
  // Parts 2 apart in a row along a frame 1 from them: a lead of 5 fits only at
  // the parts' free ends... and between rows there is room.
  add_part(rect_part(u"R", 40, 40, {}));
  put(1, 1, 1, 40, 40, {});
  put(1, 43, 1, 40, 40, {});
  put(1, 1, 60, 40, 40, {});
  plate(0, 0, 84, 101);
  const int from = cut_inq_npct();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting({});
  EXPECT_EQ(s.failed, 0);
  check(read_back(from), 3);
}

TEST_F(AutoCut, OneRunFromAPointAdvancesItToTheListsEnd) {
  nested();
  const int from = cut_inq_npct();
  int failed = -1, run_errors = -1, run_bits = -1, close = -1;
  ASSERT_EQ(automatic_cutting(1, &failed, &run_errors, &run_bits, &close), 0);
  const auto whole = records(from);
  cut_undone(from, nullptr, nullptr);
  float x = 0, y = 0;
  cut_before_p(0, cut_inq_npct(), &x, &y);
  int visual = 5, errors = -1, bits = -1;
  EXPECT_EQ(otocut(&x, &y, &visual, &errors, &bits), 0);
  EXPECT_EQ(records(from), whole) << "the same list as the batch road";
  float lx = 0, ly = 0;
  cut_before_p(0, cut_inq_npct(), &lx, &ly);
  EXPECT_EQ(x, lx);
  EXPECT_EQ(y, ly);
  EXPECT_EQ(visual, -1) << "no visual search asked for";
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(bits, 0);
  // Nothing left: a second run cuts nothing and fails nothing.
  EXPECT_EQ(otocut(&x, &y, &visual, &errors, &bits), 0);
  EXPECT_EQ(records(from), whole);
}

}  // namespace

namespace {

TEST_F(AutoCut, TwoHeadsCutEachContourOnceWithTheCopyInTheSameSection) {
  grid100();  // rows 70 apart: the second head cuts the row 350 above
  cut_chghed(2, 0, 350, 1);
  const int from = cut_inq_npct();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting({});
  EXPECT_EQ(s.failed, 0);
  EXPECT_EQ(s.contours, 200);
  EXPECT_EQ(s.pierces, 100);
  std::map<std::pair<int, int>, int> seen;
  for (const ReadCut& c : read_cuts(from)) {
    ASSERT_EQ(c.section.heads.size(), 2u);
    const auto& m = c.section.heads[0];
    const auto& k = c.section.heads[1];
    EXPECT_EQ(k.second, m.second);
    EXPECT_EQ(k.part - m.part, 50) << "the copy five rows up";
    seen[{m.part, m.second}]++;
    seen[{k.part, k.second}]++;
  }
  EXPECT_EQ(seen.size(), 200u);
  for (const auto& [key, n] : seen) EXPECT_EQ(n, 1);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ord_inq_kutnum(i), 2);
}

}  // namespace

namespace {

TEST_F(AutoCut, LittleHolesCutBeforeTheirPart) {
  add_part(nesttest::plate_part());
  for (int i = 0; i < 3; ++i) put(1, 20 + 120.f * i, 20, 100, 50, {{10, 10, 30, 30}});
  plate(0, 0, 400, 90);
  CUTSETDSC holes = dsc(2, {1}, 2, {1});
  ord_setHoles(&holes);
  const int from = cut_inq_npct();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting({});
  EXPECT_EQ(s.failed, 0);
  EXPECT_EQ(s.contours, 9);
  std::vector<std::pair<int, int>> order;
  for (const ReadCut& c : read_cuts(from)) order.push_back({c.section.heads[0].part - 1, c.section.heads[0].second});
  ASSERT_EQ(order.size(), 9u);
  for (int p = 0; p < 3; ++p) {
    auto pos = [&](int k) { return std::find(order.begin(), order.end(), std::make_pair(p, k)) - order.begin(); };
    EXPECT_LT(pos(-1), pos(0)) << "little hole before its part";
    EXPECT_LT(pos(1), pos(0));
    EXPECT_LT(pos(0), 9);
  }
  int n = 0;
  LITTLEHOLE* t = get_Holes(&n);
  for (int i = 0; i < n; ++i) EXPECT_GE(t[i].state, 0) << "marked cut";
}

}  // namespace

namespace {

// Contours cut by hand before the automatic cut (a semi-automatic batch run
// stopped for adjusting, or the user in the Cut module): the automatic cut
// keeps them where they are in the list and cuts every other contour of the
// placements cut in part, holes before the outer contour, each once.
TEST_F(AutoCut, PlacementsCutInPartByHandGetTheirOtherContoursCut) {
  enum Road { sweep, nearest, batch_entry };
  for (Road road : {sweep, nearest, batch_entry}) {
    SCOPED_TRACE(road);
    TearDown();
    placed_.clear();
    SetUp();
    const std::vector<Rect> holes = {{10, 10, 30, 30}, {60, 10, 80, 30}};
    add_part(rect_part(u"H", 100, 60, holes));
    for (int i = 0; i < 3; ++i) put(1, 20 + 120.f * i, 20, 100, 60, holes);
    plate(0, 0, 400, 100);
    const int start = cut_inq_npct();
    // By hand: the outer contour of the first placement, the first hole of
    // the second; the third is untouched.
    int error = 0;
    n_cutand(70, 20, 0, 0, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
    n_cutand(160, 30, 1, 1, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
    const auto hand = records(start);
    ASSERT_EQ(ord_inq_kutnum(0), 1);
    ASSERT_EQ(ord_inq_kutnum(1), 1);
    if (road == batch_entry) {
      int failed = -1, errors = -1, bits = -1, close = -1;
      EXPECT_EQ(automatic_cutting(1, &failed, &errors, &bits, &close), 0);
      EXPECT_EQ(failed, 0);
    } else {
      pathmod::AutoCutOptions o;
      o.order = road == sweep ? pathmod::AutoCutOptions::cell_sweep : pathmod::AutoCutOptions::nearest_ready;
      const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
      EXPECT_EQ(s.failed, 0);
      EXPECT_EQ(s.contours, 7) << "the seven contours not cut by hand";
    }
    const auto after = records(start);
    ASSERT_GE(after.size(), hand.size());
    EXPECT_TRUE(std::equal(hand.begin(), hand.end(), after.begin())) << "the hand cuts stay as they were";
    const std::vector<Done> cuts = read_back(start);
    std::vector<std::pair<int, int>> order;
    for (const Done& d : cuts) order.push_back({d.part, d.contour});
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order[0], std::make_pair(0, 0)) << "hand cuts first";
    EXPECT_EQ(order[1], std::make_pair(1, 1));
    std::map<std::pair<int, int>, size_t> at;
    for (size_t i = 0; i < order.size(); ++i) EXPECT_TRUE(at.emplace(order[i], i).second) << "cut twice";
    for (int p = 0; p < 3; ++p) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(at.count({p, k}), 1u) << "placement " << p << " contour " << k;
      EXPECT_EQ(ord_inq_kutnum(p), 3) << p;
    }
    for (int p : {1, 2})
      for (int k : {1, 2}) EXPECT_LT(at[std::make_pair(p, k)], at[std::make_pair(p, 0)]) << "hole " << k << " of " << p << " before its outline";
    // The new leads keep out of every part's material (a part cut by hand
    // lies where it lay).
    for (size_t i = 2; i < cuts.size(); ++i)
      for (const RealPoint& q : cuts[i].leads)
        for (size_t p = 0; p < placed_.size(); ++p)
          EXPECT_FALSE(placed_[p].material(q)) << "lead of " << cuts[i].part << "/" << cuts[i].contour;
  }
}

// A run stopped after a part's holes leaves that part cut in part; the next
// run cuts its outer contour (and the rest of the plate) and nothing twice.
TEST_F(AutoCut, ARunStoppedWithinAPartIsFinishedByTheNext) {
  grid100();
  const int from = cut_inq_npct();
  int polls = 0;
  static int* counter = nullptr;
  counter = &polls;
  // Stops after the first part's hole: the poll asks between contours.
  pathmod::set_automatic_cutting_poll([] { return ++*counter > 1; });
  const pathmod::AutoCutStats first = pathmod::run_automatic_cutting({});
  pathmod::set_automatic_cutting_poll(nullptr);
  ASSERT_TRUE(first.stopped);
  ASSERT_EQ(first.contours, 1) << "a hole only";
  const pathmod::AutoCutStats rest = pathmod::run_automatic_cutting({});
  EXPECT_EQ(rest.failed, 0);
  EXPECT_EQ(rest.contours, 199);
  check(read_back(from), 200);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ord_inq_kutnum(i), 2) << i;
}

}  // namespace

namespace {

class AutoCutDialog : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    cut_autodlg_reset();
    cut_headsdlg_reset();
    CUTSETDSC d = dsc(2, {5}, 2, {5});
    ord_setExtern(&d);
    ord_setIntern(&d);
    ord_setHoles(&d);
  }
  void TearDown() override {
    cut_autodlg_reset();
    cut_headsdlg_reset();
    CutTest::TearDown();
  }
  static std::vector<std::u16string> messages() {
    std::vector<std::u16string> v;
    for (const auto& m : vxtest::host().shown) v.push_back(m.text);
    return v;
  }
  static std::vector<std::u16string> texts(std::vector<long> numbers) {
    std::vector<std::u16string> v;
    for (long n : numbers) {
      const wchar16* t = GetVexoMessage(n);
      v.push_back(t && *t ? std::u16string(t) : u"Message " + bk::from_utf8(std::to_string(n)));
    }
    return v;
  }
};

TEST_F(AutoCutDialog, ExecuteChecksOffsetsLeadReachAndKinds) {
  struct Case {
    const char* name;
    double pierce, lead;
    int kin_outer, kin_inner;
    int answer;
    std::vector<long> shown;
  } cases[] = {
      {"good", 4, 2, 2, 2, 1, {}},
      {"pierce below lead", 2, 3, 2, 2, -1, {17460}},
      {"outer lead-in short", 8, 2, 2, 2, -1, {99587, 17461, 17464, 17465}},
      {"no check with pierce 0", 0, 0, 2, 2, 1, {}},
      {"interactive kind refused", 4, 2, 7, 2, -1, {11192}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vxtest::host().shown.clear();
    CUTSETDSC o = dsc(c.kin_outer, {5}, 2, {5});
    ord_setExtern(&o);
    EXPECT_EQ(cut_autodlg_execute(c.pierce, c.lead, 1, 0, 0, 0, 1, 2, 0, 1), c.answer);
    EXPECT_EQ(messages(), texts(c.shown));
  }
  double p = 0, l = 0, a = 0;
  int mode = -1, internals = -1, straight = -1, direction = -1, corner = -1, visual = -1, margin = -1;
  GetAutoCutParams(&p, &l, &a, &mode, &internals, &straight, &direction, &corner, &visual, &margin);
  EXPECT_EQ(p, 4);
  EXPECT_EQ(corner, 2);
  EXPECT_EQ(margin, 1);
}

TEST_F(AutoCutDialog, InnerLeadShortOnlyWarnsAndSecondOpeningResetsModeAndMargin) {
  CUTSETDSC inner = dsc(2, {1}, 2, {5});
  ord_setIntern(&inner);
  EXPECT_EQ(cut_autodlg_execute(3, 2, 1, 2, 1, 1, 3, 1, 1, 1), 1);
  EXPECT_EQ(messages(), texts({99584, 17461, 17464, 17465}));
  cut_autodlg_open();
  double p = 0, l = 0, a = 0;
  int mode = -1, internals = -1, straight = -1, direction = -1, corner = -1, visual = -1, margin = -1;
  GetAutoCutParams(&p, &l, &a, &mode, &internals, &straight, &direction, &corner, &visual, &margin);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(margin, 0);
  EXPECT_EQ(internals, 1);
  EXPECT_EQ(straight, 1);
  EXPECT_EQ(visual, 1);
  EXPECT_EQ(direction, 3) << "from the order, stored at Execute";
  EXPECT_EQ(p, 3);
  // With two heads on the list the direction is 0.
  cut_chghed(2, 0, 100, 1);
  cut_autodlg_open();
  GetAutoCutParams(&p, &l, &a, &mode, &internals, &straight, &direction, &corner, &visual, &margin);
  EXPECT_EQ(direction, 0);
}

TEST_F(AutoCutDialog, LeadReachByKind) {
  struct Case {
    int kind;
    std::initializer_list<float> values;
    double pierce;
    int answer;
  } cases[] = {{2, {5}, 4, 0}, {2, {5}, 6, 1}, {3, {45, 5}, 6, 1}, {4, {3, 5}, 5.5, 1}, {4, {3, 7}, 6, 0},
               {12, {3, 5, 2}, 7, 0}, {12, {3, 5, 2}, 8, 1}, {7, {5}, 4, 2}, {2, {5}, 0, 2}};
  for (const Case& c : cases) {
    CUTSETDSC d = dsc(c.kind, c.values, 2, {5});
    ord_setExtern(&d);
    EXPECT_EQ(cut_lead_reach(1, c.pierce), c.answer) << "kind " << c.kind << " pierce " << c.pierce;
  }
}

TEST_F(AutoCutDialog, HeadsAcceptance) {
  struct Case {
    int total, below, answer, heads, under;
  } cases[] = {{0, 3, 1, 1, 0}, {1, 2, 1, 1, 0}, {2, 1, 10, 2, 1}, {3, 0, 10, 3, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(cut_headsdlg_accept(c.total, c.below), c.answer);
    int below = -1;
    EXPECT_EQ(GetNHeads(&below), c.heads);
    EXPECT_EQ(below, c.under);
  }
  set_enable_fix(1);
  EXPECT_EQ(cut_autodlg_fix_enabled(), 1);
  cut_autodlg_reset();
  EXPECT_EQ(cut_autodlg_fix_enabled(), 0);
}

}  // namespace

// A bevelled part whose outline has a part bevel and whose hole has a
// pre-cut: both contours are cut by their bevel paths (the hole's first),
// neither square as well.
TEST_F(AutoCut, ContoursWithABevelPathRoundThemAreNotCutSquareAsWell) {
  UPart* u = rect_part(u"BEV", 100, 50, {{40, 20, 60, 30}});
  u->setUPartBevel(1);
  auto item = [&](std::vector<float> v) {
    auto* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
    g->intgm = GK_BEVELCUT;
    g->kodgm = 1;
    g->npts = int(v.size() / 2);
    g->pts = static_cast<float*>(utl_malloc(v.size() * sizeof(float)));
    std::memcpy(g->pts, v.data(), v.size() * sizeof(float));
    u->addGeo(g);
  };
  // Contour 0: a part bevel of 30 degrees; contour 1: a pre-cut.
  item({0, 0, 1, 1, -5, -5, 0, 0, BEVSTART, 30, 100, 0, 100, 50, 0, 50, 0, 0, BEVEND, 0, -3, -3});
  item({0, 1, 1, 0, 45, 25, 40, 25, 40, 20, 60, 20, 60, 30, 40, 30, 40, 25});
  add_part(u);
  put(1, 20, 20, 100, 50, {{40, 20, 60, 30}});
  plate(0, 0, 140, 90);
  const int from = cut_inq_npct();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting({});
  EXPECT_EQ(s.failed, 0);
  EXPECT_EQ(s.contours, 0);
  EXPECT_EQ(s.paths, 2);
  cutl::Reader rd(cut_get_ct_list() + from, cut_inq_npct() - from);
  std::vector<int> items;
  for (const auto& e : rd.elements()) {
    EXPECT_NE(e.code, CC_CONTOUR) << "a contour cut square at record " << e.begin;
    if (e.code == CC_ITEM) items.push_back(int(e.item_records[0].x));
  }
  EXPECT_EQ(items, (std::vector<int>{1, 2})) << "the hole's pre-cut, then the outline's part bevel";
}
