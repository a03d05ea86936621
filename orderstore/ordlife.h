// The current order's file lifecycle: reading an order by name, writing it
// back when it changed, the in-use lock between workstations (prefkit's
// use_check / delete_use over a lock file beside the order file) and removing
// order files.
//
// An order named N lives in "N.ORD" of the Orders folder. Names that would
// leave that folder (a folder separator, "..", a control character) are
// refused with message 7441 by every function that turns a name into a file.
//
// Orders are local files here: the working copy of an order held on another
// computer has no meaning on this system, so the working name of an order
// file is the file itself and nothing is copied back or removed for it.
#pragma once
#include <string_view>

#include "order.h"
#include "vexo_types.h"

// Results of reorder.
enum ReorderResult {
  REORDER_BUSY = -3,        // a read is already running
  REORDER_NOT_READ = -1,    // missing file, refused name or lock, file does not open
  REORDER_READ = 0,         // read (or already current)
  REORDER_BAD = 1,          // bad content or a version newer than this program's
  REORDER_TOO_OLD = 2,      // a version this program no longer reads
  REORDER_NO_VERSION = 3    // the first line holds no version
};

// Results of wrorder.
enum WrorderResult {
  WRORDER_NOT_WRITTEN = 0,  // no order, nothing to write, read-only here, or the write failed
  WRORDER_WRITTEN = 1,
  WRORDER_UNCHANGED = 2
};

VX_BEGIN_C

// A function with the arguments of reorder.
typedef int (*OrderReader)(wchar16* name, int flag, int module);

// Makes the order named name current (the name as the caller knows it, at
// most 64 characters count). The current order stays as it is until the new
// one has been read in full: when anything fails it is still current. A
// refused lock clears the caller's name (first character 0). flag is the
// read flag of old files; module the calling module's id.
int reorder(wchar16* name, int flag, int module);
// Takes the in-use lock of the order file of name without reading it:
// 0 granted; -1 refused (the name is cleared and the current order freed).
int check_order_before_read(wchar16* name);
// What reorder does after a successful read, on the current order.
void correct_order(int flag, int module);
// Calls reader with the order name published as "GEN1"; answers its result.
int restore_order(OrderReader reader);
// Writes the current order when it changed: WRORDER_UNCHANGED when it did
// not; WRORDER_WRITTEN when written; WRORDER_NOT_WRITTEN without order, for
// an order without name, plate outline (more than 3 points) or unique parts,
// for an order held read-only here, and when the write failed (reported;
// the order file stays as it was and the order stays marked changed). No
// file is ever removed here.
int wrorder(int ignored, int module);
// wrorder, then the change counter is reset; answers 0.
int wrorder_full(int ignored, int module);
// Whether the current order may be written now (its check sum is then
// updated): 0 yes, -1 no. A read-only order whose nest was changed by its
// holder is first reloaded through reload.
int check_order_before_write(int module, OrderReader reload);
// Removes the order file name (with its extension) from the Orders folder;
// with ask not 0 only after question 9295 is confirmed (1 when it is not).
// Answers 0 removed, 1 not confirmed, -1 not removed.
int remove_order(const wchar16* name, int ask);
// The in-use state word (1: the order is held by another workstation and is
// read-only here); *shared receives the shared-open flag.
int get_order_readonly(int* shared);
int get_order_status(int* shared);

VX_END_C

namespace ordlife {
// True when name can be a file name of the Orders folder: not empty, no "/"
// or "\", no control character and no "..".
bool safe_file_name(std::u16string_view name);
// Tells the user that name cannot be an order file's name (message 7441).
void refuse_name(std::u16string_view name);
// Tells the user that the order file cannot be read: it is damaged (message
// 120910 naming the file).
void damaged_order(std::u16string_view file);
// Releases the in-use lock of the current order's file (order_free).
void release_lock(const VexoOrder& order);
}  // namespace ordlife
