// Pieces of the geometry store shared between its own source files (and the
// curve operations built on it). Not part of the flat interface.
#pragma once
#include <string>

#include "shapestore.h"

// Appends one item to the current geometry: records an undo entry when undo
// is 0 or more, stores kind, code and pen (payload zeroed), raises the change
// flag and answers the new index. A failed growth of the item array shows
// "realloc for Geomet.items(%d) failed" and ends the program.
VX_EXTERN_C int append_geo_item(int kind, int code, int pen, int undo);

namespace ss {

// Largest count of items, pairs or symbols that a file may announce.
constexpr long kMaxFileCount = VX_MAX_FILE_COUNT;

// The current geometry (its item array may hold spare capacity behind count).
GEOMETRY& cur();
void changed();              // raises the change flag
// To be called after the current geometry's item array was replaced or
// reallocated other than by the appender (its spare capacity is then unknown).
void items_replaced();
// Records an undo entry for the 1-based item number with the increment.
int record_undo(int item_number, int increment);
// The undo journal; copy_geo_nodel saves it beside and brings it back.
void save_undo_copy();    // the saved copy becomes a copy of the journal
void restore_undo_copy(); // the journal becomes the saved copy, which is then empty

// Line and arc minima from the user settings, read on every call.
float line_min();
float arc_min();
// Code-to-pen table of the point, line, arc and polyline creators.
int pen_of_code(int code);
bool valid_index(int i);


// A new string buffer of len + 1 units holding text cut to len units and a
// new block of four reals; false (and nothing allocated) when memory fails.
bool make_text(GEOITEM& it, const wchar16* text, int len, const float reals[4], const char* tag_str,
               const char* tag_reals);

}  // namespace ss
