// The bevel parameter graphs: one parameter of the current record over the
// bevel angle, as a spline through one point per angle step with markers of
// the measured or tabulated values and a labelled grid, drawn in the view's
// temporary drawing. The spline's points can be dragged up and down and are
// stored back into the record's point list of the graph.
#pragma once
#include <memory>
#include <vector>

#include "bevelbase.h"

namespace bevgraph {

// The invalid value mark and its test.
constexpr float kInvalid = -10000001.0f;
inline bool valid(float v) { return v + 10000001.0f >= 0.01f || v + 10000001.0f <= -0.01f; }

// Graph kinds are the dialog's result codes.
inline bool curve_kind(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 12; }
inline bool test_kind(int kind) { return kind == 5 || kind == 6 || kind == 7; }
// The curve or point list of a kind (0-3 curves; 0-6 lists), -1 for none.
int curve_of(int kind);
int list_of(int kind);

// The graph's state: the spline points (the module's point array, the
// application data while a graph is shown), the markers of measured mode,
// the flag of each position of fitted mode, the multipliers.
struct Graph {
  int kind = -1;
  std::unique_ptr<std::vector<RealPoint>> points;
  std::vector<float> mx, my;
  std::vector<int> mflag;
  std::vector<int> position_flag;
  float yscale = 1.0f, yfactor = 1.0f;
  bool measured = false;
  // Dragging: the previous cursor position once a move was seen.
  bool has_prev = false;
  float prev_x = 0, prev_y = 0;
};
Graph& graph();

// prepare_graph's answers.
enum Prepared { kPrepared = 0, kDialogAgain = 1, kNoMemory = -1 };

// The y scale (100, 10 or 1) for the top and bottom of a graph's values.
float yscale_rule(float top, float bottom);
// The y at x of a polyline with rising x: the y of a vertex within 0.01 of
// x, else linear between the nearest vertex and its neighbour towards x
// (the end segment beyond the ends). *flag -1 (and 0) without a vertex.
float eval_points(const float* xs, const float* ys, int n, float x, int* flag);

}  // namespace bevgraph

// Fills the spline points (and markers) of graph kind from the current
// record into the point array (made when there is none).
int prepare_graph(int kind);
// The y at x of geometry item `item` of the store (a string, line or arc):
// eval_points over its points; *flag -1 for a negative index or an item
// without points.
float eval_spline_item(int item, float x, int* flag);
// The mouse-move handler while a spline point is dragged (x, y in plotted
// units): the status line shows the angle and values, the nearest spline
// point takes the cursor's y.
void bevel_drag(float x, float y);
