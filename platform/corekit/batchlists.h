// The batch lists of the automatic order module: on the left the candidates
// (parts of the models, or plates and remnants of the library), on the right
// the selection a run will use (part entries and plate entries), the groups
// that the selection falls into, and the batch settings with their files.
//
// List kinds (the module's words): 1 left parts, 2 right parts, 3 right
// plates, 4 left plates. Entries are counted from 0.
//
// Settings files, in the Orders folder: "AUTORD.VXO" (the last list worked
// on) and one state file per named list, "Autord_<list>.vxo". Both hold the
// settings record and the selection, as text of one value per line (UTF-16LE
// with a byte-order mark, or plain text when plain files are chosen):
//   "VEXO5 AUTORD" <tab> version
//   list name, order base name, post name, machine name, material text,
//   thickness text (one line each)
//   "post thickness listmode word0 word1 show run remnants printouts view
//    runorsingle heads kind utilisation distance report parts plates verify"
//   "PARTS" <blank> count, per entry 4 text lines (name, model, material,
//   configuration) and one line of numbers (see BatchEntry; the last one,
//   the copies nested, may be missing in older files and then reads 0), "PLATES"
//   <blank> count and its entries the same way, "END".
// A damaged, truncated or newer file is refused whole; files are written
// through a temporary file. List names are plain file names: letters,
// digits, blank, '-' and '_', at most 64 characters.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "vexo_types.h"

constexpr int AUTORD_FILE_VERSION = 1;
// Entries of one list at most (a file holding more is refused).
constexpr int AO_MAX_ENTRIES = 10000;

enum AoListKind { AO_LEFT_PARTS = 1, AO_RIGHT_PARTS = 2, AO_RIGHT_PLATES = 3, AO_LEFT_PLATES = 4 };

// One part or plate entry of a batch list.
struct BatchEntry {
  std::u16string name;      // at most 64 characters
  std::u16string model;     // parts: the model; plates: "PLATE", "REMNANT" or "" (defined by size)
  std::u16string material;
  std::u16string config;    // the configuration the model belongs to ("" the current one)
  float thickness = 0;      // millimetres; 0 any
  int library = 0;          // plates: 0 the plate library, 1 the remnants
  int quantity = 0;         // batch quantity
  int priority = 0;         // parts: 0..5 (the low byte is read)
  int index = -1;           // parts: in the model; plates: in the library, < 0 defined by size
  float width = 0, height = 0;  // plates: size in millimetres
  int model_quantity = 0;   // parts: the quantity in the model; plates: the number in stock
  float matrix[4] = {1, 0, 0, 1};  // remnants: the orientation chosen when added
  int nested = 0;           // parts: the copies placed by the last run the user accepted
  bool operator==(const BatchEntry& o) const;
};

// The batch settings record (the module keeps one, corekit stores it).
struct AutordSettings {
  std::u16string file;            // the settings file's own name
  std::u16string list, base, post, machine;
  std::u16string material;        // the material text (message 49's text: all)
  std::u16string thickness_text;
  int post_number = 0;
  float thickness = -1;           // 0 "*", -1 all
  int list_mode = 2;              // 2 parts, 1 plates
  int words[2] = {0, 0};          // list refill flags
  int show = 0, run_mode = 1, remnants = 0, printouts = 0, view = 1, run_or_single = 1;
  int heads[4] = {1, 0, 6000, 0};  // number, kind, minimum utilisation x100, minimum distance mm
  int report = 0, parts = 0, plates = 0, verify = 0;
};

// A typed list name that may name a state file: 1 yes, 0 no.
int ao_list_name_ok(const wchar16* name);
// Where a list's state file is kept ("" for a name that may not be one).
std::u16string ao_state_path(std::u16string_view list);
// The file path of "AUTORD.VXO".
std::u16string ao_general_path();

namespace ao {
// Reads a settings file at a full path: 0 read, 1 refused (damaged or
// newer), -1 does not open. The outputs change only when it was read.
int read_file(std::u16string_view path, AutordSettings& s, std::vector<BatchEntry>& parts,
              std::vector<BatchEntry>& plates);
bool write_file(std::u16string_view path, const AutordSettings& s, const std::vector<BatchEntry>& parts,
                const std::vector<BatchEntry>& plates);
// The lists of a kind (1 to 4); null for another kind.
std::vector<BatchEntry>* list(int kind);
// The rows of the side panes' requests: 1 left parts (name, material,
// thickness, quantity in the model, model), 2 right parts (name, quantity,
// nested, model, configuration), 3 right plates (name, size, quantity,
// material, library), 4 left plates (name, size, stock, material,
// thickness). Empty for another request.
std::vector<std::vector<std::u16string>> pane_rows(int request);
// The candidates of the left part list, filled by the module that knows the
// models (the hook of FillAOLists(12)).
using PartSource = void (*)(std::vector<BatchEntry>& out);
void set_part_source(PartSource f);
// The contours of part entries for the verify view, filled by the module
// that reads models: out[i] the closed contours of parts[i] (arc markers
// kept), empty when its model or part cannot be read.
using PartShapes = void (*)(const std::vector<const BatchEntry*>& parts,
                            std::vector<std::vector<std::vector<RealPoint>>>& out);
void set_part_shapes(PartShapes f);
// Writes one cell of a dialog's list (list as the dialog knows it); the
// dialogs register it, AddStringToAOList calls it.
using ListCellWriter = void (*)(void* list, int row, int col, const std::u16string& text);
void set_list_cell_writer(ListCellWriter f);
// A library outline as n_getrem gives it (the pair count in buf[0], the
// pairs from buf[2]) turned by a remnant entry's matrix: points and arc
// centres and ends turn, markers and an arc's (radius, direction) pair stay.
std::vector<RealPoint> turned_outline(const float* buf, const float matrix[4]);
}  // namespace ao

VX_BEGIN_C
// ------------------------------------------------------------ entries
// The entry of kind found by name (whole, case ignored) and, for parts, model
// and configuration (null or "" any); its index, -1 none.
int find_ao_item(int kind, const wchar16* name, const wchar16* model, const wchar16* config);
// The list that get_listitem reads; its kind.
void set_ao_list_type(int kind);
int get_ao_list_type(void);
// Entry i of that list (null outside).
const BatchEntry* get_listitem(int i);
// Adds a copy of entry to the selection (list 2 parts, 3 plates); answers
// the number of entries of that list after it (index + 1), 0 refused (no
// name, a name that is too long, a full list, or an entry already there).
int add_ao_info(const BatchEntry* entry, int list);
// Clears an entry to the values of a new one.
void new_clear_ao_item(BatchEntry* entry);
// 1 when the selection already holds that entry (parts: name, model and
// configuration; plates: name and library; a plate defined by size: name).
int check_in_rlist(const BatchEntry* entry, int list);
// Removes entry i of the selection list (2, 3) / every entry of it; 1 done.
int del_ao_itm(int i, int list);
int del_ao_itms(int list);
// Removes the entries of group g (from 0, after ao_verify); 1 done.
int del_ao_group(int g);
// Entries of the left list shown (the current list mode's kind).
int get_ao_left_num(void);
// Entries of the selection: parts and plates (either may be null); answers
// parts + plates.
int get_ao_right_num(int* parts, int* plates);
// A copy of selection entry i of list (2, 3) into out / puts entry back in
// its place; 1 done.
int get_part_ao(int list, int i, BatchEntry* out);
int set_part_ao(int list, int i, const BatchEntry* entry);
// A plate defined by size added to the plate selection; answers the count of
// plate entries after it (index + 1), 0 refused: a name that is no plain
// name of at most 64 characters, a size below 0.01 mm, a quantity below 1.
int add_def_plate(const wchar16* name, const wchar16* material, float thickness, int quantity, float width,
                  float length);
// Fills the left list with the plates (0) or remnants (1) of the library
// that pass the plate filter; answers their number (-1 the library cannot
// be read).
int lst_plates(int kind);
// Groups the selection by material and thickness (within 0.001; a plate of
// material "*" or thickness 0 goes with every group of the other value);
// answers the number of groups.
int ao_verify(void);
// The number of groups the last ao_verify found.
int get_nlists(void);
// The left list of the list mode (12 parts through the part source, 13
// plates of the last library kind listed) and the side pane (service 106).
void FillAOLists(int pane, int mode);
// The selection panes (service 106, kind 11).
void FillSelected(void);
// The list combo (bar 36): every list that has a state file, sorted.
int FillAOCutCombo(void);
// The list mode (2 parts, 1 plates) the core keeps for the module.
void setAUTOMode(int mode);
int getAUTOMode(void);
// Clears the left and right lists and the groups.
void clear_ao_lists(void);
// ------------------------------------------------------------ settings files
// Reads the settings of a file of the Orders folder ("AUTORD.VXO" or a
// list's state file; a name with a folder in it is refused) into s; its
// selection waits for fill_arrs. 0 read, 1 refused, -1 missing. A list mode
// stored as 257 is read as 1; any other value but 1 as 2.
int read_AUTORD(const wchar16* file, AutordSettings* s);
// Writes s and the selection to the list's state file (when the list is
// named) and to "AUTORD.VXO"; s->file, s->parts and s->plates are set.
// 0 written, -1 a list name that may not name a file, -2 not written (the
// old files stay; a message says which).
int save_AUTORD(const wchar16* list, AutordSettings* s);
// The selection read last becomes the selection (the groups rebuilt);
// answers the number of entries. fre_arrs clears the selection.
int fill_arrs(int report, int list_mode);
void fre_arrs(void);
// ------------------------------------------------------------ display
// Draws a plate or remnant outline (npairs float pairs, closed) in the
// drawing view in colour 1, the view fitted to it when show is 1 (a
// twentieth free); 1 drawn, 0 for fewer than 2 points or values that are
// no numbers.
int droremnew(const float* xy, int npairs, int show);
// A plate or remnant (npairs pairs, millimetres) into a dialog's preview (dc
// the painter of krn_set_preview_painter): (x, y) goes to (xoff + scale x,
// yoff - scale y), closed. 1 drawn.
int DisplayPltRem(void* dc, const float* xy, int npairs, float xoff, float yoff, float scale);
// The machine box of the batch module (bar 32): the machine chosen is
// published as set_info_mac publishes it (the module reads the box itself
// when it saves its settings).
void GetAutordMachine(int bar, int index, const wchar16* text);
// The configuration selection a module may ask for (the settings module
// registers it); answers 1 when a configuration was chosen, 0 without one.
typedef int (*KrnSelConfigDialog)(void);
void krn_set_sel_config_dialog(KrnSelConfigDialog dialog);
int GetSelConfigDlg(void);
// Puts text into cell (row, col) of a dialog's list through the registered
// cell writer; 1 written, 0 without a list or a writer.
int AddStringToAOList(void* list, int row, int col, const wchar16* text);
// The data line of a shown entry on the message line: material, model or
// library, thickness (the box's form) and size in the user's unit.
void n_down(const wchar16* material, const wchar16* model, float thickness, float width, float height);
VX_END_C

// The selection entries of group g (after ao_verify): plate and part
// indices (either out may be null); answers the number of groups, -1 for a
// group outside.
int getVerifyInds(int g, std::vector<int>* plates, std::vector<int>* parts);
// The selection's part and plate entries (either may be null).
void get_arrs(const std::vector<BatchEntry>** parts, const std::vector<BatchEntry>** plates);
// Draws group g of the selection in the drawing view (the view erased
// first): the plate entries plates side by side (a plate by size as its
// rectangle, a library plate or remnant by its outline, turned as it was
// added), under them the part entries parts in a row, drawn from their
// models' contours; each labelled with its name and batch quantity. A part
// or plate that cannot be read is left out. mode 1 fits the view to the
// drawing. Answers the number of plates and parts drawn, -1 when nothing
// could be drawn. The library held in memory is the same afterwards.
int ao_view(int g, const std::vector<int>& plates, const std::vector<int>& parts, int mode);
