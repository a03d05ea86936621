// The settings index map: the one place that says what each indexed setting
// means, which page or dialog of the settings module edits it, how that page
// shows and checks it (its descriptor row), which values the store accepts
// from the settings file, and its default. One row per edited index, in index
// order, integers first; the indices that no dialog edits are listed apart.
//
// The pages' descriptor tables, the reader of the settings file (n_reuser),
// the field functions (shodef, moddef) and the tests of every reader take
// their facts from here.
#pragma once
#include <cstddef>
#include <cstdint>

#include "prefkit.h"

namespace pk {

// The underlying type is uint8_t so a value fits MapRow::store without narrowing in the braced
// rows. The two stores number their settings separately, so an index means nothing without its
// store: integer 4 is a serial port number, real 4 an offset between nested parts.
enum : uint8_t { kInt = 0, kReal = 1 };

// A maximum of this value is open.
constexpr float kOpen = 1e10f;

// A plain aggregate that D, DV and N below fill by position, so a new or moved field means
// changing all three. Each pair of store and index may appear in one row at most, because map_row
// stops at the first match and a second row would never be seen.
struct MapRow {
  // Forms the key together with index. Code that tests it against kInt and takes everything else
  // as real relies on no third value being stored here.
  uint8_t store;         // kInt or kReal
  // The highest integer index is 55 and the highest real index 140, so eight bits are enough. The
  // numbers have gaps in this table where no dialog edits the index; those are listed in
  // kUneditedInts and kUneditedReals.
  uint8_t index;         // 0..55 or 0..140
  // Signed because of the -1, which the serial line rows (integers 4 to 11, dialog 152) carry. A
  // reader that uses it to pick a sheet tab has to test for -1 first.
  int8_t tab;            // tab of the Defaults sheet 0..18, -1 a dialog of its own
  // Rows with the same tab carry the same dialog id, but one can't be computed from the other: tab
  // 6 is 165, tab 7 is 176 and tab 10 is 166. Keep the pair together when a row is copied to
  // another page.
  int16_t dialog;        // dialog id of the page or dialog
  // Descriptive text, not an id to be used in a lookup: it may name one edit, a list, a range of
  // radios or several ids. The ids need not follow the values, as in integer 18, where 13162,
  // 13161 and 13176 stand for 0, 1 and 2.
  const char* control;   // the control(s) of the page
  // Test this before using label, kind, flag, min or max. In a row built by N those five are zero
  // and say nothing about the setting, while lo, hi and def still count.
  bool described;        // the page has a descriptor row for the index
  // Not unique, so it can't serve to find a row: message 1912 labels the lead-in kind of integers
  // 27, 31 and 39, and 1388 both text directions. Each described row has a label other than 0.
  uint32_t label;        // descriptor: label message
  // Kind 3 also changes what the store takes: such a value may be a reference instead of a number,
  // and then lo..hi is not what decides. Among the integer rows, only 1 and 26 are kind 1; the
  // other described ones are options.
  uint16_t kind;         // descriptor: 0 real, 1 integer, 2 option, 3 real or reference
  // Angles, percentages and factors carry 0, for example real 8 (an angle of 10 to 170) and real
  // 60 (a factor of 0 to 1). Setting the wrong flag would make a page treat such a number as a
  // length.
  uint16_t flag;         // descriptor: 1 a length in millimetres
  // Both ends belong to the range. A minimum of -0.001 therefore lets 0 through, along with values
  // a hair below it, whereas real 7 starts at 1 and refuses 0. A minimum of -kOpen leaves the
  // range open downwards.
  float min, max;        // descriptor: the range moddef checks (inclusive)
  // Kept apart from min and max because the two can differ. Integer 0 has the descriptor range
  // 0..0 but eight grain types, so the store takes 0..7; integer 27 has 0..5 on the page but only
  // 1..5 in the file.
  float lo, hi;          // values the store takes from the settings file
  // Held as float for both stores; default_int turns it back into an integer. Each default lies
  // within its own row's lo..hi, and a new row should keep to that: integer 4 starts at port 1,
  // since 0 is below its range, and real 69 starts at its minimum of 2.5.
  float def;             // default
  // Also the place where the coding of an option is written down, such as 1 CCW and -1 CW for the
  // directions. Like control, it points to a string literal, so the row owns nothing and has
  // nothing to free.
  const char* meaning;   // the control's or label's dialog text, with the values
};

namespace mapdetail {
// A row with a descriptor; the store accepts the descriptor's range.
constexpr MapRow D(uint8_t s, uint8_t i, int8_t tab, int16_t dlg, const char* ctl, uint32_t label, uint16_t kind,
                   uint16_t flag, float min, float max, float def, const char* meaning) {
  // min and max are passed twice, the second time as lo and hi. For real 8 the arguments 10, 170,
  // 45 give a page range and a file range of 10..170 and a default of 45. The floats are filled by
  // position, so a swapped pair would still compile.
  return {s, i, tab, dlg, ctl, true, label, kind, flag, min, max, min, max, def, meaning};
}
// A row with a descriptor whose stored values lie in lo..hi (options whose
// descriptor range is not what the page offers; lead-in kinds from 1).
constexpr MapRow DV(uint8_t s, uint8_t i, int8_t tab, int16_t dlg, const char* ctl, uint32_t label, uint16_t kind,
                    uint16_t flag, float min, float max, float lo, float hi, float def, const char* meaning) {
  // The five trailing floats are min, max, lo, hi and def, in that order. Integer 31 passes 0, 5,
  // 1, 5, 1: the descriptor admits 0..5, the file only 1..5, and the default is 1. Use D when both
  // ranges agree, so that they can't drift apart.
  return {s, i, tab, dlg, ctl, true, label, kind, flag, min, max, lo, hi, def, meaning};
}
// A row that the page or dialog handles in its own code.
constexpr MapRow N(uint8_t s, uint8_t i, int8_t tab, int16_t dlg, const char* ctl, float lo, float hi, float def,
                   const char* meaning) {
  // The false is followed by five zeros for label, kind, flag, min and max. Kind 0 would otherwise
  // read as a real, even in an integer row such as 4, which is why described has to be asked
  // first. The three floats given are lo, hi and def.
  return {s, i, tab, dlg, ctl, false, 0, 0, 0, 0, 0, lo, hi, def, meaning};
}
constexpr uint8_t I = kInt, R = kReal;
// An ordinary finite number, 1e10, and not an infinity. It can therefore be negated for a range
// open at both ends, as in real 2, and range checks need no special case: a value passes as long
// as it is at most 1e10.
constexpr float O = kOpen;
}  // namespace mapdetail

// clang-format off
inline constexpr MapRow kSettingsMap[] = {
  // ---------------------------------------------------------------- integers
  mapdetail::DV(mapdetail::I, 0, 10, 166, "radios 13409-13416", 9333, 2, 0, 0, 0, 0, 7, 0, "Grain Type: 0 None, 1 No Mirror Only, 2 Unidirectional, 3 Unidirectional, no mirror, 4 Fabric (90 deg turns), 5 Fabric, no mirror, 6 Composite cross ply 90 deg, 7 Composite cross ply 45 deg"),
  mapdetail::D(mapdetail::I, 1, 11, 167, "list 13457", 9342, 1, 0, 0, 4, 0, "Dimension Accuracy: the integers 0 to 4"),
  mapdetail::DV(mapdetail::I, 2, 4, 164, "radios 13263-13266", 9910, 2, 0, 0, 0, 0, 3, 0, "Point Mark Type: 0 Cross, 1 Square, 2 Circle, 3 Point"),
  mapdetail::D(mapdetail::I, 3, 10, 166, "icon list 13401", 9510, 2, 0, 0, 3, 0, "Cutting Origin: entry index (icons 214 to 217)"),
  mapdetail::N(mapdetail::I, 4, -1, 152, "combo 12971", 1, 4, 1, "serial line: port number (entry position + 1); port n is /dev/ttyS(n - 1)"),
  mapdetail::N(mapdetail::I, 5, -1, 152, "combo 12972", 0, 4, 0, "serial line: baud rate (entry position: 1200, 2400, 4800, 9600, 19200)"),
  mapdetail::N(mapdetail::I, 6, -1, 152, "radios 12978, 12979", 0, 1, 1, "serial line: data bits, 0 for 7, 1 for 8"),
  mapdetail::N(mapdetail::I, 7, -1, 152, "radios 12975-12977", 0, 2, 0, "serial line: stop bits, 0 for 1, 1 for 1.5 (sent as 2), 2 for 2"),
  mapdetail::N(mapdetail::I, 8, -1, 152, "radios 12980-12982", 0, 2, 0, "serial line: parity, 0 None, 1 Odd, 2 Even"),
  mapdetail::N(mapdetail::I, 9, -1, 152, "edit 12973", 0, 1e9f, 0, "serial line: transmit buffer size (kept and shown; a termios line does not use it)"),
  mapdetail::N(mapdetail::I, 10, -1, 152, "edit 12974", 0, 1e9f, 0, "serial line: receive buffer size (kept and shown; a termios line does not use it)"),
  mapdetail::N(mapdetail::I, 11, -1, 152, "radios 12983-12985", 0, 2, 0, "serial line: flow control, 1 Xon/Xoff, 2 hardware (RTS/CTS), 0 none"),
  mapdetail::D(mapdetail::I, 12, 5, 163, "radios 13234, 13235", 11089, 2, 0, 0, 1, 0, "Above Material Line: 1 Dotted, 0 Solid"),
  mapdetail::D(mapdetail::I, 13, 5, 163, "radios 13232, 13233", 11087, 2, 0, 1, 2, 1, "Cut Line Thickness: 2 Double, 1 Single"),
  mapdetail::D(mapdetail::I, 14, 7, 176, "radios 13331, 13332", 9392, 2, 0, 0, 1, 0, "Visual Search: 1 On, 0 Off"),
  mapdetail::DV(mapdetail::I, 15, 7, 176, "icon list 13322", 11018, 2, 0, 0, 1, 0, 3, 0, "Cutting Direction On Plate: entry index (icons 201 to 204)"),
  mapdetail::D(mapdetail::I, 16, 7, 176, "radios 13329, 13330", 9398, 2, 0, 0, 1, 0, "0 Cut Complete Parts, 1 Cut Internals Only (a new order's internals-only value)"),
  mapdetail::D(mapdetail::I, 17, 7, 176, "radios 13326-13328", 9383, 2, 0, 0, 2, 0, "0 Automatic Cutting, 1 Duplicate Cut Parts, 2 Automatic With Rapid Avoid Cuts"),
  mapdetail::D(mapdetail::I, 18, 9, 159, "radios 13162, 13161, 13176", 9520, 2, 0, 0, 2, 0, "Corner Cut By: 0 Arc, 1 Triangle, 2 Fillet"),
  mapdetail::N(mapdetail::I, 19, 6, 165, "radios 13301, 13302", 0, 1, 0, "Autord part due date modify: 1 On, 0 Off"),
  mapdetail::N(mapdetail::I, 20, 6, 165, "radios 13303, 13304", 0, 1, 0, "Autord part quantity modify: 1 On, 0 Off"),
  mapdetail::D(mapdetail::I, 21, 8, 177, "radios 13907-13909", 11213, 2, 0, 0, 2, 0, "0 Around Parts Remnant, 1 Remnant By Steps, 2 Straight Line Remnant"),
  mapdetail::D(mapdetail::I, 22, 7, 176, "icon list 13321", 9541, 2, 0, 0, 3, 0, "Part Start Cutting Corner: entry index (icons 210 to 213)"),
  mapdetail::D(mapdetail::I, 23, 5, 163, "radios 13236, 13237", 11400, 2, 0, 0, 1, 0, "Cut Direction Colors: 0 Same, 1 Diff"),
  mapdetail::D(mapdetail::I, 24, 13, 170, "list 13612", 1388, 2, 0, 0, 3, 0, "closed range text, Text Direction: entry index (entries messages 99291 to 99294)"),
  mapdetail::D(mapdetail::I, 25, 13, 170, "list 13613", 1388, 2, 0, 0, 3, 0, "open range text, Text Direction: entry index (entries messages 99291 to 99294)"),
  mapdetail::D(mapdetail::I, 26, 13, 170, "edit 13614", 1367, 1, 0, 0, 100, 0, "No Of Gaps Between Words (closed range text)"),
  mapdetail::DV(mapdetail::I, 27, 14, 171, "icon list 13705", 1912, 2, 0, 0, 5, 1, 5, 1, "part bevel Leadin: lead-in kind 1 to 5 (entry index + 1)"),
  mapdetail::D(mapdetail::I, 28, 14, 171, "icon list 13708", 1914, 2, 0, 0, 5, 0, "part bevel Leadout: lead-out kind 0 to 5 (entry index)"),
  mapdetail::D(mapdetail::I, 29, 14, 171, "radios 13709, 13710", 1918, 2, 0, -1, 1, 1, "part bevel Direction: 1 CCW, -1 CW"),
  mapdetail::D(mapdetail::I, 30, 14, 171, "radios 13711, 13712", 1918, 2, 0, -1, 1, 1, "segment bevel Direction: 1 CCW, -1 CW"),
  mapdetail::DV(mapdetail::I, 31, 16, 173, "icon list 13772", 1912, 2, 0, 0, 5, 1, 5, 1, "pre-cut Leadin: lead-in kind 1 to 5 (entry index + 1)"),
  mapdetail::D(mapdetail::I, 32, 16, 173, "icon list 13774", 1914, 2, 0, 0, 5, 0, "pre-cut Leadout: lead-out kind 0 to 5 (entry index)"),
  mapdetail::D(mapdetail::I, 33, 16, 173, "radios 13775, 13776", 1918, 2, 0, -1, 1, 1, "pre-cut Direction: 1 CCW, -1 CW"),
  mapdetail::N(mapdetail::I, 34, 0, 155, "radios 13055, 13056", 0, 1, 0, "Print Orientation: 0 Landscape, 1 Portrait"),
  mapdetail::N(mapdetail::I, 35, 0, 155, "radios 13057, 13058", 0, 1, 0, "Print Screen Dialog: 1 On, 0 Off"),
  mapdetail::D(mapdetail::I, 36, 4, 164, "radios 13267, 13268", 9262, 2, 0, 0, 1, 0, "Font With: 1 Segments And Arcs, 0 Segments only"),
  mapdetail::D(mapdetail::I, 37, 13, 170, "radios 13602, 13604", 1352, 2, 0, 0, 1, 0, "open range text: 1 Cut Text, 0 Mark Text"),
  mapdetail::D(mapdetail::I, 38, 13, 170, "radios 13601, 13603", 1352, 2, 0, 0, 1, 0, "closed range text: 1 Cut Text, 0 Mark Text"),
  mapdetail::DV(mapdetail::I, 39, 14, 171, "icon list 13706", 1912, 2, 0, 0, 5, 1, 5, 1, "segment bevel Leadin: lead-in kind 1 to 5 (entry index + 1)"),
  mapdetail::D(mapdetail::I, 40, 14, 171, "icon list 13707", 1914, 2, 0, 0, 5, 0, "segment bevel Leadout: lead-out kind 0 to 5 (entry index)"),
  mapdetail::N(mapdetail::I, 41, 0, 155, "radios 13059, 13060", 0, 1, 0, "Net Files Access Control: 1 On, 0 Off"),
  mapdetail::D(mapdetail::I, 42, 17, 174, "radios 13805, 13806", 9658, 2, 0, -1, 1, 1, "Plasma Direction: 1 CCW, -1 CW"),
  mapdetail::D(mapdetail::I, 43, 17, 174, "radios 13807, 13808", 9659, 2, 0, -1, 1, 1, "Mill Direction: 1 CCW, -1 CW"),
  mapdetail::D(mapdetail::I, 44, 17, 174, "radios 13809, 13810", 9660, 2, 0, -1, 1, 1, "Weld Direction: 1 CCW, -1 CW"),
  mapdetail::D(mapdetail::I, 45, 15, 172, "radios 13753, 13754", 9853, 2, 1, 0, 1, 0, "Part Bevel Border: 1 On, 0 Off"),
  mapdetail::D(mapdetail::I, 46, 10, 166, "radios 13417, 13418", 9514, 2, 0, 0, 1, 0, "Continuation Order Qty Modify: 1 On, 0 Off"),
  mapdetail::N(mapdetail::I, 47, 0, 155, "radios 13061, 13062", 0, 1, 0, "Report Format: 0 Text, 1 Exel"),
  mapdetail::D(mapdetail::I, 48, 10, 166, "radios 13419, 13420", 9507, 2, 0, 0, 1, 0, "Select Model By Order attributes: 1 On, 0 Off"),
  mapdetail::D(mapdetail::I, 49, 7, 176, "radios 13333, 13334", 9386, 2, 0, 0, 1, 0, "0 Avoid With Going Around Parts, 1 Avoid With Straight Moves Only (a new order's straight-moves value)"),
  mapdetail::D(mapdetail::I, 50, 18, 175, "radios 13861, 13862", 1752, 2, 0, 0, 1, 0, "1 Objeck Black, Hole White, 0 Object White, Hole Black"),
  mapdetail::D(mapdetail::I, 51, 15, 172, "radios 13759, 13760", 9850, 2, 1, 0, 1, 0, "Corner Arc for 0 Bevel: 1 On, 0 Off"),
  mapdetail::D(mapdetail::I, 52, 1, 156, "check box 13095", 9518, 2, 0, 0, 1, 0, "Make Arcs After Corridor: 1 checked"),
  mapdetail::N(mapdetail::I, 53, 0, 155, "radios 13065, 13066", 0, 1, 0, "Mode,l, Order,  Part names: 1 Always upper case, 0 Upper and lower case"),
  mapdetail::N(mapdetail::I, 55, 0, 155, "hidden radios 13067, 13068", 0, 1, 0, "Files Format: 0 UNICODE (UTF-16 text files), 1 ANSI (plain text files); the page sets 0 whenever it opens"),
  // ---------------------------------------------------------------- reals
  mapdetail::D(mapdetail::R, 0, 2, 157, "edit 13101", 9301, 0, 1, -0.001f, mapdetail::O, 0, "Geometry Distance"),
  mapdetail::D(mapdetail::R, 1, 2, 157, "edit 13102", 9302, 0, 1, 0, mapdetail::O, 0, "Geometry Radius"),
  mapdetail::D(mapdetail::R, 2, 2, 157, "edit 13103", 9303, 0, 1, -mapdetail::O, mapdetail::O, 0, "Geometry Offset"),
  mapdetail::D(mapdetail::R, 3, 10, 166, "edit 13402", 9304, 3, 1, -0.001f, mapdetail::O, 1, "Cut Offset (Half Kerf)"),
  mapdetail::D(mapdetail::R, 4, 10, 166, "edit 13403", 9305, 3, 1, -0.001f, 1000, 5, "Offset Between Nested Parts"),
  mapdetail::D(mapdetail::R, 5, 10, 166, "edit 13404", 9306, 3, 1, -0.001f, 1000, 10, "Margin, Parts from Plate Edge"),
  mapdetail::D(mapdetail::R, 6, 3, 158, "edit 13138", 9307, 3, 1, -0.001f, mapdetail::O, 0, "Leadin/Leadout Offset"),
  mapdetail::D(mapdetail::R, 7, 3, 158, "edit 13139", 9308, 3, 1, 1, mapdetail::O, 5, "Leadin/Leadout Radius"),
  mapdetail::D(mapdetail::R, 8, 3, 158, "edit 13140", 9309, 3, 0, 10, 170, 45, "Leadin/Leadout Angle"),
  mapdetail::D(mapdetail::R, 9, 3, 158, "edit 13141", 9310, 3, 1, -mapdetail::O, mapdetail::O, 5, "Leadin/Leadout Length"),
  mapdetail::D(mapdetail::R, 10, 3, 158, "edit 13142", 9311, 3, 1, -mapdetail::O, mapdetail::O, 0, "Leadin/Leadout Gap"),
  mapdetail::D(mapdetail::R, 11, 9, 159, "edit 13163", 9312, 3, 1, -0.01f, mapdetail::O, 2, "Triangle Edge Or Radius"),
  mapdetail::D(mapdetail::R, 12, 9, 159, "edit 13164", 9313, 3, 0, -0.01f, 170, 120, "Corner Cut Max Angle"),
  mapdetail::D(mapdetail::R, 23, 3, 158, "edit 13143", 9324, 3, 1, -1000, mapdetail::O, 0, "Cutting In Or Out Gap"),
  mapdetail::D(mapdetail::R, 24, 1, 156, "edit 13081", 9325, 0, 1, 0, 100, 0, "Max Radius For Center Pierce"),
  mapdetail::D(mapdetail::R, 25, 4, 164, "edit 13261", 9326, 3, 1, -0.001f, 1000, 10, "Text Mark Height"),
  mapdetail::D(mapdetail::R, 26, 4, 164, "edit 13262", 9327, 3, 1, 0, 1000, 2, "Point Mark Size Or Radius"),
  mapdetail::D(mapdetail::R, 27, 1, 156, "edit 13082", 9328, 0, 1, -0.001f, 1000, 0, "Digitizer Input Corridor Width"),
  mapdetail::D(mapdetail::R, 28, 1, 156, "edit 13083", 9329, 0, 1, -0.001f, 1000, 0.1f, "Spline/Ellipse/Conic Tolerance"),
  mapdetail::D(mapdetail::R, 29, 10, 166, "edit 13406", 9330, 0, 1, 100, mapdetail::O, 3000, "Large Plate - x"),
  mapdetail::D(mapdetail::R, 30, 10, 166, "edit 13407", 9331, 0, 1, 100, mapdetail::O, 1500, "Large Plate - y"),
  mapdetail::D(mapdetail::R, 32, 10, 166, "edit 13405", 9334, 0, 0, -0.001f, 45, 0, "Grain Tolerance Angle"),
  mapdetail::D(mapdetail::R, 33, 10, 166, "edit 13408", 9335, 0, 1, -0.001f, 100, 0.05f, "Nest Point Reduction Tolerance"),
  mapdetail::D(mapdetail::R, 34, 11, 167, "edit 13455", 9340, 0, 0, -0.001f, 1, 0, "Dimension Tol +"),
  mapdetail::D(mapdetail::R, 35, 11, 167, "edit 13456", 9341, 0, 0, -0.001f, 1, 0, "Dimension Tol --"),
  mapdetail::D(mapdetail::R, 36, 11, 167, "edit 13451", 9336, 0, 1, 0, 100, 0, "Dimension Font 1"),
  mapdetail::D(mapdetail::R, 37, 11, 167, "edit 13452", 9337, 0, 1, 0, 100, 0, "Dimension Font 2"),
  mapdetail::D(mapdetail::R, 38, 11, 167, "edit 13453", 9338, 0, 1, 0, 100, 0, "Dimension Font 3"),
  mapdetail::D(mapdetail::R, 39, 11, 167, "edit 13454", 9339, 0, 1, 0, 100, 0, "Dimension Font 4"),
  mapdetail::D(mapdetail::R, 40, 5, 163, "edit 13231", 9369, 0, 1, -0.001f, 50, 0.1f, "Break Arc Tolerance For Graphics"),
  mapdetail::D(mapdetail::R, 41, 7, 176, "edit 13323", 9390, 3, 1, -0.001f, mapdetail::O, 2, "Minimun Offset From Pierce"),
  mapdetail::D(mapdetail::R, 42, 7, 176, "edit 13324", 9391, 3, 1, -0.001f, mapdetail::O, 2, "Minimum Offset From Lead"),
  mapdetail::D(mapdetail::R, 45, 1, 156, "edit 13085", 9515, 0, 1, 0.01f, 5, 0.1f, "Max Gap To Close Part Geometries"),
  mapdetail::D(mapdetail::R, 46, 1, 156, "edit 13086", 9516, 0, 1, 0.01f, mapdetail::O, 0.05f, "Min Line/Arc Length To Read In"),
  mapdetail::D(mapdetail::R, 47, 1, 156, "edit 13087", 9517, 0, 1, 0.0025f, mapdetail::O, 0.05f, "Min Arc Radius To Read In"),
  mapdetail::D(mapdetail::R, 48, 1, 156, "edit 13084", 9395, 0, 1, 2, 500, 10, "Max Radius For Small Holes (also the Small Hole Radius dialog 182)"),
  mapdetail::D(mapdetail::R, 49, 8, 177, "edit 13901", 11209, 3, 1, 0, mapdetail::O, 10, "Remnant Offset From Cutting"),
  mapdetail::D(mapdetail::R, 50, 8, 177, "edit 13902", 11210, 3, 1, 1, mapdetail::O, 100, "Remnant Minimum Strip Size"),
  mapdetail::D(mapdetail::R, 51, 8, 177, "edit 13904", 11211, 3, 1, -mapdetail::O, mapdetail::O, 0, "Remnant Cut Start Dist To Plate"),
  mapdetail::D(mapdetail::R, 52, 8, 177, "edit 13903", 11212, 3, 1, -mapdetail::O, mapdetail::O, 0, "Remnant Cut End Dist From Plate"),
  mapdetail::D(mapdetail::R, 53, 8, 177, "edit 13905", 11217, 3, 1, 0, mapdetail::O, 0, "Steps Remnant Vertical Step"),
  mapdetail::D(mapdetail::R, 54, 8, 177, "edit 13906", 11218, 3, 1, 0, mapdetail::O, 0, "Steps Remnant Horizontal Step"),
  mapdetail::D(mapdetail::R, 55, 13, 170, "edit 13605", 1383, 0, 0, 0, 100, 0, "closed range text, Percent Of Total Space"),
  mapdetail::D(mapdetail::R, 56, 13, 170, "edit 13606", 1384, 0, 1, 0, mapdetail::O, 0, "closed range text, Upper Limit Offset"),
  mapdetail::D(mapdetail::R, 57, 13, 170, "edit 13607", 1385, 0, 1, 0, mapdetail::O, 0, "closed range text, Lower Limit Offset"),
  mapdetail::D(mapdetail::R, 58, 13, 170, "edit 13608", 1386, 0, 1, 0, mapdetail::O, 0, "closed range text, Start Limit Offset"),
  mapdetail::D(mapdetail::R, 59, 13, 170, "edit 13609", 1387, 0, 1, 0, mapdetail::O, 0, "closed range text, End Limit Offset"),
  mapdetail::D(mapdetail::R, 60, 13, 170, "edit 13610", 1399, 0, 0, 0, 1, 0, "closed range text, Smoothing Factor"),
  mapdetail::D(mapdetail::R, 61, 13, 170, "edit 13616", 1361, 0, 1, 0, mapdetail::O, 0, "open range text, Tallest Letter Height"),
  mapdetail::D(mapdetail::R, 62, 13, 170, "edit 13615", 1362, 0, 1, 0, mapdetail::O, 0, "open range text, Widest Letter length"),
  mapdetail::D(mapdetail::R, 63, 13, 170, "edit 13617", 1363, 0, 1, 0, mapdetail::O, 0, "open range text, Space Between Letters"),
  mapdetail::D(mapdetail::R, 64, 13, 170, "edit 13618", 1364, 0, 1, 0, mapdetail::O, 0, "open range text, Space Between Words"),
  mapdetail::D(mapdetail::R, 65, 13, 170, "edit 13619", 1365, 0, 0, 0, 180, 0, "open range text, Tilt Angle + To Left"),
  mapdetail::D(mapdetail::R, 66, 13, 170, "edit 13611", 1399, 0, 0, 0, 1, 0, "open range text, Smoothing Factor"),
  mapdetail::D(mapdetail::R, 67, 14, 171, "edit 13701", 1911, 0, 1, 0, mapdetail::O, 0, "part bevel, Leadin Offset"),
  mapdetail::D(mapdetail::R, 68, 14, 171, "edit 13703", 1913, 0, 1, 0, mapdetail::O, 0, "part bevel, Leadout Offset"),
  mapdetail::D(mapdetail::R, 69, 14, 171, "edit 13713", 1923, 0, 1, 2.5f, mapdetail::O, 2.5f, "part bevel, Turn Radius/Bevel Dist"),
  mapdetail::D(mapdetail::R, 70, 14, 171, "edit 13714", 1922, 0, 0, -50, 180, 0, "part bevel, Bevel Angle"),
  mapdetail::D(mapdetail::R, 71, 14, 171, "thickness list 13716", 1900, 0, 1, 0, mapdetail::O, 0, "part bevel, Part Thickness"),
  mapdetail::D(mapdetail::R, 72, 14, 171, "edit 13715", 1922, 0, 0, -50, 180, 0, "segment bevel, Bevel Angle"),
  mapdetail::D(mapdetail::R, 73, 14, 171, "edit 13718", 1961, 0, 1, 0, mapdetail::O, 0, "segment bevel, Pre Bevel Distance"),
  mapdetail::D(mapdetail::R, 74, 14, 171, "edit 13719", 1963, 0, 1, 0, mapdetail::O, 0, "segment bevel, Bevel Land"),
  mapdetail::D(mapdetail::R, 75, 14, 171, "thickness list 13717", 1900, 0, 1, 0, mapdetail::O, 0, "segment bevel, Part Thickness"),
  mapdetail::D(mapdetail::R, 76, 16, 173, "edit 13771", 1911, 0, 1, 0, mapdetail::O, 0, "pre-cut, Leadin Offset"),
  mapdetail::D(mapdetail::R, 77, 16, 173, "edit 13773", 1913, 0, 1, 0, mapdetail::O, 0, "pre-cut, Leadout Offset"),
  mapdetail::D(mapdetail::R, 78, 16, 173, "edit 13777", 1915, 0, 1, 0, mapdetail::O, 0, "pre-cut, Corner Turn Radius"),
  mapdetail::D(mapdetail::R, 79, 16, 173, "edit 13778", 1916, 0, 0, 0, 180, 0, "pre-cut, Max Angle For Turn"),
  mapdetail::D(mapdetail::R, 80, 3, 158, "edit 13144", 11500, 3, 1, 2, mapdetail::O, 2, "Chain Cut Gap"),
  mapdetail::D(mapdetail::R, 81, 14, 171, "edit 13702", 1911, 0, 1, 0, mapdetail::O, 0, "segment bevel, Leadin Offset"),
  mapdetail::D(mapdetail::R, 82, 14, 171, "edit 13704", 1913, 0, 1, 0, mapdetail::O, 0, "segment bevel, Leadout Offset"),
  mapdetail::D(mapdetail::R, 83, 15, 172, "edit 13751", 9851, 0, 1, 2.5f, mapdetail::O, 2.5f, "Min Length For Bevel Segment"),
  mapdetail::D(mapdetail::R, 84, 15, 172, "edit 13752", 9852, 0, 0, 0, 180, 0, "Max Corner Angle For Arc Bevel"),
  mapdetail::D(mapdetail::R, 85, 17, 174, "edit 13801", 9654, 0, 1, 0, mapdetail::O, 0, "Leadin Plasma Length"),
  mapdetail::D(mapdetail::R, 86, 17, 174, "edit 13802", 9655, 0, 1, 0, mapdetail::O, 0, "Leadout Plasma Length"),
  mapdetail::D(mapdetail::R, 87, 17, 174, "edit 13803", 9656, 0, 1, 0, mapdetail::O, 0, "Leadin Mill Length"),
  mapdetail::D(mapdetail::R, 88, 17, 174, "edit 13804", 9657, 0, 1, 0, mapdetail::O, 0, "Leadout Mill Length"),
  mapdetail::D(mapdetail::R, 89, 17, 174, "edit 13814", 9661, 0, 1, 0, mapdetail::O, 0, "Drill Diameter"),
  mapdetail::D(mapdetail::R, 90, 17, 174, "edit 13815", 9662, 0, 1, 0, mapdetail::O, 0, "Plasma Kerf"),
  mapdetail::D(mapdetail::R, 96, 17, 174, "edit 13811", 9668, 0, 1, 0, mapdetail::O, 0, "Plasma Feedrate"),
  mapdetail::D(mapdetail::R, 97, 17, 174, "edit 13812", 9669, 0, 1, 0, mapdetail::O, 0, "Mill Feedrate"),
  mapdetail::D(mapdetail::R, 98, 17, 174, "edit 13813", 9670, 0, 1, 0, mapdetail::O, 0, "Weld Feedrate"),
  mapdetail::D(mapdetail::R, 99, 17, 174, "edit 13816", 9664, 0, 1, 0, mapdetail::O, 0, "Display Tube Diameter"),
  mapdetail::D(mapdetail::R, 100, 17, 174, "edit 13819", 9920, 0, 1, 0, mapdetail::O, 0, "Wall Thickness"),
  mapdetail::D(mapdetail::R, 101, 17, 174, "edit 13821", 9921, 0, 1, 0, mapdetail::O, 0, "Plasma To Mill Offset"),
  mapdetail::D(mapdetail::R, 102, 17, 174, "edit 13820", 9922, 0, 1, 0, mapdetail::O, 0, "Tube Change Clear Distance"),
  mapdetail::D(mapdetail::R, 103, 17, 174, "edit 13817", 9923, 0, 1, 0, mapdetail::O, 0, "Shape Weld Clear Distance"),
  mapdetail::D(mapdetail::R, 104, 17, 174, "edit 13818", 9971, 0, 1, 0, mapdetail::O, 0, "Shape Accuracy Tolerance"),
  mapdetail::D(mapdetail::R, 105, 7, 176, "edit 13325", 9388, 3, 1, -0.001f, mapdetail::O, 0, "Rapid Avoid Cuts Offset"),
  mapdetail::D(mapdetail::R, 106, 9, 159, "edit 13165", 11301, 3, 1, -0.01f, mapdetail::O, 0, "Length Of Cut In Stitch"),
  mapdetail::D(mapdetail::R, 107, 9, 159, "edit 13166", 11302, 3, 1, -0.01f, mapdetail::O, 0, "Length Of Gap In Stitch"),
  mapdetail::D(mapdetail::R, 108, 18, 175, "edit 13863", 1754, 0, 0, 0, 100, 0, "Object Minimum Size To Delete In %"),
  mapdetail::D(mapdetail::R, 109, 18, 175, "edit 13864", 1755, 0, 0, 0, 100, 0, "Hole Minimum Size To Delete In %"),
  mapdetail::N(mapdetail::R, 110, 12, 168, "edit 13501", 0, mapdetail::O, 0, "arc feed table, row 1: radius"),
  mapdetail::N(mapdetail::R, 111, 12, 168, "edit 13502", 0, mapdetail::O, 0, "arc feed table, row 2: radius"),
  mapdetail::N(mapdetail::R, 112, 12, 168, "edit 13503", 0, mapdetail::O, 0, "arc feed table, row 3: radius"),
  mapdetail::N(mapdetail::R, 113, 12, 168, "edit 13504", 0, mapdetail::O, 0, "arc feed table, row 4: radius"),
  mapdetail::N(mapdetail::R, 114, 12, 168, "edit 13505", 0, mapdetail::O, 0, "arc feed table, row 5: radius"),
  mapdetail::N(mapdetail::R, 115, 12, 168, "edit 13506", 0, mapdetail::O, 0, "arc feed table, row 6: radius"),
  mapdetail::N(mapdetail::R, 116, 12, 168, "edit 13507", 0, 100, 0, "arc feed table, row 1: feed in per cent"),
  mapdetail::N(mapdetail::R, 117, 12, 168, "edit 13508", 0, 100, 0, "arc feed table, row 2: feed in per cent"),
  mapdetail::N(mapdetail::R, 118, 12, 168, "edit 13509", 0, 100, 0, "arc feed table, row 3: feed in per cent"),
  mapdetail::N(mapdetail::R, 119, 12, 168, "edit 13510", 0, 100, 0, "arc feed table, row 4: feed in per cent"),
  mapdetail::N(mapdetail::R, 120, 12, 168, "edit 13511", 0, 100, 0, "arc feed table, row 5: feed in per cent"),
  mapdetail::N(mapdetail::R, 121, 12, 168, "edit 13512", 0, 100, 0, "arc feed table, row 6: feed in per cent"),
  mapdetail::N(mapdetail::R, 122, 12, 168, "edit 13513", 0, 180, 0, "corner feed table, row 1: angle"),
  mapdetail::N(mapdetail::R, 123, 12, 168, "edit 13514", 0, 180, 0, "corner feed table, row 2: angle"),
  mapdetail::N(mapdetail::R, 124, 12, 168, "edit 13515", 0, 180, 0, "corner feed table, row 3: angle"),
  mapdetail::N(mapdetail::R, 125, 12, 168, "edit 13516", 0, 180, 0, "corner feed table, row 4: angle"),
  mapdetail::N(mapdetail::R, 126, 12, 168, "edit 13517", 0, 180, 0, "corner feed table, row 5: angle"),
  mapdetail::N(mapdetail::R, 127, 12, 168, "edit 13518", 0, 180, 0, "corner feed table, row 6: angle"),
  mapdetail::N(mapdetail::R, 128, 12, 168, "edit 13528", 0, 100, 0, "corner feed table, row 1: feed in per cent"),
  mapdetail::N(mapdetail::R, 129, 12, 168, "edit 13529", 0, 100, 0, "corner feed table, row 2: feed in per cent"),
  mapdetail::N(mapdetail::R, 130, 12, 168, "edit 13530", 0, 100, 0, "corner feed table, row 3: feed in per cent"),
  mapdetail::N(mapdetail::R, 131, 12, 168, "edit 13531", 0, 100, 0, "corner feed table, row 4: feed in per cent"),
  mapdetail::N(mapdetail::R, 132, 12, 168, "edit 13532", 0, 100, 0, "corner feed table, row 5: feed in per cent"),
  mapdetail::N(mapdetail::R, 133, 12, 168, "edit 13533", 0, 100, 0, "corner feed table, row 6: feed in per cent"),
  mapdetail::N(mapdetail::R, 134, 12, 168, "edit 13534", -mapdetail::O, mapdetail::O, 0, "Distance from corner"),
  mapdetail::N(mapdetail::R, 140, 12, 168, "edit 13552", 0, 180, 0, "Min ang for arc feed % (shown as 150.0 when empty)"),
};
// clang-format on

// The indices no dialog of the settings module edits (default 0; the file
// may hold any finite value for them).
inline constexpr uint8_t kUneditedInts[] = {54};
// With the real rows of the map this covers 0 to 140 without overlap: 118 rows and these 23. When
// a dialog begins to edit one of them, add its row and take the number out here, or unedited would
// still return true for an index that has a row.
inline constexpr uint8_t kUneditedReals[] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 31, 43,
                                             44, 91, 92, 93, 94, 95, 135, 136, 137, 138, 139};

// The row of an index; null for an unedited or unknown index.
constexpr const MapRow* map_row(uint8_t store, int index) {
  // Both parts of the key are compared, since most integer indices also exist as reals. The row's
  // uint8_t index is widened to int for the comparison, so -1 or 256 matches nothing instead of
  // wrapping round to a valid row. The result points into the constant table and stays valid for
  // the whole run.
  for (const MapRow& r : kSettingsMap)
    if (r.store == store && r.index == index) return &r;
  // Reached for integer 54, which exists but has no dialog, as well as for integer 56, which does
  // not exist. A caller that has to tell these apart asks unedited; every caller has to test for
  // null before using the row.
  return nullptr;
}

// Separates a known index without a row from an unknown one. Integer 54 gives true and integer 56
// false, although map_row returns null for both. It looks only at the two lists and never at the
// map.
constexpr bool unedited(uint8_t store, int index) {
  // Pass kInt or kReal only: whatever is not kInt is looked up among the reals. The store matters,
  // since 13 is unedited as a real but is the cut line thickness as an integer.
  if (store == kInt) {
    // The list has one entry today; the loop lets a second be added without touching this
    // function.
    for (uint8_t i : kUneditedInts)
      if (i == index) return true;
  } else {
    // A plain search through all entries, so the list does not depend on being sorted. As in
    // map_row, the comparison is made in int and an index outside 0..255 can't match by wrapping.
    for (uint8_t i : kUneditedReals)
      if (i == index) return true;
  }
  // False does not promise a row: it is the answer for an edited index and for one out of range
  // alike. Only map_row tells whether there is a row to read.
  return false;
}

// The descriptor row of an index as a page holds it (label, kind, flag,
// index, range); all zero for an index without one.
constexpr SettingDescriptor descriptor(uint8_t store, int index) {
  // Takes the same lookup as the defaults, so a page and the store work from one row. The pointer
  // may be null here and must not be read before the test that follows.
  const MapRow* r = map_row(store, index);
  // The null test comes first because described can't be read without a row. Integer 54 (no row)
  // and integer 4 (a row of its own code) both end here. Since described rows have nonzero labels,
  // a label of 0 marks the empty result; an index of 0 does not, as index 0 is a real setting.
  if (!r || !r->described) return SettingDescriptor{0, 0, 0, 0, 0, 0};
  // The range handed out is min..max, not lo..hi, so integer 27 yields 0..5 though the file may
  // hold only 1..5. The cast is explicit because braces refuse a narrowing int; it can't meet a
  // negative number, as the index has just matched a row. Real 8 yields 9309, 3, 0, 8, 10, 170.
  return SettingDescriptor{r->label, r->kind, r->flag, uint32_t(index), r->min, r->max};
}

// Defaults by index (0 for unedited indices).
constexpr int default_int(int index) {
  // The store is fixed to kInt, so the same number asked of default_real gives another setting:
  // index 4 is 1 here and 5 there.
  const MapRow* r = map_row(kInt, index);
  // The cast would cut off a fraction, so an integer row needs a whole number as its default,
  // which all of them have. Index 54 and an index out of range both give 0, so the result can't be
  // used to check that an index exists.
  return r ? int(r->def) : 0;
}
// Returns the float as the row holds it, in the row's own unit. Index 29 gives 3000 and index 28
// gives 0.1f, which is not exactly the double 0.1 when compared with one.
constexpr float default_real(int index) {
  // Being constexpr all the way down, this lookup can run at compile time, so a table of defaults
  // may be built from it as a constant. At run time each call searches the map from its start.
  const MapRow* r = map_row(kReal, index);
  // An index without a row gives 0, the default of the unedited reals. The same 0 comes back for
  // an unknown index such as 200, without any sign of an error.
  return r ? r->def : 0.0f;
}

// Whether a stored value is one the row accepts: integers within lo..hi;
// reals finite and within lo..hi, or, for a kind-3 row, a reference whose
// family exists. Unedited indices take any finite value.
bool value_accepted(uint8_t store, int index, double value);

}  // namespace pk
