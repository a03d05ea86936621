/*
 * Builds printable pictures by running the screen's own drawing routines and collecting what they
 * leave in the display list. Path items are taken over as they are, while texts become names
 * placed by their centre. prtplt and nest_to_print collect the order's drawing, DIM_TO_PRINT and
 * DRAW_DIM that of n_drogeo. DIM_TO_PRINT has to run before DRAW_DIM, because it empties the
 * picture that DRAW_DIM adds to.
 */
#include "printpicture.h"

#include <algorithm>

#include "corekit.h"
#include "hardcopymod.h"
#include "krngeo.h"
#include "orddraw.h"
#include "ordflat.h"
#include "partnames.h"
#include "printinfo.h"
#include "viewkit.h"

namespace prn {

namespace {

// Draws into the display list, takes what was drawn and leaves the list as
// it was before.
template <class Draw>
std::vector<vk::Item> drawn(Draw draw) {
  // The copy must be taken before the erase. Without that erase the old screen items would be
  // collected together with the new ones.
  const std::vector<vk::Item> before = vk::items();
  cg_erase_wind(0);
  draw();
  std::vector<vk::Item> got = vk::items();
  cg_erase_wind(0);
  vk::restore_items(before);
  return got;
}

void take_paths(const std::vector<vk::Item>& items, Picture* pic) {
  for (const vk::Item& it : items)
    if (it.kind == vk::Kind::Path && !it.segs.empty()) pic->items.push_back(it);
}

}  // namespace

Rect picture_range(const Picture& pic) {
  // Starts inside out, so the first point sets all four sides and a picture without segments keeps
  // left > right.
  Rect r{1e30f, 1e30f, -1e30f, -1e30f};
  auto add = [&](float x, float y) {
    r.left = std::min(r.left, x);
    r.bottom = std::min(r.bottom, y);
    r.right = std::max(r.right, x);
    r.top = std::max(r.top, y);
  };
  for (const vk::Item& it : pic.items)
    for (const vk::Seg& g : it.segs) {
      // An arc counts with its full circle: a quarter arc of radius 10 round (0, 0) reaches from
      // -10 to 10 both ways.
      if (g.arc) {
        add(g.cx - g.r, g.cy - g.r);
        add(g.cx + g.r, g.cy + g.r);
      } else {
        add(g.x0, g.y0);
        add(g.x1, g.y1);
      }
    }
  return r;
}

Picture prtplt(int, const float* heights, const float* angles, const float* xs, const float* ys, int mark_text) {
  Picture pic;
  if (!ord_is_order()) return pic;
  take_paths(drawn([] { ord_draw_order(); }), &pic);
  if (heights && angles && xs && ys) {
    const NameBlock* b = name_block();
    // Stops at the smaller count, so a name block of another length than the order is not overrun.
    const int n = std::min(b ? b->n : ord_inq_nparts(), ord_inq_nparts());
    for (int i = 0; i < n; ++i) {
      if (heights[i] <= 0) continue;
      PrintedName nm;
      nm.text = placement_name(i);
      if (nm.text.empty()) continue;
      nm.height = heights[i];
      // Turned as the screen shows it; the letters read the right way round.
      nm.angle = float(screen_angle(angles[i], ord_inq_mirin(i) != 0));
      nm.x = xs[i];
      nm.y = ys[i];
      pic.names.push_back(nm);
    }
  }
  if (mark_text) {
    for (const vk::Item& it : drawn([] { draw_mark_texts(1); })) {
      if (it.kind != vk::Kind::Text) continue;
      PrintedName nm;
      nm.text = it.text;
      nm.height = it.size;
      // A mark text starts at its point; the picture centres its names.
      nm.x = it.x + 0.3f * it.size * float(it.text.size());
      nm.y = it.y + it.size / 2;
      pic.names.push_back(nm);
    }
  }
  return pic;
}

int nest_to_print(int, Picture* pic) {
  if (!pic) return 1;
  *pic = Picture{};
  if (!ord_is_order() || ord_inq_nparts() <= 0) return 1;
  take_paths(drawn([] { ord_draw_order(); }), pic);
  return pic->items.empty() ? 1 : 0;
}

int DIM_TO_PRINT(Picture* pic) {
  if (!pic) return 1;
  *pic = Picture{};
  take_paths(drawn([] { n_drogeo(); }), pic);
  return pic->items.empty() ? 1 : 0;
}

void DRAW_DIM(Picture* pic, int texts) {
  if (!pic || !texts) return;
  for (const vk::Item& it : drawn([] { n_drogeo(); })) {
    if (it.kind != vk::Kind::Text || it.text.empty()) continue;
    PrintedName nm;
    nm.text = it.text;
    nm.height = it.size;
    nm.angle = it.angle;
    // Half the width is estimated as 0.3 of the height per character: "ABCD" at size 10 moves 12
    // right and 5 up. A centred text keeps its point.
    nm.x = it.centred ? it.x : it.x + 0.3f * it.size * float(it.text.size());
    nm.y = it.centred ? it.y : it.y + it.size / 2;
    pic->names.push_back(nm);
  }
}

}  // namespace prn
