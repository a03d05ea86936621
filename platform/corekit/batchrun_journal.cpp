// The commit journal of a batch run (see batchrun_journal.h).
#include "batchrun_journal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "basekit.h"

namespace aojournal {

namespace {

// -1 matches no point, since the points passed to fail_at start at 0, so a normal run never stops
// here.
int g_fail_point = -1;

// _exit skips destructors, exit handlers and the flushing of open streams, so the files stay as a
// killed process would leave them.
void fail_at(int point) {
  if (g_fail_point == point) _exit(99);
}

// A field: no tabs or line breaks, cut to its limit.
std::string field(std::u16string_view s) {
  std::u16string t(s.substr(0, kMaxText));
  // Each separator becomes one space: a tab left in would add a field to the line, and parse takes
  // only exact field counts.
  for (char16_t& c : t)
    if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
  return bk::to_utf8(t);
}

// Empty fields are kept, so a SET line whose text is empty still splits into four. The views point
// into l and are valid only as long as its text.
std::vector<std::string_view> split_tabs(std::string_view l) {
  std::vector<std::string_view> f;
  size_t a = 0;
  for (;;) {
    const size_t b = l.find('\t', a);
    f.push_back(l.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
    if (b == std::string_view::npos) break;
    a = b + 1;
  }
  return f;
}

bool to_int(std::string_view s, int& v) {
  if (s.empty() || s.size() > 11) return false;
  // strtol needs a terminated string, which a view into the middle of a line is not.
  std::string t(s);
  char* end = nullptr;
  errno = 0;
  const long x = std::strtol(t.c_str(), &end, 10);
  if (*end != 0 || errno != 0 || x < -2147483647L || x > 2147483647L) return false;
  v = int(x);
  return true;
}

// in_commit limits fail point 0 to the first write of a commit; the rewrites that mark steps pass
// false.
bool write_impl(std::u16string_view path, const Journal& j, bool in_commit) {
  return bk::write_file_bytes(path, to_text(j), [in_commit] {
    if (in_commit) fail_at(0);
  });
}

int run_steps(std::u16string_view path, Journal& j, const Apply& apply) {
  for (size_t k = 0; k < j.steps.size(); ++k) {
    Step& s = j.steps[k];
    // Marked by an earlier run that was cut short: resuming goes on with the steps still open.
    if (s.done) continue;
    if (!apply || !apply(s)) return 1;
    fail_at(2 + int(k));
    // Marked only after apply succeeded: marked earlier, a stop in between would make the next run
    // skip a step whose file is still old.
    s.done = true;
    // Marking may fail (a full disk): the step is then done again next
    // time, which its end values allow.
    write_impl(path, j, false);
  }
  // A failed removal is ignored. The next finish_leftover then finds the journal again, skips its
  // marked steps and retries the removal.
  std::error_code ec;
  std::filesystem::remove(bk::path8(path), ec);
  return 0;
}

}  // namespace

void set_fail_point(int point) { g_fail_point = point; }

std::string to_text(const Journal& j) {
  std::string out = "VEXO5 BATCH JOURNAL\t1\n";
  for (const Step& s : j.steps) {
    out += "STEP\t" + std::to_string(s.kind) + "\t" + field(s.file) + "\t" + (s.done ? "1" : "0") + "\n";
    for (const Change& c : s.changes)
      out += "SET\t" + field(c.item) + "\t" + std::to_string(c.value) + "\t" + field(c.text) + "\n";
  }
  out += "END\n";
  return out;
}

// Builds into a local journal, so out is untouched unless the whole text is accepted.
int parse(std::string_view text, Journal& out) {
  Journal j;
  size_t pos = 0;
  int line_no = 0, changes = 0;
  bool ended = false;
  while (pos < text.size()) {
    size_t e = text.find('\n', pos);
    if (e == std::string_view::npos) e = text.size();
    std::string_view l = text.substr(pos, e - pos);
    pos = e + 1;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (l.size() > 4 * kMaxText + 64) return 1;
    if (ended) {
      if (!l.empty()) return 1;
      continue;
    }
    const std::vector<std::string_view> f = split_tabs(l);
    if (line_no++ == 0) {
      if (f.size() != 2 || f[0] != "VEXO5 BATCH JOURNAL" || f[1] != "1") return 1;
      continue;
    }
    if (f.size() == 1 && f[0] == "END") {
      ended = true;
      continue;
    }
    if (f.size() == 4 && f[0] == "STEP") {
      Step s;
      int done = 0;
      if (!to_int(f[1], s.kind) || s.kind < kOrder || s.kind > kModel || !to_int(f[3], done) || done < 0 || done > 1)
        return 1;
      s.done = done == 1;
      s.file = bk::from_utf8(f[2]);
      if (s.file.empty() || s.file.size() > kMaxText) return 1;
      if (int(j.steps.size()) >= kMaxSteps) return 1;
      j.steps.push_back(std::move(s));
      continue;
    }
    if (f.size() == 4 && f[0] == "SET") {
      // A SET belongs to the latest STEP, so one before any STEP is refused. changes counts over
      // the whole journal, not per step.
      if (j.steps.empty() || ++changes > kMaxChanges) return 1;
      Change c;
      c.item = bk::from_utf8(f[1]);
      c.text = bk::from_utf8(f[3]);
      if (c.item.empty() || c.item.size() > kMaxText || c.text.size() > kMaxText || !to_int(f[2], c.value)) return 1;
      j.steps.back().changes.push_back(std::move(c));
      continue;
    }
    return 1;
  }
  if (!ended) return 1;  // a journal cut short is no journal
  out = std::move(j);
  return 0;
}

bool write(std::u16string_view path, const Journal& j) { return write_impl(path, j, false); }

// An empty file opens but has no END line, so it answers 1 (damaged), not -1.
int read(std::u16string_view path, Journal& out) {
  std::ifstream f(bk::path8(path), std::ios::binary);
  if (!f) return -1;
  std::ostringstream s;
  s << f.rdbuf();
  return parse(s.str(), out);
}

int commit(std::u16string_view path, Journal j, const Apply& apply) {
  // j is the caller's journal by value; a done flag left set in it would make run_steps skip that
  // step.
  for (Step& s : j.steps) s.done = false;
  if (!write_impl(path, j, true)) return -1;
  fail_at(1);
  return run_steps(path, j, apply);
}

int finish_leftover(std::u16string_view path, const Apply& apply) {
  // A journal never put in place: the commit had not begun.
  {
    std::error_code ec;
    std::filesystem::path t(bk::path8(path));
    t += "_TEMP";
    std::filesystem::remove(t, ec);
  }
  Journal j;
  const int r = read(path, j);
  if (r < 0) return 0;
  if (r != 0) {
    std::error_code ec;
    std::filesystem::path p(bk::path8(path)), d = p;
    // += appends to the file name without a separator. Once renamed, the journal is no longer
    // found under its own name, so the next call answers 0.
    d += "_DAMAGED";
    std::filesystem::rename(p, d, ec);
    return 2;
  }
  return run_steps(path, j, apply);
}

}  // namespace aojournal
