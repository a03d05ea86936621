// Entering the print module asks for the information record's texts when
// its input-request word is set, and only then; a batch run never asks.
#include <filesystem>
#include <fstream>

#include "datafree.h"
#include "inforecord.h"
#include "print_fixture.h"

namespace {

int g_asked = 0;
int count_dialog() {
  ++g_asked;
  return 2;
}

void write_info(const char* request) {
  std::filesystem::create_directories(std::filesystem::path(bk::path8(inforec::file_path())).parent_path());
  std::ofstream(bk::path8(inforec::file_path()), std::ios::binary)
      << "VEXO5 INFO 1\r\nREQUEST " << request << "\r\nFIELD INF1\tCustomer\t\r\n";
  info_free();
}

class PrintInfoRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    krn::reset_for_tests();
    prn::register_print_module();
    vk::reset();
    user_defaults();
    prntest::make_order();
    cg_resize(1000, 600);
    krn_set_info_input_dialog(count_dialog);
    g_asked = 0;
  }
  void TearDown() override {
    krn_leave_app(0);
    order_free();
    krn_set_info_input_dialog(nullptr);
    std::filesystem::remove(bk::path8(inforec::file_path()));
    info_free();
  }
  static void enter() {
    ASSERT_EQ(krn_do_app_cb(APP_PRINT), 1);
    ASSERT_EQ(krn_app_start(APP_PRINT), 1);
  }
};

TEST_F(PrintInfoRequest, DialogOnlyWhenTheRecordAsksAndNotInABatchRun) {
  struct Case {
    const char* request;  // null: no information file
    int batch;
    int asked;
  } cases[] = {{nullptr, 0, 0}, {"0", 0, 0}, {"1", 0, 1}, {"1", 1, 0}};
  for (const Case& c : cases) {
    if (c.request)
      write_info(c.request);
    else
      std::filesystem::remove(bk::path8(inforec::file_path())), info_free();
    g_asked = 0;
    krn_set_auto_run(c.batch);
    enter();
    krn_set_auto_run(0);
    EXPECT_EQ(g_asked, c.asked) << (c.request ? c.request : "none") << " batch " << c.batch;
    krn_leave_app(0);
    if (!ord_is_order()) prntest::make_order();
  }
}

}  // namespace
