// The module object driven through the core: entry by both ids, the
// published order values, the work file across leave and re-arrange, the
// key table, the context menu, the middle-button pan and the create group's
// checks.
#include <algorithm>

#include "bevelrun.h"
#include "geo_fixture.h"
#include "ordervalues.h"
#include "ordlife.h"

using namespace geotest;

namespace {

std::vector<int> ids_of(const std::vector<KrnPopupItem>& items) {
  std::vector<int> r;
  for (const auto& i : items) r.push_back(i.id);
  return r;
}

const KrnPopupItem* item(const std::vector<KrnPopupItem>& items, int id) {
  for (const auto& i : items)
    if (i.id == id) return &i;
  return nullptr;
}

// The context menu at (x, y), its items captured (nothing chosen).
std::vector<KrnPopupItem> context_menu(float x = 10, float y = 10) {
  std::vector<KrnPopupItem> seen;
  krn::set_popup_chooser([&](const std::vector<KrnPopupItem>& items) {
    seen = items;
    return 0;
  });
  geometry_context_menu(x, y);
  krn::set_popup_chooser(nullptr);
  return seen;
}

void write_order(const std::u16string& name, const std::u16string& material, double thickness) {
  jobmod::OrderValues v = jobmod::order_defaults(material, thickness);
  v.name = name;
  ASSERT_TRUE(jobmod::make_new_order(v));
  ModelPart p;
  p.setPartName(u"P1");
  PartInternal c;
  for (auto [x, y] : {std::pair{0.f, 0.f}, {50.f, 0.f}, {50.f, 50.f}, {0.f, 50.f}, {0.f, 0.f}}) c.AddXY(x, y);
  p.addContour(c);
  ASSERT_GE(jobmod::add_model_part(p, u"M", 1), 0);
  ASSERT_EQ(wrorder(0, APP_ORDER), 1);
  order_free();
}

}  // namespace

TEST_F(GeoTest, EntryByEitherIdBindsTheModuleAndStartsItsCommand) {
  struct Case {
    int id, start;
    long message;  // what the start command says (the line command prompts for its start)
  } cases[] = {{APP_GEOMETRY, 902, 99920}, {APP_SHAPES, 910, 9681}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    krn::reset_for_tests();
    drawmod::register_module();
    host().shown.clear();
    enter(c.id);
    EXPECT_EQ(gui_get_current_fun_id(), c.start);
    EXPECT_TRUE(shown(c.message) ||
                sessionMgr::GetCurrSession()->GetCurrentMessage() == std::u16string(GetVexoMessage(c.message)));
    EXPECT_EQ(get_module(), c.id);
    for (int id : {1001, 1013, 1501, 1510, 2001, 2002, 9016, 9048, 701, 2208, 2301, 2311, 9012, 373, 383, 384, 408})
      EXPECT_TRUE(mbm_item_in_table(id)) << id;
    int bars[16] = {0}, count = 0;
    sessionMgr::GetCurrSession()->curApp()->getAppBars(bars, &count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(std::vector<int>(bars, bars + 7), (std::vector<int>{3, 4, 12, 27, 23, 10, 9}));
    for (int b : {2, 3, 4, 5, 7, 9, 10, 12, 23, 27}) EXPECT_TRUE(sessionMgr::GetToolBarById(b)) << b;
    EXPECT_EQ(krn_get_current_context_id(), 2301);
    leave();
  }
}

TEST_F(GeoTest, OrderValuesArePublishedOnlyForAnOrderThatWasRead) {
  write_order(u"ORD1", u"ST37", 12);
  krn_set_current_order_name(u"ORD1");
  enter();
  EXPECT_TRUE(ord_is_order());
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN", 1)), u"ORD1");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN", 3)), u"ST37");
  double th = 0;
  ASSERT_EQ(GET_VAL_INFO("GEN14", 0, &th), 0);
  EXPECT_DOUBLE_EQ(th, 12);
  leave();

  // No order and no name: blanks and 9999.
  order_free();
  utl_clear_ai();
  krn_set_current_order_name(u"");
  enter();
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN", 1)), u" ");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN", 3)), u" ");
  ASSERT_EQ(GET_VAL_INFO("GEN14", 0, &th), 0);
  EXPECT_DOUBLE_EQ(th, 9999);
  leave();

  // A name whose order cannot be read is not published as the order.
  utl_clear_ai();
  krn_set_current_order_name(u"NO_SUCH_ORDER");
  enter();
  EXPECT_FALSE(ord_is_order());
  EXPECT_NE(std::u16string(utl_get_ai_char("GEN", 1)), u"NO_SUCH_ORDER");
  ASSERT_EQ(GET_VAL_INFO("GEN14", 0, &th), 0);
  EXPECT_DOUBLE_EQ(th, 9999);
}

TEST_F(GeoTest, TheDrawingSurvivesLeaveAndReArrange) {
  enter();
  rectangle(0, 0, 100, 50);
  // Re-arranging keeps a drawing that is not in the work file yet.
  krn_app_arrange();
  EXPECT_EQ(live(GK_LINE), 4);
  // Leaving writes it; entering again reads it back.
  leave();
  EXPECT_EQ(npgeo(), 0) << "the module frees its drawing when it is left";
  enter();
  EXPECT_EQ(live(GK_LINE), 4);
  // An unchanged drawing is read again at a re-arrangement: the file decides.
  leave();
  enter();
  rectangle(200, 0, 300, 50);
  EXPECT_EQ(save_current_file(), 1) << "F2 writes the work file";
  krn_app_arrange();
  EXPECT_EQ(live(GK_LINE), 8);
  // A key F2 writes it too and reaches the view after that.
  line(0, 100, 10, 100);
  key(1113);
  leave();
  enter();
  EXPECT_EQ(live(GK_LINE), 9);
}

TEST_F(GeoTest, KeysRunTheirCommands) {
  enter();
  rectangle(0, 0, 100, 50);
  EXPECT_EQ(live(), 4);
  // Ctrl-Z: undo (9015) of the last step.
  line(0, 0, 100, 50);
  key(26);
  EXPECT_EQ(live(), 4);
  // V without a model: message 99605, no dialog.
  int runs = 0;
  static int* counter = nullptr;
  counter = &runs;
  drawmod::set_save_part_runner([] {
    ++*counter;
    return 2;
  });
  host().shown.clear();
  key('v');
  EXPECT_TRUE(shown(99605));
  EXPECT_EQ(runs, 0);
  // The part-option letters reach their command: K picks the curve that
  // becomes a cut path of the part.
  key('K');
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_ENTITY);
  key(27);
}

TEST_F(GeoTest, ContextMenuOffersWhatTheStateAllows) {
  enter();
  std::vector<KrnPopupItem> m = context_menu();
  const std::vector<int> ids = ids_of(m);
  for (int id : {9016, 9015, 9048, 2301, 2302, 2311, 652, 7002, 7006})
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  ASSERT_TRUE(item(m, 9016));
  EXPECT_FALSE(item(m, 9016)->greyed) << "no pick runs: trim is offered";
  EXPECT_TRUE(item(m, 2301)->checked);
  EXPECT_EQ(drawmod::checked_pick_item(), 2301);

  // The hatching mode offers only Indicate and no view items.
  set_sw_mode(1);
  m = context_menu();
  EXPECT_TRUE(item(m, 2301));
  EXPECT_FALSE(item(m, 2302));
  EXPECT_FALSE(item(m, 652));
  set_sw_mode(0);

  // Never a pick context while the point command (901) runs.
  gui_set_current_fun_id(901);
  m = context_menu();
  for (int id = 2301; id <= 2311; ++id) EXPECT_FALSE(item(m, id)) << id;

  // A polygon pick offers End Polygon, dimmed until it has three points.
  command(1502);
  m = context_menu();
  std::vector<const KrnPopupItem*> ends;
  for (const auto& i : m)
    if (i.id == 9012) ends.push_back(&i);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_TRUE(ends[1]->greyed) << "no corner picked yet";
  EXPECT_TRUE(item(m, 9016)->greyed) << "trim is dimmed while a pick runs";
}

TEST_F(GeoTest, MiddleButtonPanResumesTheViewCommandItInterrupted) {
  struct Case {
    int state, resumes;
  } table[] = {{1, 602}, {5, 608}, {6, 607}, {7, 609}, {2, 0}, {3, 0}, {4, 0}, {0, 0}, {8, 0}, {-100, 605}};
  for (const Case& c : table) EXPECT_EQ(drawmod::resume_command(c.state), c.resumes) << c.state;

  enter();
  set_pref(1);  // the middle button reaches the module as button 2
  view_init_actions(602);
  ASSERT_EQ(drawmod::action_state(), 1);
  krn_input_button(1, 2, 50, 50);
  EXPECT_EQ(drawmod::pending_view_state(), 1);
  EXPECT_EQ(act_get_view_command(), 605) << "the pan runs";
  krn_input_button(0, 2, 50, 50);
  EXPECT_EQ(act_get_view_command(), 602) << "the zoom goes on after the pan";

  // From no view state the release starts the pan again.
  act_cancel_task();
  krn_input_button(1, 2, 50, 50);
  EXPECT_EQ(drawmod::pending_view_state(), -100);
  krn_input_button(0, 2, 50, 50);
  EXPECT_EQ(act_get_view_command(), 605);
}

TEST_F(GeoTest, CreateBevelChecksNameModelAndDrawing) {
  enter();
  // A model and a drawing but no part name: 1503, never 1502.
  open_model(u"M1");
  rectangle(0, 0, 10, 10);
  host().shown.clear();
  command(912);
  EXPECT_TRUE(shown(1503));
  EXPECT_FALSE(shown(1502));
  EXPECT_EQ(gui_get_current_fun_id(), 902) << "the line command starts instead";
  // A name and a model but an empty drawing: it says so.
  set_part_nameTB(u"P1");
  n_geomet_free();
  host().shown.clear();
  command(913);
  EXPECT_TRUE(shown(1986));
  // A name, a drawing, no model: 1502.
  model_free();
  rectangle(0, 0, 10, 10);
  host().shown.clear();
  command(912);
  EXPECT_TRUE(shown(1502));
  // Name, model and drawing but no point or bevel mark: the command says
  // where a bevel starts before any dialog, and the line command follows;
  // with a point the Bevel dialog opens (cancelled here by its runner).
  open_model(u"M1");
  host().shown.clear();
  int dialogs = 0;
  drawmod::set_bevel_dialog_runner([&dialogs] {
    ++dialogs;
    return 2;
  });
  command(912);
  EXPECT_TRUE(shown(120001));
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(gui_get_current_fun_id(), 902);
  n_datapt1(0, 5, 1);
  host().shown.clear();
  command(912);
  EXPECT_FALSE(shown(120001));
  EXPECT_EQ(dialogs, 1);
  drawmod::set_bevel_dialog_runner(nullptr);
}

TEST_F(GeoTest, OrderOptionsWithoutOrderAndUndoToRedo) {
  enter();
  host().shown.clear();
  command(383);
  EXPECT_TRUE(shown(99606));
  // Undo to Redo joins the last step without changing the drawing; the
  // next undo takes that step back as a whole.
  line(0, 0, 50, 0);
  command(9048);
  EXPECT_EQ(live(), 1);
  command(9015);
  EXPECT_EQ(live(), 0);
}

// Another module may leave the code of new items at its own colour (Geocut
// its dark blue, barely seen on the drawing's background): the Geometry
// module draws its new items white again, an imported or retrieved part too.
TEST_F(GeoTest, NewItemsAreDrawnWhiteWhateverCodeAModuleLeft) {
  set_koges(17);
  enter();
  const int i = line(0, 0, 100, 0);
  ASSERT_GE(i, 0);
  EXPECT_EQ(n_inq_kodgm(i), 15);
}
