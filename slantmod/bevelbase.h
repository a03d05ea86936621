// The bevel parameter data base: for every set of material, thickness and
// machine, the parameters a bevel cut needs over the bevel angle (-45 .. 45
// degrees): four curves, two tables of test cuts and seven edited splines.
// One data base holds a base per unit system (0 inches, 1 millimetres: the
// index is prefkit's unit flag); it lives in "BEVEL.VXO" of the Post folder
// with its backup "BEVEL.VXB". One current record is what the dialog and the
// graphs work on. Thicknesses are millimetres throughout. No screen here.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "vexo_types.h"

// ---------------------------------------------------------------- records
// Most values a curve, and a table, can hold.
#define BEV_CURVE_MAX 16
#define BEV_TABLE_MAX 90
// Most points a stored spline may hold in the file (the graphs store 7 or 19).
#define BEV_LIST_MAX 1000
// The file's version.
#define BEV_FILE_VERSION 20021231L

// Curves (every 15 degrees: 7 values) and point lists, by index.
enum BevCurve { BEV_CURRENT = 0, BEV_FEEDRATE = 1, BEV_VOLTAGE = 2, BEV_HEIGHT = 3 };
enum BevList {
  BEV_LIST_CURRENT = 0,
  BEV_LIST_FEEDRATE = 1,
  BEV_LIST_VOLTAGE = 2,
  BEV_LIST_HEIGHT = 3,
  BEV_LIST_ANGLE = 4,
  BEV_LIST_KERF = 5,
  BEV_LIST_ADJUST = 6
};

struct BevCurveValues {
  int32_t count = 7;
  float v[BEV_CURVE_MAX] = {};
};

// Rows x columns values, row by row. Row r belongs to the angle 5 r degrees;
// columns 0-3 are the positive side (set angle, first and second
// measurement, angle error), 4-7 the negative side; the kerf table's column
// 8 serves the Adjust graph.
struct BevTable {
  int32_t rows = 10, cols = 8;
  float v[BEV_TABLE_MAX] = {};
  float at(int r, int c) const { return r >= 0 && c >= 0 && c < cols && r * cols + c < BEV_TABLE_MAX ? v[r * cols + c] : 0.f; }
  void set(int r, int c, float x) {
    if (r >= 0 && c >= 0 && c < cols && r * cols + c < BEV_TABLE_MAX) v[r * cols + c] = x;
  }
};

// An edited spline: its points (angle, value) and the graph's angle scale
// when it was stored. No points: an empty list.
struct BevPointList {
  std::vector<RealPoint> pts;
  float xscale = 1.0f;
  int count() const { return int(pts.size()); }
};

struct BevelParams {
  float tolerance_angle = 1.0f;
  float actual_thickness = 0.0f;
  BevCurveValues curve[4];
  BevTable angle, kerf;
  BevPointList list[7];
  BevelParams() { kerf.cols = 9; }
};

// One line of the set table: indices into the base's lists and pool.
struct BevelSet {
  int32_t material = 0;
  int32_t machine = 0;
  float thickness = 0;
  int32_t pool = 0;
};

struct BevelBase {
  // The set that was current when the base was last written.
  std::u16string header_material, header_machine;
  float header_thickness = 0;
  std::vector<std::u16string> materials, machines;
  std::vector<BevelSet> sets;
  std::vector<BevelParams> pool;
  int32_t spare_count = 0;  // read from the file, never used
};

struct BevelDataBase {
  BevelBase base[2];  // 0 inches, 1 millimetres
};

// The graph font of the file.
struct BevGraphFont {
  std::u16string face = u"Arial";
  int height = 0, weight = 900, italic = 0, charset = 0, pitch_family = 2;
};

namespace bev {

// The name that stands for no material or no machine.
inline constexpr char16_t kUnsetName[] = u"\x7f";
// Names keep at most this many characters.
inline constexpr int kNameLen = 32;

// Module state of the data base and the current record.
struct State {
  std::unique_ptr<BevelDataBase> db;  // absent until read
  int base = 1;                       // the current base's index
  bool has_base = false;
  std::u16string material, machine;   // the current set
  float thickness = 0;
  BevelParams record;                 // the current record
  int pool_index = -1;                // -1: not bound to a pool entry
  float work_thickness = 0;           // actual thickness of the angle checks
  int matched[2] = {-1, -1};          // pool index of each base's header set
  BevGraphFont font;
  // The file was refused as damaged (a copy of it was kept).
  bool refused = false;
};
State& st();
// Back to the state of a new run (tests and the module reset).
void reset_state();

// The current base (null when none is current).
BevelBase* current_base();
// A name as the data base keeps it: blanks and control characters at the
// ends cut, at most kNameLen characters.
std::u16string normal_name(std::u16string_view name);
// The unit flag in force as a base index (millimetres unless inches).
int unit_base();
// The current set names a material, a machine (neither empty nor the unset
// name) and a thickness above 0.
bool set_complete();

}  // namespace bev

// ---------------------------------------------------------------- operations
// Reads "BEVEL.VXO" of the Post folder unless the data base is loaded; 0.
int read_bevel_data_base();
// Makes the base of the unit flag current and takes its header set as the
// current set (when the data base is loaded).
void select_unit_base();
// The current record to its defaults (curves of seven zeros, tables 10 x 8
// and 10 x 9 of zeros, tolerance 1, actual thickness the current one, point
// lists emptied with their scales kept).
void reset_bevel_params();
// Pool entry index of the current base into the current record (-1 or no
// base: reset_bevel_params).
void load_pool_entry(int index);
// A record into pool entry index of the current base.
void store_pool_entry(int index, const BevelParams* record);
// Appends a pool entry; its index, -1 without a current base.
int new_pool_entry();
// Indices in the current base's lists, case ignored; -1 when absent.
int find_material(const wchar16* name);
int find_machine(const wchar16* name);
// The pool index of the first set of these indices and a thickness within
// 0.001 mm (millimetres) or 0.0001 mm (inches); -1 when none.
int find_set(int material_index, float thickness, int machine_index);
// True when a curve or table holds a value of size 0.0001 or more.
bool params_have_values(const BevelParams* record);
// Stores a record under its set in the current base, appending names, a
// pool entry and a set as needed. 0 stored, -1 not (no base, no room).
int store_params(const wchar16* material, float thickness, const wchar16* machine, const BevelParams* record);
// The current set's names (kNameLen + 1 units each) and thickness.
void current_set_names(wchar16* material_out, wchar16* machine_out, float* thickness_out);

// Backup "BEVEL.VXB": restored into "BEVEL.VXO" (0 restored, -1 no backup or
// the copy failed: the file stays as it was), and refreshed from it (0, -1).
int bev_restore_backup();
int bev_refresh_backup();

// The file's text as the writer makes it (tests and the fuzz seeds); empty
// without a data base.
std::u16string bev_file_text();
// Reads a data base from a file path (the reader of read_bevel_data_base):
// 0 read, 1 no such file, -1 refused as damaged (message shown).
int bev_read_file(const std::u16string& path);
