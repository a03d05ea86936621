// Listing lines into a file and a memory text file (see listing.h).
#include "listing.h"

#include <cstring>

const char w_empty[] = "  ";
const char w_title[] = "%-s";
const char w_text[] = " %-s";

int w_txtf(BkNewFile* file, BkMemText* mem, const char* format, std::u16string_view text) {
  if (!format) return -1;
  std::u16string line;
  if (std::strcmp(format, w_empty) == 0)
    line = u"  ";
  else if (std::strcmp(format, w_title) == 0)
    line.assign(text);
  else if (std::strcmp(format, w_text) == 0)
    line = u" " + std::u16string(text);
  else
    return -1;
  if (mem) line = bk::mem_line(line, mem_width(mem));
  int ok = 1;
  if (mem && !mem_add_line(mem, line.c_str())) ok = 0;
  if (file && !new_write(file, (line + u"\r\n").c_str())) ok = 0;
  return ok;
}

std::u16string under_t(std::u16string_view text) {
  std::u16string u;
  for (char16_t c : text) u.push_back(c == u'\t' || c == u' ' ? c : u'-');
  return u;
}
std::u16string under_p(std::u16string_view text) { return u" " + under_t(text); }

int under_t(BkNewFile* file, BkMemText* mem, std::u16string_view text) {
  return w_txtf(file, mem, w_title, under_t(text));
}
int under_p(BkNewFile* file, BkMemText* mem, std::u16string_view text) {
  return w_txtf(file, mem, w_text, under_t(text));
}
