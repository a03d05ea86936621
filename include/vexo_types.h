// Types and constants shared by every library of the workstation.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
#define VX_EXTERN_C extern "C"
#define VX_BEGIN_C extern "C" {
#define VX_END_C }
#else
#define VX_EXTERN_C
#define VX_BEGIN_C
#define VX_END_C
#endif

// Wide characters are UTF-16 code units everywhere, as in the stored files.
typedef char16_t wchar16;

// A plane point of two single-precision floats, x then y.
typedef struct RealPoint {
  float x;
  float y;
} RealPoint;

// Markers carried in the x of a float pair.
#define FLARC 1e25f      // an arc starts at the previous point: (radius, dir), centre, end follow
#define BEVSTART 3.1e26f // bevel segment starts (y: bevel value)
#define BEVEND 3.2e26f   // bevel segment ends
#define BEVPOS 3.3e26f   // bevel position
#define CUT23 1e23f      // cutting-list control record, code in y

// True when x is one of the bevel markers (readers that want points skip them).
static inline int vx_is_bevel_marker(float x) { return x > 3.0e26f && x < 3.4e26f; }
static inline int vx_is_arc_marker(float x) { return x > 0.9e25f && x < 1.1e25f; }

// Largest count of entries that a reader takes from a file; larger or
// negative counts mark a damaged file and are never allocated.
#define VX_MAX_FILE_COUNT 1000000

// Longest path the flat interfaces hand around, in UTF-16 units with the zero.
#define VX_MAX_PATH 1024

// Folder indices of a configuration.
enum VxFolder {
  VXF_USER = 0,
  VXF_PROGRAM = 1,
  VXF_ATTRIBUTES = 2,
  VXF_MODELS = 3,
  VXF_ORDERS = 4,
  VXF_PLATES = 5,
  VXF_REMNANTS = 6,
  VXF_SYMBOLS = 7,
  VXF_INFO = 8,
  VXF_POST = 9,
  VXF_CADFILES = 10,
  VXF_LISTINGS = 11,
  VXF_DIMENSION = 12,
  VXF_GEOCUT = 13,
  VXF_TUBES = 14,
  VXF_PATTERNS = 15,
  VXF_TUBEDXF = 16,
  VXF_3DVIEWER = 17,
  VXF_COUNT = 18
};
