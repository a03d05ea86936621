// The undo journal of the current geometry: two parallel arrays naming the
// item (1-based) and the step of every create or delete, read by the
// application core's undo through the accessors below.
#include <algorithm>
#include <cstring>

#include "shapestore_internal.h"

namespace {

struct UndoState {
  int* kuloc = nullptr;
  int* kuseq = nullptr;
  int capacity = 0;
  int count = 0;
  int kunow = 0;  // the current position
};

constexpr int kInitialEntries = 1417;
constexpr int kGrowEntries = 500;

UndoState g_undo;
UndoState g_copy;

void release(UndoState& u) {
  utl_free(u.kuloc);
  utl_free(u.kuseq);
  u = UndoState{};
}

// Grows both arrays in steps of 500 entries until `need` entries fit; new
// entries read 0. A large journal takes many steps at once (half its size),
// so that recording a million entries costs linear time.
bool grow_to(UndoState& u, int need) {
  if (need <= u.capacity) return true;
  int cap = u.capacity;
  int steps = std::max(1, cap / 2 / kGrowEntries);
  while (cap < need) cap += steps * kGrowEntries;
  auto* a = static_cast<int*>(utl_realloc(u.kuloc, sizeof(int) * size_t(cap)));
  if (!a) {
    NoMem("undo1");
    return false;
  }
  u.kuloc = a;
  auto* b = static_cast<int*>(utl_realloc(u.kuseq, sizeof(int) * size_t(cap)));
  if (!b) {
    NoMem("undo2");
    return false;
  }
  u.kuseq = b;
  std::memset(u.kuloc + u.capacity, 0, sizeof(int) * size_t(cap - u.capacity));
  std::memset(u.kuseq + u.capacity, 0, sizeof(int) * size_t(cap - u.capacity));
  u.capacity = cap;
  return true;
}

bool exists(int k) { return g_undo.kuloc && k >= 1 && k <= g_undo.capacity; }

// Highest entry written since the journal was last reset; entries above it read 0.
int g_written = 0;
int g_copy_written = 0;
void written(int k) { g_written = std::max(g_written, k); }

// Sets entry k of one column of the journal (kuloc or kuseq); -1 for an entry
// that does not exist.
int set_entry(int* column, const char* name, int k, int value) {
  if (!exists(k)) {
    printc_f_dbg("Invalid c_%s (%d, %d)", name, k, value);
    c_trace_err();
    return -1;
  }
  column[k - 1] = value;
  written(k);
  return k;
}

}  // namespace

namespace ss {

void save_undo_copy() {
  release(g_copy);
  g_copy_written = 0;
  if (!g_undo.kuloc || g_undo.capacity <= 0) return;
  auto* a = static_cast<int*>(utl_calloc(size_t(g_undo.capacity), sizeof(int)));
  auto* b = static_cast<int*>(utl_calloc(size_t(g_undo.capacity), sizeof(int)));
  if (!a || !b) {
    NoMem("Letter util3");
    utl_free(a);
    utl_free(b);
    return;
  }
  std::memcpy(a, g_undo.kuloc, sizeof(int) * size_t(g_written));
  std::memcpy(b, g_undo.kuseq, sizeof(int) * size_t(g_written));
  g_copy = g_undo;
  g_copy.kuloc = a;
  g_copy.kuseq = b;
  g_copy_written = g_written;
}

void restore_undo_copy() {
  release(g_undo);
  g_undo = g_copy;
  g_written = g_copy_written;
  g_copy = UndoState{};
  g_copy_written = 0;
}

int record_undo(int item_number, int increment) {
  if (!g_undo.kuloc) n_inundog();
  if (g_undo.count >= g_undo.capacity && !grow_to(g_undo, g_undo.count + 1)) return g_undo.count;
  int step = g_undo.count == 0 ? 1 : g_undo.kuseq[g_undo.count - 1] + increment;
  g_undo.kuloc[g_undo.count] = item_number;
  g_undo.kuseq[g_undo.count] = step;
  ++g_undo.count;
  written(g_undo.count);
  g_undo.kunow = g_undo.count;
  changed();
  return g_undo.count;
}

}  // namespace ss

extern "C" {

void n_inundog(void) {
  if (g_undo.kuloc && g_undo.capacity >= kInitialEntries) {
    // A fresh journal in the arrays already there: every entry reads 0 again.
    std::memset(g_undo.kuloc, 0, sizeof(int) * size_t(g_written));
    std::memset(g_undo.kuseq, 0, sizeof(int) * size_t(g_written));
    g_undo.count = 0;
    g_undo.kunow = 0;
    g_written = 0;
    return;
  }
  release(g_undo);
  g_written = 0;
  if (!grow_to(g_undo, kInitialEntries)) release(g_undo);
}

void free_undo(void) {
  release(g_undo);
  g_written = 0;
}

int n_prundo(int increment) { return ss::record_undo(ss::cur().count + 1, increment); }

void n_get_undo_ptrs(int* count, int* position) {
  if (count) *count = g_undo.count;
  if (position) *position = g_undo.kunow;
}

int n_get_kuloc(int k) {
  if (!exists(k)) {
    printc_f_dbg("Invalid kuseq (%d)", k);
    c_trace_err();
    return -1;
  }
  return g_undo.kuloc[k - 1];
}

int n_get_kuseq(int k) {
  if (!exists(k)) {
    printc_f_dbg("Warning: kuseq (%d)", k);
    return 0;
  }
  return g_undo.kuseq[k - 1];
}

int n_set_kuloc(int k, int value) { return set_entry(g_undo.kuloc, "kuloc", k, value); }
int n_set_kuseq(int k, int value) { return set_entry(g_undo.kuseq, "kuseq", k, value); }

void n_set_kuall(int n) {
  if (n < 0) n = 0;
  if (!g_undo.kuloc) n_inundog();
  if (!grow_to(g_undo, n)) return;
  g_undo.count = n;
}

int n_set_kunow(int value) { return g_undo.kunow = value; }

void free_undo_copy(void) {
  release(g_copy);
  g_copy_written = 0;
}

}  // extern "C"
