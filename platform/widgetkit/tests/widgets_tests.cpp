// The shared widgets offscreen: the grid with its cell kinds and
// notifications driven by the dialog script, buttons that end a dialog with
// their own code, icon boxes, the folder browser and DispASCII's dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "corekit.h"
#include "gridctrl.h"
#include "prefkit.h"
#include "qtapp.h"
#include "testsupport.h"
#include "vexodlg.h"
#include "vexowidgets.h"

namespace {
// A grid of the Bevel Test's kind: header row and column, a combo column, a
// read-only column and a button column; the dialog keeps what the grid told.
class GridDlg : public VexoDlg {
 public:
  // Scripts name this dialog as 5206, its grid as 12476 and its graph button as 12490. The three
  // grid callbacks write to seen in the order they fire, which is what the tests compare.
  GridDlg() : VexoDlg(5206) {
    auto* l = new QVBoxLayout(this);
    grid = new CGridCtrl(this);
    setControlId(grid, 12476);
    l->addWidget(grid);
    graph = new QPushButton(QStringLiteral("Current Graph"), this);
    setControlId(graph, 12490);
    l->addWidget(graph);
    // done(2) ends the dialog without passing through accept() and OnOK(), so DoModal() answers 2
    // for this button.
    connect(graph, &QPushButton::clicked, this, [this] { done(2); });
    // The return value decides whether the edit may start. The entry goes into seen first, so a
    // refused start is logged as well.
    grid->onBeginEdit = [this](int r, int c) {
      seen.push_back("begin " + std::to_string(r) + "," + std::to_string(c));
      return !(r == 2 && c == 1 && refuse_2_1);
    };
    // By now the cell holds its new text, so the entry reads "end 1,1 12.5" and does not show the
    // old 10.
    grid->onEndEdit = [this](int r, int c) {
      seen.push_back("end " + std::to_string(r) + "," + std::to_string(c) + " " +
                     grid->GetItemText(r, c).toStdString());
    };
    grid->onButton = [this](int r, int c) { seen.push_back("button " + std::to_string(r) + "," + std::to_string(c)); };
  }
  // Row 0 and column 0 are headers, which leaves rows 1 and 2 for data. Their value cells start as
  // 10 and 20, and later checks expect that 20 where an edit was refused.
  bool OnInitDialog() override {
    grid->DeleteAllItems();
    grid->SetRowCount(3);
    grid->SetColumnCount(4);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    const char* heads[] = {"", "Value", "Kind", "Attr"};
    for (int c = 0; c < 4; ++c) grid->SetItemText(0, c, QString::fromUtf8(heads[c]));
    for (int r = 1; r < 3; ++r) {
      grid->SetItemText(r, 0, QStringLiteral("Row %1").arg(r));
      grid->SetItemText(r, 1, QStringLiteral("%1").arg(r * 10));
      grid->SetCellCombo(r, 2);
      grid->SetComboCellOptions(r, 2, {QStringLiteral("Off"), QStringLiteral("On")});
      grid->SetItemText(r, 2, QStringLiteral("Off"));
      grid->SetCellButton(r, 3);
      grid->SetButtonCellLable(r, 3, QStringLiteral("[...]"));
    }
    return true;
  }
  CGridCtrl* grid;
  QPushButton* graph;
  std::vector<std::string> seen;
  bool refuse_2_1 = false;
};

// The script queue and its automatic flag outlive a test, so each one starts with an empty queue
// and the flag off; a leftover step would be taken by the next dialog that runs.
class Widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    vxw::DialogScript::clear();
    vxw::DialogScript::setAutomatic(false);
  }
  void TearDown() override { vxw::DialogScript::clear(); }
};

TEST_F(Widgets, GridCellsKindsAndNotifications) {
  GridDlg d;
  d.refuse_2_1 = true;
  // Fields are applied in list order and may repeat an id. For a grid "1,1=12.5" edits a cell,
  // while "1,3" without a text presses the button cell.
  vxw::DialogScript::push({5206,
                           {{12476, "1,1=12.5"}, {12476, "2,2=On"}, {12476, "1,3"}},
                           true});
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(vxw::DialogScript::outcomes().back().problem, "");
  EXPECT_EQ(d.seen, (std::vector<std::string>{"begin 1,1", "end 1,1 12.5", "begin 2,2", "end 2,2 On", "button 1,3"}));
  CGridCtrl* g = d.grid;
  EXPECT_EQ(g->GetItemText(1, 1), QStringLiteral("12.5"));
  EXPECT_EQ(g->GetCellKind(1, 2), CGridCtrl::Combo);

  // What an edit may not do: a header cell, a text no option, a button cell,
  // a refused start, a cell outside the grid.
  d.seen.clear();
  EXPECT_FALSE(g->EditCell(0, 1, QStringLiteral("x")));
  EXPECT_FALSE(g->EditCell(1, 2, QStringLiteral("Maybe")));
  EXPECT_FALSE(g->EditCell(1, 3, QStringLiteral("x")));
  EXPECT_FALSE(g->EditCell(2, 1, QStringLiteral("99")));
  EXPECT_FALSE(g->EditCell(5, 1, QStringLiteral("99")));
  EXPECT_FALSE(g->PressButton(1, 1));
  EXPECT_FALSE(g->ScriptCell(QStringLiteral("a,b=1")));
  EXPECT_EQ(g->GetItemText(2, 1), QStringLiteral("20")) << "a refused start leaves the text";
  // The single entry shows that only the refused start got as far as onBeginEdit; the other
  // attempts were turned away before a callback.
  EXPECT_EQ(d.seen, (std::vector<std::string>{"begin 2,1"}));
  g->SetCellReadOnly(1, 1);
  EXPECT_FALSE(g->EditCell(1, 1, QStringLiteral("1")));
  EXPECT_FALSE(bool(g->item(1, 1)->flags() & Qt::ItemIsEditable));
  EXPECT_FALSE(bool(g->item(0, 2)->flags() & Qt::ItemIsEditable)) << "headers are fixed";
  g->SetCellNormal(1, 1);
  EXPECT_TRUE(bool(g->item(1, 1)->flags() & Qt::ItemIsEditable));

  // Colours, states, rows.
  g->SetItemBkColour(1, 1, 0x00FF00);
  EXPECT_EQ(g->GetItemBkColour(1, 1), 0x00FF00u);
  EXPECT_EQ(g->GetItemBkColour(2, 1), 0xFFFFFFu);
  EXPECT_NE(g->GetItemBkColour(0, 1), 0xFFFFFFu) << "a header is grey";
  g->SetItemState(0, 1, g->GetItemState(0, 1) + 1);
  EXPECT_EQ(g->GetItemState(0, 1), 1u);
  EXPECT_EQ(g->InsertRow(QStringLiteral("Head"), 0), 0);
  EXPECT_EQ(g->GetRowCount(), 4);
  EXPECT_EQ(g->GetItemText(0, 0), QStringLiteral("Head"));
  EXPECT_EQ(g->InsertRow(QStringLiteral("x"), 9), -1);
  // The grid's text has one line per row. Four lines show that the refused insert at 9 added
  // nothing.
  EXPECT_EQ(d.controlText(12476).split(QLatin1Char('\n')).size(), 4);
  g->DeleteAllItems();
  EXPECT_EQ(g->GetRowCount(), 0);
  EXPECT_EQ(g->GetItemText(0, 0), QString());
}

TEST_F(Widgets, TheUsersEditOfACellIsTold) {
  GridDlg d;
  // show() goes round DoModal(), which would block in exec() here, so the cells have to be set up
  // by hand.
  d.OnInitDialog();
  d.show();
  CGridCtrl* g = d.grid;
  g->setCurrentCell(1, 1);
  g->editItem(g->item(1, 1));
  // The editor is a child of the grid that comes into being with editItem(), hence the lookup
  // after that call.
  auto* editor = g->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("7"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits the edit queued
  EXPECT_EQ(g->GetItemText(1, 1), QStringLiteral("7"));
  EXPECT_EQ(d.seen, (std::vector<std::string>{"begin 1,1", "end 1,1 7"}));
  // A combo cell is edited with a box of its options.
  d.seen.clear();
  g->setCurrentCell(2, 2);
  g->editItem(g->item(2, 2));
  auto* box = g->findChild<QComboBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 2);
  box->setCurrentIndex(1);
  QTest::keyClick(box, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(g->GetItemText(2, 2), QStringLiteral("On"));
  d.hide();
}

TEST_F(Widgets, GridDialogsScriptTheirGrid) {
  CGridCtrlDlg d(5188);
  d.grid()->SetRowCount(2);
  d.grid()->SetColumnCount(2);
  d.grid()->SetFixedRowCount(1);
  // The dialog's own grid answers to control id 261, and the text goes through the same cell
  // syntax as in a script step.
  EXPECT_TRUE(d.setControlText(261, QStringLiteral("1,1=G01")));
  EXPECT_EQ(d.grid()->GetItemText(1, 1), QStringLiteral("G01"));
  EXPECT_FALSE(d.setControlText(261, QStringLiteral("0,1=x"))) << "a header";
}

TEST_F(Widgets, AButtonEndsTheScriptedDialogWithItsCode) {
  GridDlg d;
  // The click runs done(2) while the fields are being filled. DoModal() sees that and stops, so
  // 1,1 is set and 2,1 keeps its 20.
  vxw::DialogScript::push({5206, {{12476, "1,1=3"}, {12490, "click"}, {12476, "2,1=4"}}, true});
  EXPECT_EQ(d.DoModal(), 2) << "the graph button's code, the fields after it not taken";
  EXPECT_EQ(d.grid->GetItemText(2, 1), QStringLiteral("20"));
  GridDlg e;
  vxw::DialogScript::push({5206, {{12490, "press"}}, true});
  EXPECT_EQ(e.DoModal(), IDCANCEL) << "a push button takes only \"click\"";
}

TEST_F(Widgets, IconBoxesShowTheProgramsIcons) {
  QComboBox box;
  VexoImageList list;
  const int icons[6] = {9901, 9902, 9903, 9904, 9919, 9905};
  // The two numbers after icons are the first and last index into it, both included: 1 to 5 leaves
  // out 9901 and yields five entries.
  ASSERT_EQ(initComboBoxImList(&box, &list, icons, 1, 5, 16, 16), 1);
  EXPECT_EQ(box.count(), 5) << "the lead-in kinds 1 to 5";
  EXPECT_EQ(list.size(), 5);
  for (int i = 0; i < box.count(); ++i) {
    EXPECT_FALSE(box.itemIcon(i).isNull()) << icons[i + 1];
    EXPECT_EQ(box.itemText(i), QString());
    EXPECT_EQ(box.itemData(i).toInt(), icons[i + 1]);
  }
  EXPECT_EQ(box.iconSize(), QSize(16, 16));
  const int missing[1] = {4711};
  // The same box is filled again: the five old entries go and the one for 4711 remains. The image
  // list may be null.
  ASSERT_EQ(initComboBoxImList(&box, nullptr, missing, 0, 0, 16, 16), 1);
  EXPECT_EQ(box.itemText(0), QStringLiteral("#4711")) << "a missing icon is seen, not blank";
  EXPECT_EQ(initComboBoxImList(&box, &list, icons, 3, 2, 16, 16), 0);
  EXPECT_EQ(initComboBoxImList(nullptr, &list, icons, 0, 1, 16, 16), 0);
  EXPECT_EQ(box.count(), 1) << "a refused call changes nothing";

  // The dialog script picks an image entry by position.
  VexoDlg d(5222);
  auto* lead = new QComboBox(&d);
  // Indexes 0 to 5 give six entries, so #3 is valid and #6 is one past the last, #5.
  initComboBoxImList(lead, nullptr, icons, 0, 5, 16, 16);
  d.setControlId(lead, 13708);
  EXPECT_TRUE(d.setControlText(13708, QStringLiteral("#3")));
  EXPECT_EQ(lead->currentIndex(), 3);
  EXPECT_FALSE(d.setControlText(13708, QStringLiteral("#6")));
}

TEST_F(Widgets, BrowsePutsTheChosenFolderIntoTheEdit) {
  VexoDlg d(169);
  auto* edit = new QLineEdit(&d);
  d.setControlId(edit, 17554);
  auto* label = new QPushButton(&d);
  d.setControlId(label, 17530);
  vxw::DialogScript::push({VXW_BROWSE_DIALOG, {{1, "/tmp/orders"}}, true});
  EXPECT_EQ(Browse(&d, 17554, VXF_ORDERS, 1), 1);
  EXPECT_EQ(edit->text(), QStringLiteral("/tmp/orders"));
  vxw::DialogScript::push({VXW_BROWSE_DIALOG, {}, false});
  EXPECT_EQ(Browse(&d, 17554, VXF_ORDERS, 1), 0) << "cancelled";
  EXPECT_EQ(edit->text(), QStringLiteral("/tmp/orders"));
  // Nothing is queued and automatic mode is off, so a dialog run by DoModal() would wait for a
  // user here; these calls have to be refused before that.
  EXPECT_EQ(Browse(&d, 17530, VXF_ORDERS, 1), 0) << "not an edit";
  EXPECT_EQ(Browse(nullptr, 17554, VXF_ORDERS, 1), 0);
  vxw::DialogScript::setAutomatic(true);
  EXPECT_EQ(Browse(&d, 17554, VXF_ORDERS, 1), 0) << "an automatic run chooses nothing";
  vxw::DialogScript::setAutomatic(false);
  EXPECT_EQ(edit->text(), QStringLiteral("/tmp/orders"));
}

TEST_F(Widgets, DispASCIIShowsTheFileInItsDialog) {
  const std::string path = vxtest::workspace() + "/list.txt";
  {
    // The inner block closes the stream, so the text is written out before DispASCII() reads the
    // file.
    std::ofstream o(path);
    o << "PLATE  1000 x 2000\nREMNANT 300 x 400\n";
  }
  krn_set_ascii_file(bk::from_utf8(path).c_str());
  vxw::DialogScript::push({100675, {}, true});
  EXPECT_EQ(DispASCII(100675), 1);
  ASSERT_FALSE(vxw::DialogScript::outcomes().empty());
  EXPECT_EQ(vxw::DialogScript::outcomes().back().dialog_id, 100675) << "the dialog ran (by the script)";
  EXPECT_EQ(vxtest::u8(krn::last_ascii_text()), "PLATE  1000 x 2000\nREMNANT 300 x 400\n");
  krn_set_ascii_file(u"");
  std::filesystem::remove(path);
}

}  // namespace

namespace {

TEST_F(Widgets, ListBoxesOfDialogsAndThePreviewPainter) {
  // The user's materials and thicknesses are global tables; they are reset here and at the end so
  // that the counts depend on this test alone.
  user_defaults();
  set_UserMilim(1);
  insert_UserMaterial(0, u"ST37");
  add_UserThick(12.5f);
  QComboBox box;
  // This entry has to vanish: a fill replaces the content of the box.
  box.addItem(QStringLiteral("old"));
  FillMaterials(&box);
  ASSERT_EQ(box.count(), 1);
  EXPECT_EQ(box.itemText(0), QStringLiteral("ST37"));
  EXPECT_EQ(box.currentIndex(), -1);
  // With 1 the box gets the text of message 49 and a * ahead of the one material, three entries.
  FillAllMaterials(&box, 1);
  EXPECT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemText(0), QString::fromStdU16String(GetVexoMessage(49)));
  EXPECT_EQ(box.itemText(1), QStringLiteral("*"));
  // With 0 the * is left out: one lead entry and 12.5.
  FillAllThickness(&box, 0);
  EXPECT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(1), QStringLiteral("12.5"));
  FillThickness(&box);
  EXPECT_EQ(box.count(), 1);
  FillMachine(&box);
  EXPECT_EQ(box.count(), 0);
  FillMaterials(nullptr);

  // The painter a preview draws with is the screen's.
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  const float square[8] = {5, 5, 30, 5, 30, 30, 5, 30};
  EXPECT_EQ(krn_preview_polyline(&p, square, 4, 1), 1);
  // The painter is ended before the image is read. Pixel 30,20 lies on the right edge of the
  // square and 15,15 inside it, so the outline is drawn and the area is not filled.
  p.end();
  EXPECT_EQ(img.pixelColor(30, 20), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(15, 15), QColor(Qt::white));
  user_defaults();
}

}  // namespace
