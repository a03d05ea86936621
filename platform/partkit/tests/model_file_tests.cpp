// Model files: every field written and read back, damaged and truncated
// files refused with the loaded model kept, a failed write keeps the old
// file, and the part look-ups by whole name.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "basekit.h"
#include "partkit.h"
#include "testsupport.h"

namespace {

// The name is taken as it stands, so callers pass the extension themselves. The result is a UTF-8
// string, which the tests hand to std::filesystem or extend with a suffix.
std::string model_path(const std::u16string& file) { return bk::path8(bk::global_name(file, VXF_MODELS)); }

// A model of two parts: a rectangle with a hole, and a plate with an arc.
std::unique_ptr<VexoModel> sample_model(const std::u16string& name) {
  // Builds the same content on each call, so a test can write one copy to disk and compare what is
  // read back with a second copy made in memory. The numbers in the tests below (material AL,
  // thickness 12.5, quantity 7, the part indices) come from here; changing a value here means
  // changing them too.
  auto m = std::make_unique<VexoModel>();
  m->name = name;
  m->config = u"Plasma 1";
  auto a = std::make_unique<ModelPart>();
  a->setPartName(u"FLANGE Ø100");
  a->setPartMaterial(u"ST37");
  a->setPartThickness(12.5f);
  a->setPartGrain(2);
  a->setPartQuantity(7);
  a->setPartAttr(1, new VexoAttribute(u"Date", u"20261217", 100, 3));
  a->setPartAttr(6, new VexoAttribute(u"Colour", u"blue", 110, -1));
  PartInternal outer, hole;
  // The first point is repeated at the end to close the outline; the 100 x 50 size gives the
  // limits and the perimeter of 300 checked later.
  for (auto [x, y] : {std::pair{0.f, 0.f}, {100.f, 0.f}, {100.f, 50.f}, {0.f, 50.f}, {0.f, 0.f}}) outer.AddXY(x, y);
  // A full circle: start, marker, (radius, 0), centre, end.
  for (auto [x, y] : {std::pair{45.f, 25.f}, {FLARC, 0.f}, {5.f, 0.f}, {40.f, 25.f}, {45.f, 25.f}}) hole.AddXY(x, y);
  a->addContour(outer);
  a->addContour(hole);
  auto b = std::make_unique<ModelPart>();
  b->setPartName(u"AB");
  b->setPartMaterial(u"AL");
  b->setPartThickness(3);
  b->setPartQuantity(1);
  // A half circle of radius 10 bulging to x = 30, counter-clockwise.
  PartInternal arc;
  // The arc group runs from (20, 0) to (20, 20) about (20, 10) with radius 10, so its rightmost
  // point is x = 20 + 10 = 30, which no listed outline point reaches.
  for (auto [x, y] : {std::pair{0.f, 0.f}, {20.f, 0.f}, {FLARC, 0.f}, {10.f, 1.f}, {20.f, 10.f}, {20.f, 20.f},
                      {0.f, 20.f}, {0.f, 0.f}})
    arc.AddXY(x, y);
  b->addContour(arc);
  m->parts.push_back(std::move(a));
  m->parts.push_back(std::move(b));
  // The copy is taken through m->parts because b was moved from just above. Part 2 thus shares
  // AB's material, thickness and contour, and its name begins with AB, so a look-up that compared
  // prefixes would confuse the two.
  auto c = std::make_unique<ModelPart>(*m->parts[1]);
  c->setPartName(u"ABC");
  m->parts.push_back(std::move(c));
  return m;
}

// The loaded model and the summary model outlive a single test, so both are dropped before and
// after each one. SAMPLE.mod is written afresh in SetUp because some tests rename or overwrite it.
class ModelFile : public ::testing::Test {
 protected:
  void SetUp() override {
    model_free();
    inf_model_free();
    std::filesystem::create_directories(bk::path8(get_global_path(VXF_MODELS)));
    // A fatal failure here makes gtest skip the test body, so no test runs against a missing
    // sample.
    ASSERT_TRUE(partkit::write_file(bk::global_name(u"SAMPLE.mod", VXF_MODELS), *sample_model(u"SAMPLE.mod")));
  }
  void TearDown() override {
    model_free();
    inf_model_free();
  }
};

TEST_F(ModelFile, EveryFieldReadsBackAndTheFileIsUtf16WithMark) {
  ASSERT_EQ(n_rmodel(u"SAMPLE", 2105), 0);
  auto want = sample_model(u"SAMPLE.mod");
  ASSERT_EQ(model_ndets(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(*mod_part(i) == *want->parts[size_t(i)]) << i;
  EXPECT_EQ(partkit::current()->config, u"Plasma 1");
  wchar16 name[65];
  get_model_name(name, 65);
  EXPECT_EQ(std::u16string(name), u"SAMPLE.mod");
  const std::string bytes = vxtest::read_bytes(model_path(u"SAMPLE.mod"));
  ASSERT_GE(bytes.size(), 4u);
  // The explicit length of 4 is needed because the literal contains a zero byte: FF FE is the
  // little-endian mark, then V as 56 00.
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE" "V\0", 4));
  // The summary reads the same file without touching the current model.
  ASSERT_EQ(inf_rmodel(u"SAMPLE.mod", 2105), 0);
  EXPECT_EQ(inf_mod_part_number(u"ABC"), 2);
  wchar16 mat[8];
  inf_mod_part_material(0, mat, 8);
  EXPECT_EQ(std::u16string(mat), u"ST37");
  EXPECT_EQ(inf_mod_part_qunet(0), 7);
  EXPECT_FLOAT_EQ(inf_mod_part_thickness(0), 12.5f);
}

// A model file copied from another system with its extension in capitals
// (or a name with a dot of its own) opens by the name the Start list shows.
TEST_F(ModelFile, ExtensionInAnyCaseOpensByItsListedName) {
  const std::string path = model_path(u"SAMPLE.mod");
  // After the rename the folder holds the model under CAPS.MOD, so reading CAPS.mod has to match
  // the extension without regard to case.
  std::filesystem::rename(path, model_path(u"CAPS.MOD"));
  std::filesystem::copy_file(model_path(u"CAPS.MOD"), model_path(u"FLANGE 1.5.Mod"));
  for (const char16_t* name : {u"CAPS", u"CAPS.mod", u"CAPS.MOD", u"FLANGE 1.5"}) {
    // Dropping the model first means the count of 3 below can come only from this read, not from
    // the previous name.
    model_free();
    EXPECT_EQ(n_rmodel(name, 2105), MOD_READ) << bk::to_utf8(name);
    EXPECT_EQ(model_ndets(), 3);
    EXPECT_EQ(inf_rmodel(name, 2105), MOD_READ) << bk::to_utf8(name);
  }
  // The last name read was "FLANGE 1.5", where ".5" belongs to the name and is not taken as an
  // extension. The reported name carries the disk's own spelling, ".Mod".
  wchar16 got[65];
  get_model_name(got, 65);
  EXPECT_EQ(std::u16string(got), u"FLANGE 1.5.Mod") << "the model is the file on disk";
  EXPECT_EQ(n_rmodel(u"NOPE", 2105), MOD_NOT_FOUND);
  std::filesystem::rename(model_path(u"CAPS.MOD"), path);
}

TEST_F(ModelFile, DamagedTruncatedAndNewerFilesAreRefusedAndTheModelKept) {
  ASSERT_EQ(n_rmodel(u"SAMPLE", 2105), 0);
  const std::string good = vxtest::read_bytes(model_path(u"SAMPLE.mod"));
  // A complete file with an empty configuration line, no parts and an END line, so the 3 in its
  // header is what gets it refused.
  const std::string u16v2 = [] {
    std::string s("\xFF\xFE", 2);
    for (char c : std::string("VEXO5 MODEL\t3\r\n\r\n0\r\nEND\r\n")) s += c, s += '\0';
    return s;
  }();
  // The damaged cases are cut from a good file. Taking 10 bytes off the end removes END, CR and
  // LF: five characters of two bytes.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated in a part", good.substr(0, good.size() / 2)},
      {"END line missing", good.substr(0, good.size() - 10)},
      {"newer version", u16v2},
      {"not a model", std::string("\xFF\xFEx\0y\0", 6)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    vxtest::write_bytes(model_path(u"BAD.mod"), c.bytes);
    EXPECT_EQ(n_rmodel(u"BAD", 2105), MOD_REFUSED) << c.what;
    EXPECT_EQ(inf_rmodel(u"BAD", 2105), MOD_REFUSED) << c.what;
    wchar16 name[65];
    // A refused read has to leave the earlier model in place, so both its name and its part count
    // are checked after each case.
    get_model_name(name, 65);
    EXPECT_EQ(std::u16string(name), u"SAMPLE.mod") << c.what;
    EXPECT_EQ(model_ndets(), 3) << c.what;
  }
  // A huge count is refused without being allocated.
  std::string huge("\xFF\xFE", 2);
  for (char c : std::string("VEXO5 MODEL\t1\r\n\r\n999999999\r\n")) huge += c, huge += '\0';
  vxtest::write_bytes(model_path(u"BAD.mod"), huge);
  EXPECT_EQ(n_rmodel(u"BAD", 2105), MOD_REFUSED);
  EXPECT_EQ(n_rmodel(u"MISSING", 2105), MOD_NOT_FOUND);
  EXPECT_EQ(model_ndets(), 3);
}

TEST_F(ModelFile, NamesThatLeaveTheFolderAreNotRead) {
  // SAMPLE.mod exists in the model folder, and the list covers both kinds of slash, a bare parent
  // folder and an empty name. The answer is "not found", not "refused".
  for (const char16_t* n : {u"../SAMPLE", u"sub/SAMPLE", u"..\\SAMPLE", u"..", u""}) {
    EXPECT_EQ(n_rmodel(n, 2105), MOD_NOT_FOUND);
    EXPECT_EQ(inf_rmodel(n, 2105), MOD_NOT_FOUND);
  }
  EXPECT_EQ(mod_is_model(), 0);
}

TEST_F(ModelFile, FailedWriteKeepsTheOldFile) {
  ASSERT_EQ(n_rmodel(u"SAMPLE", 2105), 0);
  const std::string before = vxtest::read_bytes(model_path(u"SAMPLE.mod"));
  mod_part(0)->setPartQuantity(99);
  // The flag is set by hand so that it is known to be 1 before the write that fails.
  set_model_changed(1);
  // The temporary file's name is taken by a folder: the write cannot happen.
  const std::string temp = model_path(u"SAMPLE.mod") + "_TEMP";
  // The inner folder x keeps the blocking folder from being empty, so a plain remove or a rename
  // over it fails as well.
  std::filesystem::create_directories(temp + "/x");
  EXPECT_EQ(n_wmodel_full(0), -1);
  EXPECT_EQ(vxtest::read_bytes(model_path(u"SAMPLE.mod")), before);
  // The flag must survive a failed write, or the unsaved quantity of 99 would pass for saved.
  EXPECT_EQ(get_model_changed(), 1);
  std::filesystem::remove_all(temp);
  EXPECT_EQ(n_wmodel_full(0), 0);
  EXPECT_EQ(get_model_changed(), 0);
  // Read through the summary, because the current model already holds 99 in memory; this shows
  // that the value reached the disk.
  ASSERT_EQ(inf_rmodel(u"SAMPLE", 2105), 0);
  EXPECT_EQ(inf_mod_part_qunet(0), 99);
}

TEST_F(ModelFile, PartLookUpsUseTheWholeName) {
  ASSERT_EQ(n_rmodel(u"SAMPLE", 2105), 0);
  EXPECT_EQ(mod_part_number(u"AB"), 1);
  EXPECT_EQ(mod_part_number(u"ABC"), 2);
  EXPECT_EQ(mod_part_number(u"A"), -1);
  // mod_part_number tells upper from lower case, while mod_part_name on the next line finds ABC
  // from "abc".
  EXPECT_EQ(mod_part_number(u"abc"), -1);
  EXPECT_EQ(mod_part_name(u"abc"), 2);
  // Part 2 already has this name, so the rename is turned down with -2 and the model does not
  // count as changed.
  EXPECT_EQ(mod_set_part_name(1, u"ABC"), -2);
  EXPECT_EQ(get_model_changed(), 0);
  EXPECT_EQ(mod_set_part_name(1, u"AB2"), 0);
  EXPECT_EQ(get_model_changed(), 1);
  // A name buffer too small gets a cut, terminated name.
  wchar16 buf[3];
  // Three units hold two characters and the terminator, so ABC comes back as AB.
  EXPECT_EQ(mod_prtnam(2, buf, 3), 1);
  EXPECT_EQ(std::u16string(buf), u"AB");
  EXPECT_EQ(mod_part_grain(0), 2);
  int* list = nullptr;
  // The material matches in either case, and both AL parts are 3 thick. The call allocates the
  // list of part indices, which the caller releases with utl_free.
  EXPECT_EQ(n_lispar(u"al", 3, &list), 2);
  EXPECT_EQ(list[0], 1);
  EXPECT_EQ(list[1], 2);
  utl_free(list);
  float x0, y0, x1, y1;
  ASSERT_EQ(n_modlim(2105, 0, &x0, &y0, &x1, &y1, 1, 0), 0);
  EXPECT_FLOAT_EQ(x1 - x0, 100);
  EXPECT_FLOAT_EQ(y1 - y0, 50);
  EXPECT_EQ(n_modlim(2105, 5, &x0, &y0, &x1, &y1, 1, 0), -1);
  // 2 * (100 + 50) = 300: the hole's circumference of 10 * pi is not part of the perimeter.
  EXPECT_NEAR(mod_part(0)->getPartPerim(), 300, 1e-3);
  // An arc counts by its bulge and its length; its centre is no point of
  // the outline.
  ASSERT_EQ(n_modlim(2105, 1, &x0, &y0, &x1, &y1, 1, 0), 0);
  EXPECT_FLOAT_EQ(x0, 0);
  EXPECT_FLOAT_EQ(y0, 0);
  EXPECT_NEAR(x1, 30, 1e-4);
  EXPECT_NEAR(y1, 20, 1e-4);
  // Three straight sides of 20 plus the half circle, pi * 10.
  EXPECT_NEAR(mod_part(1)->getPartPerim(), 60 + 10 * M_PI, 1e-3);
}

// A flange of two half circles (radius 100 about (100, 100)) with a bore: its
// box is the outer circle's, not a strip along the base line.
TEST(ModelPartLimits, ArcsOfAFlange) {
  ModelPart p;
  PartInternal outer, bore;
  // Two arc groups share the point (0, 100): it ends the first and starts the second.
  for (auto [x, y] : {std::pair{200.f, 100.f}, {FLARC, 0.f}, {100.f, 1.f}, {100.f, 100.f}, {0.f, 100.f}, {FLARC, 0.f},
                      {100.f, 1.f}, {100.f, 100.f}, {200.f, 100.f}})
    outer.AddXY(x, y);
  // The same layout with radius 40 and direction -1, so the bore runs clockwise, against the outer
  // contour.
  for (auto [x, y] : {std::pair{140.f, 100.f}, {FLARC, 0.f}, {40.f, -1.f}, {100.f, 100.f}, {60.f, 100.f}, {FLARC, 0.f},
                      {40.f, -1.f}, {100.f, 100.f}, {140.f, 100.f}})
    bore.AddXY(x, y);
  p.addContour(outer);
  p.addContour(bore);
  float b[4];
  ASSERT_TRUE(p.limits(&b[0], &b[1], &b[2], &b[3]));
  EXPECT_NEAR(b[0], 0, 1e-3);
  EXPECT_NEAR(b[1], 0, 1e-3);
  EXPECT_NEAR(b[2], 200, 1e-3);
  EXPECT_NEAR(b[3], 200, 1e-3);
  // 2 * pi * 100 for the outer circle alone; the bore would have added 80 * pi.
  EXPECT_NEAR(p.getPartPerim(), 200 * M_PI, 1e-2);
  ModelPart empty;
  // A part without contours has no box, which limits reports by returning false.
  EXPECT_FALSE(empty.limits(&b[0], &b[1], &b[2], &b[3]));
}

TEST_F(ModelFile, DateAttributeIsReplacedInPlace) {
  ASSERT_EQ(n_rmodel(u"SAMPLE", 2105), 0);
  // sample_model gives this part no date, yet not even the first of the three calls may raise the
  // count.
  const int n = mod_part(1)->getPartAttrNumber();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(set_model_part_date_attr(1, u"20270101"), 0);
  EXPECT_EQ(mod_part(1)->getPartAttrNumber(), n);
  wchar16 d[16];
  get_model_part_date_attr(1, d, 16);
  EXPECT_EQ(std::u16string(d), u"20270101");
  std::vector<std::u16string> values;
  // Attribute 1 is the date slot filled in sample_model. Part 2 was copied before part 1 got its
  // date, so it has none and contributes the "*".
  EXPECT_EQ(mod_get_all_part_attr_values(1, values), 3);  // "20261217", "20270101", "*"
  EXPECT_EQ(values[0], u"20261217");
}

TEST_F(ModelFile, PartFilterOfTheSummary) {
  std::vector<std::u16string> parts;
  // The filter stays in force for later calls until it is set again. The material is compared
  // without regard to case, "*" accepts any material, and an empty material with thickness 0 lets
  // all three parts through, which also leaves no restriction behind for later tests.
  partkit::set_part_filter(u"al", 3);
  EXPECT_EQ(getFilterInfModParts(u"SAMPLE", parts), 2);
  EXPECT_EQ(parts, (std::vector<std::u16string>{u"AB", u"ABC"}));
  partkit::set_part_filter(u"*", 12.5f);
  EXPECT_EQ(getFilterInfModParts(u"SAMPLE", parts), 1);
  partkit::set_part_filter(u"", 0);
  EXPECT_EQ(getFilterInfModParts(u"SAMPLE", parts), 3);
  EXPECT_EQ(getFilterInfModParts(u"../SAMPLE", parts), -1);
  EXPECT_EQ(mod_is_model(), 0) << "summaries leave the current model alone";
}

}  // namespace

namespace {

// Widens each byte with a zero high byte, which is right for ASCII text only; a UTF-8 sequence
// would become several wrong characters.
std::string utf16(const std::string& text) {
  std::string s("\xFF\xFE", 2);
  for (char c : text) s += c, s += '\0';
  return s;
}

}  // namespace

TEST_F(ModelFile, ItemsAndTheBevelFlagRoundTripInVersion2) {
  auto m = sample_model(u"ITEMS.mod");
  // A reference into m, so the items added below are both written to the file and kept in memory
  // for the comparison after reading.
  ModelPart& p = *m->parts[0];
  ModelItem mark;
  mark.kind = 7;
  mark.code = 8;
  mark.pen = 10;
  mark.pairs = {1.5f, 2.25f, 30, 2.25f};
  p.addItem(mark);
  ModelItem label;
  label.kind = 8;
  label.reals[0] = 10;
  label.reals[1] = 20;
  label.reals[2] = 0.5f;
  label.reals[3] = 5;
  label.mirror = 1;
  // Characters outside ASCII show that item text survives the round trip.
  label.text = u"Ø 20 – Teil";
  p.addItem(label);
  ModelItem bevel;
  bevel.kind = 19;
  // Five pairs, one with a very large value, which must come back from the file so that the parts
  // still compare equal.
  bevel.pairs = {0, 0, 1, 1, 0, 0, 3.1e26f, 1445, 100, 0};
  p.addItem(bevel);
  p.setPartBevel(1);
  ASSERT_TRUE(partkit::write_file(bk::global_name(u"ITEMS.mod", VXF_MODELS), *m));
  ASSERT_EQ(n_rmodel(u"ITEMS", 2105), 0);
  ASSERT_EQ(model_ndets(), 3);
  EXPECT_TRUE(*mod_part(0) == p);
  EXPECT_EQ(mod_part(0)->getItemCount(), 3);
  EXPECT_EQ(mod_part(0)->getItem(1)->text, u"Ø 20 – Teil");
  EXPECT_EQ(mod_part(0)->getPartBevel(), 1);
  // Items stay with the part they were added to.
  EXPECT_EQ(mod_part(1)->getItemCount(), 0);
  // A copy keeps them.
  ModelPart copy(*mod_part(0));
  EXPECT_TRUE(copy == p);
}

TEST_F(ModelFile, Version1FilesAreReadAsPartsWithoutItems) {
  // One contour of five points is followed directly by END: this version has neither an ITEMS nor
  // a BEVEL line, and the reader has to fill in no items and a flag of 0.
  const std::string v1 = utf16(
      "VEXO5 MODEL\t1\r\nPlasma\r\n1\r\nPART\r\nP1\r\nST37\r\n10 0 2\r\n0\r\n1\r\n5\r\n0 0\r\n10 0\r\n10 10\r\n"
      "0 10\r\n0 0\r\nEND\r\n");
  vxtest::write_bytes(model_path(u"OLD.mod"), v1);
  ASSERT_EQ(n_rmodel(u"OLD", 2105), 0);
  ASSERT_EQ(model_ndets(), 1);
  EXPECT_EQ(mod_part(0)->getPartName(), u"P1");
  EXPECT_EQ(mod_part(0)->getContourCount(), 1);
  EXPECT_EQ(mod_part(0)->getItemCount(), 0);
  EXPECT_EQ(mod_part(0)->getPartBevel(), 0);
  // Written again it becomes version 2 and reads back the same.
  ASSERT_EQ(n_wmodel(0), 0);
  const std::string bytes = vxtest::read_bytes(model_path(u"OLD.mod"));
  EXPECT_NE(bytes.find(std::string("2\0\r\0", 4)), std::string::npos);
  // A copy is needed because the next read replaces the current model, and with it the part that
  // mod_part(0) refers to.
  ModelPart kept(*mod_part(0));
  ASSERT_EQ(n_rmodel(u"OLD", 2105), 0);
  EXPECT_TRUE(*mod_part(0) == kept);
}

TEST_F(ModelFile, DamagedItemRecordsAreRefused) {
  // A valid beginning up to a part with no contours; each case supplies the rest from the ITEMS
  // line on.
  const std::string head = "VEXO5 MODEL\t2\r\nPlasma\r\n1\r\nPART\r\nP1\r\nST37\r\n10 0 2\r\n0\r\n0\r\n";
  struct Case {
    const char* what;
    // The last number of an ITEM line is its pair count. With 3 announced and one given, the BEVEL
    // line stands where a pair is due. The "nan" case matters because the C library's number
    // parsers accept that word.
    std::string items;
  } cases[] = {
      {"item count far too large", "ITEMS 999999999\r\nBEVEL 0\r\nEND\r\n"},
      {"negative item count", "ITEMS -1\r\nBEVEL 0\r\nEND\r\n"},
      {"kind out of range", "ITEMS 1\r\nITEM 99 1 0 1\r\n0 0\r\nBEVEL 0\r\nEND\r\n"},
      {"pair count too large", "ITEMS 1\r\nITEM 7 1 0 5000000\r\n0 0\r\nBEVEL 0\r\nEND\r\n"},
      {"pairs missing", "ITEMS 1\r\nITEM 7 1 0 3\r\n0 0\r\nBEVEL 0\r\nEND\r\n"},
      {"not a number", "ITEMS 1\r\nITEM 7 1 0 1\r\nnan 0\r\nBEVEL 0\r\nEND\r\n"},
      {"text line missing", "ITEMS 1\r\nITEM 8 1 0 0\r\n1 2 0 5 0\r\n"},
      {"bevel flag missing", "ITEMS 0\r\nEND\r\n"},
      {"bevel flag out of range", "ITEMS 0\r\nBEVEL 7\r\nEND\r\n"},
  };
  ASSERT_EQ(n_rmodel(u"SAMPLE", 2105), 0);
  for (const auto& c : cases) {
    vxtest::write_bytes(model_path(u"BADITEM.mod"), utf16(head + c.items));
    EXPECT_EQ(n_rmodel(u"BADITEM", 2105), MOD_REFUSED) << c.what;
    EXPECT_EQ(model_ndets(), 3) << c.what;
  }
  // The counterpart to the missing text line: the same item with its text and a proper ending is
  // read, so the refusals above are not caused by the shared head.
  vxtest::write_bytes(model_path(u"BADITEM.mod"),
                      utf16(head + "ITEMS 1\r\nITEM 8 1 0 0\r\n1 2 0 5 0\r\nHELLO\r\nBEVEL 0\r\nEND\r\n"));
  ASSERT_EQ(n_rmodel(u"BADITEM", 2105), 0);
  EXPECT_EQ(mod_part(0)->getItem(0)->text, u"HELLO");
}
