// The Nest module's automatic nesting entry and the nest commands of its
// File and Nest bars: Auto, Update and Utilization.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "frame_steel.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_kernel.h"
#include "nest_rows.h"
#include "nestmod.h"
#include "ordfigures.h"
#include "order.h"
#include "ordflat.h"
#include "ordlife.h"
#include "oto_nest.h"
#include "viewkit.h"

namespace nestmod {
namespace {

// Heads set-up kind 3: the head count with a free (not fixed) distance.
void set_heads(int heads, float distance, int draw) {
  int kind = 3;
  float fixed = 0;
  n_heads_setup(&kind, &heads, &fixed, &distance, &draw);
}

// The engine with the summary carried between passes.
void engine(int mode, int* count, int* ints, float* floats) { otomat(1, mode, count, ints, floats); }

// Messages of the copies an automatic run left waiting: the heading and the
// reason of each part (kOtoTooLarge .. kOtoHeadStrip).
constexpr long kUnplacedHeading = 2603;
constexpr long kUnplacedReason[7] = {0, 2604, 2605, 2606, 2607, 120600, 120601};

std::u16string message_text(long number) {
  wchar16 t[256] = {0};
  c_get_mess(number, 255, t);
  std::u16string s;
  for (int i = 0; i < 255 && t[i]; ++i) s.push_back(char16_t(t[i]));
  return s;
}

// Every part the last run left waiting is handed to the batch; outside a
// batch run the operator is told its name, count and reason.
void report_unplaced(bool batch) {
  const std::vector<packmod::OtoUnplaced>& list = packmod::oto_last_summary().unplaced;
  std::vector<int> parts, counts, reasons;
  for (const packmod::OtoUnplaced& u : list) {
    parts.push_back(u.part);
    counts.push_back(u.count);
    reasons.push_back(u.reason);
  }
  krn_set_nest_unplaced(int(list.size()), parts.data(), counts.data(), reasons.data());
  if (batch || list.empty()) return;
  std::u16string text = message_text(kUnplacedHeading);
  for (const packmod::OtoUnplaced& u : list) {
    VexoOrder* o = getCurOrder();
    const UPart* p = o ? o->getUPart(u.part) : nullptr;
    const std::u16string name = p ? p->getUPartName() : std::u16string();
    char num[32];
    std::snprintf(num, sizeof num, "  %d  ", u.count);
    text += u"\n" + name;
    for (const char* c = num; *c; ++c) text.push_back(char16_t(*c));
    if (u.reason >= 1 && u.reason <= 6) text += message_text(kUnplacedReason[u.reason]);
  }
  say_message(kUnplacedHeading);
  krn_utl_message_boxS(reinterpret_cast<const wchar16*>(text.c_str()), 5);
}

// A driven part goes back before a command that changes the whole nest.
void abandon_drive() {
  if (ord_inq_ndrive() != 0) NestAbandonDrive();
}

}  // namespace

void NestAutoNest() {
  wchar16 text[64] = {0};
  int w[6] = {0};
  autoinf(text, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]);
  // First-pass heads and the division kind of the batch settings.
  const int first_heads = std::max(1, w[0]);
  const int division = w[1];
  int batch = 0, show = 0;
  otordf(&batch, &show);
  int count = 0;
  int ints[32] = {};
  float floats[32] = {};
  // Every plate comes with its outline; one that is a plain rectangle is
  // shared among the heads like a plate given by its size.
  const bool outline_plate = ord_inq_kodfrm() != 0 && !packmod::frame_steel().plain();
  if (batch != 0) {
    const int draw = (batch == 1 && show == 0) ? 1 : 2;
    int kind = 1, heads = 1, d = draw;
    float fixed = 0, ydist = 0;
    n_heads_setup(&kind, &heads, &fixed, &ydist, &d);
    if (outline_plate) {
      engine(1, &count, ints, floats);
    } else if (division == 2) {
      heads = 1;
      float dist = 0;
      DIVHED(&heads, &dist);
      set_heads(heads, dist, draw);
      count = 0;
      engine(1, &count, ints, floats);
    } else if (division == 0 || division == 1) {
      const int passes[2] = {first_heads, 1};
      int previous = 0;
      for (int p : passes) {
        if (p == previous) continue;
        previous = p;
        int h = p;
        float dist = 0;
        DIVHED(&h, &dist);
        set_heads(h, dist, draw);
        engine(1, &count, ints, floats);
      }
    }
    // The batch learns the head configurations the runs proposed (the engine
    // itself leaves the count and the arrays as they were).
    const packmod::OtoSummary& s = packmod::oto_last_summary();
    int k = std::min(s.pairs, 32);
    for (int i = 0; i < k; ++i) {
      ints[i] = s.heads[i];
      floats[i] = s.dist[i];
    }
    // Division 2 shares rows of equal copies among the heads. The engine
    // proposes rows only from the paves of the run it kept; a denser fill
    // layout often wins and its columns of equal copies go unreported, as
    // do columns a pave left beside its own. Every row of the placements
    // not proposed yet is added.
    if (division == 2 && first_heads > 1 && !outline_plate) {
      for (const CopyRun& r : row_configurations(order_copy_rows(), 32)) {
        bool known = false;
        for (int i = 0; i < k && !known; ++i) known = ints[i] == r.copies && std::fabs(floats[i] - r.pitch) <= 0.01f;
        if (known || k >= 32) continue;
        ints[k] = r.copies;
        floats[k] = r.pitch;
        ++k;
      }
    }
    after_nest(std::max(count, k), ints, floats);
    report_unplaced(true);
    return;
  }
  if (outline_plate) {
    engine(1, &count, ints, floats);
    report_unplaced(false);
    return;
  }
  int heads = std::max(1, ord_inq_nesheds());
  float dist = 0;
  DIVHED(&heads, &dist);
  set_heads(std::max(1, heads), dist, 1);
  BeginWait();
  engine(0, &count, ints, floats);
  EndWait();
  report_unplaced(false);
}

int NestFileCommand(int id) {
  if (id != kCmdSaveWork) {
    abandon_drive();
    setupGui(id);
  }
  switch (id) {
    case kCmdSaveWork: gui_set_button_pressed(kBarFile, kCmdSaveWork, 0); return 1;
    case kCmdCancelWork: {
      // The order comes back as it was last written.
      if (!ord_is_order()) return 1;
      NestPrepareToExit();
      wchar16 name[80] = {0};
      krn_get_current_order_name(name);
      if (!name[0]) return 1;
      order_free();
      krn_reorder(name, 1, APP_NEST);
      NestFunctionInit();
      set_disp_changed(1);
      return 1;
    }
    case kCmdAuto:
      if (!ord_is_order()) return 1;
      NestAutoNest();
      set_order_changed(1);
      set_disp_changed(1);
      NestFunctionInit();
      NestEndCommand();
      return 1;
    case kCmdUpdate: {
      if (ord_is_order() && check_if_order_cut_parts(0) != 0) {
        say_message(2237);  // parts already cut: nothing is re-nested
      } else if (ord_is_order()) {
        BeginWait();
        set_order_changed(1);
        set_disp_changed(1);
        if (wrorder(0, APP_NEST) == WRORDER_NOT_WRITTEN) {
          // Re-nesting reads the order back from its file: without a written
          // file the changes in memory would be lost.
          say_message(198);
        } else {
          wchar16 name[80] = {0};
          krn_get_current_order_name(name);
          n_renest(reinterpret_cast<const char16_t*>(name));
          set_order_changed(1);
          NestFunctionInit();
        }
        EndWait();
      }
      NestEndCommand();
      return 1;
    }
    case kCmdUtilization: {
      float u = 0;
      if (ord_is_order()) n_utilit(APP_NEST, &u);
      wchar16 t[256] = {0};
      c_get_mess(2100, 255, t);
      std::u16string line;
      for (int i = 0; i < 255 && t[i]; ++i) line.push_back(char16_t(t[i]));
      char num[32];
      std::snprintf(num, sizeof num, " %9.2f%%", double(u));
      for (const char* c = num; *c; ++c) line.push_back(char16_t(*c));
      krn_utl_message_boxS(reinterpret_cast<const wchar16*>(line.c_str()), 5);
      NestEndCommand();
      return 1;
    }
    default: return 0;
  }
}

int nest_value_command(int id) {
  if (id != kCmdPlates) return 0;
  setupGui(id);
  if (!ord_is_order()) return 1;
  if (ord_inq_ndrive() != 0) {
    say_message(2392);
    return 1;
  }
  const int old = std::max(1, ord_inq_nesplt());
  int n = old;
  if (krn_get_int(100252, &n) == 1) {
    n = std::max(1, n);
    // The copies still to nest are recounted; a count that would go below 0
    // refuses the change (message 2377) and nothing is stored.
    if (n != old && n_plate_count_change(old, n) == 0) {
      ord_set_nesplt(n);
      set_order_changed(1);
      set_disp_changed(1);
    }
  }
  NestFunctionInit();
  NestEndCommand();
  return 1;
}

void bind_file_commands() {
  mbm_add_item_to_table(kCmdPlates, [](int c) { return nest_value_command(c); });
  for (int id : {kCmdSaveWork, kCmdCancelWork, kCmdAuto, kCmdUpdate, kCmdUtilization})
    mbm_add_item_to_table(id, [](int c) { return NestFileCommand(c); });
}

}  // namespace nestmod
