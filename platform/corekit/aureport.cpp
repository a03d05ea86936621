// The report data file of a batch run.
#include "aureport.h"

int au_open_new(std::u16string_view path, int groups, rpp::Report* report) {
  if (!report) return 0;
  *report = rpp::Report{};
  report->groups = groups;
  return !path.empty() && rpp::write_file(path, *report) ? 1 : 0;
}

int au_open_add(std::u16string_view path, int groups, rpp::Report* report) {
  if (!report) return 0;
  if (!path.empty() && rpp::read_file(path, *report) == 0) return 1;
  *report = rpp::Report{};
  report->groups = groups;
  return 0;
}
