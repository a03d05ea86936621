// basekit: memory, text files, folders, messages by number, the service table
// and the application-information store. Every library of the workstation
// stands on it; it has no dependency of its own besides the C++ library.
#pragma once
#include <stdarg.h>
#include <stddef.h>

#include "vexo_types.h"

VX_BEGIN_C

// ---------------------------------------------------------------- memory
// Every array that one library hands to another comes from these and is
// released by the receiver with utl_free.
void* utl_malloc(size_t size);
void* utl_calloc(size_t count, size_t size);
void* utl_realloc(void* block, size_t size); // contents kept; null on failure (block untouched)
void utl_free(void* block);
// Reports a failed allocation with the caller's tag (trace and message line).
void NoMem(const char* tag);

// ---------------------------------------------------------------- strings
size_t u16len(const wchar16* s);
// Copies at most cap-1 units and terminates; answers the units copied.
size_t u16ncpy0(wchar16* dst, const wchar16* src, size_t cap);
int u16cmp(const wchar16* a, const wchar16* b);
// Upper case of one UTF-16 unit (letters of the Latin, Greek, Cyrillic and
// Armenian alphabets and full-width Latin; letters whose upper case takes more
// than one unit stay) and of a whole string in place.
wchar16 u16upper(wchar16 c);
void u16upper_str(wchar16* s);
// Terminates buf within n units and drops trailing blanks.
void c_zero_sl(wchar16* buf, int n);
// Copies name into buf (capacity n) as a terminated string without trailing blanks.
void c_zero_slc(wchar16* buf, const wchar16* name, int n);
// The extension of a file name (after the last '.' of its last path
// component) is removed; with flag 1 and a non-empty ext, "." + ext takes its
// place when buf (capacity cap units) has room, else the name stays without
// one. Answers the new length.
int c_dlsufe(wchar16* buf, const wchar16* ext, int flag, int cap);

// ---------------------------------------------------------------- dates
// yymmdd -> yyyymmdd (years below 80 are 20yy, others 19yy); 0 and
// yyyymmdd values stay as they are.
long n_get_full_date(long date);
// Today's date and time as texts "Mmmddyy" (month, day and year in 3, 2 and
// 2 characters, "Dec1726") and "hh:mm:ss".
const wchar16* ss_get_date(void);
const wchar16* ss_get_time(void);

// ---------------------------------------------------------------- text files
// A text file is UTF-16LE (optionally with a byte-order mark) or plain
// (UTF-8). The encoding of a file opened for reading comes from its first
// bytes; a file created for writing takes the plain flag given to it.
typedef struct BkFile BkFile;

// Line formats of one line each; the "_r" twins read back what they write.
extern const char frml[];   // one long integer
extern const char frml_r[];
extern const char frmd[];   // one integer
extern const char frmd_r[];
extern const char frmd2[];  // two integers
extern const char frmd2_r[];
extern const char frmd3[];  // three integers
extern const char frmd3_r[];
extern const char frmd4[];  // four integers
extern const char frmd4_r[];
extern const char frmf1[];  // one real
extern const char frmf1_r[];
extern const char frmf2[];  // two reals
extern const char frmf2_r[];
extern const char frmf3[];  // three reals
extern const char frmf3_r[];
extern const char frmf4[];  // four reals
extern const char frmf4_r[];
extern const char frmdf[];  // integer, real
extern const char frmdf_r[];
extern const char frmdf2[]; // integer, two reals
extern const char frmdf2_r[];
extern const char frmd2f[]; // two integers, real
extern const char frmd2f_r[];
extern const char frmf2d[]; // two reals, integer
extern const char frmf2d_r[];
extern const char frmlin[]; // integer, three reals (lead-in)
extern const char frmlin_r[];
extern const char frmlout[]; // integer, four reals, integer (lead-out)
extern const char frmlout_r[];
extern const char frms[];   // one string (UTF-8 argument)

// Creates (truncates) a file for writing. plain 0: UTF-16LE; no byte-order
// mark is written here (FileWriteBOM writes it). Null when it cannot be created.
BkFile* FileCreateText(const wchar16* path, int plain);
// Opens a file for reading (mode 0) or appending (mode 1). A byte-order mark
// is skipped and fixes the encoding. Null when it does not open.
BkFile* FileOpenText(const wchar16* path, int mode);
// Opens name in the folder of the given index for reading; null when it fails.
BkFile* open_old(const wchar16* name, int folder, int mode);
// Creates the temporary file of the tag in the folder (see rename_temp);
// UTF-16 unless plain text files are chosen (bk_set_plain_files).
BkFile* open_temp(int folder, const wchar16* tag);
// Gives the closed temporary file of the tag its final name in the folder.
// A temporary file whose writing failed is removed and never renamed, so the
// old file stays intact. 0 on success.
int rename_temp(const wchar16* name, int folder, const wchar16* tag, int replace);
// Path of the temporary file of a tag in a folder.
void bk_temp_path(int folder, const wchar16* tag, wchar16* buf /*VX_MAX_PATH*/);

// Reads one line (without its line end) into buf of size units; a longer line
// is cut. Answers 1 when a line was read, 0 at the end of the file.
int FileGetString(wchar16* buf, int size, BkFile* file);
int FileReadString(BkFile* file, wchar16* buf, int size);
// Reads a line of at most limit units; answers its length or -1 at the end.
int n_fgets(wchar16* buf, int limit, BkFile* file);
// Writes text as it stands (the caller supplies "\r\n"). 1 written, 0 failed.
int FileWriteString(BkFile* file, const wchar16* text);
// printf-style write of one formatted piece; %s takes UTF-8 text.
int FileWriteFormat(BkFile* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
int FileWriteFormatV(BkFile* file, const char* format, va_list args);
// Raw bytes. 1 written, 0 failed.
int FileWriteBuf(BkFile* file, const void* data, size_t size);
// The byte-order mark of a UTF-16 file (nothing for a plain one).
int FileWriteBOM(BkFile* file);
int FileIsPlain(BkFile* file);
// Flushes and closes. 0 when every write and the flush succeeded, else -1.
int FileClose(BkFile* file);
// Renames from onto to (replacing it when replace is not 0). 0 on success.
int FileRename(const wchar16* from, const wchar16* to, int replace);
int FileRemove(const wchar16* path);                              // 0 removed
int FileCopy(const wchar16* from, const wchar16* to, int replace); // 0 copied
int RemoveDir(const wchar16* path);                                // 0 removed
int n_remove(const wchar16* name, int folder);                     // 0 removed

// scanf over a wide line (converted to UTF-8 first); answers the values read.
int bk_sscanf(const wchar16* line, const char* format, ...) __attribute__((format(scanf, 2, 3)));
// printf into a wide buffer of cap units; answers the units written.
int bk_sprintf(wchar16* buf, int cap, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Plain-text choice for files whose writer follows the user's setting.
void bk_set_plain_files(int plain);
int bk_get_plain_files(void);

// Fault injection for tests: after `bytes` more bytes every write fails (as on
// a full disk); a negative value switches it off.
void bk_set_write_fault(long bytes);

// ---------------------------------------------------------------- folders
// 1 when name exists in the folder of the index (or as a full path for -1).
int file_exists(const wchar16* name, int folder);
// Full path of name in the folder of the index into buf (VX_MAX_PATH units).
// Answers 1 when the file exists, 0 otherwise (buf is filled either way).
int get_global_name(const wchar16* name, int folder, wchar16* buf);
// The folder's path (without a trailing separator); empty when unknown.
const wchar16* get_global_path(int folder);
const wchar16* get_repdir_name(int folder);
// Derives the Program folder from the full path of the program file.
void set_par_dir(const wchar16* program_path);
// name + extension into buf (VX_MAX_PATH units).
void n_set_c_namfle(const wchar16* name, const wchar16* ext, wchar16* buf);
// The file of the folder whose name is name + ext with the extension in any
// case (files copied from other systems often have ".MOD" or ".ord"): the
// exact name when it exists, else the first other one. Answers 1 and writes
// the name as it is on disk into buf (VX_MAX_PATH units); 0 when there is
// none (buf gets name + ext).
int file_name_any_case(const wchar16* name, const wchar16* ext, int folder, wchar16* buf);

// Configuration: "CONFIG.VXO" in the workspace holds named configurations,
// each with eighteen folder paths and an access code.
// Makes the named configuration current and loads its paths; 1 when found,
// -1 when there is no such configuration (the current one stays).
int bk_read_config(const wchar16* name);
const wchar16* get_config_name(void);
// Called after bk_read_config made another configuration current (the core
// resets the modules, whose files live in its folders). Null: none.
typedef void (*BkConfigSwitchHook)(void);
void bk_set_config_switch_hook(BkConfigSwitchHook hook);
// Number of configurations; buf (64 units) receives the current name.
int get_num_configs(wchar16* buf);
// Name of configuration i (0-based); null when out of range.
const wchar16* bk_config_name(int i);
// Adds a configuration (a copy of the current paths) / removes one; 1 done.
int n_add_config(const wchar16* name);
int n_delete_config(const wchar16* name);
int bk_rename_config(const wchar16* old_name, const wchar16* new_name);
// Path of a folder of the current configuration / sets it (in memory).
const wchar16* get_config_path(int folder);
void put_config_path(int folder, const wchar16* path);
// Writes CONFIG.VXO (temporary file, then rename); 1 written.
int n_write_config(void);
// Access code of the settings and information modules. The file and memory
// keep only a salted slow hash of it (libcrypt); the code counts its first
// five characters without regard to letter case. A code that an earlier
// version kept in clear is hashed when the file is read, and the file is
// written again without it. The code stops casual changes in the program;
// anyone who may edit CONFIG.VXO can remove it.
// The hash of the current configuration's code; "" when none is set.
const wchar16* getAuthCode(void);
// Sets the code (its first five characters, case ignored); an empty code
// clears it. n_write_config makes it lasting.
void setAuthCode(const wchar16* code);
// 1 when typed is the code (its first five characters, case ignored; the
// comparison takes the same time wherever the texts differ). Without a
// code only an empty text matches.
int checkAuthCode(const wchar16* typed);
// Puts back a stored form that getAuthCode answered (a hash or ""), as when a
// change could not be written; anything else is ignored.
void restoreAuthCode(const wchar16* stored);
// 1 when a configuration may take the name: 1 to 64 characters, no blank at
// either end, no control character and no "/" or "\".
int bk_config_name_ok(const wchar16* name);
// The configuration names in file order: *list becomes one block (utl_free)
// of *count names of 65 units each (at most 64 characters and a zero).
void conf_lst(int* count, wchar16** list);
// Reads CONFIG.VXO again (the names, codes and paths as the file holds them)
// and makes the named configuration current (the file's current one when the
// name is empty or missing). 1 done, 0 the file's current one was taken, -1
// the file could not be read (memory unchanged).
int bk_reread_config(const wchar16* name);
// The workspace folder (VEXO5_HOME, else the user's data folder).
const wchar16* bk_workspace(void);
// The folder the workspace is (or will be) in, without making it ready:
// what bk_workspace answers after bk_init_workspace.
const wchar16* bk_workspace_folder(void);
// Makes the workspace ready: creates CONFIG.VXO with a default configuration
// and its folders when missing, seeding them from the program's data
// (seed/<folder name> beside the program): missing posts and symbol
// libraries at every start, the sample models, the stock plate and the
// settings with a machine only into a folder made now.
// Answers 1 when the workspace is usable.
int bk_init_workspace(void);
// Country code of the message language (44 English).
int get_country(void);
// Name of this computer; answers its length, 0 when not available.
int get_computer_name(wchar16* buf, int cap);

// ---------------------------------------------------------------- messages
// Texts by number from the message language file "MESS_EN.VXO" of the
// Program folder (loaded on first use).
const wchar16* GetVexoMessage(long number); // "" when missing
// Copies the text into buf (size units); answers its length, -1 when missing.
int c_get_mess(long number, int size, wchar16* buf);
// Loads a message file explicitly (tests, other languages); answers the number
// of records read, -1 when the file does not open.
int bk_load_messages(const wchar16* path);
// Shows a message by number: level 0 on the message line, 1 in a box.
void cd_message(int level, long number);
void cd_message_t(int level, const wchar16* text);
// Numbered file errors (60: written by a newer version, 63: cannot create).
void c_xerror(int code, const wchar16* file);
void n_xerror(int code);
void WndErr(int level, const wchar16* text);
void c_cannot_open(const wchar16* name);
void n_warn_mess3(int kind, const wchar16* text, const wchar16* title, int flag);
void n_warn_mess3_mess(int kind, long text_number, long title_number, int flag);
void ErrMsg(int kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Message box: type 2 asks yes or no and answers 6 for yes; type 5 informs.
int utl_message_boxS(int type, const wchar16* text);
// Message box of a message by number (level 0 and 1 inform, 2 is an error).
void cd_message_box(int level, long number);
// Yes/no question by number; answers 1 yes, 0 no, -1 cancel.
int cdf_question(long number, int kind, int def);
// By-reference forms for the numeric kernels.
void ME4810(int* number);
void DF_QUESTION(int* number, int* answer);
// Debug trace to "vexo5.log" in the User folder.
void printc_f_dbg(const char* format, ...) __attribute__((format(printf, 1, 2)));
void c_trace_err(void);
// 1 when text (length units, or up to its 0 when length is negative) is a
// whole number: an optional sign and digits, blanks around; else 0.
int utl_check_number(const wchar16* text, int length);
// A field's text is no valid number: the message of number (9641 "Please
// enter a number." when 0) with the field's name, at level (1 a box).
void inp_err_mess(int level, long number, const wchar16* field);
void utl_pause(int milliseconds);
// Rings the bell of the current user-interface host.
void c_bell(void);
// 1 on the old system that cannot run a worker thread beside the screen;
// always 0 here.
int if98(void);

// ---------------------------------------------------------------- fields, files and dates of the dialogs
// Removes the zeros after the decimal point of a formatted number, and the
// point itself when nothing follows it ("  12.500" -> "  12.5", "10.000" ->
// "10"); a text without a point stays as it is.
void skip_trailing_zeros(wchar16* text);
// Reads a typed number (blanks around it, "." or "," as the decimal point).
// 0 with *value set when it is one; otherwise -1 and *value 0, and the user
// is told: message `message` when it is above 0, else the field's name with
// "Please enter a number." when a name is given (with neither the caller
// tells).
int check_string_input(const wchar16* text, float* value, long message, const wchar16* name);
// Fits limits (xmin, ymin, xmax, ymax) into a pixel rectangle (left, top,
// right, bottom) with a margin: a point (x, y) goes to (xoff + scale * x,
// yoff - scale * y), centred. Empty limits get scale 1 about their point.
void dial_align(const int rect[4], const float limits[4], float* scale, float* xoff, float* yoff);
// Copies the file from onto to (full paths) through a temporary file that
// takes the final name only when all was written; the old file stays
// otherwise. a and b are kept for the callers. 0 copied, -1 not.
int n_copy_file(const wchar16* from, const wchar16* to, int a, int b);
// A yes/no question with its text (kind 3 adds Cancel); 1 yes, 0 no, -1 cancel.
int cd_question(const wchar16* text, int kind, int def);
// Today as the number yyyymmdd.
unsigned n_inq_date(void);
// 1 when name in the folder of the index (-1: name is a full path) can be
// written: an existing file writable, else its folder. 0 otherwise; with
// flag 2 the user is told which file.
int test_file_for_write(const wchar16* name, int folder, int flag);

// ---------------------------------------------------------------- services
// Numbered callbacks that the shell registers once and modules fetch.
typedef void (*UtlCbItem)(void);
void utl_init_table(void);
void utl_add_cb_item(int id, UtlCbItem fn);
UtlCbItem utl_get_cb_item(int id); // null for an id never added
// Calls service id with a pointer to value (the shell's int services);
// answers its result, 0 when no service of the id was added.
int utl_call_cb_int(int id, int value);

// ---------------------------------------------------------------- module switch state
// The tube flag: set while an NC output comes from the Tubes module.
void n_set_tub_flag(int v);
int n_get_tub_flag(void);
// The application file: the file the current module works on (at most
// VX_MAX_PATH units). Every module switch but Geometry <-> Dimension resets it.
void SET_APP_FILE(const wchar16* name);
// Copies it into buf (cap units); answers its length.
int GET_APP_FILE(wchar16* buf, int cap);
void RESET_APP_FILE(void);
// The application file is read and written by the library that holds what
// it contains (registered when it loads; full paths). READ_APP_FILE reads
// the application file, when one is set, into the module's data: 1 when it
// was read, 0 when none is set, when no reader is registered or the read
// failed (the module then reads its own work file). SAVE_APP_FILE writes
// the module's data back to it: 1 written, 0 none set or not written.
typedef int (*BkAppFileIo)(const wchar16* path);
void bk_set_app_file_io(BkAppFileIo reader, BkAppFileIo writer);
int READ_APP_FILE(void);
int SAVE_APP_FILE(void);
// The start picture the user chose ("" for the default). The name is taken
// as a plain file name of the Program folder: getPictureFile answers only
// what follows the last "/" or "\" and "" for a name holding "..".
void setPictureFile(const wchar16* name);
const wchar16* getPictureFile(void);

// ---------------------------------------------------------------- application information
// Named values that the program publishes ("GEN1" ... "GEN19", "POS1" ...).
void utl_set_ai_char(const char* key, const wchar16* text, int length);
void utl_set_ai_float(const char* key, double value);
// Numbered general names (2 order name, 3 imported item, 4 remnant, 5 geocut, 7 batch list).
void utl_set_ai_Gen(int number, const wchar16* text);
const wchar16* utl_get_ai_Gen(int number);
// The text of key + number ("GEN", 1 -> "GEN1"); "" when unknown.
const wchar16* utl_get_ai_char(const char* key, int number);
// The value of a key as a number; 0 when found, 1 when unknown.
int GET_VAL_INFO(const char* key, int flag, double* value);
void utl_clear_ai(void);

// ---------------------------------------------------------------- module resources
void set_RC(const char* library);
const char* get_RC(void);

// ---------------------------------------------------------------- libraries and text forms
// Libraries loaded by a plain name ("scriptbind", "libprobe.so", "tcl_ui.dll":
// letters, digits, '_', '-' and '.', no folder, no ".."), looked for as
// "lib<name>.so" and "<name>.so" in the Program folder, then in its script
// library folder "ScriptLib". Loading a name again answers the same image
// and counts one more use.
// flags 1: symbols visible to libraries loaded later; report 1: a failure
// goes to the debug trace. status: 0 loaded, 1 not a plain name, 2 not
// found, 3 not loadable. Null on failure.
void* dld_load_image(const char* name, int flags, int report, int* status);
// An exported symbol of a loaded image; null when missing.
void* dld_find_symbol(void* image, const char* symbol);
// Gives back one use of the library loaded under that name and unloads it
// after its last use. 0 done, 1 when no library of that name is loaded.
int dld_unload_image_by_name(const char* name);
// The entry of a module library: answers its version through the argument
// and returns what the module hands out.
typedef void* (*DldModuleEntry)(int* version);
// Loads the library, calls the entry and returns its answer when the
// version it answers is the one asked for; null otherwise.
void* dld_load_module(const char* name, const char* entry, int version);
// UTF-8 into UTF-16 and back, always terminated within cap units; answer the
// units written (whole characters only), -1 for a missing buffer.
int AnsiToUnicode(const char* text, wchar16* out, int cap);
int UnicodeToAnsi(const wchar16* text, char* out, int cap);
// Message box with one button (type 1); answers 1.
int utl_message_box(int type, const wchar16* text);

// ---------------------------------------------------------------- tube callback table
// The Tubes module registers its query functions here, one per slot 1..41.
// Each slot has its own signature (see the Tubes module's tubeslots.h); the
// table keeps them as plain function addresses.
typedef void (*TubeCbItem)(void);
// The function of slot k; null when none is registered or k is outside 1..41.
TubeCbItem tube_get_cb_item(int k);
// Registers f in slot k (null clears it); slots outside 1..41 are ignored.
void tube_set_cb_item(int k, TubeCbItem f);
void tube_clear_cb_items(void);

VX_END_C

#ifdef __cplusplus
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

std::string to_utf8(std::u16string_view s);
std::u16string from_utf8(std::string_view s);
inline std::string to_utf8(const wchar16* s) { return s ? to_utf8(std::u16string_view(s)) : std::string(); }

// Writes a whole file through "<path>_TEMP": body writes the contents (a
// UTF-16 file gets its byte-order mark first); the temporary file takes the
// final name only when every write succeeded, otherwise it is removed and the
// old file stays. True when written.
bool write_whole_file(std::u16string_view path, int plain, const std::function<void(BkFile*)>& body);
// Writes bytes as the whole file through "<path>_TEMP" in the same way:
// the temporary file takes the final name only when every byte was written,
// otherwise it is removed and the old file stays. before_rename, when given,
// runs between writing and renaming. True when written.
bool write_file_bytes(std::u16string_view path, std::string_view bytes,
                      const std::function<void()>& before_rename = {});

// Closes a file read in a scope when the scope ends.
struct FileCloser {
  BkFile* f;
  ~FileCloser() {
    if (f) FileClose(f);
  }
};

// Reads one whole line (no length limit); false at the end of the file.
bool get_line(BkFile* file, std::u16string& line);
// Full path of name in a folder.
std::u16string global_name(std::u16string_view name, int folder);
std::u16string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string path8(std::u16string_view p); // file-system form of a wide path
// A plain library name as the loader takes it (see dld_load_image).
bool plain_library_name(std::string_view name);
// The Program folder's script library folder.
std::u16string script_library_folder();
// The file a plain library name stands for; empty when none exists.
std::string library_file(std::string_view name);
// A text for a writer that keeps one value per line: line breaks inside it
// would end its line early and put the rest of the file out of step, so they
// become blanks. line8 gives the same as UTF-8.
std::u16string single_line(std::u16string_view s);
std::u16string upper(std::u16string_view s);
inline std::string line8(std::u16string_view s) { return to_utf8(single_line(s)); }

// The fields of a record line of a language file: "date<blank> key<blank>
// text", blanks being spaces and tabs. With `commas` a comma also ends a word
// and is taken with it (the older layout "number, length, ...").
class RecordFields {
 public:
  explicit RecordFields(std::u16string_view line, bool commas = false) : line_(line), commas_(commas) {}
  // The next word after blanks; empty at the end of the line.
  std::u16string word();
  // The rest of the line after blanks: the text, without the translators'
  // mark "\t <<<" of an untranslated text and without trailing tabs and
  // carriage returns.
  std::u16string text();
  // Where reading stands in the line.
  size_t pos() const { return i_; }

 private:
  void skip_blanks();
  std::u16string_view line_;
  bool commas_;
  size_t i_ = 0;
};
// A record's text with its escapes "\n" and "\t" made into the characters.
std::u16string unescape_text(std::u16string_view s);

// The user-interface host: everything that shows a text to the user or asks
// for an answer goes through it. The screen installs a host that opens real
// boxes; tests and automatic runs install one that answers from a script.
class UiHost {
 public:
  virtual ~UiHost() = default;
  // level 0: message line, 1: box, 2: error box; 3: fatal (program ends).
  virtual void message(int level, std::u16string_view text) = 0;
  // Yes/no/cancel question: 1 yes, 0 no, -1 cancel.
  virtual int question(std::u16string_view text, int kind, int def) = 0;
  // Key-in of a text; false when the user cancels.
  virtual bool keyin(std::u16string_view prompt, std::u16string& value) = 0;
  // Key-in of a secret (an access code): the screen hides what is typed, and
  // nothing records it (lesson journals, logs). The headless hosts answer it
  // as a key-in.
  virtual bool keyin_secret(std::u16string_view prompt, std::u16string& value) { return keyin(prompt, value); }
  // The bell: the end of a long run or a key refused. Silent by default.
  virtual void bell() {}
};
// The current host (a headless one that writes to stderr and answers with
// the defaults until another is installed). set_ui_host(nullptr) restores it.
UiHost& ui_host();
void set_ui_host(UiHost* host);

// A host that records what it is shown and answers from queues; an empty
// queue gives the question's default (keyin: cancel).
class ScriptedUiHost : public UiHost {
 public:
  struct Shown {
    int level;
    std::u16string text;
  };
  std::vector<Shown> shown;
  std::vector<int> answers;
  std::vector<std::u16string> keyins;
  void message(int level, std::u16string_view text) override;
  int question(std::u16string_view text, int kind, int def) override;
  bool keyin(std::u16string_view prompt, std::u16string& value) override;
  void bell() override { ++bells; }
  bool saw(std::u16string_view fragment) const;
  int bells = 0;
};

}  // namespace bk

// A text centred in a line of width columns (cut to width when longer; the
// odd blank goes after it, and none is added there).
std::u16string n_talign(int width, std::u16string_view text);
#endif

// ---------------------------------------------------------------- fonts and text language
VX_BEGIN_C
// The face name the text commands start from ("Tahoma" for a weight of 700
// or more, else "Courier New") into face (cap units with the end); answers
// its length.
int get_font_name(wchar16* face, int cap, int weight_hint);
// 4 when the text holds Chinese characters (CJK ideographs or full-width
// forms), else 0.
int check_chs_lang(const wchar16* text);
VX_END_C
