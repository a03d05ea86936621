// What the cutting module draws while it searches and copies: the leads a
// run tried (the visual start search), the leads it refused (a copied lead
// that fails its test, a lead-in that cannot reach past the pierce offset)
// and the flash at a mirrored duplicate. Runs of the automatic cutting go on
// a worker: their drawings wait in a queue that the user-interface thread
// empties when it polls the run; on the user-interface thread they are drawn
// at once.
#pragma once
#include <functional>
#include <vector>

#include "vexo_types.h"

namespace pathmod {

// The overlay of the marks (cleared only with them).
constexpr int kRunMarkOverlay = 15;

// The calling thread is a worker of the automatic cutting (on) or not.
void set_worker_thread(bool on);
bool on_worker_thread();
// Draws now on the user-interface thread, else queues the drawing.
void on_screen(std::function<void()> draw);
// Runs the queued drawings (user-interface thread); answers how many ran.
int run_screen_queue();

// Marks that stay until the next run or restart, and come back with every
// redraw of the plate: a refused lead drawn in colour 10 at line width 3 (a
// circle of 5 pixels when it is one point), a circle of the pierce offset's
// radius where a lead-in ends short of it.
void mark_refused_lead(const std::vector<RealPoint>& pts);
void mark_pierce_reach(RealPoint at, float radius);
void clear_run_marks();
void draw_run_marks();
int run_mark_count();

// The leads of a start the visual search tries: drawn, shown for 80 ms
// (160 ms when they were refused) and erased.
void show_candidate(const std::vector<std::vector<RealPoint>>& leads, bool refused);
// A circle of 5 pixels flashed at p: drawn in colour 1, shown a moment,
// then gone.
void flash_point(RealPoint p);
// The pause between drawing and erasing a passing drawing (milliseconds).
// Tests replace it to look at the drawing while it is shown; the default
// sleeps while the program has a screen.
void set_mark_pause(std::function<void(int)> pause);

}  // namespace pathmod
