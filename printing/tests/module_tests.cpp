// The print module: entry and exit with the part-name block, its bars and
// commands, and the placing of part names.
#include <cmath>

#include <QPrinterInfo>

#include "partnames.h"
#include "qtprint.h"
#include "print_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(PartNameAngles, Table) {
  struct Case {
    double x, y;
    bool mirror;
    double want;
  } cases[] = {
      {10, 0, false, 0},           {0, 10, false, kPi / 2},      {0, -10, false, -kPi / 2},
      {-10, 0, false, kPi},        {10, 10, false, kPi / 4},     {-10, -10, false, -3 * kPi / 4},
      {0, 0, false, 0},            {10, 0, true, kPi},           {10, 10, true, 3 * kPi / 4},
      {0, -10, true, -kPi / 2},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(prn::rotate_angle(0, 0, c.x, c.y, c.mirror), c.want, 1e-9) << c.x << "," << c.y << " " << c.mirror;
  // A keyed 400 degrees on a mirrored name: 140 degrees.
  EXPECT_NEAR(prn::stored_angle(400 * kPi / 180, true, false), 140 * kPi / 180, 1e-6);
  EXPECT_NEAR(prn::stored_angle(0.5, true, true), 0.5, 1e-12) << "both mirrored: as shown";
  EXPECT_NEAR(prn::reduce_angle(7 * kPi + 0.25), -kPi + 0.25, 1e-9) << "any number of turns";
}

class PrintModule : public ::testing::Test {
 protected:
  void SetUp() override {
    krn::reset_for_tests();
    prn::register_print_module();
    vk::reset();
    user_defaults();
    prntest::make_order();
    cg_resize(1000, 600);
    enter();
  }
  void TearDown() override {
    krn_leave_app(0);
    order_free();
  }
  void enter() {
    ASSERT_EQ(krn_do_app_cb(APP_PRINT), 1);
    ASSERT_EQ(krn_app_start(APP_PRINT), 1);
    GuiDllOnRefresh();
  }
  static float height(int i) { return prn::name_block()->array(0)[i]; }
  static void click(float x, float y) {
    krn_input_button(1, 1, x, y);
    krn_input_button(0, 1, x, y);
  }
};

TEST_F(PrintModule, EntryPlacesOneNamePerPartAndDrawsThem) {
  const prn::NameBlock* b = prn::name_block();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->n, 4);
  EXPECT_EQ(krn_get_application_data(), b);
  EXPECT_GT(height(0), 0);
  EXPECT_EQ(height(1), 0) << "the first placement of a part carries its name";
  EXPECT_EQ(height(2), 0);
  EXPECT_GT(height(3), 0);
  EXPECT_NEAR(b->array(2)[0], 300, 1e-3);
  EXPECT_NEAR(b->array(3)[0], 300, 1e-3);
  int names = 0;
  for (const vk::Item& it : vk::items()) names += it.kind == vk::Kind::Text;
  EXPECT_EQ(names, 2);
  // The module's bars: colour buttons hidden until a colour is chosen.
  GuiToolBar* file = sessionMgr::GetToolBarById(23);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->button(12002)->hidden);
  EXPECT_TRUE(file->button(12003)->hidden);
  GuiToolBar* title = sessionMgr::GetDialogBarById(9);
  ASSERT_NE(title, nullptr);
  GuiBarItem* order = title->field(GuiBarItem::Static, 1);
  ASSERT_NE(order, nullptr);
  EXPECT_NE(order->text.find(u"ORD7"), std::u16string::npos);
}

TEST_F(PrintModule, BlockLivesAcrossOrderPrintingOnly) {
  prn::name_block()->array(0)[1] = 7;  // a name placed by the user
  int next = APP_PRINTORD;
  PrintExit(&next);
  EXPECT_EQ(next, -1);
  ASSERT_NE(prn::name_block(), nullptr) << "kept for order printing";
  EXPECT_EQ(krn_get_data_from_app(APP_PRINTORD), prn::name_block());
  // Back from order printing: the names are kept.
  PrintFunctionInit();
  EXPECT_EQ(height(1), 7);
  // Leaving towards any other module frees it.
  next = APP_START;
  PrintExit(&next);
  EXPECT_EQ(prn::name_block(), nullptr);
  EXPECT_EQ(krn_get_data_from_app(APP_PRINTORD), nullptr);
}

TEST_F(PrintModule, KeptBlockOfAnotherSizeIsMadeAnew) {
  int next = APP_PRINTORD;
  PrintExit(&next);
  // The order gained a placement meanwhile.
  auto* np = new NPart;
  np->setLocin(2);
  np->setIn(2000, 700);
  getCurOrder()->addNPart(np);
  PrintFunctionInit();
  ASSERT_NE(prn::name_block(), nullptr);
  EXPECT_EQ(prn::name_block()->n, 5);
}

TEST_F(PrintModule, ColourButtonsAndMarkText) {
  EXPECT_TRUE(prn::colour_print());
  GuiToolBar* file = sessionMgr::GetToolBarById(23);
  prn_file_init_actions(12002);
  EXPECT_FALSE(prn::colour_print());
  EXPECT_TRUE(file->button(12002)->hidden);
  EXPECT_FALSE(file->button(12003)->hidden);
  prn_file_init_actions(12003);
  EXPECT_TRUE(prn::colour_print()) << "twice: back to the first mode";
  prn_file_init_actions(12007);
  EXPECT_TRUE(prn::colour_print()) << "the checked entry again changes nothing";
  prn_file_init_actions(12008);
  EXPECT_FALSE(prn::colour_print());
  EXPECT_EQ(prn_file_init_actions(12009), 0);

  EXPECT_EQ(prn::mark_text_flag(), 1);
  prn_part_init_actions(12023);
  EXPECT_EQ(prn::mark_text_flag(), 0);
  GuiToolBar* part = sessionMgr::GetToolBarById(27);
  EXPECT_FALSE(part->button(12022)->hidden);
  prn_part_init_actions(12022);
  EXPECT_EQ(prn::mark_text_flag(), 1);
}

TEST_F(PrintModule, CommentIsKeyedIn) {
  vxtest::host().keyins = {u"cut before noon"};
  set_order_changed(0);
  EXPECT_EQ(prn_file_init_actions(12004), 1);
  wchar16 c[96] = {};
  ord_getComment(c);
  EXPECT_EQ(std::u16string(c), u"cut before noon");
  EXPECT_EQ(get_order_changed(), 1);
}

TEST_F(PrintModule, ModifyNameMovesAndRotates) {
  EXPECT_EQ(prn_part_init_actions(12018), 1);
  click(1300, 300);  // the third flange: no name yet
  ASSERT_TRUE(prn::name_edit().picked);
  EXPECT_EQ(prn::name_edit().part, 2);
  click(1250, 350);
  EXPECT_FALSE(prn::name_edit().picked);
  EXPECT_GT(height(2), 0);
  EXPECT_NEAR(prn::name_block()->array(2)[2], 1250, 1e-3);
  EXPECT_NEAR(prn::name_block()->array(3)[2], 350, 1e-3);
  // Pick it again, turn it towards a point straight above.
  click(1250, 350);
  ASSERT_TRUE(prn::name_edit().picked);
  EXPECT_EQ(move_prn_name(9017), 1);
  click(1250, 500);
  EXPECT_NEAR(prn::name_block()->array(1)[2], kPi / 2, 1e-6);
  // Size keyed in, then Undo puts it back.
  click(1250, 350);
  vxtest::host().keyins = {u"25"};
  move_prn_name(9019);
  EXPECT_NEAR(prn::name_edit().height, 25, 1e-6);
  UndoNameCB(9015);
  EXPECT_FALSE(prn::name_edit().picked);
  EXPECT_NEAR(prn::name_block()->array(1)[2], kPi / 2, 1e-6);
  act_cancel_task();
  // A click beside every part picks nothing.
  prn_part_init_actions(12018);
  click(2900, 1400);
  EXPECT_FALSE(prn::name_edit().picked);
}

TEST_F(PrintModule, ClearingNames) {
  // Same part: every placement of the flange.
  for (int i = 0; i < 3; ++i) prn::name_block()->array(0)[i] = 5;
  prn_part_init_actions(12020);
  click(700, 300);
  EXPECT_EQ(height(0), 0);
  EXPECT_EQ(height(1), 0);
  EXPECT_EQ(height(2), 0);
  EXPECT_GT(height(3), 0) << "the bracket keeps its name";
  act_cancel_task();
  prn_part_init_actions(12019);
  click(200, 800);
  EXPECT_EQ(height(3), 0);
  act_cancel_task();
  // All names; a group placement among them is passed over, not a stop.
  for (int i = 0; i < 4; ++i) prn::name_block()->array(0)[i] = 5;
  ord_set_locin(1, 0);
  prn_part_init_actions(12021);
  for (int i = 0; i < 4; ++i)
    if (i != 1) {
      EXPECT_EQ(height(i), 0) << i;
    }
  EXPECT_EQ(height(1), 5);
}

TEST_F(PrintModule, ExitWritesOnlyAnOrderWorthKeeping) {
  set_order_changed(1);
  int next = APP_START;
  PrintExit(&next);
  // The order has a name, plate and parts: written into the Orders folder.
  EXPECT_EQ(get_order_changed(), 0);
}

}  // namespace

namespace {

TEST_F(PrintModule, BatchEntryWithoutPrintRequestLeaves) {
  krn_leave_app(0);
  krn_set_auto_run(1);
  int printed = 0;
  auto saved = prn::sheet_printer();
  prn::set_sheet_printer([&](const prn::PrinterChoice&, const std::function<void(prn::PlotSink&, float, float)>&) {
    ++printed;
    return 0;
  });
  set_order_changed(1);
  enter();
  krn_set_auto_run(0);
  prn::set_sheet_printer(saved);
  EXPECT_EQ(printed, 0);
  EXPECT_EQ(prn::name_block(), nullptr) << "left with -1: the block is freed";
  EXPECT_EQ(get_order_changed(), 0) << "the order was written";
}

int ask_print(wchar16*, int*, int*, int*, int* w4, int*, int*) {
  *w4 = 1;
  return 1;
}

TEST_F(PrintModule, SilentBatchEntryPrintsThePlate) {
  krn_leave_app(0);
  static const KrnBatchHooks hooks = {ask_print, nullptr, nullptr};
  krn_set_batch_hooks(&hooks);
  krn_set_auto_run(1);
  prntest::RecordingSink sink;
  auto saved = prn::sheet_printer();
  auto saved_choice = prn::printer_chooser();
  prn::set_printer_chooser([](bool, bool) {
    prn::PrinterChoice c;
    c.ok = true;
    c.pdf_file = u"x.pdf";
    return c;
  });
  prn::set_sheet_printer([&](const prn::PrinterChoice&, const std::function<void(prn::PlotSink&, float, float)>& d) {
    d(sink, 1754, 1240);
    return 0;
  });
  enter();
  krn_set_auto_run(0);
  krn_set_batch_hooks(nullptr);
  prn::set_sheet_printer(saved);
  prn::set_printer_chooser(saved_choice);
  EXPECT_GE(sink.of("path").size(), 5u) << "plate and placements printed without a screen";
  int names = 0;
  for (auto* t : sink.of("text")) names += t->text == u"FLANGE" || t->text == u"BRACKET";
  EXPECT_EQ(names, 2);
}

TEST(PrinterChoice, TextFilesPrintOnTheChosenPrinter) {
  prntest::gui_app();
  prn::register_print_module();
  const std::string dir = vxtest::workspace();
  const std::u16string list = bk::from_utf8(dir + "/PLIST.TMP");
  const std::string pdf = dir + "/plist.pdf";
  std::string body = "\xFF\xFE";
  for (int i = 0; i < 150; ++i)  // more lines than one page holds
    for (char ch : "PLATE " + std::to_string(i) + "  1000 x 2000\r\n") body += std::string{ch, '\0'};
  vxtest::write_bytes(bk::to_utf8(list), body);
  auto saved = prn::printer_chooser();
  bool chosen = true;
  prn::set_printer_chooser([&](bool portrait, bool dialog) {
    prn::PrinterChoice c;
    c.ok = chosen;
    c.pdf_file = bk::from_utf8(pdf);
    c.portrait = portrait;
    EXPECT_FALSE(dialog) << "the printer chosen before, no dialog";
    return c;
  });
  vxtest::host().shown.clear();
  EXPECT_EQ(G_PRFILE(list.c_str(), int(list.size())), 1);
  EXPECT_TRUE(vxtest::host().saw(u"The list was printed to the file " + bk::from_utf8(pdf))) << "where it went";
  const std::string out = vxtest::read_bytes(pdf);
  EXPECT_EQ(out.rfind("%PDF", 0), 0u);
  size_t pages = 0;
  for (size_t at = out.find("/Type /Page\n"); at != std::string::npos; at = out.find("/Type /Page\n", at + 1)) ++pages;
  EXPECT_GE(pages, 2u);
  chosen = false;
  EXPECT_EQ(G_PRFILE(list.c_str(), 0), 0) << "no printer chosen";
  prn::set_printer_chooser(saved);
}

TEST(PrinterChoice, WithoutPrintersAPdfFileIsAskedFor) {
  prntest::gui_app();
  vxtest::host().keyins = {u"/tmp/x/plate7.pdf"};
  prn::PrinterChoice c = prn::choose_printer(true, false);
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.pdf_file, u"/tmp/x/plate7.pdf");
    EXPECT_TRUE(c.printer.empty());
    // Cancelled: nothing chosen.
    vxtest::host().keyins.clear();
    EXPECT_FALSE(prn::choose_printer(true, false).ok);
  } else {
    EXPECT_TRUE(c.ok);
    EXPECT_FALSE(c.printer.empty()) << "the default printer, without the dialog";
  }
  EXPECT_TRUE(c.portrait);
}

}  // namespace
