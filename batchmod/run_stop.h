// The stop key of a batch run: a key pressed while a run goes on asks it to
// stop. The run ends after the step it is on, keeping what is done; a nest
// or an automatic cut in progress stops at its next check.
#pragma once
#include <functional>
#include <string>

namespace batchrun {

// The batch module's key source: the key that asked for a stop, answered
// once (0 none). The module object's checkKey answers it.
int check_key_autord();
// A key of the batch module's screen while a run goes on (0 keys ignored).
void post_key_autord(int key);
// The module object's checkKey (the batch module's own object).
int module_check_key();

// While a run goes on: the session's key handler takes keys for the run,
// the nest and the automatic cut poll the stop. arm(false) gives them back.
void arm_stop_key(bool on);
bool stop_key_armed();
// The stop asked for since the run was armed (polls the key source and
// lets the screen handle its waiting events first).
bool stop_asked();
// Puts the run's key handler back into the session (a module entered by
// the run installs its own).
void take_keys();
// The run's progress line (group, plate, step): a module the run enters
// puts its own prompt on the line, so each poll shows the run's line again
// while the run is armed. Disarming forgets it.
void set_run_status(const std::u16string& text);
// Shows the run's line on the status line now (a question of the run is
// asked under it).
void show_run_line();
// Tests: called at each poll of the automatic cut on the screen's thread
// (a key can be posted from there as the screen would deliver it).
void set_cut_poll_probe(std::function<void()> probe);

}  // namespace batchrun
