/*
 * Passes the modules' geometry calls on to the store's own functions and draws its items, leaving
 * out each one whose code is not positive.
 */
#include "krngeo.h"

#include "geodraw.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {
constexpr int kHighlight = 12;
}

extern "C" {

int n_dubdel(void) { return n_del_double_geo(); }

double n_lenent(int i) {
  if (n_inq_kodgm(i) <= 0) return 0;
  return n_curlen(i, n_inq_intgm(i));
}

void n_droent(int i, int flag) {
  const int code = n_inq_kodgm(i);
  if (code <= 0) return;
  const int col = inq_color_indx();
  geo_draw_item_in(i, flag ? kHighlight : code);
  set_color_ind(col);
}

void n_drogeo(void) {
  // Drawing sets the colour per item, so the index is saved here and restored after the loop.
  const int col = inq_color_indx();
  const int n = npgeo();
  for (int i = 0; i < n; ++i) {
    const int code = n_inq_kodgm(i);
    if (code > 0) geo_draw_item_in(i, code);
  }
  set_color_ind(col);
}

}  // extern "C"

extern "C" void krn_geomet_free(void) { n_geomet_free(); }
