// Gap, bridge and their settings, for the module's commands, its dialogs
// and its tests.
#pragma once

namespace drawmod {

// Gap between two picks (x, y) on items item1 and item2: message 1995 and 0
// when the items differ, else 1 (nothing changes when the feet lie less
// than 0.1 apart or the item is no line, arc or polyline).
int gap(float x1, float y1, int item1, float x2, float y2, int item2);
// Bridge from a point on one contour to a point on the other (or on the
// same): 1 made, 0 not (the drawing and its undo journal as before; message
// 1999 when a chain is no closed polyline).
int bridge(float p1x, float p1y, float p2x, float p2y);
// The bridge's width and corner radius (millimetres) for this run, their
// defaults in the display unit, and the values accepted by the dialog
// (the width raised to the shortest line, the radius to 0; 0 when a value is
// no number).
void bridge_settings(float* width, float* radius);
void bridge_dialog_defaults();
void reset_bridge_settings();
int accept_bridge_values(float width, float radius);
// The bridge dialog (5079): the screen installs its runner, tests their
// own; without one the kept values are taken. The runner answers 1 on OK.
using BridgeRunner = int (*)();
void set_bridge_runner(BridgeRunner runner);
int run_bridge_dialog();
// The picks of the two commands (1009, 1010).
int start_gap_picks();
int start_bridge_picks();

}  // namespace drawmod
