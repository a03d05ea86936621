// The reader makes itself known to the core when its library loads, so that
// the core's CAD import (the Import command of the modules) reaches it.
#include "cadimport.h"
#include "corekit.h"

namespace {
const bool g_registered = [] {
  const KrnCadImport reader{get_igs_list, IGS_NAME_UNITS, read_igss, free_IGS_list};
  krn_set_cad_import(&reader);
  return true;
}();
}  // namespace

// Keeps the registration in a program that calls nothing else of the reader.
extern "C" int cadimport_registered(void) { return g_registered ? 1 : 0; }
