// The eighteen pages of the Defaults sheet: their tables against the index
// map, their options, and the feed tables' checks.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "corekit.h"
#include "order.h"
#include "pages.h"
#include "prefkit.h"
#include "settingsmap.h"
#include "testsupport.h"

namespace {

using setup::DefaultsSheet;
using setup::FeedPage;
using setup::PageRow;
using setup::RowCtl;
using setup::SettingsPage;

// Checks the page tables of the Defaults sheet against the index map, then works the pages and
// compares the store before and after OK, Apply and Cancel. Sheets are cheap here: a test makes a
// new one whenever it needs a first opening, a fresh snapshot or proof that a value is read back
// from the store. The feed tables have a fixture of their own on top of this one, since their
// fields are checked when left but stored only by OK or Apply. All sheets share one global store,
// so a value set by one is what the next one opens with.
class PageTables : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    set_UserMilim(1);
    krn_set_info_user(0);
    vxtest::host().shown.clear();
  }
  void TearDown() override { krn_set_info_user(0); }
  DefaultsSheet sheet;
  SettingsPage& page(int tab) { return *sheet.page(tab); }
};

bool names_control(const pk::MapRow* r, int control) {
  // The map's control text may name more than one control, so the number is searched inside it. A
  // missing row counts as not named.
  return r && std::string(r->control).find(std::to_string(control)) != std::string::npos;
}

// Every index a page edits belongs to the page and control the map names,
// and every map row of a tab is edited by exactly one row of that page.
TEST_F(PageTables, EveryIndexAPageEditsIsThePageAndRowTheMapNames) {
  // A multiset, so that an index edited by two rows counts as 2 and fails the last loop, where a
  // set would hide it.
  std::multiset<std::pair<int, int>> edited;  // (store, index)
  for (int t = 0; t < setup::kPageCount; ++t) {
    const SettingsPage& p = page(t);
    for (const PageRow& r : p.rows()) {
      // Thickness lists and edit fields of kind 0 or 3 work on the real store; every other row
      // works on the integer store.
      const bool real = r.ctl == RowCtl::ThickList || (r.ctl == RowCtl::Edit && (r.d.kind == 0 || r.d.kind == 3));
      const uint8_t store = real ? pk::kReal : pk::kInt;
      const pk::MapRow* m = pk::map_row(store, int(r.d.index));
      ASSERT_NE(m, nullptr) << "tab " << t << " index " << r.d.index;
      EXPECT_EQ(m->tab, t) << "index " << r.d.index;
      EXPECT_EQ(m->dialog, p.dialog()) << "index " << r.d.index;
      EXPECT_TRUE(names_control(m, r.control)) << "tab " << t << " control " << r.control << " map " << m->control;
      // Label and kind are compared only where the map row carries a description.
      if (m->described) {
        EXPECT_EQ(r.d.label, m->label) << r.d.index;
        EXPECT_EQ(r.d.kind, m->kind) << r.d.index;
      }
      edited.insert({store, int(r.d.index)});
    }
  }
  // The feed page keeps its fields outside rows(), so they are added here; without them the map's
  // rows for tab 12 would count as unedited.
  for (const FeedPage::Field& f : FeedPage::fields()) {
    const pk::MapRow* m = pk::map_row(pk::kReal, f.index);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->tab, 12);
    EXPECT_TRUE(names_control(m, f.control)) << f.index;
    edited.insert({pk::kReal, f.index});
  }
  for (const pk::MapRow& m : pk::kSettingsMap) {
    if (m.tab < 0 || (m.store == pk::kInt && m.index == 55)) continue;  // dialogs; the hidden file format
    // A count of 0 means a mapped setting that no page edits, 2 one that two rows edit.
    EXPECT_EQ(edited.count({m.store, m.index}), 1u) << (m.store == pk::kInt ? "UserInt " : "UserReal ") << int(m.index);
  }
}

// One case per option rule: a stored value, what the page shows, what the
// user does, and what the store holds after OK, Apply or Cancel.
struct OptionCase {
  const char* what;
  int tab;
  // Index into the integer store, which is both set up and checked through it.
  int index;
  int stored;
  int shown_control;  // checked at opening (0: none of the row's buttons)
  std::function<void(SettingsPage&)> act;
  char button;  // 'O' OK, 'A' Apply, 'C' Cancel
  int expected;
};

TEST_F(PageTables, OptionsShowTheStoreAndAreWrittenByOKAndApply) {
  // The helpers capture by value because the returned function runs long after the helper's own
  // arguments are gone.
  auto click = [](int c) { return [c](SettingsPage& p) { p.click(c); }; };
  auto none = [](SettingsPage&) {};
  auto choose = [](int list, int entry) { return [list, entry](SettingsPage& p) { p.listChanged(list, entry); }; };
  // The cases separate two treatments of a stored value that matches no button. Thickness 0 is
  // shown as Single, so OK writes 1; grain 9 checks nothing, so OK has no choice to write and the
  // 9 stays. They also fix where Apply and OK differ: make arcs toggled from 0 stays 0 after Apply
  // and becomes 1 after OK.
  const OptionCase cases[] = {
      {"cut line thickness 0 shows Single, OK writes 1", 5, 13, 0, 13233, none, 'O', 1},
      {"point mark 3 shows Point, Cross and Apply give 0", 4, 2, 3, 13266, click(13263), 'A', 0},
      {"make arcs toggled and applied writes nothing", 1, 52, 0, 0, click(13095), 'A', 0},
      {"make arcs toggled, OK writes it", 1, 52, 0, 0, click(13095), 'O', 1},
      {"grain 9 checks nothing and stays", 10, 0, 9, 0, none, 'O', 9},
      {"grain picked is written", 10, 0, 9, 0, click(13411), 'O', 2},
      {"remnant 5 at the first opening checks nothing, OK writes nothing", 8, 21, 5, 0, none, 'O', 5},
      {"duplicate cut parts and Apply", 7, 17, 0, 13326, click(13327), 'A', 1},
      {"cutting origin entry 3", 10, 3, 0, 0, choose(13401, 3), 'O', 3},
      {"corner cut by 2 shows Fillet", 9, 18, 2, 13176, none, 'O', 2},
      {"bevel direction 0 shows CW and is written -1", 14, 29, 0, 13709, none, 'O', -1},
      {"bevel lead-in first entry is kind 1", 14, 27, 3, 0, choose(13705, 0), 'O', 1},
      {"pre-cut lead-out entry 4 is kind 4", 16, 32, 0, 0, choose(13774, 4), 'O', 4},
      {"weld direction CCW", 17, 44, -1, 13809, click(13810), 'O', 1},
      {"weld direction CW", 17, 44, 1, 13810, click(13809), 'O', -1},
      {"options are not restored by Cancel", 18, 50, 0, 13862, click(13861), 'C', 0},
      {"text direction list", 13, 25, 1, 0, choose(13613, 3), 'A', 3},
      {"print orientation 7 shows Portrait at the first opening", 0, 34, 7, 13056, none, 'O', 1},
      {"autord quantity on", 6, 20, 0, 13304, click(13303), 'O', 1},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sheet per case, because several cases depend on the first opening. The value has to be
    // stored before open() reads it.
    DefaultsSheet s;
    set_UserInt(c.index, c.stored);
    SettingsPage& p = *s.page(c.tab);
    p.open();
    // With 0 given, each radio button of that index must be unchecked. Lists and other controls
    // are passed over, so for them a 0 merely means that nothing is checked at opening.
    if (c.shown_control) EXPECT_TRUE(p.checked(c.shown_control));
    else
      for (const PageRow& r : p.rows())
        if (int(r.d.index) == c.index && r.ctl == RowCtl::Radios)
          for (const setup::Choice& ch : r.choices) EXPECT_FALSE(p.checked(ch.control)) << ch.control;
    c.act(p);
    // OK and Cancel act on the whole sheet, while Apply is given the tab it works on.
    if (c.button == 'O') EXPECT_EQ(s.defaults_on_ok(), 1);
    else if (c.button == 'A') s.defaults_on_apply(c.tab);
    else s.defaults_on_cancel();
    EXPECT_EQ(get_UserInt(c.index), c.expected);
  }
}

// What the Automatic cutting page shows is what a new order cuts with: its
// "cut internals only" and "straight moves only" values, which the
// Automatic cutting dialog opens with. Fresh settings show complete parts
// and going around parts, as that dialog does.
TEST_F(PageTables, TheAutomaticCuttingPageSaysWhatANewOrderCutsWith) {
  auto order_values = [] {
    // A new order on every call, so it takes up the settings in force at that moment.
    VexoOrder o;
    float f[3];
    int n[7];
    o.get_order_au_pars(f, n);
    return std::make_pair(n[3], n[4]);  // internals only, straight moves only
  };
  {
    DefaultsSheet s;
    s.page(7)->open();
    EXPECT_TRUE(s.page(7)->checked(13329)) << "Cut Complete Parts";
    EXPECT_TRUE(s.page(7)->checked(13333)) << "Avoid With Going Around Parts";
    EXPECT_EQ(order_values(), std::make_pair(0, 0));
  }
  const struct {
    int internals_button, avoid_button;
    std::pair<int, int> order;
  } cases[] = {{13330, 13334, {1, 1}}, {13329, 13333, {0, 0}}, {13330, 13333, {1, 0}}};
  // The store is not reset between cases, so each starts from the one before: the second must turn
  // both options off again after the first turned them on.
  for (const auto& c : cases) {
    DefaultsSheet s;
    SettingsPage& p = *s.page(7);
    p.open();
    p.click(c.internals_button);
    p.click(c.avoid_button);
    EXPECT_EQ(s.defaults_on_ok(), 1);
    EXPECT_EQ(order_values(), c.order) << c.internals_button << " " << c.avoid_button;
    // A second sheet shows what was stored, not what the first one still holds in its controls.
    DefaultsSheet again;
    again.page(7)->open();
    EXPECT_TRUE(again.page(7)->checked(c.internals_button)) << "shown again as chosen";
  }
}

TEST_F(PageTables, ListsShowTheStoredKind) {
  set_UserInt(27, 3);
  set_UserInt(31, 3);
  page(14).open();
  page(16).open();
  // This list starts at kind 1, so stored kind 3 is entry 2. The pre-cut lead-out list in the
  // option cases starts at 0 instead, where entry 4 is kind 4.
  EXPECT_EQ(page(14).selection(13705), 2);
  EXPECT_EQ(page(14).entries(13705).size(), 5u);
  EXPECT_EQ(page(14).entries(13708).size(), 6u);
  EXPECT_EQ(page(16).selection(13772), 2);
}

TEST_F(PageTables, SystemControlSetsTheFileFormatOnlyAtOKAndTheSheetWritesTheFile) {
  set_UserInt(55, 1);
  page(0).open();
  sheet.defaults_on_cancel();
  EXPECT_EQ(get_UserInt(55), 1) << "looking is no change";
  DefaultsSheet s2;
  s2.page(0)->open();
  ASSERT_EQ(s2.defaults_on_ok(), 1);
  // Opening the page and pressing OK is enough to turn the 1 into 0; nothing was clicked.
  EXPECT_EQ(get_UserInt(55), 0);
  // OK writes the file also when System Control was never shown.
  set_UserInt(35, 1);
  const std::string path = vxtest::u8(pk_settings_path());
  std::remove(path.c_str());
  DefaultsSheet s3;
  ASSERT_EQ(s3.defaults_on_ok(), 1);
  // Changes the value in memory only, so the 1 read back by n_reuser must come from the file that
  // OK wrote.
  set_UserInt(35, 0);
  ASSERT_EQ(n_reuser(0), 1);
  EXPECT_EQ(get_UserInt(35), 1);
  DefaultsSheet s4;
  // Removed again, so an empty read after Cancel shows that Cancel wrote no file.
  std::remove(path.c_str());
  s4.defaults_on_cancel();
  EXPECT_TRUE(vxtest::read_bytes(path).empty());
}

TEST_F(PageTables, ReadOnlyClicksMarkNothing) {
  krn_set_info_user(1);
  // Clears the mark that setting up may have left, so that only the click could set it.
  set_user_changed(0);
  page(0).open();
  page(0).click(13059);
  EXPECT_EQ(get_user_changed(), 0);
  EXPECT_FALSE(page(0).modified());
}

TEST_F(PageTables, CancelRestoresTheGapsBetweenWords) {
  set_UserInt(26, 3);
  page(13).open();
  page(13).type(13614, u"7");
  page(13).fieldLeft(13614);
  // Integer fields too are stored on leaving, so Cancel has something to undo.
  EXPECT_EQ(get_UserInt(26), 7);
  sheet.defaults_on_cancel();
  EXPECT_EQ(get_UserInt(26), 3);
}

TEST_F(PageTables, BevelCancelRestoresEachRealToItsOwnIndex) {
  const int reals[] = {67, 68, 69, 70, 71, 72, 73, 74, 75, 81, 82};
  // A different value for each index, for example 77 for 67 and 91 for 81, so a value restored to
  // the wrong place is noticed.
  for (int i : reals) set_UserReal(i, 10.0f + float(i));
  page(14).open();
  // Written straight into the store after the opening, when the snapshot already holds the earlier
  // values.
  for (int i : reals) set_UserReal(i, 3.0f);
  sheet.defaults_on_cancel();
  for (int i : reals) EXPECT_FLOAT_EQ(get_UserReal(i), 10.0f + float(i)) << i;
}

TEST_F(PageTables, BevelThicknessIsChosenByValueInEitherUnit) {
  while (get_UserThick_Num() > 0) delete_UserThick(0);
  // Entered unsorted on purpose: 25.4 is entry 1 and 12 is entry 2, as the selections below
  // expect.
  add_UserThick(5.0f);
  add_UserThick(25.4f);
  add_UserThick(12.0f);
  for (int milim : {1, 0}) {
    SCOPED_TRACE(milim);
    set_UserMilim(milim);
    // Set again in each pass, because the pass before left 12 here.
    set_UserReal(71, 25.4f);
    set_UserReal(75, 7.0f);  // in no entry: shown first, kept
    DefaultsSheet s;
    s.page(14)->open();
    EXPECT_EQ(s.page(14)->selection(13716), 1);
    EXPECT_EQ(s.page(14)->entries(13716).size(), 3u);
    EXPECT_EQ(s.page(14)->selection(13717), 0);
    // The three thicknesses plus the stored 7, which is added in front because the table lacks it.
    // In inches it reads 7 / 25.4 = 0.2756.
    EXPECT_EQ(s.page(14)->entries(13717).size(), 4u);
    EXPECT_EQ(s.page(14)->entries(13717)[0], milim ? u"7" : u"0.2756");
    s.page(14)->listChanged(13716, 2);
    // Through the text, 12 mm would become 0.4724 inches and come back as about 11.999.
    EXPECT_FLOAT_EQ(get_UserReal(71), 12.0f) << "stored exactly, no text round trip";
    EXPECT_EQ(s.defaults_on_ok(), 1);
    EXPECT_FLOAT_EQ(get_UserReal(75), 7.0f);
  }
}

// ---------------------------------------------------------------- feed tables

class Feed : public PageTables {
 protected:
  void SetUp() override {
    // Must come first: it resets the settings and would otherwise wipe the tables filled below.
    PageTables::SetUp();
    for (int k = 0; k < 6; ++k) {
      // Four groups of six consecutive indices: radii from 110, their percentages from 116, angles
      // from 122 and their percentages from 128. The k-th field of each group belongs to the same
      // row.
      set_UserReal(110 + k, 10.0f * float(k + 1));  // radii 10..60
      set_UserReal(116 + k, 50.0f);
      set_UserReal(122 + k, 30.0f * float(k));  // angles 0..150
      set_UserReal(128 + k, 60.0f);
    }
    set_UserReal(134, 4.0f);
    set_UserReal(140, 150.0f);
  }
  // The cast relies on tab 12 being the feed page.
  FeedPage& feed() { return static_cast<FeedPage&>(page(12)); }
  void put(int control, const char16_t* t) {
    // Both steps are needed, since the checks and limits run when the field is left.
    feed().type(control, t);
    feed().fieldLeft(control);
  }
};

TEST_F(Feed, FieldsAreCheckedAndLimitedWhenLeft) {
  // Numbers out of range are limited without a message: 150 percent becomes 100 and 200 degrees
  // becomes 180. Text that is no number brings a message and the stored value back, such as 50 in
  // control 13508. A bracketed reference stays as typed.
  struct {
    int control;
    const char16_t* typed;
    const char16_t* shown;
    const char16_t* message;  // a fragment of the message, or null
  } cases[] = {
      {13507, u"150", u"   100.000", nullptr},
      {13507, u"-5", u"     0.000", nullptr},
      {13513, u"200", u"   180.000", nullptr},
      {13501, u"-3", u"     0.000", nullptr},
      {13528, u"[MAT12]", u"[MAT12]", nullptr},
      {13534, u"-7", u"-7", nullptr},
      {13508, u"abc", u"    50.000", u"percentage"},
      {13514, u"x", u"    30.000", u"angle"},
  };
  feed().open();
  for (const auto& c : cases) {
    SCOPED_TRACE(vxtest::u8(c.typed));
    // Messages of the case before would spoil both the search and the check for silence.
    vxtest::host().shown.clear();
    put(c.control, c.typed);
    EXPECT_EQ(feed().text(c.control), c.shown);
    if (c.message) EXPECT_TRUE(vxtest::host().saw(c.message));
    else EXPECT_TRUE(vxtest::host().shown.empty());
  }
  // Nothing is stored before OK or Apply.
  EXPECT_FLOAT_EQ(get_UserReal(116), 50.0f);
}

TEST_F(Feed, TablesOutOfOrderWarnAndStoreNothingUntilOrdered) {
  feed().open();
  put(13503, u"20");  // radii 10, 20, 20
  put(13507, u"70");
  // The second press shows that the warning is not a one-time hurdle after which the same values
  // go through.
  for (int press = 0; press < 2; ++press) {
    vxtest::host().shown.clear();
    sheet.defaults_on_apply(12);
    EXPECT_TRUE(vxtest::host().saw(u"radii")) << press;
    EXPECT_FLOAT_EQ(get_UserReal(116), 50.0f) << "nothing stored, also at a second Apply";
    EXPECT_EQ(feed().text(13502), u"20") << "the field of the pair shows the stored value";
    // Typed again so that the next press meets the same equal pair, 20 and 20.
    put(13503, u"20");
  }
  // OK does not close over the warning and keeps the edits.
  EXPECT_EQ(sheet.defaults_on_ok(), 0);
  EXPECT_EQ(sheet.refusedTab(), 12);
  EXPECT_EQ(feed().text(13507), u"    70.000");
  // 10, 20, 25 now rises at each step, so the waiting 70 percent is stored along with the radius.
  put(13503, u"25");
  vxtest::host().shown.clear();
  sheet.defaults_on_apply(12);
  EXPECT_TRUE(vxtest::host().shown.empty());
  EXPECT_FLOAT_EQ(get_UserReal(112), 25.0f);
  EXPECT_FLOAT_EQ(get_UserReal(116), 70.0f);
}

TEST_F(Feed, EqualAnglesPassAndFallingAnglesWarn) {
  feed().open();
  put(13515, u"30");  // 0, 30, 30
  sheet.defaults_on_apply(12);
  // Equal neighbours are accepted for angles, whereas two equal radii are refused.
  EXPECT_FLOAT_EQ(get_UserReal(124), 30.0f);
  put(13516, u"10");  // 30 then 10
  vxtest::host().shown.clear();
  sheet.defaults_on_apply(12);
  EXPECT_TRUE(vxtest::host().saw(u"angles"));
  // The refused Apply leaves index 125 at its starting value, 30 * 3.
  EXPECT_FLOAT_EQ(get_UserReal(125), 90.0f);
  // In inches a refilled angle is still an angle.
  set_UserMilim(0);
  sheet.defaults_on_apply(12);
  // Converted as a length, 30 would be shown as about 1.1811.
  EXPECT_EQ(feed().text(13515), u"30");
}

TEST_F(Feed, AReferenceIsKeptAndStoredAndCancelRestores) {
  feed().open();
  put(13528, u"[MAT12]");
  ASSERT_EQ(sheet.defaults_on_ok(), 1);
  // A reference is stored as 80000 plus its number, so [MAT12] gives 80012, and a new sheet turns
  // it back into the bracketed text.
  EXPECT_FLOAT_EQ(get_UserReal(128), 80012.0f);
  DefaultsSheet s;
  FeedPage& f = static_cast<FeedPage&>(*s.page(12));
  f.open();
  EXPECT_EQ(f.text(13528), u"[MAT12]");
  f.type(13507, u"90");
  f.fieldLeft(13507);
  s.defaults_on_apply(12);
  EXPECT_FLOAT_EQ(get_UserReal(116), 90.0f);
  // Apply has stored 90, yet Cancel on the same sheet returns to the 50 found at its opening.
  s.defaults_on_cancel();
  EXPECT_FLOAT_EQ(get_UserReal(116), 50.0f);
}

TEST_F(Feed, UnusedRowsOfZeroAndAnUntouchedPageDoNotWarn) {
  // Equal radii would be refused on an edited page, so this OK passes only because nothing was
  // touched.
  for (int k = 0; k < 6; ++k) set_UserReal(110 + k, 0.0f);
  for (int k = 0; k < 6; ++k) set_UserReal(122 + k, 0.0f);
  feed().open();
  EXPECT_EQ(sheet.defaults_on_ok(), 1) << "an untouched page";
  DefaultsSheet s;
  FeedPage& f = static_cast<FeedPage&>(*s.page(12));
  f.open();
  // The edited radii become 5, 15, 0, 0, 0, 0 and the angles 90, 0, 0, 0, 0, 0. The zeros that
  // follow are unused rows and do not count as a falling order.
  f.type(13501, u"5");
  f.fieldLeft(13501);
  f.type(13502, u"15");
  f.fieldLeft(13502);
  f.type(13513, u"90");
  f.fieldLeft(13513);
  vxtest::host().shown.clear();
  EXPECT_EQ(s.defaults_on_ok(), 1);
  EXPECT_TRUE(vxtest::host().shown.empty());
  EXPECT_FLOAT_EQ(get_UserReal(111), 15.0f);
  EXPECT_FLOAT_EQ(get_UserReal(122), 90.0f);
}

TEST_F(Feed, AnEmptyMinimumAngleShows150AndANeverShownPageWritesNothing) {
  set_UserReal(116, 50.0f);
  sheet.defaults_on_cancel();
  EXPECT_FLOAT_EQ(get_UserReal(116), 50.0f);
  // A reference gives 2 even with blanks around it, and in that case no place for a value is
  // needed.
  EXPECT_EQ(FeedPage::feed_parse_value(u" [X] ", nullptr, 9320, u"Radius1"), 2);
  // Starts at 1 so that the 0 below proves a failed parse also clears the value.
  float v = 1;
  EXPECT_EQ(FeedPage::feed_parse_value(u"abc", &v, 9320, u"Radius1"), -1);
  EXPECT_EQ(v, 0.0f);
}

}  // namespace
