// Lesson list files and the lesson selection's operations.
#include <algorithm>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "basekit.h"
#include "lessonui.h"

namespace lu {
namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

std::u16string join(const std::u16string& dir, const std::u16string& name) { return dir + u"/" + name; }

std::u16string trim(std::u16string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t' || s[a] == u'\r' || s[a] == u'\n')) ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t' || s[b - 1] == u'\r' || s[b - 1] == u'\n')) --b;
  return std::u16string(s.substr(a, b - a));
}

bool has_blank(const std::u16string& s) { return s.find_first_of(u" \t") != std::u16string::npos; }

bool lesson_exists(const std::u16string& folder, const std::u16string& name) {
  std::u16string d = join(folder, name);
  return QFileInfo(qs(d)).isDir() && QFileInfo::exists(qs(join(d, name + u".jrn")));
}

bool make_lesson(const std::u16string& folder, const std::u16string& name) {
  std::u16string d = join(folder, name);
  if (!QDir().mkpath(qs(d))) return false;
  QFile f(qs(join(d, name + u".jrn")));
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

int ask(long n) { return runners().question ? runners().question(n) : 6; }
void say(long n) {
  if (runners().message) runners().message(n);
}

}  // namespace

Selection& selection() {
  static Selection s;
  return s;
}

Runners& runners() {
  static Runners r;
  return r;
}

std::u16string system_list_path() {
  std::u16string dir = get_tutor_dir();
  std::u16string p = join(dir, system_list_name(get_country()));
  if (!QFileInfo::exists(qs(p))) p = join(dir, u"Tutor_sys.lst");
  return p;
}

std::u16string user_list_path() { return join(get_user_tutor_dir(), u"Tutor_user.lst"); }

std::vector<LessonRow> read_list(const std::u16string& list_path, const std::u16string& lesson_folder) {
  std::vector<LessonRow> out;
  BkFile* f = FileOpenText(list_path.c_str(), 0);
  if (!f) return out;
  bk::FileCloser closer{f};
  std::u16string line;
  while (bk::get_line(f, line) && out.size() < 10000) {
    LessonRow r;
    if (!parse_list_line(line, r)) continue;
    if (!lk::plain_name(r.name) || !lesson_exists(lesson_folder, r.name)) continue;
    out.push_back(std::move(r));
  }
  return out;
}

bool write_list(const std::u16string& list_path, const std::vector<LessonRow>& rows) {
  return bk::write_whole_file(list_path, 0, [&](BkFile* f) {
    for (const auto& r : rows) {
      std::u16string line = bk::single_line(r.name) + u"$" + bk::single_line(r.explanation) + u"\r\n";
      FileWriteString(f, line.c_str());
    }
  });
}

int rebuild_user_list() {
  std::u16string dir = get_user_tutor_dir();
  // The explanations written before stay with their lessons.
  std::map<std::u16string, std::u16string> explained;
  for (const LessonRow& r : read_list(user_list_path(), dir)) explained[r.name] = r.explanation;
  std::vector<LessonRow> rows;
  int country = get_country();
  for (const QFileInfo& fi : QDir(qs(dir)).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
    std::u16string n = fi.fileName().toStdU16String();
    if (n.find(u'.') != std::u16string::npos) continue;
    if (country == 86 && n.find(u'\u3002') != std::u16string::npos) continue;
    if (n == u"Tutor_user") continue;
    auto e = explained.find(n);
    rows.push_back(LessonRow{n, n, e == explained.end() ? u"" : e->second, false});
  }
  std::u16string path = user_list_path();
  QFile::remove(qs(path));
  if (rows.empty()) return 0;
  QDir().mkpath(qs(dir));
  return write_list(path, rows) ? int(rows.size()) : 0;
}

// ---------------------------------------------------------------- the selection

TutorSelect::TutorSelect() {
  selection().all = 0;
  tutor_list_read(0);
  tutor_system_names_read();
}

void TutorSelect::tutor_system_names_read() {
  system_names_.clear();
  BkFile* f = FileOpenText(system_list_path().c_str(), 0);
  if (!f) return;
  bk::FileCloser closer{f};
  std::u16string line;
  while (bk::get_line(f, line) && system_names_.size() < 10000) {
    LessonRow r;
    if (parse_list_line(line, r)) system_names_.push_back(r.name);
  }
}

std::u16string TutorSelect::folder() const { return user_ ? get_user_tutor_dir() : get_tutor_dir(); }

void TutorSelect::tutor_list_read(int user) {
  user_ = user ? 1 : 0;
  set_u_tut(user_);
  rows_.clear();
  if (user_) rebuild_user_list();
  rows_ = read_list(user_ ? user_list_path() : system_list_path(), folder());
}

int TutorSelect::one_checked() const {
  int n = 0, at = -1;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].checked) {
      ++n;
      at = int(i);
    }
  if (n == 0) return -1;
  if (n > 1) {
    say(103109);
    return -1;
  }
  return at;
}

bool TutorSelect::tutor_list_write() { return write_list(user_list_path(), rows_); }

bool TutorSelect::store_selection() {
  if (user_ && !tutor_list_write()) return false;
  Selection& s = selection();
  s.names.clear();
  size_t checked = 0;
  for (const auto& r : rows_)
    if (r.checked) {
      ++checked;
      if (!r.name.empty()) s.names.push_back(r.name);
    }
  s.all = !rows_.empty() && checked == rows_.size();
  s.repeat = repeat ? 1 : 0;
  return true;
}

int TutorSelect::run_selected() { return store_selection() ? 1036 : 2; }

int TutorSelect::new_lesson(std::u16string name, std::u16string explanation) {
  name = trim(name);
  if (name.empty()) return 0;
  if (has_blank(name)) {
    say(103105);
    for (auto& c : name)
      if (c == u' ' || c == u'\t') c = u'_';
  }
  name = cut_lesson_name(name, get_country());
  if (!lk::plain_name(name)) return 0;
  std::u16string dir = get_user_tutor_dir();
  if (user_ == 0) tutor_list_read(1);
  std::u16string d = join(dir, name);
  if (QFileInfo::exists(qs(d))) {
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const LessonRow& r) { return r.name == name; });
    if (it != rows_.end()) {
      if (ask(505) != 6) return 0;
      QDir(qs(d)).removeRecursively();
      rows_.erase(it);
    } else if (std::find(system_names_.begin(), system_names_.end(), name) != system_names_.end()) {
      say(103103);
      return 0;
    } else {
      QDir(qs(d)).removeRecursively();
    }
  }
  if (!make_lesson(dir, name)) return 0;
  copy_tuts(name.c_str());
  for (auto& r : rows_) r.checked = false;
  rows_.push_back(LessonRow{name, name, trim(explanation), true});
  if (!store_selection()) return 2;
  setNewTutor(1);
  return 1032;
}

int TutorSelect::new_lesson_dialog() {
  std::u16string name, explanation;
  auto run = [&] { return tutor_new_dialog(name, explanation); };
  if (run() != 1) return 0;
  name = trim(name);
  if (name.empty()) return 0;
  if (has_blank(name)) {
    say(103105);
    for (auto& c : name)
      if (c == u' ' || c == u'\t') c = u'_';
    if (run() != 1) return 0;
    name = trim(name);
    if (name.empty() || has_blank(name)) return 0;
  }
  return new_lesson(name, explanation);
}

int TutorSelect::rename_lesson_dialog() {
  int at = one_checked();
  if (at < 0) return 0;
  std::u16string text = rows_[size_t(at)].name;
  if (enter_string_dialog(0, text) != 1) return 0;
  return rename_lesson(text);
}

int TutorSelect::explain_lesson_dialog() {
  int at = one_checked();
  if (at < 0) return 0;
  std::u16string text = rows_[size_t(at)].explanation;
  if (enter_string_dialog(1, text) != 1) return 0;
  return explain_lesson(text);
}

int TutorSelect::delete_lessons() {
  if (std::none_of(rows_.begin(), rows_.end(), [](const LessonRow& r) { return r.checked; })) return 0;
  if (ask(103106) != 6) return 0;
  std::u16string dir = folder();
  for (size_t i = rows_.size(); i-- > 0;) {
    if (!rows_[i].checked) continue;
    std::u16string n = rows_[i].name;
    rows_.erase(rows_.begin() + long(i));
    if (lk::plain_name(n)) QDir(qs(join(dir, n))).removeRecursively();
  }
  return 0;
}

int TutorSelect::rename_lesson(std::u16string new_name) {
  int at = one_checked();
  if (at < 0) return 0;
  new_name = trim(new_name);
  size_t dot = new_name.find(u'.');
  if (dot == std::u16string::npos && get_country() == 86) dot = new_name.find(u'\u3002');
  if (dot != std::u16string::npos && dot != 0) {
    say(100717);
    return 0;
  }
  if (has_blank(new_name)) {
    say(103105);
    return 0;
  }
  if (!lk::plain_name(new_name)) return 0;
  std::u16string dir = folder(), old = rows_[size_t(at)].name;
  if (QFileInfo::exists(qs(join(dir, new_name)))) {
    say(103104);
    return 0;
  }
  rows_[size_t(at)].name = rows_[size_t(at)].shown = new_name;
  if (lk::plain_name(old) && QFileInfo::exists(qs(join(dir, old)))) {
    QDir().rename(qs(join(dir, old)), qs(join(dir, new_name)));
    QString j = qs(join(join(dir, new_name), old + u".jrn"));
    if (QFileInfo::exists(j)) QFile::rename(j, qs(join(join(dir, new_name), new_name + u".jrn")));
  }
  return 0;
}

int TutorSelect::explain_lesson(const std::u16string& text) {
  int at = one_checked();
  if (at >= 0) rows_[size_t(at)].explanation = trim(text);
  return 0;
}

int TutorSelect::restart_lesson() {
  int at = one_checked();
  if (at < 0) return 0;
  if (ask(103107) != 6) return 0;
  std::u16string name = rows_[size_t(at)].name;
  if (has_blank(name)) {
    say(103105);
    return 0;
  }
  if (!lk::plain_name(name)) return 0;
  std::u16string dir = get_user_tutor_dir();
  QDir(qs(join(dir, name))).removeRecursively();
  if (!make_lesson(dir, name)) return 0;
  copy_tuts(name.c_str());
  for (auto& r : rows_) r.checked = false;
  rows_[size_t(at)].checked = true;
  if (!store_selection()) return 2;
  setNewTutor(1);
  return 1032;
}

}  // namespace lu
