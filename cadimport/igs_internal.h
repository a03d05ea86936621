// Inside of the IGES reader: the file in memory, its directory, the field
// readers over Global and Parameter records and the item lists.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "cadimport.h"

namespace igs {

constexpr int kRecordColumns = 80;
constexpr int kGlobalColumns = 72;  // data columns of a Global record
constexpr int kParamColumns = 64;   // data columns of a Parameter record
constexpr int kMaxFirstRecord = 132;
// Longest Hollerith string taken from a file, in characters.
constexpr long kMaxHollerith = 1 << 20;

// IGES entity type -> entity code of the conversion.
int entity_code(int type);

// Fields read from a pair of Directory records.
struct DirEntry {
  int type = 0;
  int param = 0;   // field 2: parameter data pointer
  int level = 0;   // field 5: level, negative: pointer to a level property
  int view = 0;    // field 6
  int matrix = 0;  // field 7
  int lines = 0;   // field 14: parameter line count
  int form = 0;    // field 15
  int code = 26;
};

// Reads fields from a run of fixed records: `count` records of `stride`
// bytes from `base`, of which the first `columns` hold data. A field ends at
// the parameter or record delimiter and continues across records. After the
// record delimiter (or the end of the records) every field is empty.
class FieldReader {
 public:
  FieldReader() = default;
  FieldReader(const char* base, size_t stride, size_t count, int columns, char pdelim, char rdelim)
      : base_(base), stride_(stride), count_(count), columns_(columns), pd_(pdelim), rd_(rdelim) {}
  void set_delimiters(char pdelim, char rdelim) {
    pd_ = pdelim;
    rd_ = rdelim;
  }
  // True while fields remain before the record delimiter.
  bool more();
  // Hollerith string: 1 read, -1 empty field, 0 anything else (the field is
  // then skipped) or a count beyond the data.
  int read_string(std::string* out);
  // false for a malformed number.
  bool read_int(int* out);
  bool read_real(double* out);
  // Raw text of the next field (blanks dropped); false at the end.
  bool read_raw(std::string* out);
  // The next character without moving; -1 at the end.
  int peek();
  int get();
  bool ended() const { return ended_; }

 private:
  void skip_blanks();
  void take_field(std::string* text);
  const char* base_ = nullptr;
  size_t stride_ = 0, count_ = 0;
  int columns_ = 0;
  char pd_ = ',', rd_ = ';';
  size_t rec_ = 0;
  int col_ = 0;
  bool ended_ = false;
};

struct Drawing {
  int entry = 0;  // directory entry index (0-based)
  std::u16string name;
  std::vector<int> views;  // directory pointers of its views (as in the file)
};

struct View {
  int entry = 0;
  int number = 0;
  double scale = 1;
  std::u16string name;
};

struct Level {
  int number = 0;
  std::u16string name;
  std::vector<int> entries;
};

// Everything known of the open file.
struct State {
  std::string bytes;   // the whole file
  size_t reclen = 0;   // record length with its line end
  size_t nrecords = 0;
  size_t pfirst = 0;   // record index of the first Parameter record
  size_t pcount = 0;   // Parameter records that follow it
  bool terminated = false;             // a Terminate record follows the parameters
  bool cut_short = false;              // the records end inside the directory
  size_t declared_d = 0, declared_p = 0;  // the record counts the Terminate record declares
  std::string global;  // Global records, 80 columns each
  std::string dir;     // Directory records, 80 columns each
  char pdelim = ',', rdelim = ';';
  double factor = 1;   // unit factor to millimetres
  int unit_flag = 2;
  double model_scale = 1;
  std::vector<DirEntry> entries;
  // An entry is converted in the current read when its mark equals the read's number.
  std::vector<uint32_t> converted;
  uint32_t read_number = 0;
  std::vector<Drawing> drawings;
  std::vector<View> views;
  std::vector<Level> levels;
  std::unordered_map<int, int> level_index;  // level number -> index in levels
  std::vector<std::u16string> names;
  // Entities per view entry (by the view pointer of their field 6), in file order.
  std::unordered_map<int, std::vector<int>> by_view;
  bool open = false;
};

State& state();
void reset_state();

// Entry index of a directory pointer (1, 3, 5, ...); -1 when it names none.
int entry_of(int pointer);
// A reader over the parameter data of entry e, positioned after its type;
// false when the entry's parameters cannot be reached or do not start with
// its type.
bool open_params(int e, FieldReader* reader);
// Length: a real in the file's unit, answered in millimetres.
bool read_length(FieldReader& r, double* out);

}  // namespace igs
