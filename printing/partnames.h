// Placing the part names of the printout: the angle arithmetic of turning a
// name towards the cursor and of mirrored names, as pure functions.
#pragma once
#include "vexo_types.h"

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

VX_BEGIN_C
// The first placement of every name into the part-name arrays (heights,
// angles, centres; one entry per placement): the first placement of each
// unique part gets its name upright (a mirrored placement keeps pi), at the
// marking text height (at most a third of the part's smaller side), on the
// part's steel nearest the middle of its box where the whole text fits
// clear of the holes, smaller when it fits nowhere at that height; the
// other placements get none (height 0). Mode 1 also draws them. Answers
// the names placed.
int n_namsee(int mode, float* h, float* a, float* x, float* y);
// Draws the kept names of the arrays (mode 1; any other mode draws
// nothing); the second argument is kept for the callers. Answers the names
// drawn.
int prpnam(int mode, int overlay, const float* h, const float* a, const float* x, const float* y);
// One name: mode 1 draws it in colour 10 centred on (x, y), turned as shown
// (a mirrored placement's stored angle a shows as pi - a), the colour in
// force put back; mode 0 takes it off the screen (the display is drawn
// anew without it). The two words are kept for the callers.
void n_dronam(int mode, int* w1, int* w2, const wchar16* name, float h, float a, float x, float y, int mirror);
VX_END_C
