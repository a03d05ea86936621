// One geometry entity and a geometry: the records that the geometry store,
// the order database and every module exchange.
#pragma once
#include "vexo_types.h"

// Item kinds.
enum GeoKind {
  GK_POINT = 1,
  GK_LINE = 2,
  GK_ARC = 3,
  GK_STRING = 4,     // polyline
  GK_CUT = 5,        // cut path of a part
  GK_MARK = 7,       // mark path of a part
  GK_TEXT = 8,
  GK_SYMBOL = 9,     // symbol reference
  GK_PARTNAME = 10,
  GK_LITTLEHOLE = 11,
  GK_ORDCUT = 15,    // cut path of the order
  GK_ORDMARK = 17,   // mark path of the order
  GK_ORDTEXT = 18,
  GK_BEVELCUT = 19,
  GK_UPTEXT = 20,    // text stored in upper case
  GK_BEVELMARK = 21,
  GK_SPECTEXT = 28
};

typedef struct GEOITEM {
  int32_t intgm; // kind; a caller may mark an item by negating it
  int32_t kodgm; // code: above 0 live, 0 or below deleted
  int16_t pen;
  union {
    struct { float p1x, p1y, p2x, p2y; };            // kinds 1, 2, 11
    struct { int32_t npts; float* pts; };             // pair kinds: npts (x, y) pairs
    struct { int16_t len, shown, mirror; float* reals; wchar16* str; }; // texts: reals = x, y, angle, height
  };
} GEOITEM;

typedef struct GEOMETRY {
  int32_t NumReg; // region number, kept and written, not interpreted
  int32_t count;  // items, deleted ones included
  float xmin, ymin, xmax, ymax;
  GEOITEM* items;
} GEOMETRY;

#ifdef __cplusplus
inline bool geo_is_pair_kind(int k) {
  return k == 3 || k == 4 || k == 5 || k == 7 || k == 9 || k == 15 || k == 17 || k == 19 || k == 21;
}
inline bool geo_is_text_kind(int k) { return k == 8 || k == 10 || k == 18 || k == 20 || k == 28; }
inline bool geo_has_header_pairs(int k) { return k == 5 || k == 15 || k == 19; }
#endif
