// The text dialogs and the installed outline fonts, offscreen: 5108 and 5114
// hand the text to each other, their values reach the settings, and the
// letters of a real font come as closed outlines ("O" with its hole).
#include <QApplication>

#include "../geo_fixture.h"
#include "qtapp.h"
#include "textchains.h"
#include "vexodlg.h"

using namespace geotest;

namespace {

class TextDialogs : public GeoTest {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    GeoTest::SetUp();
    vxw::DialogScript::clear();
    drawmod::reset_text_settings();
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    GeoTest::TearDown();
  }
  // Closed outlines made by the text (live polylines whose ends meet).
  static int closed_outlines(int* open_ones) {
    int closed = 0;
    *open_ones = 0;
    for (int i = 0; i < npgeo(); ++i) {
      if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_STRING) continue;
      const int n = n_ret_len_st(i);
      std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
      n_retst(i, x.data(), y.data());
      if (std::hypot(x.front() - x.back(), y.front() - y.back()) < 1e-3)
        ++closed;
      else
        ++*open_ones;
    }
    return closed;
  }
};

}  // namespace

TEST_F(TextDialogs, TheRangesHandTheTextToEachOther) {
  // 5108: a new text, then "Open range about chain"; 5114 takes it and OK.
  vxw::DialogScript::push({5108, {{3013, "PLATE 7"}, {3016, "click"}}, true});
  vxw::DialogScript::push({5114, {{3019, "12"}, {3022, "10"}}, true});
  int mode = 0;
  TextArtParams p{};
  ASSERT_EQ(drawmod::run_text_dialogs(&mode, 1, &p), 1);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(std::u16string(p.text), u"PLATE 7");
  EXPECT_FLOAT_EQ(p.height, 12);
  EXPECT_NEAR(p.tilt, 10 * 0.0174533, 1e-5);
  // And back from 5114; the gaps field left empty becomes 0.
  vxw::DialogScript::push({5114, {{3017, "click"}}, true});
  vxw::DialogScript::push({5108, {{3015, ""}}, true});
  ASSERT_EQ(drawmod::run_text_dialogs(&mode, 1, &p), 1);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(std::u16string(p.text), u"PLATE 7");
  EXPECT_EQ(drawmod::text_settings(0).gaps, u"0");
}

TEST_F(TextDialogs, RealLettersAreClosedOutlines) {
  const int base = line(0, 0, 300, 0);
  KrnLogFont font = drawmod::held_font(400, u"Courier New");
  TextArtParams p{};
  p.font = &font;
  p.chain1 = base;
  p.chain2 = -1;
  p.open = 1;
  p.cut = 1;
  p.height = 20;
  p.letter_space = 2;
  p.text = u"O";
  ASSERT_EQ(TextArt(&p), 0);
  int open_ones = 0;
  EXPECT_EQ(closed_outlines(&open_ones), 2);  // the letter and its hole
  EXPECT_EQ(open_ones, 0);
  n_undog(0);
  p.text = u"TEXT";
  ASSERT_EQ(TextArt(&p), 0);
  EXPECT_EQ(closed_outlines(&open_ones), 4);
  EXPECT_EQ(open_ones, 0);
  // The letters stand on the line, about as high as asked.
  float mn[2], mx[2];
  n_get_limgeo(&mn[0], &mn[1], &mx[0], &mx[1]);
  EXPECT_NEAR(mx[1], 20, 1.0);
}
