// The order print: the drawing of the order on a sheet at a chosen scale,
// with a frame and a title block in one corner, for the printer or a plot
// file (PDF, or SVG when the file name asks for it).
#pragma once
#include <array>
#include <string>

#include "pagelayout.h"
#include "printsheet.h"
#include "vexo_types.h"

namespace prn {

// Size of a built-in title-block symbol in page units (unturned).
struct SymbolSize {
  float w = 0, h = 0;
};
SymbolSize title_symbol_size(int index);

// Where everything lands on the sheet (page coordinates of the record).
struct OrderPageLayout {
  Rect sheet, inner, title;
  bool has_title = false, no_room = false, turned = false;
  float scale = 1;                 // page units per drawing unit
  float dcx = 0, dcy = 0;          // centre of the drawing (drawing units)
  float px = 0, py = 0;            // where that centre lands on the page
};
// Fits the drawing range on the page (scale 0: fit; otherwise that scale
// with the drawing centred in the inner rectangle).
OrderPageLayout layout_order_page(const PageRecord& p, const Rect& range, float scale);

// A drawing point on the page record (turned by the rotation rule).
void drawing_to_page(const OrderPageLayout& l, const PageRecord& p, float x, float y, float* px, float* py);

// The inverse of drawing_to_page.
void page_to_drawing(const OrderPageLayout& l, float px, float py, float* x, float* y);

// Window: the drawing part between two page points (record coordinates)
// fills the inner rectangle at 99 %; two points closer than 0.0001 fit the
// whole drawing. Shift: the drawing moves from the first point to the
// second.
void window_layout(OrderPageLayout& l, const PageRecord& p, const Rect& range, float x1, float y1, float x2, float y2);
void shift_layout(OrderPageLayout& l, float x1, float y1, float x2, float y2);

// The print turn about the page centre: the angle (0 when the printer turns
// the page itself) and its centre (x, y).
float print_turn(const PageRecord& p, float* cx, float* cy);

// Draws the sheet: the frame (when on), the drawing and the title block
// with the order's title texts. Record coordinates are turned into the
// sink's (y up) here.
void draw_order_page(PlotSink& sink, const PageRecord& p, const OrderPageLayout& l, const Picture& pic,
                     const std::array<std::u16string, kTitleCount>& texts, bool colour, bool paper);

// Plots the page to a file: ".svg" writes a vector SVG when the program has
// it, anything else a PDF. 0 done, 1 the file could not be written.
int plot_order_page_to_file(const std::u16string& file, const PageRecord& p, const Rect& range, const Picture& pic,
                            const std::array<std::u16string, kTitleCount>& texts, bool colour);

// Whether SVG plot files can be written.
bool svg_available();

// Registers the module object with the core again (after the core forgot
// its modules).
void register_order_print_module();

// The module's state, for the tests.
PageRecord& order_page();
const OrderPageLayout& order_layout();
}  // namespace prn

VX_BEGIN_C
int app_print_ord(void);
void PrintOrdFunctionInit(void);
void PrintOrdArrangeScreen(int* back);
void PrintOrdExit(int* next);
void n_outrfs(void);
int pset_nsize_addr(float* block, float* a1, float* a2, float* a3, int flag);
// The plot status for the drawing to come: the scale it arrives with and
// the module to go back to when the output cannot begin (the kind is kept
// for the callers).
int pre_plotter(float scale, int module, int kind);
// 1 when the output can begin (there is a drawing), else 0.
int out_set_beg(int flag);
// Readies the output: 1, and the screen is left alone while it runs
// (screen mode 13); 0 without a placed drawing.
int out_prepare(void);
// The paper on the screen: with screen set, the sheet with the drawing and
// no title block (frame 0, screen mode 12) or everything again (frame 1,
// mode 0). 1 drawn, 0 without a layout.
int m_draw_paper(int screen, int frame, int print);
void pfree_nsize_addr(void);
// Commands 12051..12062: 1 handled.
int prn_ord_actions(int id);
VX_END_C
