// The verify view on a fresh workspace (the seeded SAMPLES model and plate
// library): a group of the batch selection drawn from its models and the
// library, the keys that walk the groups, the refresh, the Verify runner,
// and a new run's pane clearing.
#include <gtest/gtest.h>

#include <QApplication>

#include "batchmod.h"
#include "corekit.h"
#include "lessonkit.h"
#include "ncpost.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "qtapp.h"
#include "run_dialogs.h"
#include "run_engine.h"
#include "testsupport.h"
#include "vexodlg.h"
#include "viewkit.h"

using namespace batchmod;

namespace {

std::vector<int>& layout_calls() {
  static std::vector<int> v;
  return v;
}
std::vector<int>& cleared_panes() {
  static std::vector<int> v;
  return v;
}
int svc_noop(int*) { return 1; }
int svc_clear(int* v) { return cleared_panes().push_back(v ? *v : -1), 1; }
int svc_layout(int* v) { return layout_calls().push_back(v ? *v : -1), 1; }

struct Drawn {
  int paths = 0;
  std::vector<std::u16string> texts;
  bool has(const std::u16string& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
};
Drawn drawn() {
  Drawn d;
  for (const vk::Item& it : vk::items()) {
    if (it.kind == vk::Kind::Path) ++d.paths;
    if (it.kind == vk::Kind::Text) d.texts.push_back(it.text);
  }
  return d;
}

class VerifyView : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    ASSERT_EQ(bk_init_workspace(), 1);
    utl_add_cb_item(106, reinterpret_cast<UtlCbItem>(svc_noop));
    utl_add_cb_item(107, reinterpret_cast<UtlCbItem>(svc_clear));
    utl_add_cb_item(117, reinterpret_cast<UtlCbItem>(svc_layout));
    layout_calls().clear(), cleared_panes().clear();
    vxtest::host().shown.clear();
    vxw::DialogScript::clear();
    // A report left by an earlier run would open on entering: answered, not
    // waited for.
    vxw::DialogScript::setAutomatic(true);
    set_UserMilim(1);
    JournApiSetMode(0);
    reset_for_tests();
    cg_resize(800, 600);
    Autord();
    ASSERT_EQ(krn_do_app_cb(APP_AUTORD), 1);
    ASSERT_EQ(krn_app_start(APP_AUTORD), 1);
    clear_ao_lists();
    // Parts of SAMPLES in two groups (the second thinner) with a plate by
    // size each; the first group also gets the library's first plate.
    ASSERT_EQ(inf_rmodel(u"SAMPLES", APP_AUTORD), MOD_READ);
    ASSERT_GE(inf_mod_part_number(u"BRACKET"), 0);
    ASSERT_GE(inf_mod_part_number(u"GUSSET"), 0);
    BatchEntry a;
    a.name = u"BRACKET", a.model = u"SAMPLES", a.material = u"STEEL", a.thickness = 10, a.quantity = 6, a.index = 0;
    BatchEntry b = a;
    b.name = u"GUSSET", b.thickness = 5, b.quantity = 4, b.index = 1;
    BatchEntry lost = b;
    lost.name = u"LOST", lost.model = u"NOMODEL", lost.quantity = 2;
    ASSERT_GT(add_ao_info(&a, AO_RIGHT_PARTS), 0);
    ASSERT_GT(add_ao_info(&lost, AO_RIGHT_PARTS), 0);
    ASSERT_GT(add_ao_info(&b, AO_RIGHT_PARTS), 0);
    ASSERT_GT(add_def_plate(u"SHEET10", u"STEEL", 10, 1, 1500, 1000), 0);
    ASSERT_GT(add_def_plate(u"SHEET5", u"STEEL", 5, 2, 1200, 800), 0);
    int err = 0;
    repltrem(APP_AUTORD, 0, &err);
    ASSERT_EQ(err, 0);
    wchar16 name[80] = {0};
    if (inq_plat_name(0, name, 80) && name[0]) {
      BatchEntry lib;
      lib.name = name, lib.model = u"PLATE", lib.material = u"STEEL", lib.thickness = 10, lib.quantity = 3;
      lib.library = 0, lib.index = 0, lib.width = inq_plat_xsize(0), lib.height = inq_plat_ysize(0);
      library_plate_ = lib.name;
      ASSERT_GT(add_ao_info(&lib, AO_RIGHT_PLATES), 0);
    }
    ASSERT_EQ(ao_verify(), 2);
  }
  void TearDown() override {
    if (get_module() == APP_AUTORD) krn_leave_app(APP_START);
    krn_do_app_cb(APP_START);
    clear_ao_lists();
    vxw::DialogScript::clear();
    vxw::DialogScript::setAutomatic(false);
  }
  std::u16string library_plate_;
};

TEST_F(VerifyView, AGroupIsDrawnFromItsModelsAndTheLibraryAndFitsTheView) {
  std::vector<int> plates, parts;
  ASSERT_EQ(getVerifyInds(0, &plates, &parts), 2);
  const int n = ao_view(0, plates, parts, 1);
  const Drawn d = drawn();
  const bool lib = !library_plate_.empty();
  EXPECT_TRUE(lib) << "the seeded library has plates";
  EXPECT_EQ(n, lib ? 3 : 2) << "the plates and the one part";
  EXPECT_TRUE(d.has(u"BRACKET x 6"));
  EXPECT_TRUE(d.has(u"SHEET10 x 1"));
  if (lib) EXPECT_TRUE(d.has(library_plate_ + u" x 3"));
  EXPECT_FALSE(d.has(u"GUSSET x 4")) << "the other group's part";
  // BRACKET's contours from the model, one path per plate.
  int contours = 0;
  ASSERT_EQ(n_rmodel(u"SAMPLES", APP_AUTORD), MOD_READ);
  contours = mod_part(mod_part_number(u"BRACKET"))->getContourCount();
  EXPECT_EQ(d.paths, contours + (lib ? 2 : 1));
  // Plates stand side by side, the parts below them; the view shows all.
  float box[4];
  ASSERT_TRUE(cg_group_box(0, box));
  float x0, y0, w, h;
  cg_inq_window(&x0, &y0, &w, &h);
  EXPECT_LE(x0, box[0]);
  EXPECT_LE(y0, box[1]);
  EXPECT_GE(x0 + w, box[2]);
  EXPECT_GE(y0 + h, box[3]);
  EXPECT_GE(box[2] - box[0], lib ? 1500 + 1 : 1500) << "plates side by side";
}

TEST_F(VerifyView, APartWithoutItsModelIsLeftOutAndTheRestDrawn) {
  std::vector<int> plates, parts;
  ASSERT_EQ(getVerifyInds(1, &plates, &parts), 2);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(ao_view(1, plates, parts, 1), 2);
  const Drawn d = drawn();
  EXPECT_TRUE(d.has(u"GUSSET x 4"));
  EXPECT_TRUE(d.has(u"SHEET5 x 2"));
  EXPECT_FALSE(d.has(u"LOST x 2"));
  // Nothing that can be drawn: -1, the view empty.
  EXPECT_EQ(ao_view(1, {}, {1}, 1), -1) << "LOST alone";
  EXPECT_TRUE(vk::items().empty());
  EXPECT_EQ(ao_view(-1, plates, parts, 1), -1);
}

TEST_F(VerifyView, KeysWalkTheGroupsAndEscapeOrTheLastGroupEndsTheView) {
  ASSERT_GE(view_group(0), 0);
  EXPECT_EQ(get_ao_view_mode(), 1);
  EXPECT_TRUE(drawn().has(u"BRACKET x 6"));
  // One press arrives as its key code and as its character: one step.
  krn_input_key(0, 0, 1000 + 'N');
  EXPECT_EQ(view_group_shown(), 0);
  krn_input_key(0, 0, 'n');
  EXPECT_EQ(view_group_shown(), 1);
  krn_input_key(0, 0, 1000 + 'N');
  EXPECT_TRUE(drawn().has(u"GUSSET x 4"));
  EXPECT_FALSE(drawn().has(u"BRACKET x 6"));
  // The refresh draws the group shown again.
  cg_erase_wind(13);
  autord_rfs();
  EXPECT_TRUE(drawn().has(u"GUSSET x 4"));
  EXPECT_EQ(get_ao_view_mode(), 1);
  // Past the last group the view ends; a digit comes twice for one press.
  ASSERT_GE(view_group(0), 0);
  krn_input_key(0, 0, '1');
  krn_input_key(0, 0, '1');
  EXPECT_EQ(view_group_shown(), 1);
  krn_input_key(0, 0, 'n');
  EXPECT_EQ(get_ao_view_mode(), 0);
  EXPECT_FALSE(drawn().has(u"GUSSET x 4"));
  // Escape ends it at once.
  ASSERT_GE(view_group(0), 0);
  krn_input_key(0, 0, 27);
  EXPECT_EQ(get_ao_view_mode(), 0);
  EXPECT_EQ(std::u16string(sessionMgr::GetCurrSession()->GetCurrentMessage()), GetVexoMessage(2370))
      << "the view's prompt goes with it";
  EXPECT_FALSE(drawn().has(u"BRACKET x 6"));
  // A refresh with the group gone from the selection ends the view.
  ASSERT_GE(view_group(1), 0);
  del_ao_group(1);
  ASSERT_EQ(ao_verify(), 1);
  autord_rfs();
  EXPECT_EQ(get_ao_view_mode(), 0);
}

TEST_F(VerifyView, TheVerifyRunnerShowsTheChosenGroupAndItsListGoesThroughTheCore) {
  float far[4] = {-100, -100, -90, -90};
  cg_align(far, 0);
  vxw::DialogStep s;
  s.dialog_id = 5205;
  s.fields = {{12459, "select 1"}, {12461, "click"}};
  vxw::DialogScript::push(s);
  int verify = 0;
  EXPECT_EQ(batchrun::VerifyAutordDlg(&verify), 2);
  EXPECT_EQ(verify, 1);
  EXPECT_EQ(get_ao_view_mode(), 1);
  EXPECT_EQ(view_group_shown(), 1);
  EXPECT_TRUE(drawn().has(u"GUSSET x 4"));
  // The view is fitted to the group after the dialog gave its window back.
  float box[4], x0, y0, w, h;
  ASSERT_TRUE(cg_group_box(0, box));
  cg_inq_window(&x0, &y0, &w, &h);
  EXPECT_LE(x0, box[0]);
  EXPECT_GE(x0 + w, box[2]);
  EXPECT_LT(w, 3 * (box[2] - box[0]));
  // The cells reach the list only through AddStringToAOList's writer.
  EXPECT_EQ(AddStringToAOList(nullptr, 0, 0, u"x"), 0);
}

TEST_F(VerifyView, ANewRunClearsThePanesRowsAndHidesTheSidePanesKeepingTheSelection) {
  layout_calls().clear();
  ao_clear_run_panes(0);
  EXPECT_EQ(cleared_panes(), (std::vector<int>{11, 12}));
  EXPECT_EQ(layout_calls(), std::vector<int>{0});
  int parts = 0, plates = 0;
  get_ao_right_num(&parts, &plates);
  EXPECT_EQ(parts, 3) << "the module saves the selection on leaving";
}

}  // namespace
