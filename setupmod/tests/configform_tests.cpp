// The configuration dialog's logic on a workspace of its own: what Apply
// writes and releases, switching, new, rename, delete and Cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "basekit.h"
#include "basekit_internal.h"
#include "configform.h"
#include "corekit.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

namespace fs = std::filesystem;
using setup::ConfigForm;
using setup::Release;

std::string cfg() { return vxtest::workspace() + "/CONFIG.VXO"; }
std::u16string ws(const char* rel) { return bk::from_utf8(vxtest::workspace() + "/" + rel); }

// Every test gets a new workspace state with Default as its only configuration and a settings file
// holding the defaults and one machine. Releases are only logged, in the order the form asks for
// them, so a test can compare the exact sequence.
class Configs : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove(cfg());
    fs::remove(bk::path8(ConfigForm::backupPath()));
    // The memory is reset after both files are removed, so that the start below cannot pick up
    // configurations or a backup of an earlier test.
    bk::reset_for_tests();
    ASSERT_EQ(bk_init_workspace(), 1);
    user_defaults();
    put_UserMachine(u"Plasma", nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(n_wruser(0), 1);
    krn_set_info_user(0);
    auto& h = vxtest::host();
    h.shown.clear();
    h.answers.clear();
    h.keyins.clear();
    log.clear();
    setup::set_release_runner([this](Release r) { log.push_back(r); });
  }
  void TearDown() override {
    // The runner holds a pointer to this fixture, so it has to go before the fixture is destroyed.
    setup::set_release_runner(nullptr);
    vxtest::host().answers.clear();
    vxtest::host().keyins.clear();
  }
  // Configurations in the file besides Default (each a copy of it).
  void add(std::initializer_list<const char16_t*> names) {
    for (auto n : names) ASSERT_EQ(n_add_config(n), 1);
    ASSERT_EQ(n_write_config(), 1);
  }
  // Reads the names from memory, not from the dialog's list; the first index without a name ends
  // them.
  std::vector<std::u16string> memory_names() {
    std::vector<std::u16string> r;
    for (int i = 0; bk_config_name(i); ++i) r.push_back(bk_config_name(i));
    return r;
  }
  std::vector<Release> log;
  ConfigForm f;
};

TEST_F(Configs, AListingsFolderChangeWritesTheFileAndReleasesNothing) {
  f.open();
  vxtest::host().answers = {1};  // create the missing folder
  ASSERT_TRUE(f.folderEdited(VXF_LISTINGS, u"  " + ws("Lists2") + u"  "));
  EXPECT_TRUE(f.applyEnabled());
  EXPECT_TRUE(fs::is_directory(vxtest::workspace() + "/Lists2"));
  f.config_apply();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(f.applyEnabled());
  EXPECT_EQ(std::u16string(get_global_path(VXF_LISTINGS)), ws("Lists2")) << "blanks at both ends are cut";
  // Forgetting the memory and starting again forces the path to come from the file, which the
  // check before this could not show.
  bk::reset_for_tests();
  ASSERT_EQ(bk_init_workspace(), 1);
  EXPECT_EQ(std::u16string(get_global_path(VXF_LISTINGS)), ws("Lists2")) << "the file was written";
}

TEST_F(Configs, AnOrdersFolderChangeReleasesTheOrderAndItsLists) {
  // The folder exists beforehand, so the edit has no question to ask and needs no queued answer.
  fs::create_directories(vxtest::workspace() + "/Orders2");
  f.open();
  ASSERT_TRUE(f.folderEdited(VXF_ORDERS, ws("Orders2")));
  f.config_apply();
  EXPECT_EQ(log, (std::vector<Release>{Release::OrderFree, Release::OrderSummary, Release::OrderName,
                                       Release::OrderList, Release::Macros, Release::CuttingList,
                                       Release::FeedList}));
}

// A relative path is refused with message 113023. An absolute one that is missing depends on the
// answer, and 0 means no folder is made. Both refusals keep the earlier path and leave Apply
// disabled.
TEST_F(Configs, FoldersMustBeAbsoluteAndAreCreatedOnlyWhenTheUserSaysSo) {
  f.open();
  const std::u16string before = f.folder(VXF_MODELS);
  EXPECT_FALSE(f.folderEdited(VXF_MODELS, u"Models2"));
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(113023)));
  vxtest::host().answers = {0};
  EXPECT_FALSE(f.folderEdited(VXF_MODELS, ws("NotMade")));
  EXPECT_FALSE(fs::exists(vxtest::workspace() + "/NotMade"));
  EXPECT_EQ(f.folder(VXF_MODELS), before);
  EXPECT_FALSE(f.applyEnabled());
}

TEST_F(Configs, SwitchingReleasesEverythingAndLoadsTheOtherFolders) {
  add({u"Shop"});
  // put_config_path changes the configuration read last, so Shop is read before its orders folder
  // is set. Default is read again afterwards so that the dialog opens on entry 0.
  ASSERT_EQ(bk_read_config(u"Shop"), 1);
  put_config_path(VXF_ORDERS, ws("ShopOrders").c_str());
  ASSERT_EQ(n_write_config(), 1);
  ASSERT_EQ(ReadConfig(u"Default"), 1);
  f.open();
  ASSERT_EQ(f.entries(), (std::vector<std::u16string>{u"Default", u"Shop"}));
  EXPECT_EQ(f.selection(), 0);
  f.switch_configuration(1);
  EXPECT_EQ(f.currentName(), u"Shop");
  EXPECT_EQ(f.folder(VXF_ORDERS), ws("ShopOrders"));
  EXPECT_EQ(std::u16string(get_config_name()), u"Shop");
  // Every folder's data, twice: before and after the paths change.
  EXPECT_EQ(log.size(), 36u);
  log.clear();
  // Entry 1 is already the current configuration, so closing the list on it has nothing to do.
  f.config_on_closeup(1);
  EXPECT_TRUE(log.empty()) << "closing the list does not switch a second time";
}

// From Default, B, C, deleting entry 0 makes B current, as it moves up to position 0. Deleting C,
// the last entry, falls back to B before it. Each deletion needs the answer 1, and both the memory
// and the dialog's list must follow.
TEST_F(Configs, DeletingTheFirstMakesTheNextCurrentAndAnyOtherThePreviousOne) {
  add({u"B", u"C"});
  ASSERT_EQ(ReadConfig(u"Default"), 1);
  f.open();
  vxtest::host().answers = {1};
  f.delete_configuration();
  EXPECT_EQ(f.entries(), (std::vector<std::u16string>{u"B", u"C"}));
  EXPECT_EQ(f.currentName(), u"B");
  EXPECT_EQ(std::u16string(get_config_name()), u"B");
  f.switch_configuration(1);
  ASSERT_EQ(f.currentName(), u"C");
  vxtest::host().answers = {1};
  f.delete_configuration();
  EXPECT_EQ(f.currentName(), u"B");
  EXPECT_EQ(memory_names(), (std::vector<std::u16string>{u"B"}));
  vxtest::host().shown.clear();
  // No answer is queued here: the refusal with message 9114 does not depend on one.
  f.delete_configuration();
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(9114))) << "the only configuration stays";
  EXPECT_EQ(f.entries().size(), 1u);
}

// New and Rename apply the same checks: a name already in the list gives 9111, a slash or a tab
// gives 113022. A refused name leaves the list as it was.
TEST_F(Configs, NamesAreCheckedByNewAndRename) {
  add({u"Shop"});
  f.open();
  struct Case {
    std::u16string typed;
    long message;  // 0: taken
  };
  for (const Case& c : {Case{u"Shop", 9111}, Case{u"a/b", 113022}, Case{u"tab\there", 113022}}) {
    vxtest::host().shown.clear();
    vxtest::host().keyins = {c.typed};
    f.new_configuration();
    EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(c.message))) << vxtest::u8(c.typed);
    vxtest::host().shown.clear();
    vxtest::host().keyins = {c.typed};
    f.rename_configuration();  // Default selected
    EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(c.message))) << vxtest::u8(c.typed);
  }
  EXPECT_EQ(f.entries(), (std::vector<std::u16string>{u"Default", u"Shop"}));
  // Blanks at both ends are cut before the name is taken, and the new configuration goes to the
  // end of the list and becomes current at once.
  vxtest::host().keyins = {u"  Yard  "};
  f.new_configuration();
  EXPECT_EQ(f.entries().back(), u"Yard");
  EXPECT_EQ(f.currentName(), u"Yard");
  EXPECT_EQ(std::u16string(get_config_name()), u"Yard") << "its folders are the ones the dialog edits";
}

// Cancel has to undo even what Apply has already written. The file returns byte for byte to its
// state from before the dialog opened, the backup is gone, and the names, the current
// configuration and its paths in memory are the old ones.
TEST_F(Configs, RenameThenCancelLeavesTheFileAndMemoryAsTheyWere) {
  add({u"Shop"});
  ASSERT_EQ(ReadConfig(u"Default"), 1);
  const std::string before = vxtest::read_bytes(cfg());
  f.open();
  vxtest::host().keyins = {u"Renamed"};
  f.rename_configuration();
  fs::create_directories(vxtest::workspace() + "/Other");
  f.folderEdited(VXF_MODELS, ws("Other"));
  f.config_apply();
  ASSERT_NE(vxtest::read_bytes(cfg()), before) << "Apply wrote the rename";
  f.cancel();
  EXPECT_EQ(vxtest::read_bytes(cfg()), before);
  EXPECT_FALSE(fs::exists(bk::path8(ConfigForm::backupPath())));
  EXPECT_EQ(memory_names(), (std::vector<std::u16string>{u"Default", u"Shop"}));
  EXPECT_EQ(std::u16string(get_config_name()), u"Default");
  EXPECT_EQ(std::u16string(get_global_path(VXF_MODELS)), ws("Models"));
  // Comparing the file alone would miss a leftover in memory; writing it out again and getting the
  // same bytes shows that both agree.
  ASSERT_EQ(n_write_config(), 1);
  EXPECT_EQ(vxtest::read_bytes(cfg()), before) << "memory writes back the file it restored";
}

TEST_F(Configs, ANewConfigurationKeepsItsOwnOrdersFolder) {
  f.open();
  vxtest::host().keyins = {u"Shop"};
  f.new_configuration();
  // Answers the question whether to create the missing folder.
  vxtest::host().answers = {1};
  ASSERT_TRUE(f.folderEdited(VXF_ORDERS, ws("ShopOrders")));
  f.ok();
  EXPECT_FALSE(fs::exists(bk::path8(ConfigForm::backupPath())));
  bk::reset_for_tests();
  ASSERT_EQ(bk_init_workspace(), 1);
  EXPECT_EQ(std::u16string(get_config_name()), u"Shop");
  EXPECT_EQ(std::u16string(get_global_path(VXF_ORDERS)), ws("ShopOrders"));
  // Default must still have its first orders folder: the edit belongs to Shop alone, although Shop
  // began as a copy.
  ASSERT_EQ(bk_read_config(u"Default"), 1);
  EXPECT_EQ(std::u16string(get_global_path(VXF_ORDERS)), ws("Orders"));
}

TEST_F(Configs, SettingsChangedBeforeAConfigurationIsReadAreKept) {
  f.open();
  set_UserMilim(0);
  set_UserReal(36, 25.4f);
  // Marks the two values as changed but not yet written. Creating the configuration reads settings
  // from disk, which would overwrite them if they were not kept first.
  set_user_changed(1);
  vxtest::host().keyins = {u"Shop"};
  f.new_configuration();  // reads the new configuration and its settings
  EXPECT_EQ(get_UserMilim(), 0);
  EXPECT_FLOAT_EQ(get_UserReal(36), 25.4f);
}

TEST_F(Configs, AReadOnlyVisitChangesNothing) {
  krn_set_info_user(1);
  f.open();
  EXPECT_TRUE(f.locked());
  vxtest::host().keyins = {u"Shop"};
  f.new_configuration();
  EXPECT_EQ(f.entries().size(), 1u);
  // The folder exists, so the edit below is held back by the read-only state and not by a missing
  // folder.
  fs::create_directories(vxtest::workspace() + "/Lists3");
  f.folderEdited(VXF_LISTINGS, ws("Lists3"));
  EXPECT_FALSE(f.applyEnabled());
  // Apply is called directly although it is disabled, since the form itself must refuse and not
  // rely on its button.
  f.config_apply();
  EXPECT_NE(std::u16string(get_global_path(VXF_LISTINGS)), ws("Lists3"));
  krn_set_info_user(0);
}

}  // namespace
