// The module's small named entry points: the vertex snap, leaving a
// duplicate definition, the mode display without applying, a stored cut path
// appended by name and the section lookup.
#include <cstring>

#include "basekit.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "pathmod_names.h"
#include "pathmod_ui.h"
#include "viewkit.h"

using namespace cuttest2;

// Drives the cut module's small entry points directly and reads their effects back through getters
// and the cut list. The vertex snap is a plain function over a point list, so its tests enter no
// module. The others share a fixture that enters Cut and places one part with a stored path, with
// leads set and mode 1 in force. Mode, insertion state and cut list are state behind the calls, so
// a test notes the list length or sets a differing mode first, then checks what changed and what
// did not.
TEST(CutSnapVertex, NearestVertexWithinTheToleranceOrNone) {
  const RealPoint square[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  struct Case {
    float x, y, tol;
    int answer;
    RealPoint to;
  } cases[] = {
      {3, 2, 10, 0, {0, 0}},       // next to a corner
      {97, 48, 10, 0, {100, 50}},  // the nearest of two in reach
      {50, 25, 10, 1, {50, 25}},   // none in reach: the pick stays
      {100, 0, 0, 0, {100, 0}},    // exactly on a vertex with no tolerance
  };
  for (const Case& c : cases) {
    // The snap overwrites its coordinates on a hit, so each case works on copies. From (50, 25)
    // every corner is about 55.9 away, beyond the tolerance of 10, so the answer is 1 and the
    // copies keep the pick.
    float x = c.x, y = c.y;
    EXPECT_EQ(cut_snap_vertex(square, 4, &x, &y, 1, 0, c.tol), c.answer) << c.x << "," << c.y;
    EXPECT_TRUE(near({x, y}, c.to)) << c.x << "," << c.y;
  }
  // An empty list with a null pointer answers 1, the same as no vertex in reach.
  float x = 1, y = 1;
  EXPECT_EQ(cut_snap_vertex(nullptr, 0, &x, &y, 1, 0, 10), 1);
}

TEST(CutSnapVertex, ArcCentreAndRadiusAreNoVertices) {
  // A half circle from (0, 0) to (20, 0) about (10, 0), then a line back.
  const RealPoint path[] = {{0, 0}, {FLARC, 0}, {10, 1}, {10, 0}, {20, 0}, {0, 0}};
  // The pick is about 0.71 from both arc records, (10, 1) and (10, 0), well inside the tolerance
  // of 3, while the true ends lie more than 9 away. The answer is 1 only if both records are
  // skipped.
  float x = 10.5f, y = 0.5f;
  EXPECT_EQ(cut_snap_vertex(path, 6, &x, &y, 1, 0, 3), 1) << "the centre is not snapped to";
  x = 19, y = 1;
  EXPECT_EQ(cut_snap_vertex(path, 6, &x, &y, 1, 0, 3), 0);
  EXPECT_TRUE(near({x, y}, {20, 0})) << "the arc's end is";
}

namespace {

class Names : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    // A fatal assertion inside a helper returns from the helper alone; this wrapper makes it end
    // the set-up too.
    ASSERT_NO_FATAL_FAILURE(cuttest2::enter_cut_module());
    set_end_cut_dro(1);
    add_part(cuttest2::plate_part_with_stored_path());
    place(1, 0, 0);
    cuttest2::set_leads(dsc(2, {5}, 1, {0}));
    cut_set_Inout_mode(1);
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    CutTest::TearDown();
  }
};

TEST_F(Names, StoredPathByNameHandsBackItsLastPoint) {
  // Marks the list's end, so that only elements appended by this test are counted below.
  const int from = cut_inq_npct();
  float x = 0, y = 0;
  // Item 1 is the part's little hole, item 2 the stored path.
  EXPECT_EQ(n_runto(1, 1, 0, 0, &x, &y), 0) << "not a cut path";
  EXPECT_EQ(cut_inq_npct(), from);
  ASSERT_EQ(n_runto(1, 2, 1, 0, &x, &y), 1);
  EXPECT_TRUE(near({x, y}, {10, 40})) << "reversed: ends where the stored path starts";
  cutl::Reader r;
  int items = 0;
  for (const auto& e : r.elements())
    if (e.begin >= from && e.code == CC_ITEM) ++items;
  EXPECT_EQ(items, 1);
  const int n = cut_inq_npct();
  EXPECT_EQ(n_runto(1, 3, 0, 0, &x, &y), 0) << "no third item";
  EXPECT_EQ(n_runto(2, 1, 0, 0, &x, &y), 0) << "no second placement";
  EXPECT_EQ(cut_inq_npct(), n);
}

TEST_F(Names, SectionLookupAnswersZeroForAnUncutContour) {
  EXPECT_EQ(n_locpar(1, 0, 0, 0, 0), 0);
  int error = 0;
  n_cutand(50, 0, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  EXPECT_GT(n_locpar(1, 0, 0, 0, 0), 0) << "the outer contour's section";
  EXPECT_EQ(n_locpar(1, 1, 0, 0, 0), 0) << "the hole is not cut";
}

TEST_F(Names, ModeShownWithoutApplyingKeepsTheMode) {
  ASSERT_EQ(cut_get_Inout_mode(), 1);
  cut_params_show(9133, 3);
  EXPECT_EQ(cut_get_Inout_mode(), 1);
  EXPECT_EQ(params_init_actions(9133), 1);
  EXPECT_EQ(cut_get_Inout_mode(), 3);
  EXPECT_EQ(cut_params_apply(12345, 1, 0), 0) << "not a mode command";
}

TEST_F(Names, LeavingADuplicateDefinition) {
  int error = 0;
  n_cutand(50, 0, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  const int n = cut_inq_npct();
  cut_set_Inout_mode(3);
  // With last as the index the call must leave all four values alone; index 1, inside the bounds,
  // then clears them.
  int flag = 1, first = 2, last = n - 1;
  intptr_t modraw = 6;
  cut_dup_leave(last, &flag, &first, &last, &modraw);
  EXPECT_EQ(flag, 1) << "at or past the section's end nothing changes";
  EXPECT_EQ(first, 2);
  EXPECT_EQ(cut_get_Inout_mode(), 3);

  cut_dup_leave(1, &flag, &first, &last, &modraw);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(first + last, 0);
  EXPECT_EQ(modraw, 1);
  EXPECT_EQ(cut_get_Inout_mode(), 1);
  EXPECT_EQ(cut_inq_npct(), n) << "the list is left as it was";

  // No section defined: only the bounds and the flag are cleared.
  cut_set_Inout_mode(3);
  flag = 1, first = 0, last = 0, modraw = 6;
  cut_dup_leave(-1, &flag, &first, &last, &modraw);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(modraw, 6);
  EXPECT_EQ(cut_get_Inout_mode(), 3);
}

TEST_F(Names, PuttingTheInsertionBackSetsTheMaterialMode) {
  cut_set_Inmat_mode(0);
  n_deins(1, 1, 0, 0, 0, 0, 3);
  EXPECT_EQ(cut_get_Inmat_mode(), 1);
  n_deins(0, 1, 0, 0, 0, 0, 3);
  EXPECT_EQ(cut_get_Inmat_mode(), 0);
}

TEST_F(Names, InsertionPointIsMarkedWhileInsertingAndAfterARedraw) {
  float x = 0, y = 0;
  EXPECT_EQ(cut_insmar_at(&x, &y), 0);
  // The state carries two points, (5, 6) and (7, 8); the mark must answer the first.
  cut_set_insert_state(1, 5, 6, 7, 8, 0, 0);
  ASSERT_EQ(cut_insmar_at(&x, &y), 1);
  EXPECT_TRUE(near({x, y}, {5, 6})) << "at the insertion's start";
  cut_rfs();
  EXPECT_EQ(cut_insmar_at(&x, &y), 1);
  cut_set_insert_state(0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(cut_insmar_at(&x, &y), 0);
  cut_rfs();
  EXPECT_EQ(cut_insmar_at(&x, &y), 0);
}

TEST_F(Names, DisplayOrderInOneRunEndsWithFlagTwo) {
  int speed = 9;
  // Set back to 1 before each run, so that the 2 can only come from the run itself.
  set_end_cut_dro(1);
  CutOrderDisplayThread(&speed);
  EXPECT_EQ(get_end_cut_dro(), 2) << "an empty list too";
  int error = 0;
  n_cutand(50, 0, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  set_end_cut_dro(1);
  CutOrderDisplayThread(&speed);
  EXPECT_EQ(get_end_cut_dro(), 2);
}

}  // namespace
