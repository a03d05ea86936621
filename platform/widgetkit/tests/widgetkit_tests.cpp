/*
 * Checks the status bar, the splitter, the table-built menu and the dialog base class on real
 * widgets, so vxtest::qt_app() has to come before the first widget of a test. NameDlg gives the
 * dialog tests controls to work on: OK runs accept(), accept() runs OnOK(), and OnOK() leaves its
 * result in taken. The scripted test queues a DialogStep, and DoModal() then fills the controls by
 * id instead of waiting for a user. Queue and automatic flag are shared by the process, so that
 * test puts both back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "corekit.h"
#include "qtapp.h"
#include "splitter.h"
#include "statusbar.h"
#include "testsupport.h"
#include "vexodlg.h"
#include "vexomenu.h"

// The font library keeps a cache for the whole run; with the leak checker of
// sanitizer builds it is not counted as a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
// A dialog with two edits, a combo and a check box; OK refuses an empty name.
class NameDlg : public VexoDlg {
 public:
  // The widgets are created in the order in which Enter should walk through them, because Qt's
  // default focus chain follows creation order.
  NameDlg() : VexoDlg(5999) {
    auto* l = new QVBoxLayout(this);
    name = new QLineEdit(this);
    size = new QLineEdit(this);
    kind = new QComboBox(this);
    kind->addItems({"Plate", "Remnant"});
    keep = new QCheckBox(this);
    ok = new QPushButton("OK", this);
    for (QWidget* w : std::initializer_list<QWidget*>{name, size, kind, keep, ok}) l->addWidget(w);
    setControlId(name, 1001);
    setControlId(size, 1002);
    setControlId(kind, 1003);
    setControlId(keep, 1004);
    connect(ok, &QPushButton::clicked, this, &VexoDlg::accept);
  }
  QLineEdit *name, *size;
  QComboBox* kind;
  QCheckBox* keep;
  QPushButton* ok;
  QString taken;

 protected:
  bool OnInitDialog() override {
    // DoModal() runs this before it applies script fields, so 100 stays unless a field for 1002
    // replaces it, as 7 does in the second case below.
    size->setText("100");
    return true;
  }
  bool OnOK() override {
    // False without end_cancelled_ set means refused: accept() leaves the dialog open, and a
    // scripted DoModal() records a problem.
    if (name->text().isEmpty()) return false;
    taken = name->text() + "/" + size->text() + "/" + kind->currentText() + "/" + (keep->isChecked() ? "1" : "0");
    return true;
  }
};
}  // namespace

TEST(StatusBar, PanesTextsAndSizing) {
  vxtest::qt_app();
  CColoredStatusBar bar;
  const int ids[] = {0, 9006, 9001, 9002, 9003, 9004, 9005};
  ASSERT_TRUE(bar.SetIndicators(ids, 7, {"", "Shift: select second point ", "1: Select Entity", "1: Select Entity",
                                         "1: Select Entity", "x=123.456 ", "y=123.456 "}));
  EXPECT_EQ(bar.paneCount(), 7);
  EXPECT_EQ(bar.CommandToIndex(9004), 5);
  EXPECT_EQ(bar.CommandToIndex(4711), -1);
  EXPECT_GT(bar.paneLabel(1)->minimumWidth(), bar.paneLabel(5)->minimumWidth()) << "sized by their strings";
  bar.setSBStrings({u"Ready", u"", u"L", u"M", u"R", u"    ", u"    "});
  bar.initIndicators(7);
  EXPECT_EQ(bar.paneText(0), "Ready");
  EXPECT_EQ(bar.paneText(4), "R");
  bar.setPaneText(0, "Pick");
  // Index 9 lies past the seven panes 0 to 6; the call must pass without effect on pane 0.
  bar.setPaneText(9, "ignored");
  EXPECT_EQ(bar.paneText(0), "Pick");
  EXPECT_FALSE(bar.SetIndicators(ids, 0, {}));
}

TEST(Splitter, ColumnsViewsAndWidths) {
  vxtest::qt_app();
  QWidget top;
  top.resize(1200, 800);
  auto* sp = new CSplitterWndEx(&top);
  ASSERT_TRUE(sp->CreateStatic(1, 3));
  EXPECT_FALSE(sp->CreateStatic(1, 3));
  sp->setGeometry(0, 0, 1200, 800);
  QWidget *a = new QWidget, *b = new QWidget, *c = new QWidget, *d = new QWidget;
  // View numbers run on across the columns: 0 and 1 in column 0, 2 in column 1, 3 in column 2.
  // ShowView() below takes such a number, not a column.
  EXPECT_EQ(sp->AddView(0, a), 0);
  EXPECT_EQ(sp->AddView(0, b), 1);
  EXPECT_EQ(sp->AddView(1, c), 2);
  EXPECT_EQ(sp->AddView(2, d), 3);
  EXPECT_EQ(sp->AddView(3, new QWidget(&top)), -1);
  EXPECT_EQ(sp->GetPane(0, 0), a) << "the first view of a column shows";
  EXPECT_TRUE(sp->ShowView(1));
  EXPECT_EQ(sp->GetPane(0, 0), b);
  EXPECT_FALSE(sp->ShowView(7));
  top.show();

  const int W = 1200, hw = sp->handleWidth();
  sp->SetColumnInfo(0, W / 4, 100);
  sp->SetColumnInfo(1, W / 2, 10);
  sp->SetColumnInfo(2, W / 4, 100);
  sp->RecalcLayout();
  // 300, 600 and 300 would fill the 1200 pixels, but the two handles need room too, and the last
  // column gives it up: 1200 - 900 - 2 * hw.
  QList<int> s = sp->sizes();
  EXPECT_EQ(s[0], 300);
  EXPECT_EQ(s[1], 600);
  EXPECT_EQ(s[2], W - 900 - 2 * hw);

  sp->HideColumn(2);
  sp->HideColumn(0);
  sp->SetColumnInfo(1, W, 10);
  sp->RecalcLayout();
  EXPECT_TRUE(sp->IsColumnHidden(0));
  EXPECT_FALSE(sp->widget(0)->isVisible());
  EXPECT_EQ(sp->sizes()[1], W) << "the only shown column takes the whole width";

  sp->ReturnAllHided();
  EXPECT_FALSE(sp->IsColumnHidden(0));
  EXPECT_FALSE(sp->IsColumnHidden(2));
  // An ideal width below the minimum gives the column no width.
  sp->SetColumnInfo(0, 50, 100);
  sp->SetColumnInfo(1, 700, 10);
  sp->RecalcLayout();
  EXPECT_EQ(sp->sizes()[0], 0);
  EXPECT_EQ(sp->sizes()[1], 700);
  sp->SetActivePane(0, 1);
  EXPECT_EQ(sp->GetActiveColumn(), 1);
  EXPECT_EQ(sp->GetActivePane(), c);
}

TEST(Menu, BuiltFromTablesAndTranslated) {
  vxtest::qt_app();
  // Popup opens a level and End closes it, so Recent lies inside File while Help starts a new
  // top-level popup. Table 7002 lacks its End, which makes LoadMenu() fail.
  VexoMenu::RegisterMenu(7001, {{MenuEntry::Popup, 0, u"File"},
                                {MenuEntry::Item, 11, u"Open"},
                                {MenuEntry::Separator, 0, nullptr},
                                {MenuEntry::Popup, 0, u"Recent"},
                                {MenuEntry::Item, 12, u"One"},
                                {MenuEntry::End, 0, nullptr},
                                {MenuEntry::End, 0, nullptr},
                                {MenuEntry::Popup, 0, u"Help"},
                                {MenuEntry::Item, 13, u"About"},
                                {MenuEntry::End, 0, nullptr}});
  VexoMenu::RegisterMenu(7002, {{MenuEntry::Popup, 0, u"Unclosed"}});
  std::string file = vxtest::workspace() + "/MENU_EN.VXO";
  VexoMenu m;
  EXPECT_FALSE(m.LoadMenu(7003)) << "no such menu";
  EXPECT_FALSE(m.LoadMenu(7002)) << "a broken table";
  EXPECT_EQ(m.GetMenu(), nullptr);
  ASSERT_TRUE(m.LoadMenu(7001));
  using Rows = std::vector<std::pair<std::u16string, std::u16string>>;
  // An item is keyed by its command id, a popup by its path of positions counted among popups
  // alone: Recent is the third entry of File but its first popup, hence #0.0. The separator yields
  // no row.
  EXPECT_EQ(m.Rows(), (Rows{{u"#0", u"File"}, {u"11", u"Open"}, {u"#0.0", u"Recent"}, {u"12", u"One"},
                            {u"#1", u"Help"}, {u"13", u"About"}}));
  int chosen = 0;
  m.onCommand = [&](int id) { chosen = id; };
  m.FindAction(12)->trigger();
  EXPECT_EQ(chosen, 12);
  EXPECT_EQ(m.FindAction(99), nullptr);

  // Capture writes the texts as a section; a second capture replaces it.
  ASSERT_TRUE(m.SaveMenuTextFile(7001));
  ASSERT_TRUE(m.SaveMenuTextFile(7001));
  krn::LangFile cap;
  // Two captures of six rows read back as 6, not 12, which shows that the section was replaced.
  EXPECT_EQ(cap.read(bk::global_name(u"MENU_CAP.VXO", VXF_USER)), 6);
  std::u16string t;
  EXPECT_TRUE(cap.text(u"$$MENU 7001", u"#0.0", t));
  EXPECT_EQ(t, u"Recent");

  // Translation takes the texts of the menu's section, keeps the others.
  vxtest::write_bytes(file, "$$MENU 7001\r\n20261216\t 11\t &\xc3\x96" "ffnen\r\n"
                            "20261216\t #0.0\t Zuletzt\r\n20261216\t 13\t Info\\tF1\r\n");
  // The literal above is split after \x96 because the hex escape would otherwise swallow the f
  // that follows. Three rows load: 11, #0.0 and 13.
  ASSERT_EQ(krn::load_menu_texts(bk::from_utf8(file)), 3);
  EXPECT_TRUE(m.SetMenuTextFile(7001));
  // The backslash and t of the file arrive as a real tab, which Qt menus use to set off the
  // shortcut text.
  EXPECT_EQ(m.Rows(), (Rows{{u"#0", u"File"}, {u"11", u"&\u00d6ffnen"}, {u"#0.0", u"Zuletzt"}, {u"12", u"One"},
                            {u"#1", u"Help"}, {u"13", u"Info\tF1"}}));
  EXPECT_FALSE(m.SetMenuTextFile(7002)) << "no section for that menu";
  krn::reload_menu_texts();
  // TakeMenu() hands the menu bar to the caller, who deletes it; afterwards m has neither a menu
  // nor actions to look up.
  QMenuBar* owned = m.TakeMenu();
  EXPECT_EQ(m.GetMenu(), nullptr);
  delete owned;
  EXPECT_FALSE(m.SetMenuTextFile(7001)) << "the built menu is gone";
  EXPECT_EQ(m.FindAction(11), nullptr);
}

TEST(Dialog, EnterMovesToTheNextField) {
  vxtest::qt_app();
  NameDlg dlg;
  dlg.show();
  dlg.activateWindow();
  dlg.name->setFocus();
  // The line edit leaves Return unhandled, so it reaches VexoDlg::keyPressEvent(), which moves the
  // focus on.
  QTest::keyClick(dlg.name, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible()) << "Enter in a field does not close the dialog";
  EXPECT_EQ(dlg.focusWidget(), dlg.size);
  dlg.hide();
}

// A small dialog with a long title shows the whole title: the window is
// wider than the title in bold, with room for the frame's buttons.
TEST(Dialog, TitleIsNotClippedByASmallDialog) {
  vxtest::qt_app();
  VexoDlg dlg(4242);
  auto* lay = new QVBoxLayout(&dlg);
  lay->addWidget(new QLabel(QStringLiteral("x"), &dlg));
  dlg.setWindowTitle(QStringLiteral("Plate Selection"));
  dlg.show();
  QApplication::processEvents();
  QFont bold = dlg.font();
  bold.setBold(true);
  // 6 * 16 is the least room showEvent() adds to the title, used when the style's title bar is
  // lower than 16 pixels.
  EXPECT_GE(dlg.width(), QFontMetrics(bold).horizontalAdvance(dlg.windowTitle()) + 6 * 16) << dlg.width();
  dlg.hide();
}

// A dialog fills its static texts by their ids too (the names beside the
// Macro dialog's buttons were left blank).
TEST(Dialog, StaticTextsAreSetByTheirIds) {
  vxtest::qt_app();
  VexoDlg dlg(4243);
  auto* lay = new QVBoxLayout(&dlg);
  auto* l = new QLabel(&dlg);
  dlg.setControlId(l, 6211);
  lay->addWidget(l);
  EXPECT_TRUE(dlg.setControlText(6211, QStringLiteral("Macro1")));
  EXPECT_EQ(l->text(), QStringLiteral("Macro1"));
  EXPECT_EQ(dlg.controlText(6211), QStringLiteral("Macro1"));
}

TEST(Dialog, ScriptFillsFieldsAndPressesButtons) {
  vxtest::qt_app();
  vxw::DialogScript::clear();
  struct Case {
    vxw::DialogStep step;
    int result;
    QString taken;
    bool problem;
  } cases[] = {
      {{5999, {{1001, "P-1"}, {1003, "Remnant"}, {1004, "1"}}, true}, IDOK, "P-1/100/Remnant/1", false},
      {{-1, {{1001, "Q"}, {1002, "7"}}, true}, IDOK, "Q/7/Plate/0", false},
      {{5999, {{1001, "P-1"}}, false}, IDCANCEL, "", false},
      {{5999, {}, true}, IDCANCEL, "", true},                    // OK refused: empty name
      {{5999, {{1003, "Sheet"}}, true}, IDCANCEL, "", true},     // a value the combo lacks
      {{5998, {{1001, "X"}}, true}, IDCANCEL, "", true},         // meant for another dialog
  };
  // Each round queues one step and DoModal() consumes it, even the step meant for 5998, so nothing
  // is pending at the end. A new NameDlg per round keeps the values of one case out of the next.
  for (auto& c : cases) {
    vxw::DialogScript::push(c.step);
    NameDlg dlg;
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.taken, c.taken);
    ASSERT_FALSE(vxw::DialogScript::outcomes().empty());
    // Cancelling by script (ok false) is an ordinary outcome with an empty problem; a refused OK,
    // an unknown combo entry or a wrong dialog id fills it.
    EXPECT_EQ(!vxw::DialogScript::outcomes().back().problem.empty(), c.problem)
        << vxw::DialogScript::outcomes().back().problem;
  }
  EXPECT_EQ(vxw::DialogScript::pending(), 0u);
  // With the queue empty, the automatic flag is what keeps DoModal() from waiting in exec().
  vxw::DialogScript::setAutomatic(true);
  NameDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "an automatic run presses OK; this dialog refuses an empty name";
  vxw::DialogScript::setAutomatic(false);
  vxw::DialogScript::clear();
}
