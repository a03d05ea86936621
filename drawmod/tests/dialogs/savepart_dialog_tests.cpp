// The Save Part dialog run by the dialog script, offscreen: its fields reach
// the part save state and the model; typed values that are not numbers, a
// quantity of 0 and names with tabs are refused; a listed part shows its
// data; the Save Part command opens it and saves.
#include <QApplication>

#include "../geo_fixture.h"
#include "dlg_savepart.h"
#include "qtapp.h"
#include "vexodlg.h"

using namespace geotest;

namespace {

class SavePartDialog : public GeoTest {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    GeoTest::SetUp();
    vxw::DialogScript::clear();
    // The dialog's library installed its runner when it loaded; the fixture
    // cleared it.
    drawmod::set_save_part_runner([] {
      SavePartDlg d;
      return d.DoModal() == IDOK ? 1 : 2;
    });
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    GeoTest::TearDown();
  }
  static void draw_part() {
    rectangle(0, 0, 100, 50);
    circle(30, 25, 8);
  }
};

}  // namespace

TEST_F(SavePartDialog, ScriptedFieldsReachTheModel) {
  enter();
  open_model(u"DLG");
  draw_part();
  set_part_nameTB(u"BASE");
  vxw::DialogScript::push({5102,
                           {{2502, "ST37"}, {2504, "12.5"}, {2505, "4"}, {2503, "#2"}, {2513, "me"}, {2514, "flange"},
                            {2509, "  "}, {2530, "1"}},
                           true});
  host().answers = {0};
  command(701);
  ASSERT_EQ(vxw::DialogScript::outcomes().back().result, IDOK) << vxw::DialogScript::outcomes().back().problem;
  model_free();
  ASSERT_EQ(n_rmodel(u"DLG", APP_GEOMETRY), 0);
  const ModelPart* p = mod_part(mod_part_number(u"BASE"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getPartMaterial(), u"ST37");
  EXPECT_FLOAT_EQ(p->getPartThickness(), 12.5f);
  EXPECT_EQ(p->getPartQuantity(), 4);
  EXPECT_EQ(p->getPartGrain(), 2);
  EXPECT_EQ(p->getPartAttr(0)->getAttrValue(), u"*") << "an assembly of blanks is saved as *";
  EXPECT_EQ(p->getPartAttr(4)->getAttrValue(), u"me");
  EXPECT_EQ(p->getPartAttr(5)->getAttrValue(), u"flange");
  EXPECT_EQ(p->getContourCount(), 2);
  EXPECT_EQ(drawmod::save_state().open_mode, OPEN_MARK);
}

TEST_F(SavePartDialog, ThicknessAnyAndNoneAreBothSavedAsZero) {
  enter();
  open_model(u"DLG2");
  int k = 0;
  for (const char* t : {"*", "None"}) {
    draw_part();
    const std::u16string name = k++ ? u"N1" : u"A1";
    set_part_nameTB(name.c_str());
    vxw::DialogScript::push({5102, {{2504, t}}, true});
    host().answers = {1};  // clear the drawing after the save
    command(701);
    ASSERT_EQ(vxw::DialogScript::outcomes().back().result, IDOK) << t;
    const ModelPart* p = mod_part(mod_part_number(name.c_str()));
    ASSERT_TRUE(p) << t;
    EXPECT_FLOAT_EQ(p->getPartThickness(), 0) << t;
  }
}

TEST_F(SavePartDialog, BadValuesKeepTheDialogOpen) {
  enter();
  open_model(u"DLG3");
  draw_part();
  set_part_nameTB(u"P");
  struct Case {
    int field;
    const char* value;
    long message;
  } cases[] = {{2504, "thick", 99886}, {2504, "-2", 99886}, {2505, "0", 99887}, {2505, "two", 99887},
               {2505, "-3", 99887}, {2506, "P\t2", 1984}, {2506, "", 99608}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    host().shown.clear();
    vxw::DialogScript::push({5102, {{c.field, c.value}}, true});
    command(701);
    EXPECT_EQ(vxw::DialogScript::outcomes().back().result, IDCANCEL);
    EXPECT_TRUE(shown(c.message));
    EXPECT_EQ(model_ndets(), 0) << "nothing was saved";
  }
}

TEST_F(SavePartDialog, AListedPartShowsItsDataAndInchesShowAsThePartSays) {
  enter();
  open_model(u"DLG4");
  draw_part();
  set_part_nameTB(u"LISTED");
  vxw::DialogScript::push({5102, {{2502, "AL"}, {2504, "10"}, {2505, "6"}, {2503, "#3"}}, true});
  host().answers = {0};
  command(701);
  // Opened again for the same name in inches: the listed part's data.
  set_UserMilim(0);
  SavePartDlg d;
  vxw::DialogScript::push({5102, {}, false});
  d.DoModal();
  EXPECT_EQ(d.controlText(2502), QStringLiteral("AL"));
  EXPECT_EQ(d.controlText(2504), QStringLiteral("0.3937"));
  EXPECT_EQ(d.controlText(2505).trimmed(), QStringLiteral("6"));
  EXPECT_EQ(static_cast<QComboBox*>(d.control(2503))->currentIndex(), 3);
  auto* list = static_cast<QListWidget*>(d.control(2501));
  ASSERT_TRUE(list->currentItem());
  EXPECT_EQ(list->currentItem()->text(), QStringLiteral("LISTED")) << "the listed part is chosen and shown";
  set_UserMilim(1);
}

TEST_F(SavePartDialog, TextCaptureRunsTheDialogOnce) {
  enter();
  // Every dialog the module registered runs once (as an automatic run, so
  // that none waits for a person): Relocate, Save Part, the two text
  // dialogs and Bridge among them.
  vxw::DialogScript::setAutomatic(true);
  const int shown = drawmod::run_text_capture_dialogs();
  vxw::DialogScript::setAutomatic(false);
  EXPECT_GE(shown, 5);
  for (int id : {5112, 5102, 5108, 5114, 5079}) {
    int runs = 0;
    for (const auto& o : vxw::DialogScript::outcomes()) runs += o.dialog_id == id;
    EXPECT_EQ(runs, 1) << "dialog " << id;
  }
}
