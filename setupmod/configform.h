// The configuration dialog (169) without its screen: the configurations of
// CONFIG.VXO, switching among them, new, rename and delete, the folders 2 to
// 16 of the shown configuration, Apply, OK and Cancel with the backup file
// "CopyCONFIG.VXO", and the release of what the program loaded from a folder
// whose path changes.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "vexo_types.h"

namespace setup {

// What releasing a folder's data calls, in the order the release runs.
enum class Release {
  ModelFree,
  ModelSummary,
  ModelName,
  ModelList,
  OrderFree,
  OrderSummary,
  OrderName,
  OrderList,
  Macros,
  CuttingList,
  FeedList,
  Plates,
  UserSymbols,
  LeadSymbols,
  Info,
  Post,
  Import,
  Export
};
const char* release_name(Release r);
// Runs one release (the program's own frees; tests put a recorder in
// their place with set_release_runner).
void run_release(Release r);
void set_release_runner(std::function<void(Release)> runner);

class ConfigForm {
 public:
  // Controls of dialog 169.
  static constexpr int kCombo = 17531, kNew = 17549, kRename = 17550, kDelete = 17551, kApply = 17548;
  static int editOf(int folder) { return 17552 + folder; }
  static int browseOf(int folder) { return 17530 + folder; }

  // Opening: the names, the current configuration and its paths, the backup
  // of CONFIG.VXO; flags cleared.
  void open();
  // The combo: its entries and the selected position (-1 none).
  const std::vector<std::u16string>& entries() const { return combo_; }
  int selection() const { return sel_; }
  const std::u16string& currentName() const { return name_; }
  // Folder texts: 0..17 as the dialog holds them (2..16 editable).
  const std::u16string& folder(int i) const;
  bool applyEnabled() const { return apply_; }
  // OK, New, Rename and Delete are disabled (a read-only visit, a lesson).
  bool locked() const { return locked_; }

  // The selection changed (the one handler of the combo: closing its list
  // does nothing more).
  void switch_configuration(int position);
  // Closing the combo's list: the selection handler has done the switch.
  void config_on_closeup(int position);
  void new_configuration();
  void rename_configuration();
  void delete_configuration();
  // A folder edit was left (i 2..16): its text without blanks at both ends.
  // A folder must be absolute; one that does not exist is created after a
  // question. A refused text leaves the folder as it was (answers false).
  bool folderEdited(int i, std::u16string_view text);
  // A folder chosen with "..." (i 2..17): as typed for 2..16, nothing for 17.
  bool folderBrowsed(int i, std::u16string_view path);
  void config_apply();
  // OK: apply when anything changed, backup removed. Cancel: CONFIG.VXO as
  // it was at the opening, read back; the configuration of the opening
  // current again; the data loaded from other folders released.
  void ok();
  void cancel();

  // The backup's path.
  static std::u16string backupPath();

 private:
  void load_paths();
  void release_changed();
  void release_all();
  void offer_apply();
  bool read_config(const std::u16string& name);
  int find_name(const std::u16string& name) const;
  bool name_refused(const std::u16string& name, int except) const;
  void set_apply(bool on);

  std::vector<std::u16string> names_;  // as the file lists them
  std::vector<std::u16string> combo_;
  int sel_ = -1;
  int current_ = -1;
  std::u16string name_;
  std::u16string opening_name_;
  std::array<std::u16string, VXF_COUNT> paths_;
  std::array<std::u16string, VXF_COUNT> strings_;  // the dialog's texts of 2..16
  bool paths_modified_ = false, switched_ = false, created_ = false;
  std::array<bool, 21> folder_changed_{};
  bool apply_ = false, locked_ = false;
  bool touched_ = false;  // a switch, new, delete or apply happened
};

}  // namespace setup
