// The batch lists: entries added, edited and removed, groups, list names,
// settings files read back, damaged files refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "basekit.h"
#include "batchlists.h"
#include "corekit.h"
#include "plates.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

// Makes an entry as if picked from a library, with index 0; plates defined by hand carry index -1,
// as the round trip below shows.
BatchEntry part(const char16_t* name, const char16_t* model, const char16_t* mat, float th, int q = 1) {
  BatchEntry e;
  e.name = name, e.model = model, e.material = mat, e.thickness = th, e.quantity = q, e.index = 0;
  return e;
}

class BatchLists : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_ao_lists();
    // The folder has to exist because some tests write the general file directly. Removing the
    // file keeps a test from reading the state an earlier one saved.
    std::filesystem::create_directories(std::filesystem::path(bk::path8(ao_general_path())).parent_path());
    std::filesystem::remove(bk::path8(ao_general_path()));
  }
  void TearDown() override { clear_ao_lists(); }
};

TEST_F(BatchLists, ListNamesThatMayNameAFile) {
  struct Case {
    const char16_t* name;
    int ok;
  } cases[] = {{u"JOB 12", 1}, {u"a-b_C9", 1}, {u"", 0},       {u"   ", 0},      {u" lead", 0},
               {u"../x", 0},   {u"a/b", 0},    {u"a\\b", 0},    {u"x.vxo", 0},    {u"tab\there", 0},
               {u"\u00e9t\u00e9", 0}};
  for (const Case& c : cases) EXPECT_EQ(ao_list_name_ok(c.name), c.ok) << vxtest::u8(c.name);
  // The length limit is 64 characters, tested on both sides.
  EXPECT_EQ(ao_list_name_ok(std::u16string(64, u'A').c_str()), 1);
  EXPECT_EQ(ao_list_name_ok(std::u16string(65, u'A').c_str()), 0);
  EXPECT_TRUE(ao_state_path(u"../x").empty());
  const std::u16string p = ao_state_path(u"JOB");
  // "Autord_JOB.vxo" has 14 characters: 7 for the prefix, 3 for the list name, 4 for the ending.
  // Just the tail is compared, as the folder depends on the setup.
  EXPECT_EQ(p.substr(p.size() - 14), u"Autord_JOB.vxo");
}

TEST_F(BatchLists, AddEditRemoveEntriesAndGroups) {
  const BatchEntry a = part(u"A", u"M1", u"ST37", 10), b = part(u"B", u"M1", u"ST37", 10),
                   c = part(u"C", u"M2", u"AL", 5);
  // The answer is the number of entries after the adding, so 0 is free to mean refused. The
  // indices used for reading and editing start at 0: the entry answered with 2 is found at index
  // 1.
  EXPECT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  EXPECT_EQ(add_ao_info(&b, AO_RIGHT_PARTS), 2);
  EXPECT_EQ(add_ao_info(&c, AO_RIGHT_PARTS), 3);
  // The same part of the same model is there once; another model's part of
  // that name is another entry.
  BatchEntry a2 = part(u"a", u"m1", u"ST37", 10);
  // Name and model are compared without regard to case, so "a" of "m1" is the entry A of M1.
  EXPECT_EQ(check_in_rlist(&a2, AO_RIGHT_PARTS), 1);
  EXPECT_EQ(add_ao_info(&a2, AO_RIGHT_PARTS), 0);
  a2.model = u"M3";
  EXPECT_EQ(check_in_rlist(&a2, AO_RIGHT_PARTS), 0);
  BatchEntry bad = part(u"", u"M1", u"ST37", 10);
  EXPECT_EQ(add_ao_info(&bad, AO_RIGHT_PARTS), 0);
  EXPECT_EQ(add_ao_info(&a, 1), 0) << "only the selection takes entries";

  EXPECT_EQ(add_def_plate(u"STEE10", u"ST37", 10, 2, 1000, 2000), 1);
  EXPECT_EQ(add_def_plate(u"ANY", u"", 0, 1, 500, 500), 2);
  int np = -1, nq = -1;
  EXPECT_EQ(get_ao_right_num(&np, &nq), 5);
  EXPECT_EQ(np, 3);
  EXPECT_EQ(nq, 2);

  // Groups by material and thickness; the plate of any material and
  // thickness serves both.
  ASSERT_EQ(ao_verify(), 2);
  // getVerifyInds fills both lists with indices into the selection, not with entries, so they hold
  // until the selection changes. That is why the groups are built again before one is deleted
  // further down.
  std::vector<int> plates, parts;
  EXPECT_EQ(getVerifyInds(0, &plates, &parts), 2);
  EXPECT_EQ(parts, (std::vector<int>{0, 1}));
  EXPECT_EQ(plates, (std::vector<int>{0, 1}));
  getVerifyInds(1, &plates, &parts);
  EXPECT_EQ(parts, (std::vector<int>{2}));
  EXPECT_EQ(plates, (std::vector<int>{1}));
  EXPECT_EQ(getVerifyInds(2, &plates, &parts), -1);

  // Editing in place, finding, reading through the list type.
  BatchEntry e;
  ASSERT_EQ(get_part_ao(AO_RIGHT_PARTS, 1, &e), 1);
  e.quantity = 7, e.priority = 3;
  // get_part_ao hands out a copy; the new quantity reaches the list through this call, and
  // get_listitem reads it back below.
  EXPECT_EQ(set_part_ao(AO_RIGHT_PARTS, 1, &e), 1);
  EXPECT_EQ(find_ao_item(AO_RIGHT_PARTS, u"b", u"M1", nullptr), 1);
  EXPECT_EQ(find_ao_item(AO_RIGHT_PARTS, u"B", u"M2", nullptr), -1);
  set_ao_list_type(AO_RIGHT_PARTS);
  ASSERT_NE(get_listitem(1), nullptr);
  EXPECT_EQ(get_listitem(1)->quantity, 7);
  // Three parts are in the list, so index 3 is the first one past the end.
  EXPECT_EQ(get_listitem(3), nullptr);
  EXPECT_EQ(get_listitem(-1), nullptr);

  // Removing the first group keeps the plate the other group needs.
  ao_verify();
  // Group 0 holds the parts A and B and both plates. A, B and STEE10 go; ANY also serves group 1
  // and stays, moving up from index 1 to 0.
  EXPECT_EQ(del_ao_group(0), 1);
  get_ao_right_num(&np, &nq);
  EXPECT_EQ(np, 1);
  EXPECT_EQ(nq, 1);
  EXPECT_EQ(find_ao_item(AO_RIGHT_PLATES, u"ANY", nullptr, nullptr), 0);
  EXPECT_EQ(del_ao_itm(5, AO_RIGHT_PARTS), 0);
  EXPECT_EQ(del_ao_itm(0, AO_RIGHT_PARTS), 1);
  EXPECT_EQ(del_ao_itms(AO_RIGHT_PLATES), 1);
  EXPECT_EQ(get_ao_right_num(nullptr, nullptr), 0);
}

TEST_F(BatchLists, DefinedPlatesAreCheckedLikeLibraryPlates) {
  struct Case {
    const char16_t* name;
    float w, h;
    int q;
    int added;
  } cases[] = {{u"P1", 100, 100, 1, 1},  {u"", 100, 100, 1, 0},     {u"a/b", 100, 100, 1, 0},
               {u"P2", 0.005f, 100, 1, 0}, {u"P3", 100, 0, 1, 0},   {u"P4", 100, 100, 0, 0},
               {u"P1", 100, 100, 1, 0}};
  // The answer is reduced to added or not, since a success gives the growing number of plates. The
  // order of rows matters: the last one is refused because the first has already put P1 in the
  // list.
  for (const Case& c : cases)
    EXPECT_EQ(add_def_plate(c.name, u"ST37", 10, c.q, c.w, c.h) > 0 ? 1 : 0, c.added) << vxtest::u8(c.name);
}

TEST_F(BatchLists, SettingsAndSelectionRoundTripThroughTheStateFile) {
  BatchEntry p = part(u"FLANGE", u"SAMPLES", u"ST37", 12.5f, 4);
  p.priority = 5, p.config = u"SHOP", p.model_quantity = 9, p.nested = 7;
  ASSERT_EQ(add_ao_info(&p, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"STEE12", u"ST37", 12.5f, 3, 3000, 1500), 1);
  AutordSettings s;
  s.post = u"POST1", s.post_number = 1, s.machine = u"Plasma", s.material = u"ST37", s.thickness = 12.5f;
  // The list mode 1 is chosen because settings left at their defaults read back as 2, so a 1 after
  // reading must have come from the file.
  s.thickness_text = u"12.5", s.run_mode = 2, s.heads[0] = 3, s.heads[1] = 1, s.list_mode = 1;
  // Saving also fills in the settings handed over: the file name and the numbers of parts and
  // plates it wrote.
  ASSERT_EQ(save_AUTORD(u"JOB 7", &s), 0);
  EXPECT_EQ(s.file, u"Autord_JOB 7.vxo");
  EXPECT_EQ(s.parts, 1);
  EXPECT_EQ(s.plates, 1);
  // Emptied so that the entries compared below can come from nowhere but the file.
  clear_ao_lists();

  AutordSettings r;
  ASSERT_EQ(read_AUTORD(u"Autord_JOB 7.vxo", &r), 0);
  EXPECT_EQ(r.list, u"JOB 7");
  EXPECT_EQ(r.post, u"POST1");
  EXPECT_EQ(r.machine, u"Plasma");
  EXPECT_EQ(r.run_mode, 2);
  EXPECT_EQ(r.heads[0], 3);
  EXPECT_EQ(r.list_mode, 1);
  EXPECT_FLOAT_EQ(r.thickness, 12.5f);
  EXPECT_EQ(get_ao_right_num(nullptr, nullptr), 0) << "the selection waits for fill_arrs";
  // Reading and filling are two steps: read_AUTORD keeps the entries back, and fill_arrs puts them
  // into the selection and answers how many, here one part and one plate.
  EXPECT_EQ(fill_arrs(0, r.list_mode), 2);
  const std::vector<BatchEntry>*parts = nullptr, *plates = nullptr;
  get_arrs(&parts, &plates);
  ASSERT_EQ(parts->size(), 1u);
  // The whole entry is compared, so a field that is written but not read back, or the reverse,
  // shows up here.
  EXPECT_EQ((*parts)[0], p);
  ASSERT_EQ(plates->size(), 1u);
  EXPECT_EQ((*plates)[0].name, u"STEE12");
  EXPECT_EQ((*plates)[0].index, -1);
  // The general file holds the same list.
  AutordSettings g;
  ASSERT_EQ(read_AUTORD(u"AUTORD.VXO", &g), 0);
  EXPECT_EQ(g.list, u"JOB 7");

  // Unsafe names are refused before anything is written or read.
  EXPECT_EQ(save_AUTORD(u"../evil", &s), -1);
  EXPECT_EQ(read_AUTORD(u"../AUTORD.VXO", &r), 1);
  // The answers tell two cases apart: -1 for a file that is not there, 1 for a name or content
  // that is refused.
  EXPECT_EQ(read_AUTORD(u"Autord_NONE.vxo", &r), -1);
}

TEST_F(BatchLists, ListModeAndDamagedFiles) {
  AutordSettings s;
  ASSERT_EQ(save_AUTORD(u"", &s), 0);
  const std::string path = bk::path8(ao_general_path());
  std::string good = vxtest::read_bytes(path);
  ASSERT_FALSE(good.empty());
  std::u16string text;
  {
    AutordSettings r;
    ASSERT_EQ(read_AUTORD(u"AUTORD.VXO", &r), 0);
    EXPECT_EQ(r.list_mode, 2);
  }
  // The list mode word is the third number of the settings line; rewrite
  // it in a plain copy of the file.
  set_UserInt(0, get_UserInt(0));
  auto write_plain = [&](const std::string& modeword) {
    std::string t =
        "VEXO5 AUTORD\t1\r\n\r\n\r\n\r\n\r\n\r\n\r\n0 -1 " + modeword +
        " 0 0 0 1 0 0 1 1 1 0 6000 0 0 0 0 0\r\nPARTS 0\r\nPLATES 0\r\nEND\r\n";
    vxtest::write_bytes(path, t);
  };
  struct Case {
    const char* word;
    int mode;
  } modes[] = {{"1", 1}, {"257", 1}, {"2", 2}, {"0", 2}, {"99", 2}};
  // The mode sits in the low byte: 257 is 256 + 1 and reads as 1. A value that is neither 1 nor 2,
  // such as 0 or 99, falls back to 2.
  for (const Case& c : modes) {
    write_plain(c.word);
    AutordSettings r;
    ASSERT_EQ(read_AUTORD(u"AUTORD.VXO", &r), 0) << c.word;
    EXPECT_EQ(r.list_mode, c.mode) << c.word;
  }
  // An entry line of an older file has no copies nested: they read 0. A
  // count out of range refuses the file.
  const std::string entry = "VEXO5 AUTORD\t1\r\n\r\n\r\n\r\n\r\n\r\n\r\n0 -1 2 0 0 0 1 0 0 1 1 1 0 6000 0 0 0 0 0\r\n"
                            "PARTS 1\r\nFLANGE\r\nSAMPLES\r\nST37\r\n\r\n10 0 4 0 2 0 0 9 1 0 0 1";
  const std::string tail = "\r\nPLATES 0\r\nEND\r\n";
  struct Nested {
    const char* end;
    int read, nested;
  };
  for (const Nested& c : {Nested{"", 0, 0}, Nested{" 6", 0, 6}, Nested{" -1", 1, 0}, Nested{" 2000000", 1, 0}}) {
    vxtest::write_bytes(path, entry + c.end + tail);
    AutordSettings r;
    ASSERT_EQ(read_AUTORD(u"AUTORD.VXO", &r), c.read) << c.end;
    if (c.read != 0) continue;
    // The second good ending fills again without clearing first, and the size below must still be
    // 1: a fill does not pile the same entry up.
    fill_arrs(0, 2);
    const std::vector<BatchEntry>* parts = nullptr;
    get_arrs(&parts, nullptr);
    ASSERT_EQ(parts->size(), 1u);
    EXPECT_EQ((*parts)[0].nested, c.nested) << c.end;
    EXPECT_EQ((*parts)[0].model_quantity, 9);
  }
  // Damaged: a wrong head, a count beyond the entries, a huge count, a
  // truncation; the settings handed in stay.
  const char* bad[] = {
      "VEXO5 AUTORD\t9\r\n",
      "VEXO5 AUTORD\t1\r\n\r\n\r\n\r\n\r\n\r\n\r\n0 -1 2 0 0 0 1 0 0 1 1 1 0 6000 0 0 0 0 0\r\nPARTS 2\r\nA\r\n",
      "VEXO5 AUTORD\t1\r\n\r\n\r\n\r\n\r\n\r\n\r\n0 -1 2 0 0 0 1 0 0 1 1 1 0 6000 0 0 0 0 0\r\nPARTS 99999999\r\n",
      "VEXO5 AUTORD\t1\r\n../x\r\n\r\n\r\n\r\n\r\n\r\n0 -1 2 0 0 0 1 0 0 1 1 1 0 6000 0 0 0 0 0\r\nPARTS 0\r\n"
      "PLATES 0\r\nEND\r\n",
      "VEXO5 AUTORD\t1\r\n\r\n\r\n\r\n\r\n\r\n\r\n0 nan 2 0 0 0 1 0 0 1 1 1 0 6000 0 0 0 0 0\r\nPARTS 0\r\n"
      "PLATES 0\r\nEND\r\n",
      "garbage"};
  // Two of the rows are complete files refused for a single value, "../x" in the second line and
  // nan among the numbers. The text in post shows that a refused file does not leave the caller
  // with half-read settings.
  for (const char* b : bad) {
    vxtest::write_bytes(path, b);
    AutordSettings r;
    r.post = u"kept";
    EXPECT_EQ(read_AUTORD(u"AUTORD.VXO", &r), 1) << b;
    EXPECT_EQ(r.post, u"kept");
  }
}

TEST_F(BatchLists, PlatesOfTheLibraryFillTheLeftList) {
  // The loaded plates and the filter outlive a test, so both are reset here and again at the end.
  plate_free();
  setPlateFilter(u"", 0);
  std::filesystem::create_directories(std::filesystem::path(bk::path8(plates::library_path(0))).parent_path());
  PlateEntry a;
  a.name = u"P1", a.material = u"ST37", a.thickness = 10, a.quantity = 4, a.xsize = 1000, a.ysize = 2000;
  // The copy differs in name and material but not in size or thickness, so it is the material
  // filter that drops P2 and leaves one plate of the two in the file.
  PlateEntry b = a;
  b.name = u"P2", b.material = u"AL";
  ASSERT_TRUE(plates::write_file(plates::library_path(0), 0, {a, b}));
  setPlateFilter(u"ST37", 0);
  EXPECT_EQ(lst_plates(0), 1);
  // Switches the left list to the plates; its count then follows the filtered library, not the
  // file.
  setAUTOMode(1);
  EXPECT_EQ(get_ao_left_num(), 1);
  const auto rows = ao::pane_rows(4);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], u"P1");
  EXPECT_EQ(rows[0][3], u"ST37");
  EXPECT_EQ(lst_plates(7), -1);
  setPlateFilter(u"", 0);
  plate_free();
}

}  // namespace
