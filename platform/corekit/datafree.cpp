// The import, export and information data. Nothing of them is kept between
// commands yet: the CAD readers and writers keep their state per call, and
// the values other modules publish live in basekit's application-information
// store, which their publishers own (clearing it here would lose outside
// values nobody publishes again), so these have nothing to free.
#include "datafree.h"

void export_reset(void) {}
void import_reset(void) {}
void info_free(void) {}
