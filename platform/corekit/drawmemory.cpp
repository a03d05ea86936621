// What the core keeps of a module's drawing between redraws: the drawing-done
// flag of animated drawings, the highlight and the traverse line to show
// again after a zoom, the mark of the last pick, and the release of the
// display list when a module is left.
#include <atomic>
#include <vector>

#include "corekit_internal.h"
#include "viewkit.h"

namespace {

// 1 while no drawing runs; written by a drawing worker, read by the screen.
std::atomic<int> g_end_draw{1};

struct ZoomMemory {
  bool highlight = false;
  int item = -1, colour = 0, side = 0, direction = 0, preview = 0, mode = -1, kerf = 0;
  std::vector<float> points;
  bool traverse = false;
  float tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;
};
ZoomMemory g_zoom;

// The overlay of the pick mark.
constexpr int kIndicationOverlay = 10;

}  // namespace

extern "C" {

void set_gec_end_draw(int done) { g_end_draw.store(done); }
int get_gec_end_draw(void) { return g_end_draw.load(); }

void set_for_zoom(int item, const float* points, int n, int colour, int side, int direction, int preview, int mode,
                  int kerf) {
  g_zoom.highlight = item >= 0;
  g_zoom.item = item;
  g_zoom.colour = colour;
  g_zoom.side = side;
  g_zoom.direction = direction;
  g_zoom.preview = preview;
  g_zoom.mode = mode;
  g_zoom.kerf = kerf;
  g_zoom.points.clear();
  if (points && n > 0 && n <= VX_MAX_FILE_COUNT) g_zoom.points.assign(points, points + 2 * n);
}

int get_for_zoom(int* item, int* colour, int* side, int* direction, int* preview, int* mode, int* kerf) {
  if (!g_zoom.highlight) return 0;
  if (item) *item = g_zoom.item;
  if (colour) *colour = g_zoom.colour;
  if (side) *side = g_zoom.side;
  if (direction) *direction = g_zoom.direction;
  if (preview) *preview = g_zoom.preview;
  if (mode) *mode = g_zoom.mode;
  if (kerf) *kerf = g_zoom.kerf;
  return 1;
}

void set_move_for_zoom(float x1, float y1, float x2, float y2) {
  g_zoom.traverse = true;
  g_zoom.tx1 = x1, g_zoom.ty1 = y1, g_zoom.tx2 = x2, g_zoom.ty2 = y2;
}

int get_move_for_zoom(float* x1, float* y1, float* x2, float* y2) {
  if (!g_zoom.traverse) return 0;
  if (x1) *x1 = g_zoom.tx1;
  if (y1) *y1 = g_zoom.ty1;
  if (x2) *x2 = g_zoom.tx2;
  if (y2) *y2 = g_zoom.ty2;
  return 1;
}

void krn_SetIndication(float x, float y) {
  const int overlay = inq_ovl(), colour = inq_color_indx();
  drw_clear_temp_geo(kIndicationOverlay);
  set_ovl(kIndicationOverlay);
  set_color_ind(12);
  cg_point_usr(x, y, 7);
  set_ovl(overlay);
  set_color_ind(colour);
  krn::repaint_view();
}

void free_display_list(void) {
  cg_erase_wind(0);
  g_zoom = ZoomMemory{};
  krn::repaint_view();
}

}  // extern "C"
