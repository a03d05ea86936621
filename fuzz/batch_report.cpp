// Fuzz target of a batch run's report data file (".RPP"): the input is read
// as the file's bytes (UTF-16) and as plain text; a report read is written
// again and must read back with the same records.
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "batchrun_report.h"

namespace {
void check(const rpp::Report& r) {
  rpp::Report back;
  if (rpp::parse(rpp::to_text(r), back) != 0) abort();
  if (back.orders.size() != r.orders.size() || back.not_nested.size() != r.not_nested.size() ||
      back.notes.size() != r.notes.size() || back.groups != r.groups)
    abort();
  for (size_t i = 0; i < r.orders.size(); ++i)
    if (back.orders[i].name != r.orders[i].name || back.orders[i].status != r.orders[i].status) abort();
  rpp::TextReportWords w;
  w.nn_total = u"%d";
  for (const std::u16string& l : rpp::text_report(r, w, false))
    if (l.size() > 122) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  rpp::Report r;
  if (rpp::parse_bytes(bytes, r) == 0) check(r);
  rpp::Report t;
  if (rpp::parse(bk::from_utf8(bytes), t) == 0) check(t);
  return 0;
}
