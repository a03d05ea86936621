// By-reference entries through which the numeric kernels read and recode
// items; item numbers count from 1. Every entry checks the number (and the
// kind where it reads a payload), so a wrong number never reads past the
// item array.
#include <algorithm>

#include "planekit.h"
#include "shapestore_internal.h"

namespace {
// Converts a number counted from 1 to an index; 0 becomes -1, which fails the index check and
// gives null just like a number past the end.
GEOITEM* item_no(const int* n) { return n ? n_get_geoitem(*n - 1) : nullptr; }
}  // namespace

extern "C" {

int INQ_INTGM(int* n) {
  GEOITEM* it = item_no(n);
  return it ? it->intgm : -1;
}

int INQ_KODGM(int* n) {
  GEOITEM* it = item_no(n);
  return it ? it->kodgm : -1;
}

int NPGEO(void) { return npgeo(); }

void RETLN(int* n, float* x1, float* y1, float* x2, float* y2) {
  if (n) n_retln(*n - 1, x1, y1, x2, y2);
}

// The direction is delivered both as the result and through the pointer. For an item that is no
// arc it is 0, and the other outputs keep their values.
int RETAR(int* n, float* radius, int* direction, float* cx, float* cy, float* sx, float* sy, float* ex, float* ey) {
  if (!n) return 0;
  int dir = int(n_retar(*n - 1, radius, cx, cy, sx, sy, ex, ey));
  if (direction) *direction = dir;
  return dir;
}

// No capacity is passed, so x and y must already hold as many points as RETLENST() reports for the
// item.
void RETST(int* n, float* x, float* y, int* count) {
  int c = n ? n_retst(*n - 1, x, y) : 0;
  if (count) *count = c;
}

void RETLENST(int* n, int* count) {
  int c = n ? n_ret_len_st(*n - 1) : 0;
  if (count) *count = c;
}

void CHNCOL(int* n, int* code) {
  // The check is needed because n_set_kodgm() raises the change flag even for an index that does
  // not exist.
  if (item_no(n) && code) n_set_kodgm(*n - 1, *code);
}

void RET_TEXT(int* n, wchar16* text, int text_cap, float* x, float* y, float* angle, float* height, int* length) {
  GEOITEM* it = item_no(n);
  int copied = 0;
  if (it && geo_is_text_kind(it->intgm)) {
    const float* r = it->reals;
    if (r) {
      if (x) *x = r[0];
      if (y) *y = r[1];
      if (angle) *angle = r[2];
      if (height) *height = r[3];
    }
    // At most 19 units are copied, fewer if the buffer is smaller: a text_cap of 8 allows 7 plus
    // the terminator. With text_cap 0 the limit is -1, so nothing is copied and no terminator is
    // written.
    int limit = std::min(19, text_cap - 1);
    if (text && it->str)
      for (; copied < limit && it->str[copied]; ++copied) text[copied] = it->str[copied];
  }
  if (text && text_cap > 0) text[copied] = 0;
  if (length) *length = copied;
}

void STRING_SL(int* n, float* fx, float* fy, float* lx, float* ly, float* b1, float* b2, float* b3, float* b4) {
  GEOITEM* it = item_no(n);
  if (!it || !geo_is_pair_kind(it->intgm) || !it->pts || it->npts < 1) return;
  const float* p = it->pts;
  int last = it->npts - 1;
  if (fx) *fx = p[0];
  if (fy) *fy = p[1];
  if (lx) *lx = p[2 * last];
  if (ly) *ly = p[2 * last + 1];
  // The box goes through local storage because each output pointer may be null.
  float d[4];
  geo_parbox_p(p, it->npts, &d[0], &d[1], &d[2], &d[3]);
  if (b1) *b1 = d[0];
  if (b2) *b2 = d[1];
  if (b3) *b3 = d[2];
  if (b4) *b4 = d[3];
}

}  // extern "C"
