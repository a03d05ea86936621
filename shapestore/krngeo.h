// The geometry calls the modules know as corekit's, on the current geometry
// of this store (corekit itself cannot see the store: the store stands on
// corekit). One implementation each; a module calls them from here.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Deletes doubled items (the later of two equal ones; their codes become
// negative, n_sqzgeo removes them for good); 1 when any went, else 0.
int n_dubdel(void);
// Length of a line, arc or polyline item; 0 for other kinds, deleted items
// and indices outside.
double n_lenent(int i);
// Draws one live item in the colour of its code (flag 0) or highlighted
// (flag 1: colour 12); the colour in force is kept.
void n_droent(int i, int flag);
// Draws every live item, each in the colour of its code (the code is the
// pen the item was drawn with: 15 white for drawing, 17 and 18 the geocut
// display's colours); the colour in force is kept.
void n_drogeo(void);
VX_END_C

VX_BEGIN_C
// Frees the current geometry and its undo journal (the modules that display
// a part or an order start from an empty drawing).
void krn_geomet_free(void);
VX_END_C
