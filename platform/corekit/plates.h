// The plates and remnants library: the shop's stock. One list is in memory at
// a time, either the plates (kind 0, "PLATE.VXO" in the Plates folder) or the
// remnants (kind 1, "REMNAN.VXO" in the Remnants folder). Entries are counted
// from 0; a plate is a rectangle, a remnant also has an outline (closed float
// pairs, arcs as FLARC groups).
//
// Library file (UTF-16LE with a byte-order mark, or plain text when plain
// files are chosen), one value per line:
//   "VEXO5 PLATES" <tab> version, kind, entry count,
//   per entry: name, material, "thickness quantity xsize ysize", order name,
//              three location lines, outline record (basekit's contour record),
//              from version 2: the count of further contours, then their records
//   "END"
// Version 1 files (no further contours) are still read.
// A damaged, truncated or newer file is refused and the list in memory stays
// as it was; writes go through a temporary file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "inforecord.h"
#include "vexo_types.h"

constexpr int PLATE_FILE_VERSION = 2;

// One entry of the library.
struct PlateEntry {
  std::u16string name, material, order;
  float thickness = 0, xsize = 0, ysize = 0;
  int quantity = 0;
  std::u16string loc[3];
  std::vector<RealPoint> outline;  // remnants; empty for plates
  // A remnant's further contours: closed holes in its steel (cut-outs of the
  // parts it was left around, burnt spots) where no part may be placed.
  // Each lies inside the outline and runs clockwise; the outline runs
  // counter-clockwise.
  std::vector<std::vector<RealPoint>> inner;
  bool operator==(const PlateEntry& o) const;
};

namespace plates {
// The list in memory (empty when none).
const std::vector<PlateEntry>& entries();
// Reads / writes a library file at a full path; read answers 0 read,
// 1 refused, -1 does not open.
int read_file(std::u16string_view path, int& kind, std::vector<PlateEntry>& out);
bool write_file(std::u16string_view path, int kind, const std::vector<PlateEntry>& list);
// Full path of the library file of a kind.
std::u16string library_path(int kind);
// Puts a list of a kind (0, 1) into memory in place of the one held, as a
// command that read the other list for a while gives the held one back;
// false for a bad kind.
bool set_list(int kind, std::vector<PlateEntry> list);
// The outline an order's plate takes from an entry: the plate's rectangle,
// or the remnant's outline with each further contour joined to it by a cut
// of no width (from the outline's last point to the contour's first and
// back), so that the holes lie outside the one outline the nesting knows.
std::vector<RealPoint> nest_outline(const PlateEntry& e);
// The rings an outline from nest_outline is made of, given back: the
// outline and each further contour as closed point lists (arcs kept as
// their records), the joining cuts left out. Wherever the outline comes
// back to a point it passed, the loop in between is a ring; loops without
// area and without an arc (the joins, there and back) are dropped. An
// outline without joins is one ring.
std::vector<std::vector<RealPoint>> outline_rings(const RealPoint* pts, int n);
// Adds a remnant with further contours (see add_plata); 1 added.
int add_remnant(const wchar16* name, const wchar16* material, float thickness, int quantity,
                std::vector<RealPoint> outline, std::vector<std::vector<RealPoint>> inner, const wchar16* order,
                const std::u16string loc[3]);
}  // namespace plates

// The outline of remnant n as the geometry module draws it: one polyline
// after another, each preceded by the pair (its number of pairs, 0); the
// outline first, then the further contours. *pairs gets an array from
// utl_malloc (the caller frees it), *npairs its number of pairs; work is kept
// for the callers. 0 done, -1 for no such entry (*pairs null, *npairs 0).
int n_getrem(int n, float** pairs, int* npairs, void* work);
// The limits of entry n's outline (arcs by their points). mode is kept for
// the callers. 0 done, -1 for no such entry.
int get_platelim(int n, float* xmin, float* ymin, float* xmax, float* ymax, int mode);

// Reads the plates (kind 0) or remnants (kind 1) into memory; error 0 when
// read (a missing library is an empty one), 1 damaged, 2 bad kind. The list
// held stays when the read fails. Answers error.
int repltrem(int module, int kind, int* error);
// Writes the list in memory (it must be of that kind); 0 written.
int wrpltrem(int kind, int mode);
void plate_free(void);
// Nonzero while a list is in memory.
int plt_is_plate(void);
// Kind of the list in memory: 0 plates, 1 remnants, -1 none.
int inq_plt_kodlib(void);
// The filter of getFilterPlates: material ("" or "*" any; case ignored) and
// thickness (<= 0 or >= 9999 any; within 0.001).
void setPlateFilter(const wchar16* material, float thickness);
// Numbers of the entries of the list that pass the filter, as an array from
// utl_malloc (freed by the caller; null when none). Answers the count; 0 when
// the list in memory is not of that kind.
int getFilterPlates(int kind, int** numbers);
// Entry look-ups (n from 0); texts into buf of cap elements, "" / 0 outside.
int inq_plat_name(int n, wchar16* buf, int cap);
int inq_plat_material(int n, wchar16* buf, int cap);
int inq_plat_order(int n, wchar16* buf, int cap);
float inq_plat_xsize(int n);
float inq_plat_ysize(int n);
float inq_plat_thickness(int n);
int inq_plat_quantity(int n);
int get_plt_loc(int n, int k, wchar16* buf, int cap);
int set_plt_loc(int n, int k, const wchar16* text);
// Entry of that whole name (case ignored), negative when unknown.
int get_plt_number_by_name(const wchar16* name);
int change_plate_quantity(int n, int quantity);
// Nonzero when deleted.
int delete_plate(int n);
// Adds a plate (rectangle xsize x ysize) or a remnant (outline of npairs
// float pairs; its box gives the sizes) to the list in memory, which must be
// of that kind. Nonzero when added; 0 for an empty or known name, a list of
// the other kind, or a bad outline.
int add_plata(int module, int kind, const wchar16* name, const wchar16* material, float thickness, int quantity,
              float xsize, float ysize, int, const wchar16* order);
int add_plata(int module, int kind, const wchar16* name, const wchar16* material, float thickness, int quantity,
              const float* outline, int npairs, const wchar16* order);
// The outline of entry n as a buffer from utl_malloc: point count, 0, then
// the pairs (a plate's rectangle closed in 5 points). kind: 1 rectangle,
// 0 outline. Null for an unknown entry.
float* n_getrem(int n, int* kind);
// 1 when the library file of the list in memory cannot be written; its path
// into path (cap elements) when given.
int get_plate_readonly(wchar16* path, int cap);

// The library's summary: the names of the plates and of the remnants. The
// list in memory gives its own names; the other list is read from its file
// (the list in memory stays as it is; a missing file is an empty list).
// With them the information record of the Info folder (inforecord.h): its
// input-request word and its fields.
struct KrnInfoStruct {
  std::vector<std::u16string> plates, remnants;
  int input_request = 0;
  std::vector<KrnInfoField> fields;
};
// Null when the other list's file is damaged (a message says so).
const KrnInfoStruct* getInfoStruct(void);
// Entry n of the list in memory, which must hold plates (n_get_plate_pars) or
// remnants (n_get_remnant_pars): name, material and order into buffers of
// 65 units, thickness (mm), number in the library and sizes; any out may be
// null. 0 found, -1 no such entry or a list of the other kind.
int n_get_plate_pars(int n, wchar16* name, wchar16* material, float* thickness, int* quantity, float* xsize,
                     float* ysize, wchar16* order);
int n_get_remnant_pars(int n, wchar16* name, wchar16* material, float* thickness, int* quantity, float* xsize,
                       float* ysize, wchar16* order);

// Draws entry n of the list in memory (kind must be the list's kind) into the
// drawing view: its outline in colour `color`. With fit 1 the view is fitted
// to it (a twentieth free on every side) and the window shown is answered in
// screen (xmin, ymin, xmax, ymax); with fit 0 screen gives the window to
// show. 1 drawn, 0 for an unknown entry or a list of the other kind.
int drorem(int module, int kind, int n, int color, int fit, float screen[4]);
// getFilterPlates with the filter it used: its material into material (65
// units; "*" any) and its thickness (mm; 0 any) into thickness.
int getFilterPlates1(int kind, int** numbers, wchar16* material, float* thickness);
// Writes the list file of the entries numbers[0..count-1] of the list in
// memory: a heading (plates or remnants, the filter's material and
// thickness) and per entry name, size, quantity, material, thickness, order
// and the three locations, in the user's unit. selected (by entry number,
// may be null: all) leaves out the entries whose flag is 0. file is a name in
// folder (a full path when folder is null or empty). The file is written
// through a temporary file. *lines gets the number of entry rows and
// *length the length of the full path (for G_PRFILE). mode (0 display,
// 1 print, 2 file) is kept for the callers. 0 written, -1 not.
int pltrem_prt(const int* numbers, int count, float thickness, const wchar16* material, const wchar16* file,
               const wchar16* folder, int* length, int mode, int* lines, const int* selected);
