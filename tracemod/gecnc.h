// The geocut module's NC file target and its NC commands (see gecnc.cpp).
#pragma once
#include <string>

#include "corekit.h"

namespace gec {

// The NC file name holds at most 63 units (and the extension).
constexpr size_t kNcNameMax = 64;

// Where Create NC File writes: dest 1 a folder, 2 the removable-media
// folder, 3 the NC folder and then the serial line. Kept between openings.
struct NcTarget {
  int dest = 1;
  std::u16string folder, disk, file;
};
NcTarget& nc_target();
// The dialogs' reset: the next opening starts afresh.
void nc_target_reset();
// The dialog opens: folder from the post's NC folder, the file name from
// the geocut box with the post's NC extension, the removable-media folder.
void nc_target_open();
// Leaving a folder field: blanks and a trailing '/' removed; an empty text
// keeps current.
std::u16string nc_folder_field(const std::u16string& typed, const std::u16string& current);
// Leaving the file name field: leading blanks removed, an empty text keeps
// current, cut to 63 units.
std::u16string nc_file_field(const std::u16string& typed, const std::u16string& current);
// OK: false (the dialog stays) when the chosen destination has no folder;
// else the target is taken (the file name with the post's extension) and the
// device code set.
bool nc_target_ok(int dest, const std::u16string& folder, const std::u16string& disk, const std::u16string& file);
void nc_target_cancel();
// The folder and the file with one '/' between them ("" when either is missing).
std::u16string nc_output_path();

// Create NC File (10438) and Display ASCII (10440): 1 when the NC program
// was written (and shown).
int create_nc_command();
int display_ascii_command();

// Messages of the file commands naming the file.
void say_not_written(const std::u16string& name);
void say_bad_name(const std::u16string& name);

// The Create NC File dialog (5182) from the target kept: 1 OK (the target
// taken), 0 cancelled or refused.
int nc_file_dialog(KrnNcTarget& t);

}  // namespace gec
