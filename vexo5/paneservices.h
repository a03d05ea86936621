// Arguments of the side panes' services (tree 1-20, lists 100-120), called
// through basekit's callback table with one pointer each. Text outs carry
// their capacity; names come as zero-terminated UTF-16 strings.
#pragma once
#include "vexo_types.h"

// A text out: at most cap - 1 characters and a terminating 0 are written.
struct SvcText {
  wchar16* text;
  int cap;
};

// Old and new name of a rename (104, 105); a name pair of service 118.
struct SvcNamePair {
  const wchar16* first;
  const wchar16* second;
};

// Current list ids ((column << 16) | row; the upper list row + 1).
constexpr int kLeftMainList = 0;
constexpr int kRightMainList = 2 << 16;
constexpr int kRightUpperList = (2 << 16) + 1;

// Calls a service of the table with its argument; 0 when it is not there.
int call_pane_service(int id, void* arg);
