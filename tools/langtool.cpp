// The console dialogue of the translators' tools and their two runs.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "basekit.h"
#include "langmerge.h"

namespace lm {

// ---------------------------------------------------------------- the console

void TerminalConsole::print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void TerminalConsole::error(const std::string& text) {
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

bool TerminalConsole::interactive() const { return isatty(STDIN_FILENO) == 1; }

namespace {

// The terminal without its own echo and line editing while a line is read.
class RawTerminal {
 public:
  RawTerminal() {
    ok_ = tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (!ok_) return;
    termios raw = saved_;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  ~RawTerminal() {
    if (ok_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }

 private:
  termios saved_{};
  bool ok_ = false;
};

bool read_byte(unsigned char& c) {
  while (true) {
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

bool byte_waiting(int ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

}  // namespace

bool TerminalConsole::read_line(std::string& line) {
  line.clear();
  if (!interactive()) {
    int c;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
      any = true;
      if (c == '\n') break;
      line += char(c);
    }
    while (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
  }
  RawTerminal raw;
  unsigned char c;
  while (read_byte(c)) {
    if (c == '\r' || c == '\n') {
      print("\n");
      return true;
    }
    if (c == 23) {  // Ctrl+W: the line ends without its text
      line.clear();
      print("\n");
      return true;
    }
    if (c == 8 || c == 127) {
      if (!line.empty()) {
        // A whole UTF-8 character goes.
        while (!line.empty() && ((unsigned char)line.back() & 0xC0) == 0x80) line.pop_back();
        if (!line.empty()) line.pop_back();
        print("\b \b");
      }
      continue;
    }
    if (c == 27 && byte_waiting(30)) {
      // An extended key (an escape sequence) gives its last code.
      unsigned char n;
      if (!read_byte(n)) break;
      if (n == '[' || n == 'O') {
        unsigned char f = 0;
        while (read_byte(f) && !(f >= 0x40 && f <= 0x7E)) {
        }
        line += char(f);
        print(std::string(1, char(f)));
        continue;
      }
      line += char(27);
      c = n;
      if (c == '\r' || c == '\n') {
        print("\n");
        return true;
      }
    }
    line += char(c);
    if (c != 27) print(std::string(1, char(c)));
  }
  return !line.empty();
}

// ---------------------------------------------------------------- the runs

namespace {

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, f);
  std::vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

constexpr size_t kMaxFileBytes = 64u << 20;  // far beyond any language file

enum class ReadResult { ok, missing, too_large };

ReadResult read_file(const std::string& path, std::string& bytes) {
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return ReadResult::missing;
  char buf[65536];
  size_t n;
  ReadResult r = ReadResult::ok;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (bytes.size() + n > kMaxFileBytes) {
      r = ReadResult::too_large;
      break;
    }
    bytes.append(buf, n);
  }
  if (std::ferror(f)) r = ReadResult::missing;
  std::fclose(f);
  return r;
}

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

void wait_for_user(Console& c) {
  if (!c.interactive()) return;
  std::string ignored;
  c.read_line(ignored);
}

// The language menu and the choice; -1 when the tool is to end.
int choose_language(Console& c) {
  c.print("\nTranslate to :\n0 - Swedish\n1- Spanish\n2 - German\n3 - Turkis\n4 - Chinese\n5 - Russian\n6 - Hebrew\n");
  std::string line;
  if (!c.read_line(line)) return -1;
  if (!line.empty() && line.back() == 27) return -1;
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return -1;  // an empty line chooses nothing
  size_t j = line.find_last_not_of(" \t");
  std::string n = line.substr(i, j - i + 1);
  if (n.size() != 1 || n[0] < '0' || n[0] > '6') return -1;
  return n[0] - '0';
}

// Reads and decodes one language file; false after a report.
bool load(Console& c, const std::string& name, const std::string& bytes, const std::string& ansi, DecodedFile& out) {
  std::string bad;
  if (!decode_file(bytes, ansi, true, out, bad)) {
    c.error(fmt("Cannot convert %s to Unicon\n", (name + " " + bad).c_str()));
    wait_for_user(c);
    return false;
  }
  return true;
}

// Encodes and writes the work copy (through a temporary file, so that a run
// that fails leaves the old copy as it was).
int write_copy(Console& c, const std::string& folder, const std::string& name,
               const std::vector<std::u16string>& lines, const Encoding& enc) {
  std::string bytes, bad;
  if (!encode_lines(lines, enc, bytes, bad)) {
    c.error(fmt("Cannot convert \"%s\" to %s; no work copy written\n", bad.c_str(),
                enc.ansi.c_str()));
    return kExitFailed;
  }
  const std::u16string path = bk::from_utf8(join(folder, name));
  if (!bk::write_whole_file(path, 1, [&](BkFile* f) { FileWriteBuf(f, bytes.data(), bytes.size()); })) {
    c.error(fmt("Cannot create the work copy %s\n", join(folder, name).c_str()));
    return kExitFailed;
  }
  return kExitOk;
}

std::string encoding_name(const Encoding& e) {
  if (e.utf16) return "UTF-16";
  return e.utf8_mark ? "UTF-8" : e.ansi;
}

// Checks that a code page given on the command line is known.
bool known_code_page(const std::string& cp) {
  std::u16string u;
  return ansi_decode("A", cp, u);
}

}  // namespace

int run_phrasemerge(const Options& o, Console& c) {
  const int choice = choose_language(c);
  if (choice < 0) return kExitNoChoice;
  const Language& lang = kLanguages[choice];
  const std::string trans_name = std::string("MESS_") + lang.code + ".VXO";
  const std::string master_name = "MESS_EN.VXO";
  const std::string copy_name = work_copy_name(trans_name);

  std::string trans_bytes, master_bytes;
  if (read_file(join(o.folder, trans_name), trans_bytes) != ReadResult::ok) {
    c.error(fmt("Can't open language file %s\r\n", trans_name.c_str()));
    return kExitNoTranslation;
  }
  DecodedFile master_file;
  if (read_file(join(o.folder, master_name), master_bytes) != ReadResult::ok) {
    c.error("Can't open input file MESS_EN.VXO\n");
    return kExitFailed;
  }
  if (!load(c, master_name, master_bytes, o.ansi.empty() ? kMasterAnsi : o.ansi, master_file)) return kExitFailed;
  MessageFile master;
  read_messages(master_file, master, [&](int pos, const Message& m) {
    c.error(fmt("MESS_EN.VXO>>Wrong date in  line %d message %ld \r\n", pos, m.number));
    wait_for_user(c);
  });
  if (master.records.empty()) {
    c.error("MESS_EN.VXO holds no message records\n");
    return kExitFailed;
  }
  DecodedFile trans_file;
  if (!load(c, trans_name, trans_bytes, o.ansi.empty() ? lang.ansi : o.ansi, trans_file)) return kExitFailed;
  MessageFile trans;
  read_messages(trans_file, trans, [&](int pos, const Message& m) {
    c.error(fmt("%s >>Wrong date in  line %d message %ld \r\n", trans_name.c_str(), pos, m.number));
    wait_for_user(c);
  });
  if (trans.records.empty()) {
    c.error(fmt("%s holds no message records\n", trans_name.c_str()));
    return kExitFailed;
  }
  merge_messages(master.records, trans.records);
  int r = write_copy(c, o.folder, copy_name, message_copy_lines(master.records, lang.country), trans_file.enc);
  if (r != kExitOk) return r;
  size_t open = 0;
  for (const auto& m : master.records) open += m.mark;
  c.print(fmt("%s written (%s): %zu messages, %zu to translate\n", copy_name.c_str(),
              encoding_name(trans_file.enc).c_str(), master.records.size(), open));
  return kExitOk;
}

int run_labelmerge(const Options& o, Console& c) {
  const int choice = choose_language(c);
  if (choice < 0) return kExitNoChoice;
  const Language& lang = kLanguages[choice];
  const std::string trans_name = std::string("MENU_") + lang.code + ".VXO";
  const std::string master_name = "MENU_EN.VXO";
  const std::string copy_name = work_copy_name(trans_name);

  std::string trans_bytes, master_bytes;
  if (read_file(join(o.folder, trans_name), trans_bytes) != ReadResult::ok) {
    c.error(fmt("Can't open language file %s\r\n", trans_name.c_str()));
    return kExitNoTranslation;
  }
  if (read_file(join(o.folder, master_name), master_bytes) != ReadResult::ok) {
    c.error("Can't open input file MENU_EN.VXO\n");
    return kExitFailed;
  }
  DecodedFile master_file, trans_file;
  if (!load(c, master_name, master_bytes, o.ansi.empty() ? kMasterAnsi : o.ansi, master_file)) return kExitFailed;
  if (!load(c, trans_name, trans_bytes, o.ansi.empty() ? lang.ansi : o.ansi, trans_file)) return kExitFailed;
  auto zero_date = [&](const std::string& file) {
    return [&c, file](int line, const MenuRecord& r) {
      c.error(fmt("%s>>Date 0 in line %d key %s\r\n", file.c_str(), line, printable(r.key).c_str()));
    };
  };
  std::vector<MenuSection> master, trans;
  read_menus(master_file, master, zero_date(master_name));
  if (master.empty() || menu_record_count(master) == 0) {
    c.error("MENU_EN.VXO holds no sections or no records\n");
    return kExitFailed;
  }
  read_menus(trans_file, trans, zero_date(trans_name));
  if (trans.empty() || menu_record_count(trans) == 0) {
    c.error(fmt("%s holds no sections or no records\n", trans_name.c_str()));
    return kExitFailed;
  }
  merge_menus(master, trans);
  int r = write_copy(c, o.folder, copy_name, menu_copy_lines(master, trans_file.enc), trans_file.enc);
  if (r != kExitOk) return r;
  size_t open = 0;
  for (const auto& s : master)
    for (const auto& rec : s.records) open += rec.mark;
  c.print(fmt("%s written (%s): %zu sections, %zu texts, %zu to translate\n", copy_name.c_str(),
              encoding_name(trans_file.enc).c_str(), master.size(), menu_record_count(master), open));
  return kExitOk;
}

int tool_main(int argc, char** argv, bool menu_files) {
  TerminalConsole console;
  Options o;
  const char* prog = menu_files ? "labelmerge" : "phrasemerge";
  const std::string usage = fmt(
      "usage: %s [--ansi CODEPAGE] [FOLDER]\n"
      "Merges the English master %s with one translation into a work copy for translators.\n"
      "FOLDER holds the language files (default: the folder of the program).\n"
      "Files that begin with a UTF-16 or UTF-8 byte-order mark are read in that encoding;\n"
      "others in the ANSI code page of their language: English, Swedish, Spanish and German\n"
      "CP1252, Turkish CP1254, Chinese CP936, Russian CP1251, Hebrew CP1255.\n"
      "--ansi CODEPAGE reads and writes every file without a mark in CODEPAGE (e.g. UTF-8).\n",
      prog, menu_files ? "MENU_EN.VXO" : "MESS_EN.VXO");
  bool have_folder = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      console.print(usage);
      return kExitOk;
    }
    if (a == "--ansi" && i + 1 < argc) {
      o.ansi = argv[++i];
      continue;
    }
    if (a.rfind("--ansi=", 0) == 0) {
      o.ansi = a.substr(7);
      continue;
    }
    if (!a.empty() && a[0] != '-' && !have_folder) {
      o.folder = a;
      have_folder = true;
      continue;
    }
    console.error(usage);
    return kExitNoChoice;
  }
  if (!o.ansi.empty() && !known_code_page(o.ansi)) {
    console.error(fmt("Unknown code page %s\n", o.ansi.c_str()));
    return kExitNoChoice;
  }
  if (!have_folder) {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
      exe[n] = 0;
      std::string p = exe;
      o.folder = p.substr(0, p.find_last_of('/') + 1);
    }
  }
  return menu_files ? run_labelmerge(o, console) : run_phrasemerge(o, console);
}

}  // namespace lm
