// The printed sheet of the print module: the nested plate (or the section
// of it the view is zoomed to) scaled into a drawing window, a frame and a
// title block of thirteen cells in four rows. Texts and layout are pure
// functions; the drawing goes through a PlotSink, which the program backs
// with a QPainter on a printer or PDF file and the tests with a recorder.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "vexo_types.h"
#include "viewkit.h"

namespace prn {

// ---------------------------------------------------------------- title texts
enum { kTitleCount = 13 };

// What the title texts are made from (gathered from the order and the
// settings by gather_title_inputs).
struct TitleInputs {
  std::u16string title[3];
  std::u16string order_label, order_name;
  std::u16string date;
  std::u16string material_label, material;
  std::u16string thickness_label;
  float thickness = 0;
  std::u16string comment;
  std::u16string plate_label, format_name;
  float plate_x = 0, plate_y = 0;
  std::u16string machine_name, machine_type;
  std::u16string info;
  bool inches = false;
};

// Text centred in a field of `width` characters (longer texts are cut).
std::u16string align_text(int width, std::u16string_view text);
// "%10.4f" of the thickness (inches: 1/25.4001 and a small addend), "*" for
// no thickness (below 0.01 or within 0.01 of 9999).
std::u16string thickness_text(float thickness, bool inches);
// " %-6s %5.0f x %5.0f %-s", in inches " %-6s %4.1f x %4.1f %-s".
std::u16string plate_text(std::u16string_view label, float x, float y, std::u16string_view format, bool inches);
// The thirteen texts in cell order (1 to 13), upper-cased; the range mark
// (text 10) is " Z " for a zoomed section, " F " for the whole plate.
std::array<std::u16string, kTitleCount> title_texts(const TitleInputs& in, bool zoomed);
// Reads the inputs from the current order, the settings and the core.
TitleInputs gather_title_inputs();

// The user's three title lines (kept for the run; empty until set).
void set_user_title(int i, std::u16string_view text);
std::u16string user_title(int i);

// ---------------------------------------------------------------- layout
struct Rect {
  float left = 0, bottom = 0, right = 0, top = 0;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
};
struct Cell {
  float left = 0, bottom = 0, right = 0, top = 0, cx = 0, cy = 0;
};
// Page coordinates: origin at the page centre, y up, the page from -W/2 to
// W/2 and -H/2 to H/2.
struct SheetLayout {
  Rect margin;
  Rect window;  // the drawing window
  std::array<Cell, kTitleCount> cells;
  float row_height = 0;  // cell height
  bool fixed_font = false;
};
// Cell weights of the four rows (text numbers 1..13 in order).
const std::vector<int>& row_weights(int row);
// Printer-font layout from the font's height with external leading and its
// widest character, both in device units (eight to a page unit).
SheetLayout title_layout(float W, float H, float char_height_leading, float max_char_width);
// Fixed-font layout (the mark font, when every text is of a script the
// printer font may not hold).
SheetLayout title_layout_font(float W, float H);

// The scale that fits the range into the window; a range without extent in
// one direction is fitted by the other, without any extent: 1.
float fit_scale(const Rect& range, const Rect& window);

// ---------------------------------------------------------------- drawing sink
struct FontMetrics {
  float height_leading = 0;  // device units
  float max_width = 0;       // device units
};
class PlotSink {
 public:
  virtual ~PlotSink() = default;
  // Pen number and palette colour of what follows (pen numbers from 1000
  // up give the line width in hundredths of a millimetre).
  virtual void pen(int number, int color) = 0;
  virtual void rect(const Rect& r) = 0;
  // A path of segments and arcs in page coordinates.
  virtual void path(const std::vector<vk::Seg>& segs) = 0;
  // Text with its baseline start at (x, y), height h, turned by angle
  // (radians), mirrored about its own vertical axis when mirror is set.
  virtual void text(float x, float y, float h, float angle, bool mirror, std::u16string_view text) = 0;
  // Text centred at (x, y).
  virtual void text_centred(float x, float y, float h, float angle, bool mirror, std::u16string_view text) = 0;
  // Later drawing is clipped to r (null: the page).
  virtual void clip(const Rect* r) = 0;
  virtual FontMetrics metrics() = 0;
};

// A part name on the printout (centre, height, angle) with its text.
struct PrintedName {
  std::u16string text;
  float x = 0, y = 0, height = 0, angle = 0;
  bool mirror = false;
};
// The printable picture in plate coordinates.
struct Picture {
  std::vector<vk::Item> items;
  std::vector<PrintedName> names;
};

// Draws the sheet on the sink: frame of the window, the title cells with
// their texts (each clipped to its cell), the picture scaled into the
// window and clipped to it. Answers the scale used.
float draw_sheet(PlotSink& sink, float W, float H, const Rect& range, bool zoomed,
                 const std::array<std::u16string, kTitleCount>& texts, const Picture& picture, bool colour);

// A cell's text in the printer font: its first length characters written
// from (x, y) on the baseline, height h.
void text_to_prt(PlotSink& sink, float x, float y, float h, std::u16string_view text, size_t length);

// Layout choice: the fixed-font layout when every text is in a script the
// printer font may not hold (Chinese or Hebrew here), else the printer font.
bool use_fixed_font(const std::array<std::u16string, kTitleCount>& texts);

// ---------------------------------------------------------------- printers
// The page the user chose to print on: size in page units (1/150 inch) and
// where to send it.
struct PrinterChoice {
  bool ok = false;            // false: cancelled or no printer
  std::u16string printer;     // system printer name, empty for a PDF file
  std::u16string pdf_file;    // PDF output file (when printer is empty)
  bool portrait = false;
};
// Chooses the printer (the program shows Qt's print dialog when the
// settings ask for it; tests answer in its place). Landscape unless portrait.
using PrinterChooser = std::function<PrinterChoice(bool portrait, bool dialog)>;
void set_printer_chooser(PrinterChooser chooser);
PrinterChooser printer_chooser();

// Output backend: prints the sheet with the chosen printer. Installed by the
// Qt side (qtprint.cpp); answers 0 printed, -1 no printer, 1 set-up failed.
using SheetPrinter = std::function<int(const PrinterChoice&, const std::function<void(PlotSink&, float W, float H)>&)>;
void set_sheet_printer(SheetPrinter p);
SheetPrinter sheet_printer();

// The file a PDF print goes to: a name without a folder goes into the
// Listings folder, ".pdf" is added when the name has no extension. Empty for
// an empty name.
std::u16string pdf_path(std::u16string_view name);
// The name a PDF print offers first: the current order's name, else "plate".
std::u16string pdf_default_name();

// Page units per inch.
constexpr float kUnitsPerInch = 150.f;

}  // namespace prn

VX_BEGIN_C
// Prints the sheet of the range (plate coordinates); *status 0 printed, -1
// no printer (nothing printed), 1 the printer could not be set up.
void print_sheet(float xmin, float ymin, float xmax, float ymax, int zoomed, int* status);
// Prints the nested plate, or the zoomed screen section; answers the status
// of print_sheet (the user is told when nothing was printed).
int print_screen(void);
VX_END_C
