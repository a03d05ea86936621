/*
 * Holds the state of the configuration dialog and carries its changes into CONFIG.VXO and the data
 * in memory. open() reads names and folders and copies the file aside. Edits go to strings_ and
 * combo_, while paths_ and names_ keep what is stored until config_apply() writes it. Switching,
 * adding and deleting act at once and set touched_. ok() applies what is pending and drops the
 * backup; cancel() copies the backup over the file and, when touched_ is set, reads it into memory
 * again.
 */
#include "configform.h"

#include <filesystem>

#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "datafree.h"
#include "ncpost.h"
#include "ordflat.h"
#include "ordsummary.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "shapestore.h"

namespace setup {

namespace {

// While this is set, run_release() hands each release to it and calls none of the real functions.
// It is shared by all forms.
std::function<void(Release)> g_runner;

// Removes blanks and tabs at both ends. A text made only of them ends with a equal to b and comes
// back empty.
std::u16string trim(std::u16string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
  return std::u16string(s.substr(a, b - a));
}

void box(int type, long message) { utl_message_boxS(type, GetVexoMessage(message)); }

// Puts the value in place of the first %s by plain replacement, so a percent sign in a path does
// no harm. A message without %s gets the value added after a blank.
std::u16string with_value(long message, std::u16string_view value) {
  std::u16string t = GetVexoMessage(message);
  const size_t p = t.find(u"%s");
  return p == std::u16string::npos ? t + u" " + std::u16string(value) : t.replace(p, 2, value);
}

// What each changed folder releases.
struct FolderRelease {
  int folder;
  std::vector<Release> what;
};
// Folders that are not listed release nothing. Each list must have at least one entry, as
// release_changed() looks at the first.
const std::vector<FolderRelease>& release_table() {
  static const std::vector<FolderRelease> t = {
      {VXF_MODELS, {Release::ModelFree, Release::ModelSummary, Release::ModelName, Release::ModelList}},
      {VXF_ORDERS,
       {Release::OrderFree, Release::OrderSummary, Release::OrderName, Release::OrderList, Release::Macros,
        Release::CuttingList, Release::FeedList}},
      {VXF_PLATES, {Release::Plates}},
      {VXF_REMNANTS, {Release::Plates}},
      {VXF_SYMBOLS, {Release::UserSymbols, Release::LeadSymbols}},
      {VXF_INFO, {Release::Info}},
      {VXF_POST, {Release::Post, Release::Macros}},
      {VXF_CADFILES, {Release::Import, Release::Export}},
  };
  return t;
}

}  // namespace

const char* release_name(Release r) {
  // The value of the Release is the index, so the names must stand in the order of the enum, and a
  // new release needs its name at the same place.
  static const char* const names[] = {"model_free",   "inf_model_free", "model_name",   "free_model_list",
                                      "order_free",   "inf_order_free", "order_name",   "free_order_list",
                                      "macro_free",   "cut_freect",     "cut_feed_free", "plate_free",
                                      "symbol_free user", "symbol_free leads", "info_free", "post_free",
                                      "import_reset", "export_reset"};
  return names[int(r)];
}

void set_release_runner(std::function<void(Release)> runner) { g_runner = std::move(runner); }

void run_release(Release r) {
  if (g_runner) {
    g_runner(r);
    return;
  }
  switch (r) {
    case Release::ModelFree: model_free(); break;
    case Release::ModelSummary: inf_model_free(); break;
    case Release::ModelName: krn_set_current_model_name(u""); break;
    case Release::ModelList: free_model_list(); break;
    case Release::OrderFree: order_free(); break;
    case Release::OrderSummary: inf_order_free(); break;
    case Release::OrderName: krn_set_current_order_name(u""); break;
    case Release::OrderList: free_order_list(); break;
    case Release::Macros: macro_free(); break;
    case Release::CuttingList: cut_freect(); break;
    case Release::FeedList: cut_feed_free(); break;
    case Release::Plates: plate_free(); break;
    case Release::UserSymbols: symbol_free(get_userdraw()); break;
    case Release::LeadSymbols: symbol_free(get_leadsdraw()); break;
    case Release::Info: info_free(); break;
    case Release::Post: post_free(); break;
    case Release::Import: import_reset(); break;
    case Release::Export: export_reset(); break;
  }
}

std::u16string ConfigForm::backupPath() { return std::u16string(bk_workspace()) + u"/CopyCONFIG.VXO"; }

// Folders 2 to 16 can be edited and are given as they stand in the dialog, applied or not; the
// others come from paths_. A number out of range gives a static empty text, so the returned
// reference stays valid.
const std::u16string& ConfigForm::folder(int i) const {
  static const std::u16string none;
  if (i < 0 || i >= VXF_COUNT) return none;
  return i >= 2 && i <= 16 ? strings_[size_t(i)] : paths_[size_t(i)];
}

void ConfigForm::set_apply(bool on) { apply_ = on && !getInfoUserFl(); }

// Looks in the names shown, not the stored ones, so a renamed entry is found under its new name
// even before it is applied.
int ConfigForm::find_name(const std::u16string& name) const {
  for (size_t i = 0; i < combo_.size(); ++i)
    if (combo_[i] == name) return int(i);
  return -1;
}

// Overwrites strings_ as well, so folder edits not yet applied are lost. Callers offer or drop
// them first.
void ConfigForm::load_paths() {
  for (int i = 0; i < VXF_COUNT; ++i) get_config_path_cpp(i, paths_[size_t(i)]);
  std::u16string& viewer = paths_[VXF_3DVIEWER];
  // Takes off one closing separator, so "/opt/view/" becomes "/opt/view", but leaves a lone "/" as
  // it is.
  if (!viewer.empty() && (viewer.back() == u'\\' || viewer.back() == u'/') && viewer.size() > 1) viewer.pop_back();
  for (int i = 2; i <= 16; ++i) strings_[size_t(i)] = paths_[size_t(i)];
}

void ConfigForm::open() {
  wchar16 current[65] = {0};
  const int count = get_num_configs(current);
  int n = 0;
  wchar16* list = nullptr;
  conf_lst(&n, &list);
  names_.clear();
  // The list is one block with 65 characters for each name, so name i starts at i * 65. The names
  // are copied before the block is freed below.
  for (int i = 0; i < n && list; ++i) names_.push_back(list + size_t(i) * 65);
  if (count <= 0 || names_.empty()) names_ = {GetVexoMessage(9859)};
  utl_free(list);
  combo_ = names_;
  name_ = current;
  sel_ = current_ = find_name(name_);
  if (sel_ < 0) {
    // A current name the list does not hold: the first entry stands for it.
    sel_ = current_ = 0;
    name_ = combo_.empty() ? u"" : combo_[0];
  }
  opening_name_ = name_;
  load_paths();
  // The backup of the configuration file while the dialog is open.
  const std::u16string cfg = std::u16string(bk_workspace()) + u"/CONFIG.VXO";
  // An older backup goes first, so that a failed copy cannot leave it to be restored by cancel().
  FileRemove(backupPath().c_str());
  n_copy_file(cfg.c_str(), backupPath().c_str(), 0, 0);
  paths_modified_ = switched_ = created_ = touched_ = false;
  folder_changed_.fill(false);
  apply_ = false;
  locked_ = getInfoUserFl() != 0 || ifTutorRecordPlay() != 0;
}

bool ConfigForm::read_config(const std::u16string& name) {
  // Reading a configuration reads its settings file: what was changed in the
  // settings and not yet written is written first, so that it is not lost.
  if (get_user_changed()) n_wruser(0);
  return ReadConfig(name.c_str()) >= 0;
}

void ConfigForm::release_all() {
  const Release order[] = {Release::ModelFree,   Release::ModelSummary, Release::ModelName,   Release::OrderFree,
                           Release::OrderSummary, Release::OrderName,   Release::ModelList,   Release::OrderList,
                           Release::Macros,      Release::CuttingList,  Release::FeedList,    Release::Plates,
                           Release::UserSymbols, Release::LeadSymbols,  Release::Info,        Release::Post,
                           Release::Import,      Release::Export};
  // After this nothing loaded from a former folder is left, so the marks for single folders are
  // cleared too.
  for (Release r : order) run_release(r);
  folder_changed_.fill(false);
}

// Plates and remnants both release the plates, so when both folders changed the second one is
// skipped. The marks stay set, because config_apply() still asks for one of them afterwards.
void ConfigForm::release_changed() {
  bool plates_done = false;
  for (const FolderRelease& f : release_table()) {
    if (!folder_changed_[size_t(f.folder)]) continue;
    if (f.what.front() == Release::Plates) {
      if (plates_done) continue;
      plates_done = true;
    }
    for (Release r : f.what) run_release(r);
  }
}

void ConfigForm::offer_apply() {
  if (!getInfoUserFl() && paths_modified_ && utl_message_boxS(2, GetVexoMessage(99401)) == 6) config_apply();
  // The marks are cleared whatever the answer was, so the same edits are not offered a second
  // time.
  paths_modified_ = switched_ = created_ = false;
}

void ConfigForm::switch_configuration(int position) {
  if (position < 0 || position >= int(combo_.size()) || position == current_) return;
  // The edits of the configuration left are offered for applying first.
  if (paths_modified_) offer_apply();
  // Data is released while the configuration it came from is still in force, and once more after
  // the new one has been read.
  delete_all_in_use();
  release_all();
  touched_ = true;
  const std::u16string previous = name_;
  const int previous_pos = current_;
  name_ = combo_[size_t(position)];
  sel_ = position;
  // Stays true, and leads back to the previous configuration, when the position has no stored name
  // or reading fails. It is set again when the new configuration has no machine.
  bool back = true;
  if (position < int(names_.size()) && read_config(name_)) {
    back = false;
    load_paths();
    paths_modified_ = created_ = false;
    current_ = position;
    release_all();
    if (get_UserMachu() == 0) {
      // A configuration without a machine cannot be worked with.
      box(5, 99629);
      back = true;
    }
  }
  // The files were already switched or half read, so the previous configuration is read again in
  // full and not just selected.
  if (back) {
    sel_ = current_ = previous_pos;
    name_ = previous;
    if (read_config(name_)) {
      load_paths();
      paths_modified_ = created_ = false;
    }
  }
  switched_ = true;
  apply_ = false;
}

void ConfigForm::config_on_closeup(int) {}

// The entry at except is left out, so a name does not collide with itself; -1 leaves out none.
// Both lists are searched because a rename not yet applied differs between them: with "B" stored
// and "C" shown, other entries can take neither.
bool ConfigForm::name_refused(const std::u16string& name, int except) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (int(i) != except && names_[i] == name) {
      box(5, 9111);
      return true;
    }
  for (size_t i = 0; i < combo_.size(); ++i)
    if (int(i) != except && combo_[i] == name) {
      box(5, 9111);
      return true;
    }
  if (!bk_config_name_ok(name.c_str())) {
    box(5, 113022);
    return true;
  }
  return false;
}

void ConfigForm::new_configuration() {
  if (locked_) return;
  if (switched_ || paths_modified_) offer_apply();
  wchar16 buf[65] = {0};
  if (!Get_KeyInStr(buf, 64)) return;
  const std::u16string name = trim(buf);
  if (name.empty() || name_refused(name, -1)) return;
  // The lists grow only after the configuration was really added, so a refusal leaves the dialog
  // as it was.
  if (n_add_config(name.c_str()) != 1) return;
  combo_.push_back(name);
  names_.push_back(name);
  sel_ = current_ = int(combo_.size()) - 1;
  name_ = name;
  // The new configuration (a copy of the current one's folders) is the one
  // whose folders the dialog now edits.
  read_config(name_);
  load_paths();
  created_ = touched_ = true;
  set_apply(true);
}

void ConfigForm::rename_configuration() {
  if (locked_ || sel_ < 0) return;
  wchar16 buf[65] = {0};
  u16ncpy0(buf, name_.c_str(), 65);
  if (!Get_KeyInStr(buf, 64)) return;
  const std::u16string name = trim(buf);
  if (name.empty() || name == combo_[size_t(sel_)] || name_refused(name, sel_)) return;
  // Only the shown name changes here. names_ keeps the stored one, which config_apply() needs as
  // the old name for RenameConfig().
  combo_[size_t(sel_)] = name;
  name_ = name;
  created_ = true;
  set_apply(true);
}

void ConfigForm::delete_configuration() {
  if (locked_ || combo_.empty() || sel_ < 0) return;
  if (combo_.size() == 1) {
    box(5, 9114);
    return;
  }
  if (utl_message_boxS(2, GetVexoMessage(99400)) != 6) return;
  const int gone = sel_;
  // The file knows the configuration under its stored name, which differs from the shown one after
  // a rename that was not applied.
  const std::u16string gone_name = gone < int(names_.size()) ? names_[size_t(gone)] : combo_[size_t(gone)];
  // The entry before takes over, or the second one when the first is deleted. Its position can
  // shift with the erase, from 1 to 0 in that case, so it is looked up by name afterwards.
  const int next = gone == 0 ? 1 : gone - 1;
  name_ = combo_[size_t(next)];
  if (gone < int(names_.size())) names_.erase(names_.begin() + gone);
  combo_.erase(combo_.begin() + gone);
  sel_ = current_ = find_name(name_);
  delete_all_in_use();
  release_all();
  n_delete_config(gone_name.c_str());
  if (read_config(name_)) load_paths();
  switched_ = touched_ = true;
  apply_ = false;
}

// Returns true when the text is accepted, which includes an unchanged one, and false when it is
// refused. Only paths that start with "/" are taken, and nothing is stored before the folder
// exists.
bool ConfigForm::folderEdited(int i, std::u16string_view text) {
  if (i < 2 || i > 16) return false;
  const std::u16string path = trim(text);
  if (path == strings_[size_t(i)]) return true;
  if (path.empty() || path[0] != u'/') {
    box(5, 113023);
    return false;
  }
  std::error_code ec;
  const std::filesystem::path p(bk::path8(path));
  if (!std::filesystem::is_directory(p, ec)) {
    if (utl_message_boxS(2, with_value(113024, path).c_str()) != 6) return false;
    // create_directories also returns false when it had nothing to create, so a second look at the
    // folder decides whether it failed.
    if (!std::filesystem::create_directories(p, ec) && !std::filesystem::is_directory(p, ec)) {
      utl_message_boxS(5, with_value(113025, path).c_str());
      return false;
    }
  }
  strings_[size_t(i)] = path;
  paths_modified_ = true;
  folder_changed_[size_t(i)] = true;
  set_apply(true);
  return true;
}

bool ConfigForm::folderBrowsed(int i, std::u16string_view path) {
  if (i < 2 || i > 16) return false;
  return folderEdited(i, path);
}

void ConfigForm::config_apply() {
  if (getInfoUserFl()) return;
  if (switched_) delete_all_in_use();
  // Comes before the new paths are put in place, so that data is released while the folders it was
  // loaded from are still set.
  release_changed();
  for (int i = 2; i <= 16; ++i) paths_[size_t(i)] = strings_[size_t(i)];
  for (int i = 2; i <= VXF_3DVIEWER; ++i) put_config_path_cpp(i, paths_[size_t(i)]);
  const int at = find_name(name_);
  if (at < 0) return;
  if (created_ && at < int(names_.size()) && names_[size_t(at)] != name_) {
    // The stored name follows only when the rename succeeded, so names_ keeps matching what the
    // configuration is really called.
    if (RenameConfig(names_[size_t(at)].c_str(), name_.c_str()) == 1) names_[size_t(at)] = name_;
  }
  if (paths_modified_ || switched_ || created_) {
    if (n_write_config() != 1) box(5, 113021);
  }
  // The settings are read again from the new folder. This needs the mark of that folder, so the
  // marks are cleared only afterwards.
  if (folder_changed_[VXF_ATTRIBUTES]) n_reuser(0);
  touched_ = true;
  folder_changed_.fill(false);
  paths_modified_ = switched_ = created_ = false;
  apply_ = false;
}

void ConfigForm::ok() {
  if (paths_modified_ || switched_ || created_) config_apply();
  FileRemove(backupPath().c_str());
}

void ConfigForm::cancel() {
  const std::u16string cfg = std::u16string(bk_workspace()) + u"/CONFIG.VXO";
  // The backup is removed only when it was copied back, so a failed copy does not lose the former
  // state.
  if (n_copy_file(backupPath().c_str(), cfg.c_str(), 0, 0) == 0) FileRemove(backupPath().c_str());
  // Without a switch, an addition, a deletion or an apply, memory still matches the restored file,
  // and the loaded data can stay.
  if (!touched_) return;
  // Memory follows the restored file: its configurations, and the one that
  // was current at the opening with its settings; what was loaded from the
  // folders of the others goes.
  delete_all_in_use();
  bk_reread_config(opening_name_.c_str());
  ReadConfig(opening_name_.c_str());
  release_all();
}

}  // namespace setup
