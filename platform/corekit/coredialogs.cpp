// The core's own dialogs by resource id, for the capture of dialog texts: the
// screen library registers a runner for each dialog it builds for the core.
#include <map>
#include <vector>

#include "corekit_internal.h"

namespace {

std::map<int, KrnCoreDialogRunner>& runners() {
  static std::map<int, KrnCoreDialogRunner> m;
  return m;
}

}  // namespace

extern "C" {

void krn_add_core_dialog(int id, KrnCoreDialogRunner runner) {
  if (runner)
    runners()[id] = runner;
  else
    runners().erase(id);
}

int krn_core_dialog_ids(int* ids, int cap) {
  int n = 0;
  for (const auto& [id, run] : runners()) {
    if (ids && n < cap) ids[n] = id;
    ++n;
  }
  return n;
}

void krn_krn_dlgs(void) {
  // A runner may register or remove dialogs; the ids are taken first.
  std::vector<int> ids;
  for (const auto& [id, run] : runners()) ids.push_back(id);
  for (int id : ids)
    if (auto it = runners().find(id); it != runners().end()) it->second();
}

}  // extern "C"
