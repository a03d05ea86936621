// Fixture of the Nest module tests: a clean core and view, the module
// registered, and an order file with a placed square A (100 x 100, all copies
// placed) and a smaller square B (50 x 50, three copies waiting), named as the
// test asks and made the current order name.
#pragma once

#include "corekit.h"
#include "nest_test_util.h"
#include "nestmod.h"
#include "order.h"
#include "viewkit.h"

namespace nesttest {

// Enters the Nest module on the current order name as the shell does, and
// lets it draw once.
inline void enter_nest_module() {
  ASSERT_EQ(krn_do_app_cb(APP_NEST), 1);
  ASSERT_EQ(krn_app_start(APP_NEST), 1);
  ASSERT_TRUE(ord_is_order());
  GuiDllOnRefresh();
}

class NestModuleOrderTest : public NestOrderTest {
 protected:
  void write_two_part_order(const char16_t* name) {
    krn::reset_for_tests();
    vk::reset();
    cg_resize(1000, 600);
    nestmod::register_nest_module();
    ord_set_offdrv(2);
    ua = add_part({square_pts(0, 0, 100, 100)});
    ub = add_part({square_pts(0, 0, 50, 50)});
    ord_set_radpa(ua - 1, 142);
    ord_set_radpa(ub - 1, 71);
    place(ua, 100, 100);
    ord_set_numpa(ua - 1, 1);
    ord_set_numups(ua - 1, 0);
    ord_set_numpa(ub - 1, 3);
    ord_set_numups(ub - 1, 3);
    const std::u16string file = std::u16string(name) + u".ORD";
    ASSERT_EQ(getCurOrder()->Write(reinterpret_cast<const wchar16*>(file.c_str()), APP_ORDER), 0);
    order_free();
    krn_set_current_order_name(reinterpret_cast<const wchar16*>(name));
  }
  int ua = 0, ub = 0;
};

}  // namespace nesttest
