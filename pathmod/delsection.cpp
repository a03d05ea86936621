// Delete Section by two picks: the section pick's processor deletes from the
// cut at the first pick to the cut at the second one.
#include "autocut.h"
#include "corekit.h"
#include "cutlist.h"
#include "pathmod.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "sectionpick.h"
#include "viewkit.h"

namespace {

int delete_section_done(guiTask* task) {
  const std::vector<double> d = pathmod::take_section_pick_data();
  if (d.size() >= 6 && int(d[1]) > 0 && int(d[4]) > 0) {
    cut_delete_section(int(d[0]), int(d[1]), int(d[3]), int(d[4]));
    // A little hole at the first pick: the hole table follows the list.
    if (d[2] < 0) cut_build_little_holes();
  }
  cut_set_click_mode(100);
  // The highlight of the picks goes; the plate shows what is left.
  drw_clear_temp_geo(14);
  cut_rfs();
  krn_update_screen();
  // The command is over: its button comes up; the next click arms the
  // usual pick again.
  if (task && task->running()) task->stop();
  return 0;
}

}  // namespace

extern "C" int cut_delete_section_start(void) {
  if (cut_inq_npct() < 9) {
    cut_set_click_mode(100);
    return 0;
  }
  if (!cut_section_pick(0, delete_section_done)) return 0;
  // The duplicate section stays defined while a deletion range is picked.
  pathmod::set_section_defining(0);
  return 1;
}
