// The Bevel Test dialog (5206) as data and plain functions: the three
// combos, the two edits and the three grids as texts, and what each control
// and button does with them and with the data base. The screen's dialog
// copies its widgets into the form before a handler runs and back after it
// (as a dialog's data exchange does); tests drive the form alone.
#pragma once
#include <string>
#include <vector>

#include "bevelbase.h"

namespace bevform {

// Result codes the dialog ends with.
enum Code {
  kCancel = 0,
  kOk = 1,
  kCurrentGraph = 2,
  kFeedrateGraph = 3,
  kVoltageGraph = 4,
  kAngleGraph = 5,
  kKerfGraph = 6,
  kAdjustGraph = 7,
  kRunTest1 = 8,
  kRunTest2 = 9,
  kRunTest3 = 10,
  kHeightGraph = 12,
  kClosed = 100,
  kStay = -1  // the dialog stays open
};

// Control ids.
enum Control {
  kMaterialCombo = 12471,
  kThicknessCombo = 12472,
  kMachineCombo = 12473,
  kActualEdit = 12474,
  kToleranceEdit = 12475,
  kParamGrid = 12476,
  kAngleGrid = 12477,
  kKerfGrid = 12478,
  kRestart = 12479,
  kResetCurrent = 12480,
  kResetFeedrate = 12481,
  kResetVoltage = 12482,
  kResetAngle = 12483,
  kResetKerf = 12484,
  kResetAdjust = 12485,
  kResetHeight = 12486,
  kRunTest1Button = 12487,
  kRunTest2Button = 12488,
  kRunTest3Button = 12489,
  kCurrentGraphButton = 12490,
  kFeedrateGraphButton = 12491,
  kVoltageGraphButton = 12492,
  kHeightGraphButton = 12493,
  kAngleGraphButton = 12494,
  kKerfGraphButton = 12495,
  kAdjustGraphButton = 12496
};

// Cell colours of the angle error.
constexpr unsigned kGreen = 0x00FF00;
constexpr unsigned kLightRed = 0xFF8C64;

// A grid of texts: row 0 and column 0 are the headers.
struct Grid {
  int rows = 0, cols = 0;
  std::vector<std::u16string> text;
  std::vector<unsigned> colour;  // 0xRRGGBB, 0xFFFFFFFF none
  void resize(int r, int c);
  std::u16string& at(int r, int c) { return text[size_t(r * cols + c)]; }
  const std::u16string& at(int r, int c) const { return text[size_t(r * cols + c)]; }
  unsigned& bk(int r, int c) { return colour[size_t(r * cols + c)]; }
  bool in(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols; }
};

// A combo: its entries and the chosen one (-1 none).
struct Combo {
  std::vector<std::u16string> entries;
  int sel = -1;
  std::u16string text() const { return sel >= 0 && sel < int(entries.size()) ? entries[size_t(sel)] : u""; }
};

struct Form {
  Combo material, thickness, machine;
  std::u16string actual, tolerance;
  Grid param, angle, kerf;
};

// Unit values of the dialog (millimetres or inches by prefkit's unit flag).
struct Units {
  double factor = 1;        // millimetres to display units
  double offset = 0;        // added to a length before it is shown
  const char* format = "%10.3f";
  float test_width = 101.6004f;  // nominal width of the test strips
};
Units units();
// The tolerance value of the angle checks (1.0 until set).
float& tolerance_value();

// ---------------------------------------------------------------- dialog steps
// The combos' entries from the user's lists (the screen fills its combo
// boxes with widgetkit's Fill* and copies them in instead).
void fill_lists(Form& f);
// Opening: data base and current set, grids laid out, fill_dialog, run-test
// mode 0, the angle checks. Expects the lists filled.
void init_dialog(Form& f);
// Loads the current set into the controls.
void fill_dialog(Form& f);
// The angle error of one group (s, m1, m2 in display units, t millimetres).
double angle_error(double s, double m1, double m2, double t_mm);
// Computes the error cell of the group of (row, col) of the angle or kerf grid.
void check_angle_cell(Grid& g, int row, int col);
// check_angle_cell over rows 1 and 5 of every data column of both grids.
void check_angle_grids(Form& f);
// A typed number's text with everything but its digits, one sign and one
// decimal point removed; ',', '.' and U+3002 are decimal points (the kept
// one becomes '.').
std::u16string filter_number(std::u16string_view text);
// The filtered text scanned as a number (0 when it holds none).
double scan_number(std::u16string_view text);
void apply_actual_thickness(Form& f);
void apply_tolerance(Form& f);
// A combo's choice changed: kind 0 material, 1 thickness, 2 machine.
void change_set(Form& f, int kind);
// 0 valid, -1 invalid (warnings 100598, 100599, 100600 said why).
int validate_dialog(Form& f);
// Reads the grids back into the current record.
void read_param_grid(const Form& f);
void read_test_grids(const Form& f);
// Stores and writes as the dialog ends with code; answers the code.
int close_with_save(Form& f, int code);
// Cancel: kCancel when both questions were answered yes (the file is
// restored from its backup), else kStay.
int cancel_dialog(Form& f);
// An edit of a grid cell ended (the cell holds the typed text).
void grid_cell_edited(Form& f, int grid, int row, int col);
// A button (control id, or 1 OK): the code to end with, or kStay.
int press(Form& f, int control);
// The form's grid of a control id (null for another id).
Grid* grid_of(Form& f, int control);

// The entry to select for a text: the entry equal to it (blanks at the ends
// ignored), else the first that begins with it; -1 when none.
int find_entry(const std::vector<std::u16string>& entries, std::u16string_view text);

}  // namespace bevform
