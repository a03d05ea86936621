// The printed sheet: title texts and layout as tables, the sheet of a
// fixture order through the recording sink, and a PDF rendered offscreen.
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "orddefaults.h"
#include "print_fixture.h"
#include "qtprint.h"

// The font library keeps a little memory for the whole run, which the leak
// checker of sanitizer builds would count against these tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using prn::Rect;

// Checks the printed sheet in stages, from pure functions for texts, layout and scale up to a
// complete PDF. In the fixture tests print_screen asks the chooser for a printer and passes the
// choice to the sheet printer, which calls back a drawing function with a sink and the page size.
// Tests replace that sheet printer to record the calls, or to record and paint at once. Chooser
// and sheet printer are global, so a test puts back the saved printer before its local sink goes
// away, and TearDown clears the chooser. Page coordinates have their origin in the page centre,
// with y growing upwards.
TEST(PrintTitle, ThicknessAndPlateTexts) {
  struct Case {
    float t;
    bool inch;
    std::u16string want;
  } cases[] = {
      {9999.f, false, u"*"},   {9999.005f, false, u"*"},    {0.005f, false, u"*"},
      {12.5f, false, u"   12.5000"}, {25.4001f, true, u"    1.0000"}, {8.f, true, u"    0.3150"},
  };
  // Numbers are right-aligned in ten characters with four decimals: 8 mm in inches is 8 / 25.4001
  // = 0.31496, shown as 0.3150 after four spaces. Values at either end of the range, 0.005 and
  // 9999, give a star instead.
  for (const Case& c : cases) EXPECT_EQ(prn::thickness_text(c.t, c.inch), c.want) << c.t << " inch " << c.inch;

  EXPECT_EQ(prn::plate_text(u"Plate", 3000, 1500, u"STD", false), u" Plate   3000 x  1500 STD");
  EXPECT_EQ(prn::plate_text(u"Plate", 3000, 1500, u"STD", true), u" Plate  118.1 x 59.1 STD")
      << "inches with one decimal, 1/25.4001";
  // Centring shares the spare places: 6 - 2 = 4, two on each side. A text longer than the width
  // keeps its beginning.
  EXPECT_EQ(prn::align_text(6, u"ab"), u"  ab  ");
  EXPECT_EQ(prn::align_text(3, u"abcdef"), u"abc");
}

TEST(PrintTitle, ThirteenTextsUpperCasedWithTheRangeMark) {
  prn::TitleInputs in;
  in.title[0] = u"shop";
  in.order_label = u"Order";
  in.order_name = u"ord7";
  in.material_label = u"Material";
  in.material = u"s235";
  in.thickness_label = u"Thickness";
  in.thickness = 8;
  in.comment = u"rush";
  in.plate_label = u"Plate";
  in.plate_x = 3000;
  in.plate_y = 1500;
  in.info = std::u16string(120, u'i');
  // The same inputs go through twice with only the flag changed, so the F or Z in text 9 can come
  // from nothing else.
  auto f = prn::title_texts(in, false);
  auto z = prn::title_texts(in, true);
  // The title is centred in 20 characters: (20 - 4) / 2 = 8 spaces on each side of SHOP.
  EXPECT_EQ(f[0], u"        SHOP        ");
  EXPECT_EQ(f[1].size(), 56u);
  EXPECT_EQ(f[3], u" ORDER   ORD7");
  EXPECT_EQ(f[5], u" MATERIAL   S235");
  // Three spaces follow the label, then the ten-character thickness text brings four more of its
  // own, hence seven before the 8.
  EXPECT_EQ(f[6], u" THICKNESS       8.0000");
  EXPECT_EQ(f[7], u"  RUSH");
  EXPECT_EQ(f[9], u" F ");
  EXPECT_EQ(z[9], u" Z ");
  EXPECT_EQ(f[12].size(), 81u) << "the information line is cut";
}

// Every row's cells run left to right inside x0..x1, the last ending at
// x1 - 1, each h high, and the drawing window lies between row 3 and row 4.
void check_rows(const prn::SheetLayout& l) {
  // Index of the first cell of each row in the flat cell array. It must agree with the lengths of
  // row_weights: rows of 3, 4 and 3 cells start the next ones at 3, 7 and 10.
  const int first[4] = {0, 3, 7, 10};
  float x1 = l.margin.right - 1;
  for (int r = 0; r < 4; ++r) {
    int n = int(prn::row_weights(r).size());
    for (int i = 0; i < n; ++i) {
      const prn::Cell& c = l.cells[size_t(first[r] + i)];
      EXPECT_NEAR(c.top - c.bottom, l.row_height, 1e-3);
      EXPECT_LT(c.left, c.right);
      // Neighbours may touch but not overlap; the first cell has none to its left and is checked
      // against the margin below.
      if (i > 0) {
        EXPECT_GE(c.left, l.cells[size_t(first[r] + i - 1)].right) << "row " << r << " cell " << i;
      }
    }
    EXPECT_NEAR(l.cells[size_t(first[r] + n - 1)].right, x1 - 1, 1e-3) << "row " << r;
    EXPECT_NEAR(l.cells[size_t(first[r])].left, l.margin.left + 2, 1e-3);
  }
  EXPECT_LE(l.window.top, l.cells[7].bottom + 1e-3) << "window below row 3";
  EXPECT_GE(l.window.bottom, l.cells[10].top - 1e-3) << "window above row 4";
}

TEST(PrintLayout, PrinterFontTable) {
  // A4 landscape in page units; a font 160 device units high, 150 wide.
  const float W = 1754, H = 1240;
  prn::SheetLayout l = prn::title_layout(W, H, 160, 150);
  EXPECT_NEAR(l.margin.left, -W / 2 + 0.05f * W, 1e-3);
  EXPECT_NEAR(l.margin.top, H / 2 - 0.05f * H, 1e-3);
  // Device units become page units by dividing by 8: h = 2 * 160.5 / 8 = 40.125, c = 150.5 / 8 =
  // 18.8125, and the row pitch g = 40.125 + 7.525 = 47.65. With the top margin at 620 - 62 = 558,
  // the window then starts at 557 - 3.5 * 47.65 = 390.225.
  float h = 2 * (160 + 0.5f) / 8, c = (150 + 0.5f) / 8, g = h + 0.4f * c;
  EXPECT_NEAR(l.row_height, h, 1e-4);
  EXPECT_NEAR(l.window.top, l.margin.top - 1 - 3.5f * g, 1e-3);
  EXPECT_NEAR(l.window.bottom, l.margin.bottom + 1 + 1.5f * g, 1e-3);
  EXPECT_NEAR(l.cells[3].top, l.margin.top - 1 - g, 1e-3);
  EXPECT_NEAR(l.cells[10].top, l.margin.bottom + 1 + g, 1e-3);
  // Row 1: u = c/3, width of cell 1 = 20 u - 1.5.
  EXPECT_NEAR(l.cells[0].right - l.cells[0].left, 20 * c / 3 - 1.5f, 1e-3);
  check_rows(l);
}

TEST(PrintLayout, FixedFontTable) {
  const float W = 1754, H = 1240;
  prn::SheetLayout l = prn::title_layout_font(W, H);
  // This layout takes no font metrics; its sizes follow from the page width alone. The margins
  // leave 1578.6 of 1754, so f = 4.8 * 1576.6 / 478.5, about 15.8, and a row is about 31.6 high.
  // Rows repeat every 2.4 f, which leaves 0.4 f between them.
  float f = 4.8f * (l.margin.right - l.margin.left - 2) / 478.5f;
  EXPECT_NEAR(l.row_height, 2 * f, 1e-3) << "D is 478.5 from the weights of row 3";
  EXPECT_NEAR(l.window.top, l.margin.top - 1 - 3.5f * 2.4f * f, 1e-3);
  float v = f / 6;
  EXPECT_NEAR(l.cells[7].right - l.cells[7].left, (4.5f * 60 - 1.5f) * v, 1e-3);
  check_rows(l);
  // A very narrow page: the gap never falls below 1.
  prn::SheetLayout n = prn::title_layout(200, 800, 160, 150);
  EXPECT_GE(n.cells[1].left - n.cells[0].right, 1.f - 1e-4f);
}

// The smaller of the two ratios wins: the window is 1600 x 800, so a range 3200 x 100 would allow
// 0.5 across and 8 upwards, giving 0.5. A side without extent is left out of the choice instead of
// dividing by zero, so 400 x 0 gives 1600 / 400 = 4, and with both sides zero the scale is 1.
TEST(PrintLayout, FitScale) {
  Rect win{-800, -400, 800, 400};
  EXPECT_FLOAT_EQ(prn::fit_scale(Rect{0, 0, 3200, 100}, win), 0.5f) << "a wide range is limited by the width";
  EXPECT_FLOAT_EQ(prn::fit_scale(Rect{0, 0, 100, 1600}, win), 0.5f);
  EXPECT_FLOAT_EQ(prn::fit_scale(Rect{5, 5, 5, 5}, win), 1.f) << "a range without extent";
  EXPECT_FLOAT_EQ(prn::fit_scale(Rect{0, 5, 400, 5}, win), 4.f);
}

// With Chinese characters in all titles the fixed font is chosen; changing entry 4 alone to Latin
// text turns the answer round.
TEST(PrintLayout, FixedFontChoice) {
  std::array<std::u16string, prn::kTitleCount> t;
  for (auto& s : t) s = u"\u4E2D\u6587";
  EXPECT_TRUE(prn::use_fixed_font(t));
  t[4] = u" 12 DEC";
  EXPECT_FALSE(prn::use_fixed_font(t));
}

// ---------------------------------------------------------------- the sheet of the fixture order

class PrintSheet : public ::testing::Test {
 protected:
  // The kernel is reset before the print module registers, and the order exists before the print
  // application starts. A failed ASSERT here makes gtest skip the test body, but TearDown still
  // runs.
  void SetUp() override {
    krn::reset_for_tests();
    prn::register_print_module();
    vk::reset();
    user_defaults();
    set_UserMilim(1);
    prntest::make_order();
    cg_resize(1000, 600);
    ASSERT_EQ(krn_do_app_cb(APP_PRINT), 1);
    ASSERT_EQ(krn_app_start(APP_PRINT), 1);
    GuiDllOnRefresh();
    // The lambda reads chooser_ok and pdf when printing asks for a printer, so a test can still
    // set them after SetUp.
    prn::set_printer_chooser([this](bool portrait, bool) {
      prn::PrinterChoice c;
      c.ok = chooser_ok;
      c.pdf_file = pdf;
      c.portrait = portrait;
      return c;
    });
  }
  void TearDown() override {
    int next = 0;
    krn_leave_app(next);
    // The chooser captured this fixture and would point to a destroyed object in the next test.
    prn::set_printer_chooser(nullptr);
    order_free();
  }
  bool chooser_ok = true;
  std::u16string pdf;
};

// Runs the whole path from print_screen to the sink and compares it with a layout computed
// separately. Placements count from 0 in ord_set_mirin, so index 3 is the bracket, the last one
// make_order adds.
TEST_F(PrintSheet, RecordedCellsTextsAndClips) {
  // The bracket lies mirrored: its name still reads the right way round.
  ord_set_mirin(3, 1);
  prntest::RecordingSink sink;
  auto saved = prn::sheet_printer();
  prn::set_sheet_printer([&](const prn::PrinterChoice& c, const std::function<void(prn::PlotSink&, float, float)>& d) {
    EXPECT_TRUE(c.ok);
    d(sink, 1754, 1240);
    return 0;
  });
  EXPECT_EQ(print_screen(), 0);
  prn::set_sheet_printer(saved);

  // Page size and font metrics must equal what the sink was given, 1754 x 1240 and RecordingSink's
  // 160 and 150, or the cells do not match.
  prn::SheetLayout l = prn::title_layout(1754, 1240, 160, 150);
  auto rects = sink.of("rect");
  ASSERT_EQ(rects.size(), 14u) << "the window and thirteen cells";
  EXPECT_FLOAT_EQ(rects[0]->r.top, l.window.top);
  EXPECT_FLOAT_EQ(rects[0]->r.bottom, l.window.bottom);
  // The window is drawn first, so cell i is rectangle i + 1.
  for (int i = 0; i < 13; ++i) {
    EXPECT_FLOAT_EQ(rects[size_t(i) + 1]->r.left, l.cells[size_t(i)].left) << i;
    EXPECT_FLOAT_EQ(rects[size_t(i) + 1]->r.top, l.cells[size_t(i)].top) << i;
  }
  // Each title text is drawn clipped to its own cell (the part names,
  // drawn in the window after the cells, come with their pen instead).
  std::vector<std::u16string> texts;
  for (size_t k = 0; k < sink.calls.size(); ++k) {
    const prntest::Call& c = sink.calls[k];
    // Index 0 is passed over because the check looks at the call before the text.
    if (c.what != "text" || k == 0) continue;
    const prntest::Call& clip = sink.calls[k - 1];
    if (clip.what == "pen") break;
    texts.push_back(c.text);
    ASSERT_EQ(clip.what, "clip");
    EXPECT_LE(clip.r.right - clip.r.left, 1754 * 0.9f);
    EXPECT_GE(c.x, clip.r.left);
    EXPECT_LE(c.y, clip.r.top);
  }
  // Titles are drawn without the leading space that title_texts puts in front, while trailing
  // spaces stay: " F " arrives as "F ". The flags only ask that each text occurs, in whatever
  // order.
  bool order = false, mat = false, full = false, thick = false;
  for (const auto& t : texts) {
    order |= t == u"ORDER   ORD7";
    mat |= t == u"MATERIAL   S235";
    thick |= t == u"THICKNESS       8.0000";
    full |= t == u"F ";
  }
  EXPECT_TRUE(order && mat && full && thick);
  // The picture is clipped to the drawing window; the plate fills its width.
  auto clips = sink.of("clip");
  bool window_clip = false;
  for (auto* c : clips) window_clip |= c->r.top == l.window.top && c->r.left == l.window.left;
  EXPECT_TRUE(window_clip);
  auto paths = sink.of("path");
  ASSERT_GE(paths.size(), 5u) << "plate and four placements";
  // The start values lie far outside the page, so the first segment replaces them. Both ends of
  // each segment count, as an outline may run in either direction.
  float minx = 1e9f, maxx = -1e9f;
  for (const vk::Seg& s : paths[0]->segs) {
    minx = std::min({minx, s.x0, s.x1});
    maxx = std::max({maxx, s.x0, s.x1});
  }
  float s = prn::fit_scale(Rect{0, 0, 3000, 1500}, l.window);
  EXPECT_NEAR(maxx - minx, 3000 * s, 0.5f);
  EXPECT_NEAR((minx + maxx) / 2, 0, 0.5f) << "the range centre on the window centre";
  // Part names: the first placement of each part.
  int names = 0;
  // Three flanges and one bracket are placed, yet two names are expected, since a part is named
  // only at its first placement. They are compared in capitals although make_order sets them in
  // small letters.
  for (auto* t : sink.of("text")) {
    if (t->text != u"FLANGE" && t->text != u"BRACKET") continue;
    ++names;
    EXPECT_FALSE(t->mirror) << vxtest::u8(t->text) << " is printed mirrored";
  }
  EXPECT_EQ(names, 2);
}

// A refused printer choice must end the job before the sheet printer is called. The host's
// messages are cleared first, so the one found belongs to this call.
TEST_F(PrintSheet, NothingPrintedIsReported) {
  chooser_ok = false;
  bool drawn = false;
  auto saved = prn::sheet_printer();
  prn::set_sheet_printer([&](const prn::PrinterChoice&, const std::function<void(prn::PlotSink&, float, float)>&) {
    drawn = true;
    return 0;
  });
  vxtest::host().shown.clear();
  EXPECT_EQ(print_screen(), -1);
  EXPECT_FALSE(drawn);
  EXPECT_TRUE(vxtest::host().saw(u"Nothing was printed"));
  // Starting at 5 shows that print_sheet really writes its status and that -1 was not there
  // before.
  int st = 5;
  print_sheet(0, 0, 10, 10, 0, &st);
  EXPECT_EQ(st, -1);
  prn::set_sheet_printer(saved);
}

TEST_F(PrintSheet, ZoomedViewPrintsTheSection) {
  prntest::RecordingSink sink;
  auto saved = prn::sheet_printer();
  prn::set_sheet_printer([&](const prn::PrinterChoice&, const std::function<void(prn::PlotSink&, float, float)>& d) {
    d(sink, 1754, 1240);
    return 0;
  });
  // A box of 700 x 400 on the 3000 x 1500 plate makes the view a section, so the range mark
  // becomes Z. The view must be set before print_screen.
  const float box[4] = {0, 0, 700, 400};
  cg_align(box, 0);
  print_screen();
  prn::set_sheet_printer(saved);
  bool z = false;
  for (auto* t : sink.of("text")) z |= t->text == u"Z ";
  EXPECT_TRUE(z);
}

// ---------------------------------------------------------------- PDF offscreen

std::string run(const std::string& cmd) {
  // Returns what the command writes to standard output. A pipe that cannot be opened gives the
  // same empty string as a silent command, and the exit status is dropped, so callers look at the
  // output or at the file produced.
  std::string out;
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}

// Forwards to the painter and records at the same time.
class TeeSink : public prn::PlotSink {
 public:
  // Both sinks are held by reference and must outlive the tee.
  TeeSink(prn::PlotSink& a, prntest::RecordingSink& b) : a_(a), b_(b) {}
  void pen(int n, int c) override { a_.pen(n, c), b_.pen(n, c); }
  void rect(const Rect& r) override { a_.rect(r), b_.rect(r); }
  void path(const std::vector<vk::Seg>& s) override { a_.path(s), b_.path(s); }
  void text(float x, float y, float h, float an, bool m, std::u16string_view t) override {
    a_.text(x, y, h, an, m, t), b_.text(x, y, h, an, m, t);
  }
  void text_centred(float x, float y, float h, float an, bool m, std::u16string_view t) override {
    a_.text_centred(x, y, h, an, m, t), b_.text_centred(x, y, h, an, m, t);
  }
  void clip(const Rect* r) override { a_.clip(r), b_.clip(r); }
  // Metrics come from the painter and not from the recorder's fixed numbers, so the layout follows
  // the real printer font.
  prn::FontMetrics metrics() override { return a_.metrics(); }

 private:
  prn::PlotSink& a_;
  prntest::RecordingSink& b_;
};

TEST_F(PrintSheet, PdfOfTheSheet) {
  prntest::gui_app();
  // A machine name that fills its cell of the title block.
  ord_set_macnam(u"DEFAULT MACHINE");
  std::string file = vxtest::workspace() + "/sheet.pdf";
  pdf = bk::from_utf8(file);
  prntest::RecordingSink rec;
  float pageW = 0, pageH = 0;
  auto saved = prn::sheet_printer();
  prn::set_sheet_printer([&](const prn::PrinterChoice& c, const std::function<void(prn::PlotSink&, float, float)>& d) {
    // The page size is kept for the conversions to pixels further down. The tee lives only while
    // the sheet is drawn, but rec stays for the checks after printing, and the returned status
    // travels back through print_screen.
    return prn::print_with_qprinter(c, [&](prn::PlotSink& s, float W, float H) {
      pageW = W;
      pageH = H;
      TeeSink tee(s, rec);
      d(tee, W, H);
    });
  });
  int status = print_screen();
  prn::set_sheet_printer(saved);
  ASSERT_EQ(status, 0);
  std::string bytes = vxtest::read_bytes(file);
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(bytes.substr(0, 4), "%PDF");
  // The class [^s] leaves out the /Pages node of the PDF page tree, which would otherwise be
  // counted as a page.
  QRegularExpression page("/Type\\s*/Page[^s]");
  EXPECT_EQ(QString::fromLatin1(bytes.data(), qsizetype(bytes.size())).count(page), 1) << "one page";
  // A4 landscape in points.
  QRegularExpression box("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]");
  auto m = box.match(QString::fromLatin1(bytes.data(), qsizetype(bytes.size())));
  ASSERT_TRUE(m.hasMatch());
  // A4 is 297 x 210 mm, or 841.9 x 595.3 points; the larger number coming first is what shows
  // landscape.
  EXPECT_NEAR(m.captured(1).toDouble(), 842, 1);
  EXPECT_NEAR(m.captured(2).toDouble(), 595, 1);

  // Every title text fits its cell in the printer font: the text (drawn at
  // its height in page units) ends before the cell it is clipped to.
  int titles = 0;
  for (size_t k = 1; k < rec.calls.size(); ++k) {
    const prntest::Call& c = rec.calls[k];
    const prntest::Call& clip = rec.calls[k - 1];
    // Keeps texts that directly follow their clip and whose clip is at most half a page wide,
    // which leaves out anything clipped to the wide drawing window.
    if (c.what != "text" || clip.what != "clip" || clip.r.right - clip.r.left > pageW * 0.5f) continue;
    QFont f(QStringLiteral("DejaVu Sans"));
    // Measuring at device size and dividing the advance by 8 keeps the rounding to whole pixels
    // small: a height of 33.4 units becomes 267 pixels instead of 33. Qt accepts only pixel sizes
    // above zero, hence the lower bound of 1.
    f.setPixelSize(std::max(1, int(std::lround(c.h * 8))));  // 8 dots of 1/1200 inch to a page unit
    f.setHintingPreference(QFont::PreferNoHinting);
    const double advance = QFontMetricsF(f).horizontalAdvance(QString::fromStdU16String(c.text)) / 8;
    EXPECT_LE(c.x + advance, clip.r.right) << vxtest::u8(c.text) << " runs out of its cell";
    EXPECT_NE(c.text.front(), u' ') << "the printer font starts at the text";
    ++titles;
  }
  // Without a minimum the loop above would also pass if its filter had let no title through.
  EXPECT_GE(titles, 8);
  bool machine = false;
  for (auto* t : rec.of("text")) machine |= t->text == u"DEFAULT MACHINE";
  EXPECT_TRUE(machine);

  // The skip leaves the test here; the checks on the PDF and the recorded texts have already run
  // and count.
  if (run("command -v pdftoppm").empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  std::string png = vxtest::workspace() + "/sheet";
  // With -singlefile the image is named sheet.png without a page number, the name opened next. At
  // 50 dots per inch the page is about 585 x 413 pixels.
  run("pdftoppm -r 50 -png -singlefile '" + file + "' '" + png + "'");
  QImage img(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(img.isNull());
  EXPECT_NEAR(img.width(), 842 / 72.0 * 50, 1.5);
  EXPECT_NEAR(img.height(), 595 / 72.0 * 50, 1.5);
  // The plate outline (the first path) is dark in the image along its top
  // and bottom edges, away from the window frame.
  auto paths = rec.of("path");
  ASSERT_FALSE(paths.empty());
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const vk::Seg& sg : paths[0]->segs) {
    x0 = std::min({x0, sg.x0, sg.x1});
    x1 = std::max({x1, sg.x0, sg.x1});
    y0 = std::min({y0, sg.y0, sg.y1});
    y1 = std::max({y1, sg.y0, sg.y1});
  }
  // Moves the origin from the page centre to the image's top left corner, then scales to 50 dots
  // per inch; py also turns y round, since image rows count downwards.
  auto px = [&](float x) { return int(std::lround((x + pageW / 2) / prn::kUnitsPerInch * 50)); };
  auto py = [&](float y) { return int(std::lround((pageH / 2 - y) / prn::kUnitsPerInch * 50)); };
  // One row above and below is allowed for rounding, and rows outside the image are passed over.
  // Grey below 200 of 255 is enough, because a thin line may come out pale at this resolution.
  // Only y is checked against the image, so x must lie inside it.
  auto dark_near = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      if (y + dy >= 0 && y + dy < img.height() && qGray(img.pixel(x, y + dy)) < 200) return true;
    return false;
  };
  int hits = 0, tries = 0;
  // Eight places from 0.15 to 0.85 of the width on two edges make 16 tries, and each must hit; the
  // corners are left out.
  for (float t = 0.15f; t < 0.9f; t += 0.1f) {
    int x = px(x0 + t * (x1 - x0));
    for (float y : {y0, y1}) {
      ++tries;
      hits += dark_near(x, py(y));
    }
  }
  EXPECT_EQ(hits, tries) << "the plate's top and bottom edges";
  // And the plate's inside, away from parts, is paper white.
  EXPECT_GT(qGray(img.pixel(px(x0 + 0.8f * (x1 - x0)), py(y0 + 0.8f * (y1 - y0)))), 200);
}

}  // namespace
