// Post and pre definitions loaded the way the NC module and the post editor
// load them: the input is both the file of a post and the file of a pre in
// the Post folder. What loads is then read through every road that takes its
// values: the machine options, the numeric kernels' item reads, the post
// editor's command rows, value texts, choices and corner check, and the NC
// program of a small cutting list.
#include <cstdint>

#include "fuzz_home.h"
#include "kernelvals.h"
#include "ncpost.h"
#include "ncwriter.h"
#include "order_sample.h"
#include "postrows.h"

namespace {

struct Frame {
  Frame() {
    vxfuzz::home();
    user_defaults();
    vxfuzz::sample_order();
  }
};

// Every table and item of the loaded post (post 1) or pre (post 0).
void walk(int post) {
  const ncpost::Definition& d = post ? ncpost::current_post() : ncpost::current_pre();
  for (const auto& [table, t] : d.tables) {
    for (const auto& [item, it] : t.items) {
      (void)it;
      if (post) {
        (void)INQ_COM_INT_VAL(&table, &item);
        (void)GET_COM_REAL_VAL(&table, &item);
      }
      const int group = post ? table - 2 : table - 1;
      if (group < 0) continue;
      wchar16 text[250];
      (void)SelParamsEnum(group, item - 1, text, post);
      std::vector<std::u16string> list;
      (void)GetParamsEnum(group, item - 1, list, post);
    }
  }
  for (int group = 0; group <= 16; ++group) {
    dm::RowModel rows;
    dm::build_command_rows(rows, group, post);
    for (int r = 0; r < rows.size(); ++r)
      (void)dm::value_text(group, rows.items[size_t(r)], rows.kinds[size_t(r)], post);
  }
  if (!post) return;
  const float feed11 = n_inq_com_int_val(6, 11), feed1 = n_inq_com_int_val(6, 1), corner1 = n_inq_com_int_val(10, 1);
  for (int group : {4, 8})
    for (int p = 0; p < 3; ++p) (void)dm::exclusivity_conflict(group, p, 2, feed11, feed1, corner1);
  (void)get_KKFRAM();
  (void)get_KKENTR();
  (void)get_KKMARK();
  (void)get_KKCOMP();
  (void)get_KKSENS();
  (void)get_KKDRIL();
  (void)get_KKSEQ();
  int origin = 0;
  (void)n_geotap(u"FUZZ", &origin);
  set_KKDEV(-2);  // the program goes to a file of the workspace
  (void)n_pospro(u"FUZZ", 1, &origin, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Frame frame;
  vxfuzz::home().tick();
  if (size > 65536) return 0;
  vxfuzz::put(bk::global_name(u"FUZZ.VXP", VXF_POST), data, size);
  vxfuzz::put(bk::global_name(u"FUZZ.VXR", VXF_POST), data, size);
  wchar16 name[80] = {0};
  int number = get_post_number(0, u"FUZZ");
  if (nc_repost_1(&number, name, 0) == 0) walk(1);
  int ignored = 0;
  if (n_readpre(get_post_number(1, u"FUZZ"), name, &ignored)) walk(0);
  post_free();
  return 0;
}
