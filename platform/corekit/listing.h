// Lines of a listing written at once into its file and into the memory text
// file the screen shows (see textout.h): the file holds what the user saw.
#pragma once
#include <string>
#include <string_view>

#include "textout.h"

// The line formats w_txtf takes. Only these: a format never comes from
// outside text (a message, a name), so nothing outside can steer how a line
// is put together.
extern const char w_empty[];  // "  "   an empty line (two blanks); text unused
extern const char w_title[];  // "%-s"  the text as it stands (titles)
extern const char w_text[];   // " %-s" the text after one blank (every other line)

// Writes one line, set in the format, into file and mem (either may be null:
// a listing whose file could not be created still goes to the screen). With
// a memory file the line is first made as it keeps it (cut to its width,
// line breaks made blanks), and that same line goes to the file, ended by
// "\r\n". Answers 1 when every target given took the line, 0 when one did
// not, -1 for a format that is not one of the three (nothing written).
int w_txtf(BkNewFile* file, BkMemText* mem, const char* format, std::u16string_view text);

// The underline of a listing line: a dash under every character, blanks and
// tabs kept (under_t); under_p for a text the listing writes after one
// leading blank (the underline gets the same blank).
std::u16string under_t(std::u16string_view text);
std::u16string under_p(std::u16string_view text);
// Writes the underline of a line written in w_title (under_t) or in w_text
// (under_p) by w_txtf; answers as w_txtf.
int under_t(BkNewFile* file, BkMemText* mem, std::u16string_view text);
int under_p(BkNewFile* file, BkMemText* mem, std::u16string_view text);
