// Minimal bodies of the calls declared in pending_calls.h. Each is replaced
// by the real function of its own piece when that lands.
#include "pending_calls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "order.h"
#include "ordflat.h"
#include "prefkit.h"

extern "C" {

}  // extern "C"
