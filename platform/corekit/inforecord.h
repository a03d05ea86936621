// The information record: texts the user gives for the work of the day
// (customer, job, operator, ...), asked for when the Print module is entered
// while the record's input-request word is set. They live in the Info
// folder's "INFO.VXO" (a lesson brings its own as "Info.vxx") and, once
// given, are published in the application-information store under each
// field's key, where the title block and the post-processor find them.
//
// INFO.VXO is UTF-8 text, one record a line (CR LF written, LF read too):
//   VEXO5 INFO 1
//   REQUEST 0|1
//   FIELD <key> TAB <label> TAB <value>     (at most kInfoMaxFields)
// A key is 1 to 8 of A-Z, 0-9 and '_', once per file; a label 1 to 40
// characters, a value at most 80, neither holding a control character.
// Blank lines are skipped; anything else makes the file damaged.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "vexo_types.h"

constexpr int kInfoMaxFields = 16;
constexpr size_t kInfoKeyMax = 8, kInfoLabelMax = 40, kInfoValueMax = 80;

struct KrnInfoField {
  std::string key;
  std::u16string label, value;
  bool operator==(const KrnInfoField& o) const = default;
};

struct KrnInfoRecord {
  int input_request = 0;  // nonzero: ask for the fields on entering Print
  std::vector<KrnInfoField> fields;
  bool operator==(const KrnInfoRecord& o) const = default;
};

namespace inforec {
// Parses the bytes of an information file: true and the record, or false
// and the line (from 1) that is wrong.
bool parse(std::string_view bytes, KrnInfoRecord& out, int* bad_line = nullptr);
// The file's bytes for a record (parse gives the same record back).
std::string format(const KrnInfoRecord& r);
// A value the record can hold: at most kInfoValueMax characters, no control
// character.
bool value_ok(std::u16string_view v);
// The file of the Info folder.
std::u16string file_path();
// Writes the record through a temporary file; false when it could not be
// written (the file on disk stays as it was).
bool write(const KrnInfoRecord& r);
}  // namespace inforec

// The record of the Info folder, read on first need and kept until
// info_free. A missing file is an empty record without request; a damaged
// one is said once (message 103244) and counts as an empty record too, and
// the dialog does not write over it.
const KrnInfoRecord& krn_info_record(void);
// True while the kept record came from a damaged file.
bool krn_info_record_damaged(void);
// Takes the values the user gave (one per field, in order): kept in the
// record, published under their keys and written to the file. 1 done, 0
// refused (a wrong count or value; nothing changed), -1 kept and published
// but the file could not be written (said with message 103245).
int krn_info_set_values(const std::vector<std::u16string>& values);
// Publishes every field's value under its key.
void krn_info_publish(void);
// Forgets the kept record: it is read again on next need (info_free).
void krn_info_record_forget(void);

VX_BEGIN_C
// The information input dialog (widgetkit registers it): 1 OK, 2 cancelled.
typedef int (*KrnInfoInputDialog)(void);
void krn_set_info_input_dialog(KrnInfoInputDialog dialog);
// Runs it over the record: 0 when there is no field to ask for (or no
// dialog), else the dialog's answer.
int GetInfoInputDlg(void);
VX_END_C
