// The couple cut's end on two touching rectangles of unequal height: the
// cut ends at the outlines' last vertex nearer its start on the common line,
// everything is cut once, and no corner loop is made where the other part
// runs on past a vertex.
#include <cmath>

#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "pathmod_ui.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {

class CoupleEnd : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    cuttest2::frame_plate({-50, -60}, {400, 200});
    ASSERT_NO_FATAL_FAILURE(cuttest2::enter_cut_module({-50, -60}, {420, 220}));
    set_end_cut_dro(1);
    cuttest2::set_leads(dsc(2, {5}, 1, {0}));
    cut_set_click_mode(100);
    cut_set_Inout_mode(3);
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    CutTest::TearDown();
  }
  static std::vector<RealPoint> common_path() {
    cutl::Reader r;
    std::vector<RealPoint> path;
    for (const auto& e : r.elements())
      if (e.code == CC_COMMON)
        for (int i = e.path_begin; i < e.path_end; ++i) path.push_back(r.at(i));
    return path;
  }
  static int visits(const std::vector<RealPoint>& path, RealPoint v) {
    int n = 0;
    for (const RealPoint& p : path) n += std::hypot(p.x - v.x, p.y - v.y) < 1e-3;
    return n;
  }
};

TEST_F(CoupleEnd, EndsAtTheNearerLastVertexAndCutsEverythingOnce) {
  // The first part 100 x 50 at the origin; the second, 100 wide, touching it
  // along x = 100 and running 30 below it or stopping 30 short of its bottom.
  struct Row {
    const char* name;
    float h1, y1, h2, y2;
    RealPoint end;           // where the cut ends
    RealPoint looped, held;  // a corner with its loop, a vertex without
  } rows[] = {
      {"equal", 50, 0, 50, 0, {100, 0}, {200, 0}, {100, 0}},
      {"second runs on below: ends on the first's last vertex", 50, 0, 80, -30, {100, 0}, {200, -30}, {100, 0}},
      {"first runs on below: ends on the second's last vertex", 80, -30, 50, 0, {100, 0}, {100, -30}, {100, 0}},
  };
  int row = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Parts are known by name: new names for each row's shapes.
    const std::u16string tag(1, char16_t(u'0' + row++));
    new_order();
    ini_cutlst(-40, -50, 0);
    const RealPoint frame[] = {{-50, -60}, {400, -60}, {400, 200}, {-50, 200}, {-50, -60}};
    getCurOrder()->setFrameP(5, frame);
    const CUTSETDSC d = dsc(2, {5}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&d);
    ord_setExtra(&d);
    // A part's radius reaches its far corner from the insertion point (as
    // nesting sets it): the point searches skip a part it does not reach.
    const int u1 = add_part(rect_part(u"A" + tag, 100, r.h1), std::hypot(100.0f, r.h1));
    const int u2 = add_part(rect_part(u"B" + tag, 100, r.h2), std::hypot(100.0f, r.h2));
    place(u1, 0, r.y1);
    place(u2, 100, r.y2);
    SetCornerCutParam(0, 0, 0);
    // The pieces: the first outline round from the common edge's top back
    // to it; the second round to the end.
    pathmod::CouplePieces cp;
    ASSERT_EQ(pathmod::couple_pieces(0, 1, 99.8f, 40, &cp), 0);
    EXPECT_NEAR(cp.d1 - cp.d2, r.h1 - r.h2, 1e-3);
    EXPECT_LT(std::hypot(cp.second.back().x - r.end.x, cp.second.back().y - r.end.y), 1e-3);
    std::vector<RealPoint> joined = cp.first;
    joined.insert(joined.end(), cp.second.begin() + 1, cp.second.end());
    const double perimeters = 2 * (100 + r.h1) + 2 * (100 + r.h2);
    EXPECT_NEAR(geo_lenst_p(&joined[0].x, int(joined.size())), perimeters - 50, 1e-2) << "nothing run twice";
    ASSERT_EQ(cut_couple(99.8f, 40), 1);
    std::vector<RealPoint> path = common_path();
    ASSERT_GE(path.size(), 6u);
    EXPECT_NEAR(geo_lenst_p(&path[0].x, int(path.size())), perimeters - 50, 1e-2);
    EXPECT_LT(std::hypot(path.front().x - 100, path.front().y - 50), 1e-3) << "starts at the common edge's top";
    EXPECT_LT(std::hypot(path.back().x - r.end.x, path.back().y - r.end.y), 1e-3);
    // Corner loops: a loop visits its corner twice; the vertex where the
    // other part runs on (or where the parts meet) gets none.
    cut_undone(8, nullptr, nullptr);
    SetCornerCutParam(1, 95, 2);
    ASSERT_EQ(cut_couple(99.8f, 40), 1);
    path = common_path();
    EXPECT_EQ(visits(path, r.looped), 2) << r.looped.x << "," << r.looped.y;
    EXPECT_LE(visits(path, r.held), 2) << "passed, never looped";
    // No loop runs into either part.
    for (const RealPoint& q : path) {
      EXPECT_FALSE(q.x > 0.01f && q.x < 99.99f && q.y > r.y1 + 0.01f && q.y < r.y1 + r.h1 - 0.01f) << q.x << "," << q.y;
      EXPECT_FALSE(q.x > 100.01f && q.x < 199.99f && q.y > r.y2 + 0.01f && q.y < r.y2 + r.h2 - 0.01f) << q.x << "," << q.y;
    }
    cut_undone(8, nullptr, nullptr);
  }
}

}  // namespace
