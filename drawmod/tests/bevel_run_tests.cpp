// The bevel run headless: the start refusals, a part whose outer contour is
// picked first finished and saved with its bevel item, Undo between picks,
// Cancel leaving nothing, and the dialog values loaded from the settings.
#include "bevel.h"
#include "bevelcalls.h"
#include "bevelrun.h"
#include "geo_fixture.h"

using namespace geotest;

namespace {

int bevel_items() {
  int n = 0;
  for (int i = 0; i < npgeo(); ++i)
    if (n_inq_kodgm(i) > 0 && n_inq_intgm(i) == GK_BEVELCUT) ++n;
  return n;
}

class BevelRunTest : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    set_UserReal(83, 2);
    set_UserReal(84, 150);
    set_UserReal(40, 0.01f);
    set_UserInt(51, 0);
    // Part bevel defaults: lead-in 1, lead-out 1, direction +1, offsets 5,
    // turn radius 5, angle 30, thickness 10.
    set_UserInt(27, 1);
    set_UserInt(28, 1);
    set_UserInt(29, 1);
    set_UserReal(67, 5);
    set_UserReal(68, 5);
    set_UserReal(69, 5);
    set_UserReal(70, 30);
    set_UserReal(71, 10);
    drawmod::reset_bevel_dialog_data();
    drawmod::reset_precut_dialog_data();
    reset_bev();
    drawmod::set_stretch_asker(nullptr);
    dialog_answers.clear();
    drawmod::set_bevel_dialog_runner([this] {
      if (dialog_answers.empty()) return 2;
      const int a = dialog_answers.front();
      dialog_answers.erase(dialog_answers.begin());
      return a;
    });
    drawmod::set_save_part_runner([] { return 2; });
  }
  void TearDown() override {
    drawmod::set_bevel_dialog_runner(nullptr);
    drawmod::set_stretch_asker(nullptr);
    reset_bev();
    GeoTest::TearDown();
  }
  // A part with a hole and a mark on each contour.
  void part() {
    enter();
    open_model(u"BEV");
    set_part_nameTB(u"PLATE1");
    rectangle(0, 0, 100, 60);
    rectangle(40, 20, 60, 40);
    n_datapt1(50, 0, 1);
    n_datapt1(50, 20, 1);
    free_undo();
  }
  std::vector<int> dialog_answers;
};

}  // namespace

TEST_F(BevelRunTest, StartRefusals) {
  enter();
  // No model, no name, no drawing: refused without a run.
  EXPECT_EQ(bevelProc(50, 0, 0), -1);
  EXPECT_EQ(drawmod::bevel_run_busy(), 0);
  open_model(u"BEV");
  set_part_nameTB(u"P");
  line(0, 0, 10, 0);  // no closed contour
  host().shown.clear();
  EXPECT_EQ(bevelProc(5, 0, 0), -1);
  EXPECT_TRUE(shown(1981));
  EXPECT_EQ(drawmod::bevel_run_busy(), 0);
}

TEST_F(BevelRunTest, HoleFirstThenOuterContourFinishesThePart) {
  part();
  drawmod::load_bevel_mode_values(1);
  dialog_answers = {1};  // OK between the picks
  static int saves = 0;
  saves = 0;
  drawmod::set_save_part_runner([] {
    ++saves;
    return 1;
  });
  drawmod::save_state().name = u"PLATE1";
  host().answers = {0};
  ASSERT_EQ(bevelProc(50.5f, 20.2f, 0), 0) << "the hole: the run goes on";
  EXPECT_EQ(drawmod::bevel_run().done, 1);
  EXPECT_EQ(get_undo_bev(), 1);
  EXPECT_EQ(drawmod::bevel_run_busy(), 1);
  ASSERT_EQ(bevelProc(50.5f, 0.2f, 0), 1) << "the outer contour finishes the part";
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(bevel_items(), 2);
  EXPECT_EQ(drawmod::bevel_run_busy(), 0);
  EXPECT_EQ(get_undo_bev(), 0);
  EXPECT_EQ(get_bevel_flag(), 0);
  // The saved part carries both bevel items.
  model_free();
  ASSERT_EQ(n_rmodel(u"BEV", APP_GEOMETRY), 0);
  const int i = mod_part_number(u"PLATE1");
  ASSERT_GE(i, 0);
  int kind19 = 0;
  for (int k = 0; k < mod_part(i)->getItemCount(); ++k) kind19 += mod_part(i)->getItem(k)->kind == GK_BEVELCUT;
  EXPECT_EQ(kind19, 2);
}

TEST_F(BevelRunTest, UndoBetweenPicksAndCancel) {
  part();
  drawmod::load_bevel_mode_values(1);
  // After the hole: Undo (the item goes), then Cancel (nothing left).
  dialog_answers = {11, 2};
  EXPECT_EQ(bevelProc(50.5f, 20.2f, 0), -1);
  EXPECT_EQ(bevel_items(), 0);
  EXPECT_EQ(drawmod::bevel_run_busy(), 0);
  EXPECT_EQ(get_undo_bev(), 0);
  // Undo with nothing left to undo ends the run as well.
  dialog_answers = {11};
  EXPECT_EQ(bevelProc(50.5f, 20.2f, 0), -1);
  EXPECT_EQ(bevel_items(), 0);
  EXPECT_EQ(drawmod::bevel_run().done, 0);
  // Cancel straight after a pick: the run ends, its item stays for the
  // drawing's own undo.
  dialog_answers = {2};
  EXPECT_EQ(bevelProc(50.5f, 20.2f, 0), -1);
  EXPECT_EQ(drawmod::bevel_run_busy(), 0);
}

TEST_F(BevelRunTest, ValuesThatCannotBeCutRefuseThePick) {
  part();
  drawmod::load_bevel_mode_values(1);
  drawmod::bevel_dialog_data().part.turn = 0;  // inconsistent values
  dialog_answers = {2};
  EXPECT_EQ(bevelProc(50.5f, 20.2f, 0), -1);
  EXPECT_TRUE(shown(1977));
  EXPECT_EQ(bevel_items(), 0);
}

TEST_F(BevelRunTest, DialogValuesComeFromTheSettingsUntilConfirmed) {
  drawmod::load_bevel_mode_values(1);
  auto& d = drawmod::bevel_dialog_data();
  EXPECT_FLOAT_EQ(d.part.angle, 30);
  EXPECT_FLOAT_EQ(d.thickness, 10);
  EXPECT_EQ(d.part.land, 0);
  d.part.angle = 12;
  d.part.confirmed = true;
  drawmod::load_bevel_mode_values(1);
  EXPECT_FLOAT_EQ(d.part.angle, 12) << "confirmed values stay";
  set_UserReal(68, 7);
  drawmod::load_bevel_mode_values(1);
  EXPECT_FLOAT_EQ(d.part.angle, 30) << "a changed setting brings the defaults back";
  EXPECT_FLOAT_EQ(d.part.lead_out_off, 7);
  // A negative angle takes the thickness as its land.
  set_UserReal(70, -20);
  drawmod::load_bevel_mode_values(1);
  EXPECT_FLOAT_EQ(d.part.land, 10);
  // The pre-cut: lead-out kind 0 gives no lead-out offset.
  set_UserInt(32, 0);
  set_UserReal(77, 4);
  const drawmod::BevelValues p = drawmod::current_precut_values();
  EXPECT_EQ(p.lead_out, 0);
  EXPECT_EQ(p.lead_out_off, 0);
}

// A contour without a point or bevel mark is refused at the pick with the
// message that asks for a mark, before any stretch is asked or item split;
// a mark on another contour does not count.
TEST_F(BevelRunTest, AnUnmarkedContourAsksForAMark) {
  enter();
  open_model(u"BEV");
  set_part_nameTB(u"PLATE1");
  rectangle(0, 0, 100, 60);
  rectangle(40, 20, 60, 40);
  n_datapt1(50, 0, 1);  // on the outline only
  free_undo();
  const int items = npgeo();
  drawmod::load_bevel_mode_values(1);
  int asked = 0;
  drawmod::set_stretch_asker([&asked](drawmod::BevelRow*) {
    ++asked;
    return -1;
  });
  dialog_answers = {2};
  EXPECT_EQ(bevelProc(50.5f, 20.2f, 0), -1);
  EXPECT_TRUE(shown(1997));
  EXPECT_FALSE(shown(1925)) << "refused at the pick, not after an empty list";
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(bevel_items(), 0);
  EXPECT_EQ(npgeo(), items);
}

// Starting a run copies the drawing aside without touching the undo journal:
// after a run that made nothing, the drawing's own Undo still takes back the
// steps drawn before it.
TEST_F(BevelRunTest, ARunLeavesTheUndoHistoryBeforeIt) {
  part();
  const int extra = line(200, 200, 210, 210);  // one undo step before the run
  ASSERT_GE(extra, 0);
  int count = 0, position = 0;
  n_get_undo_ptrs(&count, &position);
  ASSERT_GT(count, 0);
  drawmod::load_bevel_mode_values(1);
  drawmod::bevel_dialog_data().part.turn = 0;  // the pick is refused (1977)
  dialog_answers = {2};                        // and the run cancelled
  EXPECT_EQ(bevelProc(50.5f, 20.2f, 0), -1);
  EXPECT_EQ(drawmod::bevel_run_busy(), 0);
  int count_after = 0, position_after = 0;
  n_get_undo_ptrs(&count_after, &position_after);
  EXPECT_EQ(count_after, count);
  EXPECT_EQ(position_after, position);
  EXPECT_GT(n_undog(0), 0);
  EXPECT_LT(n_inq_kodgm(extra), 0) << "the line drawn before the run is taken back";
}
