// Retrieve Part and the part commands: a part saved and loaded again comes
// back with the same contours, arcs and items; Replace, Add and Select as a
// table of what the drawing and the tool bar's part name become; commands
// that need a model refuse without one before any dialog; New Part; Filter
// Parts' button image; the due date read in the user's date format.
#include "geo_fixture.h"
#include "partcmds.h"
#include "partfilters.h"
#include "partgeo.h"

using namespace geotest;

namespace {

drawmod::PartPick g_pick;
int g_result = 1;
int g_runs = 0;
int stub_retrieve(drawmod::PartPick& p) {
  ++g_runs;
  p = g_pick;
  return g_result;
}

// An outer contour with a rounded corner and a round hole, a text and a mark.
void part_drawing() {
  n_dataln1(0, 0, 90, 0, 1);
  n_dataar1(10, 1, 90, 10, 90, 0, 100, 10, 0);
  n_dataln1(100, 10, 100, 50, 0);
  n_dataln1(100, 50, 0, 50, 0);
  n_dataln1(0, 50, 0, 0, 0);
  n_dataar1(8, 0, 30, 25, 38, 25, 38, 25, 1);
  text(40, 40, u"HELLO");
  const float mark[4] = {60, 20, 80, 20};
  n_data_geomark1(0, mark, 2, 1);
}

void save_as(const std::u16string& name) {
  SavePartState& s = drawmod::save_state();
  s.name = name;
  s.material = u"ST37";
  s.thickness = 10;
  s.quantity = 1;
  drawmod::fill_default_attributes(s.attrs);
  s.open_mode = OPEN_INDICATE;
  int caller = 0;
  ASSERT_EQ(save_part_in_model(0, 0, 0, &caller), 0);
}

class Retrieve : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    drawmod::set_retrieve_part_runner(stub_retrieve);
    g_pick = {};
    g_result = 1;
    g_runs = 0;
  }
  void TearDown() override {
    drawmod::set_retrieve_part_runner(nullptr);
    krn::set_filter_runner(nullptr);
    ResetModFilters();
    GeoTest::TearDown();
  }
  static std::u16string tool_bar_name() {
    wchar16 tb[65] = {0};
    get_part_nameTB(tb);
    return tb;
  }
};

}  // namespace

TEST_F(Retrieve, SavedPartComesBackEqual) {
  enter();
  open_model(u"RT");
  part_drawing();
  save_as(u"P1");
  n_geomet_free();
  ASSERT_GT(n_modgeo(mod_part_number(u"P1"), 0, 1), 0);
  save_as(u"P2");
  const ModelPart* a = mod_part(mod_part_number(u"P1"));
  const ModelPart* b = mod_part(mod_part_number(u"P2"));
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->getContourCount(), b->getContourCount());
  for (int k = 0; k < a->getContourCount(); ++k) EXPECT_EQ(*a->getContour(k), *b->getContour(k)) << "contour " << k;
  ASSERT_EQ(a->getItemCount(), b->getItemCount());
  for (int k = 0; k < a->getItemCount(); ++k) EXPECT_EQ(*a->getItem(k), *b->getItem(k)) << "item " << k;
  // One Ctrl-Z takes the whole load back.
  n_geomet_free();
  free_undo();
  n_modgeo(0, 0, 1);
  n_undog(0);
  EXPECT_EQ(live(), 0);
  EXPECT_EQ(n_modgeo(7, 0, 1), -1);
}

TEST_F(Retrieve, ReplaceAddAndSelect) {
  enter();
  open_model(u"RT2");
  part_drawing();
  save_as(u"P1");
  n_geomet_free();
  const int part_items = n_modgeo(0, 0, 1);  // two contours, the text and the mark
  ASSERT_EQ(part_items, 4);
  struct Case {
    int result, index, replace;
    const char16_t* shown_before;
    int want_items;  // -1: the part's items plus the stray line
    const char16_t* want_name;
  } cases[] = {
      {1, 0, 1, u"OLD", 0, u"P1"},        // Replace: only the part
      {1, 0, 0, u"OLD", -1, u"P1"},       // Add: the stray line and the part
      {10, 0, 0, u"OLD", 1, u"OLD"},      // Select: drawing untouched, name kept
      {10, 0, 0, u"", 1, u"P1"},          // Select into an empty tool bar
      {1, -1, 1, u"OLD", 1, u"OLD"},      // no part chosen: nothing emptied
      {2, 0, 1, u"OLD", 1, u"OLD"},       // Cancel
  };
  for (const auto& c : cases) {
    n_geomet_free();
    line(-50, -50, -10, -10);
    set_part_nameTB(c.shown_before);
    g_pick.name = u"P1";
    g_pick.index = c.index;
    g_pick.replace = c.replace;
    g_result = c.result;
    command(702);
    const int want = c.want_items == 0 ? part_items : c.want_items == -1 ? part_items + 1 : c.want_items;
    EXPECT_EQ(live(), want) << "result " << c.result << " index " << c.index << " replace " << c.replace;
    EXPECT_EQ(tool_bar_name(), c.want_name) << "result " << c.result;
  }
}

TEST_F(Retrieve, CommandsThatNeedAModelRefuseBeforeAnyDialog) {
  enter();
  for (int id : {702, 2205, 703, 2208}) {
    host().shown.clear();
    command(id);
    EXPECT_TRUE(shown(99605)) << id;
  }
  EXPECT_EQ(g_runs, 0);
}

TEST_F(Retrieve, NewPartNamesAndDeletesTheOldNameOnlyWhenGiven) {
  enter();
  set_UserInt(53, 1);
  n_data_part_text1(1, 0, 0, 0, 5, 0, 0, u"OLD", 1);
  set_part_nameTB(u"OLD");
  host().keyins = {u""};
  command(2203);
  EXPECT_EQ(tool_bar_name(), u"OLD");
  EXPECT_EQ(live(GK_PARTNAME), 1) << "nothing given: the part name stays";
  host().keyins = {u"  flange a "};
  command(2203);
  EXPECT_EQ(tool_bar_name(), u"FLANGE A");
  EXPECT_EQ(live(GK_PARTNAME), 0);
  set_UserInt(53, 0);
}

TEST_F(Retrieve, FilterPartsShowsWhetherAFilterIsSet) {
  enter();
  open_model(u"RT3");
  static krn::StockFilter next;
  krn::set_filter_runner([](krn::StockFilter& f, int) {
    f = next;
    return 1;
  });
  next.material = u"ST37";
  command(2208);
  EXPECT_EQ(gui_get_button_bitmap(27, 7), 8);
  next = {};
  command(2208);
  EXPECT_EQ(gui_get_button_bitmap(27, 7), 7);
}

TEST_F(Retrieve, DueDateIsReadInTheUsersFormat) {
  const int keep = getUserDateFormat();
  struct Case {
    int format;
    const char16_t* text;
    unsigned want;
  } cases[] = {{0, u"24/03/2026", 20260324}, {1, u"03/24/2026", 20260324}, {2, u"2026-03-24", 20260324},
               {12, u"20260324", 20260324}};
  for (const auto& c : cases) {
    setUserDateFormat(c.format);
    EXPECT_EQ(drawmod::due_date_of(c.text), c.want) << c.format;
  }
  setUserDateFormat(0);
  EXPECT_EQ(drawmod::due_date_of(u"soon"), n_inq_date());
  setUserDateFormat(keep);
}

TEST_F(Retrieve, TheViewIsFittedToThePartRetrieved) {
  enter();
  open_model(u"RT4");
  part_drawing();  // 100 x 50
  save_as(u"P1");
  // A drawing twenty times as wide is shown fitted first.
  n_geomet_free();
  rectangle(0, 0, 2000, 1000);
  n_drogeo_w();
  FULL_Func();
  float wide = 0;
  cg_get_udist(100, &wide);
  g_pick.name = u"P1";
  g_pick.index = 0;
  g_pick.replace = 1;
  command(702);
  float fitted = 0;
  cg_get_udist(100, &fitted);
  EXPECT_LT(fitted, wide / 10) << "the view shows the part, not the drawing before it";
}
