// Placing the part names of the printout: the angle arithmetic of turning a
// name towards the cursor and of mirrored names, as pure functions.
#pragma once

namespace prn {

// An angle reduced into -pi..pi (any number of turns).
double reduce_angle(double a);
// The angle from the name's centre (cx, cy) towards the cursor (x, y): 0 on
// the centre, pi/2 straight above, -pi/2 straight below; mirrored names
// take pi - angle. Always within -pi..pi.
double rotate_angle(double cx, double cy, double x, double y, bool mirror);
// The angle stored for a name shown at `shown`: pi - shown when exactly one
// of the placement's and the name's mirror flags is set, reduced.
double stored_angle(double shown, bool placement_mirror, bool name_mirror);

// Name placing state, for tests: the placement being edited (-1 none), and
// the name's values as they stand.
struct NameEdit {
  int part = -1;
  double angle = 0, height = 0;
  bool mirror = false;
  float x = 0, y = 0;
  bool picked = false;
};
const NameEdit& name_edit();

// The direction a name is shown in, on screen and on paper: a name of a
// mirrored placement (or a mirrored name) keeps pi - angle, so it reads
// the way it was placed.
double screen_angle(double angle, bool mirror);
// The shown direction of placement i's stored name (0 out of range).
double name_display_angle(int i);
// The name on the move turned towards the cursor (x, y) while "Rotate"
// runs; the click stores it.
void name_rotate_handler(float x, float y);

}  // namespace prn
