/*
 * Lays out and draws a printed sheet: framed title cells in four rows, and the picture scaled into
 * the window between the third and the last row. gather_title_inputs reads the order, title_texts
 * turns that into texts, and draw_sheet picks a layout and sends everything to a PlotSink. Texts
 * and cells share one index, so the order in title_texts must agree with the row starts 0, 3, 7
 * and 10 in lay_rows. Sheet coordinates start in the middle of the page with y upwards. The user
 * titles, the printer chooser and the sheet printer are kept between calls.
 */
#include "printsheet.h"

#include "printinfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "basekit.h"
#include "corekit.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "prefkit.h"

namespace prn {

namespace {

constexpr double kInch = 0.03936992374045772;  // 1 / 25.4001

std::u16string from_ascii(const char* s) {
  std::u16string out;
  for (; *s; ++s) out.push_back(char16_t(static_cast<unsigned char>(*s)));
  return out;
}

// Handles Latin-1 and Cyrillic besides a to z; other letters stay. 0xF7 is left out because it is
// the division sign, and 0xFF because its capital is not 32 below. The last range lies 80 above
// its capitals: 0x451 becomes 0x401.
std::u16string upper(std::u16string s) {
  for (char16_t& c : s) {
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c = char16_t(c - 32);
    else if (c >= 0x430 && c <= 0x44F) c = char16_t(c - 32);
    else if (c >= 0x450 && c <= 0x45F) c = char16_t(c - 80);
  }
  return s;
}

std::u16string message(long number, const char16_t* fallback) {
  wchar16 buf[256];
  // buf is read only after a positive answer, as it is not cleared beforehand.
  if (c_get_mess(number, 256, buf) > 0) return std::u16string(reinterpret_cast<const char16_t*>(buf));
  return fallback;
}

std::u16string buf_text(const wchar16* b) { return std::u16string(reinterpret_cast<const char16_t*>(b)); }

// A text without its surrounding blanks, in upper case.
std::u16string trimmed_upper(std::u16string_view t) {
  // For a text of blanks only, both searches give npos; the test on a then keeps b - a + 1 from
  // being used.
  const size_t a = t.find_first_not_of(u' '), b = t.find_last_not_of(u' ');
  std::u16string s = a == std::u16string_view::npos ? std::u16string() : std::u16string(t.substr(a, b - a + 1));
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return s;
}

std::array<std::u16string, 3>& titles() {
  static std::array<std::u16string, 3> t;
  return t;
}

// " %-s   %s"
std::u16string labelled(const std::u16string& label, const std::u16string& value) {
  return u" " + label + u"   " + value;
}

}  // namespace

std::u16string align_text(int width, std::u16string_view text) {
  if (width <= 0) return {};
  std::u16string t(text.substr(0, size_t(width)));
  // Leading and trailing blanks do not count.
  size_t b = t.find_first_not_of(u' ');
  size_t e = t.find_last_not_of(u' ');
  t = b == std::u16string::npos ? std::u16string() : t.substr(b, e - b + 1);
  // The text was cut to width before trimming, so this cannot go below zero. An odd blank goes to
  // the right: "AB" in width 7 gets 2 blanks before and 3 after.
  size_t pad = size_t(width) - t.size();
  return std::u16string(pad / 2, u' ') + t + std::u16string(pad - pad / 2, u' ');
}

std::u16string thickness_text(float thickness, bool inches) {
  // Below 0.01 or at 9999 there is no thickness to show, and a star is printed.
  if (thickness < 0.01f || std::fabs(thickness - 9999.f) < 0.01f) return u"*";
  // The small addition makes up for the factor being slightly under 1 / 25.4: 25.4 gives 0.999996,
  // then 1.000006, printed as 1.0000.
  double v = inches ? thickness * kInch + 0.00001 : thickness;
  char b[64];
  std::snprintf(b, sizeof b, "%10.4f", v);
  return from_ascii(b);
}

std::u16string plate_text(std::u16string_view label, float x, float y, std::u16string_view format, bool inches) {
  char b[96];
  if (inches)
    std::snprintf(b, sizeof b, "%4.1f x %4.1f", x * kInch + 0.001, y * kInch + 0.001);
  else
    std::snprintf(b, sizeof b, "%5.0f x %5.0f", double(x), double(y));
  std::u16string l(label);
  // Short labels are filled to 6 units so that the size starts in the same column; "Plate" gets
  // one blank. Longer labels are not cut and push the size to the right.
  if (l.size() < 6) l.append(6 - l.size(), u' ');
  return u" " + l + u" " + from_ascii(b) + u" " + std::u16string(format);
}

std::array<std::u16string, kTitleCount> title_texts(const TitleInputs& in, bool zoomed) {
  std::array<std::u16string, kTitleCount> t;
  t[0] = align_text(20, in.title[0]);
  t[1] = align_text(56, in.title[1]);
  t[2] = align_text(20, in.title[2]);
  t[3] = labelled(in.order_label, in.order_name);
  t[4] = in.date;
  t[5] = labelled(in.material_label, in.material);
  t[6] = labelled(in.thickness_label, thickness_text(in.thickness, in.inches));
  t[7] = u"  " + in.comment;
  t[8] = plate_text(in.plate_label, in.plate_x, in.plate_y, in.format_name, in.inches);
  t[9] = zoomed ? u" Z " : u" F ";
  t[10] = u"  " + in.machine_name;
  t[11] = u"  " + in.machine_type;
  // The two leading blanks count towards the 81, which leaves 79 units of the information line.
  t[12] = (u"  " + in.info).substr(0, 81);
  // Done last so that labels, names and comment all come out in capitals, whatever the source.
  for (auto& s : t) s = upper(s);
  return t;
}

void set_user_title(int i, std::u16string_view text) {
  // An index outside 0 to 2 is ignored here and reads as an empty text in user_title.
  if (i >= 0 && i < 3) titles()[size_t(i)] = text;
}
std::u16string user_title(int i) { return i >= 0 && i < 3 ? titles()[size_t(i)] : std::u16string(); }

TitleInputs gather_title_inputs() {
  TitleInputs in;
  for (int i = 0; i < 3; ++i) in.title[i] = user_title(i);
  // A 0 from get_UserMilim means inches; the flag steers both thickness_text and plate_text.
  in.inches = get_UserMilim() == 0;
  in.order_label = message(208, u"Order");
  in.material_label = message(72, u"Material");
  in.thickness_label = message(2192, u"Thickness");
  // Without an order only the user titles, the unit and the labels are filled; the rest keeps its
  // defaults, and title_texts still gives a full set of cells.
  if (!ord_is_order()) {
    in.plate_label = message(2193, u"Plate");
    return in;
  }
  wchar16 b[128] = {};
  get_order_name(b, 65);
  in.order_name = buf_text(b);
  wchar16 d[40] = {};
  ord_getDateTimeBuf(d);
  in.date = buf_text(d);
  // b is used a second time; the order name was already copied out of it.
  ord_get_ord_mater(b, 65);
  in.material = buf_text(b);
  in.thickness = ord_get_ord_thickness();
  wchar16 c[96] = {};
  ord_getComment(c);
  in.comment = buf_text(c);
  float x = 0, y = 0;
  wchar16 f[128] = {};
  ord_inq_forma(f, &x, &y);
  in.format_name = buf_text(f);
  in.plate_x = x;
  in.plate_y = y;
  // Form code 1 is a plate given by its outline: library plates, typed sizes
  // and remnants alike, so its label does not call it a remnant (the format
  // name after the size says which plate or remnant it is).
  in.plate_label = ord_inq_kodfrm() >= 1 ? message(5012, u"Plate") : message(2193, u"Plate");
  wchar16 m[80] = {};
  ord_inq_macnam(m);
  in.machine_name = buf_text(m);
  // "macnam" holds the place of a machine not chosen yet (a continuation of
  // an order without one): the sheet names the machine or post published
  // for the job, or none, never the placeholder.
  const std::u16string given = trimmed_upper(in.machine_name);
  // Compared trimmed and in capitals, so "macnam " counts as the placeholder too.
  if (given.empty() || given == u"MACNAM") {
    const wchar16* g = utl_get_ai_char("GEN", 5);
    in.machine_name = g && !trimmed_upper(buf_text(g)).empty() ? buf_text(g) : std::u16string();
  }
  wchar16 t[80] = {};
  ord_inq_ncmash(t);
  in.machine_type = buf_text(t);
  in.info = info_line();
  return in;
}

// ---------------------------------------------------------------- layout

const std::vector<int>& row_weights(int row) {
  // Relative cell widths, one list per row. The list lengths 3, 4, 3 and 3 also fix the cell
  // numbering: another cell here shifts the row starts in lay_rows and the texts in title_texts.
  static const std::vector<int> rows[4] = {{20, 52, 20}, {25, 24, 35, 25}, {60, 40, 3}, {17, 11, 80}};
  return rows[std::clamp(row, 0, 3)];
}

namespace {

// The cells of one row from x0 to x1 whose top is `top`; unit is the width
// of one weight step, widths (k * w - 1.5) * unit.
void lay_row(SheetLayout& l, int row, int first, float x0, float x1, float top, float height, float unit, float k,
             float less) {
  const auto& w = row_weights(row);
  int n = int(w.size());
  float S = 0;
  for (int wi : w) S += k * float(wi) * unit;
  float gap = 1;
  // Shares the room left over between the cells, but at least 1. With weights 20, 52 and 20, k and
  // unit 1, and 200 from x0 to x1, S is 92 and the gap (200 - 90.5 - 6) / 2 = 51.75.
  if (n > 1) gap = std::max(1.f, ((x1 - x0) - (S - 1.5f * unit) - 2 * float(n) * unit) / float(n - 1));
  float left = x0 + 1;
  for (int i = 0; i < n; ++i) {
    Cell& c = l.cells[size_t(first + i)];
    float width = k * float(w[size_t(i)]) * unit - less;
    c.left = left;
    // The last cell runs to the right edge whatever its weight, so that the rows end in one line.
    c.right = i == n - 1 ? x1 - 1 : left + width;
    c.top = top;
    c.bottom = top - height;
    c.cx = (c.left + c.right) / 2;
    c.cy = (c.bottom + c.top) / 2;
    left = left + width + gap + 1;
  }
}

Rect margins(float W, float H) {
  // A margin of 5 % on each side: W = 200 gives left -90 and right 90.
  return Rect{-W / 2 + 0.05f * W, -H / 2 + 0.05f * H, W / 2 - 0.05f * W, H / 2 - 0.05f * H};
}

void lay_rows(SheetLayout& l, float g, float height, float unit, float k, float less) {
  const Rect& m = l.margin;
  // g is the step from row to row. Three rows above take 3 g and one below takes 1 g, so the
  // window keeps another half step clear of each. This relies on height being smaller than g, as
  // both layouts have it.
  l.window = Rect{m.left, m.bottom + 1 + 1.5f * g, m.right, m.top - 1 - 3.5f * g};
  float x0 = m.left + 1, x1 = m.right - 1;
  lay_row(l, 0, 0, x0, x1, m.top - 1, height, unit, k, less);
  lay_row(l, 1, 3, x0, x1, m.top - 1 - g, height, unit, k, less);
  lay_row(l, 2, 7, x0, x1, m.top - 1 - 2 * g, height, unit, k, less);
  lay_row(l, 3, 10, x0, x1, m.bottom + 1 + g, height, unit, k, less);
  l.row_height = height;
}

}  // namespace

SheetLayout title_layout(float W, float H, float char_height_leading, float max_char_width) {
  SheetLayout l;
  l.margin = margins(W, H);
  // Worked through: leading 15.5 gives h = 4, character width 7.5 gives c = 1, so the rows are 4
  // high, 4.4 apart, and one weight step is a third.
  float h = 2 * (char_height_leading + 0.5f) / 8;
  float c = (max_char_width + 0.5f) / 8;
  float g = h + 0.4f * c;
  // Cells wi * u - 1.5 wide.
  lay_rows(l, g, h, c / 3, 1.f, 1.5f);
  return l;
}

SheetLayout title_layout_font(float W, float H) {
  SheetLayout l;
  l.fixed_font = true;
  l.margin = margins(W, H);
  const auto& r3 = row_weights(2);
  // The third row sets the scale: 61 + 41 + 4 = 106, so D = 478.5. Every size follows f, and f
  // follows the page width alone; the page height only moves the rows.
  float sum = 0;
  for (int w : r3) sum += float(w + 1);
  float D = sum > 0 ? 1.5f + 4.5f * sum : 438.f;
  float f = 4.8f * (l.margin.right - l.margin.left - 2) / D;
  // Cells (4.5 wi - 1.5) * v wide.
  lay_rows(l, 2.4f * f, 2 * f, f / 6, 4.5f, 1.5f * f / 6);
  return l;
}

float fit_scale(const Rect& range, const Rect& window) {
  float rw = range.width(), rh = range.height();
  bool has_w = rw > 1e-6f, has_h = rh > 1e-6f;
  // A range without size would divide by zero, so it gets scale 1; a range flat in one direction
  // is scaled by the other alone.
  if (!has_w && !has_h) return 1.f;
  float sw = has_w ? window.width() / rw : 0, sh = has_h ? window.height() / rh : 0;
  if (!has_w) return sh;
  if (!has_h) return sw;
  // The smaller scale keeps both directions inside: 3000 x 1500 in a window of 200 x 150 gives
  // 0.067 and 0.1, and 0.067 is used.
  return std::min(sw, sh);
}

bool use_fixed_font(const std::array<std::u16string, kTitleCount>& texts) {
  for (const auto& t : texts) {
    // A text counts as one the printer font holds when it has any character
    // outside the Chinese and Hebrew blocks (plain blanks aside).
    bool other = false;
    for (char16_t ch : t) {
      if (ch == u' ') continue;
      bool cjk = (ch >= 0x3000 && ch <= 0x9FFF) || (ch >= 0xFF00 && ch <= 0xFFEF);
      bool hebrew = ch >= 0x0590 && ch <= 0x05FF;
      if (!cjk && !hebrew) {
        other = true;
        break;
      }
    }
    // One such text decides for the whole sheet. The fixed font is left for sheets whose texts are
    // all blank, Chinese or Hebrew.
    if (other) return false;
  }
  return true;
}

// ---------------------------------------------------------------- drawing

namespace {

// Moves the range's centre (cx, cy) to (0, wy), the middle of the window, which lies centred
// across the page. With cx 1000 and scale 0.1, x 1500 lands on 50. The scale is the same both
// ways, so arcs stay round and only r needs scaling; other fields are copied.
vk::Seg place(const vk::Seg& s, float cx, float cy, float scale, float wy) {
  vk::Seg o = s;
  auto tx = [&](float x) { return (x - cx) * scale; };
  auto ty = [&](float y) { return (y - cy) * scale + wy; };
  o.x0 = tx(s.x0);
  o.y0 = ty(s.y0);
  o.x1 = tx(s.x1);
  o.y1 = ty(s.y1);
  o.cx = tx(s.cx);
  o.cy = ty(s.cy);
  o.r = s.r * scale;
  return o;
}

}  // namespace

void text_to_prt(PlotSink& sink, float x, float y, float h, std::u16string_view text, size_t length) {
  // length may be larger than the text; it is capped here, and an empty result draws nothing.
  text = text.substr(0, std::min(length, text.size()));
  if (!text.empty()) sink.text(x, y, h, 0, false, text);
}

float draw_sheet(PlotSink& sink, float W, float H, const Rect& range, bool zoomed,
                 const std::array<std::u16string, kTitleCount>& texts, const Picture& picture, bool colour) {
  (void)zoomed;
  SheetLayout l;
  if (use_fixed_font(texts)) {
    l = title_layout_font(W, H);
  } else {
    FontMetrics fm = sink.metrics();
    l = title_layout(W, H, fm.height_leading, fm.max_width);
  }
  Rect page{-W / 2, -H / 2, W / 2, H / 2};
  sink.clip(&page);
  sink.pen(1, 0);
  sink.rect(l.window);
  sink.pen(2, 0);
  for (size_t i = 0; i < texts.size(); ++i) {
    const Cell& c = l.cells[i];
    Rect r{c.left, c.bottom, c.right, c.top};
    // The turn before left the clip on its own cell, which would cut this frame away, so the page
    // is set again first.
    sink.clip(&page);
    sink.rect(r);
    if (texts[i].empty()) continue;
    // A text never runs into the next cell.
    sink.clip(&r);
    float th = l.row_height * (l.fixed_font ? 0.5f : 0.45f);
    if (l.fixed_font) {
      sink.text_centred(c.cx, c.cy, th, 0, false, texts[i]);
    } else {
      // The printer font starts the text a quarter of a character in; the
      // blanks that align it in the fixed font would only push it out of
      // its cell.
      std::u16string_view t = texts[i];
      while (!t.empty() && t.front() == u' ') t.remove_prefix(1);
      if (t.empty()) continue;
      text_to_prt(sink, c.left + std::min(0.1f * r.width(), 0.25f * th), c.bottom + l.row_height / 3, th, t,
                  t.size());
    }
  }
  float s = fit_scale(range, l.window);
  float cx = (range.left + range.right) / 2, cy = (range.bottom + range.top) / 2;
  float wy = (l.window.bottom + l.window.top) / 2;
  // Set before the picture is drawn, so that whatever lies outside range, as in a zoomed print, is
  // cut at the window and does not run over the titles.
  sink.clip(&l.window);
  for (const vk::Item& it : picture.items) {
    if (it.kind != vk::Kind::Path || it.segs.empty()) continue;
    sink.pen(3, colour ? it.color : 0);
    std::vector<vk::Seg> segs;
    segs.reserve(it.segs.size());
    for (const vk::Seg& g : it.segs) segs.push_back(place(g, cx, cy, s, wy));
    sink.path(segs);
  }
  for (const PrintedName& n : picture.names) {
    if (n.height <= 0 || n.text.empty()) continue;
    sink.pen(4, colour ? 10 : 0);
    // The same move and scale as place() gives the paths, height included, so the names stay on
    // their parts. They come after the paths and so lie on top.
    sink.text_centred((n.x - cx) * s, (n.y - cy) * s + wy, n.height * s, n.angle, n.mirror, n.text);
  }
  // Lifts the clip, so the sink is not left limited to the window for what is drawn next.
  sink.clip(nullptr);
  return s;
}

// ---------------------------------------------------------------- printers

std::u16string pdf_path(std::u16string_view name) {
  std::u16string n(name);
  while (!n.empty() && n.back() == u' ') n.pop_back();
  while (!n.empty() && n.front() == u' ') n.erase(0, 1);
  if (n.empty()) return n;
  const size_t slash = n.find_last_of(u"/\\");
  const std::u16string file = slash == std::u16string::npos ? n : n.substr(slash + 1);
  // Only the part after the last slash is searched for a dot: "jobs.v2/plate" still gets .pdf,
  // while "plate.txt" keeps its ending.
  if (file.find(u'.') == std::u16string::npos) n += u".pdf";
  // A name starting with a slash is taken as a full path; the others are resolved through
  // VXF_LISTINGS. n[0] is there because an empty name has already returned.
  if (n[0] != u'/') n = bk::global_name(n, VXF_LISTINGS);
  return n;
}

std::u16string pdf_default_name() {
  if (!ord_is_order()) return u"plate";
  wchar16 b[80] = {};
  get_order_name(b, 65);
  std::u16string n = buf_text(b);
  return n.empty() ? std::u16string(u"plate") : n;
}

namespace {
// Held in a function static, so it exists from the first use on, whichever of setter and getter
// comes first. The getters below hand out copies, which a later set call does not change.
PrinterChooser& chooser_slot() {
  static PrinterChooser c;
  return c;
}
SheetPrinter& printer_slot() {
  static SheetPrinter p;
  return p;
}
}  // namespace

void set_printer_chooser(PrinterChooser chooser) { chooser_slot() = std::move(chooser); }
PrinterChooser printer_chooser() { return chooser_slot(); }
void set_sheet_printer(SheetPrinter p) { printer_slot() = std::move(p); }
SheetPrinter sheet_printer() { return printer_slot(); }

}  // namespace prn
