// The configuration dialog offered to the other modules through the core
// (the batch module's Config button): 1 when the user chose with OK.
#include "batchlists.h"
#include "dlg_config.h"

namespace {
const bool g_sel_config = [] {
  krn_set_sel_config_dialog([] { return setup::run_config_dialog() == 1 ? 1 : 0; });
  return true;
}();
}  // namespace
