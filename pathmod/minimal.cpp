// Minimal versions of the module's later operations (see pathmod_internal.h).
#include "autocut.h"
#include "cutlist.h"
#include "module_ids.h"
#include "orddraw.h"
#include "corekit.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "pathmod_ui.h"


extern "C" {

// Gives the same result twice, as the return value and through fail, which may be null; 0 means
// the heads fit.
int cut_tsthed(int part, int contour, float x, float y, int near_, int heads, int below, float distance, int report,
               int* fail) {
  (void)report;
  int r = 0;
  // One head or fewer skips the test, so r stays 0 and counts as a pass.
  if (heads > 1) r = cut_tstheads(part, contour, x, y, near_, heads, below, distance, 0.025f, 0);
  if (fail) *fail = r;
  return r;
}

int point_is_correct_for_heads(int part, int contour, float x, float y, int heads, int below) {
  if (heads <= 1) return 1;
  float distance = 0;
  int h = 1, b = 0;
  // Only the distance is used from here; heads and below stay the caller's.
  cut_inq_heads(&b, &distance);
  (void)h;
  // Inverts the test's result: 0 becomes 1, anything else 0.
  return cut_tstheads(part, contour, x, y, 0, heads, below, distance, 0.025f, 0) == 0 ? 1 : 0;
}

void cut_drostp(int from, int code) {
  (void)from;
  (void)code;
}

}  // extern "C"
