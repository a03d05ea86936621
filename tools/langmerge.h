// langmerge: reading, merging and writing of the message and menu language
// files for the translators' tools phrasemerge and labelmerge.
//
// A language file is UTF-16LE when it begins with the byte-order mark (or
// UTF-8 when it begins with the UTF-8 mark); otherwise it is in the ANSI code
// page of its language (Language::ansi). Everything is decoded to UTF-16 on
// reading and encoded in the translation's encoding on writing; texts and keys
// are never cut.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lm {

// ---------------------------------------------------------------- languages
struct Language {
  const char* name;     // English name as the menu shows it
  const char* code;     // file code: MESS_<code>.VXO, MENU_<code>.VXO
  int country;          // country code written into a message work copy
  const char* ansi;     // code page of the language's ANSI files (iconv name)
};
constexpr int kLanguageCount = 7;
// 0 Swedish, 1 Spanish, 2 German, 3 Turkish, 4 Chinese, 5 Russian, 6 Hebrew.
extern const Language kLanguages[kLanguageCount];
// Code page of the English masters.
extern const char* const kMasterAnsi;

// The work copy's name: the file name with its last character replaced by '_'.
std::string work_copy_name(const std::string& name);

// ---------------------------------------------------------------- encodings
struct Encoding {
  bool utf16 = false;   // UTF-16LE with byte-order mark
  bool utf8_mark = false; // UTF-8 with its mark (ansi is then "UTF-8")
  std::string ansi;     // code page when not UTF-16
};

// ANSI bytes <-> UTF-16 through iconv. False when a byte sequence or a
// character has no counterpart (out is then unspecified).
bool ansi_decode(std::string_view bytes, const std::string& code_page, std::u16string& out);
bool ansi_encode(std::u16string_view text, const std::string& code_page, std::string& out);

// The lines of a language file. A line ends at a line feed; then its last
// character is dropped when it is a tab, line feed or carriage return, and the
// new last one likewise.
struct DecodedFile {
  Encoding enc;
  std::vector<std::u16string> lines;
};
// Decodes a whole file. With detect_marks a UTF-16LE or UTF-8 byte-order mark
// fixes the encoding; otherwise the file is read in code page ansi. False
// when a line does not convert; error then names the line.
bool decode_file(std::string_view bytes, const std::string& ansi, bool detect_marks, DecodedFile& out,
                 std::string& error);
// Encodes lines, each followed by CR LF, with the byte-order mark first where
// the encoding has one. False when a line does not convert (error names it).
bool encode_lines(const std::vector<std::u16string>& lines, const Encoding& enc, std::string& out,
                  std::string& error);
// Width of a text in the encoding (bytes of an ANSI file, units of UTF-16).
size_t encoded_width(std::u16string_view text, const Encoding& enc);
// A line for a console report: UTF-8, other bytes as \xNN.
std::string printable(std::u16string_view text);

// ---------------------------------------------------------------- message files
struct Message {
  long date = 0;     // normalised yyyymmdd, 0 for a wrong date
  long number = 0;
  long length = 0;   // length field of the older layout
  int mark = 1;      // 1 master text, 0 translated
  std::u16string text;
};
struct MessageFile {
  long format_date = 0; // normalised
  std::vector<Message> records;
};
// Reads the records of a message file. wrong_date(position, record) is called
// for each record whose date is not a calendar date; its date becomes 0.
void read_messages(const DecodedFile& file, MessageFile& out,
                   const std::function<void(int, const Message&)>& wrong_date);
// Every master record whose number a translation record has, with a date not
// older than the master's, takes the translation's text (a later translation
// record of the same number wins).
void merge_messages(std::vector<Message>& master, const std::vector<Message>& translation);
// The lines of a message work copy.
std::vector<std::u16string> message_copy_lines(const std::vector<Message>& records, int country);

// ---------------------------------------------------------------- menu files
struct MenuRecord {
  long date = 0;
  std::u16string key;
  int mark = 1;
  std::u16string text;
};
struct MenuSection {
  std::u16string name;
  std::vector<MenuRecord> records;
};
// Reads the sections of a menu file (lines before the first section are
// skipped). zero_date(line number, record) is called for each record dated 0.
void read_menus(const DecodedFile& file, std::vector<MenuSection>& out,
                const std::function<void(int, const MenuRecord&)>& zero_date);
// Sections match without regard to case, keys likewise; a translation record
// goes to the first master record of its key whose date is not newer.
void merge_menus(std::vector<MenuSection>& master, const std::vector<MenuSection>& translation);
// The lines of a menu work copy; keys are padded to 32 columns of enc.
std::vector<std::u16string> menu_copy_lines(const std::vector<MenuSection>& sections, const Encoding& enc);
size_t menu_record_count(const std::vector<MenuSection>& sections);

// ---------------------------------------------------------------- the tools
// The console of a tool: the dialogue goes to print, failures to error.
class Console {
 public:
  virtual ~Console() = default;
  virtual void print(const std::string& text) = 0;
  virtual void error(const std::string& text) = 0;
  // Reads a line; false at the end of the input. Ctrl+W gives an empty line.
  virtual bool read_line(std::string& line) = 0;
  // True when a person answers (the tool waits for acknowledgements).
  virtual bool interactive() const = 0;
};

// The console of the process: unechoed line input on a terminal (termios),
// plain lines from a pipe or file.
class TerminalConsole : public Console {
 public:
  void print(const std::string& text) override;
  void error(const std::string& text) override;
  bool read_line(std::string& line) override;
  bool interactive() const override;
};

// Exit codes of the tools.
enum ExitCode : int {
  kExitOk = 0,           // work copy written
  kExitFailed = 1,       // missing master, no records, a line that does not convert, no work copy
  kExitNoChoice = 2,     // cancelled or not a language
  kExitNoTranslation = 255, // the translation does not open
};

struct Options {
  std::string folder;  // folder of the language files
  std::string ansi;    // code page for every ANSI file instead of each language's own
};

int run_phrasemerge(const Options& options, Console& console);
int run_labelmerge(const Options& options, Console& console);
// Command line: [--ansi CODEPAGE] [folder]; the folder defaults to the
// program's own.
int tool_main(int argc, char** argv, bool menu_files);

}  // namespace lm
