// The print module's information line, Info List, mark texts, menu check
// marks and part names turned on the screen.
#include <QFile>

#include <cmath>
#include <filesystem>

#include "cutlist.h"
#include "orddefaults.h"
#include "outlines.h"
#include "partnames.h"
#include "print_fixture.h"
#include "printinfo.h"
#include "vexodlg.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool checked(int id) {
  bool on = false;
  for (const auto& [i, o] : krn::menu_checks())
    if (i == id) on = o;
  return on;
}

const vk::Item* text_item(const std::u16string& t) {
  const vk::Item* found = nullptr;
  for (const vk::Item& it : vk::items())
    if (it.kind == vk::Kind::Text && it.text == t) found = &it;
  return found;
}

std::u16string listing(const char16_t* name) {
  wchar16 buf[VX_MAX_PATH] = {};
  get_global_name(name, VXF_LISTINGS, buf);
  return buf;
}

std::string read_all(const std::u16string& path) {
  QFile f(QString::fromStdU16String(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

class PrintInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    prntest::gui_app();
    krn::reset_for_tests();
    prn::register_print_module();
    vk::reset();
    user_defaults();
    prntest::make_order();
    cg_resize(1000, 600);
    ASSERT_EQ(krn_do_app_cb(APP_PRINT), 1);
    ASSERT_EQ(krn_app_start(APP_PRINT), 1);
    GuiDllOnRefresh();
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    krn_leave_app(0);
    order_free();
  }
  static float* arr(int k) { return prn::name_block()->array(k); }
  static void click(float x, float y) {
    krn_input_button(1, 1, x, y);
    krn_input_button(0, 1, x, y);
  }
};

TEST_F(PrintInfo, InformationLineInTitleAndBar) {
  ord_set_kutnum(0, 1);
  wchar16 buf[100] = {};
  ASSERT_GT(down_title(buf, 100), 0);
  EXPECT_EQ(std::u16string(buf).substr(0, 17), u"Parts 4   Cut 1  ");
  // Cut short to the room given, always ended.
  EXPECT_EQ(down_title(buf, 6), 5);
  EXPECT_EQ(std::u16string(buf), u"Parts");
  auto t = prn::title_texts(prn::gather_title_inputs(), false);
  EXPECT_NE(t[12].find(u"PARTS 4"), std::u16string::npos) << "the sheet's last cell";
  // The title bar's Info field, upper-cased.
  GuiToolBar* bar = sessionMgr::GetDialogBarById(39);
  ASSERT_NE(bar, nullptr);
  GuiBarItem* info = bar->field(GuiBarItem::Static, 3);
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->text.find(u"PARTS 4"), std::u16string::npos);
}

// A continuation of an order without a machine carries the placeholder
// "macnam": the title block names the published machine or post, or none.
TEST_F(PrintInfo, TheTitleNeverNamesThePlaceholderMachine) {
  int fr, en, mk, co, se, dr;
  ord_get_mac_opt(&fr, &en, &mk, &co, &se, &dr);
  ord_set_mac_opt(fr, en, mk, co, se, u"macnam", dr);
  utl_set_ai_char("GEN5", u" ", 2);
  auto t = prn::title_texts(prn::gather_title_inputs(), false);
  EXPECT_EQ(t[10].find(u"MACNAM"), std::u16string::npos) << vxtest::u8(t[10]);
  EXPECT_EQ(t[10].find(u"macnam"), std::u16string::npos) << vxtest::u8(t[10]);
  utl_set_ai_char("GEN5", u"GCODE", 6);
  t = prn::title_texts(prn::gather_title_inputs(), false);
  EXPECT_NE(t[10].find(u"GCODE"), std::u16string::npos) << vxtest::u8(t[10]);
  ord_set_mac_opt(fr, en, mk, co, se, u"PLASMA1", dr);
  t = prn::title_texts(prn::gather_title_inputs(), false);
  EXPECT_NE(t[10].find(u"PLASMA1"), std::u16string::npos) << vxtest::u8(t[10]);
}

TEST_F(PrintInfo, MenuChecksFollowColourAndMarkTexts) {
  EXPECT_TRUE(checked(12007));
  EXPECT_FALSE(checked(12008));
  EXPECT_TRUE(checked(12016));
  prn_file_init_actions(12002);  // the colour button: black and white
  EXPECT_FALSE(checked(12007));
  EXPECT_TRUE(checked(12008));
  prn_file_init_actions(12007);
  EXPECT_TRUE(checked(12007));
  EXPECT_FALSE(checked(12008));
  prn_part_init_actions(12023);
  EXPECT_TRUE(checked(12017));
  EXPECT_FALSE(checked(12016));
  prn_part_init_actions(12017);  // already checked: nothing changes
  EXPECT_EQ(prn::mark_text_flag(), 0);
  prn_part_init_actions(12016);
  EXPECT_TRUE(checked(12016));
  EXPECT_EQ(prn::mark_text_flag(), 1);
}

TEST_F(PrintInfo, MarkTextsShownAndCleared) {
  cut_listxy(CUT23, float(CC_TEXT));
  cut_listxy(500, 200);
  cut_listxy(float(u'N'), float(u'7'));
  cut_listxy(float(u'A'), 0);
  cut_listxy(CUT23, float(CC_TEXT_END));
  print_rfs();
  EXPECT_NE(text_item(u"N7A"), nullptr) << "shown after entry";
  prn_part_init_actions(12023);
  print_rfs();
  EXPECT_EQ(text_item(u"N7A"), nullptr) << "cleared";
  prn_part_init_actions(12022);
  print_rfs();
  const vk::Item* t = text_item(u"N7A");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x, 500);
  EXPECT_EQ(t->y, 200);
  EXPECT_EQ(t->color, prn::kMarkTextColor);
}

TEST_F(PrintInfo, NamesAreTurnedOnScreen) {
  arr(1)[0] = float(kPi / 2);
  print_rfs();
  const vk::Item* t = text_item(u"FLANGE");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->centred);
  EXPECT_NEAR(t->angle, kPi / 2, 1e-6);
  EXPECT_NEAR(t->x, 300, 1e-3) << "turned about its centre";
  EXPECT_NEAR(t->y, 300, 1e-3);
  // A mirrored placement shows pi - angle, as the name was placed.
  ord_set_mirin(0, 1);
  arr(1)[0] = 0.25f;
  print_rfs();
  t = text_item(u"FLANGE");
  ASSERT_NE(t, nullptr);
  EXPECT_NEAR(t->angle, kPi - 0.25, 1e-6);
}

TEST_F(PrintInfo, RotateTurnsTheNameWithTheMouse) {
  prn_part_init_actions(12018);
  click(1300, 300);
  ASSERT_TRUE(prn::name_edit().picked);
  click(1250, 350);
  click(1250, 350);
  ASSERT_TRUE(prn::name_edit().picked);
  move_prn_name(9017);
  _PrintMouseMove(1250, 200);  // straight below
  EXPECT_NEAR(prn::name_edit().angle, -kPi / 2, 1e-6);
  const vk::Item* t = text_item(u"FLANGE");
  ASSERT_NE(t, nullptr) << "the name on the move";
  bool turned = false;
  for (const vk::Item& it : vk::items())
    turned |= it.kind == vk::Kind::Text && it.text == u"FLANGE" && std::fabs(it.angle + kPi / 2) < 1e-6;
  EXPECT_TRUE(turned);
  click(1250, 200);
  EXPECT_FALSE(prn::name_edit().picked);
  EXPECT_NEAR(arr(1)[2], -kPi / 2, 1e-6);
  act_cancel_task();
}

TEST_F(PrintInfo, InfoListEntriesAndFile) {
  const auto e = prn::info_entries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].substr(0, 6), u"flange");
  EXPECT_NE(e[0].find(u"     3      0"), std::u16string::npos);
  EXPECT_NE(e[1].find(u"     1      0"), std::u16string::npos);
  // Only the chosen rows are written.
  const std::u16string path = listing(u"sel.PRT");
  std::filesystem::create_directories(bk::path8(get_global_path(VXF_LISTINGS)));
  const int sel[2] = {0, 1};
  int lines = 0;
  ASSERT_EQ(prn::write_info_list(path, sel, 2, &lines), 0);
  EXPECT_EQ(lines, 1);
  const std::string text = read_all(path);
  EXPECT_EQ(text.find("flange"), std::string::npos);
  EXPECT_NE(text.find("bracket"), std::string::npos);
  EXPECT_NE(text.find("ORD7"), std::string::npos);
  // A folder that cannot be written: -1, nothing half-written.
  EXPECT_EQ(prn::write_info_list(u"/proc/no/such/INFO.PRT", nullptr, 0, &lines), -1);
}

TEST_F(PrintInfo, InfoListCommandDisplaysOrFiles) {
  // Display: the work file is shown and removed.
  vxw::DialogScript::push({5198, {{12254, "1"}}, true});
  vxw::DialogScript::push({-1, {}, true});  // the text display
  EXPECT_EQ(prn_file_init_actions(12005), 1);
  EXPECT_NE(krn::last_ascii_text().find(u"bracket"), std::u16string::npos);
  // File: a plain name goes into the Listings folder with ".PRT".
  vxw::DialogScript::push({5198, {{12255, "1"}, {12256, "LIST7"}, {12258, "select 1"}}, true});
  vxtest::host().shown.clear();
  EXPECT_EQ(prn_file_init_actions(12005), 1);
  const std::u16string filed = listing(u"LIST7.PRT");
  EXPECT_TRUE(vxtest::host().saw(u"The list was written to the file " + filed)) << "where it went";
  const std::string text = read_all(filed);
  EXPECT_NE(text.find("bracket"), std::string::npos);
  EXPECT_EQ(text.find("flange"), std::string::npos);
  // Cancelled: nothing; without an order the command is not handled.
  vxw::DialogScript::push({5198, {}, false});
  EXPECT_EQ(prn_file_init_actions(12005), 1);
  order_free();
  EXPECT_EQ(prn_file_init_actions(12005), 0);
  EXPECT_EQ(vxw::DialogScript::pending(), 0u);
}

}  // namespace

namespace {

// A 300 x 100 part with a 220 x 30 slot across its middle, placed once as
// drawn and once mirrored, on a fresh order.
void slotted_order() {
  order_free();
  std::u16string name = u"ORD9";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {3000, 0}, {3000, 1500}, {0, 1500}, {0, 0}};
  o->setFrameP(5, plate);
  auto ring = [](std::initializer_list<RealPoint> pts) {
    auto* c = new PartInternal;
    for (const RealPoint& p : pts) c->AddXY(p.x, p.y);
    return c;
  };
  auto outer = [&] { return ring({{0, 0}, {300, 0}, {300, 100}, {0, 100}, {0, 0}}); };
  auto slot = [&] { return ring({{40, 35}, {40, 65}, {260, 65}, {260, 35}, {40, 35}}); };
  auto* p = new UPart;
  p->setUPartName(u"slotted");
  p->addInternal(outer(), outer());
  p->addInternal(slot(), slot());
  o->addUPart(p);
  ord_set_radpa(0, 320);
  for (int k = 0; k < 2; ++k) {
    auto* np = new NPart;
    np->setLocin(1);
    np->setIn(200.f + 600.f * float(k), 300);
    if (k == 1) np->setMirin(1);
    o->addNPart(np);
  }
}

}  // namespace

// The first placement of a name: upright on the sheet for a mirrored
// placement too, and on the part's steel, never across its slot.
TEST(PartNames, TheFirstPlacementStandsUprightOnTheSteel) {
  prntest::gui_app();
  user_defaults();
  set_UserReal(25, 20);  // the marking text height
  slotted_order();
  const int n = ord_inq_nparts();
  ASSERT_EQ(n, 2);
  std::vector<float> h(static_cast<size_t>(n)), a(static_cast<size_t>(n)), x(static_cast<size_t>(n)),
      y(static_cast<size_t>(n));
  // Each placement separately: its own unique part is its first placement.
  for (int mirrored = 0; mirrored < 2; ++mirrored) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
    getCurOrder()->getNPart(0)->setMirin(mirrored);
    ASSERT_EQ(n_namsee(0, h.data(), a.data(), x.data(), y.data()), 1);
    ASSERT_GT(h[0], 0);
    EXPECT_NEAR(prn::screen_angle(a[0], mirrored != 0), 0, 1e-6) << "upright";
    // The text box (about 0.7 of the height per letter) clear of the slot.
    float x0, y0, x1, y1;
    ord_getpin_lim(0, 1, &x0, &y0, &x1, &y1);
    const float hw = 0.7f * h[0] * 7 / 2, hh = h[0] / 2;
    const bool overlaps = x[0] + hw > x0 && x[0] - hw < x1 && y[0] + hh > y0 && y[0] - hh < y1;
    EXPECT_FALSE(overlaps) << "name at " << x[0] << ", " << y[0] << " height " << h[0] << "; slot " << x0 << ".."
                           << x1 << " x " << y0 << ".." << y1;
    float p0, q0, p1, q1;
    ord_getpin_lim(0, 0, &p0, &q0, &p1, &q1);
    EXPECT_TRUE(x[0] - hw >= p0 && x[0] + hw <= p1 && y[0] - hh >= q0 && y[0] + hh <= q1) << "on the part";
  }
  order_free();
}
