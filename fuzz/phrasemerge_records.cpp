// Fuzz target of the message-file reader of phrasemerge. Needs the library
// langmerge (tools/), which brings basekit.
//
// The input is a language file: UTF-16 by its byte-order mark, else read in
// the code page of one language (chosen by the input's size). Its records are
// read, merged with themselves and written as a work copy, which must read
// back with as many records as it was written with.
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
  lm::MessageFile messages;
  int wrong = 0;
  lm::read_messages(file, messages, [&](int, const lm::Message&) { ++wrong; });
  if (messages.records.empty()) return 0;
  std::vector<lm::Message> master = messages.records;
  lm::merge_messages(master, messages.records);
  std::string out;
  if (!lm::encode_lines(lm::message_copy_lines(master, lang.country), file.enc, out, error)) return 0;
  lm::DecodedFile copy;
  if (!lm::decode_file(out, lang.ansi, true, copy, error)) abort();
  lm::MessageFile back;
  lm::read_messages(copy, back, nullptr);
  if (back.records.size() != master.size()) abort();
  return 0;
}
