// The calls of the drawing modules: parameter fields that keep a good value,
// ints set on an action before its task starts, a system task whose pick is
// complete from the start, the pick contexts through the registered picker,
// the work-file writer and the model and order boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "corekit.h"
#include "prefkit.h"
#include "testsupport.h"
#include "viewkit.h"

namespace {

// Gives each test a reset core and a picture of 1000 x 600 pixels over a world window of 100 x 60,
// so one world unit is 10 pixels both ways.
class DrawCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    krn::reset_for_tests();
    vk::reset();
    cg_resize(1000, 600);
    cg_set_window(0, 0, 100, 60);
  }
  void TearDown() override {
    krn_set_geo_picks(nullptr);
    krn_set_order_list_filter(nullptr);
    vxtest::host().keyins.clear();
  }
};

// A missing bar and a missing field both read as "?", so a failed lookup shows up as a wrong text
// instead of a null access.
std::u16string field(int position) {
  GuiToolBar* b = sessionMgr::GetDialogBarById(KRN_PRM_BAR);
  GuiBarItem* f = b ? b->field(GuiBarItem::Edit, position) : nullptr;
  return f ? f->text : u"?";
}

int g_processed = 0;
int count_processor(guiTask*) {
  ++g_processed;
  return 0;
}

}  // namespace

TEST_F(DrawCalls, ParameterFieldsKeepTheLastGoodValue) {
  ASSERT_EQ(prm_add_real(1, "Offset", u"Offset", 12.5f, 0, 100), 1);
  EXPECT_EQ(field(1), u"12.5");
  // The rows run in order on one field bounded by 0 and 100. " 7,5 " is read as 7.5, blanks and
  // decimal comma included, and the four texts after it (no number, above, below, empty) must
  // leave that 7.5 standing.
  struct Case {
    const char16_t* typed;
    float read;
  } cases[] = {{u"20", 20}, {u" 7,5 ", 7.5f}, {u"abc", 7.5f}, {u"150", 7.5f}, {u"-1", 7.5f}, {u"", 7.5f}};
  for (const Case& c : cases) {
    prm_set_real_text(1, "Offset", c.typed);
    EXPECT_FLOAT_EQ(prm_get_real_value(1, "Offset"), c.read) << vxtest::u8(c.typed);
  }
  EXPECT_EQ(field(1), u"7.5") << "a refused text gives way to the value kept";
  EXPECT_EQ(prm_set_real_text(1, "Nothing", u"1"), 0);
  prm_clear();
  EXPECT_FALSE(sessionMgr::GetDialogBarById(KRN_PRM_BAR));
}

TEST_F(DrawCalls, IntsSetBeforeTheTaskStartsStayThroughItsStarts) {
  guiTask t;
  guiAction* a = act_add_action(&t, "RUBBER_BOX", KRN_ACT_BOX, 0, 0, 0, 0, 0);
  act_set_result_int(a, 0, 3);
  ASSERT_TRUE(t.start());
  EXPECT_EQ(act_get_result_int(a, 0), 3);
  // The int is not set again between stop and start, so the 3 read next can only come from the
  // action itself.
  t.stop();
  ASSERT_TRUE(t.start());
  EXPECT_EQ(act_get_result_int(a, 0), 3) << "a second start keeps it";
}

TEST_F(DrawCalls, SystemTaskWithACompletePickRunsItsProcessorAtOnce) {
  g_processed = 0;
  guiTask* t = act_get_sys_task();
  guiAction* a = act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 2370, 0, 0, 0, 0);
  // The preset has to come before the start: with its only pick complete, the task waits for no
  // click and the processor runs inside doSysStart.
  a->presetDone({4, 5});
  act_set_processor_cb(t, count_processor);
  EXPECT_EQ(doSysStart(), 1);
  EXPECT_EQ(g_processed, 1);
  EXPECT_FLOAT_EQ(act_get_result_real(a, 1), 5);
  EXPECT_EQ(act_get_cur_action_state(), -1) << "nothing waits afterwards";
}

TEST_F(DrawCalls, PickContextsGoThroughThePicker) {
  // Without a picker the click stands; the key-in contexts ask (in mm here).
  set_UserMilim(1);
  float x = 0, y = 0;
  EXPECT_EQ(krn_snap_point(2301, 3, 4, &x, &y), 1);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_EQ(krn_snap_point(2306, 3, 4, &x, &y), 0) << "no drawing answers";
  // The queue is read in order, x first and y second, and the point typed replaces the click at
  // (3, 4).
  vxtest::host().keyins = {u"10", u"20"};
  EXPECT_EQ(krn_snap_point(2303, 3, 4, &x, &y), 1);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(y, 20);
  // Context 2310 counts from the last pick point: (1, 1) plus the typed (2, -1) gives (3, 0).
  krn_set_last_pick_point(1, 1);
  vxtest::host().keyins = {u"2", u"-1"};
  EXPECT_EQ(krn_snap_point(2310, 3, 4, &x, &y), 1);
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_FLOAT_EQ(y, 0);
  vxtest::host().keyins.clear();
  EXPECT_EQ(krn_snap_point(2303, 3, 4, &x, &y), 0) << "a cancelled key-in gives no point";
  // Static, as the core is handed its address and TearDown takes it back only after this body has
  // ended. The last function returns the context as x, which shows that the number reaches the
  // picker unchanged.
  static const KrnGeoPicks picks = {
      [](float, float, float, int* kind, float* fx, float* fy, float*) {
        *kind = 2;
        *fx = 7;
        *fy = 8;
        return 42;
      },
      [](float, float, float) { return -1; },
      [](int context, float, float, float, float* sx, float* sy) {
        *sx = float(context);
        *sy = 1;
        return 1;
      }};
  krn_set_geo_picks(&picks);
  EXPECT_EQ(krn_snap_point(2306, 3, 4, &x, &y), 1);
  EXPECT_FLOAT_EQ(x, 2306);
  guiTask t;
  guiAction* e = act_add_action(&t, "GET_ENTITY", KRN_ACT_ENTITY, 0, 0, 0, 0, 0);
  ASSERT_TRUE(e);
  t.start();
  EXPECT_EQ(e->pick(3, 4, 1), 1);
  // Int 0 is the finder's answer 42, int 1 its kind, and real 2 the x of the point it found.
  EXPECT_EQ(act_get_result_int(e, 0), 42);
  EXPECT_EQ(act_get_result_int(e, 1), 2);
  EXPECT_FLOAT_EQ(act_get_result_real(e, 2), 7);
}

TEST_F(DrawCalls, SaveFilesReachesTheModulesWriter) {
  EXPECT_EQ(save_files(0), 0) << "nobody registered a writer";
  static int flag = -1;
  krn_set_save_files([](int f) {
    flag = f;
    return 1;
  });
  EXPECT_EQ(save_files(1), 1);
  EXPECT_EQ(flag, 1);
  krn::reset_for_tests();
  EXPECT_EQ(save_files(0), 0) << "a new start forgets it";
}

TEST_F(DrawCalls, ModelAndOrderBoxesListTheFoldersThroughTheFilter) {
  namespace fs = std::filesystem;
  // The folders hold only the test's files (a new workspace is seeded with a sample model).
  for (int folder : {VXF_MODELS, VXF_ORDERS}) {
    fs::remove_all(bk::path8(get_global_path(folder)));
    fs::create_directories(bk::path8(get_global_path(folder)));
  }
  for (const char* n : {"B.mod", "A.MOD", "x.txt"})
    vxtest::write_bytes(bk::path8(bk::global_name(bk::from_utf8(n), VXF_MODELS)), "x");
  for (const char* n : {"O1.ORD", "O2.ORD"})
    vxtest::write_bytes(bk::path8(bk::global_name(bk::from_utf8(n), VXF_ORDERS)), "x");
  // The fill functions work on bar 10 for models and bar 9 for orders, so both must stand before
  // the lists are filled.
  gui_toolbar_ex(101001, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 2, 0, nullptr);
  gui_toolbar_ex(101002, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 2, 0, nullptr);
  // The current name carries its extension while the entries do not; B.mod must still select "B",
  // entry 1.
  krn_set_current_model_name(u"B.mod");
  EXPECT_EQ(FillExModelCombo(0), 2);
  EXPECT_EQ(sessionMgr::GetToolBarById(10)->comboStrings(), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_EQ(sessionMgr::GetToolBarById(10)->comboSelection(), 1);
  krn_set_order_list_filter([](const wchar16* name) { return std::u16string(name) == u"O2" ? 1 : 0; });
  // No file O9 exists: the current order is listed although neither the folder nor the filter
  // offers it.
  krn_set_current_order_name(u"O9");
  EXPECT_EQ(FillExOrderCombo(), 2) << "the filtered list and the current order";
  EXPECT_EQ(sessionMgr::GetToolBarById(9)->comboStrings(), (std::vector<std::u16string>{u"O2", u"O9"}));
}

// The trial cut's list keeps only parts it names with a positive distance,
// at most twelve; the contact marker stands once and goes when cleared.
TEST_F(DrawCalls, TrialCutListAndContactMarker) {
  int parts[15];
  float dist[15];
  for (int i = 0; i < 15; ++i) {
    parts[i] = i + 1;
    dist[i] = 3.0f + float(i);
  }
  // Entries 1, 2 and 3 are spoiled in three ways. Of the twelve read, entries 0 and 4 to 11 stay,
  // so the second one kept is part 5 at distance 3 + 4 = 7.
  parts[1] = 0;
  dist[2] = -1;
  dist[3] = std::numeric_limits<float>::quiet_NaN();
  n_set_oto_fails(15, parts, dist);
  int count = -1, got[KRN_OTO_FAILS] = {};
  float gd[KRN_OTO_FAILS] = {};
  n_oto_fails(&count, got, gd);
  ASSERT_EQ(count, 9) << "12 read, three of them naming nothing";
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[1], 5);
  EXPECT_FLOAT_EQ(gd[1], 7);
  n_set_oto_fails(0, nullptr, nullptr);
  n_oto_fails(&count, nullptr, nullptr);
  EXPECT_EQ(count, 0);

  const size_t before = vk::items().size();
  cg_text_bit_col(-1, 28, 50, 30, 8);
  cg_text_bit_col(-1, 28, 51, 31, 8);  // moved: still one marker
  EXPECT_EQ(cg_text_bit_shown(), 1);
  // One marker is three items; a second marker instead of a moved one would make it six.
  EXPECT_EQ(vk::items().size(), before + 3);
  cg_text_bit_col(-1, 0, 0, 0, 0);
  EXPECT_EQ(cg_text_bit_shown(), 0);
  EXPECT_EQ(vk::items().size(), before);
}

namespace {
// Never set back to 0, so the test compares with the count it took before the call.
int g_index_releases = 0;
void count_release() { ++g_index_releases; }
}  // namespace

TEST_F(DrawCalls, FreeingTheShownIndicesTakesTheMarkerAndRunsEachReleaseOnce) {
  const size_t before = vk::items().size();
  cg_text_bit_col(-1, 28, 50, 30, 8);
  krn_add_index_release(count_release);
  krn_add_index_release(count_release);  // registered twice, kept once
  // n_free_ind runs what is registered, so a null pointer must not get into the list.
  krn_add_index_release(nullptr);
  const int runs = g_index_releases;
  n_free_ind();
  EXPECT_EQ(g_index_releases, runs + 1);
  EXPECT_EQ(cg_text_bit_shown(), 0) << "the contact marker belongs to the freed display";
  EXPECT_EQ(vk::items().size(), before);
  n_free_ind();  // nothing shown: only the releases run
  EXPECT_EQ(g_index_releases, runs + 2);
}
