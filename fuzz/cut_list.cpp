// The cutting list inside an order file: the input stands for the list's
// lines (count and records) between the head and the tail of a sound order;
// the list read is then walked by the store's readers and searches.
#include <memory>

#include "fuzz_home.h"
#include "order_sample.h"

namespace {

struct Frame {
  vxfuzz::OrderParts parts;
  bool ok = false;
  Frame() {
    vxfuzz::home();
    user_defaults();
    VexoOrder* o = vxfuzz::sample_order();
    std::u16string name = u"FRAME.ORD";
    if (o->Write(name.c_str(), APP_CUT) != 0) return;
    std::ifstream in(bk::path8(bk::global_name(name, VXF_ORDERS)), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = vxfuzz::split_order(vxfuzz::utf8_of_file(bytes), parts);
  }
};

void walk_list() {
  const int n = cut_inq_npct();
  cutl::Reader r;
  for (const cutl::Element& e : r.elements()) (void)r.element_at(e.begin);
  float x, y;
  int h, b;
  float d;
  for (int k : {0, n / 2, n - 1, n}) {
    cut_before_p(0, k, &x, &y);
    cut_before_h(0, k, &h, &b, &d);
    cut_inmat_before(0, k);
    cut_find_before_control(k, CC_HEAD_END);
    cut_before_c(k, 2);
  }
  int m = 0;
  find_head_max(&m);
  int i = 0;
  start_of_section(&i);
  get_cut_start_last(&x, &y, &x, &y);
  wchar16 text[9];
  for (int k = 0; k < n; ++k) cut_get_ct_text(k, text);
  int diff = 0;
  n_cutnum(APP_CUT, &diff, 0);
  int label = 1;
  PRINT_CUT_LIST(&label);
  cut_lincxy(9, 1);
  // The tail taken out into the insertion list and put back.
  cut_reins(n / 2, n - n / 2, 1, 2, 0, 5, 0, 0, &x, &y);
  cut_deins(0, 1, 0, 0, 0, 0, 0);
  int index = 0;
  cut_undo_lead_wrong(&index);
  cut_undo(&index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Frame frame;
  if (!frame.ok) __builtin_trap();  // the frame must come from the writer
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  if (!getCurOrder()) vxfuzz::sample_order();
  std::string text = frame.parts.head;
  text.append(reinterpret_cast<const char*>(data), size);
  text += frame.parts.tail;
  const std::u16string path = bk::global_name(u"LIST.ORD", VXF_ORDERS);
  vxfuzz::put(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  auto o = std::make_unique<VexoOrder>();
  if (o->Read(path.c_str(), APP_CUT) == 0) walk_list();
  cut_ins_free();
  cut_feed_free();
  cut_freect();
  return 0;
}
