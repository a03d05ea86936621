// The working files of a lesson: the data files a new lesson starts with,
// the list of the models and orders the user had when it was made (so that
// the ones the lesson made can be told apart), and the explanation list.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "basekit.h"
#include "journal.h"
#include "lessonkit.h"

namespace fs = std::filesystem;

namespace {

// The first line must equal this exactly. A journal, which has its own header, is refused by it.
constexpr std::string_view kFilesHeader = "VEXO-LESSON-FILES 1";
// Counts record lines, models and orders together; the header and empty lines are not counted.
constexpr size_t kMaxListed = 100000;
// Measured in UTF-16 units after conversion, not in bytes of the file.
constexpr size_t kMaxNameChars = 260;

// One data file of a lesson: its name in the lesson folder and the number of the program folder
// that holds the user's copy.
struct DataFile {
  const char16_t* name;
  int folder;
};
// The lesson data files and the folders the program reads them in. The
// bevel module keeps its data base in the Post folder.
constexpr DataFile kDataFiles[] = {
    {u"Attrib.vxx", VXF_ATTRIBUTES}, {u"Plates.vxx", VXF_PLATES},   {u"Remnan.vxx", VXF_REMNANTS},
    {u"Symbols.vxx", VXF_SYMBOLS},   {u"Info.vxx", VXF_INFO},       {u"Post.vxx", VXF_POST},
    {u"Dimens.vxx", VXF_DIMENSION},  {u"Geocut.vxx", VXF_GEOCUT},   {u"Geomet.vxx", VXF_USER},
    {u"Macros.vxx", VXF_POST},       {u"Leads.vxx", VXF_SYMBOLS},   {u"Bevel.vxx", VXF_POST}};

// Separators at the end of the folder are dropped first, so "a/" and "a" both give "a/name".
std::u16string join(std::u16string dir, std::u16string_view name) {
  while (!dir.empty() && (dir.back() == u'/' || dir.back() == u'\\')) dir.pop_back();
  return dir + u"/" + std::u16string(name);
}

// False when the file cannot be opened and also when it is longer than the limit. In the second
// case out is filled all the same, so callers must go by the result.
bool read_whole(const std::u16string& path, std::string& out, size_t limit) {
  std::ifstream in(bk::path8(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return out.size() <= limit;
}

// ext has to be in capitals, since just the name is converted. The name must be longer than the
// extension: a file called ".mod" does not count.
bool has_ext(const std::u16string& name, std::u16string_view ext) {
  return name.size() > ext.size() && bk::upper(name.substr(name.size() - ext.size())) == ext;
}

// Names of the files of a folder with the extension (".MOD"), in name order.
std::vector<std::u16string> folder_files(int folder, std::u16string_view ext) {
  std::vector<std::u16string> out;
  std::error_code ec;
  // Errors go into ec instead of being thrown. A folder that does not exist gives an empty list,
  // and an error on the way ends the loop with the names found so far.
  for (fs::directory_iterator it(bk::path8(get_global_path(folder)), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::u16string n = bk::from_utf8(it->path().filename().string());
    // The name must pass the same plain_name() test that the parser applies, or the list written
    // here could not be read back.
    if (has_ext(n, ext) && lk::plain_name(n)) out.push_back(n);
  }
  // A folder is read in no fixed order; sorting makes the same files give the same list.
  std::sort(out.begin(), out.end());
  return out;
}

std::u16string files_list_path(const std::u16string& lesson) {
  return join(join(get_user_tutor_dir(), lesson), u"Tutor_files.lst");
}

}  // namespace

namespace lk {

// Compares without regard to case, so "bevel.VXX" finds Bevel.vxx. A name that is not in the table
// gives -1.
int tutor_data_folder(std::u16string_view file) {
  std::u16string up = bk::upper(file);
  for (const DataFile& d : kDataFiles)
    if (up == bk::upper(d.name)) return d.folder;
  return -1;
}

// "Leads.vxx" becomes "LEADS.VXO". Without a dot rfind gives npos and the whole name is kept
// before the new extension.
std::u16string tutor_data_target(std::u16string_view file) {
  size_t dot = file.rfind(u'.');
  return bk::upper(file.substr(0, dot)) + u".VXO";
}

std::string tutor_files_text(const TutorFiles& f) {
  std::string t = std::string(kFilesHeader) + "\n";
  for (const auto& m : f.models) t += "M " + bk::to_utf8(m) + "\n";
  for (const auto& o : f.orders) t += "O " + bk::to_utf8(o) + "\n";
  return t;
}

// Fills out as it goes and clears it on any failure, so the caller gets a whole list or an empty
// one, with the reason in error.
bool parse_tutor_files(std::string_view text, TutorFiles& out, std::string& error) {
  out = TutorFiles{};
  size_t listed = 0;
  bool header = false;
  const bool read = each_line(text, [&](std::string_view line, size_t line_no) {
    if (!header) {
      if (line != kFilesHeader) {
        error = "The lesson's file list is not a list of this program.";
        return false;
      }
      header = true;
      return true;
    }
    // Lets a list end with blank lines.
    if (line.empty()) return true;
    auto bad = [&](const char* why) {
      error = "The lesson's file list, line " + std::to_string(line_no) + ": " + why + ".";
      return false;
    };
    if (++listed > kMaxListed) return bad("too many files");
    // A record needs its letter, a space and at least one character of the name, so "M" alone is
    // an unknown record.
    if (line.size() < 3 || (line[0] != 'M' && line[0] != 'O') || line[1] != ' ') return bad("unknown record");
    std::string_view raw = line.substr(2);
    std::u16string name = bk::from_utf8(raw);
    // Bytes that are not UTF-8 do not survive the way to UTF-16 and back, so a difference shows
    // them up.
    if (bk::to_utf8(name) != raw) return bad("the name is not UTF-8 text");
    // Keeps out names such as "../A.mod" or "..", which would point outside the folder.
    if (name.size() > kMaxNameChars || !plain_name(name)) return bad("not a file name");
    (line[0] == 'M' ? out.models : out.orders).push_back(std::move(name));
    return true;
  });
  if (!read) {
    out = TutorFiles{};
    return false;
  }
  // Reached when there was no line to look at, so no message has been set yet.
  if (!header) {
    error = "The lesson's file list is empty.";
    return false;
  }
  return true;
}

}  // namespace lk

int tut_get_new_mod_ord(const wchar16* lesson, std::vector<std::u16string>& models,
                        std::vector<std::u16string>& orders) {
  // Cleared before the first check, so each way of returning 0 leaves both lists empty.
  models.clear();
  orders.clear();
  std::u16string l = lesson ? lesson : u"";
  if (!lk::plain_name(l)) return 0;
  std::string text, error;
  // A lesson without its list made nothing that could be told apart.
  if (!read_whole(files_list_path(l), text, 64u * 1024 * 1024)) return 0;
  lk::TutorFiles had;
  if (!lk::parse_tutor_files(text, had, error)) {
    bk::ui_host().message(1, bk::from_utf8(error));
    return 0;
  }
  auto made = [](const std::vector<std::u16string>& now, const std::vector<std::u16string>& before,
                 std::vector<std::u16string>& out) {
    // Names are compared exactly, case included: a file renamed from a.mod to A.mod counts as made
    // by the lesson.
    std::set<std::u16string> known(before.begin(), before.end());
    for (const auto& n : now)
      if (!known.count(n)) out.push_back(n);
  };
  made(folder_files(VXF_MODELS, u".MOD"), had.models, models);
  made(folder_files(VXF_ORDERS, u".ORD"), had.orders, orders);
  // Means that the list was read. Both results may still be empty when the lesson made nothing.
  return 1;
}

extern "C" {

int copy_tuts(const wchar16* lesson) {
  std::u16string l = lesson ? lesson : u"";
  if (!lk::plain_name(l)) return 0;
  std::u16string dir = join(get_user_tutor_dir(), l);
  std::error_code ec;
  fs::create_directories(bk::path8(dir), ec);
  bool ok = true;
  for (const DataFile& d : kDataFiles) {
    std::string data;
    // A data file that the user does not have, or that is over the limit, is left out and does not
    // make the call fail.
    if (!read_whole(bk::global_name(lk::tutor_data_target(d.name), d.folder), data, 256u * 1024 * 1024)) continue;
    // A failed write is remembered in ok and the remaining files are still tried; the result is 0
    // if one of them failed.
    ok &= bk::write_whole_file(join(dir, d.name), 1,
                               [&](BkFile* f) { FileWriteBuf(f, data.data(), data.size()); });
  }
  // Taken now, before the user works in the lesson. Files that appear later are missing from this
  // list, and that is how tut_get_new_mod_ord() tells them apart.
  lk::TutorFiles now{folder_files(VXF_MODELS, u".MOD"), folder_files(VXF_ORDERS, u".ORD")};
  std::string text = lk::tutor_files_text(now);
  ok &= bk::write_whole_file(files_list_path(l), 1, [&](BkFile* f) { FileWriteBuf(f, text.data(), text.size()); });
  return ok ? 1 : 0;
}

int rebuild_lang_explanations(const wchar16* folder) {
  std::u16string dir = folder ? folder : u"";
  while (!dir.empty() && (dir.back() == u'/' || dir.back() == u'\\')) dir.pop_back();
  size_t cut = dir.find_last_of(u"/\\");
  // The last part of the path is the lesson's name and also names its journal: "x/Cut1/" leads to
  // x/Cut1/Cut1.jrn.
  std::u16string lesson = cut == std::u16string::npos ? dir : dir.substr(cut + 1);
  if (!lk::plain_name(lesson)) return 0;
  lk::Journal j;
  std::string error;
  // Returns before anything is written, so an explanation list already there stays when the
  // journal is missing or damaged.
  if (!lk::read_journal(join(dir, lesson + u".jrn"), j, error)) return 0;
  return bk::write_whole_file(join(dir, u"explanation.lst"), 0, [&](BkFile* f) {
           for (const auto& e : lk::explanations(j)) {
             // Each explanation takes one line ended by CR LF, so a line end inside its text must
             // not get into the file.
             std::u16string line = bk::single_line(e) + u"\r\n";
             FileWriteString(f, line.c_str());
           }
         })
             ? 1
             : 0;
}

}  // extern "C"
