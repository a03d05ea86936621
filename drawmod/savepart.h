// The part save state: the data of the next Save Part, kept for the whole
// run between the Save Part dialog, Retrieve Part, the bevel command and the
// module object; and the runner of the Save Part dialog.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "records.h"
#include "vexo_types.h"

// How open chains are saved: 0 shown and refused, 1 as marks, 2 as cuts.
enum OpenPolygonMode { OPEN_INDICATE = 0, OPEN_MARK = 1, OPEN_CUT = 2 };

// A thickness of 9999 or more means none; 0 means any.
constexpr double kThicknessNone = 9999.0;

struct SavePartState {
  std::u16string name, material;
  double thickness = kThicknessNone;
  int thickness_fixed = 0;
  int thickness_editable = 1;
  int grain = 0;
  int quantity = 1;
  unsigned due_date = 0;
  std::u16string assembly, drawing_number, id_number;
  std::vector<std::unique_ptr<VexoAttribute>> attrs;  // slots 0..5
  int open_mode = OPEN_INDICATE;
  int reduce = 0;
  int list_index = -1;
  int initialised = 0;
  // Per row of the dialog's part list: the part's thickness and model index.
  std::vector<float> list_values;
  std::vector<int> list_indices;
};

// The record the module object's appFunction hands over.
struct SavePartRecord {
  std::u16string name, material;
  float thickness = 0;
  int grain = 0, quantity = 1, open_mode = 0, reduce = 0;
  std::vector<VexoAttribute> attrs;
};

// The record Retrieve Part hands over.
struct RetrievedPartRecord {
  std::u16string name, material, assembly, id_number, drawing_number;
  float thickness = 0;
  int grain = 0;
  unsigned due_date = 0;
  int quantity = 1;
};

namespace drawmod {

SavePartState& save_state();

void set_save_part_data(const SavePartRecord& r);
void load_save_part_data(const RetrievedPartRecord& r);
void reset_save_part_data();
// The dialog's data reset.
void reset_save_part_dialog_data();
void set_save_part_thickness(float t);
void set_save_part_thickness_editable(int v);
// At most 64 units of the part name, terminated (buffer of 65).
void copy_save_part_name(wchar16* buffer);
// The six part attributes from the user's defaults (slot 1 the date in the
// user's date format, the others "*").
void fill_default_attributes(std::vector<std::unique_ptr<VexoAttribute>>& attrs);

// A name or material that may go into the model file: no line break, tab or
// other control character. Texts that are not are refused with message 1984.
bool plain_text(std::u16string_view s);
// A typed thickness: "*" or "" any (0), the text of message 49 none (9999),
// else a number of 0 or more in the display unit (turned into millimetres).
// false for anything else (the caller says so with message 99886).
bool read_thickness(std::u16string_view text, double factor, double addend, double* mm);
// A typed quantity: a whole number from 1 up.
bool read_quantity(std::u16string_view text, int* quantity);
// Shows a thickness: 0 "*", 9999 or more (or below 0) the text of message
// 49, else mm × factor + addend in the format, trailing zeros cut.
std::u16string thickness_text(double mm, double factor, double addend, const char* format);
// The display unit: factor, addend and number format of the Save Part
// dialog (millimetres: 1, 0, "%10.3f"; inches: 0.039369926, 1e-6, "%10.4f").
void display_unit(double* factor, double* addend, const char** format);

// The Save Part dialog: the screen installs its runner when it loads; tests
// install their own. Without one the dialog cannot run and Save answers 2.
// The runner answers 1 (Save) or 2 (Cancel).
using SavePartRunner = int (*)();
void set_save_part_runner(SavePartRunner runner);
int run_save_part_dialog();

// The dialogs the module shows once each for the capture of dialog texts
// (appDlgs): the screen registers one runner per dialog.
using DialogRunner = int (*)();
void add_text_capture_dialog(int id, DialogRunner runner);
int run_text_capture_dialogs();

}  // namespace drawmod
