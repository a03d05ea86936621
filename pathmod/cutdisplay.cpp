// Display Order: the cutting order drawn element by element. It runs on the
// UI thread, one element a step (a timer of the frame calls the step with the
// delay start answers), so nothing draws from a worker and a key or a command
// can stop it between two steps.
#include <atomic>
#include <vector>

#include "cutlist.h"
#include "basekit.h"
#include "orddraw.h"
#include "viewkit.h"
#include "corekit.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_internal.h"

namespace {

struct Show {
  std::vector<std::pair<int, int>> pieces;  // [begin, end) of each element
  size_t next = 0;
  int delay = 0;
  int mode = 0;  // material mode to put back at the end
};
Show g_show;
std::atomic<int> g_end{1};

void finish() {
  g_show.pieces.clear();
  g_show.next = 0;
  cut_set_Inmat_mode(g_show.mode);
  g_end.store(1);
}

}  // namespace

extern "C" {

int get_end_cut_dro(void) { return g_end.load(); }
void set_end_cut_dro(int v) { g_end.store(v); }

int cut_display_order_start(int speed) {
  if (g_end.load() == 0) finish();  // a show still running ends first
  g_show = Show{};
  g_show.mode = cut_get_Inmat_mode();
  g_show.delay = cut_display_delay(speed);
  if (cut_inq_npct() <= 8) {
    gui_message(GetVexoMessage(1500));
    g_end.store(1);
    return 0;
  }
  cutl::Reader r;
  for (const auto& e : r.elements()) g_show.pieces.emplace_back(e.begin, e.end);
  if (g_show.pieces.empty()) {
    gui_message(GetVexoMessage(1500));
    g_end.store(1);
    return 0;
  }
  g_end.store(0);
  cut_set_Inmat_mode(0);
  // The plate and its parts without the path: the path comes cut by cut.
  cg_erase_wind(13);
  int mode = 1;
  ord_cutdro(&mode, 0, 1);
  krn_set_curr_msg(GetVexoMessage(4040));
  krn_update_screen();
  return g_show.delay > 0 ? g_show.delay : 1;
}

int cut_display_order_step(void) {
  if (g_end.load() != 0) return 0;
  if (g_show.next < g_show.pieces.size()) {
    const auto [b, e] = g_show.pieces[g_show.next++];
    // The element with the move to it, shown at once.
    const cutl::Reader r;
    cut_draw_records(r, b, e > b ? e - 1 : b, -1, true);
    krn_update_screen();
  }
  if (g_show.next >= g_show.pieces.size()) {
    const size_t drawn = g_show.next;
    finish();
    g_show.next = drawn;
    gui_message(GetVexoMessage(1500));
    return 0;
  }
  return 1;
}

void cut_display_order_stop(void) {
  if (g_end.load() != 0) return;
  const size_t drawn = g_show.next;
  finish();
  g_show.next = drawn;
}

int cut_display_order_drawn(void) { return int(g_show.next); }

}  // extern "C"
