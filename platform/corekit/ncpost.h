// corekit's post store: the post and pre definitions that turn a cutting path
// into the text of an NC program, their files in the Post folder, the macros
// and the machine options of the loaded post.
//
// A definition holds numbered command tables of numbered items (label message,
// format, real value, text value and two integers A and B), 41 stations
// (0-40) of lines, each a text or a routine call, and ten integer values
// (get_KKC). Posts are the definitions the NC writer renders through; pres
// are definitions of tape files read back from a controller (their table 1
// item 1 is the extension of such tape files); the store keeps and edits them
// like posts, nothing else uses them yet.
//
// Files: one text file per definition in the Post folder, "<name>.VXP" for a
// post, "<name>.VXR" for a pre, and "MACROS.VXM" for the ten macros; all
// UTF-8, written to a temporary file that then takes the final name. Layout:
//   VEXO5 POST 2            (or VEXO5 PRE 1)
//   NAME <name>
//   VALUES v0 ... v9        ten integers
//   TABLE <t> <label>       then its items:
//   ITEM <i> <label> <format> <real> <A> <B> <text>
//   STATION <s>             then its lines:
//   TEXT <text>   |   CALL <routine>
//   END
// Texts escape "\" as "\\", line breaks as "\n" and "\r", tabs as "\t".
// A version 1 post ("VEXO5 POST 1") still loads: its General item 2
// (decimals) moves to General item 8, its Feed item 1 (default feed) to Feed
// item 2, and the items of the fixed roles below are added with their first
// choice; an item already standing where one moves goes behind its table's
// last item. It is written back as version 2.
// The macro file: "VEXO5 MACROS 1", then per macro "MACRO <m> <name>" and ten
// lines "PAR <i> <name>\t<value>" (names and values escaped as above, a tab
// escaped too), then END.
//
// Numbers: posts and pres are numbered from 1 in the order of their names
// (ignoring case); n_get_post_name counts from 0.
//
// Machine options. Post table 2 stores the post's defaults: item 1 Frame
// Check, 2 Sequence Entries, 4 Kerf Compensation, 5 Height Sensor Control as
// 0 = on, 1 = off; item 3 Mark 0-4 and item 6 Drill 0-2 as they are. The
// get_KK*/set_KK* calls speak the order's encoding (1 = on); the one
// conversion is ncpost::option_from_post / option_to_post. The order's entry
// value 2/3 means sequence mode 6 with entries off/on: nc_entry_from_order and
// nc_entry_to_order convert it both ways.
//
// What the options mean to the NC writer:
// - Frame Check 1: before the first pierce the head traverses the plate's
//   outline once with the torch off and comes back to the first pierce point.
// - Sequence Entries 1: every block gets a block number. Sequence mode 6
//   numbers only the first block of each contour (the pierce), so an operator
//   restarts a program at a contour by its number.
// - Mark 0: marking paths are left out; 1: output where they stand in the
//   cutting list; 2: all marking first; 3: all marking last; 4: marking only.
// - Kerf Compensation 1: the controller offsets the path by half the order's
//   kerf to the waste side of each contour (kerf left or right stations, the
//   kerf width as [KERF]); 0: the path is output as it stands (the cutting
//   list's path is taken as the torch centre path).
// - Height Sensor Control 1: the sensor is switched on after every pierce and
//   off before every torch off.
// - Drill 0: none; 1: every pierce point is drilled first, in one pass before
//   cutting; 2: each contour's pierce point is drilled right before it is cut.
//
// The ten feed values of a feed block: 1 cutting feed, 2 lead-in feed, 3
// lead-out feed, 4 marking feed, 5 marking text feed, 6 rapid feed, 7 pierce
// delay in seconds, 8 arc voltage, 9 current, 10 reserved. A value of 0 or less
// means "not given": the cutting feed stands in for feeds 2-5, and the post's
// default feed (table 6 item 2) for the cutting feed.
//
// Post items with a fixed role (version 2), what the editor checks and what
// the NC writer makes of them:
// - General (table 3) item 1 units: 0 mm, 1 inch ([UNITCODE] is item 6 or 7).
// - General item 2 number words, a choice: 0 "with a decimal point" (X12.5
//   with item 8's decimals), 1 "whole increments" (X1250 at item 3's
//   increments per unit, no decimal point) for [X] [Y] [I] [J] [CX] [CY]; the
//   editor asks before this item takes choice 1 (a controller that expects a
//   decimal point would move by the wrong factor). Items 3 increments per
//   unit, 4 block number step, 5 block number prefix, 8 decimals (0-6).
// - Feed (table 6) item 1: who reduces the feed at corners, 0 or 1 the
//   controller, 2 and more the torch height control; item 2 the default
//   cutting feed; item 11 corner feed reduction, a choice: 0 off, 1 on; item
//   12 the code that switches the controller's reduction on: [FEEDRED] renders
//   it when item 11 is 1 and item 1 is below 2, else nothing.
// - Compensation (table 8) items 1, 2 and 3: the codes of kerf left, kerf
//   right and kerf off, which [COMP] renders in stations 11, 12 and 13.
// - Corner (table 10) item 1 corners, a choice: 0 exact stop, 1 blended by the
//   controller; [CORNERCODE] renders item 2 (exact stop) or item 3 (blended).
//   A controller that blends corners cannot reduce its feed at them: corner
//   choice 1 and the controller's reduction (Feed item 11 = 1 with item 1
//   below 2) exclude each other, and the editor refuses the pair.
//
// Origin code: 0 or 1: the program is shifted so that the post's origin corner
// (get_KKC value 8: 0 lower left, 1 upper left, 2 upper right, 3 lower right of
// the plate) becomes (0, 0); -1: plate coordinates are kept as they stand.
#pragma once
#include "basekit.h"

VX_BEGIN_C

// ---------------------------------------------------------------- posts and pres
// Number of posts ("NAME") or pres ("NAMP") in the Post folder.
int get_number_of_posts(const char* kind);
// Name of post i (from 0) into name (at least 65 units); 1 when it exists.
int n_get_post_name(int i, wchar16* name);
int n_get_pre_name(int i, wchar16* name);
// 1-based number of the named post (kind 0) or pre (kind 1), case ignored; 0
// when there is none.
int get_post_number(int kind, const wchar16* name);
// Name of the loaded post ("" when none).
const wchar16* get_post_name(void);
const wchar16* get_pre_name(void);
// Loads post *number (from 1) and copies its name into name (65 units). When
// *number is out of range and name names a post, that one is loaded and
// *number updated. 0 on success, -1 when no post could be loaded.
int nc_repost_1(int* number, wchar16* name, int flag);
// Loads post number (from 1) and copies its name; 1 on success, 0 otherwise.
int n_repost(int number, wchar16* name);
int n_readpre(int number, wchar16* name, int* ignored);
// Tells the user that the order's machine has no post and post0 is used.
void post_not_found(const wchar16* name, const wchar16* post0);

// Writes the loaded post (flag 0) under name. index (from 0) is the post's
// number less one; it is not needed to find the file. 1 written; 0 for a
// refused name, a failed write, or the name of another existing post than the
// loaded one (load a post before writing it: writing one post's tables under
// another's name would overwrite that post). A new name stores the loaded
// post as a new post of that name.
int write_post(int flag, int index, const wchar16* name);
int write_pre(int flag, int index, const wchar16* name);
// Stores post number base (from 1) as a new post named name (flag 1); 1 when
// stored; 0 for a refused name (empty, a separator, "..", longer than 64
// units, already taken) or a failed write.
int post_save(int flag, int base, const wchar16* name);
int pre_save(int flag, int base, const wchar16* name);
// Removes the post number (from 1) of the name; refuses the last post. 1 done.
int delete_post(int number, const wchar16* name);
int delete_pre(int number, const wchar16* name);
// Renames a post or pre; 1 done (names checked as for post_save).
int rename_post(const wchar16* old_name, const wchar16* new_name);
int rename_pre(const wchar16* old_name, const wchar16* new_name);
// 1 when name may name a definition: not empty, at most 64 units, no path
// separator, no "..", no control character, no ':' '*' '?' '"' '<' '>' '|'.
int post_name_valid(const wchar16* name);

// ---------------------------------------------------------------- tables of the loaded post
int n_inq_com_num_item(int table);           // items of a table (0 when none)
int n_inq_com_nmess(int table);              // the table's label message
int n_inq_com_format(int table, int item);
int n_inq_com_line_nmess(int table, int item);
float n_inq_com_int_val(int table, int item);  // the item's real value
void n_set_com_int_val(int table, int item, float value);
// Text of an item into buf (cap units incl. zero; at least 250 by the editor)
// with A and B; answers the text's length, -1 when the item does not exist.
int n_inq_com_text_val(int table, int item, wchar16* buf, int* a, int* b);
int n_get_post_text_val(int table, int item, wchar16* buf, int* a, int* b);
// Sets an item's text (len units of text, -1 up to its zero), A and B of the
// post (pre 0) or the pre (pre 1); name names the definition (the loaded one
// when empty or null). 1 done.
int n_set_com_text_val(int pre, const wchar16* name, int table, int item, const wchar16* text, int len, int a,
                       int b);
// The same for the loaded pre.
int n_inq_pre_com_num_item(int table);
int n_inq_pre_com_nmess(int table);
int n_inq_pre_com_format(int table, int item);
int n_inq_pre_com_line_nmess(int table, int item);
float n_inq_pre_com_int_val(int table, int item);
void n_set_pre_com_int_val(int table, int item, float value);
int n_inq_pre_com_text_val(int table, int item, wchar16* buf, int* a, int* b);

// ---------------------------------------------------------------- stations of the loaded post
int n_get_station_nmess(int station);
int n_get_station_numbl(int station);
// Line (from 0) of a station: its text into buf (at least 250 units) and the
// routine number into *routine (-1 for a text line); 1 when the line exists.
int n_get_station_text_fun(int station, int line, wchar16* buf, int* routine);
void clear_station(int station);
// Appends a text line (is_routine 0) or a routine call (routine 0-12).
// 1 done, 0 for a station or routine out of range.
int add_station_blck(int station, const wchar16* text, int is_routine, int routine);

// ---------------------------------------------------------------- macros
// The ten macros (m from 0): names, parameter names and values ("*" = none).
const wchar16* get_macro_name(int m);
const wchar16* get_macro_par_name(int m, int i);
// The value of parameter i, at most length units of it (length <= 0: all).
const wchar16* n_get_macro_par_val(int m, int i, int length);
void change_macro_name(int m, const wchar16* text);
void change_par_macro_name(int m, int i, const wchar16* text);
void change_par_macro_val(int m, int i, const wchar16* text);
// Reads / writes "MACROS.VXM" of the Post folder; 1 done (reading a missing
// file gives ten empty macros and answers 1).
int read_macro(void);
int write_macro(void);
void macro_free(void);
// Forgets the post-processor and pre-processor read last (n_repost and
// n_readpre read them again).
void post_free(void);

// ---------------------------------------------------------------- machine options
// Read from the post's table 2 when it is loaded, in the order's encoding.
int get_KKFRAM(void);
int get_KKENTR(void);
int get_KKMARK(void);
int get_KKCOMP(void);
int get_KKSENS(void);
int get_KKDRIL(void);
int get_KKSEQ(void);
void set_KKFRAM(int v);
void set_KKENTR(int v);
void set_KKMARK(int v);
void set_KKCOMP(int v);
void set_KKSENS(int v);
void set_KKDRIL(int v);
void set_KKSEQ(int v);
// Output device: -2 display copy, -1 none, 0 drawing only, 2 NC folder, 3
// removable-media folder, 4 NC folder then sent over the serial line.
int get_KKDEV(void);
void set_KKDEV(int v);
void set_KKDRAW(int v);
int get_KKDRAW(void);
// Rapid moves drawn (1) or left out of the drawing (0).
void set_KKRAPF(int v);
int get_KKRAPF(void);
// Line end written after each block: 1 "\n", 0 "\r\n" (for controllers
// that want a carriage return).
void set_KKEOBI(int v);
int get_KKEOBI(void);
// Delay per drawn step in milliseconds.
void set_LOWS(int ms);
int get_LOWS(void);
void set_nc_end_draw(int v);
int get_nc_end_draw(void);
// Value i (0-9) of the post's ten integers; 1 when i is in range.
int get_KKC(int i, int* v);
// Order entry value (0-3) -> the post's sequence mode and entries switch.
void nc_entry_from_order(int order_entry, int* seq, int* entry);
int nc_entry_to_order(int seq, int entry);

// ---------------------------------------------------------------- editor
// The pre box of the post editor (bar 35): every pre, the loaded one chosen.
void FillExPreCombo(void);
// Box handler of bar 35: loads the chosen pre; refused, the box shows the
// loaded one again.
void GetPre(int bar, int index, const wchar16* text);

// ---------------------------------------------------------------- names
// Extension of NC files (post table 1 item 4, "NC" when empty or unsafe).
const wchar16* get_id_name(void);
// NC folder (post table 1 item 3, else the Listings folder) and removable-media
// folder (item 2).
const wchar16* get_file_name(void);
const wchar16* get_disk_name(void);

VX_END_C

#ifdef __cplusplus
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ncpost {

constexpr int kStations = 41;
constexpr int kMacros = 10;
constexpr int kMacroParams = 10;
constexpr int kMaxName = 64;
constexpr int kMaxRoutine = 12;

// Tables and items of the fixed roles (see the top of this file).
constexpr int kGeneral = 3, kNumberWords = 2, kDecimals = 8;
constexpr int kFeed = 6, kCornerFeedBy = 1, kDefaultFeed = 2, kCornerFeed = 11, kCornerFeedCode = 12;
constexpr int kCorner = 10, kCornerMode = 1, kExactStopCode = 2, kBlendCode = 3;
constexpr int kComp = 8, kCompLeft = 1, kCompRight = 2, kCompOff = 3;

struct Item {
  int label = 0;
  int format = 0;
  double value = 0;
  std::u16string text;
  int a = -1, b = -1;
  bool operator==(const Item&) const = default;
};
struct Table {
  int label = 0;
  std::map<int, Item> items; // by item number (from 1)
  bool operator==(const Table&) const = default;
};
struct Line {
  std::u16string text;
  int routine = -1; // -1 text line, else routine 0-12
  bool operator==(const Line&) const = default;
};
struct Definition {
  bool pre = false;
  std::u16string name;
  std::array<int, 10> values{};
  std::map<int, Table> tables;
  std::array<std::vector<Line>, kStations> stations;
  bool operator==(const Definition&) const = default;
};
struct Macro {
  std::u16string name;
  std::array<std::u16string, kMacroParams> par_names;
  std::array<std::u16string, kMacroParams> par_values;
  bool operator==(const Macro&) const = default;
};
using Macros = std::array<Macro, kMacros>;

bool valid_name(std::u16string_view name);
// Item values lie within -kMaxItemValue to kMaxItemValue: the reader refuses
// a file that holds another (its message names the table and the item), the
// editor takes no other, and the store brings what a caller sets into that
// range. So every value converts to an int without overflow (whole_value).
constexpr double kMaxItemValue = 1e9;
// v as an int, the fraction cut off; a value that is not a number gives 0,
// one beyond the range its end.
int whole_value(double v);
// The file text of a definition, and its reader. The reader refuses a damaged
// or foreign text with a message in *error and leaves def unchanged.
std::string write_text(const Definition& def);
bool read_text(std::string_view text, Definition& def, std::string* error);
std::string write_macros(const Macros& m);
bool read_macros(std::string_view text, Macros& m, std::string* error);

// Store access for the NC writer and tests.
Definition& current_post();
Definition& current_pre();
Macros& macros();
// Item helpers (defaults when missing).
double item_value(const Definition& d, int table, int item, double def = 0);
std::u16string item_text(const Definition& d, int table, int item);

// Option conversion between the post's table 2 and the order's encoding.
// item 1-6 as in table 2; answers the other encoding's value.
int option_from_post(int item, int stored);
int option_to_post(int item, int order_value);

// The machine options now in force (order encoding).
struct Options {
  int frame = 0, entry = 0, mark = 1, comp = 0, sens = 0, drill = 0, seq = 0;
};
Options options();
void set_options(const Options& o);

// What the editor knows of items beyond the file. Labels: an item or table
// stored with label 0 answers the label below (n_inq_com_line_nmess,
// n_inq_com_nmess and the pre forms). Units: a length or feed item holds
// millimetres (mm/min) and is shown and read back in inches when the user
// works in inches; the one set serves both ways (is_length).
enum { kUnitNone = 0, kUnitLength = 1 };
struct SchemaItem {
  int label;
  int unit;
  std::vector<int> choices;  // messages of the choices of formats 3 and 4
};
const SchemaItem* schema_item(bool pre, int table, int item);
int schema_table_label(bool pre, int table);
// Post command group (table group + 2) item: a length or feed.
bool is_length(int group, int item);
// Choice texts of an enumerated item (empty when it has none).
std::vector<std::u16string> choices(bool pre, int table, int item);

}  // namespace ncpost

// The choices of item index (from 0) of a command group (post 1: table group
// + 2; post 0, a pre: table group + 1), in order; answers their number.
int GetParamsEnum(int group, int index, std::vector<std::u16string>& list, int post);
// The text of the item's chosen choice (its number as the position) into
// text (250 units); a position outside the choices gives the item's text and
// answers 0, else 1.
int SelParamsEnum(int group, int index, wchar16* text, int post);
#endif
