// The order file: writing through a copy, reading back every kept field, the
// version gates, damaged and truncated files, the lead and cutting-list
// sections.
#include <cmath>
#include <filesystem>

#include "ordfile_fixture.h"

namespace {

using ordtest::OrderTest;
using Lines = std::vector<std::u16string>;
namespace fs = std::filesystem;

std::string orders_dir() { return bk::path8(get_global_path(VXF_ORDERS)); }
using ordfix::order_path;
using ordfix::order_path8;

// Splits at CR LF only, so a lone CR or LF stays inside its line. Empty lines in the middle are
// kept, because the tests count lines from a heading. A last piece without a line end is kept too,
// but a text that ends in CR LF gives no extra empty line: "a", CR LF, CR LF, "b" gives three
// lines, the second one empty.
Lines split_lines(const std::u16string& t) {
  Lines out;
  size_t b = 0;
  for (size_t e; (e = t.find(u"\r\n", b)) != std::u16string::npos; b = e + 2) out.push_back(t.substr(b, e - b));
  if (b < t.size()) out.push_back(t.substr(b));
  return out;
}

// Starts at byte 2 to pass over the byte order mark and joins each pair low byte first. The casts
// to unsigned char matter: a signed byte such as E4 would otherwise spread its sign into the high
// half. A single byte left at the end is ignored.
std::u16string read_text(const std::u16string& file) {
  std::string b = vxtest::read_bytes(order_path8(file));
  std::u16string t;
  for (size_t i = 2; i + 1 < b.size(); i += 2) t += char16_t((unsigned char)b[i] | ((unsigned char)b[i + 1] << 8));
  return t;
}

Lines file_lines(const std::u16string& file) { return split_lines(read_text(file)); }

// The reverse of file_lines: each line gets a CR LF, the last one too. Tests take a written file
// apart, change a line and put it back with this pair.
void put_lines(const std::u16string& file, const Lines& lines) {
  std::u16string t;
  for (const auto& l : lines) t += l + u"\r\n";
  ordfix::put_order_text(file, t);
}

// Gives the first equal line at or after from. When there is none the test is marked as failed and
// the answer is l.size(), one past the last line. Only whole lines match, so a heading is not
// found inside a longer text.
size_t index_of(const Lines& l, const std::u16string& s, size_t from = 0) {
  for (size_t i = from; i < l.size(); ++i)
    if (l[i] == s) return i;
  ADD_FAILURE() << "no line " << bk::to_utf8(s);
  return l.size();
}

class OrderFile : public OrderTest {
 protected:
  // The current order, filled with every kind of kept content.
  VexoOrder* rich() {
    VexoOrder* o = new_order(u"RICH");
    ordfix::fill_rich(o);
    return o;
  }
  // Reads a file into a new order (not current); the read result in *r.
  std::unique_ptr<VexoOrder> read_back(const std::u16string& file, int* r) {
    // The caller owns the new order and must look at the result before using it. The read also
    // replaces the shared cutting list, so a test that wants to compare lists has to copy the old
    // one first.
    auto b = std::make_unique<VexoOrder>();
    *r = b->Read(order_path(file).c_str(), APP_NEST);
    return b;
  }
};

TEST_F(OrderFile, WholeOrderReadsBackAsWritten) {
  VexoOrder* o = rich();
  // Copied before writing and reading back, since the read puts its own list in the place of this
  // one.
  const auto list = ordfix::cut_list_copy();
  ASSERT_EQ(o->Write(u"RICH.ORD", APP_NEST), 0);
  EXPECT_FALSE(fs::exists(order_path8(u"RICH_TEMP.ORD"))) << "the copy took the file's name";

  const std::string bytes = vxtest::read_bytes(order_path8(u"RICH.ORD"));
  ASSERT_GT(bytes.size(), 20u);
  // FF FE is the byte order mark of UTF-16 with the low byte first, which read_text relies on when
  // it skips two bytes.
  EXPECT_EQ((unsigned char)bytes[0], 0xFF);
  EXPECT_EQ((unsigned char)bytes[1], 0xFE);
  const Lines lines = file_lines(u"RICH.ORD");
  EXPECT_EQ(lines[0], u"20080601");
  const size_t end = index_of(lines, u"*********** End of Summary ****************");
  EXPECT_EQ(lines[end + 1], u"");
  // Each search starts behind the heading found before it, so the loop checks the order of the
  // sections and not only that they exist. Starting at the end of the summary keeps an equal line
  // in the summary from being taken for a heading.
  size_t at = end;
  for (const char16_t* s : {u"CheckSumm", u"Nested_Plate_Information", u"Leads_descriptions", u"Unique_Parts",
                            u"Nested_Parts", u"Unique_Groups", u"Order_Geometry", u"Cutting_List",
                            u"Autocut parameters"})
    at = index_of(lines, s, at + 1);

  // A start value that is none of the results these tests expect, so a read that leaves it unset
  // does not pass by chance.
  int r = -5;
  auto back = read_back(u"RICH.ORD", &r);
  ASSERT_EQ(r, 0);
  ordfix::expect_same_order(o, back.get());
  EXPECT_EQ(back->getIssue(), 20080601);
  const auto again = ordfix::cut_list_copy();
  ASSERT_EQ(again.size(), list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(again[i].x, list[i].x) << i;
    EXPECT_EQ(again[i].y, list[i].y) << i;
  }
  wchar16 t1[9], t2[9];
  // The text of a saved record is looked up from its x and y, and the text read back by its index
  // in the current list. Records without a text answer negative and are skipped.
  for (int i = 0; i < int(list.size()); ++i)
    if (cut_text_of_record(list[size_t(i)].x, list[size_t(i)].y, t1) >= 0) {
      ASSERT_GE(cut_get_ct_text(i, t2), 0);
      EXPECT_EQ(std::u16string(t1), std::u16string(t2));
    }

  // The summary at the head is readable without loading the order.
  infOrder inf;
  ASSERT_EQ(inf.Read(order_path(u"RICH.ORD").c_str(), APP_ORDER), 0);
  EXPECT_EQ(inf.getOrderMaterial(), o->getOrderMaterial());
  EXPECT_EQ(inf.getUParts(), 2);
  EXPECT_EQ(inf.getNParts(), 3);
  EXPECT_GT(inf.getNestUtil(), 0);
  back.reset();
}

TEST_F(OrderFile, WriterRules) {
  VexoOrder* o = new_order(u"RULES");
  o->addUPart(part(u"P"));
  // Two of the seven distances are far beyond any real length. The writer replaces them by 100,
  // and the check after the write looks at the order itself: the values are corrected in memory as
  // well as in the file.
  const float dis[7] = {2e20f, 0, 0, 0, 0, 3e21f, 0};
  o->setDis(dis);
  const RealPoint drv[3] = {{0, 0}, {1, 0}, {0, 0}};
  o->setDrv(drv, 3);  // no placement: the drive outline is not written
  ASSERT_EQ(o->Write(u"RULES.ORD", APP_ORDER), 0);
  float d[7];
  o->getDis(d);
  EXPECT_EQ(d[0], 100);
  EXPECT_EQ(d[5], 100);
  // The drive outline is likewise cleared in the order and not only left out of the file. A caller
  // that still needs it has to copy it before writing.
  int n = -1;
  o->getDrv(n);
  EXPECT_EQ(n, 0);
  int r = 0;
  auto back = read_back(u"RULES.ORD", &r);
  ASSERT_EQ(r, 0);
  back->getDis(d);
  EXPECT_EQ(d[0], 100);
  int nb = -1;
  back->getDrv(nb);
  EXPECT_EQ(nb, 0);
  EXPECT_EQ(back->getKodfrm(), 1) << "a plate outline gives a form code";
  // The plate area is worked out from the 3000 by 1500 outline, 4500000 in all.
  EXPECT_FLOAT_EQ(back->storedAreplt(), 3000.0f * 1500);
  // These 8 records are the prologue that each new cutting list begins with; the tests below count
  // from behind it.
  EXPECT_EQ(ordfix::cut_list_copy().size(), 8u) << "no cutting list: a fresh one";
  EXPECT_EQ(cut_xct(0), 0);
  back.reset();

  // A line break inside a text cannot put the file out of step, wherever
  // the text is kept: the order's own fields, a part's name, an attribute.
  o->setComment(u"two\r\nlines");
  o->setUPartName(0, u"part\nname");
  // Has to stop the test, because the next line uses the attribute.
  ASSERT_NE(o->getOrderAttr(0), nullptr);
  o->getOrderAttr(0)->setAttrValue(u"a\rb");
  ASSERT_EQ(o->Write(u"RULES.ORD", APP_ORDER), 0);
  back = read_back(u"RULES.ORD", &r);
  ASSERT_EQ(r, 0);
  // Each break character becomes one blank, so CR LF gives two blanks and the length of the text
  // does not change. A single LF or CR, as in the name and the attribute below, gives one.
  EXPECT_EQ(back->getComment(), u"two  lines");
  EXPECT_EQ(back->getUParts(), 1);
  EXPECT_EQ(back->getUPartName(0), u"part name");
  EXPECT_EQ(back->getOrderAttr(0)->getAttrValue(), u"a b");
}

TEST_F(OrderFile, NothingWrittenForASmallOutline) {
  VexoOrder* o = new_order(u"SMALL");
  // The file gets known content first, so that the test can tell an untouched file from one
  // written anew.
  vxtest::write_bytes(order_path8(u"SMALL.ORD"), "old");
  const RealPoint three[3] = {{0, 0}, {1, 0}, {0, 0}};
  o->setFrameP(3, three);
  // An outline of three points makes Write stop early, yet it answers 0 as after a normal write. A
  // caller cannot tell from the answer that the file was left alone.
  EXPECT_EQ(o->Write(u"SMALL.ORD", APP_ORDER), 0);
  EXPECT_EQ(vxtest::read_bytes(order_path8(u"SMALL.ORD")), "old");
}

TEST_F(OrderFile, FailedWriteKeepsTheOldFile) {
  VexoOrder* o = rich();
  ASSERT_EQ(o->Write(u"RICH.ORD", APP_NEST), 0);
  const std::string old = vxtest::read_bytes(order_path8(u"RICH.ORD"));
  // Changes the order after the first write, so that a file replaced by mistake would differ from
  // the old bytes.
  o->setComment(u"changed");
  // The disk fills up at different places of the file.
  for (long at : {0L, 10L, 700L, 3000L, long(old.size()) - 40}) {
    bk_set_write_fault(at);
    EXPECT_EQ(o->Write(u"RICH.ORD", APP_NEST), ORD_WRITE_FAILED) << at;
    // The fault is switched off again before anything else is checked, otherwise it would reach
    // into the next round and into later tests.
    bk_set_write_fault(-1);
    EXPECT_EQ(vxtest::read_bytes(order_path8(u"RICH.ORD")), old) << at;
    // An incomplete copy is of no use and must be gone. This differs from a failed rename, where
    // the copy is complete and is kept.
    EXPECT_FALSE(fs::exists(order_path8(u"RICH_TEMP.ORD"))) << at;
  }
}

TEST_F(OrderFile, RenameFailureIsReported) {
  VexoOrder* o = new_order(u"BLOCKED");
  o->addUPart(part(u"P"));
  // A folder where the file should be: the copy cannot take its name.
  fs::create_directories(order_path8(u"BLOCKED.ORD") + "/inside");
  // Cleared so that the message found below must come from this write. It has to name the copy,
  // because that is where the user's data now is.
  vxtest::host().shown.clear();
  EXPECT_EQ(o->Write(u"BLOCKED.ORD", APP_ORDER), ORD_RENAME_FAILED);
  EXPECT_TRUE(fs::exists(order_path8(u"BLOCKED_TEMP.ORD"))) << "the written copy stays";
  EXPECT_TRUE(vxtest::host().saw(u"BLOCKED_TEMP.ORD"));
}

TEST_F(OrderFile, NamesThatLeaveTheOrdersFolderAreRefused) {
  VexoOrder* o = new_order(u"X");
  const fs::path outside = fs::path(orders_dir()).parent_path() / "ESCAPE.ORD";
  // The names cover a step to the parent folder, a subfolder, an absolute path, a control
  // character, a backslash and an empty name. Each one must answer -1 and show a message.
  for (const char16_t* name : {u"../ESCAPE.ORD", u"a/b.ORD", u"/tmp/ESCAPE.ORD", u"a\x01.ORD", u"..\\x.ORD", u""}) {
    vxtest::host().shown.clear();
    EXPECT_EQ(o->Write(name, APP_ORDER), -1) << vxtest::u8(name);
    EXPECT_FALSE(vxtest::host().shown.empty());
  }
  // The answer alone would not show that a file had been written before the refusal, so the
  // targets are looked for on disk too.
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists("/tmp/ESCAPE.ORD"));
}

TEST_F(OrderFile, DamagedAndTruncatedFilesAreRefused) {
  VexoOrder* o = rich();
  ASSERT_EQ(o->Write(u"RICH.ORD", APP_NEST), 0);
  const Lines good = file_lines(u"RICH.ORD");
  // The search for the parts heading starts at CheckSumm, behind the summary, so that the line
  // changed below is the real part count and not an equal text at the head.
  const size_t parts = index_of(good, u"Unique_Parts", index_of(good, u"CheckSumm"));
  // Works on a copy, so each case has exactly one damaged line and good stays whole for the next
  // one.
  auto with = [&](size_t i, const std::u16string& v) {
    Lines l = good;
    l[i] = v;
    return l;
  };
  // The order holds two parts, so a count of 3 is a believable number that makes the reader run
  // into the next section. That tests something other than 1000001 or -1, which are refused as
  // numbers. Version 20020809 is refused as well, since this reader does not know the older
  // layout.
  struct Case {
    const char* what;
    Lines lines;
  } cases[] = {
      {"newer version", with(0, u"20090101")},
      {"older layout", with(0, u"20020809")},
      {"no version", with(0, u"order")},
      {"too many parts", with(parts + 1, u"1000001")},
      {"negative count", with(parts + 1, u"-1")},
      {"count beyond the file", with(parts + 1, u"3")},
      {"plate outline count", with(index_of(good, u"Nested_Plate_Information") + 8, u"x")},
      {"cutting list count", with(index_of(good, u"Cutting_List") + 2, u"2000000")},
  };
  int r = 0;
  for (const Case& c : cases) {
    put_lines(u"BAD.ORD", c.lines);
    auto b = read_back(u"BAD.ORD", &r);
    EXPECT_EQ(r, 1) << c.what;
  }
  // Cut off anywhere: refused, never a crash.
  for (size_t keep = 1; keep + 1 < good.size(); keep += 3) {
    put_lines(u"CUT.ORD", Lines(good.begin(), good.begin() + long(keep)));
    auto b = read_back(u"CUT.ORD", &r);
    EXPECT_EQ(r, 1) << "cut after line " << keep;
  }
  auto b = read_back(u"NONE.ORD", &r);
  // A missing file answers -1, which keeps it apart from a damaged one with 1.
  EXPECT_EQ(r, -1);
}

TEST_F(OrderFile, EmptyLinesBeforeTheEndOfTheSummary) {
  VexoOrder* o = rich();
  ASSERT_EQ(o->Write(u"RICH.ORD", APP_NEST), 0);
  const Lines good = file_lines(u"RICH.ORD");
  const size_t end = index_of(good, u"*********** End of Summary ****************");
  // Up to five added empty lines are passed over and the sixth makes the file refused, so 5 and 6
  // stand on both sides of the limit.
  for (int empties : {3, 5, 6}) {
    Lines l = good;
    l.insert(l.begin() + long(end), size_t(empties), u"");
    put_lines(u"GAPS.ORD", l);
    int r = 0;
    auto b = read_back(u"GAPS.ORD", &r);
    EXPECT_EQ(r, empties > 5 ? 1 : 0) << empties;
  }
}

TEST_F(OrderFile, OlderVersionsOfTheCurrentLayout) {
  VexoOrder* o = rich();
  o->setInmat(0);
  ASSERT_EQ(o->Write(u"RICH.ORD", APP_NEST), 0);
  const Lines good = file_lines(u"RICH.ORD");
  const size_t end = index_of(good, u"*********** End of Summary ****************");
  const int attrs = o->getOrderAttrCount();
  // The 20030810 layout: no line 9 and no summary; the machine type after
  // the grain line and the order attributes before the parts.
  Lines old(good.begin(), good.begin() + 8);
  old[0] = u"20030810";
  // Starts two lines behind the end mark, which drops the mark itself and the empty line that
  // follows it.
  Lines body(good.begin() + long(end) + 2, good.end());
  const Lines attr_block(good.begin() + 9, good.begin() + 11 + 3 * attrs);
  body.insert(body.begin() + long(index_of(body, u"Leads_descriptions")) - 1, good[8]);
  // Looked up only after the insertion above, which has moved the parts heading down by one line.
  const size_t up = index_of(body, u"Unique_Parts");
  body.insert(body.begin() + long(up), attr_block.begin(), attr_block.end());
  body.pop_back();  // no seventh automatic cutting value before 20030820
  old.insert(old.end(), body.begin(), body.end());
  put_lines(u"OLD.ORD", old);
  int r = 0;
  auto b = read_back(u"OLD.ORD", &r);
  ASSERT_EQ(r, 0);
  EXPECT_EQ(b->getMac_type(), o->getMac_type());
  ASSERT_EQ(b->getOrderAttrCount(), attrs);
  EXPECT_EQ(*b->getOrderAttr(attrs - 1), *o->getOrderAttr(attrs - 1));
  EXPECT_EQ(b->getUParts(), 2);
  float f[3];
  int n[7], want[7];
  b->get_order_au_pars(f, n);
  // An order that has read nothing shows the values an order starts with. They are the expected
  // result wherever the file is too old to hold a value.
  VexoOrder fresh;
  fresh.get_order_au_pars(nullptr, want);
  EXPECT_EQ(f[2], 2.5f);
  EXPECT_EQ(n[6], want[6]) << "not in the file: the order keeps its own value";

  // 20030522 ends after the cutting list.
  Lines older = old;
  older[0] = u"20030522";
  // Cuts the file at the heading itself, so no trace of the automatic cutting section is left.
  older.resize(index_of(older, u"Autocut parameters"));
  put_lines(u"OLDER.ORD", older);
  b = read_back(u"OLDER.ORD", &r);
  ASSERT_EQ(r, 0);
  b->get_order_au_pars(f, n);
  float fw[3];
  fresh.get_order_au_pars(fw, nullptr);
  EXPECT_EQ(f[0], fw[0]);

  // The current version without its last line keeps the order's own value.
  Lines last = good;
  // Only the seventh value is missing. The file is still accepted, and the value stays at what a
  // fresh order has.
  last.pop_back();
  put_lines(u"LAST.ORD", last);
  b = read_back(u"LAST.ORD", &r);
  ASSERT_EQ(r, 0);
  b->get_order_au_pars(nullptr, n);
  EXPECT_EQ(n[6], want[6]);
}

TEST_F(OrderFile, LeadDescriptorsAreRepaired) {
  VexoOrder* o = new_order(u"LEADS");
  o->addUPart(part(u"P"));
  // Copies of the user's settings, taken before the writes, to compare the replaced descriptors
  // with.
  const CUTSETDSC ue = *get_UserExtern(), ui = *get_UserIntern(), ux = *get_UserExtra();
  // The expected kinds and directions after a round trip. The holes have no expected kind, only a
  // direction, which follows the inner lead: in the first case they are written with 1 and come
  // back with 2. In the last case a direction outside the range falls to a value of its own for
  // each lead: 7 becomes 1 outside, -4 becomes -1 inside and so for the holes, and 3 becomes 0 for
  // Extra.
  struct Case {
    CUTSETDSC ext, in, hol, xtr;
    int ext_kin, in_kin, xtr_kin;
    int ext_dir, in_dir, hol_dir, xtr_dir;
  } cases[] = {
      // Valid descriptors stay; the holes take the inner direction.
      {ordfix::lead(4, 5, 1, 2, -1), ordfix::lead(3, 5, 1, 2, 2), ordfix::lead(2, 5, 1, 2, 1),
       ordfix::lead(5, 5, 2, 2, 1), 4, 3, 5, -1, 2, 2, 1},
      // Lead-in kind 1 outside, lead-out kind 1 for Extra: user defaults.
      {ordfix::lead(1, 5, 1, 2, 1), ordfix::lead(3, 5, 0, 2, 1), ordfix::lead(2, 5, 1, 2, 1),
       ordfix::lead(5, 5, 1, 2, 1), ue.kin, ui.kin, ux.kin, ue.kkw, ui.kkw, ui.kkw, ux.kkw},
      // Directions outside -1..2.
      {ordfix::lead(4, 5, 1, 2, 7), ordfix::lead(3, 5, 1, 2, -4), ordfix::lead(2, 5, 1, 2, 9),
       ordfix::lead(5, 5, 2, 2, 3), 4, 3, 5, 1, -1, -1, 0},
  };
  for (const Case& c : cases) {
    o->setExternLead(&c.ext), o->setInternLead(&c.in), o->setHolesLead(&c.hol), o->setExtraLead(&c.xtr);
    ASSERT_EQ(o->Write(u"LEADS.ORD", APP_ORDER), 0);
    int r = 0;
    auto b = read_back(u"LEADS.ORD", &r);
    // The test sees only the result of writing and reading together; it does not tell which of the
    // two made the repair.
    ASSERT_EQ(r, 0);
    EXPECT_EQ(b->getExternLead()->kin, c.ext_kin);
    EXPECT_EQ(b->getInternLead()->kin, c.in_kin);
    EXPECT_EQ(b->getExtraLead()->kin, c.xtr_kin);
    EXPECT_EQ(b->getExternLead()->kkw, c.ext_dir);
    EXPECT_EQ(b->getInternLead()->kkw, c.in_dir);
    EXPECT_EQ(b->getHolesLead()->kkw, c.hol_dir);
    EXPECT_EQ(b->getExtraLead()->kkw, c.xtr_dir);
  }
}

// Writes the order with the given cutting list after the prologue and reads
// it back; answers the records read.
std::vector<RealPoint> list_round_trip(VexoOrder* o, std::initializer_list<RealPoint> recs, int* r,
                                       std::unique_ptr<VexoOrder>* back = nullptr) {
  // Sets up the shared list anew, so nothing of the previous case is left in it.
  ini_cutlst(0, 0, 0);
  for (const RealPoint& p : recs) cut_listxy(p.x, p.y);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that answers a vector.
  EXPECT_EQ(o->Write(u"LIST.ORD", APP_CUT), 0);
  auto b = std::make_unique<VexoOrder>();
  *r = b->Read(order_path(u"LIST.ORD").c_str(), APP_CUT);
  auto out = ordfix::cut_list_copy();
  if (back) *back = std::move(b);
  // Drops the 8 prologue records, so the cases list only what they added. The list read must have
  // at least those 8.
  return std::vector<RealPoint>(out.begin() + 8, out.end());
}

// Exact comparison of length and values. A NaN is equal to nothing, not even itself, so a list
// that still holds one cannot match.
bool same(const std::vector<RealPoint>& a, std::initializer_list<RealPoint> b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;
  for (const RealPoint& p : b) {
    if (a[i].x != p.x || a[i].y != p.y) return false;
    ++i;
  }
  return true;
}

TEST_F(OrderFile, CuttingListSection) {
  VexoOrder* o = new_order(u"LIST");
  o->addUPart(part(u"P"));
  // Here CUT23 with 1 or 2 is a switch and with 5 a contour marker. The third case is the delicate
  // one: after marker 5, switch 1 is dropped, and switch 2 must then be dropped too. If it
  // replaced the last record kept, as in the first case, it would overwrite the marker. In the
  // fourth, 7 and 5 at the end go, but 16 stays because it opens nothing.
  struct Case {
    const char* what;
    std::initializer_list<RealPoint> written, read;
    int inmat;
  } cases[] = {
      {"two switches in a row keep the second", {{CUT23, 1}, {CUT23, 2}, {5, 5}}, {{CUT23, 2}, {5, 5}}, 1},
      {"a switch after a contour marker is dropped", {{CUT23, 5}, {CUT23, 2}, {1, 0}}, {{CUT23, 5}, {1, 0}}, 0},
      {"a switch after a dropped one replaces nothing",
       {{CUT23, 5}, {CUT23, 1}, {CUT23, 2}, {1, 0}},
       {{CUT23, 5}, {1, 0}},
       0},
      {"trailing open markers go", {{1, 1}, {CUT23, 16}, {CUT23, 7}, {CUT23, 5}}, {{1, 1}, {CUT23, 16}}, 0},
      {"a list ending in points stays", {{CUT23, 15}, {1, 1}, {2, 2}}, {{CUT23, 15}, {1, 1}, {2, 2}}, 0},
  };
  for (const Case& c : cases) {
    int r = 0;
    std::unique_ptr<VexoOrder> b;
    auto got = list_round_trip(o, c.written, &r, &b);
    ASSERT_EQ(r, 0) << c.what;
    EXPECT_TRUE(same(got, c.read)) << c.what;
    EXPECT_EQ(b->getInmat(), c.inmat) << c.what;
  }
}

TEST_F(OrderFile, DamagedControlRecordsEndTheCuttingList) {
  VexoOrder* o = new_order(u"LIST");
  o->addUPart(part(u"P"));
  const float nan = std::nanf("");
  const float inf = HUGE_VALF;
  // The list ends before the first unsound control record, and nothing after it is kept, not even
  // sound points. A bad head block goes as a whole: with 101 heads the records from code 17 on are
  // gone and only the point before them stays. The last case has a sound block and shows that the
  // check does not remove too much.
  struct Case {
    const char* what;
    std::initializer_list<RealPoint> written, read;
  } cases[] = {
      {"code not a number", {{1, 1}, {CUT23, nan}, {2, 2}}, {{1, 1}}},
      {"code beyond the int range", {{1, 1}, {CUT23, 1e30f}, {2, 2}}, {{1, 1}}},
      {"code out of range", {{1, 1}, {CUT23, -3}, {2, 2}}, {{1, 1}}},
      {"heads not a number", {{1, 1}, {CUT23, 17}, {nan, 5}, {0, 0}, {CUT23, 18}, {3, 3}}, {{1, 1}}},
      {"heads beyond the int range", {{1, 1}, {CUT23, 17}, {3e9f, 5}, {0, 0}, {CUT23, 18}}, {{1, 1}}},
      {"negative heads", {{CUT23, 15}, {1, 1}, {CUT23, 17}, {-1, 5}, {0, 0}, {CUT23, 18}}, {{CUT23, 15}, {1, 1}}},
      {"too many heads", {{1, 1}, {CUT23, 17}, {101, 5}, {0, 0}, {CUT23, 18}}, {{1, 1}}},
      {"infinite head distance", {{1, 1}, {CUT23, 17}, {2, inf}, {0, 0}, {CUT23, 18}}, {{1, 1}}},
      {"a sound head block stays",
       {{CUT23, 17}, {2, 5}, {1, 0}, {CUT23, 18}, {1, 1}},
       {{CUT23, 17}, {2, 5}, {1, 0}, {CUT23, 18}, {1, 1}}},
  };
  float want[3];
  o->get_order_au_pars(want, nullptr);
  for (const Case& c : cases) {
    int r = -1;
    std::unique_ptr<VexoOrder> b;
    auto got = list_round_trip(o, c.written, &r, &b);
    // Such damage shortens the list but does not refuse the file, unlike a bad record count.
    ASSERT_EQ(r, 0) << c.what;
    EXPECT_TRUE(same(got, c.read)) << c.what;
    float f[3];
    b->get_order_au_pars(f, nullptr);
    // The reader must still pass over all the records it dropped. If it stopped at the bad one,
    // the remaining lines would be taken for the automatic cutting values.
    EXPECT_EQ(f[1], want[1]) << c.what << ": the values after the list are still read";
  }
}

TEST_F(OrderFile, MacroRecords) {
  VexoOrder* o = new_order(u"LIST");
  o->addUPart(part(u"P"));
  ini_cutlst(0, 0, 0);
  cut_listxy(CUT23, 21);
  cut_listxy(4, 0);
  cut_listxy(12.5f, 7.25f);
  // A macro here has ten texts, which become records 11 to 20: 8 prologue records, the opening
  // marker, the pair and the point come before them.
  for (const char16_t* t : {u"ab", u"00000000", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"}) cut_listxy_text(t);
  cut_listxy(CUT23, 22);
  cut_listxy(3, 3);
  ASSERT_EQ(o->Write(u"LIST.ORD", APP_CUT), 0);
  Lines lines = file_lines(u"LIST.ORD");
  // From the heading it is 2 lines to the count line, 8 over the prologue, and 4 over the marker,
  // the two pairs and on to the first text.
  const size_t at = index_of(lines, u"Cutting_List") + 2 + 8 + 4;
  EXPECT_EQ(lines[at], u"ABf") << "upper case, followed by f";
  EXPECT_EQ(lines[at + 1], u"-f") << "eight zeros";
  // The record's own pairs are written fixed-point ("%f\t%f"); the marker that
  // opens it is an ordinary pair of the list.
  const struct {
    int offset;
    const char16_t* line;
  } pairs[] = {
      {-3, u"9.99999978e+22\t21"},
      {-2, u"4.000000\t0.000000"},
      {-1, u"12.500000\t7.250000"},
      {10, u"99999997781963083612160.000000\t22.000000"},
      {11, u"3\t3"},
  };
  // Added as a signed number, since some of the offsets are negative and at is unsigned.
  for (const auto& p : pairs) EXPECT_EQ(lines[size_t(long(at) + p.offset)], p.line) << "line at " << p.offset;
  auto b = std::make_unique<VexoOrder>();
  ASSERT_EQ(b->Read(order_path(u"LIST.ORD").c_str(), APP_CUT), 0);
  wchar16 t[9];
  ASSERT_EQ(cut_get_ct_text(11, t), 2);
  EXPECT_EQ(std::u16string(t), u"AB");
  cut_get_ct_text(12, t);
  EXPECT_EQ(std::u16string(t), u"00000000");
  EXPECT_EQ(b->getLastPoint().x, 3) << "the point after the macro";

  // A damaged macro ends the list there; the rest of the file is still read.
  Lines bad = lines;
  // Line at + 10 is the record that closes the macro. With code 16 in place of 22 the macro stays
  // open.
  bad[at + 10] = u"1e+23\t16";
  put_lines(u"BADMACRO.ORD", bad);
  b = std::make_unique<VexoOrder>();
  ASSERT_EQ(b->Read(order_path(u"BADMACRO.ORD").c_str(), APP_CUT), 0);
  float f[3];
  b->get_order_au_pars(f, nullptr);
  float want[3];
  o->get_order_au_pars(want, nullptr);
  EXPECT_EQ(f[1], want[1]) << "the automatic cutting values after the list";
  // The whole list has 8 + 15 = 23 records: the prologue, the marker, two pairs, ten texts, the
  // closing record and the last point. Fewer must be left after the damage.
  EXPECT_LT(cut_inq_npct(), 8 + 15);
  bad = lines;
  // Empties the fourth text. The current reader accepts the file, while in the older layout an
  // empty macro text makes it refused.
  bad[at + 3] = u"";
  put_lines(u"BADMACRO.ORD", bad);
  b = std::make_unique<VexoOrder>();
  EXPECT_EQ(b->Read(order_path(u"BADMACRO.ORD").c_str(), APP_CUT), 0) << "an empty text line";
}

TEST_F(OrderFile, MaterialAndThicknessFromTheHead) {
  VexoOrder* o = rich();
  ASSERT_EQ(o->Write(u"RICH.ORD", APP_NEST), 0);
  // Filled with ones, so that a missing end zero shows. Six places hold five characters and the
  // zero.
  wchar16 mat[6] = {1, 1, 1, 1, 1, 1};
  float t = 0;
  ASSERT_EQ(VexoOrder::ReadMatTik(order_path(u"RICH.ORD").c_str(), mat, 6, &t), 0);
  EXPECT_EQ(std::u16string(mat), u"Stahl") << "cut to the buffer";
  EXPECT_EQ(t, 12.5f);
  EXPECT_EQ(VexoOrder::ReadMatTik(order_path(u"NONE.ORD").c_str(), mat, 6, &t), -1);
}

}  // namespace
