// Record lines of the message and menu language files, field by field, with
// the texts as they stand in the file (escapes kept), for the tools that merge
// a translation with the English master.
#pragma once
#include <string>
#include <string_view>

#include "basekit.h"

namespace bk {

// One record of a message file.
struct MessageLine {
  long date = 0;    // as read (not normalised)
  long number = 0;
  long length = 0;  // length field of the older layout, 0 otherwise
  std::u16string text;
};

// Parses a record line of a message file whose (normalised) format date is
// format_date. Newer than 20070706: "date<tab> number<tab> text"; up to then:
// "number, length, "text", digit, date". wide: the line comes from a UTF-16
// file, where commas also end the date and the number and the text runs to
// the end of the line (the translators' mark "\t <<<" dropped); in a plain
// file the text ends at the next tab. False for a line without these parts.
bool parse_message_line(std::u16string_view line, long format_date, bool wide, MessageLine& out);

// One record of a menu file: "date<tab> key<blank><tab> text".
struct MenuLine {
  long date = 0;
  std::u16string key;
  std::u16string text;
};

// A line that opens a section of a menu file (it begins with "$$").
bool is_menu_section_line(std::u16string_view line);
// Parses a record line of a menu file; the text runs to the end of the line
// without the mark "\t <<<". wide as above (commas end the date and the key).
bool parse_menu_line(std::u16string_view line, bool wide, MenuLine& out);

// The value of a number field: its leading digits. False when the field does
// not begin with a digit or the value exceeds limit.
bool leading_number(std::u16string_view field, long limit, long& value);

// yyyymmdd is a calendar date: month 1 to 12, the day within the month,
// February 29 in the years divisible by 4 other than year 0.
bool valid_record_date(long yyyymmdd);

}  // namespace bk
