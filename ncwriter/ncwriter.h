// The NC writer: the current cutting list turned into an NC program through
// the loaded post (corekit's post store, ncpost.h).
//
// Three steps:
// - nc::build walks the cutting list into an abstract program of moves
//   (rapid, line, arc, pierce, torch off, marking on and off, kerf
//   compensation, heads, feed, stop, macro call, origin shift, height sensor,
//   drill), applying the origin code and the machine options in one place;
// - nc::emit renders the program through the post's stations (see Station);
// - n_geotap and n_pospro are the entries of the NC module.
//
// How the cutting list becomes moves:
// - the prologue's start point is where the head stands; a run of points
//   outside any block is a rapid move while the material mode is "above" (and
//   a cut, pierced first, while it is "in");
// - a lead-in block starts a cut: rapid to its first point, pierce, the lead
//   at the lead-in feed; the contour and common-cut sections that follow it
//   are cut at the cutting feed, the lead-out at the lead-out feed;
//   the torch goes off at the end of the lead-out (or before the next rapid,
//   lead-in, stop, macro or the end of the list). A section met with the
//   torch off is pierced at its first point; an item section (a part's
//   stored cut path or bevel path, which the Cut module reaches by a rapid
//   move) is always a cut of its own, pierced at its first point;
// - with the controller's kerf compensation on, the kerf goes to the waste
//   side of each contour section: outside of an outer contour (contour number
//   0), inside of any other, left or right by the orientation of its path;
//   the contours of a plate order's parts already carry the half kerf (they
//   are built as the torch's path), so for a plate order the compensation
//   words are left out: the kerf is never applied twice;
// - a separate path block (a remnant cut-off, a separating line of the
//   order, a hatch piece of the plate skeleton) is a cut of its own: pierced
//   at its first point, cut at the cutting feed with no kerf side, the torch
//   off at its end. The cutting list holds no marking, so the Mark option
//   has nothing to move and the marker stations are never written;
// - a text block is an operator stop with its text; a macro block a rapid to
//   the macro point and a call of the macro with its ten parameter texts; a
//   head block selects the heads; a via point is a rapid move;
// - a geocut contour (30) is pierced at its first point and cut with the
//   torch on through every (31) that continues it to its (32); plain points
//   between contours are rapid moves (traverse points), the first record of
//   the list being where the head stands;
// - a bevel path (an item section whose first item record names a bevel
//   type 1-3) is cut with a tilted torch where its bevel sections say so
//   (see "Bevel output" below).
//
// Bevel output. The Cut module writes a bevelled part's bevel path items
// (kind 19) as item sections: the path's plain points (placed, the markers
// left out), item records (bevel type, direction), (unique part, 0), (item,
// number of bevel sections). The writer reads each section back with
// GET_BEVEL_TABLE_PARAMETERS (plain indices [start, end) and the angle, the
// height-sensor code as its flag): the moves that end at the plain points
// start .. end - 1 are cut tilted by the section's angle, every other move
// upright. A bevel path with no section (a pre-cut) is cut upright.
// - Bevel on (station 26) at the section's first point: the torch tilts to
//   the angle and turns to the heading of the first move. With the height
//   sensor in use and the section's code 0 the sensor goes off for the
//   section (a tilted torch reads the plate's height wrong) and on again at
//   bevel off; code 1 keeps it.
// - Every cut move while the torch is tilted carries the tilt and the
//   heading at its end ([BEV] of the line and arc stations): the heading is
//   the direction of the path in degrees, counted on without wrapping within
//   a stretch, so an arc's heading changes linearly with its swept angle, as
//   an interpreter moves a rotary axis along an arc. The first bevel on of a
//   cut (after its pierce) brings it back into (-360, 360] (the value
//   nearest the last heading there), so a controller's heading axis needs no
//   more range than one cut turns. A later bevel on of the same cut (after a
//   turn arc or a link cut upright between two stretches) goes on from the
//   last heading: the torch burns there while the head turns on the spot, so
//   it turns only as far as the path did, never a whole turn more. Across a
//   turn point (below) the heading is counted on as within a stretch.
// - Turn point (station 28): where the path's direction jumps by more than
//   0.5 degrees while tilted (a corner without a turn arc) the head turns on
//   the spot to the new heading before it goes on; where a section follows
//   another with a different angle the tilt changes there too.
// - Bevel off (station 27) at the section's last point: tilt 0.
// - A mirrored placement (ord_inq_mirin) tilts the other way: the angle is
//   negated (its path is the mirror image, so its headings come from the
//   placed path as they are).
// - Kerf compensation: a bevel path is the torch's path (its offset follows
//   the angle and the plate's thickness), so no compensation words are
//   written over an item section.
// - Post words: table 13 (Bevel Commands) item 1 the tilt word ("B" when not
//   given), item 2 the heading word ("C"); [TILT] renders word and angle,
//   [HEAD] word and heading, [ANGLE] the angle alone, [SENSOR] the code, [BEV]
//   " <tilt> <heading>" while the torch is tilted, else nothing.
// - A post without a bevel on station (ESSI) cannot tilt the torch: a
//   program with bevel moves is refused with message 12956 (bevel_refusal)
//   rather than cut square.
//
// A geocut path (n_posgec) has no order. What stands in for it: no plate
// frame (so no frame check and no origin shift: the drawing's coordinates
// are the program's), a kerf width of 2 x UserReal 3 (a reference resolved)
// on the side each contour's kerf value names (1 left, 2 right, 0 none):
// for the controller's compensation when the post has it on, else put into
// the path itself (geocut_kerf_path), so that a part comes out at its drawn
// size either way, as a plate order's part does; and the feeds of the post's
// table 6 (item 2, the default cutting feed, for every cut; no pierce delay).
//
// Decisions the cutting list and the post leave open, taken here:
// - The feed block's ten values (list units, mm/min): 1 cutting, 2 lead-in,
//   3 lead-out, 4 marking, 7 the pierce delay in seconds; a value of 0 or
//   less falls back to value 1, then to the post's cutting feed (table 6
//   item 1). Values 5, 6 and 8-10 (mark text feed, voltage, current) are
//   kept but not written: no station takes them. In a tube program the feed
//   blocks after the prologue carry the loop's kerf instead (see CC_FEED).
// - Sequence mode 6 ("sequence entries" of the order's entry 2/3): with
//   Sequence Entries on, a block number is written on the first block of
//   each pierce only, where other modes number every block that asks for
//   [N]; without Sequence Entries no block is numbered in any mode.
// - Origin codes: 0 and 1 shift the program to the post's origin corner
//   (get_KKC value 8: 0 lower left, 1 upper left, 2 upper right, 3 lower
//   right of the order's frame), written once as the origin station and
//   subtracted from every coordinate; -1 keeps plate coordinates (automatic
//   runs and tubes). The question whether to shift belongs to the NC module.
// - Drill option: 1 every pierce point drilled first, in the order of the
//   pierces, before any cut; 2 each pierce point drilled right before its
//   pierce; 0 no drilling.
// - Pres: definitions of tape files read back from a controller; the store
//   keeps and edits them with the post editor, the writer never reads them.
//
// Stations of a post (lines of text with placeholders, "#" starting a new
// line in a text line; a line that renders empty is left out):
//   0 program start, 1 program end, 3 rapid, 4 line, 5 clockwise arc,
//   6 counter-clockwise arc, 7 pierce (torch on), 8 torch off, 9 marking on,
//   10 marking off, 11 kerf left, 12 kerf right, 13 kerf off, 14 feed,
//   15 stop, 16 macro call, 17 heads, 18 origin shift, 19 height sensor on,
//   20 height sensor off, 21 drill, 22 start of a contour, 26 bevel on,
//   27 bevel off, 28 bevel turn point. Others unused.
// Placeholders: [X] [Y] end point, [I] [J] arc centre from the start, [CX]
//   [CY] the centre, in the post's decimals; [SDX] [SDY] [SDI] [SDJ] the same
//   as signed whole increments in the post's increment unit ("+120-35"),
//   made from rounded absolute positions so that they never drift; [F] feed;
//   [N] block number (empty without Sequence Entries); [TEXT] stop text;
//   [MACRO] [MNAME] [PARAMS] macro number, name and parameters; [HEADS]
//   [DIST] [BELOW]; [KERF] kerf width; [DELAY] pierce delay in seconds;
//   [YW] the word of the second axis: "Y", or in a tube program the
//   post's rotary word (table 17 item 4, "A" when not given);
//   [NAME] program name; [UNITCODE] table 3 item 6 (mm) or item 7 (inch);
//   [CORNERCODE] and [FEEDRED] the corner and feed-reduction codes (ncpost.h);
//   [COMP] in stations 11, 12 and 13 the kerf left, right and off codes
//   (table 8 items 1, 2, 3);
//   [TILT] [HEAD] [ANGLE] [SENSOR] [BEV] of a bevel (above).
// Texts put into a program (stop texts, names, parameters) keep letters,
//   digits, blanks and ".,-_+/=:" only, so they can never end a comment or
//   form a word.
// Routine calls (lines calling routine r) render: 0 [N], 1 "X[X] Y[Y]",
//   2 "I[I] J[J]", 3 "F[F]", 4 [TEXT], 5 [PARAMS], 6 [HEADS], 7 [KERF],
//   8 [DELAY], 9-12 nothing.
// Post tables read: table 1 item 4 extension; table 3 (General Commands)
//   item 1 units (0 mm, 1 inch), item 2 number words (0 decimal point, 1
//   whole increments for the coordinate placeholders), item 3 increment units
//   per mm (default 100), item 4 block number step (default 10), item 5 block
//   number prefix text, items 6 and 7 unit codes, item 8 decimals (0-6,
//   default 3); table 6 (Feed Commands) item 2 the default cutting feed, items
//   1, 11 and 12 the corner feed reduction; table 10 (Corner Commands) items
//   1-3 the corner mode (ncpost.h says how each is rendered).
// Post values (get_KKC): 8 origin corner.
//
// The two shipped posts (resources/seed/Post, copied into a new workspace):
// - GCODE: word-address G-code in millimetres (G21; G20 with table 3 item 1
//   set to 1), absolute (G90), G0/G1, G2/G3 with I J from the arc's start,
//   F on its own block when the feed changes, M3 S1 and a G4 dwell of the
//   pierce delay to pierce, M5 torch off, M8/M9 marking tool, G41.1/G42.1 D
//   kerf and G40, M0 with a (MSG, text) for stops, M7 G4 M9 to drill, heads
//   and macro calls as comments for the operator, M2 at the end;
// - ESSI: "%" and a comment of the program's name, then "5" rapid on and "6"
//   off around each rapid move, "7"/"8" cutting device on/off, "9"/"10"
//   marker on/off, "29"/"30"/"38" kerf left/right/off, "39+feed", moves as
//   signed increments "+dx+dy" in 1/100 mm (a zero written as the sign
//   alone), arcs "+dx+dy+di+dj" with a last sign "+" counter-clockwise and
//   "-" clockwise, comments between "3" and "4", a stop as its text in a
//   comment followed by "0", and "0" at the end. It has no bevel stations:
//   bevels are refused.
// GCODE's bevel stations: 26 "(BEVEL <angle> SENSOR <code>)" and a G1 of the
//   tilt and heading words alone, 27 "G1 B0 (BEVEL OFF)", 28 a G1 of tilt and
//   heading; its line and arc stations end in [BEV].
#pragma once
#include <stdint.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "basekit.h"
#include "bigmem.h"
#include "cutlist.h"
#include "ncpost.h"

VX_BEGIN_C
// Builds the NC program of the current order's cutting list with the loaded
// post and draws it (when drawing is on). name names the program; *origin is
// the origin code (0 or 1 shift to the post's corner, -1 keep plate
// coordinates). 0 on success, 1 when the list holds no cut (8 records or
// fewer), -1 without a loaded post.
int n_geotap(const wchar16* name, int* origin);
// Writes the NC program to the device of get_KKDEV (flag 1; devices 2, 3, 4
// write folder/name.extension, -2 the display copy "TMP.<extension>" in the
// User folder) or only draws it (flag 0). name is the program's name (a file
// name without folder or extension: separators and ".." are refused). 0 on
// success, -1 on failure (ifunc_err then tells why).
int n_pospro(const wchar16* name, int copies, int* origin, int flag);
// The last error of n_pospro (0 none, 1 no post, 2 refused name, 3 write
// failed, 4 no cut, 5 bevels the post cannot write).
int ifunc_err(void);
// Full path of the last file n_pospro wrote ("" when none).
const wchar16* nc_last_file(void);
// The current order's machine options made the post's options in force (the
// order's entry 2/3 becoming sequence mode 6), and the options in force
// stored back into the order under the machine name. Without an order the
// first does nothing.
void nc_options_from_order(void);
void nc_options_to_order(const wchar16* machine);

// Writes the NC program of the geocut path of the cutting list through the
// loaded post to the device of get_KKDEV: devices 2, 3 and 4 write path (a
// full path whose file name is checked like a post name; its folder must
// exist), -2 the display copy "TMP.<extension>" in the User folder (path then
// only names the program), 0 and -1 write nothing. copies is kept for the
// callers. 0 on success; -1 on failure, told to the user (ifunc_err why).
int n_posgec(const wchar16* path, int copies);
// Draws the NC program of the geocut path step by step at a drawing speed
// (clamped to 1..10), polling the current module's checkKey ('0' no more
// delays, '1'-'9' another speed); sets the geocut drawing-done flag at the
// end. On a drawing worker the steps go to the screen's thread. 0.
int n_drogec(int speed);
// Delay per drawn step (milliseconds) of a drawing speed 0-10: 80 x (10 -
// speed), halved for 4-6, a third for 7-9.
int nc_draw_delay(int speed);
VX_END_C

namespace nc {

enum class Op : uint8_t {
  Start, End, Rapid, Line, Arc, Pierce, TorchOff, MarkOn, MarkOff, CompLeft, CompRight, CompOff,
  Heads, Feed, Stop, Macro, Origin, SensorOn, SensorOff, Drill, Contour, BevelOn, BevelOff, BevelTurn
};

enum Station {
  ST_START = 0, ST_END = 1, ST_RAPID = 3, ST_LINE = 4, ST_ARC_CW = 5, ST_ARC_CCW = 6, ST_PIERCE = 7,
  ST_TORCH_OFF = 8, ST_MARK_ON = 9, ST_MARK_OFF = 10, ST_COMP_LEFT = 11, ST_COMP_RIGHT = 12, ST_COMP_OFF = 13,
  ST_FEED = 14, ST_STOP = 15, ST_MACRO = 16, ST_HEADS = 17, ST_ORIGIN = 18, ST_SENSOR_ON = 19,
  ST_SENSOR_OFF = 20, ST_DRILL = 21, ST_CONTOUR = 22, ST_BEVEL_ON = 26, ST_BEVEL_OFF = 27, ST_BEVEL_TURN = 28
};
// The post table of the bevel words and its items.
constexpr int kBevelTable = 13, kTiltWord = 1, kHeadWord = 2;

// One step of a program. Coordinates are plate millimetres (the origin shift
// is applied by the emitter).
struct Move {
  Op op = Op::Rapid;
  bool ccw = false;  // Arc
  int n = 0;         // Heads: heads; Macro: number (1-10); Contour: part
  int below = 0;     // Heads
  double x = 0, y = 0;   // end point (Rapid, Line, Arc, Drill); Origin: shift
  double cx = 0, cy = 0; // Arc centre
  double v = 0;          // Feed: mm/min; Heads: distance; Pierce: delay s; Comp: kerf
  uint32_t text = 0;     // Stop, Macro: index into Program::texts (0 none)
  // Line, Arc: tilt (degrees, 0 upright) and heading (degrees) at the end;
  // BevelOn, BevelTurn: the new tilt and heading, n the sensor code (BevelOn).
  double tilt = 0, head = 0;
};

struct Program {
  bk::WorkList<Move> moves;  // large pages: a program of many contours takes hundreds of megabytes
  std::vector<std::vector<std::u16string>> texts{{}}; // [0] empty
  double ox = 0, oy = 0;                              // origin shift subtracted on output
  double start_x = 0, start_y = 0;                    // where the head stands
  int entry = 0, seq = 0;                             // block numbering (Sequence Entries, mode 6)
  bool rotary = false;                                // tube program: y is the rotary axis
};

struct BuildOptions {
  ncpost::Options opt;
  int origin = 0;        // 0/1 shift to the corner, -1 none
  int corner = 0;        // 0 lower left, 1 upper left, 2 upper right, 3 lower right
  double frame_w = 0, frame_h = 0;
  double kerf = 0;
  double default_feed = 1000;
  bool rotary = false;  // a tube program (set while the tube flag is on): its feed
                        // blocks after the prologue carry the kerf, not feeds
  bool geocut = false;  // a geocut path: with the compensation off, its contours
                        // are moved by half the kerf (geocut_kerf_path)
  // Bevel section seq (from 1) of item k of unique part u: plain indices
  // [start, end), angle and sensor code; false when there is none. Unset:
  // the current order's (GET_BEVEL_TABLE_PARAMETERS).
  std::function<bool(int u, int k, int seq, int& start, int& end, double& angle, int& code)> bevel_section;
  // Whether placement p (from 1) is mirrored. Unset: the current order's.
  std::function<bool(int p)> mirrored;
};

// Totals of a program's motion (plate millimetres).
struct Totals {
  double rapid = 0, cut = 0;
  int arcs = 0, torch_starts = 0, lines = 0;
};

Program build(const cutl::Reader& list, const BuildOptions& o);
Totals totals(const Program& p);
// Swept angle (radians, > 0) of an arc move that starts at (sx, sy).
double arc_sweep(double sx, double sy, const Move& m);
// Build options from the loaded post, the current order and the origin code.
BuildOptions options_for_current(int origin);
// 0 when the post can write the program's bevels (or it has none), else the
// message number that refuses it (12956: the post has no bevel on station).
int bevel_refusal(const Program& p, const ncpost::Definition& post);
// Renders a program through a post definition; name is the program's name.
std::string emit(const Program& p, const ncpost::Definition& post, std::u16string_view name);
// Keeps only letters, digits, blanks and ".,-_+/=:" of a text.
std::u16string safe_text(std::u16string_view s);
// Build options of a geocut path (see the head of this file).
BuildOptions options_for_geocut();
// A geocut path's records with each contour that has a kerf side (its (30)
// value 1 left, 2 right) moved by half to that side as a controller's
// compensation moves the torch: parallels and concentric arcs, an arc of
// half the kerf round each outer corner, inner corners cut back to where
// the parallels cross. Contours come out as (30), (item, kerf), the moved
// points, (32); everything else as it stands.
std::vector<RealPoint> geocut_kerf_path(const cutl::Reader& r, double half);
// The program of the current cutting list as a geocut path (empty without a
// post or a path).
Program geocut_program();

// ---- bevel test run
// One test piece: the test angle (degrees), the tilt commanded for it, the
// feed (mm/min, 0: the post's) and the widening of each tilted side (mm).
struct TestPiece {
  double angle = 0, tilt = 0, feed = 0, widen = 0;
};
// Why a test program cannot be made (message numbers).
constexpr int kTestNoPieces = 120010, kTestDoesNotFit = 120011;
// The program of a bevel test run: one piece per entry, nominal width
// (across its tilted sides, plus twice the widening) by 60 mm, laid in rows
// from the plate's lower left corner, each far enough from the next for
// its tilt across the thickness. Each is pierced below its bottom side and
// cut counter-clockwise: the bottom and top upright, the right side up and
// the left side down tilted by its tilt. 0, or the message number of why
// not (no usable piece, the pieces do not fit on the plate).
int bevel_test_program(const std::vector<TestPiece>& pieces, double width, double thickness, double plate_w,
                       double plate_h, Program* out);

// ---- drawing
// One drawn step of a program: a rapid move, a cut line or arc, a pierce.
struct Step {
  enum { kRapid = 0, kCut = 1, kArc = 2, kPierce = 3 };
  int kind = kRapid;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, cx = 0, cy = 0, r = 0, a0 = 0, sweep = 0;
};
std::vector<Step> steps_of(const Program& p);
// Draws a step (rapid thin dashed colour 6, cut wide colour 2, pierce a point
// mark colour 3); the drawing state in force is kept.
void draw_step(const Step& s);
// The delay after a key: '0' none, '1'-'9' that drawing speed's, else as it was.
int delay_after_key(int key, int delay);
// Hands each step to sink after waiting its delay (in slices of 20 ms);
// key (when given) is polled: a digit changes the delay, -1 ends the walk.
// Answers the steps handed on.
int walk_steps(const std::vector<Step>& steps, int delay, const std::function<int()>& key,
               const std::function<void(const Step&)>& sink);
// n_drogec's walk over steps made beforehand (a worker takes steps made on
// the screen's thread). Answers the steps drawn.
int drogec_walk(const std::vector<Step>& steps, int speed, const std::function<int()>& key);
// Waiting of the walks: utl_pause, or the tests' pacer (ms each wait).
using Pacer = std::function<void(int)>;
void set_pacer(Pacer pacer);
void pause(int ms);

}  // namespace nc
