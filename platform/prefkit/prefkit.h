// prefkit: the user settings store. Indexed integers (0..55) and reals
// (0..140, lengths in millimetres), the unit system, default attributes, lead
// defaults, the machine list and the in-use lock of shared files. What each
// index means, its range and its default are in settingsmap.h. The store is
// kept in "USERSET.VXO" in the Attributes folder of the current
// configuration (the folder whose change makes the program read the settings
// again) and written through a temporary file.
#pragma once
#include <stdint.h>

#include "basekit.h"
#include "cutset.h"

#define PK_INT_COUNT 56
#define PK_REAL_COUNT 141

VX_BEGIN_C

// Indexed settings; an index out of range reads 0 and is not stored.
int get_UserInt(int index);
void set_UserInt(int index, int value);
float get_UserReal(int index);
void set_UserReal(int index, float value);
// Unit system: -1 until one is chosen, then 1 millimetres or 0 inches.
int get_UserMilim(void);
void set_UserMilim(int milim);

// Reads the settings file of the current configuration's Attributes folder
// (defaults where it is missing; a file left in the User folder by an
// earlier version is read when the Attributes folder has none). A value
// outside its row of the index map is replaced by the default and the
// replaced settings are named in one message. 1 read, 0 defaults used.
int n_reuser(int flag);
// Writes the settings file. 1 written, 0 failed (the old file stays; a
// message says so).
int n_wruser(int flag);
// Path of the settings file that n_wruser writes.
const wchar16* pk_settings_path(void);
// Back to the built-in defaults (tests, first start).
void user_defaults(void);
void user_free(void);
// Makes a configuration current (basekit) and reads its settings; 1 found,
// a negative value when there is no such configuration.
int ReadConfig(const wchar16* name);
int RenameConfig(const wchar16* old_name, const wchar16* new_name);

// ---------------------------------------------------------------- settings fields
// One descriptor row of a settings page (20 bytes): label message, kind
// (0 real, 1 integer, 2 option the page handles itself, 3 real or attribute
// reference), flag (1 a length: stored in millimetres, shown in the unit in
// force), setting index, minimum and maximum (inclusive; 1e10 is open).
typedef struct SettingDescriptor {
  uint32_t label;
  uint16_t kind;
  uint16_t flag;
  uint32_t index;
  float min;
  float max;
} SettingDescriptor;

// The settings were changed (1) since they were last written; n_wruser
// clears the mark.
void set_user_changed(int n);
int get_user_changed(void);

// The current value of a row's setting as the page shows it, into text (128
// units with the zero): a length in the unit in force ("%10.3f" millimetres,
// "%10.4f" inches: mm x 0.0393699259 as a 32-bit float + 1e-6, read back as
// shown / 0.0393699259 + 1e-6), other reals "%10.3f", integers "%d",
// trailing zeros and blanks cut; an attribute reference as its key in
// brackets ("[MAT12]").
// Kind-2 rows give "". Answers the length of the text.
int shodef(const SettingDescriptor* row, wchar16* text);
// Takes the text typed for row `row` of a page's table and stores it in the
// settings at once: a number (a length in the unit in force), checked
// against the row's range (a value that misses a bound by less than the
// shown precision takes the bound), or, where the row is of kind 3 and its
// attribute flag is set, an attribute reference "[KEY]" stored as
// 10000 * family + number. A text equal to what shodef shows changes nothing.
// A refused text (longer than 127 characters, not a number, out of range, a
// kind-3 number above 10000 that would read as a reference) is reported with
// the row's label and stores nothing. Answers 1 stored, 0 unchanged, -1
// refused; *result receives the value the setting holds afterwards.
int moddef(const SettingDescriptor* table, int row, const int* attributeFlags, const wchar16* text, float* result);

// The feed tables (UserReal 110 to 134 and 140). kind 3: a percentage or
// the distance may hold an attribute reference "[KEY]" (kind 0: numbers
// only). The radii (110-115) and the distance (134) are lengths, shown in the
// unit in force; the others are shown as they are. shodef_feed answers the
// text's length (its flag is kept for the callers); moddef_feed stores the
// text as moddef does (1 stored, 0 unchanged, -1 refused with a message)
// and with flag 1 marks the settings changed.
int shodef_feed(int kind, int index, int flag, wchar16* text);
int moddef_feed(int kind, int index, int flag, const wchar16* text);
int pk_feed_is_length(int index);
int pk_feed_takes_ref(int index);

// ---------------------------------------------------------------- information references
// A kind-3 real setting above 10000 holds 10000 * k + n: value n of key
// family k (1..27: "ORD", "MOD", "PLT", "PAR", "POS", "GEN", "USR", "MAT",
// "TIM", "TMM", "TMP", "TMV", "TMR", "PST", "MAC", "INP", "COM", "BEV",
// "USR_", "MAT_", "TIM_", "TMM_", "TMP_", "TMR_", "PST_", "MAC_", "COM_") of
// basekit's application-information store; 80012 names "MAT12". The family
// is v * 0.0001f (in double, truncated), so an exact multiple of 10000 falls
// to the family below with the number 10000.
// The store holds what the program publishes, and it publishes lengths in
// millimetres (the order's own values), so a reference resolves without any
// unit conversion: every reader of a setting resolves it here, in one unit.
// Family and number of a value; 1 when the family is one of the 27, else 0
// (values outside 0..280000 give family and number 0).
int pk_ref_decode(float v, int* family, long* number);
// Prefix of a family ("ORD" ... "COM_"); null outside 1..27.
const char* pk_ref_prefix(int family);
// 1 when v is a reference (above 10000, a known family).
int pk_is_ref(float v);
// The key of a reference ("MAT12") into key (cap bytes); answers its
// family, 0 when v is no reference.
int pk_ref_key(float v, char* key, int cap);
// The reference of a key text "MAT12" or "[MAT12]" (number 1..9999); 0 when
// the text names no key.
float pk_ref_encode(const wchar16* text);
// The value a reference names (found 1: the key was looked up; a key the
// store does not hold, or a family that does not exist, resolves to 0); a
// value of 10000 or less comes back as it is (found 0).
float pk_ref_value(float v, int* found);
// A real setting with a reference resolved (found as for pk_ref_value).
float get_UserRealValue(int index, int* found);
// A field's text "[KEY]" (an attribute reference, as the Defaults pages take
// it) into the reference it names: 1 taken, 0 when the text names no key.
int usr_chng_atr_value(const wchar16* text, float* value);
// The text a settings field shows for a value: a reference as its key in
// brackets ("[MAT12]"); a length (length 1) in the user's unit, "%8.3f" in
// millimetres and "%8.4f" in inches; any other value "%8.3f". Answers the
// text's length.
int usr_form_atr_val(float value, int length, wchar16* text, int cap);

// Program version.
void vexo_ver(int* major, int* minor);
const wchar16* vexo_build_num(void);

// Lead defaults of the user (pointers into the store).
CUTSETDSC* get_UserExtern(void);
CUTSETDSC* get_UserIntern(void);
CUTSETDSC* get_UserHoles(void);
CUTSETDSC* get_UserExtra(void);
int get_InternKKW(void);

// Lead database: the user's parameter values of each built-in lead kind
// (entries 0..63), for lead-ins and lead-outs, and of the user lead entries
// (three values for a lead-in, four for a lead-out). The count functions
// answer how many values an entry holds (0: none stored, the field defaults
// apply); the value functions answer the entry's four values (null out of
// range). set_UserDBLead stores an entry: side 1 lead-in, else lead-out;
// user 1 for a user lead entry.
#define PK_LEAD_ENTRIES 64
int get_UserKarin(int entry);
float* get_UserDecin(int entry);
int get_UserKarout(int entry);
float* get_UserDecout(int entry);
int get_UserKarinUser(int entry);
float* get_UserDecinUser(int entry);
int get_UserKaroutUser(int entry);
float* get_UserDecoutUser(int entry);
void set_UserDBLead(int side, int user, int entry, int count, const float* values);

// Machines: the named sets of lead descriptors. get_UserMachu answers the
// count (negative when there is no list).
int get_UserMachu(void);
const wchar16* get_UserMacName(int k); // "" when out of range
int get_UserMacNumber(const wchar16* name); // -1 when unknown
// Copies machine k's name (64 units) and descriptors; 0 when found.
int get_UserMachine(int k, wchar16* name, CUTSETDSC* ext, CUTSETDSC* in, CUTSETDSC* hol, CUTSETDSC* xtr);
// Adds a machine of that name, or replaces the one of that name, with the
// four descriptors (null: the user's own); answers its index.
int put_UserMachine(const wchar16* name, const CUTSETDSC* ext, const CUTSETDSC* in, const CUTSETDSC* hol,
                    const CUTSETDSC* xtr);
// The machine list as the settings dialog edits it (index from 0; a name of
// 1 to 63 units without control characters). insert_UserMachine puts a new
// machine with the user's lead descriptors at i (0 to the count). Each
// answers 1 done, 0 refused.
int insert_UserMachine(int i, const wchar16* name);
int set_UserMachineName(int i, const wchar16* name);
int delete_UserMachine(int i);

// The user's materials and thicknesses, by index from 0. A name has at most
// PK_NAME_LEN units and no control characters; a thickness is in millimetres,
// above 0 and below 9999 (which means "any" elsewhere). Changes are kept in
// memory until n_wruser writes them (lines "MATERIALS n" and "THICKS n" of the
// file, each followed by its n entries).
#define PK_NAME_LEN 64
int get_UserMaterial_Num(void);
// Copies material i into text (room for PK_NAME_LEN + 1 units); 1 found, 0
// out of range (text "").
int get_UserMaterial(int i, wchar16* text);
// Each answers 1 done, 0 refused (index out of range, a name or thickness
// the list cannot hold). insert_UserMaterial takes i from 0 to the count.
int set_UserMaterial(int i, const wchar16* text);
int delete_UserMaterial(int i);
int insert_UserMaterial(int i, const wchar16* text);
int get_UserThick_Num(void);
float get_UserThick(int i);  // 0 out of range
int set_UserThick(int i, float mm);
int delete_UserThick(int i);
int add_UserThick(float mm);  // appended

// Small-hole radii in millimetres (above 0, below 1000), by index from 0;
// written as the line "RADII n" and its n values. Each set/delete/add
// answers 1 done, 0 refused.
int get_UserRadNum(void);
float get_UserRad(int i);  // 0 out of range
int set_UserRad(int i, float mm);
int delete_UserRad(int i);
int add_UserRad(float mm);  // appended

// The three print titles (0 left, 1 centre, 2 right) and the projects: lines
// of at most PK_TITLE_LEN units without control characters ("TITLE i" lines
// and "PROJECTS n" in the file). get_UserTitle copies into text (room for
// PK_TITLE_LEN + 1 units); 1 done, 0 refused.
#define PK_TITLE_LEN 255
int get_UserTitle(int i, wchar16* text);
int set_UserTitle(int i, const wchar16* text);

// Lengths between millimetres and the unit the user works in: in inches a
// millimetre is PK_INCH_PER_MM inch (the inch of 25.4001 mm the stored
// values were made with). WriteConvertUnits: millimetres to the user's unit;
// ReadConvertUnits: the user's unit to millimetres.
#define PK_INCH_PER_MM 0.039369926
double WriteConvertUnits(double mm);
double ReadConvertUnits(double value);

// Date formats of attributes: 0 dd/mm/yyyy, 1 mm/dd/yyyy, 2 yyyy-mm-dd, 12
// the integer date yyyymmdd; 10 and 11 are 0 and 1 as the settings dialog
// gives them. setUserDateFormat takes a format; the dialog's position p (0
// or 1) is format p, and it also makes the Due Date attribute (part
// attribute 1) carry format 10 + p, which is how the dialog reads it back.
int getUserDateFormat(void);
void setUserDateFormat(int format);

// In-use lock of a shared file (kind 22: order files). Answers a negative
// value when the lock is refused; *state becomes 1 when the file is held by
// another workstation (read-only here), else 0. With enable 0 nothing is
// locked and the state is 0.
int use_check(int shared, int enable, const wchar16* local_name, int kind, int* state,
              const wchar16* computer, int module);
// Releases this workstation's lock; *state becomes 0.
int delete_use(const wchar16* local_name, int kind, int* state);
// Drops every lock this program holds.
void delete_all_in_use(void);

// Sends a written file (full path) over the serial line of the user settings
// (UserInt 4 port 1-4, 5 baud index, 6 data bits 0 for 7 else 8, 7 stop bits
// 0/1/2 for 1/1.5/2 (1.5 is sent as 2 and the user is told), 8 parity, 11
// flow control 0 none, 1 Xon/Xoff, 2 hardware). 0 sent, -1 failed (a message
// says why).
int send_file_direct(const wchar16* path);

VX_END_C

#ifdef __cplusplus
#include <string>

#include "records.h"

// Default attributes of new parts (six) and orders (four).
int getUserPartAttrCount(void);
const VexoAttribute* getUserPartAttr(int k);
int getUserOrderAttrCount(void);
const VexoAttribute* getUserOrderAttr(int k);
// A date text from one format to another ("" when it does not parse).
std::u16string changeDateFormat(const std::u16string& text, int from, int to);
// A date text of a format as yyyymmdd (0 when it does not parse).
long get_full_date_from_format(const std::u16string& text, int format);

// The projects (getUserProjects fills list, answers the count;
// setUserProjects answers 0 and keeps the old list when an entry is no
// valid line).
#include <vector>
int getUserProjects(std::vector<std::u16string>& list);
int setUserProjects(const std::vector<std::u16string>& list);

// Material i as the Parts that take one argument read it ("" out of range).
const wchar16* get_UserMaterial(int i);

struct termios;
namespace pk {
// Owner of a lock file: the lock file path of an order's local name.
std::u16string lock_path(const wchar16* local_name, int kind);

// ---- serial line (send_file_direct)
struct SerialSettings {
  int baud = 9600;
  int data_bits = 8;
  int stop_bits = 1;  // 1 or 2 (1.5 is sent as 2)
  bool stop_15 = false;  // 1.5 asked for (sent as 2; the user is told)
  int parity = 0;     // 0 none, 1 odd, 2 even
  bool xonxoff = false;
  bool rtscts = false;  // hardware flow control
};
// The line settings as termios flags (raw mode, speed, size, stop bits,
// parity, flow control) on *t.
void serial_termios(const SerialSettings& s, struct termios* t);
// The settings of the user and the device of port 1-4 ("/dev/ttyS0" ...).
SerialSettings serial_settings();
std::string serial_device();
// Sends the bytes of a file to a serial device, giving up when no byte can
// be written for timeout_ms. 0 sent, else -1 with a reason in *error.
int serial_send(const std::string& device, const std::string& file, const SerialSettings& s, int timeout_ms,
                std::string* error);
// What send_file_direct does while the line takes the file: the screen
// registers a call that handles its events for up to ms milliseconds
// (without one it waits).
using WaitHook = void (*)(int ms);
void set_wait_hook(WaitHook hook);
// Tests: the device used in place of the user's port ("" the port again).
void set_serial_device_override(const std::string& device);
}  // namespace pk
#endif
