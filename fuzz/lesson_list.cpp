// The lesson list file's text, read as the lesson selection reads it.
#include <cstdint>
#include <string>

#include "lessonui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i + 1 < size; i += 2) text[i / 2] = char16_t(data[i] | (data[i + 1] << 8));
  for (const lu::LessonRow& r : lu::parse_list_text(text)) {
    if (r.name.empty()) __builtin_trap();
    (void)lu::cut_lesson_name(r.name, 86);
  }
  return 0;
}
