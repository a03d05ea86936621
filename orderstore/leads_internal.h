// Lead-descriptor selection shared between the lead source files.
#pragma once
#include "cutset.h"

namespace leads {
bool is_valid(const CUTSETDSC& d);
// The descriptor selected last (null when none, or when it belonged to an
// order that is gone).
CUTSETDSC* selected();
// Selects the descriptor of a class for a module (see leads.h) and answers it.
CUTSETDSC* select(int cls, int module);
// Makes the order's descriptor of a class the selected one, unchecked.
void select_order_class(int cls);
// Marks the order changed after its selected descriptor was changed in place.
void mark_changed();
int extra();
// Hands the selected kinds to the registered caller words.
void refresh_kind_addrs(const CUTSETDSC* d);
}  // namespace leads
