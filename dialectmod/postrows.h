// The post editor's logic without a screen: the rows of a command group and
// their texts, the number texts in millimetres and inches, the consistency
// checks of the command dialogs, the station buttons and routine lines of
// the stations dialog. The dialogs (Qt) stand on these.
#pragma once
#include <string>
#include <vector>

#include "vexo_types.h"

namespace dm {

// Row kinds of a command grid row.
enum RowKind : unsigned char { kEnumNumber = 0, kFree = 1, kEnumText = 2, kFixed = 3, kNone = 255 };

// The row model of one command group: per row its label, kind, the item it
// shows (rows after a hidden item keep their own item's number) and the
// value text it was filled with (a cell whose text is unchanged is not
// written back, so an unedited value is never rounded).
struct RowModel {
  std::vector<std::u16string> labels;
  std::vector<unsigned char> kinds;
  std::vector<int> items;
  std::vector<std::u16string> shown;
  std::vector<std::u16string> shown_a, shown_b;  // group 12's A and B
  void clear() {
    labels.clear();
    kinds.clear();
    items.clear();
    shown.clear();
    shown_a.clear();
    shown_b.clear();
  }
  int size() const { return int(kinds.size()); }
};

// The table of command group g: a post's g + 2, a pre's g + 1.
inline int group_table(int group, int post) { return post ? group + 2 : group + 1; }
unsigned char kind_of_format(int format);
// Builds the rows of a group from the loaded post (post 1) or pre (post 0);
// items whose label message is 2370 get no row. Post group 3 has 4 items.
void build_command_rows(RowModel& rows, int group, int post);

// Unit factor of lengths in inches (a 32-bit float, as the settings use).
constexpr float kInchFactor = 0.0393699259f;
constexpr float kInchTolerance = 1e-6f;
// True when a number item of a post group is a length or feed (mm stored,
// inches shown and read back when the user works in inches). Pre items never.
bool converts(int group, int item, int post);
// A stored number as shown: millimetres in the fewest digits that read back
// to the same 32-bit value; inches converted, six digits, tiny values 0;
// right-aligned in ten characters.
std::u16string number_text(float stored, bool inches_convert);
// Reads a shown number back into the stored value (inches converted back).
// False for a text that is not a finite number (nothing is stored then).
bool read_number(const std::u16string& text, bool inches_convert, float* stored);
// The value text of row item: the choice, the number or the text.
std::u16string value_text(int group, int item, unsigned char kind, int post);

// Position of text among choices (spaces around ignored); none when absent.
int choice_position(const std::vector<std::u16string>& choices, const std::u16string& text, int none);
// Corner and feed exclusivity of the post command dialog. Shown group 8 or
// 4; p = position of the checked row's text (row 1 of group 8, row 11 of
// group 4), q = position of group 4 row 1's text (2 when none), and the
// stored feed items 11 and 1 and corner item 1. True on a conflict.
bool exclusivity_conflict(int group, int p, int q, float feed11, float feed1, float corner1);
// True when General row 2 moving to choice p needs the 12658 question.
inline bool general_needs_question(int p, int remembered) { return p == 1 && remembered != 1; }

// ---- stations
struct StationGroup {
  int first, last, extra1, extra2;
};
const StationGroup& station_group(int group);  // groups 0-5
constexpr int kStationGroups = 6;
constexpr int kStationButtons = 12;
constexpr int kStationRows = 100;
// The station of button b (1-12) in group g, -1 when the button has none.
int station_of(int group, int button);
// Number of buttons a group shows.
int station_buttons(int group);
// The routine line of routine n (0-11; 12 and above the last routine).
std::u16string routine_line(int routine);
// True with *routine when text (less one leading "-") is a routine line.
bool routine_test(const std::u16string& text, int* routine);
// The lines a station keeps of the list's rows: non-empty rows, in order.
struct StationLine {
  std::u16string text;
  bool is_routine;
  int routine;
};
std::vector<StationLine> station_lines(const std::vector<std::u16string>& rows);

// Names of posts and pres typed by the user: cut to 64 units, blanks around
// dropped.
std::u16string typed_name(const std::u16string& text);

// An attribute the user chose (SelectAttribute answers "[GEN14]") as the NC
// texts write it: "[DIS,GEN14]", which the NC writer renders as the
// attribute's value. Another text comes back as it is.
std::u16string nc_attribute_text(const std::u16string& chosen);

}  // namespace dm
