// Fuzz target of the menu-file reader of labelmerge. Needs the library
// langmerge (tools/), which brings basekit.
//
// The input is a language file: UTF-16 by its byte-order mark, else read in
// the code page of one language (chosen by the input's size). Its sections
// are read, merged with themselves and written as a work copy, which must
// read back with the same sections and as many records in each.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include "langmerge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const lm::Language& lang = lm::kLanguages[size % lm::kLanguageCount];
  lm::DecodedFile file;
  std::string error;
  if (!lm::decode_file(bytes, lang.ansi, true, file, error)) return 0;
  std::vector<lm::MenuSection> sections;
  lm::read_menus(file, sections, [](int, const lm::MenuRecord&) {});
  if (sections.empty()) return 0;
  std::vector<lm::MenuSection> master = sections;
  lm::merge_menus(master, sections);
  std::string out;
  if (!lm::encode_lines(lm::menu_copy_lines(master, file.enc), file.enc, out, error)) return 0;
  lm::DecodedFile copy;
  if (!lm::decode_file(out, lang.ansi, true, copy, error)) abort();
  std::vector<lm::MenuSection> back;
  lm::read_menus(copy, back, nullptr);
  if (back.size() != master.size()) abort();
  for (size_t s = 0; s < back.size(); ++s) {
    if (back[s].name != master[s].name || back[s].records.size() != master[s].records.size()) abort();
  }
  return 0;
}
