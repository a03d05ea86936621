// The order print's page: rotation rule, title room, fit; the page settings
// and their dialogs; the page plotted to PDF.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <memory>

#include "basekit.h"
#include "orddraw.h"
#include "orderprint.h"
#include "pagedialogs.h"
#include "pagelayout.h"
#include "pagesettings.h"
#include "print_fixture.h"

namespace {

using prn::Rect;

prn::PageRecord a4() {
  prn::PageRecord p;
  p.paper_w = 1754;
  p.paper_h = 1240;
  return p;
}

TEST(OrderPage, RotationRuleTable) {
  // orientation, device orientation, rotation flag -> turned
  const int table[8][4] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 0},
                           {0, 1, 0, 1}, {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 1, 1, 1}};
  for (const auto& t : table)
    EXPECT_EQ(prn::rotation_rule(t[0], t[1], t[2]), t[3] != 0) << t[0] << t[1] << t[2];
}

TEST(OrderPage, TitleRoomTable) {
  using E = prn::TitleEdge;
  const E want[4][2] = {{E::TopDown, E::LeftRight}, {E::TopDown, E::RightLeft}, {E::BottomUp, E::LeftRight},
                        {E::BottomUp, E::RightLeft}};
  for (int loc = 0; loc < 4; ++loc)
    for (int o = 0; o < 2; ++o) EXPECT_EQ(prn::title_room_edge(loc, o), want[loc][o]) << loc << " " << o;

  prn::PageRecord p = a4();
  p.margin_left = 10, p.margin_right = 20, p.margin_up = 30, p.margin_down = 40;
  Rect m = prn::margin_rect(p);
  EXPECT_FLOAT_EQ(m.left, -877 + 10);
  EXPECT_FLOAT_EQ(m.right, 877 - 20);
  EXPECT_FLOAT_EQ(m.bottom, -620 + 30);
  EXPECT_FLOAT_EQ(m.top, 620 - 40);
  bool no_room = true;
  p.title_location = 2;  // up right, landscape: the edge at the smaller y moves in
  Rect r = prn::inner_rect(p, 100, &no_room);
  EXPECT_FALSE(no_room);
  EXPECT_FLOAT_EQ(r.bottom, m.bottom + 100);
  EXPECT_FLOAT_EQ(r.top, m.top);
  p.title_orientation = 1;
  p.title_location = 3;
  r = prn::inner_rect(p, 100, &no_room);
  EXPECT_FLOAT_EQ(r.right, m.right - 100);
  // No room left: the room is ignored and said.
  r = prn::inner_rect(p, 5000, &no_room);
  EXPECT_TRUE(no_room);
  EXPECT_FLOAT_EQ(r.right, m.right);
  // Portrait exchanges the sheet's sides.
  p.orientation = 1;
  Rect s = prn::sheet_rect(p);
  EXPECT_FLOAT_EQ(s.width(), 1240);
  EXPECT_FLOAT_EQ(s.height(), 1754);
}

TEST(OrderPage, FitScale) {
  Rect inner{-500, -250, 500, 250};
  EXPECT_FLOAT_EQ(prn::fit_page_scale(inner, 2000, 100), 0.99f * 0.5f);
  EXPECT_FLOAT_EQ(prn::fit_page_scale(inner, 100, 1000), 0.99f * 0.5f);
  // Without extent in one direction the other decides; without any, 1.
  EXPECT_FLOAT_EQ(prn::fit_page_scale(inner, 0, 100), 0.99f * 5.f);
  EXPECT_FLOAT_EQ(prn::fit_page_scale(inner, 4000, 0), 0.99f * 0.25f);
  EXPECT_FLOAT_EQ(prn::fit_page_scale(inner, 0, 0), 1.f);
  EXPECT_TRUE(prn::scale_means_fit(0.00005f));
  EXPECT_TRUE(prn::scale_means_fit(-2));
  EXPECT_FALSE(prn::scale_means_fit(0.5f));
  Rect t = prn::turn_rect(Rect{1, 2, 5, 3});
  EXPECT_FLOAT_EQ(t.left, -3);
  EXPECT_FLOAT_EQ(t.bottom, -5);
  EXPECT_FLOAT_EQ(t.right, -2);
  EXPECT_FLOAT_EQ(t.top, -1);
}

TEST(OrderPage, TitleApprovalAndPrintTurn) {
  prn::PageRecord p = a4();
  p.title_symbol = 1;
  p.title_accepted = 1;
  prn::choose_title_symbol(p, 0);  // the same symbol: still accepted
  EXPECT_EQ(p.title_accepted, 1);
  prn::choose_title_symbol(p, 2);
  EXPECT_EQ(p.title_accepted, 0);
  EXPECT_EQ(p.title_symbol, 3);
  prn::choose_title_symbol(p, -1);
  EXPECT_EQ(p.title_symbol, 0);
  // The print turn is about (centre x, centre y), not the exchanged point.
  p.centre_x = 100, p.centre_y = 40;
  p.rotation_flag = 0, p.output_kind = 0, p.orientation = 1, p.device_orientation = 0;
  float cx = 0, cy = 0;
  EXPECT_NEAR(prn::print_turn(p, &cx, &cy), -1.5707964f, 1e-6);
  EXPECT_FLOAT_EQ(cx, 100);
  EXPECT_FLOAT_EQ(cy, 40);
  p.rotation_flag = 1;
  EXPECT_EQ(prn::print_turn(p, &cx, &cy), 0.f);
}

TEST(PageSettings, LineWordsRoundTrip) {
  int16_t a[2] = {1, 2}, b[5] = {3, 4, 5, 6, 7}, c[8] = {0, 1, 2, 3, 4, 5, 6, 7}, d[3] = {4, 5, 6},
          e[8] = {7, 6, 5, 4, 3, 2, 1, 0};
  set_PrnLine(a, b, c, d, e);
  const int16_t* w = prn::line_settings();
  EXPECT_EQ(w[20], 1);
  EXPECT_EQ(w[21], 2);
  EXPECT_EQ(w[7], 3);
  EXPECT_EQ(w[11], 7);
  EXPECT_EQ(w[12], 0);
  EXPECT_EQ(w[19], 7);
  EXPECT_EQ(w[1], 4);
  EXPECT_EQ(w[3], 6);
  EXPECT_EQ(w[4], 7);
  EXPECT_EQ(w[22], 4);
  EXPECT_EQ(w[26], 0);
  int16_t a2[2], b2[5], c2[8], d2[3], e2[8];
  get_PrnLine(a2, b2, c2, d2, e2);
  EXPECT_TRUE(std::equal(a, a + 2, a2) && std::equal(b, b + 5, b2) && std::equal(c, c + 8, c2) &&
              std::equal(d, d + 3, d2) && std::equal(e, e + 8, e2));
  // Values beyond a combo's items are kept within them.
  int16_t big[3] = {9, -1, 7};
  set_PrnLine(a, b, c, big, e);
  EXPECT_EQ(w[1], 6);
  EXPECT_EQ(w[2], 0);
  EXPECT_EQ(w[3], 6);
  // Widths: words 1-3 show 1..7 and start at 0.25 mm, the others at 0.18.
  w = prn::line_settings();
  EXPECT_FLOAT_EQ(prn::line_width_mm(3), 2.0f);  // 7 shown
  EXPECT_FLOAT_EQ(prn::line_width_mm(2), 0.18f + 0.07f);
  EXPECT_EQ(prn::line_pen(2), 1025);
  // Each word has its own combo.
  for (int k = 1; k <= prn::kLineWords; ++k) EXPECT_EQ(prn::line_word_of_combo(prn::line_combo_of_word(k)), k);
}

TEST(PageSettings, TitleSettings) {
  prn::reset_page_settings();
  int16_t o = -1;
  int loc = -1, sym = -9;
  get_PrnTitle(&o, &loc, &sym);
  EXPECT_EQ(o, 0);
  EXPECT_EQ(loc, 2);
  EXPECT_EQ(sym, 0);
  set_PrnTitle(1, 3, -4);
  get_PrnTitle(&o, &loc, &sym);
  EXPECT_EQ(o, 1);
  EXPECT_EQ(loc, 3);
  EXPECT_EQ(sym, 0);
  set_PrnTitle(0, 1, 99);  // kept within the list
  get_PrnTitle(&o, &loc, &sym);
  EXPECT_EQ(sym, prn::title_symbol_count() - 1);
  prn::title_settings().on = 0;
  get_PrnTitle(&o, &loc, &sym);
  EXPECT_EQ(sym, -1);
  prn::reset_page_settings();
}

void press(QDialog* d, QDialogButtonBox::StandardButton which) {
  d->findChild<QDialogButtonBox*>()->button(which)->click();
}

TEST(PageDialogs, FrameValuesRoundTrip) {
  prntest::gui_app();
  auto& host = vxtest::host();
  host.shown.clear();
  const bool inch = get_UserMilim() == 0;
  set_PrnFrame(1, 10, 20, 5, 7);
  {
    std::unique_ptr<QDialog> d(prn::make_frame_dialog(nullptr));
    d->findChild<QLineEdit*>("left")->setText("12.5");
    d->findChild<QRadioButton*>("frame_off")->setChecked(true);
    press(d.get(), QDialogButtonBox::Ok);
    EXPECT_EQ(d->result(), QDialog::Accepted);
  }
  float l, r, u, dn;
  EXPECT_EQ(get_PrnFrame(&l, &r, &u, &dn), 0);
  EXPECT_NEAR(l, prn::margin_read(12.5f, inch), 1e-3);
  EXPECT_NEAR(r, prn::margin_read(prn::margin_shown(20, inch), inch), 1e-2);
  EXPECT_NEAR(dn, prn::margin_read(prn::margin_shown(7, inch), inch), 1e-2);
  // Enter in a field does not close the dialog (it moves on).
  {
    std::unique_ptr<QDialog> d(prn::make_frame_dialog(nullptr));
    d->show();
    auto* left = d->findChild<QLineEdit*>("left");
    left->setText("33");
    QTest::keyClick(left, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->result(), QDialog::Accepted);
    d->reject();
  }
  EXPECT_NEAR(prn::frame_settings().left, prn::margin_read(12.5f, inch), 1e-3);
  // A margin that does not read is refused; nothing changes.
  {
    std::unique_ptr<QDialog> d(prn::make_frame_dialog(nullptr));
    d->findChild<QLineEdit*>("up")->setText("abc");
    press(d.get(), QDialogButtonBox::Ok);
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_TRUE(host.saw(u"not a valid number"));
    // Cancel keeps the values.
    d->findChild<QLineEdit*>("up")->setText("99");
    press(d.get(), QDialogButtonBox::Cancel);
  }
  float u2;
  get_PrnFrame(nullptr, nullptr, &u2, nullptr);
  EXPECT_NEAR(u2, u, 1e-3);
}

TEST(PageDialogs, LineAndTitleValuesRoundTrip) {
  prntest::gui_app();
  int16_t a[2] = {1, 2}, b[5] = {3, 4, 5, 6, 7}, c[8] = {}, d[3] = {2, 0, 6}, e[8] = {};
  set_PrnLine(a, b, c, d, e);
  {
    std::unique_ptr<QDialog> dl(prn::make_line_dialog(nullptr));
    auto* frame = dl->findChild<QComboBox*>("c12151");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->currentText(), "3");  // shows 1..7 for 0..6
    EXPECT_EQ(dl->findChild<QComboBox*>("c12153")->currentText(), "7");
    EXPECT_EQ(dl->findChild<QComboBox*>("c12170")->currentText(), "3");
    frame->setCurrentIndex(5);
    press(dl.get(), QDialogButtonBox::Cancel);  // Cancel takes nothing
  }
  EXPECT_EQ(prn::line_settings()[1], 2);
  {
    std::unique_ptr<QDialog> dl(prn::make_line_dialog(nullptr));
    dl->findChild<QComboBox*>("c12151")->setCurrentIndex(5);
    dl->findChild<QComboBox*>("c12184")->setCurrentIndex(7);
    press(dl.get(), QDialogButtonBox::Ok);
  }
  int16_t a2[2], b2[5], c2[8], d2[3], e2[8];
  get_PrnLine(a2, b2, c2, d2, e2);
  EXPECT_EQ(d2[0], 5);
  EXPECT_EQ(a2[1], 7);
  EXPECT_EQ(b2[4], 7);

  prn::reset_page_settings();
  set_PrnTitle(1, 0, 1);
  {
    std::unique_ptr<QDialog> dl(prn::make_title_dialog(nullptr));
    EXPECT_TRUE(dl->findChild<QRadioButton*>("portrait")->isChecked());
    EXPECT_TRUE(dl->findChild<QRadioButton*>("down_left")->isChecked());
    EXPECT_EQ(dl->findChild<QListWidget*>("symbols")->currentRow(), 1);
    dl->findChild<QListWidget*>("symbols")->setCurrentRow(2);
    press(dl.get(), QDialogButtonBox::Cancel);  // the clicked symbol is not taken
  }
  int16_t o;
  int loc, sym;
  get_PrnTitle(&o, &loc, &sym);
  EXPECT_EQ(sym, 1);
  {
    std::unique_ptr<QDialog> dl(prn::make_title_dialog(nullptr));
    dl->findChild<QListWidget*>("symbols")->setCurrentRow(2);
    dl->findChild<QRadioButton*>("up_right")->setChecked(true);
    dl->findChild<QRadioButton*>("landscape")->setChecked(true);
    press(dl.get(), QDialogButtonBox::Ok);
  }
  get_PrnTitle(&o, &loc, &sym);
  EXPECT_EQ(o, 0);
  EXPECT_EQ(loc, 2);
  EXPECT_EQ(sym, 2);
  {
    std::unique_ptr<QDialog> dl(prn::make_title_dialog(nullptr));
    dl->findChild<QRadioButton*>("title_off")->setChecked(true);
    press(dl.get(), QDialogButtonBox::Ok);
  }
  get_PrnTitle(&o, &loc, &sym);
  EXPECT_EQ(sym, -1);
  prn::reset_page_settings();
}

std::string run(const std::string& cmd) {
  std::string out;
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}

TEST(OrderPage, PlotOfTheFixtureOrder) {
  prntest::gui_app();
  prntest::make_order();
  cg_erase_wind(0);
  ord_draw_order();
  prn::Picture pic;
  for (const vk::Item& it : vk::items())
    if (it.kind == vk::Kind::Path) pic.items.push_back(it);
  cg_erase_wind(0);
  ASSERT_FALSE(pic.items.empty());
  Rect range{0, 0, 3000, 1500};
  prn::PageRecord p = a4();
  p.margin_left = p.margin_right = p.margin_up = p.margin_down = 60;
  p.title_symbol = 1;
  p.title_location = 2;
  auto texts = prn::title_texts(prn::gather_title_inputs(), false);

  prn::OrderPageLayout l = prn::layout_order_page(p, range, 0);
  prntest::RecordingSink rec;
  prn::draw_order_page(rec, p, l, pic, texts, false, false);
  auto rects = rec.of("rect");
  ASSERT_GE(rects.size(), 2u);
  // The frame: the sheet less the margins (sink y up).
  EXPECT_FLOAT_EQ(rects[0]->r.left, -877 + 60);
  EXPECT_FLOAT_EQ(rects[0]->r.top, 620 - 60);
  EXPECT_FLOAT_EQ(rects[0]->r.bottom, -620 + 60);
  // The title block: up right, inside the frame, 0.9375 of the symbol high.
  const Rect& t = rects[1]->r;
  prn::SymbolSize ss = prn::title_symbol_size(0);
  EXPECT_FLOAT_EQ(t.right, 877 - 60);
  EXPECT_FLOAT_EQ(t.top, 620 - 60);
  EXPECT_NEAR(t.height(), 0.9375f * ss.h, 1e-3);
  EXPECT_NEAR(t.width(), ss.w, 1e-3);
  // The frame's pen is its line attribute's width (0.25 mm at the start).
  auto pens = rec.of("pen");
  ASSERT_FALSE(pens.empty());
  EXPECT_EQ(pens[0]->pen, prn::line_pen(1));
  // Thirteen cells with the title texts.
  EXPECT_EQ(rects.size(), 2u + prn::kTitleCount);
  // The drawing lies below the title block, fitted at 99 %.
  float ymax = -1e9f, ymin = 1e9f, xmin = 1e9f, xmax = -1e9f;
  for (auto* c : rec.of("path"))
    for (const vk::Seg& s : c->segs) {
      ymax = std::max({ymax, s.y0, s.y1});
      ymin = std::min({ymin, s.y0, s.y1});
      xmin = std::min({xmin, s.x0, s.x1});
      xmax = std::max({xmax, s.x0, s.x1});
    }
  EXPECT_LE(ymax, t.bottom + 0.5f);
  EXPECT_GE(ymin, -620 + 60 - 0.5f);
  EXPECT_NEAR(l.scale, 0.99f * std::min((1754 - 120) / 3000.f, (1240 - 120 - 0.9375f * ss.h) / 1500.f), 1e-5);
  EXPECT_NEAR(xmax - xmin, 3000 * l.scale, 1);

  // To PDF: one page of the paper size, and it renders.
  p.scale = l.scale;
  std::string file = vxtest::workspace() + "/order.pdf";
  ASSERT_EQ(prn::plot_order_page_to_file(bk::from_utf8(file), p, range, pic, texts, false), 0);
  std::string bytes = vxtest::read_bytes(file);
  ASSERT_EQ(bytes.substr(0, 4), "%PDF");
  if (run("command -v pdftoppm").empty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  std::string png = vxtest::workspace() + "/order";
  run("pdftoppm -r 50 -png -singlefile '" + file + "' '" + png + "'");
  QImage img(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(img.isNull());
  EXPECT_NEAR(img.width(), 1754 / 150.0 * 50, 1.5);
  EXPECT_NEAR(img.height(), 1240 / 150.0 * 50, 1.5);
  auto px = [&](float x) { return int(std::lround((x + 877) / 150 * 50)); };
  auto py = [&](float y) { return int(std::lround((620 - y) / 150 * 50)); };
  auto dark = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (qGray(img.pixel(std::clamp(x + dx, 0, img.width() - 1), std::clamp(y + dy, 0, img.height() - 1))) < 200)
          return true;
    return false;
  };
  // Frame edge, title block's left edge, plate's left edge, paper inside.
  EXPECT_TRUE(dark(px(0), py(620 - 60)));
  EXPECT_TRUE(dark(px(t.left), py((t.top + t.bottom) / 2)));
  EXPECT_TRUE(dark(px(xmin), py((ymin + ymax) / 2)));
  EXPECT_FALSE(dark(px(-877 + 30), py(0)));
  // A vector file where the name asks for one.
  if (prn::svg_available()) {
    std::string svg = vxtest::workspace() + "/order.svg";
    ASSERT_EQ(prn::plot_order_page_to_file(bk::from_utf8(svg), p, range, pic, texts, false), 0);
    std::string text = vxtest::read_bytes(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("<path"), std::string::npos);
    EXPECT_NE(text.find("THICKNESS"), std::string::npos);
  }
  // A file that cannot be written is said, and leaves nothing.
  EXPECT_EQ(prn::plot_order_page_to_file(u"/nonexistent-dir/x.pdf", p, range, pic, texts, false), 1);
}

}  // namespace

namespace {

// An arc keeps its start point on its circle however the page turns it.
TEST(OrderPage, ArcsStayOnTheirCircles) {
  prn::Picture pic;
  vk::Item it;
  vk::Seg s;
  s.arc = true;
  s.cx = 50, s.cy = 20, s.r = 10, s.a0 = 0.3f, s.sweep = 1.2f;
  s.x0 = s.cx + s.r * std::cos(s.a0);
  s.y0 = s.cy + s.r * std::sin(s.a0);
  s.x1 = s.cx + s.r * std::cos(s.a0 + s.sweep);
  s.y1 = s.cy + s.r * std::sin(s.a0 + s.sweep);
  it.segs.push_back(s);
  pic.items.push_back(it);
  std::array<std::u16string, prn::kTitleCount> texts{};
  for (int flag = 0; flag < 2; ++flag) {
    prn::PageRecord p = a4();
    p.title_symbol = 0;
    p.rotation_flag = flag;  // with flag 1 and equal orientations the drawing turns
    prn::OrderPageLayout l = prn::layout_order_page(p, Rect{0, 0, 100, 50}, 0);
    EXPECT_EQ(l.turned, flag == 1);
    prntest::RecordingSink rec;
    prn::draw_order_page(rec, p, l, pic, texts, false, false);
    auto paths = rec.of("path");
    ASSERT_EQ(paths.size(), 1u);
    const vk::Seg& g = paths[0]->segs[0];
    EXPECT_NEAR(g.x0, g.cx + g.r * std::cos(g.a0), 1e-2) << flag;
    EXPECT_NEAR(g.y0, g.cy + g.r * std::sin(g.a0), 1e-2) << flag;
    EXPECT_NEAR(g.x1, g.cx + g.r * std::cos(g.a0 + g.sweep), 1e-2) << flag;
    EXPECT_NEAR(g.y1, g.cy + g.r * std::sin(g.a0 + g.sweep), 1e-2) << flag;
  }
}

}  // namespace

namespace {

TEST(OrderPage, WindowAndShift) {
  Rect range{0, 0, 3000, 1500};
  for (int flag = 0; flag < 2; ++flag) {
    prn::PageRecord p = a4();
    p.title_symbol = 0;
    p.rotation_flag = flag;
    prn::OrderPageLayout l = prn::layout_order_page(p, range, 0);
    // Page points of the drawing's (1000, 500) and (1400, 700).
    float x1, y1, x2, y2;
    prn::drawing_to_page(l, p, 1000, 500, &x1, &y1);
    prn::drawing_to_page(l, p, 1400, 700, &x2, &y2);
    float bx, by;
    prn::page_to_drawing(l, x1, y1, &bx, &by);
    EXPECT_NEAR(bx, 1000, 1e-2);
    EXPECT_NEAR(by, 500, 1e-2);
    prn::window_layout(l, p, range, x1, y1, x2, y2);
    float w = 400, h = 200;
    if (l.turned) std::swap(w, h);
    EXPECT_NEAR(l.scale, 0.99f * std::min(l.inner.width() / w, l.inner.height() / h), 1e-4) << flag;
    // The window's centre lands on the inner rectangle's centre.
    float cx, cy;
    prn::drawing_to_page(l, p, 1200, 600, &cx, &cy);
    EXPECT_NEAR(cx, (l.inner.left + l.inner.right) / 2, 1e-2);
    EXPECT_NEAR(cy, (l.inner.bottom + l.inner.top) / 2, 1e-2);
    // Shift: the drawing point under the first point moves to the second.
    prn::shift_layout(l, cx, cy, cx + 30, cy - 20);
    float nx, ny;
    prn::drawing_to_page(l, p, 1200, 600, &nx, &ny);
    EXPECT_NEAR(nx, cx + 30, 1e-2);
    EXPECT_NEAR(ny, cy - 20, 1e-2);
    // Two points on one spot: the fit.
    prn::window_layout(l, p, range, 5, 5, 5, 5);
    EXPECT_NEAR(l.scale, prn::layout_order_page(p, range, 0).scale, 1e-6);
  }
}

}  // namespace
