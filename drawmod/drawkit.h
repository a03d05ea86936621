// The drawing kit's shared pieces: the command table every drawing command
// is entered through, the fields of the parameter bar, the picks of a
// running command and small plane helpers. Internal to the module.
#pragma once
#include <cmath>
#include <cstddef>
#include <string>

#include "corekit.h"

namespace drawkit {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
  float x, y;
};

inline double dist(Pt a, Pt b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// ---------------------------------------------------------------- fields
// The fields of the parameter bar a command shows (a bit each). Lengths are
// kept in millimetres and shown in the user's unit; angles in degrees.
enum Field : unsigned {
  F_RADIUS = 1u << 0,
  F_DISTANCE = 1u << 1,
  F_DISTANCE2 = 1u << 2,
  F_ANGLE = 1u << 3,
  F_LENGTH = 1u << 4,
  F_COUNT = 1u << 5,
  F_DIAMETER = 1u << 6,
  F_START_ANGLE = 1u << 7,
  F_END_ANGLE = 1u << 8,
  F_SCALE = 1u << 9,
  F_SYMBOL = 1u << 10,
  F_HEIGHT = 1u << 11,
};
// The value of a field as typed last (a bad or empty text keeps the last
// good value).
float field(Field f);
// Sets the value a field starts from (tests).
void set_field(Field f, float value);
// Adds the fields of a command to the parameter bar.
void add_fields(unsigned fields);

// ---------------------------------------------------------------- commands
// One drawing command: its picks, one letter each ('p' a point that follows
// the pick context, 'e' an entity), their prompts, the fields it shows, the
// processor that makes the item when the last pick is done and the rubber
// band drawn while the cursor moves. start, when set, runs as the command
// begins (to clear what it keeps between items).
struct Command {
  int id;
  KrnProcessor make;
  KrnRubber rubber;
  unsigned fields;
  const char* picks;
  long prompts[4];
  void (*start)();
};
// The tables of the kit's source files.
const Command* base_commands(size_t* n);
const Command* line_commands(size_t* n);
const Command* arc_commands(size_t* n);
const Command* corner_commands(size_t* n);
const Command* point_commands(size_t* n);
const Command* more_commands(size_t* n);
const Command* symbol_commands(size_t* n);
const Command* option_commands(size_t* n);
// The command running (its id), 0 none.
int running();
// Ends the polyline or spline being drawn (Enter, End Spline): made when it
// has two points or more. False when none is being drawn.
bool finish_points();
// The commands of a symbol being placed: 9017 turn 90, 9018 mirror in x,
// 9019 mirror in y, 9020 turn by the angle field, 9021 back as it was, 9044
// the placement point keyed in. Says so when no symbol is being placed.
int placement_command(int id);

// ---------------------------------------------------------------- picks and results
// Point pick k of the task (an entity pick: where it was picked).
Pt at(guiTask* t, int k);
// The entity of pick k.
int entity(guiTask* t, int k);
// The picks done so far in the running task (at most n points).
int picked(guiTask* t, Pt* p, int n);
// Says why nothing was drawn (a message number), in a message box.
void refused(long message);
// A verify result: on the status line and in a message box.
void say(const std::u16string& text);
// Lengths shown in the user's unit.
bool millimetres();
std::u16string shown_length(double mm);

// ---------------------------------------------------------------- items and plane helpers
// A line (true when made; too short a line is refused with 99941).
bool make_line_item(Pt a, Pt b, int undo);
// A circle of radius r about c.
int make_circle(Pt c, float r, int undo);
// An arc from s to e about c (direction +1 ccw, -1 cw).
int make_arc(Pt c, double r, Pt s, Pt e, int direction, int undo);
// The arc drawn in the rubber band.
void draw_arc(Pt c, double r, Pt s, Pt e, int direction);
// The circle through three points: false when they lie on one line.
bool circle3(Pt a, Pt b, Pt c, Pt* centre, double* r);
// Counter-clockwise turn a -> b -> c: +1, clockwise -1, none 0.
int turn(Pt a, Pt b, Pt c);
// A line item's ends (false when i is no line).
bool line_of(int i, Pt* a, Pt* b);
// An arc item's circle (false when i is no arc).
bool circle_of(int i, Pt* c, double* r);
// The foot of the perpendicular from p on the line through a and b.
Pt foot(Pt a, Pt b, Pt p);
// Where the lines through a1-a2 and b1-b2 meet (false: parallel).
bool meet(Pt a1, Pt a2, Pt b1, Pt b2, Pt* x);
// The point at distance l from p in the direction of angle (radians).
inline Pt polar(Pt p, double angle, double l) {
  return {float(p.x + l * std::cos(angle)), float(p.y + l * std::sin(angle))};
}

}  // namespace drawkit
