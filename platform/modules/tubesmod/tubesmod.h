// The Tubes module's hand-over to the NC module: the tubes it holds and the
// query functions it registers in basekit's tube callback table.
//
// A tube is a list of sections along its axis, a cross-section (round or
// square), and cut operations on shapes. A shape's loops are kept in the
// module's own local coordinates (x along the tube, y round the tube's
// circumference, as a distance); unfolding places them at the shape's
// location. A circle loop (curve kind 3) is stored as its centre-relative
// points starting at (-r, 0) and unfolds into as many points as the caller's
// capacity allows for one layer.
#ifndef VEXO_TUBESMOD_H
#define VEXO_TUBESMOD_H
#include <string>
#include <vector>

#include "tubeslots.h"

namespace tubes {

enum class Section { Round, Square };

struct Loop {
  std::vector<double> x, y;  // closed: last point equals the first
  int kind = 1;              // 1 plain, 2 pattern, 3 circle
};

struct Shape {
  double x = 0, y = 0;          // shape location
  double px = 0, py = 0;        // pattern location
  int cut_kind = 1;             // 1..4; 3 corrects the offset
  double orient = 0;
  std::vector<Loop> loops;
};

struct Operation {
  int type = 1;   // 3: tube command
  int shape = 0;  // 1-based index into Tube::shapes, 0: none
};

struct Tube {
  std::u16string name;
  Section section = Section::Round;
  double size = 50;                       // diameter or side
  std::vector<double> stations{0, 1000};  // section positions; the last is the length
  double wall = 2;
  double weld_clear = 0, kerf = 1.5, offset = 0;
  double drill_dia = 6;
  int lead_in = 0, lead_out = 0, side = 1;
  double lead_in_len = 0, lead_out_len = 0, lead_extra = 0;
  bool refuse = false;  // the module answers -5 for this tube
  std::vector<Shape> shapes;
  std::vector<Operation> ops;
  // The radius round which the rotary axis turns: half the diameter, or the
  // radius of a circle of the square's perimeter.
  double radius() const;
};

// Installs the tubes and registers every slot; the first tube becomes current.
void install(std::vector<Tube> tubes);
// Removes the module: every slot is cleared.
void uninstall();
// Clears one slot (for the callers' missing-slot paths).
void drop_slot(int k);
// The tube number of the current tube (0 when none) and the tubes held.
int current();
const std::vector<Tube>& held();
// How often the work on a tube was ended (slot 36) since install.
int ended_count();
// The point count of the last unfolded loop.
int last_unfold_count();

}  // namespace tubes
#endif
