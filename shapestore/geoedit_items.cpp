// The creators that draw what they make, deletion of one item, the undo of
// the journal's last step and the redraw of the drawing. The creators only
// forward to the store's "...1" forms; the draw flag marks the drawing
// changed so that the module's refresh shows the new item.
#include <vector>

#include "corekit.h"
#include "geoedit.h"
#include "krngeo.h"
#include "shapestore_internal.h"

namespace {

int drawn(int draw, int index) {
  if (draw && index >= 0) set_disp_changed(1);
  return index;
}

}  // namespace

extern "C" {

int n_datapt(int draw, float x, float y, int undo) { return drawn(draw, n_datapt1(x, y, undo)); }

int n_dataln(int draw, float x1, float y1, float x2, float y2, int undo) {
  return drawn(draw, n_dataln1(x1, y1, x2, y2, undo));
}

int n_dataar(int draw, float radius, int direction, float cx, float cy, float sx, float sy, float ex, float ey,
             int undo) {
  return drawn(draw, n_dataar1(radius, direction, cx, cy, sx, sy, ex, ey, undo));
}

int n_datast(int draw, const float* pairs, int n, int undo) { return drawn(draw, n_datast1(pairs, n, undo)); }

int n_datast_2(int draw, const float* x, const float* y, int n, int undo) {
  return drawn(draw, n_datast1_2(x, y, n, undo));
}

int n_datast_spline(int draw, const float* x, const float* y, int n, int undo) {
  return drawn(draw, n_datast_spline1(x, y, n, undo));
}

int n_data_geocut(int draw, int flag, const float* pairs, int n, int undo) {
  return drawn(draw, n_data_geocut1(flag, pairs, n, undo));
}

int n_data_bevelcut(int draw, const float* pairs, int n, int undo) {
  return drawn(draw, n_data_bevelcut1(pairs, n, undo));
}

int n_data_bmark(int draw, const float* pair, int undo) { return drawn(draw, n_data_bmark1(pair, undo)); }

int n_data_geomark(int draw, int type, const float* pairs, int n, int undo) {
  return drawn(draw, n_data_geomark1(type, pairs, n, undo));
}

int n_data_part_text(int draw, int selector, float x, float y, float angle, float height, int mirror, int pen,
                     const wchar16* text, int undo) {
  return drawn(draw, n_data_part_text1(selector, x, y, angle, height, mirror, pen, text, undo));
}

int n_data_part_btext(int draw, float x, float y, float angle, float height, int mirror, int pen,
                      const wchar16* text, int undo) {
  return drawn(draw, n_data_part_btext1(x, y, angle, height, mirror, pen, text, undo));
}

int n_data_ord_text(int draw, float x, float y, float angle, float height, const wchar16* text, int undo) {
  return drawn(draw, n_data_ord_text1(x, y, angle, height, text, undo));
}

int n_delent(int i, int undo) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it || it->kodgm <= 0) return 0;
  int r;
  if (it->intgm == GK_SYMBOL) {
    int count = 0, before = 0;
    n_get_undo_ptrs(&before, nullptr);
    n_delsym1(i, 0, undo);
    n_get_undo_ptrs(&count, nullptr);
    r = count > before ? count : 0;
  } else {
    r = n_delent1(i, undo < 0 ? 0 : undo);
  }
  if (r > 0) set_disp_changed(1);
  return r;
}

int n_undog(int all) {
  int count = 0;
  n_get_undo_ptrs(&count, nullptr);
  int changed = 0;
  while (count > 0) {
    const int step = n_get_kuseq(count);
    // The entries of the step, newest first: each one toggled an item, so
    // toggling back in reverse order restores the state before the step
    // (an item made and deleted in the step ends deleted again).
    while (count > 0 && n_get_kuseq(count) == step) {
      const int number = n_get_kuloc(count);
      if (GEOITEM* it = number >= 1 ? n_get_geoitem(number - 1) : nullptr) {
        if (it->kodgm > 0)
          it->kodgm = -(it->kodgm & 255);
        else
          it->kodgm = -it->kodgm;
        ++changed;
      }
      n_set_kuloc(count, 0);
      n_set_kuseq(count, 0);
      --count;
    }
    if (!all) break;
  }
  n_set_kuall(count);
  n_set_kunow(count);
  if (changed) {
    n_force_geo_changed();
    set_disp_changed(1);
  }
  return changed;
}

int n_undo_mark(int increment) { return ss::record_undo(0, increment); }

void n_drogeo_w(void) {
  set_disp_changed(1);
  krn_refresh_current_view();
}

}  // extern "C"
