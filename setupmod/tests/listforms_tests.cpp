// The list, title, serial line and project dialogs, headless.
#include <gtest/gtest.h>

#include "corekit.h"
#include "listforms.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

using namespace setup;

// The stored lists outlive a test and the defaults may fill them, so all four are emptied first. A
// test can then count positions from 0 and knows each entry.
class ListForms : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    set_UserMilim(1);
    krn_set_info_user(0);
    vxtest::host().shown.clear();
    vxtest::host().keyins.clear();
    while (get_UserMachu() > 0) delete_UserMachine(0);
    while (get_UserMaterial_Num() > 0) delete_UserMaterial(0);
    while (get_UserThick_Num() > 0) delete_UserThick(0);
    while (get_UserRadNum() > 0) delete_UserRad(0);
  }
  void TearDown() override { krn_set_info_user(0); }
};

std::vector<std::u16string> machines() {
  std::vector<std::u16string> v;
  for (int i = 0; i < get_UserMachu(); ++i) v.push_back(get_UserMacName(i));
  return v;
}

// Fewer, equal and more entries than stored: removed ones go, new ones are
// inserted where the list shows them, and a machine keeps its descriptors.
TEST_F(ListForms, MachineListWriteBack) {
  CUTSETDSC d{};
  struct Case {
    const char* what;
    // Each position counts in the list as the earlier removals left it: from A to E, removing 0
    // leaves B, C, D, E, and removing 2 then takes D, which gives B, C, E.
    std::vector<int> remove;                // positions, in order
    std::vector<std::pair<int, const char16_t*>> insert;  // after selecting position
    std::vector<std::u16string> expected;
  } cases[] = {
      {"two of five removed", {0, 2}, {}, {u"B", u"C", u"E"}},
      {"equal", {}, {}, {u"A", u"B", u"C", u"D", u"E"}},
      {"one more after B", {}, {{1, u"N"}}, {u"A", u"B", u"N", u"C", u"D", u"E"}},
      {"a name already there is not added", {}, {{1, u"C"}}, {u"A", u"B", u"C", u"D", u"E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (get_UserMachu() > 0) delete_UserMachine(0);
    int k = 0;
    for (const char16_t* n : {u"A", u"B", u"C", u"D", u"E"}) {
      // Marks each machine by its place, A with 1 up to E with 5, so that descriptors moved to
      // another machine can be told from the name.
      d.kin = k + 1;
      put_UserMachine(n, &d, nullptr, nullptr, nullptr);
      ++k;
    }
    NameListForm f(NameListForm::kMachines);
    f.open();
    for (int p : c.remove) {
      f.select(p);
      EXPECT_TRUE(f.remove());
    }
    for (auto [p, n] : c.insert) {
      f.select(p);
      // insert() asks for the name, so it is queued first. The new entry goes behind the selected
      // one: N with position 1 selected lands after B.
      vxtest::host().keyins.push_back(n);
      f.insert();
    }
    f.ok();
    EXPECT_EQ(machines(), c.expected);
    for (int i = 0; i < get_UserMachu(); ++i) {
      ASSERT_EQ(get_UserMachine(i, nullptr, &d, nullptr, nullptr, nullptr), 0);
      const std::u16string name = get_UserMacName(i);
      // N was added in the dialog and carries no mark to compare.
      if (name != u"N") EXPECT_EQ(d.kin, name[0] - u'A' + 1) << "descriptors stay with their machine";
    }
  }
}

TEST_F(ListForms, TheLastMachineStays) {
  insert_UserMachine(0, u"Only");
  NameListForm f(NameListForm::kMachines);
  f.open();
  f.select(0);
  EXPECT_FALSE(f.remove());
  EXPECT_TRUE(vxtest::host().saw(u"at least one machine"));
  EXPECT_EQ(f.entries().size(), 1u);
}

TEST_F(ListForms, MaterialsShareOneIndexingWithTheStore) {
  insert_UserMaterial(0, u"ST37");
  // An entry without text still takes a position. If the dialog skipped it, position 2 would no
  // longer be AL and the wrong material would be removed.
  insert_UserMaterial(1, u"");
  insert_UserMaterial(2, u"AL");
  NameListForm f(NameListForm::kMaterials);
  f.open();
  ASSERT_EQ(f.entries().size(), 3u);
  f.select(2);
  f.remove();
  // With nothing selected the new entry goes to the front, so the store ends as INOX, ST37 and the
  // empty one.
  f.select(-1);
  vxtest::host().keyins.push_back(u"INOX");
  EXPECT_TRUE(f.insert());
  f.ok();
  ASSERT_EQ(get_UserMaterial_Num(), 3);
  EXPECT_EQ(std::u16string(get_UserMaterial(0)), u"INOX");
  EXPECT_EQ(std::u16string(get_UserMaterial(1)), u"ST37");
}

TEST_F(ListForms, ThicknessesSortByValueAndAnUntouchedListInInchesIsUnchanged) {
  add_UserThick(25.4f);
  add_UserThick(5.0f);
  add_UserThick(100.0f);
  // The store holds millimetres, so switching to inches changes only what is shown: 5 appears as
  // 0.1969 and 25.4 as 1.0000.
  set_UserMilim(0);
  NumberListForm f(NumberListForm::kThicknesses);
  f.open();
  ASSERT_EQ(f.entries().size(), 3u);
  EXPECT_EQ(f.entries()[0].text, u"    0.1969");
  EXPECT_EQ(f.entries()[1].text, u"    1.0000");
  EXPECT_EQ(f.entries()[2].text, u"    3.9370");
  EXPECT_TRUE(f.addText(u"12"));
  EXPECT_FALSE(f.addText(u"1.0000")) << "already there";
  EXPECT_FALSE(f.addText(u"ten"));
  EXPECT_EQ(f.entries()[3].text, u"   12.0000") << "12 after 3.9: by value, not as text";
  EXPECT_EQ(f.selection(), 3);
  EXPECT_TRUE(f.ok());
  ASSERT_EQ(get_UserThick_Num(), 4);
  // The dialog sorts its own list, but the store keeps its order of entry. Untouched values must
  // not be converted to inches and back, hence the exact comparison. The new 12 inches arrive last
  // as 304.8.
  EXPECT_EQ(get_UserThick(0), 25.4f) << "exactly, no drift";
  EXPECT_EQ(get_UserThick(1), 5.0f);
  EXPECT_EQ(get_UserThick(2), 100.0f);
  EXPECT_NEAR(get_UserThick(3), 304.8f, 0.01f);
}

TEST_F(ListForms, RadiiAndTheMaximumRadius) {
  add_UserRad(3.0f);
  add_UserRad(8.0f);
  set_UserReal(48, 10.0f);
  NumberListForm f(NumberListForm::kRadii);
  f.open();
  EXPECT_EQ(f.maxText(), u"10");
  f.select(0);
  f.remove();
  vxtest::host().keyins.push_back(u"4.5");
  EXPECT_TRUE(f.add());
  f.setMaxText(u"700");
  // A maximum out of range makes ok() answer 0, and the form can be corrected and confirmed again.
  EXPECT_FALSE(f.ok()) << "outside 2..500";
  EXPECT_EQ(get_UserRadNum(), 2);
  f.setMaxText(u"20");
  EXPECT_TRUE(f.ok());
  EXPECT_FLOAT_EQ(get_UserReal(48), 20.0f);
  ASSERT_EQ(get_UserRadNum(), 2);
  EXPECT_FLOAT_EQ(get_UserRad(0), 8.0f);
  // 3 was removed and 4.5 added, so the store holds 8 and then 4.5: a new radius goes to the end,
  // not into order by value.
  EXPECT_FLOAT_EQ(get_UserRad(1), 4.5f);
}

TEST_F(ListForms, AnEmptiedTitleComesBack) {
  set_UserTitle(2, u"Right side");
  TitlesForm f;
  f.open();
  // Leaving the field with blanks only puts the stored title back into the form at once, before
  // OK.
  f.fieldLeft(2, u"   ");
  EXPECT_EQ(f.text(2), u"Right side");
  f.fieldLeft(0, u"  Shop  ");
  f.ok();
  wchar16 t[PK_TITLE_LEN + 1];
  get_UserTitle(0, t);
  EXPECT_EQ(std::u16string(t), u"Shop");
  get_UserTitle(2, t);
  EXPECT_EQ(std::u16string(t), u"Right side");
}

TEST_F(ListForms, SerialLineRoundTrip) {
  set_UserInt(4, 2);
  set_UserInt(5, 3);
  set_UserInt(6, 0);
  set_UserInt(7, 1);
  set_UserInt(8, 2);
  set_UserInt(9, 512);
  set_UserInt(10, 1024);
  set_UserInt(11, 1);
  SerialForm f;
  f.open();
  // The port is held one lower in the form than in the store: stored 2 opens as 1, and 3 chosen
  // below is stored as 4.
  EXPECT_EQ(f.port, 1);
  EXPECT_EQ(f.baud, 3);
  EXPECT_FALSE(f.eight);
  EXPECT_EQ(f.stop, 1);
  EXPECT_EQ(f.parity, 2);
  EXPECT_EQ(f.flow, 1);
  EXPECT_EQ(f.tx, u"512");
  f.ok();  // nothing changed: everything as it was
  for (auto [i, v] : {std::pair{4, 2}, {5, 3}, {6, 0}, {7, 1}, {8, 2}, {9, 512}, {10, 1024}, {11, 1}})
    EXPECT_EQ(get_UserInt(i), v) << i;
  f.flow = 2;  // Hardware
  f.dataClicked = 1;
  f.port = 3;
  f.baud = 4;
  f.stop = 2;
  f.parity = 0;
  f.rx = u" 2048 ";
  f.tx = u"-5";
  // Field 0 is the transmit buffer. "-5" is refused with a message naming the field, and the
  // stored 512 stays. The receive buffer " 2048 " is taken without its blanks.
  EXPECT_FALSE(f.bufferLeft(0));
  EXPECT_TRUE(vxtest::host().saw(u"T x Buffer"));
  f.ok();
  for (auto [i, v] : {std::pair{4, 4}, {5, 4}, {6, 1}, {7, 2}, {8, 0}, {9, 512}, {10, 2048}, {11, 2}})
    EXPECT_EQ(get_UserInt(i), v) << i;
  // A second form is opened because the first still holds the value it was given.
  SerialForm g;
  g.open();
  EXPECT_EQ(g.flow, 2) << "hardware flow control reopens as hardware";
  // 9 is no known number of stop bits, so the form opens with none chosen.
  set_UserInt(7, 9);
  g.open();
  EXPECT_EQ(g.stop, -1);
}

TEST_F(ListForms, ProjectsAndDateFormat) {
  setUserProjects({u"Bridge"});
  ProjectsForm f;
  f.open();
  // The replies are used in order: the first add() gets the blanks and refuses, the second gets "
  // Hall 2 " and cuts it to "Hall 2".
  vxtest::host().keyins = {u"   ", u" Hall 2 "};
  EXPECT_FALSE(f.add()) << "blanks only";
  EXPECT_TRUE(f.add());
  f.select(0);
  vxtest::host().keyins = {u"Bridge 1"};
  EXPECT_TRUE(f.edit());
  f.datePosition = 1;
  f.ok();
  std::vector<std::u16string> p;
  ASSERT_EQ(getUserProjects(p), 2);
  EXPECT_EQ(p[0], u"Bridge 1");
  EXPECT_EQ(p[1], u"Hall 2");
  ProjectsForm g;
  g.open();
  EXPECT_EQ(g.datePosition, 1);
}

TEST_F(ListForms, AReadOnlyUserWritesNothing) {
  add_UserThick(5.0f);
  krn_set_info_user(1);
  NumberListForm f(NumberListForm::kThicknesses);
  f.open();
  f.addText(u"7");
  f.ok();
  // One entry means that the 7 added in the form was not written by OK.
  EXPECT_EQ(get_UserThick_Num(), 1);
}

}  // namespace
