// Display Order on the screen's event loop: it reaches its end, and a stop
// while it runs leaves the rest undrawn.
#include <QApplication>
#include <QTimer>

#include "cut_fixture.h"
#include "qapp.h"
#include "pathdlg.h"
#include "pathmod_dispatch.h"

using namespace cuttest2;

namespace {

class OrderDisplay : public CutTest {
 protected:
  void SetUp() override {
    ensure_qapp();
    CutTest::SetUp();
    CUTSETDSC d = dsc(2, {5}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&d);
    add_part(nesttest::plate_part());
    place(1, 0, 0);
    place(1, 150, 0);
    int err = 0;
    n_cutand(20, 9, 0, 1, 0, 0, 0, 0, &err);
    n_cutand(50, -1, 0, 0, 0, 0, 0, 0, &err);
    n_cutand(200, -1, 1, 0, 0, 0, 0, 0, &err);
    ASSERT_EQ(err, 0);
  }
};

TEST_F(OrderDisplay, ReachesItsEndOrStopsOnTheEventLoop) {
  cutl::Reader r;
  const int elements = int(r.elements().size());
  EXPECT_EQ(cut_display_order_interactive(9), elements);
  EXPECT_EQ(get_end_cut_dro(), 1);
  // Stopped from the event loop after a few steps (26 ms each).
  QTimer::singleShot(70, [] { cut_display_order_stop(); });
  const int drawn = cut_display_order_interactive(9);
  EXPECT_EQ(get_end_cut_dro(), 1);
  EXPECT_GE(drawn, 1);
  EXPECT_LT(drawn, elements);
}

}  // namespace
