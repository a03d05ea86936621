// The Start Point dialog answered through the dialog script, as the Start
// Point command runs it: a typed point becomes record 0, the pick choices
// hand back their result, a field that is no number keeps everything.
#include <QApplication>

#include "cut_fixture.h"
#include "qapp.h"
#include "pathdlg.h"
#include "pathmod_edit.h"
#include "prefkit.h"
#include "vexodlg.h"

using namespace cuttest2;

namespace {

class StartPointDialog : public CutTest {
 protected:
  void SetUp() override {
    ensure_qapp();
    CutTest::SetUp();
    vxw::DialogScript::clear();
    cut_install_edit_dialogs();
    set_UserMilim(1);
    cut_listxy(40, 60);
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    set_UserMilim(1);
    CutTest::TearDown();
  }
  static void step(std::vector<std::pair<int, QString>> fields, bool ok = true) {
    vxw::DialogStep s;
    s.dialog_id = 5189;
    s.fields = std::move(fields);
    s.ok = ok;
    vxw::DialogScript::push(s);
  }
};

TEST_F(StartPointDialog, TypedPointBecomesTheStartPoint) {
  const float x0 = cut_xct(0), y0 = cut_yct(0);
  const int n = cut_inq_npct();
  struct Row {
    int milim;
    const char *x, *y;
    bool ok;
    float ex, ey;
  } rows[] = {
      {1, "12.5", "7", true, 12.5f, 7.f},
      {0, "1", "2", true, 25.4f, 50.8f},      // inches
      {1, "abc", "7", true, x0, y0},          // not a number: refused, the script cancels
      {1, "", "7", true, x0, y0},             // empty
      {1, "1e30", "7", true, x0, y0},         // out of range
      {1, "300", "200", false, x0, y0},       // Cancel
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.x) + " " + r.y);
    cut_cxyct(0, 0, x0);
    cut_cxyct(0, 1, y0);
    set_UserMilim(r.milim);
    step({{6403, "1"}, {6404, r.x}, {6405, r.y}}, r.ok);
    cut_start_point_command();
    EXPECT_FLOAT_EQ(cut_xct(0), r.ex);
    EXPECT_FLOAT_EQ(cut_yct(0), r.ey);
    EXPECT_EQ(cut_inq_npct(), n) << "only record 0 changes";
  }
}

TEST_F(StartPointDialog, PickChoicesAnswerTheirResult) {
  struct Row {
    std::vector<std::pair<int, QString>> fields;
    bool ok;
    int result;
  } rows[] = {{{}, true, 0}, {{{6402, "1"}}, true, 1}, {{{6401, "1"}}, false, -1}};
  for (const Row& r : rows) {
    step(r.fields, r.ok);
    int result = 9;
    float x = 1, y = 2;
    cut_change_start(&result, &x, &y);
    EXPECT_EQ(result, r.result);
    EXPECT_EQ(x, 1) << "a pick keeps the point";
    EXPECT_EQ(y, 2);
  }
}

}  // namespace
