// Lead descriptor: lead-in and lead-out kinds with their parameters.
#pragma once
#include "vexo_types.h"

typedef struct tagCUTSETDSC {
  int32_t kin;      // lead-in kind
  float pin[3];     // lead-in parameters 0 to 2
  int32_t spare;    // never read
  int32_t kout;     // lead-out kind
  float pout[4];    // lead-out parameters 0 to 3
  int32_t kkw;      // cutting direction word: 0 or 2 none, 1 / -1 a direction
} CUTSETDSC;

#ifdef __cplusplus
static_assert(sizeof(CUTSETDSC) == 44, "eleven 32-bit words");
#endif
