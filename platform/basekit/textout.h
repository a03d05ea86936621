// Output of listings: a text file created for writing and written whole
// (open_new), and memory text files that keep a listing's lines for the
// screen while it is written.
#pragma once
#include "basekit.h"

VX_BEGIN_C

// ---------------------------------------------------------------- files written whole
// A text file created for writing. What is written is kept in memory;
// close_new writes it whole through bk::write_whole_file: a temporary file
// ("<path>_TEMP") takes the final name only when every byte was written, so
// a failed write leaves no partial file and the old file as it was.
typedef struct BkNewFile BkNewFile;

// Creates name (a plain file name, no folder part) in the folder of the given
// index. plain 1: UTF-8; 0: UTF-16LE with a byte-order mark. Whether the
// folder takes the file is checked at once (its temporary file is created
// and removed again): null when it does not (folder missing, a file or
// read-only; the name a folder or not a plain name).
BkNewFile* open_new(const wchar16* name, int folder, int plain);
// Keeps text as it stands (the caller supplies "\r\n"). 1 kept, 0 no file.
int new_write(BkNewFile* file, const wchar16* text);
// The file's full path (valid until it is closed); "" for no file.
const wchar16* new_path(const BkNewFile* file);
// Writes the file and frees the handle: 0 written, -1 not written (nothing
// of it on disk; an old file of the name stays).
int close_new(BkNewFile* file);
// Frees the handle without writing anything.
void drop_new(BkNewFile* file);

// ---------------------------------------------------------------- memory text files
// Lines of a listing kept in memory under a name (the screen shows them
// while the same lines go to the listing's file). A line holds at most the
// file's width in characters (UTF-16 units; a tab counts one): a longer line
// is cut to the width, never wrapped, so that a listing's columns stay where
// they were laid out. Line breaks inside a line become blanks (a line stays
// one line). At most kMemTextMaxLines lines are kept.
typedef struct BkMemText BkMemText;
enum { kMemTextMaxWidth = 4096, kMemTextMaxLines = 1000000, kMemTextMaxName = 64 };

// A new, empty memory file of the name with lines of width characters.
// Null when the name is already open (two writers would mix their lines),
// longer than kMemTextMaxName, the width is outside 1..kMemTextMaxWidth, or
// memory runs out. A null or empty name gives a private file that mem_find
// never finds.
BkMemText* mem_open(const wchar16* name, int width);
// The open memory file of a name; null when none is open.
BkMemText* mem_find(const wchar16* name);
// Adds one line. 1 added; 0 no file or the file is full.
int mem_add_line(BkMemText* mem, const wchar16* text);
int mem_line_count(const BkMemText* mem);
int mem_width(const BkMemText* mem);
// Copies line i (from 0) into buf of cap units (cut to fit, ended by 0);
// answers the line's length, -1 when there is no such line.
int mem_get_line(const BkMemText* mem, int i, wchar16* buf, int cap);
// Frees the file; its name can be opened again.
void mem_close(BkMemText* mem);

VX_END_C

#ifdef __cplusplus
#include <string>
#include <vector>

namespace bk {
// The lines of a memory file (none for no file).
std::vector<std::u16string> mem_lines(const BkMemText* mem);
// A line as a memory file of the width keeps it: line breaks made blanks,
// cut to the width.
std::u16string mem_line(std::u16string_view text, int width);
}  // namespace bk
#endif
