// The batch module's run commands: Run, Verify, Single Order and Heads, and
// what entering the module does after a run (a commit cut short finished, a
// stopped run resumed, the report of a finished run shown).
#include <string>

#include "basekit.h"
#include "batchmod.h"
#include "corekit.h"
#include "report_commit.h"
#include "run_commands.h"
#include "run_dialogs.h"
#include "run_engine.h"

namespace batchrun {

namespace {
std::u16string g_finished_list;  // a run that ended and waits for its report
}

int batch_run_command(int id, const std::u16string& list) {
  AutordSettings& s = batchmod::settings();
  switch (id) {
    case 12323: {  // Heads
      int kind_set = 0;
      GetAutoHeads(s.heads, &kind_set);
      set_hed(s.heads);
      s.verify = 0;
      return 1;
    }
    case 12334: {  // Verify
      int verify = 0;
      const int g = VerifyAutordDlg(&verify);
      s.verify = verify;
      if (g > 0) {
        std::vector<int> plates, parts;
        getVerifyInds(g - 1, &plates, &parts);
        set_ao_view_mode(1);
        FillSelected();
      }
      return 1;
    }
    case 12335: {  // Run
      if (ao_verify() <= 0) {
        krn_cd_message(1, 17421);
        return 0;
      }
      if (RunAutordDlg(s) != 1) return 0;
      if (batchmod::save_settings(list) != 0) return 0;
      int out = 2115;
      run_au_order(list.c_str(), &out);
      if (out == 2107 || out == 2108) {
        GoToModule(out);
        return 1;
      }
      // The modules of the run built their own screens: the batch module's
      // screen is built again, and its entry shows the report.
      g_finished_list = list;
      krn_app_start(2115);
      return 1;
    }
    case 12337: {  // Single Order: one group's order, nested, in the Nest module
      const int groups = ao_verify();
      if (groups <= 0) {
        krn_cd_message(1, 17421);
        return 0;
      }
      const int g = SingleOrderDlg(groups);
      if (g < 0) return 0;
      RunRecord& r = record();
      const int out = run_single_group(r, module_roads(), list, g);
      if (out == 2107) GoToModule(2107);
      else krn_cd_message(1, 17058);
      return 1;
    }
    default:
      return 1;
  }
}

int show_finished_report() {
  if (g_finished_list.empty()) return 0;
  const std::u16string list = g_finished_list;
  g_finished_list.clear();
  int out = 0;
  get_report(list.c_str(), &out);
  return 1;
}

int batch_module_entered() {
  finish_leftover_commit();
  RunRecord& r = record();
  if (r.semi && r.step == Step::Stopped) {
    int out = 2115;
    run_au_order(r.list.c_str(), &out);
    if (out == 2107 || out == 2108) return out;
    g_finished_list = r.list;
  }
  return 0;
}

}  // namespace batchrun
