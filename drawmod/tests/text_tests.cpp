// The text command headless: the parameter set from the settings, the
// direction rule of the chain picks, the two dialogs' mode switch, the
// engine's layout with box letters (each letter a 0.6 by 1 box, advance
// 0.8) along a line, an arc and between two lines, and a rejected or failed
// text that leaves the drawing and its undo journal as they were.
#include "geo_fixture.h"
#include "textchains.h"

using namespace geotest;

namespace {

int box_glyph(const KrnLogFont*, wchar16 ch, float, KrnGlyph* out) {
  out->advance = 0.8f;
  if (ch == u' ') return 1;
  out->contours = 1;
  out->counts = static_cast<int*>(utl_malloc(sizeof(int)));
  out->xy = static_cast<float*>(utl_malloc(sizeof(float) * 10));
  const float xy[10] = {0, 0, 0.6f, 0, 0.6f, 1, 0, 1, 0, 0};
  out->counts[0] = 5;
  for (int k = 0; k < 10; ++k) out->xy[k] = xy[k];
  return 1;
}
const KrnGlyphProvider kBoxes{box_glyph};

class TextTest : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    krn_set_glyph_provider(&kBoxes);
    krn_set_keyboard_language(9);
    drawmod::reset_text_settings();
    drawmod::set_text_dialog_runner(nullptr);
    host().answers.clear();
  }
  void TearDown() override {
    krn_set_keyboard_language(-1);
    GeoTest::TearDown();
  }
  // The live polylines' boxes.
  static std::vector<std::array<float, 4>> boxes() {
    std::vector<std::array<float, 4>> b;
    for (int i = 0; i < npgeo(); ++i) {
      if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_STRING) continue;
      const int n = n_ret_len_st(i);
      std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
      n_retst(i, x.data(), y.data());
      b.push_back({*std::min_element(x.begin(), x.end()), *std::min_element(y.begin(), y.end()),
                   *std::max_element(x.begin(), x.end()), *std::max_element(y.begin(), y.end())});
    }
    return b;
  }
};

}  // namespace

TEST_F(TextTest, TheParameterSetFollowsTheRules) {
  drawmod::load_text_settings(0);
  drawmod::TextSettings& c = drawmod::text_settings(0);
  c.upper = 0.005f, c.lower = 2, c.start = 0.001f, c.end = 3, c.percent = 0.004f, c.smoothing = 1.7f;
  c.direction = 3;
  c.gaps = u"";
  TextArtParams p{};
  drawmod::text_params(0, &p);
  EXPECT_EQ(p.upper_offset, 0);
  EXPECT_EQ(c.upper, 0);  // in the kept setting too
  EXPECT_EQ(p.start_offset, 0);
  EXPECT_EQ(p.lower_offset, 2);
  EXPECT_EQ(p.end_offset, 3);
  EXPECT_EQ(p.percent, 0);
  EXPECT_EQ(p.smoothing, 1);
  EXPECT_EQ(p.reversed, 1);
  EXPECT_EQ(p.vertical, 1);
  EXPECT_EQ(p.word_gaps, 0);  // an empty gaps field is 0
  EXPECT_EQ(p.height, 1);
  EXPECT_EQ(p.open, 0);
  drawmod::load_text_settings(1);
  drawmod::TextSettings& o = drawmod::text_settings(1);
  o.tilt = 0.2f, o.height = 12, o.width = 0.005f, o.direction = 1;
  drawmod::text_params(1, &p);
  EXPECT_EQ(p.percent, 5);
  EXPECT_EQ(p.word_gaps, 5);
  EXPECT_EQ(p.upper_offset + p.lower_offset + p.start_offset + p.end_offset, 0);
  EXPECT_EQ(p.width, 0);
  EXPECT_FLOAT_EQ(p.tilt, 0.2f);
  EXPECT_EQ(p.vertical, 0);
  EXPECT_EQ(p.reversed, 1);
  // A right-to-left keyboard hands the tilt negated.
  krn_set_keyboard_language(13);
  drawmod::text_params(1, &p);
  EXPECT_FLOAT_EQ(p.tilt, -0.2f);
  // The held fonts of the two ranges.
  EXPECT_EQ(drawmod::text_settings(0).font.weight, 700);
  EXPECT_EQ(std::u16string(drawmod::text_settings(1).font.face), u"Courier New");
}

TEST_F(TextTest, TheDialogsSwitchRangesKeepingTheText) {
  static std::vector<int> seen;
  seen.clear();
  drawmod::set_text_dialog_runner([](int open, int) {
    seen.push_back(open);
    if (seen.size() == 1) {
      drawmod::text_settings(0).text = u"NAME";
      return 5;  // "Open range about chain"
    }
    return 1;
  });
  int mode = 0;
  TextArtParams p{};
  EXPECT_EQ(drawmod::run_text_dialogs(&mode, 1, &p), 1);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(std::u16string(p.text), u"NAME");
  // A switch while reopening after a rejection answers 3, even when cancelled.
  seen.clear();
  drawmod::set_text_dialog_runner([](int, int) {
    seen.push_back(0);
    return seen.size() == 1 ? 6 : 2;
  });
  EXPECT_EQ(drawmod::run_text_dialogs(&mode, 2, &p), 3);
  EXPECT_EQ(mode, 0);
  drawmod::set_text_dialog_runner([](int, int) { return 2; });
  EXPECT_EQ(drawmod::run_text_dialogs(&mode, 1, &p), -1);
}

TEST_F(TextTest, BoxLettersAlongALineAnArcAndBetweenTwoLines) {
  enter();
  const int base = line(0, 0, 100, 0);
  KrnLogFont font = drawmod::held_font(400, u"Courier New");
  TextArtParams p{};
  p.text = u"HI";
  p.font = &font;
  p.chain1 = base;
  p.chain2 = -1;
  p.open = 1;
  p.cut = 1;
  p.height = 10;
  p.letter_space = 2;
  ASSERT_EQ(TextArt(&p), 0);
  auto b = boxes();
  ASSERT_EQ(b.size(), 2u);
  // Letters 6 wide and 10 high, the second one advance 8 plus 2 further on.
  EXPECT_NEAR(b[0][0], 0, 1e-3);
  EXPECT_NEAR(b[0][2], 6, 1e-3);
  EXPECT_NEAR(b[0][3], 10, 1e-3);
  EXPECT_NEAR(b[1][0], 10, 1e-3);
  // Reversed: from the line's end, the letters to the left of the way back.
  n_undog(0);
  p.reversed = 1;
  ASSERT_EQ(TextArt(&p), 0);
  b = boxes();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0][2], 100, 1e-3);
  EXPECT_NEAR(b[0][1], -10, 1e-3);
  // Along a half circle of radius 50 (counter-clockwise from (50, 0)): the
  // letters stand on it, their feet at radius 50, their tops at 60.
  n_geomet_free();
  free_undo();
  const int arc = n_dataar1(50, 1, 0, 0, 50, 0, -50, 0, 1);
  p.chain1 = arc;
  p.reversed = 0;
  ASSERT_EQ(TextArt(&p), 0);
  for (int i = 0; i < npgeo(); ++i) {
    if (n_inq_intgm(i) != GK_STRING || n_inq_kodgm(i) <= 0) continue;
    const int n = n_ret_len_st(i);
    std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    n_retst(i, x.data(), y.data());
    for (int k = 0; k < n; ++k) {
      const double r = std::hypot(x[size_t(k)], y[size_t(k)]);
      EXPECT_TRUE(std::fabs(r - 50) < 0.01 || std::fabs(r - 40) < 0.01) << r;
    }
  }
  // Too long for the chain: nothing made.
  n_geomet_free();
  free_undo();
  p.chain1 = line(0, 0, 10, 0);
  EXPECT_EQ(TextArt(&p), 1);
  EXPECT_EQ(live(GK_STRING), 0);
  // Between two lines 20 apart: the letters fill the band, apart.
  n_geomet_free();
  free_undo();
  p.open = 0;
  p.chain1 = line(0, 0, 100, 0);
  p.chain2 = line(0, 20, 100, 20);
  p.percent = 20;
  p.word_gaps = 2;
  ASSERT_EQ(TextArt(&p), 0);
  b = boxes();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0][1], 0, 1e-3);
  EXPECT_NEAR(b[0][3], 20, 1e-3);
  EXPECT_LT(b[0][2], b[1][0]);
  EXPECT_NEAR(b[1][2], 90, 1e-2);  // the last box ends 0.2 of its advance short
}

TEST_F(TextTest, ARejectedOrFailedTextLeavesTheDrawingAndItsUndo) {
  enter();
  const int base = line(0, 0, 100, 0);
  line(0, 50, 10, 50);
  int count = 0, pos = 0;
  n_get_undo_ptrs(&count, &pos);
  KrnLogFont font = drawmod::held_font(400, u"Courier New");
  TextArtParams p{};
  p.text = u"AB";
  p.font = &font;
  p.chain1 = base;
  p.chain2 = -1;
  p.open = 1;
  p.cut = 1;
  p.height = 10;
  host().answers = {0, 1};  // keep the text? no; try again? yes
  EXPECT_EQ(draw_text_art(&p), 2);
  EXPECT_EQ(live(), 2);
  int c2 = 0, p2 = 0;
  n_get_undo_ptrs(&c2, &p2);
  EXPECT_EQ(c2, count);
  EXPECT_EQ(p2, pos);
  // Kept: the report line of the open range in millimetres.
  p.smoothing = 0.5f;
  host().answers = {1, 0};  // keep; do not delete the chain
  EXPECT_EQ(draw_text_art(&p), 0);
  EXPECT_EQ(live(GK_STRING), 2);
  EXPECT_TRUE(host().saw(u"CORNER MAX SEGMENT   1.50, ANGLE  135.0 "));
  n_undog(0);
  // No glyphs: the engine fails and nothing changes.
  krn_set_glyph_provider(nullptr);
  EXPECT_EQ(draw_text_art(&p), 1);
  EXPECT_EQ(live(), 2);
  // Too few items for the closed range.
  p.open = 0;
  n_geomet_free();
  line(0, 0, 1, 1);
  EXPECT_EQ(draw_text_art(&p), -1);
}

TEST_F(TextTest, ThePickedEndDecidesTheDirection) {
  enter();
  cg_set_window(-100, -100, 500, 300);
  line(0, 0, 200, 0);
  drawmod::set_text_dialog_runner([](int, int) { return 1; });
  drawmod::text_settings(1).loaded = false;
  int mode = 1;
  TextArtParams p{};
  drawmod::run_text_dialogs(&mode, 1, &p);
  drawmod::text_settings(1).height = 10;
  drawmod::text_settings(1).letter_space = 1;
  drawmod::text_settings(1).cut = 1;
  host().answers = {1, 0};
  drawmod::start_text_picks(1);
  click(190, 0);  // near the end: the line is turned round, the text starts there
  EXPECT_GE(find_line(200, 0, 0, 0), 0);
  auto b = boxes();
  ASSERT_EQ(b.size(), 4u);
  float right = -1e9f;
  for (auto& x : b) right = std::max(right, x[2]);
  EXPECT_NEAR(right, 200, 1e-2);
  float x1, y1, x2, y2;
  n_retln(find_line(200, 0, 0, 0), &x1, &y1, &x2, &y2);
  EXPECT_FLOAT_EQ(x1, 200);
  drawmod::set_text_dialog_runner(nullptr);
}

// A column of box letters: each letter's outline starts at its foot on the
// left, so the first point tells which way up the letter stands.
TEST_F(TextTest, VerticalTextStandsInAColumn) {
  enter();
  KrnLogFont font = drawmod::held_font(400, u"Courier New");
  struct Case {
    const char* what;
    int open, reversed;
    std::array<float, 4> chain1, chain2;            // lines x1, y1, x2, y2
    std::array<float, 4> first, second;             // the letters' boxes
    float foot_x, foot_y;                           // the first letter's first point
  };
  const Case cases[] = {
      // Down a line drawn downwards: upright letters one under the other,
      // their middles on the line, 10 high and 6 wide, 2 apart.
      {"open, down the chain", 1, 0, {0, 100, 0, 0}, {}, {-3, 90, 3, 100}, {-3, 78, 3, 88}, -3, 90},
      // Along a line drawn to the right: the column lies on its side, the
      // letters' tops towards the start.
      {"open, along a level chain", 1, 0, {0, 0, 100, 0}, {}, {0, -3, 10, 3}, {12, -3, 22, 3}, 10, -3},
      // From the end: the column runs up the line, the letters upside down.
      {"open, end to start", 1, 1, {0, 100, 0, 0}, {}, {-3, 0, 3, 10}, {-3, 12, 3, 22}, 3, 10},
      // Between two lines drawn downwards 20 apart: each letter spans the
      // band, the gap is 20 % of its length.
      {"closed, down the band", 0, 0, {0, 100, 0, 0}, {20, 100, 20, 0}, {0, 60, 20, 100}, {0, 0, 20, 40}, 0, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    free_undo();
    TextArtParams p{};
    p.text = u"HI";
    p.font = &font;
    p.vertical = 1;
    p.reversed = c.reversed;
    p.cut = 1;
    p.open = c.open;
    p.chain1 = line(c.chain1[0], c.chain1[1], c.chain1[2], c.chain1[3]);
    p.chain2 = c.open ? -1 : line(c.chain2[0], c.chain2[1], c.chain2[2], c.chain2[3]);
    p.height = 10;
    p.letter_space = 2;
    p.percent = 20;
    ASSERT_EQ(TextArt(&p), 0);
    const auto b = boxes();
    ASSERT_EQ(b.size(), 2u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(b[0][size_t(k)], c.first[size_t(k)], 1e-3) << k;
      EXPECT_NEAR(b[1][size_t(k)], c.second[size_t(k)], 1e-3) << k;
    }
    int first = -1;
    for (int i = 0; i < npgeo() && first < 0; ++i)
      if (n_inq_kodgm(i) > 0 && n_inq_intgm(i) == GK_STRING) first = i;
    float x[8], y[8];
    ASSERT_GE(n_retst(first, x, y), 4);
    EXPECT_NEAR(x[0], c.foot_x, 1e-3);
    EXPECT_NEAR(y[0], c.foot_y, 1e-3);
  }
  // A column longer than the chain: nothing made.
  n_geomet_free();
  free_undo();
  TextArtParams p{};
  p.text = u"HIHI";
  p.font = &font;
  p.vertical = 1;
  p.cut = 1;
  p.open = 1;
  p.chain1 = line(0, 40, 0, 0);
  p.chain2 = -1;
  p.height = 10;
  p.letter_space = 2;
  EXPECT_EQ(TextArt(&p), 1);
  EXPECT_EQ(live(GK_STRING), 0);
}

// "Vertical - start to end" by picks: a line drawn upwards and picked near
// its top is turned round, and the column runs down from the top upright.
TEST_F(TextTest, AVerticalTextPickedAtTheTopRunsDown) {
  enter();
  cg_set_window(-100, -100, 500, 300);
  line(0, 0, 0, 200);
  drawmod::set_text_dialog_runner([](int, int) { return 1; });
  int mode = 1;
  TextArtParams p{};
  drawmod::run_text_dialogs(&mode, 1, &p);
  drawmod::TextSettings& s = drawmod::text_settings(1);
  s.text = u"ABC";
  s.height = 10, s.width = 0, s.letter_space = 5, s.tilt = 0, s.cut = 1;
  s.direction = 2;
  host().answers = {1, 0};  // keep; do not delete the chain
  drawmod::start_text_picks(1);
  click(0, 190);
  auto b = boxes();
  ASSERT_EQ(b.size(), 3u);
  std::sort(b.begin(), b.end(), [](const auto& l, const auto& r) { return l[3] > r[3]; });
  EXPECT_NEAR(b[0][3], 200, 1e-2);
  EXPECT_NEAR(b[0][1], 190, 1e-2);
  EXPECT_NEAR(b[1][3], 185, 1e-2);
  EXPECT_NEAR(b[2][1], 160, 1e-2);
  for (const auto& x : b) EXPECT_NEAR(x[0] + x[2], 0, 1e-2);  // centred on the line
  // The text kept ends the command: the report line is not covered by a
  // prompt of picks starting again.
  EXPECT_EQ(act_get_cur_action_state(), -1);
  EXPECT_TRUE(host().saw(u"CORNER MAX SEGMENT"));
  drawmod::set_text_dialog_runner(nullptr);
}

// The report after a kept text, for each range in millimetres and inches.
TEST_F(TextTest, TheReportLineFollowsTheRangeAndTheUnit) {
  struct Case {
    int open, milim;
    float smoothing, height, width;
    const char16_t* line;
  };
  const Case cases[] = {
      {1, 1, 0.5f, 10, 0, u"CORNER MAX SEGMENT   1.50, ANGLE  135.0 "},
      {1, 0, 0.5f, 10, 0, u"CORNER MAX SEGMENT  0.059, ANGLE  135.0 "},
      // The wider of height and width decides the segment.
      {1, 1, 1, 10, 20, u"CORNER MAX SEGMENT   6.00, ANGLE   90.0 "},
      {1, 0, 1, 10, 20, u"CORNER MAX SEGMENT  0.236, ANGLE   90.0 "},
      {1, 0, 0, 10, 0, u"CORNER MAX SEGMENT  0.000, ANGLE  180.0 "},
      {0, 1, 0.5f, 1, 1, u"ANGLE   135.0"},
      {0, 0, 0.25f, 1, 1, u"ANGLE   157.5"},
  };
  enter();
  KrnLogFont font = drawmod::held_font(400, u"Courier New");
  for (const Case& c : cases) {
    SCOPED_TRACE(bk::to_utf8(c.line));
    n_geomet_free();
    free_undo();
    set_UserMilim(c.milim);
    host().shown.clear();
    TextArtParams p{};
    p.text = u"HI";
    p.font = &font;
    p.open = c.open;
    p.cut = 1;
    p.smoothing = c.smoothing;
    p.height = c.height;
    p.width = c.width;
    p.chain1 = line(0, 0, 100, 0);
    p.chain2 = c.open ? -1 : line(0, 20, 100, 20);
    host().answers = {1, 0};  // keep; do not delete the chains
    ASSERT_EQ(draw_text_art(&p), 0);
    EXPECT_TRUE(host().saw(c.line));
  }
  set_UserMilim(1);
}

// A line turned round by the pick is put back when no text is kept: one
// line, the way it was drawn, and nothing left of the letters.
TEST_F(TextTest, CancelPutsATurnedLineBackOnce) {
  enter();
  cg_set_window(-100, -100, 500, 300);
  line(0, 0, 200, 0);
  static int shown_dialogs = 0;
  shown_dialogs = 0;
  // "Open range about chain", OK there, then Cancel when shown again.
  drawmod::set_text_dialog_runner([](int, int) {
    static const int answers[3] = {5, 1, 2};
    return answers[std::min(shown_dialogs++, 2)];
  });
  ASSERT_EQ(drawmod::text_command(), 1);
  ASSERT_EQ(drawmod::text_mode(), 1);
  drawmod::text_settings(1).height = 10;
  drawmod::text_settings(1).text = u"AB";
  host().answers = {0, 1};  // keep the text? no; try again? yes (the dialog, then Cancel)
  click(190, 0);
  EXPECT_EQ(shown_dialogs, 3);
  EXPECT_EQ(live(GK_STRING), 0);
  ASSERT_EQ(live(GK_LINE), 1);
  float x1, y1, x2, y2;
  n_retln(find_line(0, 0, 200, 0), &x1, &y1, &x2, &y2);
  EXPECT_FLOAT_EQ(x1, 0);
  EXPECT_FLOAT_EQ(x2, 200);
  EXPECT_EQ(act_get_cur_action_state(), -1) << "the command ended";
  drawmod::set_text_dialog_runner(nullptr);
}

// A text along a part's outline starts at the picked point of the picked
// edge, reads from left to right and stands inside the outline, whichever
// way the outline was drawn and wherever its first point lies: a box drawn
// as one polyline clockwise from its lower left corner, and four lines
// counter-clockwise (which the pick joins into one chain).
TEST_F(TextTest, AlongAnOutlineTheTextStartsAtThePickInsideThePart) {
  struct Case {
    const char* what;
    bool polyline;
    float px, py;            // the pick
    float ylo, yhi;          // where the letters must lie across the edge
  } cases[] = {
      {"polyline, top edge", true, 60, 100, 85, 95},
      {"four lines, top edge", false, 60, 100, 85, 95},
      {"four lines, bottom edge", false, 60, 0, 5, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    enter();
    n_geomet_free();
    cg_set_window(-100, -100, 500, 300);
    if (c.polyline) {
      const float box[] = {0, 0, 0, 100, 200, 100, 200, 0, 0, 0};
      ASSERT_GE(n_datast1(box, 5, 1), 0);
    } else {
      rectangle(0, 0, 200, 100);
    }
    drawmod::set_text_dialog_runner([](int, int) { return 1; });
    int mode = 1;
    TextArtParams p{};
    drawmod::run_text_dialogs(&mode, 1, &p);
    drawmod::TextSettings& s = drawmod::text_settings(1);
    s.text = u"ABCD";
    s.height = 10, s.width = 0, s.letter_space = 2, s.tilt = 0, s.cut = 1, s.direction = 0;
    host().answers = {1, 0};  // keep the text; keep the outline
    drawmod::start_text_picks(1);
    click(c.px, c.py);
    auto b = boxes();
    // The outline itself is one of the polylines: leave it out.
    b.erase(std::remove_if(b.begin(), b.end(), [](const auto& x) { return x[2] - x[0] > 150; }), b.end());
    ASSERT_EQ(b.size(), 4u);
    std::sort(b.begin(), b.end(), [](const auto& l, const auto& r) { return l[0] < r[0]; });
    EXPECT_NEAR(b[0][0], c.px, 0.05) << "the first letter at the pick";
    for (const auto& x : b) {
      EXPECT_GE(x[1], c.ylo - 0.05);
      EXPECT_LE(x[3], c.yhi + 0.05);
      EXPECT_LE(x[2], 200);
    }
    drawmod::set_text_dialog_runner(nullptr);
  }
}
