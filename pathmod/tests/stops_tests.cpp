// Stops and macros in the cutting list: block layouts, editing a stop in
// the middle of the list, and a macro's texts through the order file.
#include <memory>

#include "cut_fixture.h"
#include "ncpost.h"
#include "ordfile_fixture.h"
#include "pathmod_edit.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {

// Copies the whole list by value, so a test still holds the old records after the list changes.
// Control records, points and texts come out alike as x/y pairs.
std::vector<RealPoint> records() {
  std::vector<RealPoint> r;
  for (int i = 0; i < cut_inq_npct(); ++i) r.push_back({cut_xct(i), cut_yct(i)});
  return r;
}

class StopMacro : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    vxtest::host().keyins.clear();
    cut_set_Inmat_mode(0);
    cut_listxy(40, 60);  // the torch's last point
    cg_inq_screen(&cx_, &cy_);
    cg_inq_window(&wx_, &wy_, &ww_, &wh_);
  }
  // Puts back what the tests change outside the list: queued answers, the current macro,
  // remembered dialog states, the heads and the view that SetUp saved. The base class goes last,
  // mirroring SetUp.
  void TearDown() override {
    vxtest::host().keyins.clear();
    set_cur_macro(0);
    cut_stop_dlg_reset();
    cut_macro_dlg_reset();
    cut_chghed(1, 0, 0, 0);
    cg_resize(cx_, cy_);
    cg_set_window(wx_, wy_, ww_, wh_);
    CutTest::TearDown();
  }
  int cx_ = 0, cy_ = 0;
  float wx_ = 0, wy_ = 0, ww_ = 0, wh_ = 0;
  // Replaces the whole answer queue, so no leftover answer can reach the message prompt in place
  // of this text.
  static void install(const std::u16string& text) {
    vxtest::host().keyins = {text};
    cut_stop_install(1);
  }
};

TEST_F(StopMacro, StopLayouts) {
  const std::u16string seventy(70, u'x');
  struct Case {
    std::u16string text;
    // Expected text records, two upper case character codes each: "abc" gives (65, 66) and (67,
    // 0), the 0 filling the odd half. Trailing blanks are dropped, so "ab " needs one record, and
    // a text with nothing left becomes "OK".
    std::vector<RealPoint> texts;
  } cases[] = {
      {u"ab ", {{65, 66}}},
      {u"abc", {{65, 66}, {67, 0}}},
      {u"", {{79, 75}}},  // "OK"
      {u"  ", {{79, 75}}},
  };
  for (const auto& c : cases) {
    const int start = cut_inq_npct();
    install(c.text);
    const auto r = records();
    // Three records surround the texts: the opening control, the torch's point and the closing
    // control. ASSERT, because the indexes below could run past the end of a shorter block.
    ASSERT_EQ(int(r.size()), start + 3 + int(c.texts.size())) << bk::to_utf8(c.text);
    EXPECT_TRUE(cutl::is_control(r[size_t(start)], CC_TEXT));
    EXPECT_EQ(r[size_t(start) + 1].x, 40);
    EXPECT_EQ(r[size_t(start) + 1].y, 60);
    for (size_t k = 0; k < c.texts.size(); ++k) {
      EXPECT_EQ(r[size_t(start) + 2 + k].x, c.texts[k].x);
      EXPECT_EQ(r[size_t(start) + 2 + k].y, c.texts[k].y);
    }
    EXPECT_TRUE(cutl::is_control(r.back(), CC_TEXT_END));
  }
  const int start = cut_inq_npct();
  install(seventy);
  // 70 characters are cut to 64, which at two per record make 32.
  EXPECT_EQ(cut_inq_npct(), start + 3 + 32) << "64 characters kept";
  EXPECT_EQ(pathmod::stop_text(start + 1, nullptr), std::u16string(64, u'X'));
  // The typed reader reads the block's text back.
  cutl::Reader rd;
  auto e = rd.element_at(start);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->text, std::u16string(64, u'X'));
  EXPECT_EQ(cut_stop_mark_all_count(), 5);
}

TEST_F(StopMacro, ModifyAndDeleteInTheMiddle) {
  install(u"first");
  // Nine records, 0 to 8, come before the stop, the last being SetUp's (40, 60). The edit calls
  // below take the index of the stop's point, one further on.
  const int stop = 9;  // its (CUT23, 3)
  cut_listxy(100, 100);
  cut_listxy(200, 100);
  const auto after = std::vector<RealPoint>{{100, 100}, {200, 100}};

  // Cancel keeps the operator's message.
  vxtest::host().keyins.clear();
  cut_stop_operate(2, stop + 1);
  EXPECT_EQ(pathmod::stop_text(stop + 1, nullptr), u"FIRST");

  // FIRST took three text records and SECOND STOP takes six, so the two points behind the block
  // must move up by three.
  vxtest::host().keyins = {u"second stop"};
  cut_stop_operate(2, stop + 1);
  EXPECT_EQ(pathmod::stop_text(stop + 1, nullptr), u"SECOND STOP");
  auto r = records();
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r[r.size() - 2].x, after[0].x);
  EXPECT_EQ(r.back().x, after[1].x) << "records after the stop keep their order";
  EXPECT_EQ(r[size_t(stop) + 1].x, 40);

  vxtest::host().keyins = {u""};
  cut_stop_operate(2, stop + 1);
  EXPECT_EQ(pathmod::stop_text(stop + 1, nullptr), u"??") << "an empty modified text";

  const int before = cut_inq_npct();
  cut_stop_operate(3, stop + 1);
  EXPECT_EQ(cut_inq_npct(), before - 4) << "exactly (3 ... 4)";
  r = records();
  EXPECT_EQ(r[size_t(stop)].x, 100);

  // The stop pick finds the first stop at or after the picked record.
  install(u"pick me");
  cut_set_stop_operation(3);
  const int n = cut_inq_npct();
  EXPECT_EQ(cut_stop_pick(200, 100), 1);
  EXPECT_EQ(cut_inq_npct(), n - 7) << "(3), the point, four text records, (4)";
  EXPECT_EQ(cut_stop_pick(200, 100), 0) << "no stop after the pick";
}

TEST_F(StopMacro, StopInMaterialOnlyWarns) {
  cut_set_Inmat_mode(1);
  const int n = cut_inq_npct();
  vxtest::host().shown.clear();
  cut_stop_command();
  EXPECT_EQ(cut_inq_npct(), n);
  cut_set_Inmat_mode(0);
}

TEST_F(StopMacro, DialogStates) {
  int s[10];
  cut_stop_dlg_states(s);
  EXPECT_EQ(s[0], 1);
  // The buttons count from 0 but the answer from 1: the third button gives 3, the number
  // cut_stop_operate takes for deleting.
  const int pick[5] = {0, 0, 1, 0, 0};
  EXPECT_EQ(cut_stop_dlg_ok(pick), 3);
  cut_stop_dlg_states(s);
  EXPECT_EQ(s[2], 1) << "remembered";
  cut_stop_dlg_reset();
  cut_stop_dlg_states(s);
  EXPECT_EQ(s[0], 1);
  EXPECT_EQ(s[2], 0);

  cut_macro_dlg_states(s);
  EXPECT_EQ(cut_macro_dlg_ok(s), 0) << "Macro 1 at the first opening";
  // Without a screen the Macro dialog answers Cancel: no macro.
  cut_macro_command();
  EXPECT_EQ(get_cur_macro(), 0);

  change_par_macro_val(2, 0, u"*");
  wchar16 names[10][32], values[10][32];
  cut_macro_pars_shown(2, names, values);
  EXPECT_EQ(std::u16string(values[0]), u"0");
  const wchar16* longv[10] = {u"123456789", u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1"};
  // The first value has nine characters and the others one, so length is the ground for refusal.
  // The old value is held to show that no shortened text was stored.
  const std::u16string kept = n_get_macro_par_val(2, 1, 0);
  EXPECT_EQ(cut_macro_pars_ok(2, nullptr, longv), 0) << "a value longer than the list keeps is refused";
  EXPECT_EQ(std::u16string(n_get_macro_par_val(2, 1, 0)), kept) << "nothing stored";
}

TEST_F(StopMacro, MacroLayouts) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  place(1, 0, 300);
  // The parameter lists count macros from 0 while macro_exe counts from 1, so list 4 belongs to
  // macro 5.
  for (int i = 0; i < 10; ++i) change_par_macro_val(4, i, i == 0 ? u"1.5" : u"*");

  const int start = cut_inq_npct();
  macro_exe(5, 0, 0, 1000, 1000);
  // Control, number, position, ten text records and the end; no part record is written.
  EXPECT_EQ(cut_inq_npct() - start, 14) << "away from parts";
  cutl::Reader r;
  auto e = r.element_at(start);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code, CC_MACRO);
  EXPECT_EQ(e->item, 5);
  EXPECT_EQ(e->point.x, 1000);
  ASSERT_EQ(e->texts.size(), 10u);
  EXPECT_EQ(e->texts[0], u"1.5");
  float lx = 0, ly = 0;
  cut_get_last(&lx, &ly);
  EXPECT_EQ(lx, 1000);

  // On a part with two heads: (number, 2), the part, one head record, the position, texts, 22.
  cut_chghed(2, 0, 300, 1);
  const int s2 = cut_inq_npct();
  const int k0 = ord_inq_kutnum(0), k1 = ord_inq_kutnum(1);
  int part = 0, contour = 0;
  float ox = 0, oy = 0;
  cg_resize(1000, 1000);
  cg_set_window(0, 0, 1000, 1000);  // a pixel is a millimetre
  float tol = 0;
  cg_get_udist(12, &tol);
  ASSERT_EQ(macro_set(50, 0.05f, 5, &part, &contour, &ox, &oy), 0) << tol;
  EXPECT_EQ(part, 1);
  macro_exe(5, part, contour, ox, oy);
  // Two more than away from parts: one record for the first head's part and one for the second
  // head's. The head offset (0, 300) equals the distance between the two placements, so both parts
  // get a cut counted.
  EXPECT_EQ(cut_inq_npct() - s2, 16);
  cutl::Reader r2;
  EXPECT_EQ(r2.at(s2 + 1).x, 5);
  EXPECT_EQ(r2.at(s2 + 1).y, 2);
  EXPECT_EQ(r2.at(s2 + 2).x, 1);
  EXPECT_EQ(r2.at(s2 + 3).x, 2) << "the second head's part";
  EXPECT_TRUE(cutl::is_control(r2.at(s2 + 15), CC_MACRO_END));
  EXPECT_EQ(ord_inq_kutnum(0), k0 + 1);
  EXPECT_EQ(ord_inq_kutnum(1), k1 + 1);
}

// A placed macro shows its symbol on the plate, also after the plate is
// drawn again, and marks the order changed (the NC module reads it from the
// written order); the Macro command reads the macros' names first.
TEST_F(StopMacro, PlacedMacroStaysOnThePlateAndInTheOrder) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  set_order_changed(0);
  macro_exe(3, 0, 0, 300, 150);
  EXPECT_EQ(get_order_changed(), 1);
  // Counting after a redraw shows that the circle does not depend on the first drawing; a count of
  // 2 would mean it was drawn twice.
  cut_rfs();
  int marks = 0;
  for (const vk::Item& it : vk::items())
    for (const vk::Seg& sg : it.segs) marks += it.color == 5 && sg.arc && std::hypot(sg.cx - 300, sg.cy - 150) < 1e-3;
  EXPECT_EQ(marks, 1) << "the macro's circle";
  macro_free();
  ASSERT_EQ(get_macro_name(0)[0], 0);
  cut_macro_command();  // no screen: the dialog answers Cancel
  EXPECT_NE(get_macro_name(0)[0], 0) << "names read for the dialog";
}

TEST_F(StopMacro, TextsSurviveTheOrderFile) {
  const wchar16* vals[10] = {u"1.5", u"abc", u"*", u"-2", u"x", u"12345678", u"", u"0", u"q", u"z"};
  for (int i = 0; i < 10; ++i) change_par_macro_val(0, i, vals[i]);
  install(u"check the plate");
  macro_exe(1, 0, 0, 500, 250);
  cut_listxy(600, 250);
  const auto before = records();
  ASSERT_EQ(getCurOrder()->Write(u"MACRO.ORD", APP_CUT), 0);
  // The list in memory is dropped between writing and reading, so the records compared below come
  // from the file.
  cut_freect();
  auto b = std::make_unique<VexoOrder>();
  ASSERT_EQ(b->Read(ordfix::order_path(u"MACRO.ORD").c_str(), APP_CUT), 0);
  const auto after = records();
  ASSERT_EQ(after.size(), before.size());
  cutl::Reader r;
  int macros = 0, stops = 0;
  for (const auto& e : r.elements()) {
    if (e.code == CC_MACRO) {
      ++macros;
      ASSERT_EQ(e.texts.size(), 10u);
      EXPECT_EQ(e.texts[0], u"1.5");
      EXPECT_EQ(e.texts[1], u"ABC") << "the order file keeps texts in upper case";
      EXPECT_EQ(e.texts[5], u"12345678");
      EXPECT_EQ(e.point.x, 500);
    }
    if (e.code == CC_TEXT) {
      ++stops;
      // 15 characters fill eight records and leave a 0 at the end, which the reader passes on.
      std::u16string t = e.text;
      while (!t.empty() && t.back() == 0) t.pop_back();  // the odd end's padding
      EXPECT_EQ(t, u"CHECK THE PLATE");
    }
  }
  EXPECT_EQ(macros, 1);
  EXPECT_EQ(stops, 1);
  // The equal sizes asserted above make the shared index valid. Records marked CUTTXT are passed
  // over, as the texts were compared by content.
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i].x != CUTTXT) {
      EXPECT_EQ(after[i].x, before[i].x) << i;
      EXPECT_EQ(after[i].y, before[i].y) << i;
    }
}

}  // namespace
