// Dialogs the geocut module runs through the core: the NC file target and
// the choice of Delete Geocut File, the leads and the DXF layers. The screen registers them.
#include "corekit.h"

namespace {
KrnNcTargetDialog g_nc_target = nullptr;
KrnDelFileDialog g_del_file = nullptr;
KrnLeadsDialogFn g_leads = nullptr;
KrnLayersDialogFn g_layers = nullptr;
}  // namespace

extern "C" {

void krn_set_nc_target_dialog(KrnNcTargetDialog dialog) { g_nc_target = dialog; }

int GecNcFileDlg(KrnNcTarget* target) {
  if (!g_nc_target || !target) return 0;
  return g_nc_target(target) == 1 ? 1 : 0;
}

void krn_set_del_file_dialog(KrnDelFileDialog dialog) { g_del_file = dialog; }

int DelFileDlg(const wchar16* name, int* clear_work, int* delete_file) {
  int clear = 0, remove = 0;
  int r = 1;
  if (g_del_file) {
    r = g_del_file(name ? name : u"", &clear, &remove) == 2 ? 2 : 1;
  } else {
    remove = name && *name ? 1 : 0;
  }
  if (r == 2) clear = remove = 0;
  if (clear_work) *clear_work = clear;
  if (delete_file) *delete_file = remove;
  return r;
}

void krn_set_leads_dialog(KrnLeadsDialogFn dialog) { g_leads = dialog; }

int GecLeadsDlg(KrnLeadsDialog* dialog) {
  if (!g_leads || !dialog) return 0;
  return g_leads(dialog) == 1 ? 1 : 0;
}

void krn_set_layers_dialog(KrnLayersDialogFn dialog) { g_layers = dialog; }

int GecLayersDlg(KrnLayersDialog* dialog) {
  if (!g_layers || !dialog) return 0;
  return g_layers(dialog) == 1 ? 1 : 0;
}

}  // extern "C"
