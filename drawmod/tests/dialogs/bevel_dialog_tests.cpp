// The Bevel Cut dialog run by the dialog script, offscreen, in inches: a land
// within the thickness is taken (in millimetres), one beyond it is refused
// with its message and the stretch keeps its values.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "../geo_fixture.h"
#include "bevel.h"
#include "bevelrun.h"
#include "qtapp.h"
#include "vexodlg.h"

using namespace geotest;

namespace {

class BevelDialogs : public GeoTest {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    GeoTest::SetUp();
    vxw::DialogScript::clear();
    drawmod::reset_bevel_dialog_data();
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    drawmod::reset_bevel_dialog_data();
    set_UserMilim(1);
    GeoTest::TearDown();
  }
};

}  // namespace

TEST_F(BevelDialogs, InchLandWithinTheThicknessIsTakenBeyondItRefused) {
  set_UserMilim(0);
  drawmod::bevel_dialog_data().thickness = 19.05f;  // 0.75 inch
  drawmod::BevelRow row{2, 30, 0, 0};
  struct Case {
    const char* land;
    int answer;
    float land_mm;  // the row's land afterwards
    bool refused;
  } cases[] = {{"0.5", 1, 12.7f, false}, {"0.8", -1, 12.7f, true}, {"0.75", 1, 19.05f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.land);
    host().shown.clear();
    vxw::DialogScript::push({5116, {{351, "30"}, {353, c.land}}, true});
    EXPECT_EQ(drawmod::bev_ask_stretch(&row), c.answer);
    EXPECT_NEAR(row.land, c.land_mm, 0.01);
    EXPECT_EQ(shown(1936), c.refused);
  }
}

// The Bevel dialog on the shipped lead-out offset 0: passing through the
// field says nothing; a 0 typed is taken (none); 0.005 is refused with 1933
// and the value before comes back.
TEST_F(BevelDialogs, LeadOffsetsZeroIsNoneAndPassingThroughChecksNothing) {
  set_UserReal(68, 0);
  drawmod::bevel_dialog_data().thickness = 10;
  struct Step {
    const char* typed;  // nullptr: Enter on the field as it stands
    bool refused;
    float kept;
  } steps[] = {{nullptr, false, 0}, {"0", false, 0}, {"2", false, 2}, {"0.005", true, 2}, {"0", false, 0}};
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<VexoDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    auto* out = qobject_cast<QLineEdit*>(d->control(316));
    ASSERT_NE(out, nullptr);
    for (const Step& s : steps) {
      SCOPED_TRACE(s.typed ? s.typed : "passed through");
      host().shown.clear();
      out->setFocus();
      if (s.typed) {
        out->selectAll();
        QTest::keyClicks(out, s.typed);
      }
      QTest::keyClick(out, Qt::Key_Return);
      EXPECT_EQ(shown(1933), s.refused);
      EXPECT_FLOAT_EQ(drawmod::bevel_dialog_data().part.lead_out_off, s.kept);
    }
    d->reject();
  });
  EXPECT_NE(drawmod::run_bevel_dialog(), 1);
}
