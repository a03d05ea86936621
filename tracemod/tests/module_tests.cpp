// The geocut module driven as the screen drives it: entered through the
// core, clicks and keys in world coordinates, command ids, scripted answers.
#include <filesystem>

#include "gec_fixture.h"
#include "gecfile.h"
#include "gecmodule.h"
#include "ncpost.h"

using namespace gectest;
namespace fs = std::filesystem;

namespace {

void click(float x, float y, int button = 1) {
  krn_input_button(1, button, x, y);
  krn_input_button(0, button, x, y);
}

int command(int id) { return gui_exec_msg(id); }

// The module entered on a drawing written as the geometry module's work file.
class Module : public GecTest {
 protected:
  void SetUp() override {
    GecTest::SetUp();
    gec::reset_state();
    ASSERT_EQ(bk_init_workspace(), 1);
    fs::remove(bk::path8(bk::global_name(u"GEOCUT.VXO", VXF_GEOCUT)));
    n_geomet_free();
    krn::set_popup_chooser(nullptr);
  }
  void TearDown() override {
    krn_do_app_cb(APP_START);
    krn::set_popup_chooser(nullptr);
    krn_set_import_dialog(nullptr);
    krn_set_start_point_dialog(nullptr);
    fs::remove(bk::path8(bk::global_name(u"GEOMET.VXO", VXF_USER)));
    // The module keeps its work in GEOCUT.VXO at exit; each test starts anew.
    fs::remove(bk::path8(bk::global_name(u"GEOCUT.VXO", VXF_GEOCUT)));
    GecTest::TearDown();
  }
  // Writes the drawing made by make() as GEOMET.VXO and enters the module.
  template <class F>
  void enter(F make) {
    n_geomet_free();
    make();
    ASSERT_EQ(n_wrgeo(0, u"GEOMET.VXO"), 0);
    n_geomet_free();
    enter();
  }
  void enter() {
    cg_resize(800, 600);
    Geocut();
    ASSERT_EQ(krn_do_app_cb(APP_GEOCUT), 1);
    // A module left behind wrote its work file on leaving: the entry reads
    // the drawing written for this test.
    fs::remove(bk::path8(bk::global_name(u"GEOCUT.VXO", VXF_GEOCUT)));
    ASSERT_EQ(krn_app_start(APP_GEOCUT), 1);
    ASSERT_EQ(get_module(), APP_GEOCUT);
  }
  static void rectangle() {
    line(0, 0, 40, 0);
    line(40, 0, 40, 20);
    line(40, 20, 0, 20);
    line(0, 20, 0, 0);
  }
  static void tee() {
    line(0, 0, 10, 0);
    line(10, 0, 20, 0);
    line(10, 0, 10, 10);
  }
};

TEST_F(Module, WithoutAPostTheModuleSendsTheUserToStart) {
  const fs::path post = bk::path8(get_global_path(VXF_POST)), aside = post.string() + ".aside";
  fs::rename(post, aside);
  fs::create_directories(post);
  Geocut();
  ASSERT_EQ(krn_do_app_cb(APP_GEOCUT), 1);
  EXPECT_EQ(app_geocut(), APP_START);
  EXPECT_TRUE(vxtest::host().saw(u"No post-processor is defined"));
  fs::remove_all(post);
  fs::rename(aside, post);
}

TEST_F(Module, EntryReadsTheDrawingAndClicksCutIt) {
  enter(rectangle);
  EXPECT_EQ(n_npgeo_a(), 4);
  EXPECT_EQ(n_inq_kodgm(0), 17) << "the drawing in the geocut colours";
  leads(1, 3, 1, 2);
  command(gecmod::kKerfLeft);
  click(20, 0.2f);
  EXPECT_EQ(get_mode_sel(), -1);
  EXPECT_EQ(codes(), (std::vector<int>{30, 31, 31, 31, 31, 32})) << dump();
  // Undo (the File bar's) takes the contour back and the drawing is whole again.
  command(gecmod::kUndo);
  EXPECT_EQ(cut_inq_npct(), 0) << dump();
  EXPECT_EQ(n_npgeo_a(), 4);
}

TEST_F(Module, AClickWhileADrawingRunsFinishesItAndPicksNothing) {
  enter(rectangle);
  set_gec_end_draw(0);
  click(20, 0.2f);
  EXPECT_EQ(cut_inq_npct(), 0);
  EXPECT_EQ(check_key_gec(), '0') << "the drawing finishes without delays";
  EXPECT_EQ(command(gecmod::kRestart), 0) << "commands are refused meanwhile";
  set_gec_end_draw(1);
}

// Ctrl+Z while a branch waits ends the selection and removes nothing; the
// middle button (when it belongs to the module) and the menu's Change
// Direction step through the free branches.
TEST_F(Module, BranchSelectionWithTheMiddleButtonTheMenuAndCtrlZ) {
  enter(tee);
  no_leads();
  click(0.05f, -0.2f);
  ASSERT_EQ(get_mode_sel(), 2) << dump();
  const auto& s = gec::st();
  const int first = s.cand[size_t(s.current)].item;
  set_pref(1);
  click(10, 0, 2);
  const int second = s.cand[size_t(s.current)].item;
  EXPECT_NE(second, first);
  krn::set_popup_chooser([](const std::vector<KrnPopupItem>& items) {
    for (const auto& i : items)
      if (i.id == gecmod::kChangeDirection) return i.id;
    return 0;
  });
  click(10, 0, 3);
  EXPECT_EQ(s.cand[size_t(s.current)].item, first);
  const std::string before = dump();
  krn_input_key(10, 0, 26);
  EXPECT_EQ(get_mode_sel(), -1);
  EXPECT_EQ(dump(), before) << "nothing is removed";
}

TEST_F(Module, CutAndMarkToggleTheirChecksAndButtons) {
  enter(rectangle);
  auto button_hidden = [](int id) {
    GuiToolBar* b = sessionMgr::GetToolBarById(gecmod::kBarModify);
    return b && b->button(id) && b->button(id)->hidden;
  };
  EXPECT_TRUE(mbm_menu_item_checked(gecmod::kCutMenu));
  command(gecmod::kMarkMenu);
  EXPECT_TRUE(mbm_menu_item_checked(gecmod::kMarkMenu));
  EXPECT_FALSE(mbm_menu_item_checked(gecmod::kCutMenu));
  EXPECT_TRUE(button_hidden(gecmod::kCutButton));
  EXPECT_FALSE(button_hidden(gecmod::kMarkButton));
  command(gecmod::kCutButton);
  EXPECT_TRUE(mbm_menu_item_checked(gecmod::kCutMenu));
  EXPECT_FALSE(button_hidden(gecmod::kCutButton));
  command(gecmod::kCutMenu);  // checked already: nothing changes
  EXPECT_TRUE(mbm_menu_item_checked(gecmod::kCutMenu));
  EXPECT_FALSE(mbm_menu_item_checked(gecmod::kMarkMenu));
}

TEST_F(Module, KerfCommandsSetTheSideAndTheBox) {
  enter(rectangle);
  for (int id : {gecmod::kKerfRight, gecmod::kKerfNone, gecmod::kKerfLeft}) {
    command(id);
    EXPECT_EQ(gec::st().kerf_sel, id - gecmod::kKerfLeft);
    EXPECT_EQ(gui_bar_ex_get_combo_sel1(gecmod::kBarKerf), id - gecmod::kKerfLeft);
    for (int k = gecmod::kKerfLeft; k <= gecmod::kKerfNone; ++k) EXPECT_EQ(mbm_menu_item_checked(k) != 0, k == id);
  }
}

TEST_F(Module, ImportBringsTheBracketAndDropsThePath) {
  enter(rectangle);
  click(60, 60);  // a traverse point: the path has records
  ASSERT_EQ(cut_inq_npct(), 2);
  krn_set_import_dialog([](wchar16* file, int* item, int* drop) {
    const std::u16string f = u"BRACKET.IGS";
    std::copy(f.begin(), f.end(), file);
    file[f.size()] = 0;
    *item = 0;
    *drop = 1;
    return 1;
  });
  set_gec_chn(1);
  command(gecmod::kImport);
  EXPECT_EQ(cut_inq_npct(), 0) << "the path was dropped";
  EXPECT_EQ(n_npgeo_a(), 4 + 9);
  EXPECT_EQ(set_gec_chn(0), 0);

  // Cancelled: the changed flag stays as it was.
  krn_set_import_dialog([](wchar16*, int*, int*) { return 0; });
  set_gec_chn(1);
  command(gecmod::kImport);
  EXPECT_EQ(gec::st().changed, 1);
  EXPECT_EQ(n_npgeo_a(), 13);
}

TEST_F(Module, StartPointTypedOrPicked) {
  enter(rectangle);
  krn_set_start_point_dialog([](int* mode, float* x, float* y) {
    *mode = 2;
    *x = -15;
    *y = -5;
    return 1;
  });
  command(gecmod::kStartPoint);
  float x, y;
  get_geocut_start_points(&x, &y);
  EXPECT_TRUE(near(x, y, -15, -5));
  click(30, 30);
  EXPECT_TRUE(near(cut_xct(0), cut_yct(0), -15, -5)) << dump();

  krn_set_start_point_dialog([](int* mode, float*, float*) {
    *mode = 0;
    return 1;
  });
  command(gecmod::kStartPoint);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_POINT);
  click(-8, -9);
  EXPECT_TRUE(near(cut_xct(0), cut_yct(0), -8, -9)) << dump();
  EXPECT_EQ(cut_inq_npct(), 2);
}

// Change Sequence picks contours by their first points: 3 then 1 of five,
// with a wrong pick taken back on the way; Delete Cuts of every contour
// empties the path.
TEST_F(Module, ChangeSequenceAndDeleteCutsByClicks) {
  enter([] {
    for (int k = 0; k < 5; ++k) line(0, 10.f * k, 20, 10.f * k);
  });
  no_leads();
  for (int k = 0; k < 5; ++k) click(0.05f, 10.f * k - 0.2f);
  const std::vector<int> before = items_named();
  ASSERT_EQ(before.size(), 5u) << dump();
  command(gecmod::kSequence);
  ASSERT_EQ(act_get_cur_action_state(), gecmod::kSequenceAction);
  EXPECT_EQ(get_mode_sel(), 4);
  click(0, 30);
  click(0, 20);  // a wrong pick
  // The rubber polygon joins the picks and follows the cursor.
  auto rubber = [] {
    std::vector<vk::Seg> segs;
    for (const vk::Item& i : vk::items())
      if (i.overlay == 13) segs.insert(segs.end(), i.segs.begin(), i.segs.end());
    return segs;
  };
  krn_input_move(15, 5);
  auto r = rubber();
  ASSERT_EQ(r.size(), 2u) << "the picks' polygon and the line to the cursor";
  EXPECT_TRUE(near(r[0].x0, r[0].y0, 0, 30) && near(r[0].x1, r[0].y1, 0, 20));
  EXPECT_TRUE(near(r[1].x0, r[1].y0, 0, 20) && near(r[1].x1, r[1].y1, 15, 5));
  command(gecmod::kUndoEndCut);
  krn_input_move(15, 6);
  r = rubber();
  ASSERT_EQ(r.size(), 1u) << "after the undo: from the one pick left to the cursor";
  EXPECT_TRUE(near(r[0].x0, r[0].y0, 0, 30) && near(r[0].x1, r[0].y1, 15, 6));
  click(0, 10);
  command(gecmod::kEndSequence);
  EXPECT_EQ(act_get_cur_action_state(), -1);
  EXPECT_EQ(get_mode_sel(), -1);
  EXPECT_TRUE(rubber().empty()) << "the rubber polygon goes with the picking";
  EXPECT_EQ(items_named(), (std::vector<int>{before[0], before[2], before[3], before[1], before[4]})) << dump();

  command(gecmod::kDeleteCuts);
  for (int k = 0; k < 5; ++k) click(0, 10.f * k);
  EXPECT_EQ(act_get_cur_action_state(), -1) << "the last contour ends the picking";
  EXPECT_EQ(cut_inq_npct(), 0);
}

TEST_F(Module, RestartAsksFirst) {
  enter(rectangle);
  no_leads();
  click(0.05f, -0.2f);
  click(0.05f, -0.2f);
  ASSERT_GT(cut_inq_npct(), 1);
  vxtest::host().answers = {0};
  command(gecmod::kRestart);
  EXPECT_GT(cut_inq_npct(), 1) << "declined";
  vxtest::host().answers = {1};
  command(gecmod::kRestart);
  EXPECT_EQ(cut_inq_npct(), 0);
  EXPECT_EQ(n_npgeo_a(), 4) << "the drawing as it was read";
}

}  // namespace

namespace {

// A file that cannot take its name (a folder of that name stands there):
// F2 says so and names it, and the work stays unsaved.
TEST_F(Module, F2ThatCannotWriteSaysWhichFile) {
  enter(rectangle);
  leads(1, 3, 1, 2);
  kerf(0);
  click(20, 0.2f);
  const fs::path blocker = fs::path(bk::path8(get_global_path(VXF_GEOCUT))) / "GEOCUT.VXO";
  fs::create_directories(blocker / "in");
  vxtest::host().shown.clear();
  EXPECT_EQ(save_current_file(), 0);
  bool named = false;
  for (const auto& m : vxtest::host().shown)
    named = named || (m.text.find(GetVexoMessage(1853)) == 0 && m.text.find(u"GEOCUT.VXO") != std::u16string::npos);
  EXPECT_TRUE(named) << "message 1853 with the file's name";
  EXPECT_EQ(gec::st().changed, 1) << "the path is still unsaved";
  fs::remove_all(blocker);
}

// The drawing module's work file is refused by its file name in any case;
// without a post nothing is written.
TEST_F(Module, DisplayAsciiRefusesTheDrawingWorkFileAndNeedsAPost) {
  enter(rectangle);
  leads(1, 3, 1, 2);
  kerf(0);
  click(20, 0.2f);
  ASSERT_GE(cut_inq_npct(), 8) << dump();
  gui_bar_ex_add_combo_str(u"geomet.Vxo", gecmod::kBarGeocutFile);
  gui_bar_ex_set_combo_sel(u"geomet.Vxo", gecmod::kBarGeocutFile);
  const std::u16string box = gec::geocut_box_text();
  ASSERT_EQ(box, u"geomet.Vxo");
  vxtest::host().shown.clear();
  EXPECT_EQ(command(10440), 1);
  EXPECT_EQ(shown(1848), 1);
  const std::u16string tmp = bk::global_name(u"TMP." + std::u16string(get_id_name()), VXF_USER);
  EXPECT_FALSE(fs::exists(bk::path8(tmp)));

  post_free();
  vxtest::host().shown.clear();
  gui_bar_ex_set_combo_sel(u"", gecmod::kBarGeocutFile);
  EXPECT_EQ(command(10440), 1);
  EXPECT_EQ(shown(12950), 1) << "no post chosen";
  EXPECT_FALSE(fs::exists(bk::path8(tmp)));
}

// The post box shows the post the module loaded, which writes the NC file.
TEST_F(Module, ThePostBoxShowsTheLoadedPost) {
  enter(rectangle);
  ASSERT_NE(get_post_name()[0], 0);
  wchar16 shown[VX_MAX_PATH] = {0};
  gui_bar_ex_get_combo_sel(shown, gecmod::kBarNc);
  EXPECT_EQ(std::u16string(shown), std::u16string(get_post_name()));
}

// A post chosen in the post box is the one the box shows and the module
// loads at the next visit (the first post only until one is chosen).
TEST_F(Module, ThePostChosenStaysForTheNextVisit) {
  gecmod::chosen_post().clear();
  enter(rectangle);
  wchar16 first[VX_MAX_PATH] = {0};
  ASSERT_EQ(n_get_post_name(0, first), 1);
  EXPECT_EQ(std::u16string(get_post_name()), std::u16string(first));
  wchar16 other[VX_MAX_PATH] = {0};
  ASSERT_EQ(n_get_post_name(1, other), 1);
  // Chosen in the box: the box's handler runs as the screen runs it.
  GuiToolBar* bar = sessionMgr::GetToolBarById(gecmod::kBarNc);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->comboCallback(), nullptr);
  gui_bar_ex_set_combo_sel(other, gecmod::kBarNc);
  bar->comboCallback()(gecmod::kBarNc, bar->comboSelection(), other);
  EXPECT_EQ(std::u16string(get_post_name()), std::u16string(other));
  krn_do_app_cb(APP_START);
  enter();
  EXPECT_EQ(std::u16string(get_post_name()), std::u16string(other));
  wchar16 shown[VX_MAX_PATH] = {0};
  gui_bar_ex_get_combo_sel(shown, gecmod::kBarNc);
  EXPECT_EQ(std::u16string(shown), std::u16string(other)) << "the box shows it";
  gecmod::chosen_post().clear();
}

// Leads opens the Leads dialog when the drawing has items.
TEST_F(Module, LeadsOpensTheLeadsDialog) {
  static int opened = 0;
  opened = 0;
  krn_set_leads_dialog([](KrnLeadsDialog*) { return ++opened, 0; });
  enter(rectangle);
  command(gecmod::kLeads);
  EXPECT_EQ(opened, 1);
  n_geomet_free();
  command(gecmod::kLeads);
  EXPECT_EQ(opened, 1) << "an empty drawing opens no dialog";
  krn_set_leads_dialog(nullptr);
}

}  // namespace
