// The batch module's run commands: Run, Verify, Single Order and Heads, and
// what entering the module does after a run (a commit cut short finished, a
// stopped run resumed, the report of a finished run shown).
#include <string>

#include "batchcalls.h"
#include "basekit.h"
#include "batchmod.h"
#include "corekit.h"
#include "report_commit.h"
#include "run_commands.h"
#include "run_dialogs.h"
#include "run_engine.h"
#include "run_state.h"

namespace batchrun {

namespace {
std::u16string g_finished_list;  // a run that ended and waits for its report

// The batch service 2: the order of the group in *io, nested; *io gets the
// module to go to (2107) or 0.
void single_order_service(const wchar16* list, int* io) {
  if (!io) return;
  const int g = *io;
  *io = run_single_group(record(), module_roads(), list ? list : u"", g);
}

// The core's services of the run: the run data freed on request, the
// resumption of a stopped run when the Nest or Cut module is left, and the
// single order of one group.
void register_run_services() {
  krn_init_table();
  krn_add_cb_item(10, fre_oto);
  ao_init_table();
  ao_add_cb_item(1, run_au_order);
  ao_add_cb_item(2, single_order_service);
  ao_add_cb_item(3, cancel_stopped_run_service);
}
}  // namespace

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
      // A group chosen for View Group is shown and the view mode set by
      // the runner; the panes show the groups as they stand after it.
      VerifyAutordDlg(&verify);
      s.verify = verify;
      FillSelected();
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
      register_run_services();
      const int out = single_order(list.c_str(), g);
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
  register_run_services();
  finish_leftover_commit();
  RunRecord& r = record();
  if (std::u16string done; take_resumed_run_done(&done)) g_finished_list = done;
  // A run stopped before the program was closed: its record comes back from
  // the list's state file, and the core's stop flag with it, so the run goes
  // on by the same road as a stop made in this session.
  if (!run_waiting() && restore_run_state(batchmod::current_list(), r, module_roads())) {
    set_semi(1);
    set_semi_step(r.resume);
  }
  // Leaving Nest or Cut resumes through the core's callback; another way
  // into the module resumes here.
  if (get_semi() == 1 && run_waiting()) {
    int out = 2115;
    run_au_order(r.list.c_str(), &out);
    if (out == 2107 || out == 2108) return out;
    g_finished_list = r.list;
    // The modules of the run built their own screens: the batch module's
    // screen is built again, and that entry shows the report.
    krn_app_start(2115);
  }
  return 0;
}

bool run_waiting() {
  const RunRecord& r = record();
  return r.semi && r.step == Step::Stopped;
}

}  // namespace batchrun

extern "C" {

int prepare_run_auto_order(int kind, const wchar16* list_in, wchar16* name_out, int* show, int mode, int remnants,
                           int printouts, int view, int, int* verify, int* out_module) {
  using namespace batchrun;
  int parts = 0, plates = 0;
  get_ao_right_num(&parts, &plates);
  if (parts == 0 || plates == 0) return -1;
  std::u16string list = list_in ? list_in : u"";
  if (list.empty() && ifTutorPlay()) list = u"AL";
  wchar16 checked[70] = {0};
  if (!chk_filename(list.c_str(), checked, 0, 0)) {
    krn_cd_message(1, 17521);
    return -1;
  }
  if (name_out) u16ncpy0(name_out, checked, 65);
  if (form_lists(list.c_str(), checked, &batchmod::settings(), mode, remnants, printouts, view, kind, nullptr,
                 nullptr) <= 0) {
    krn_cd_message(1, 17410);
    return -1;
  }
  if (kind == 1) {
    if (verify) *verify = 0;
    if (out_module) *out_module = 199;
    if (show) *show = 1;
    return 0;
  }
  // A single order of the last group; an order file of that name is kept
  // unless the user lets it go.
  const int groups = get_nlists();
  const std::u16string order = aorun::order_name(aorun::order_naming(list, false), aorun::order_naming(list, false).first);
  if (!order.empty() && module_roads().order_exists(order)) {
    const std::u16string q = std::u16string(GetVexoMessage(100701)) + u" " + bk::upper(order) + u" " +
                             GetVexoMessage(100667) + u"\n\r" + GetVexoMessage(17466);
    if (cd_question(q.c_str(), 2, 0) != 1) return -1;
    module_roads().remove_order(order);
    if (module_roads().order_exists(order)) {
      krn_cd_message(1, 17467);
      return -1;
    }
  }
  register_run_services();
  const int out = single_order(list.c_str(), groups - 1);
  if (out != 2107) {
    krn_cd_message(1, 17058);
    return -1;
  }
  if (out_module) *out_module = 2107;
  if (show) *show = 0;
  reset_oto();
  return 0;
}

int ao_lead_check(void) {
  const int bits = batchrun::module_roads().lead_check();
  for (int b : {1, 2, 4, 8})
    if (bits & b) krn_cd_message(1, aorun::lead_message(b));
  return bits;
}

}  // extern "C"
