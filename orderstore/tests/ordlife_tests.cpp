// The current order's lifecycle: reorder and its answers, the in-use lock
// between workstations, writing when changed, removing order files.
#include <filesystem>

#include "ordfile_fixture.h"
#include "ordlife.h"
#include "ordsummary.h"

namespace {

using ordtest::OrderTest;
namespace fs = std::filesystem;

using ordfix::order_path;
using ordfix::order_path8;
using ordfix::put_order_text;
// Callers pass the bare order name: the extension is added here, as the lock belongs to the order
// file's name.
std::string lock_of(const std::u16string& name) { return bk::path8(pk::lock_path((name + u".ORD").c_str(), 22)); }

// The tests meet through files in the workspace and the one current order. store leaves a file
// behind and no current order, so a test then starts from read, which goes through reorder and
// takes the lock.
class Lifecycle : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    set_UserInt(41, 1);  // locking on
    vxtest::host().shown.clear();
  }
  void TearDown() override {
    OrderTest::TearDown();
    delete_all_in_use();
  }
  // Writes an order named name with one part and one placement at x, then
  // frees it.
  void store(const std::u16string& name, float x = 100) {
    VexoOrder* o = new_order(name);
    o->addUPart(part(u"P"));
    NPart* p = placement(1);
    p->setIn(x, 50);
    o->addNPart(p);
    // The cutting list belongs to what is stored: ini_cutlst leaves a count of 8 and cut_listxy
    // makes it 9, the count expected after reading the order back.
    ini_cutlst(0, 0, 0);
    cut_listxy(5, 5);
    // A failed ASSERT leaves only store, not the calling test, and then order_free below is
    // skipped too.
    ASSERT_EQ(o->Write((name + u".ORD").c_str(), APP_ORDER), 0);
    order_free();
  }
  // reorder wants a writable buffer and may clear the name in it, so the name is copied and filled
  // up with zeros to 80 elements. The copy is lost on return; tests that look at the buffer
  // afterwards call reorder themselves.
  int read(const std::u16string& name, int module = APP_NEST) {
    std::u16string buf = name;
    buf.resize(80, 0);
    return reorder(buf.data(), 1, module);
  }
};

TEST_F(Lifecycle, ReadMakesTheOrderCurrentAndLocksIt) {
  store(u"A");
  std::u16string buf = u"A";
  buf.resize(80, 0);
  // Set beforehand so that the 0 expected after the read shows that reorder resets the flag.
  set_order_changed(1);
  ASSERT_EQ(reorder(buf.data(), 1, APP_NEST), REORDER_READ);
  VexoOrder* o = getCurOrder();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->getNamord(), u"A");
  EXPECT_EQ(o->getNParts(), 1);
  EXPECT_EQ(get_order_changed(), 0);
  EXPECT_EQ(cut_inq_npct(), 9) << "its cutting list";
  EXPECT_TRUE(fs::exists(lock_of(u"A")));
  int shared = -1;
  EXPECT_EQ(get_order_readonly(&shared), 0);
  EXPECT_EQ(shared, 1);
  EXPECT_EQ(std::u16string(utl_get_ai_Gen(2)), u"A");

  // The same name again reads nothing and keeps the order's changes.
  o->setNPartIn(0, 7, 7);
  set_order_changed(1);
  EXPECT_EQ(read(u"A"), REORDER_READ);
  EXPECT_EQ(getCurOrder(), o);
  EXPECT_EQ(get_order_changed(), 1);
  // The file still holds x = 100, so 7 shows that the order was not loaded again; the equal
  // pointer alone would not prove it.
  EXPECT_EQ(o->getNPartIn(0).x, 7);

  order_free();
  EXPECT_FALSE(fs::exists(lock_of(u"A"))) << "freeing releases the lock";
}

TEST_F(Lifecycle, ReorderAnswers) {
  store(u"GOOD");
  store(u"DAMAGED");
  std::string d = vxtest::read_bytes(order_path8(u"DAMAGED.ORD"));
  // Keeping the first half leaves the version at the start of the file in place, so the expected
  // answer is REORDER_BAD and not REORDER_NO_VERSION.
  vxtest::write_bytes(order_path8(u"DAMAGED.ORD"), d.substr(0, d.size() / 2));
  put_order_text(u"NOVERSION.ORD", u"order\r\n");
  put_order_text(u"NEWER.ORD", u"20090101\r\n3\r\n");
  put_order_text(u"ANCIENT.ORD", u"942606\r\n0\r\n");
  put_order_text(u"OLDLAYOUT.ORD", u"20020809\r\n0\r\n");
  // A directory with something in it takes the lock's path, so no lock file can be created there.
  fs::create_directories(lock_of(u"LOCKED") + "/blocked");
  // The order file must exist, so that the refusal comes from the lock and not from a missing
  // file.
  store(u"LOCKED");
  struct Case {
    const char16_t* name;
    int answer;
    // 0 means that no message is checked for this case, not that none may appear.
    long message;
  } cases[] = {
      {u"MISSING", REORDER_NOT_READ, 0},
      {u"NOVERSION", REORDER_NO_VERSION, 120910},
      {u"NEWER", REORDER_BAD, 0},
      {u"ANCIENT", REORDER_TOO_OLD, 6202},
      {u"OLDLAYOUT", REORDER_BAD, 120910},
      {u"DAMAGED", REORDER_BAD, 120910},
      {u"../GOOD", REORDER_NOT_READ, 7441},
      {u"LOCKED", REORDER_NOT_READ, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh read, as the loop ends with order_free. The edit below is
    // never written, so GOOD stays the same on disk for the next case.
    ASSERT_EQ(read(u"GOOD"), REORDER_READ);
    VexoOrder* good = getCurOrder();
    good->setComment(u"edited");
    set_order_changed(1);
    const int list = cut_inq_npct();
    vxtest::host().shown.clear();
    std::u16string buf = c.name;
    buf.resize(80, 0);
    EXPECT_EQ(reorder(buf.data(), 1, APP_NEST), c.answer) << vxtest::u8(c.name);
    // Whatever went wrong, the order being worked on is still there.
    EXPECT_EQ(getCurOrder(), good) << vxtest::u8(c.name);
    EXPECT_EQ(good->getComment(), u"edited");
    EXPECT_EQ(get_order_changed(), 1);
    EXPECT_EQ(cut_inq_npct(), list);
    EXPECT_EQ(std::u16string(utl_get_ai_Gen(2)), u"GOOD");
    if (c.message) {
      EXPECT_TRUE(vxtest::host().saw(std::u16string(GetVexoMessage(c.message)).substr(0, 10))) << c.message;
    }
    // A damaged file is named, so the user knows which one.
    if (c.message == 120910) EXPECT_TRUE(vxtest::host().saw(c.name)) << vxtest::u8(c.name);
    if (c.answer == REORDER_NOT_READ && std::u16string(c.name) == u"LOCKED") {
      EXPECT_EQ(buf[0], 0) << "a refused lock clears the caller's name";
    }
    // LOCKED is left out because the test itself put the directory at that path.
    EXPECT_FALSE(fs::exists(lock_of(c.name)) && std::u16string(c.name) != u"LOCKED") << "no lock left behind";
    order_free();
  }
}

// A host that starts a second read while the first one shows its message.
struct NestedReader : bk::ScriptedUiHost {
  // Stays 99 if no message arrives during the outer read.
  int nested = 99;
  void message(int level, std::u16string_view text) override {
    std::u16string b = u"OTHER";
    b.resize(80, 0);
    // The inner read runs before the message is passed on, while the outer reorder has not yet
    // returned.
    nested = reorder(b.data(), 1, APP_NEST);
    bk::ScriptedUiHost::message(level, text);
  }
};

// An order file whose extension is in lower case ("job.ord", copied from
// another system) is read, summarised, written back into the same file and
// removed by its name.
TEST_F(Lifecycle, ExtensionInLowerCaseIsTheOrdersFile) {
  store(u"LOW");
  // This test needs a file system that tells upper from lower case; otherwise LOW.ORD would be
  // found as well and the check for a second file would fail.
  fs::rename(order_path8(u"LOW.ORD"), order_path8(u"LOW.ord"));
  ASSERT_EQ(read(u"LOW"), REORDER_READ);
  std::u16string buf = u"LOW";
  buf.resize(80, 0);
  EXPECT_EQ(inf_reorder(buf.data(), APP_START), INF_READ);
  // Frees the summary only: the order read before it is still current and is the one written next.
  inf_order_free();
  set_order_changed(1);
  EXPECT_EQ(wrorder(0, APP_ORDER), WRORDER_WRITTEN);
  EXPECT_TRUE(fs::exists(order_path8(u"LOW.ord")));
  EXPECT_FALSE(fs::exists(order_path8(u"LOW.ORD"))) << "no second file beside it";
  order_free();
  EXPECT_EQ(remove_order(u"LOW.ORD", 0), 0);
  EXPECT_FALSE(fs::exists(order_path8(u"LOW.ord")));
}

TEST_F(Lifecycle, NestedReadIsRefused) {
  // A version that is too old makes reorder show a message, which is what gives the host its
  // chance to start the second read.
  put_order_text(u"ANCIENT.ORD", u"942606\r\n");
  NestedReader host;
  bk::set_ui_host(&host);
  EXPECT_EQ(read(u"ANCIENT"), REORDER_TOO_OLD);
  // The local host must be taken out again before it goes out of scope. The check above is an
  // EXPECT, so a failure there does not skip this line.
  bk::set_ui_host(&vxtest::host());
  EXPECT_EQ(host.nested, REORDER_BUSY);
  put_order_text(u"ANCIENT.ORD", u"20090101\r\n");
  EXPECT_EQ(read(u"ANCIENT"), REORDER_BAD) << "the reading flag is cleared again";
}

TEST_F(Lifecycle, WriteWhenChanged) {
  EXPECT_EQ(wrorder(0, APP_NEST), WRORDER_NOT_WRITTEN) << "no order";
  store(u"W");
  ASSERT_EQ(read(u"W"), REORDER_READ);
  VexoOrder* o = getCurOrder();
  EXPECT_EQ(wrorder(0, APP_NEST), WRORDER_UNCHANGED);
  o->setComment(u"v2");
  set_order_changed(1);
  EXPECT_EQ(wrorder(0, APP_NEST), WRORDER_WRITTEN);
  EXPECT_EQ(get_order_changed(), 0);
  const std::string v2 = vxtest::read_bytes(order_path8(u"W.ORD"));

  // The disk fills half-way: the file stays, the order stays marked changed.
  o->setComment(u"v3");
  set_order_changed(1);
  // The fault is set at half the size of the last good file, so writing starts and then fails; -1
  // turns it off again.
  bk_set_write_fault(long(v2.size() / 2));
  vxtest::host().shown.clear();
  EXPECT_EQ(wrorder(0, APP_NEST), WRORDER_NOT_WRITTEN);
  bk_set_write_fault(-1);
  EXPECT_EQ(vxtest::read_bytes(order_path8(u"W.ORD")), v2);
  EXPECT_EQ(get_order_changed(), 1);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(197)));
  // No new set_order_changed is needed: the failed write left the flag at 1, otherwise the answer
  // would be WRORDER_UNCHANGED.
  EXPECT_EQ(wrorder(0, APP_NEST), WRORDER_WRITTEN) << "the next write makes up for it";
  EXPECT_NE(vxtest::read_bytes(order_path8(u"W.ORD")), v2);

  // The written file cannot take its name: reported, nothing lost.
  fs::rename(order_path8(u"W.ORD"), order_path8(u"W.KEEP"));
  // A directory that is not empty now holds the order's name, so a finished file cannot replace
  // it. It has to go before W.KEEP can be renamed back.
  fs::create_directories(order_path8(u"W.ORD") + "/x");
  set_order_changed(1);
  EXPECT_EQ(wrorder(0, APP_NEST), WRORDER_NOT_WRITTEN);
  EXPECT_EQ(get_order_changed(), 1);
  fs::remove_all(order_path8(u"W.ORD"));
  fs::rename(order_path8(u"W.KEEP"), order_path8(u"W.ORD"));

  // Nothing to write is never a reason to remove the file.
  o->deleteUPart(0);
  set_order_changed(1);
  EXPECT_EQ(wrorder(0, APP_NEST), WRORDER_NOT_WRITTEN);
  EXPECT_TRUE(fs::exists(order_path8(u"W.ORD")));
  EXPECT_EQ(check_order_before_write(APP_NEST, reorder), -1);

  EXPECT_EQ(get_order_change_count() > 0, true);
  EXPECT_EQ(wrorder_full(0, APP_NEST), 0);
  EXPECT_EQ(get_order_change_count(), 0);
}

TEST_F(Lifecycle, SecondWorkstationReadsOnly) {
  store(u"SHARED", 100);
  // A lock written by hand in another host's name: reorder still answers REORDER_READ, but the
  // order is read-only.
  vxtest::write_bytes(lock_of(u"SHARED"), "otherhost 4242");
  const std::string before = vxtest::read_bytes(order_path8(u"SHARED.ORD"));
  ASSERT_EQ(read(u"SHARED"), REORDER_READ);
  int shared = 0;
  EXPECT_EQ(get_order_readonly(&shared), 1);
  VexoOrder* o = getCurOrder();

  EXPECT_EQ(wrorder(0, APP_NEST), WRORDER_UNCHANGED) << "unchanged, even read-only";
  o->setComment(u"not mine");
  set_order_changed(1);
  EXPECT_EQ(wrorder(0, APP_ORDER), WRORDER_NOT_WRITTEN);
  EXPECT_EQ(check_order_before_write(APP_ORDER, reorder), -1);
  EXPECT_EQ(vxtest::read_bytes(order_path8(u"SHARED.ORD")), before);
  // Even without parts the holder's file is not touched.
  o->deleteUPart(0);
  EXPECT_EQ(wrorder(0, APP_ORDER), WRORDER_NOT_WRITTEN);
  EXPECT_TRUE(fs::exists(order_path8(u"SHARED.ORD")));
  order_free();
  EXPECT_TRUE(fs::exists(lock_of(u"SHARED"))) << "the holder's lock stays";

  // The nest differs from the one read: told, and read again from the file.
  ASSERT_EQ(read(u"SHARED"), REORDER_READ);
  // The file has x = 100, so 999 makes the nest itself differ. The changed comment earlier was
  // refused without a new read, and o stayed usable.
  getCurOrder()->setNPartIn(0, 999, 50);
  set_order_changed(1);
  vxtest::host().shown.clear();
  EXPECT_EQ(wrorder(0, APP_ORDER), WRORDER_NOT_WRITTEN);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(9260)));
  // The order was replaced during wrorder, so it must be fetched again; a pointer taken before the
  // call may no longer be used.
  ASSERT_NE(getCurOrder(), nullptr);
  EXPECT_EQ(getCurOrder()->getNPartIn(0).x, 100);
  EXPECT_EQ(get_order_readonly(nullptr), 1);
  EXPECT_EQ(vxtest::read_bytes(order_path8(u"SHARED.ORD")), before);

  // In the nest module a different number of placements is a change at once.
  getCurOrder()->addNPart(placement(1));
  // set_order_changed is not called here: two placements against the one that was read are enough.
  // After the new read there is one again.
  EXPECT_EQ(check_order_before_write(APP_NEST, reorder), -1);
  EXPECT_EQ(getCurOrder()->getNParts(), 1) << "read again";
}

TEST_F(Lifecycle, LockBeforeReading) {
  store(u"PRE");
  std::u16string buf = u"PRE";
  buf.resize(80, 0);
  EXPECT_EQ(check_order_before_read(buf.data()), 0);
  EXPECT_TRUE(fs::exists(lock_of(u"PRE")));
  EXPECT_EQ(getCurOrder(), nullptr) << "nothing read";
  fs::create_directories(lock_of(u"REFUSED") + "/x");
  new_order(u"KEPT");
  buf = u"REFUSED";
  buf.resize(80, 0);
  EXPECT_EQ(check_order_before_read(buf.data()), -1);
  EXPECT_EQ(buf[0], 0);
  // Unlike a failed reorder, which keeps the order being worked on, a refused lock here leaves no
  // current order: KEPT is gone.
  EXPECT_EQ(getCurOrder(), nullptr);
}

TEST_F(Lifecycle, RemoveAndRestore) {
  store(u"GONE");
  // The scripted reply to the question: 0 declines and remove_order answers 1, while 1 agrees and
  // it answers 0. With a second argument of 0, as further down, no reply is set up.
  vxtest::host().answers = {0};
  EXPECT_EQ(remove_order(u"GONE.ORD", 1), 1) << "declined";
  EXPECT_TRUE(fs::exists(order_path8(u"GONE.ORD")));
  vxtest::host().answers = {1};
  EXPECT_EQ(remove_order(u"GONE.ORD", 1), 0);
  EXPECT_FALSE(fs::exists(order_path8(u"GONE.ORD")));
  // A name that leads out of the order directory is refused with -1, and the file it points to
  // stays.
  EXPECT_EQ(remove_order(u"../CONFIG.VXO", 0), -1);
  EXPECT_TRUE(fs::exists(bk::path8(bk_workspace()) + "/CONFIG.VXO"));

  store(u"BACK");
  utl_set_ai_char("GEN1", u"BACK", 5);
  // The name comes from GEN1 and the reading is done by the function passed in; store has left no
  // current order, so BACK can only come from this call.
  EXPECT_EQ(restore_order(reorder), REORDER_READ);
  ASSERT_NE(getCurOrder(), nullptr);
  EXPECT_EQ(getCurOrder()->getNamord(), u"BACK");
}

}  // namespace
