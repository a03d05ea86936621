// Calls of the order database into neighbouring pieces that are still being
// built (the automatic cutting support). Each is
// declared here under its own name with a minimal body in
// pending_calls.cpp; when the real function lands it takes the declaration
// to its own header (included below) and its minimal body is removed.
#pragma once
#include "autocut.h"
#include "basekit.h"
#include "cutlist.h"
#include "geoitem.h"
#include "orddefaults.h"
#include "outlines.h"
#include "planekit.h"
#include "shapestore.h"

VX_BEGIN_C

VX_END_C
