// The post store: definition files, names, numbering, stations, macros and
// the machine options of the loaded post.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "basekit_internal.h"
#include "nc_test_util.h"

namespace fs = std::filesystem;

namespace {

std::string post_dir() { return bk::path8(get_global_path(VXF_POST)); }

class PostStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(bk_init_workspace(), 1);
    std::error_code ec;
    for (auto& e : fs::directory_iterator(post_dir(), ec)) fs::remove(e.path(), ec);
    vxtest::host().shown.clear();
  }
  // A definition that uses every part of the file.
  static ncpost::Definition full() {
    ncpost::Definition d;
    d.name = u"FULL";
    d.values = {1, 2, 3, 4, 5, 6, 7, 8, 2, -1};
    d.tables[1].label = 12601;
    d.tables[1].items[4] = {12605, 0, 0, u"NC", -1, -1};
    d.tables[3].items[2] = {0, 2, 1234.5678901234567, u"", 3, 4};
    d.tables[14].items[7] = {7, 5, -0.012345, u"back\\slash #hash [X] tab\tnew\nline ü", 9, -9};
    d.stations[0] = {{u"%", -1}, {u"", 4}, {u"([NAME])", -1}};
    d.stations[40] = {{u"-", -1}, {u"", 12}};
    return d;
  }
  static void put(const std::string& name, const std::string& text) {
    vxtest::write_bytes(post_dir() + "/" + name, text);
  }
};

TEST_F(PostStore, EveryTableItemStationAndMacroSurvivesItsFile) {
  ncpost::Definition d = full();
  std::string text = ncpost::write_text(d);
  ncpost::Definition back;
  std::string err;
  ASSERT_TRUE(ncpost::read_text(text, back, &err)) << err;
  EXPECT_EQ(back, d);
  EXPECT_EQ(ncpost::write_text(back), text);

  // Through the store's own calls and files.
  ncpost::current_post() = d;
  ASSERT_EQ(write_post(0, 0, u"FULL"), 1);
  ncpost::current_post() = {};
  wchar16 name[80] = {};
  ASSERT_EQ(n_repost(1, name), 1);
  EXPECT_EQ(std::u16string(name), u"FULL");
  EXPECT_EQ(ncpost::current_post(), d);
  wchar16 buf[250];
  int a = 0, b = 0;
  EXPECT_EQ(n_inq_com_text_val(14, 7, buf, &a, &b), int(d.tables[14].items[7].text.size()));
  EXPECT_EQ(std::u16string(buf), d.tables[14].items[7].text);
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, -9);
  EXPECT_EQ(n_inq_com_format(14, 7), 5);
  EXPECT_EQ(n_inq_com_line_nmess(1, 4), 12605);
  EXPECT_EQ(n_inq_com_nmess(1), 12601);
  EXPECT_EQ(n_inq_com_num_item(14), 7);
  EXPECT_EQ(n_inq_com_text_val(14, 6, buf, &a, &b), -1);
  int v = 0;
  EXPECT_EQ(get_KKC(8, &v), 1);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(get_KKC(10, &v), 0);

  // Stations edited line by line.
  EXPECT_EQ(n_get_station_numbl(0), 3);
  int routine = 0;
  ASSERT_EQ(n_get_station_text_fun(0, 1, buf, &routine), 1);
  EXPECT_EQ(routine, 4);
  ASSERT_EQ(n_get_station_text_fun(0, 2, buf, &routine), 1);
  EXPECT_EQ(std::u16string(buf), u"([NAME])");
  EXPECT_EQ(routine, -1);
  EXPECT_EQ(n_get_station_text_fun(0, 3, buf, &routine), 0);
  clear_station(0);
  EXPECT_EQ(add_station_blck(0, u"G90", 0, -1), 1);
  EXPECT_EQ(add_station_blck(0, nullptr, 1, 12), 1);
  EXPECT_EQ(add_station_blck(0, nullptr, 1, 13), 0);
  EXPECT_EQ(add_station_blck(41, u"x", 0, -1), 0);
  ASSERT_EQ(write_post(0, 0, u"FULL"), 1);
  ASSERT_EQ(n_repost(1, name), 1);
  ASSERT_EQ(n_get_station_numbl(0), 2);
  ASSERT_EQ(n_get_station_text_fun(0, 1, buf, &routine), 1);
  EXPECT_EQ(routine, 12);

  // Macros: names, parameters and the "*" of no default value.
  macro_free();
  change_macro_name(9, u"Bolt circle");
  change_par_macro_name(9, 0, u"Radius\tmm");
  change_par_macro_val(9, 0, u"*");
  change_par_macro_val(9, 9, u"12.5");
  ASSERT_EQ(write_macro(), 1);
  macro_free();
  EXPECT_EQ(std::u16string(get_macro_name(9)), u"");
  ASSERT_EQ(read_macro(), 1);
  EXPECT_EQ(std::u16string(get_macro_name(9)), u"Bolt circle");
  EXPECT_EQ(std::u16string(get_macro_par_name(9, 0)), u"Radius\tmm");
  EXPECT_EQ(std::u16string(n_get_macro_par_val(9, 0, 8)), u"*");
  EXPECT_EQ(std::u16string(n_get_macro_par_val(9, 9, 2)), u"12");
  EXPECT_EQ(std::u16string(get_macro_name(10)), u"");
}

TEST_F(PostStore, VersionOneFilesLoadWithTheirValuesMovedAndAreWrittenAsVersionTwo) {
  // Decimals in General item 2 and the default feed in Feed item 1; items of
  // the user's own stand where version 2 puts fixed roles.
  put("OLD.VXP",
      "VEXO5 POST 1\nNAME OLD\nVALUES 0 0 0 0 0 0 0 0 0 0\n"
      "TABLE 3 0\nITEM 1 0 4 1 -1 -1 \nITEM 2 7 2 4 -1 -1 Decimals\nITEM 8 0 0 0 -1 -1 mine\n"
      "TABLE 6 0\nITEM 1 0 2 1500 -1 -1 \nITEM 2 0 0 0 -1 -1 own\n"
      "TABLE 10 0\nITEM 1 0 0 0 -1 -1 corner text\n"
      "STATION 0\nTEXT %\nEND\n");
  wchar16 name[80] = {};
  ASSERT_EQ(n_repost(1, name), 1);
  const ncpost::Definition& d = ncpost::current_post();
  using ncpost::Item;
  EXPECT_EQ(d.tables.at(3).items.at(2), (Item{0, 4, 0, u"", -1, -1}));  // number words: decimal point
  EXPECT_EQ(d.tables.at(3).items.at(8), (Item{7, 2, 4, u"Decimals", -1, -1}));
  EXPECT_EQ(d.tables.at(3).items.at(9).text, u"mine");
  EXPECT_EQ(d.tables.at(6).items.at(2).value, 1500);
  EXPECT_EQ(d.tables.at(6).items.at(1).value, 0);
  EXPECT_EQ(d.tables.at(6).items.at(3).text, u"own");
  EXPECT_EQ(d.tables.at(6).items.at(11).format, 4);
  EXPECT_EQ(d.tables.at(6).items.at(12).format, 0);
  EXPECT_EQ(d.tables.at(10).items.at(1).format, 4);
  EXPECT_EQ(d.tables.at(10).items.at(4).text, u"corner text");
  // Written back as version 2, which reads unchanged.
  ASSERT_EQ(write_post(0, 0, u"OLD"), 1);
  std::string text = vxtest::read_bytes(post_dir() + "/OLD.VXP");
  EXPECT_EQ(text.rfind("VEXO5 POST 2\n", 0), 0u);
  ncpost::Definition back;
  std::string err;
  ASSERT_TRUE(ncpost::read_text(text, back, &err)) << err;
  EXPECT_EQ(back, d);
  // The shipped posts are version 2 files.
  for (const char* post : {"GCODE", "ESSI"}) {
    std::string shipped = vxtest::read_bytes(std::string(VEXO_SOURCE_DIR) + "/resources/seed/Post/" + post + ".VXP");
    EXPECT_EQ(shipped.rfind("VEXO5 POST 2\n", 0), 0u) << post;
  }
}

TEST_F(PostStore, DamagedFilesAreRefusedWithAMessage) {
  const std::string good = ncpost::write_text(full());
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"foreign", "G21 G90\nG0 X1\n"},
      {"newer version", "VEXO5 POST 3\nNAME X\nEND\n"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"no name", "VEXO5 POST 1\nEND\n"},
      {"item outside a table", "VEXO5 POST 1\nNAME X\nITEM 1 0 0 0 -1 -1 a\nEND\n"},
      {"item number 0", "VEXO5 POST 1\nNAME X\nTABLE 1 0\nITEM 0 0 0 0 -1 -1 a\nEND\n"},
      {"huge item number", "VEXO5 POST 1\nNAME X\nTABLE 1 0\nITEM 99999999999 0 0 0 -1 -1 a\nEND\n"},
      {"real not a number", "VEXO5 POST 1\nNAME X\nTABLE 1 0\nITEM 1 0 0 nan -1 -1 a\nEND\n"},
      {"station 41", "VEXO5 POST 1\nNAME X\nSTATION 41\nTEXT a\nEND\n"},
      {"routine 13", "VEXO5 POST 1\nNAME X\nSTATION 1\nCALL 13\nEND\n"},
      {"bad escape", "VEXO5 POST 1\nNAME X\nSTATION 1\nTEXT a\\q\nEND\n"},
      {"table twice", "VEXO5 POST 1\nNAME X\nTABLE 1 0\nTABLE 1 0\nEND\n"},
      {"text after END", "VEXO5 POST 1\nNAME X\nEND\nTABLE 1 0\n"},
      {"unknown line", "VEXO5 POST 1\nNAME X\nWHAT 1\nEND\n"},
      // Values beyond what the store keeps: a machine option, an enumerated
      // item of a pre and of a post, a free number.
      {"machine option 9e24", "VEXO5 POST 2\nNAME\nTABLE 2 0\nITEM 1 0 4 9e24 1 4\nEND\n"},
      {"pre choice 2147836490", "VEXO5 PRE 1\nNAME\nTABLE 1 0\nITEM 1 0 0 2147836490 0 5\nEND\n"},
      {"post choice 3e9", "VEXO5 POST 2\nNAME X\nTABLE 2 0\nITEM 3 0 4 3e9 -1 -1 Mark\nEND\n"},
      {"number -1.5e9", "VEXO5 POST 2\nNAME X\nTABLE 6 0\nITEM 2 0 2 -1.5e9 -1 -1\nEND\n"},
      {"number just beyond", "VEXO5 POST 2\nNAME X\nTABLE 6 0\nITEM 2 0 2 1000000000.0001 -1 -1\nEND\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ncpost::Definition d = full(), before = d;
    std::string err;
    EXPECT_FALSE(ncpost::read_text(c.text, d, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(d, before);
  }
  // Through the store: the damaged file is reported, the loaded post stays.
  put("BAD.VXP", "VEXO5 POST 1\nNAME BAD\nTABLE 1 0\nITEM 1 0 0 0 -1\nEND\n");
  ncpost::current_post() = full();
  wchar16 name[80] = {};
  EXPECT_EQ(n_repost(1, name), 0);
  EXPECT_TRUE(vxtest::host().saw(u"bad item"));
  EXPECT_EQ(ncpost::current_post(), full());
  // A value out of range: the message names the file, the table and the item,
  // and the machine options stay those of the post loaded before.
  put("BAD.VXP", "VEXO5 POST 2\nNAME\nTABLE 2 0\nITEM 1 0 4 9e24 1 4\nEND\n");
  ncpost::current_post() = nctest::shipped("GCODE");
  ncpost::set_options({});
  ncpost::Options kept = ncpost::options();
  vxtest::host().shown.clear();
  EXPECT_EQ(n_repost(1, name), 0);
  EXPECT_TRUE(vxtest::host().saw(u"BAD.VXP"));
  EXPECT_TRUE(vxtest::host().saw(u"table 2 item 1 holds 9e+24, outside"));
  EXPECT_EQ(get_KKFRAM(), kept.frame);
  // The edges of the range are kept.
  for (const char* v : {"1000000000", "-1e9"}) {
    ncpost::Definition d;
    std::string err;
    EXPECT_TRUE(ncpost::read_text(std::string("VEXO5 POST 2\nNAME X\nTABLE 2 0\nITEM 1 0 4 ") + v + " -1 -1\nEND\n", d, &err))
        << v << " " << err;
  }
  // And a damaged macro file.
  put("MACROS.VXM", "VEXO5 MACROS 1\nMACRO 11 x\nEND\n");
  EXPECT_EQ(read_macro(), 0);
}

TEST_F(PostStore, NamesThatWouldLeaveThePostFolderAreRefused) {
  ncpost::current_post() = full();
  ASSERT_EQ(write_post(0, 0, u"BASE"), 1);
  const char16_t* bad[] = {u"",         u"..",      u"../x",   u"a/b",     u"a\\b", u"x..y", u"C:x",
                           u"tab\there", u" lead",  u"trail.", u"a*b",     u"q?"};
  for (const char16_t* n : bad) {
    SCOPED_TRACE(bk::to_utf8(n));
    EXPECT_EQ(post_name_valid(n), 0);
    EXPECT_EQ(post_save(1, 1, n), 0);
    EXPECT_EQ(write_post(0, 0, n), 0);
    EXPECT_EQ(rename_post(u"BASE", n), 0);
  }
  std::u16string long_name(65, u'A');
  EXPECT_EQ(post_save(1, 1, long_name.c_str()), 0);
  EXPECT_EQ(post_save(1, 1, std::u16string(64, u'A').c_str()), 1);
  // Duplicates, case ignored.
  EXPECT_EQ(post_save(1, 1, u"base"), 0);
  EXPECT_EQ(post_save(1, 1, u"Plasma 2"), 1);
  EXPECT_EQ(rename_post(u"PLASMA 2", u"Base"), 0);
  EXPECT_EQ(rename_post(u"plasma 2", u"Oxy"), 1);
  // Nothing but the three definitions was written, all inside the folder.
  size_t files = 0;
  for (auto& e : fs::directory_iterator(post_dir())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 3u);
  EXPECT_FALSE(fs::exists(fs::path(post_dir()).parent_path() / "x.VXP"));
}

TEST_F(PostStore, PostsAreNumberedByNameAndTheLastOneStays) {
  ncpost::current_post() = full();
  for (const char16_t* n : {u"b", u"C", u"a"}) ASSERT_EQ(write_post(0, 0, n), 1);
  ncpost::current_pre() = full();
  ncpost::current_pre().pre = true;
  ASSERT_EQ(write_pre(0, 0, u"TAPE"), 1);
  EXPECT_EQ(get_number_of_posts("NAME"), 3);
  EXPECT_EQ(get_number_of_posts("NAMP"), 1);
  wchar16 name[80];
  ASSERT_EQ(n_get_post_name(0, name), 1);
  EXPECT_EQ(std::u16string(name), u"a");
  ASSERT_EQ(n_get_post_name(2, name), 1);
  EXPECT_EQ(std::u16string(name), u"C");
  EXPECT_EQ(n_get_post_name(3, name), 0);
  EXPECT_EQ(get_post_number(0, u"B"), 2);
  EXPECT_EQ(get_post_number(0, u"none"), 0);
  EXPECT_EQ(get_post_number(1, u"tape"), 1);
  // nc_repost_1 falls back to the name when the number is out of range.
  int n = 9;
  wchar16 want[80] = u"c";
  EXPECT_EQ(nc_repost_1(&n, want, 0), 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(std::u16string(get_post_name()), u"C");
  n = 0;
  wchar16 none[80] = u"none";
  EXPECT_EQ(nc_repost_1(&n, none, 0), -1);
  // A pre file is no post.
  put("FAKE.VXP", ncpost::write_text(ncpost::current_pre()));
  EXPECT_EQ(n_repost(get_post_number(0, u"FAKE"), name), 0);
  fs::remove(post_dir() + "/FAKE.VXP");

  EXPECT_EQ(delete_post(2, u"b"), 1);
  EXPECT_EQ(delete_post(0, u"a"), 1);
  EXPECT_EQ(get_number_of_posts("NAME"), 1);
  EXPECT_EQ(delete_post(1, u"C"), 0);
  EXPECT_EQ(get_number_of_posts("NAME"), 1);
  EXPECT_EQ(delete_pre(1, u"TAPE"), 0);
}

TEST_F(PostStore, OptionsAreConvertedInOnePlace) {
  // Post table 2: switches 0 = on; mark and drill as they are.
  const struct {
    int item, stored, order;
  } table[] = {{1, 0, 1}, {1, 1, 0}, {2, 0, 1}, {4, 1, 0}, {5, 0, 1}, {3, 4, 4}, {3, 9, 4}, {6, 2, 2}, {6, -1, 0}};
  for (const auto& c : table) {
    EXPECT_EQ(ncpost::option_from_post(c.item, c.stored), c.order) << c.item << " " << c.stored;
    if (c.stored >= 0 && c.stored <= (c.item == 3 ? 4 : c.item == 6 ? 2 : 1)) {
      EXPECT_EQ(ncpost::option_to_post(c.item, c.order), c.stored);
    }
  }
  // The loaded post's defaults, read in the order's encoding.
  ncpost::current_post() = nctest::shipped("GCODE");
  ncpost::current_post().tables[2].items[1].value = 0; // frame check on
  ncpost::current_post().tables[2].items[3].value = 2; // marking first
  ASSERT_EQ(write_post(0, 0, u"GCODE"), 1);
  wchar16 name[80];
  ASSERT_EQ(n_repost(1, name), 1);
  EXPECT_EQ(get_KKFRAM(), 1);
  EXPECT_EQ(get_KKMARK(), 2);
  EXPECT_EQ(get_KKCOMP(), 0);
  set_KKCOMP(1);
  EXPECT_EQ(get_KKCOMP(), 1);
  set_KKMARK(7);
  EXPECT_EQ(get_KKMARK(), 4);
  // Entry 2/3 of the order is sequence mode 6 with entries off/on, both ways,
  // and entry 0/1 leaves no mode 6 behind.
  for (int e = 0; e < 4; ++e) {
    int seq = -1, entry = -1;
    nc_entry_from_order(e, &seq, &entry);
    EXPECT_EQ(seq, e >= 2 ? 6 : 0);
    EXPECT_EQ(entry, e % 2);
    EXPECT_EQ(nc_entry_to_order(seq, entry), e);
    set_KKSEQ(seq);
    set_KKENTR(entry);
    EXPECT_EQ(nc_entry_to_order(get_KKSEQ(), get_KKENTR()), e);
  }
  // Extension and folders: an extension that could leave the folder is not used.
  EXPECT_EQ(std::u16string(get_id_name()), u"NC");
  n_set_com_text_val(0, nullptr, 1, 4, u"../x", -1, -1, -1);
  EXPECT_EQ(std::u16string(get_id_name()), u"NC");
  n_set_com_text_val(0, nullptr, 1, 4, u"TAP", -1, -1, -1);
  EXPECT_EQ(std::u16string(get_id_name()), u"TAP");
  EXPECT_EQ(bk::path8(get_file_name()), bk::path8(get_global_path(VXF_LISTINGS)));
}

// Values that code set in memory beyond the file's range still convert to
// an int without overflow: to the range's end.
TEST_F(PostStore, StoredValuesConvertToIntsWithinTheRange) {
  const struct {
    double v;
    int whole;
  } cases[] = {{2.7, 2}, {-2.7, -2}, {9e24, 1000000000}, {-9e24, -1000000000}, {std::nan(""), 0}, {1e9, 1000000000}};
  for (const auto& c : cases) EXPECT_EQ(ncpost::whole_value(c.v), c.whole) << c.v;
  ncpost::current_post() = nctest::shipped("GCODE");
  ncpost::current_post().tables[2].items[3].value = 9e24;   // Mark: beyond its last choice
  ncpost::current_post().tables[2].items[6].value = -9e24;  // Drill: below its first
  n_set_com_int_val(2, 1, 1);  // frame check off; the options are read again
  EXPECT_EQ(get_KKMARK(), 4);
  EXPECT_EQ(get_KKDRIL(), 0);
  EXPECT_EQ(get_KKFRAM(), 0);
  // The store brings a value set through its calls into the range.
  n_set_com_int_val(2, 5, 3e38f);
  EXPECT_EQ(ncpost::item_value(ncpost::current_post(), 2, 5), ncpost::kMaxItemValue);
  n_set_pre_com_int_val(1, 1, -3e38f);
  EXPECT_EQ(ncpost::item_value(ncpost::current_pre(), 1, 1), -ncpost::kMaxItemValue);
}

TEST_F(PostStore, ANewWorkspaceHasBothShippedPosts) {
  // The seeding copies the program's seed files into an empty Post folder.
  fs::remove_all(post_dir());
  bk::reset_for_tests();
  ASSERT_EQ(bk_init_workspace(), 1);
  ASSERT_EQ(get_number_of_posts("NAME"), 2);
  wchar16 name[80];
  ASSERT_EQ(n_get_post_name(0, name), 1);
  EXPECT_EQ(std::u16string(name), u"ESSI");
  ASSERT_EQ(n_get_post_name(1, name), 1);
  EXPECT_EQ(std::u16string(name), u"GCODE");
  for (int n = 1; n <= 2; ++n) {
    int k = n;
    ASSERT_EQ(nc_repost_1(&k, name, 0), 0);
    // The shipped files are in the writer's own layout, byte for byte.
    EXPECT_EQ(ncpost::write_text(ncpost::current_post()),
              vxtest::read_bytes(post_dir() + "/" + bk::to_utf8(name) + ".VXP"));
  }
  ASSERT_EQ(read_macro(), 1);
  EXPECT_EQ(std::u16string(get_macro_name(2)), u"Macro3");
  EXPECT_EQ(std::u16string(n_get_macro_par_val(0, 0, 8)), u"*");
  EXPECT_EQ(ncpost::write_macros(ncpost::macros()), vxtest::read_bytes(post_dir() + "/MACROS.VXM"));
}

// The shipped G-code post names its kerf compensation codes in its
// Compensation Commands (table 8, labelled for the editor), and its kerf
// stations write them: switched on, the controller gets G41.1/G42.1 with the
// kerf width and G40, and a code changed in the editor is what is written.
TEST_F(PostStore, TheShippedGcodePostsCompensationCommandsAreWhatItsKerfStationsWrite) {
  ncpost::Definition post = nctest::shipped("GCODE");
  const char16_t* codes[] = {u"G41.1", u"G42.1", u"G40"};
  for (int item = 1; item <= 3; ++item) {
    EXPECT_EQ(ncpost::item_text(post, ncpost::kComp, item), codes[item - 1]) << item;
    const ncpost::SchemaItem* s = ncpost::schema_item(false, ncpost::kComp, item);
    ASSERT_NE(s, nullptr) << item;
    EXPECT_FALSE(std::u16string(GetVexoMessage(s->label)).empty()) << item;
  }
  nc::Program p;
  for (nc::Op op : {nc::Op::Start, nc::Op::CompLeft, nc::Op::CompOff, nc::Op::CompRight, nc::Op::CompOff, nc::Op::End}) {
    nc::Move m;
    m.op = op;
    m.v = 1.5;
    p.moves.push_back(m);
  }
  std::string text = nc::emit(p, post, u"K");
  EXPECT_NE(text.find("G41.1 D1.500"), std::string::npos) << text;
  EXPECT_NE(text.find("G42.1 D1.500"), std::string::npos) << text;
  int kerf_off = 0;
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) kerf_off += l == "G40" || l == "G40\r";
  EXPECT_EQ(kerf_off, 3) << "two kerf offs and the end of the program\n" << text;
  ncpost::current_post() = post;
  n_set_com_text_val(0, nullptr, ncpost::kComp, ncpost::kCompLeft, u"G41", -1, -1, -1);
  text = nc::emit(p, ncpost::current_post(), u"K");
  EXPECT_NE(text.find("G41 D1.500"), std::string::npos) << text;
  EXPECT_EQ(text.find("G41.1"), std::string::npos) << text;
}

// Writes the fuzz target's seeds (made by the writer) into the folder named
// by VEXO_POST_FILE_SEEDS.
TEST_F(PostStore, FuzzSeeds) {
  const char* dir = std::getenv("VEXO_POST_FILE_SEEDS");
  if (!dir) GTEST_SKIP() << "VEXO_POST_FILE_SEEDS not set";
  vxtest::write_bytes(std::string(dir) + "/full.VXP", ncpost::write_text(full()));
  ncpost::Definition pre = full();
  pre.pre = true;
  vxtest::write_bytes(std::string(dir) + "/full.VXR", ncpost::write_text(pre));
  ncpost::Macros m{};
  m[0].name = u"Bolt circle";
  m[0].par_names[0] = u"Radius\tmm";
  m[0].par_values[0] = u"*";
  vxtest::write_bytes(std::string(dir) + "/macros.VXM", ncpost::write_macros(m));
}

}  // namespace
