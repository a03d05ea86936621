// State of the cutting-list store shared between its source files.
#pragma once
#include "cutlist.h"

namespace cutstore {

// A record array with its count and capacity (records), from basekit's allocator.
struct RecordArray {
  RealPoint* recs = nullptr;
  int count = 0;
  int cap = 0;
  // Makes room for one more record (capacity in steps of 64); false when the
  // allocation failed (reported with the tag).
  bool grow_for_one(const char* tag);
  // Sets count and capacity ((n / 64 + 1) * 64); new records read (0, 0).
  bool resize(int n, const char* tag);
  bool append(float x, float y, const char* tag);
  void release();
};

RecordArray& list();       // the cutting list
RecordArray& ins_list();   // the insertion list

// Heads record (kept apart from what the list says).
struct Heads {
  int heads = 1;
  int below = 0;
  float distance = 0;
};
Heads& heads();

// Index check of the indexed accessors: reports an invalid index to the trace.
bool check_index(int i);

// Material mode before record n of an array (the last code 1 or 2 among
// records n - 1 down to 1 gives code - 1, none 0).
int mode_before(const RealPoint* recs, int count, int n);
// Head block before record n of an array; index of its (heads, distance)
// record or 0.
int head_before(const RealPoint* recs, int count, int n, int* heads, int* below, float* distance);

inline bool is_ctl(const RealPoint& r) { return r.x == CUT23; }
inline int code(const RealPoint& r) { return cutl::code_of(r); }
// A point record: not a control record, an arc opening, a bevel marker or a text.
bool is_point(const RealPoint& r);
// A record that carries no coordinate: control, arc opening, bevel marker, text.
inline bool kind_is_marker(const RealPoint& r) { return !is_point(r); }

}  // namespace cutstore
