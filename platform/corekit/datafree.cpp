// The import, export and information data. Nothing of import and export is
// kept between commands yet: the CAD readers and writers keep their state
// per call. The information record of the Info folder is forgotten, to be
// read again when next needed; the values other modules publish live in
// basekit's application-information store, which their publishers own
// (clearing it here would lose outside values nobody publishes again).
#include "datafree.h"

#include "inforecord.h"

void export_reset(void) {}
void import_reset(void) {}
void info_free(void) { krn_info_record_forget(); }
