// Minimal bodies of the calls declared in pending_calls.h. Each is replaced
// by the real function of its own piece when that lands.
#include "pending_calls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "order.h"
#include "ordflat.h"
#include "prefkit.h"

extern "C" {

// The automatic cutting flag of the automatic cutting support: 0 while the
// user cuts; 1 and 2 while the automatic cutting runs, 2 forcing fixed leads.
namespace {
int g_auto_cut_flag = 0;
}  // namespace

int get_auto_cut_flag(void) { return g_auto_cut_flag; }

int set_auto_cut_flag(int v) {
  g_auto_cut_flag = v;
  return v;
}

}  // extern "C"
