// The cutting list: the cutting path of the current order's plate as one flat
// list of records, each an (x, y) pair of 32-bit floats, in cutting order.
//
// Record kinds, told by x:
// - control record: x is CUT23, y the control code (see CutCode below);
// - arc opening: x is FLARC; (radius, direction), centre and end follow;
// - bevel markers: x is BEVSTART, BEVEND or BEVPOS;
// - text record: x is CUTTXT (a macro parameter text, see cut_listxy_text);
// - point record: anything else (points and the parameters of control codes).
// Whole numbers (codes, counts, part numbers, kinds) are stored as floats and
// read back by truncation towards zero.
//
// Every list begins with an eight-record prologue: the start point of the cut,
// (CUT23, 13), five (0, 0) feed records, (CUT23, 14). Operations that shorten
// the list never cut into it.
//
// The store is one process-wide instance belonging to the current order; it
// also keeps the material mode, the heads record, the feed sets and the
// insertion list used while a section is re-inserted.
//
// Indices are 0-based records unless said otherwise; the upper-case
// by-reference entries for the numeric kernels count from 1.
//
// Callers that need to know what a record means use the typed reader at the
// end of this header (namespace cutl) rather than comparing raw floats.
#pragma once
#include <stdint.h>

#include "vexo_types.h"

// x of a text record: one macro parameter text, kept by the store (see
// cut_listxy_text). Lies apart from every other marker.
#define CUTTXT 2e24f

// Control codes (y of a control record).
enum CutCode {
  CC_MAT_ABOVE = 1,   // material mode 0 (moves are rapid); stands alone
  CC_MAT_IN = 2,      // material mode 1 (moves cut); stands alone
  CC_TEXT = 3,        // text block: position, then two characters a record; closed by 4
  CC_TEXT_END = 4,
  CC_CONTOUR = 5,     // part contour section: head entries (part, contour), (method, direction), path
  CC_COMMON = 6,      // common cut section: head entries (part, partner), (method, 0), path
  CC_LEAD_IN = 7,     // lead-in: (kind, n), (n + 1) / 2 parameter records, (dx, dy), path
  CC_LEAD_OUT = 8,    // lead-out: as 7; closed by 9
  CC_LEAD_OUT_END = 9,
  CC_ITEM = 11,       // part item section: head entries, (item, 0), three item records, path; closed by 12
  CC_ITEM_END = 12,
  CC_FEED = 13,       // feed block: five records of ten feed values; closed by 14
  CC_FEED_END = 14,
  CC_PATH = 15,       // separate path block: path; closed by 16
  CC_PATH_END = 16,
  CC_HEAD = 17,       // head block: (heads, distance), (below, 0); closed by 18
  CC_HEAD_END = 18,
  CC_MACRO = 21,      // macro block: (macro, k), k head entries, macro point, ten texts; closed by 22
  CC_MACRO_END = 22,
  CC_GEOCUT = 30,     // geocut path: (item, value), path; closed by 32
  CC_GEOCUT2 = 31,
  CC_GEOCUT_END = 32,
  CC_VIA = 41         // via point of a rapid move: (x, y); stands alone
};

VX_BEGIN_C

// ---------------------------------------------------------------- storage
// Appends one record (capacity grows by 64). Answers the array; on a failed
// allocation the record is not appended (reported with basekit's NoMem).
RealPoint* cut_listxy(float x, float y);
// Appends one text record holding the first 8 UTF-16 units of text (up to its
// terminating zero). cut_get_ct_text gives the text back unchanged.
RealPoint* cut_listxy_text(const wchar16* text);
// Inserts a record at index i (0..count; count appends). An index outside is
// reported to the trace and nothing is inserted.
void cut_insrxy(int i, float x, float y);
// Deletes records a to b, counted from 1 and inclusive (1 <= a <= b <= count;
// other ranges are reported and change nothing).
void cut_delxy(int a, int b);
// Sets the count to n and the capacity to (n / 64 + 1) * 64 records. Records
// added by growing read (0, 0).
void cut_reloc_npct(int n);
// Sets x (which 0) or y (which not 0) of record i; null without a list or for
// an invalid index.
RealPoint* cut_cxyct(int i, int which, float v);
int cut_inq_npct(void);
// x or y of record i; -1.0 without a list or for an invalid index (reported).
float cut_xct(int i);
float cut_yct(int i);
// x and y of record i as one 64-bit value (x in the low half); 0 without a list.
uint64_t cut_xyct(int i);
// Address of record i when it is not a control record; null otherwise.
RealPoint* cut_get_ct_par_val(int i);
// The record array (valid until the next call that grows, shrinks or frees it).
RealPoint* cut_get_ct_list(void);
void cut_freect(void);
// Starts a new list with the prologue; flag < 0 on an order with a plate
// outline starts at the order's start point instead of (x, y).
void ini_cutlst(float x, float y, int flag);
// The text of text record i into buf (room for 9 units, terminated): answers
// its length, -1 when record i is no text record.
int cut_get_ct_text(int i, wchar16* buf);
// Text of a text record given by its x and y (for callers walking a copy).
int cut_text_of_record(float x, float y, wchar16* buf);

// By-reference entries (kernels, NC module).
void LISTXY(float* x, float* y);
float XCT(int* i);
float YCT(int* i);
int INQ_NPCT(int* ignored);
void PRINT_CUT_LIST(int* label);

// ---------------------------------------------------------------- material mode
int cut_set_INMAT(int m);
int cut_inq_INMAT(void);
// Material mode in force before record n (flag 0) or at the end of the
// insertion list (flag not 0); also made the current mode. 0 without order.
int cut_inmat_before(int flag, int n);
int cut_inmat_before_XY(const RealPoint* records, int n);
// Records a change of material mode (see the .cpp); answers the new mode.
int cut_adjust(int mode, int old_mode, int ignored, int new_mode, int ignored2, int* out);

// ---------------------------------------------------------------- heads
// Makes the heads record current, publishes it ("GEN17".."GEN19",
// "POS1".."POS3") and, with write, puts a differing head block into the list.
void cut_chghed(int heads, int below, float distance, int write);
int cut_inq_heads(int* below, float* distance);
int find_head_max(int* max);
// The head block in force before record n (flag 0) or at the end of the
// insertion list: index of its (heads, distance) record, 0 and 1, 0, 0 when none.
int cut_before_h(int flag, int n, int* heads, int* below, float* distance);
int cut_before_h_XY(const RealPoint* records, int n, int ignored, int* heads, int* below, float* distance);
// A control record with the code (2 also accepts 1) still open at n: its index or 0.
int cut_find_before_control(int n, int code);

// ---------------------------------------------------------------- feed sets
// A set is ten floats under an integer key; a missing set reads as zeros.
int cut_save_feeds(int key, const float* values);
void cut_get_feeds(int key, float* out);
float cut_get_feed(int key, int i); // i from 1 to 10
float cut_get_feed_val(int key, int i);
void cut_get_feeds_val(int key, float* out);
void cut_copy_feeds(int a, int b);
int cut_is_equel_feeds(int a, int b);
int cut_list_to_feeds(int i, int key);
void cut_add_feeds_to_list(int key);
void cut_cor_feeds_to_list(int i, int key);
int cut_ins_feeds_to_list(int start, int key);
void cut_feed_free(void);

// ---------------------------------------------------------------- cut numbers and undo
// Recounts the nested parts' cut numbers from the list's sections; the
// number of differing parts goes to *differences, and they are corrected.
void n_cutnum(int module, int* differences, int label);
// The same recount; tell 0 corrects without the message (the caller has
// just taken sections out of the list, so the numbers are meant to change).
void cut_recount(int module, int* differences, int label, int tell);
// Lowers the cut numbers of the placements whose sections (codes 5, 6, 11
// and 21, with the heads in force) lie from record h (from 0) to the list's
// end: what writing them raised, taken back before the list is cut back to h.
void cut_lower_kutnum_from(int h);
// The same for the sections that begin in records h to e - 1 (a stretch
// about to be deleted from the middle of the list).
void cut_lower_kutnum_range(int h, int e);
// Index from which the list's last element is to be removed (0 after a restart).
int cut_undo(int* index);
int cut_undo_lead_wrong(int* index);

// ---------------------------------------------------------------- navigation
// The torch position before record n: index and point of the last point
// record outside text, feed and head blocks (a macro block gives its point).
int cut_before_p(int flag, int n, float* x, float* y);
int cut_before_p_XY(const RealPoint* records, int n, float* x, float* y);
int n_before_p(int n, float* x, float* y);
// Index of the first feed record of the last feed block opening at or before
// record n - 2 (the prologue's 2 when none); with set >= 0 also stored as
// that feed set.
int cut_before_c(int n, int set);
int n_before_c(int n, int* mode, int set);
// From record *i on, the next section start (7, 11, 15, 21) into *i and the
// answer; -1 when none.
int start_of_section(int* i);
int get_cut_start_last(float* sx, float* sy, float* lx, float* ly);

// ---------------------------------------------------------------- re-insertion
// Moves the last a records into the insertion list behind a 13-record header
// and cuts the list back; (hx, hy) get the first lead-in's first path point.
void cut_reins(int a, int keep, int mode, int heads, int below, float distance, float x0, float y0, float* hx,
               float* hy);
// Puts the insertion list back, emitting state records only where they differ.
void cut_deins(int mode, int heads, int below, float distance, float xe, float ye, int flag);
void cut_ins_free(void);
int cut_inq_npct_ins(void);
RealPoint* cut_get_ins_list(void);
float cut_xctI(int flag, int i);
float cut_yctI(int flag, int i);

// Replaces the nested part number old by new in every section; answers the count.
int cut_lincxy(int new_number, int old_number);

// ---------------------------------------------------------------- transforms
void cut_trtpnt(int mirror, float s, float c, float dx, float dy, float* x, float* y);
void cut_trtopl(const RealPoint* records, int n, int mirror, float angle, float dx, float dy, RealPoint* out);
void cut_dupxy(float x0, float y0, float ay, float ax, int mirror, float sx, float sy, float s, float c, float l0,
               float ignored, float l1, float ignored2, float x, float y, float* ox, float* oy, float* previous_x);
void cut_dupdxy(float ignored, float ignored2, float a, float b, int mirror, float s, float c, float u, float v,
                float* ou, float* ov);

// ---------------------------------------------------------------- contour operations
int n_lastsegn(const RealPoint* records, int n, int* index);
void n_prerub(float factor, float dx, float dy, int flag, float* x, float* y);
void n_slope(const float* xs, const float* ys, int i, float x, float y, float* ux, float* uy, float* ox, float* oy);
void n_slope_p(const RealPoint* records, int i, float x, float y, float* ux, float* uy, float* ox, float* oy);
void n_togap(const float* xs, const float* ys, int n, int i, float x, float y, float dist, int* j, float* gx,
             float* gy, int flag, int* error);
void n_togap_p(RealPoint** records, int n, int i, float x, float y, float dist, int* j, float* gx, float* gy,
               int flag, int* error);

VX_END_C

#ifdef __cplusplus
#include <array>
#include <optional>
#include <string>
#include <vector>

// ---------------------------------------------------------------- typed reader
// Reads what the records of a list mean, so that no caller compares raw floats.
namespace cutl {

enum class Kind { Point, Control, ArcOpen, BevelStart, BevelEnd, BevelPos, Text };

// What a stored whole number reads as when the record holds none the list can
// take (NaN, an infinity, a value beyond +-1e9: a damaged record). It is no
// control code and fails every count and index check; sums with it stay in
// the int range.
constexpr int kBadInt = -1000000001;
// Truncation towards zero of a stored whole number; kBadInt for a damaged one.
inline int as_int(float v) { return (v > -1e9f && v < 1e9f) ? static_cast<int>(v) : kBadInt; }
// Largest number of torch heads a head block may give.
constexpr int kMaxHeads = 100;
// The number of heads a head block gives, 1 when its value is damaged.
inline int heads_in(int h) { return h >= 1 && h <= kMaxHeads ? h : 1; }
Kind kind_of(const RealPoint& r);
inline bool is_control(const RealPoint& r) { return r.x == CUT23; }
inline bool is_control(const RealPoint& r, int code) { return r.x == CUT23 && as_int(r.y) == code; }
// The code of a control record, 0 for any other record.
inline int code_of(const RealPoint& r) { return r.x == CUT23 ? as_int(r.y) : 0; }
// The code that closes a block opened by code (4 for 3, ...); 0 when the block
// ends at the next control record or the code stands alone.
int closing_code(int open);
// The code that opens the block a closing code ends; 0 when code closes nothing.
int opening_code(int close);

struct HeadEntry {
  int part = 0;   // nested part number (from 1); a little hole's contour is -1 - item
  int second = 0; // contour number (5, 21), partner part (6), from-end flag or bevel value (11)
};

// One element of a list: a control record with everything that belongs to it,
// or a run of path records outside any block.
struct Element {
  int code = 0;  // control code; 0 for a run of path records outside any block
  int begin = 0; // index of the control record (of the first record for code 0)
  int end = 0;   // one past the last record that belongs to it
  int close = -1; // index of the closing record, -1 when it has none or it is missing
  std::vector<HeadEntry> heads;    // head entries of 5, 6, 11, 21
  int method = 0, direction = 0;   // 5, 6: lead selection method and direction code
  int lead_kind = 0;               // 7, 8
  std::vector<float> params;       // 7, 8: lead parameters (n values); 13: ten feed values
  RealPoint tangent{0, 0};         // 7, 8: direction where the lead meets the contour
  int item = 0;                    // 11: item number; 21: macro number; 30, 31: item index
  std::array<RealPoint, 3> item_records{}; // 11
  float value = 0;                 // 30, 31: the geocut module's value
  int heads_count = 0, below = 0;  // 17
  float distance = 0;              // 17
  RealPoint point{0, 0};           // 3: text position; 21: macro point; 41: via point
  std::u16string text;             // 3: the text block's characters
  std::vector<std::u16string> texts; // 21: the ten parameter texts
  int path_begin = -1, path_end = -1; // path records [path_begin, path_end) when it carries a path
  bool complete = true;            // false when the list ends inside it or a closing record is missing
};

class Reader {
 public:
  // Over the current cutting list (a copy of its records).
  Reader();
  // Over records of a caller (copied).
  Reader(const RealPoint* records, int n);
  // Over records of a caller without a copy: valid while they stay as they
  // are (a reader that only reads a list it does not change meanwhile).
  static Reader borrowed(const RealPoint* records, int n);
  Reader(const Reader& o) : own_(o.own_), data_(o.owns() ? own_.data() : o.data_), n_(o.n_) {}
  Reader& operator=(const Reader& o) {
    if (this != &o) {
      own_ = o.own_;
      data_ = o.owns() ? own_.data() : o.data_;
      n_ = o.n_;
    }
    return *this;
  }
  Reader(Reader&& o) noexcept : data_(o.data_), n_(o.n_) {
    const bool owned = o.owns();
    own_ = std::move(o.own_);
    if (owned) data_ = own_.data();
  }
  Reader& operator=(Reader&& o) noexcept {
    if (this != &o) {
      const bool owned = o.owns();
      own_ = std::move(o.own_);
      data_ = owned ? own_.data() : o.data_;
      n_ = o.n_;
    }
    return *this;
  }
  int size() const { return n_; }
  const RealPoint& at(int i) const { return data_[size_t(i)]; }
  Kind kind(int i) const { return kind_of(at(i)); }
  int code(int i) const { return code_of(at(i)); }
  bool is_control(int i, int code) const { return i >= 0 && i < size() && cutl::is_control(at(i), code); }
  // The next (from i on) or previous (before i) control record with the code
  // (any code when code is 0); -1 when none.
  int next_control(int from, int code = 0) const;
  int prev_control(int before, int code = 0) const;
  // The text of record i (text record), empty otherwise.
  std::u16string text(int i) const;
  // Every element of the list in order (the prologue's start point is the
  // first path run, its feeds the first feed block).
  std::vector<Element> elements() const;
  // The element that begins at *k (the first one when *k is 0) with the heads
  // in force there; *k and *heads move on to the next one. Walking the whole
  // list this way gives what elements() gives, one element at a time.
  Element next_element(int* k, int* heads) const;
  // The element whose control record is at index i.
  std::optional<Element> element_at(int i) const;
  // Heads record in force before record i (1 head when none).
  int heads_before(int i) const;

 private:
  Element parse(int i, int heads) const;
  bool owns() const { return data_ == own_.data() && !own_.empty(); }
  void take(const RealPoint* records, int n);
  std::vector<RealPoint> own_;  // the copy, when the reader made one
  const RealPoint* data_ = nullptr;
  int n_ = 0;
};

// The elements of a list met in order, parsed one at a time (no list of all
// of them is kept): at(k), for k never decreasing, is the element whose
// control record stands at k, null when none begins there.
class ElementWalk {
 public:
  explicit ElementWalk(const Reader& r) : r_(r) {}
  const Element* at(int k);

 private:
  const Reader& r_;
  Element cur_;
  bool have_ = false;
  int next_ = 0, heads_ = 1;
};

// Text helpers of the order file's macro lines: the line of a text (upper
// case, eight '0' digits written as "-", followed by 'f') and the text of such
// a line (one trailing 'f' removed, "-" read as eight '0' digits).
std::u16string macro_text_line(std::u16string_view text);
std::u16string macro_text_from_line(std::u16string_view line);

}  // namespace cutl
#endif
