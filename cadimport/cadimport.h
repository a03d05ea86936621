// cadimport: the IGES reader (and writer). get_igs_names / get_igs_list open an IGES file,
// read its Start, Global and Directory sections and list what can be
// imported from it: its drawings, then its views, then its levels.
// read_igss / n_read_igs_part convert one of those items into items of the
// current geometry (one undo step per read); free_IGS_list ends the import.
//
// One file at a time: the file read by get_igs_names stays in memory until
// free_IGS_list (or the next get_igs_names) releases it.
#pragma once
#include <stdint.h>

#include "vexo_types.h"

// Longest item name kept, in UTF-16 units; every name entry is terminated and
// so takes IGS_NAME_LEN + 1 units.
#define IGS_NAME_LEN 64
#define IGS_NAME_UNITS (IGS_NAME_LEN + 1)

// One item to convert: its 0-based index in the order drawings, views, levels,
// the numbers of drawings, views and levels, and the name buffer that a
// drawing's read fills in.
typedef struct IGS_PART {
  int32_t index;
  int32_t ndrawings;
  int32_t nviews;
  int32_t nlevels;
  wchar16 name[IGS_NAME_UNITS];
} IGS_PART;

VX_BEGIN_C

// Opens and reads the IGES file at path (a terminated path of any length;
// trailing blanks are dropped) and builds its item lists. Answers 0 with the
// counts, -1 when the file does not open, is damaged or holds no item, -2 for
// an entity whose level reference is unusable.
int get_igs_names(const wchar16* path, int* total, int* drawings, int* views, int* levels);

// As get_igs_names; *list receives an array (utl_malloc, the caller frees it
// with utl_free) of one terminated name of IGS_NAME_UNITS units per item.
// Answers the number of items, 0 when the file cannot be read or holds none
// (then *list is null).
int get_igs_list(const wchar16* path, wchar16** list);

// Releases the file and every list; safe when nothing is open.
void free_IGS_list(void);

// Converts item `index` of the open file into the current geometry. *result
// receives n_read_igs_part's answer, or -1 for an index beyond the items. A
// drawing's name becomes general name 3.
void read_igss(void* unused, int index, int* result);

// 0 on success; -1 a drawing or view not found or a note's integer field
// unreadable, -2 a note's real field, -3 a note without text, -5 a composite
// curve without constituents, -100 out of memory, 1 a view that could not be
// read. An index beyond all items converts nothing and answers 0.
int n_read_igs_part(IGS_PART* item);

// Writes the current drawing's points (116), lines (110) and arcs (100), a
// polyline as its lines and arcs, in millimetres, as the IGES file at path
// (through a temporary file that takes the name when every byte is
// written). *left_out, when given, counts the live items of other kinds
// (texts, symbols, paths), which are not written. Answers the entities
// written (0: nothing to write, no file made), -1 when the file could not be
// written. The core's Export reaches it (krn_set_cad_export).
int write_igs(const wchar16* path, int* left_out);

// 1: the reader registered itself with the core's CAD import
// (krn_set_cad_import) when its library loaded.
int cadimport_registered(void);

VX_END_C
