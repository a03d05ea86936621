// Automatic nesting: the occupancy raster grid, the raster placement of one
// part and the automatic nesting driver (otomat).
//
// Decisions of this half (the kernel's decisions in nest_kernel.h hold):
//
// 1. The masks hold 640 x 640 cells. The plate grid holds 640 rows and, on a
//    long plate, more columns: up to 640 for each ten plate heights of
//    length, at most 20,480 (oto_max_columns), so that a plate 100 times as
//    long as high keeps cells of about its height / 64 rather than growing
//    them to a fifth of its height (parts taller than a few cells fitted
//    nowhere). Plates up to 20 times as long as high keep the 640 cap. The grid set-up clamps columns to that
//    cap (also when the half-cell remainder would add one more) and rows to
//    at least 1.
// 2. A scanning line may cross any number of edges (the crossings live in a
//    growing list, no fixed array).
// 3. The overlap and marking routines clip the mask to the grid: bits that
//    would fall outside the grid count as occupied in the overlap test and
//    are dropped by the marking.
// 4. Every run restores what it changes in the order and the kernel state on
//    every way out (strip bounds, head count, part distance, driven part and
//    its hole context, the automatic-nesting flag, the end-of-autonest flag);
//    a trial placement never outlives its test.
// 5. otomat hands back nothing through the caller's count and arrays; the
//    module entry gives after_nest a summary of its own (OtoSummary below),
//    so that a batch run learns how many copies were placed.
// 6. The head-configuration list holds 40 pairs; a pave run that would append
//    the 41st ends the pave runs as the limit of 11 does.
// 7. Grid refinement: the cell is halved while 0.75 x cell is above
//    sqrt(a) x 0.5 / R and the level is below 7. A part whose copies find no
//    room is tried again on finer grids (down to level 7, then with the
//    column cap of a square plate's cells) before its copies are left: the
//    coarse cells of a large or long plate hid gaps that hold them.
// 8. The scan tests a whole grid column at a time: the marking keeps a
//    column-major copy of the plate grid with its dilations beside the
//    row-major plane, and the blocked rows of a mask come from it (the same
//    answer as oto_cell_free at every position).
// 9. Small jobs (up to 40 copies) are nested again with other fill styles
//    (OtoFillStyle) while the runs after the first stay within 2.2 times its
//    counted work; the run that places most area in the shortest length is
//    laid. A run's parts' outlines and masks and its pave units are kept for
//    the whole automatic nesting, so the runs it compares share them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace packmod {

constexpr int kOtoMaxCells = 640;
constexpr int kOtoWords = 20;
constexpr int kOtoMaxGridCols = 20480;
constexpr int kOtoGridWords = kOtoMaxGridCols / 32;

// Geometry of the plate grid.
struct OtoGrid {
  float x0 = 0, y0 = 0, w = 0, h = 0;  // frame box
  float cell = 0, rem = 0;
  int cols = 0, rows = 0, words = 0;
  int stride = kOtoWords;  // words per row of the plate grid plane
};
// Column cap of the plate grid for a frame W x H.
int oto_max_columns(float W, float H);
// While set, the column cap is 640 for each plate height of length (cells
// as fine on a long plate as on a square one): the grid a fill pass lays
// when a part's copies found no room on its finest regular grid.
bool& oto_grid_fine();
// Geometry of the part mask (and of the work mask, which follows it).
struct OtoMask {
  int cols = 0, rows = 0, words = 0;
  float wm = 0, hm = 0;      // mask box
  float xoff = 0, yoff = 0;  // reference point in mask coordinates
  float reach = 0;
};
// Cell box of a placed outline.
struct OtoCellBox {
  int col = 1, row = 1, cols = 0, rows = 0, words = 0;
  float w = 0, h = 0, dx = 0, dy = 0;
};

// Column-major copy of the plate grid for the scan: each grid column holds
// its rows as bits (bit r: row r + 1), with its dilations by 1, 2, 4, ...
// rows, so that the rows at which a mask laid on a column is blocked come
// out for the whole column at once. Kept by oto_grid_setup and
// oto_mark_grid. A mask is given as its runs: mask column (from 0), first
// row from the bottom (from 0) and length of each run of set cells.
struct OtoRun {
  int col = 0, from = 0, len = 0;
};
// Runs of the work mask, by column.
void oto_mask_runs(std::vector<OtoRun>* runs);
// Words of one column of the copy (bits for rows 0 .. rows, one spare).
int oto_row_words();
// Rows (bit r - 1 for bottom row r) at which the mask of `runs`, its first
// column on grid column col (from 1), covers a set cell; into out
// (oto_row_words() words). Mask columns beyond the plane are not tested.
// upto > 0: only rows 1 .. upto matter; the answer may stop early once they
// are all blocked.
void oto_blocked_rows(const std::vector<OtoRun>& runs, int col, uint64_t* out, int upto = 0);

// The three planes (row index from 0): the masks rows of kOtoWords words,
// top row first; the plate grid rows of oto_grid().stride words.
uint32_t* oto_plane_grid();
uint32_t* oto_plane_part();
uint32_t* oto_plane_work();
const OtoGrid& oto_grid();
OtoMask& oto_mask();

// Box of the outline of the part being placed (its offset outline), width
// and height in its unturned pose.
struct OtoPartBox {
  float w = 0, h = 0;
};
OtoPartBox& oto_part_box();
// The best spot of the copy being placed: the part's left edge and its
// bottom (top for the upper origin corners).
struct OtoSpot {
  float x = 1e20f, y = 0;
};
OtoSpot& oto_best_spot();

// How the fill passes of a run order and place the parts. The first style
// is the one the driver and the raster placement describe; the others are
// tried besides it on small jobs, and the run that places most area in the
// shortest length is kept.
struct OtoFillStyle {
  // Order of the fill: 0 priority and box area; 1 priority and the box's
  // longer side; 2 priority and box height; 3 priority and part area times
  // the longer side; 4 priority and box width.
  int order = 0;
  // Non-zero: the keys are shaken by up to a fifth either way (seeded).
  unsigned seed = 0;
  // 0: each orientation's spot as the scan finds it, the leftmost wins; 1:
  // each spot slid first, the copy's right end wins (then low); 2: slid, the
  // right end plus a tenth of the top wins.
  int choice = 0;
  // The cell refinement divisor is multiplied by this (finer cells).
  int fine = 1;
};
OtoFillStyle& oto_fill_style();
// Whether small jobs try the other fill styles besides the first (on; the
// benchmarks switch it off to compare).
bool& oto_styles_on();
// Forgets the parts' outlines and masks kept by the raster placement (at
// the start and end of an automatic nesting; its runs share them).
void oto_place_forget();

// Counters of one run (benchmarks and tests read them).
struct OtoCounters {
  long positions = 0;   // grid positions tested
  long trials = 0;      // exact trial drops
  long refinements = 0;
  long placed = 0;
  long total = 0;  // copies waiting when the run began
  // Work done, in units of about ten thousand steps: the scan's columns,
  // exact trials, slides and markings weighed by what each costs. The
  // driver measures the runs it compares with it (deterministic, unlike a
  // clock).
  long work = 0;
};
OtoCounters& oto_counters();

// Stop and progress of a run: progress(placed, waiting) after every copy
// placed; stop() polled where keys are polled, a true answer ends the run
// like a key that ends the fill pass.
struct OtoCallbacks {
  std::function<void(int, int)> progress;
  std::function<bool()> stop;
  // Writes the order before a run (unset: wrorder); a run goes on either way.
  std::function<void()> save;
  bool draw = true;  // draw each copy as it is dropped
};
OtoCallbacks& oto_callbacks();

// Why copies of a part were left waiting after a run.
enum OtoReason {
  kOtoTooLarge = 1,  // larger than the plate in every orientation its grain allows
  kOtoNoRoom = 2,    // the plate holds no more of it
  kOtoStopped = 3,   // the run was stopped
  kOtoNoOutline = 4,  // its outline cannot be grown by the part distance
  kOtoHeadSet = 5,    // with several heads, fewer copies wait than a set of head copies takes
  kOtoHeadStrip = 6   // with several heads, larger than the first head's strip
};
// Copies of one unique part (from 0) a run left waiting.
struct OtoUnplaced {
  int part = 0, count = 0, reason = 0;
};
// What a run hands to the batch: placed copies, copies left waiting (every
// unique part that has any, with the reason), the head configurations
// proposed (count and pairs).
struct OtoSummary {
  int placed = 0, waiting = 0, stopped = 0;
  int pairs = 0;
  int heads[40] = {};
  float dist[40] = {};
  std::vector<OtoUnplaced> unplaced;
};
const OtoSummary& oto_last_summary();

// The reason copies of unique part i (from 0) are left waiting on the
// current plate (OtoReason); stopped: the run was stopped.
int oto_unplaced_reason(int i, bool stopped);

// The grain code the automatic engine uses for unique part i (from 0).
int oto_grain(int i);
// Marks placement i (from 0) in the plate grid, tight (1) or inclusive (0).
void oto_mark_placement(int i, int tight);
// The same, the placement moved down by dy first: with several heads, what
// lies in another head's strip is marked where its copy in the first strip
// would lie, so that the grid refuses the spots whose head copies it meets.
void oto_mark_placement_shifted(int i, int tight, float dy);

}  // namespace packmod

extern "C" {

// ---- occupancy raster grid
void oto_grid_setup(float* cell, int mode, float* x0, float* y0, float* w, float* h, float* rem, int* cols,
                    int* rows);
void oto_mask_size(const float* x, const float* y, int n, float cell);
void oto_cell_box(const float* x, const float* y, int n, float X, float Y, packmod::OtoCellBox* box);
// Draws the contour list into the work mask (tight 1: cells strictly inside;
// 0: every cell touched), shifted by (-X + dx, -Y + dy); the mask geometry
// gives columns and rows.
void oto_rasterize(const float* x, const float* y, int n, int tight, float X, float Y, float dx, float dy,
                   int cols, int rows);
void oto_mark_grid(int col, int row, int cols, int rows);
int oto_cell_free(int col, int row, int cols, int rows);
void oto_reverse_rows(void);
void oto_half_turn(void);
void oto_quarter_turn(void);
void oto_part_to_work(void);
void oto_work_to_part(void);
void oto_mask_symmetry(int* rows_sym, int* bits_sym, int* square);
int oto_fit_kind(int mc, int mr, int gc, int gr);

// ---- raster placement of one part
// Offset outline of unique part i (from 0) as a contour list; 0 on success.
int oto_offset_outline(int i, float** x, float** y, int* n);
// All contours of placement i (from 0) as a contour list; *holes its holes.
int oto_placed_outline(int i, float** x, float** y, int* n, int* holes);
// Host of the newest placement: *host placement from 0 (-1 none), *hole.
void oto_find_host(int* host, int* hole);
// Scans the grid with the work mask (orientation o, 1..8, of the table) from
// first_col and keeps its spot when it beats the best (*bx, *by, *bo; *bo 0
// while there is none).
void oto_try_orientation(int part, int o, int first_col, int origin_flag, int hole_rule, float fx0, float fy0,
                         float* bx, float* by, int* bo);
int oto_trial_drop(int part, float x, float y, float angle_deg, int mirror, int hole_rule, float* ox, float* oy);
void oto_drop_copy(int part, float x, float y, float angle_deg, int mirror, int origin_flag);
// Where a copy of part at the pose would end after oto_drop_copy's slides
// (*ox, *oy); no copy stays.
void oto_slide_trial(int part, float x, float y, float angle_deg, int mirror, int origin_flag, float* ox,
                     float* oy);
void oto_place_part(int part, int waiting, float fx0, float fy0, int tight, int hole_rule, float cell, int* key);

// ---- driver (get_end_autonest and set_end_autonest: nest_kernel.h)
void otomat(int type, int mode, int* count, int* ints, float* floats);
// The module's autonest entry: otomat with its own count 0 and arrays, then
// after_nest with the run's summary.
void n_autonest(int mode);

}  // extern "C"
