// What the post editor knows of a definition's items beyond the file: the
// label messages of the shipped items and of the tables, the choices of
// enumerated items (formats 3 and 4), and which number items are lengths or
// feeds (shown and read back in inches when the user works in inches). The
// pre's box and the read-only guard of the editors live here too.
#include <cmath>

#include "corekit.h"
#include "ncpost.h"

namespace ncpost {

namespace {

struct Row {
  bool pre;
  int table, item;
  SchemaItem s;
};

// Label messages 12330 on and 120300 on (MESS_EN.VXO); group names
// 12301-12315 and 12321-12323.
const std::vector<Row>& rows() {
  static const std::vector<Row> r = {
      {false, 1, 1, {12330, kUnitNone, {}}},
      {false, 1, 2, {12331, kUnitNone, {}}},
      {false, 1, 3, {12332, kUnitNone, {}}},
      {false, 1, 4, {12333, kUnitNone, {}}},
      {false, 3, 1, {12334, kUnitNone, {12350, 12351}}},
      {false, 3, 2, {12355, kUnitNone, {12353, 12354}}},
      {false, 3, 3, {12336, kUnitNone, {}}},
      {false, 3, 4, {12337, kUnitNone, {}}},
      {false, 3, 5, {12338, kUnitNone, {}}},
      {false, 3, 6, {12339, kUnitNone, {}}},
      {false, 3, 7, {12340, kUnitNone, {}}},
      {false, 3, 8, {12335, kUnitNone, {}}},
      {false, 6, 1, {12356, kUnitNone, {}}},
      {false, 6, 2, {12341, kUnitLength, {}}},
      {false, 6, 11, {12357, kUnitNone, {12358, 12359}}},
      {false, 6, 12, {12360, kUnitNone, {}}},
      {false, 8, 1, {120300, kUnitNone, {}}},
      {false, 8, 2, {120301, kUnitNone, {}}},
      {false, 8, 3, {120302, kUnitNone, {}}},
      {false, 10, 1, {12361, kUnitNone, {12362, 12363}}},
      {false, 10, 2, {12364, kUnitNone, {}}},
      {false, 10, 3, {12365, kUnitNone, {}}},
      {false, 17, 1, {12342, kUnitNone, {}}},
      {false, 17, 2, {12343, kUnitNone, {}}},
      {false, 17, 3, {12344, kUnitNone, {}}},
      {false, 17, 4, {12345, kUnitNone, {}}},
      {true, 1, 1, {12325, kUnitNone, {}}},
      {true, 2, 1, {12346, kUnitNone, {}}},
      {true, 2, 2, {12335, kUnitNone, {}}},
      {true, 3, 1, {12347, kUnitNone, {}}},
      {true, 3, 2, {12348, kUnitNone, {}}},
      {true, 4, 1, {12349, kUnitNone, {}}},
      {true, 4, 2, {12352, kUnitNone, {}}},
  };
  return r;
}

}  // namespace

const SchemaItem* schema_item(bool pre, int table, int item) {
  for (const Row& r : rows())
    if (r.pre == pre && r.table == table && r.item == item) return &r.s;
  return nullptr;
}

int schema_table_label(bool pre, int table) {
  if (pre) return table >= 2 && table <= 4 ? 12321 + table - 2 : 0;
  return table >= 3 && table <= 17 ? 12301 + table - 3 : 0;
}

bool is_length(int group, int item) {
  if (const SchemaItem* s = schema_item(false, group + 2, item)) return s->unit == kUnitLength;
  switch (group) {
    case 8: return item >= 8 && item != 10;
    case 9: case 12: return true;
    case 10: return item >= 1 && item <= 15;
    default: return false;
  }
}

std::vector<std::u16string> choices(bool pre, int table, int item) {
  std::vector<std::u16string> list;
  if (const SchemaItem* s = schema_item(pre, table, item))
    for (int m : s->choices) list.push_back(GetVexoMessage(m));
  return list;
}

}  // namespace ncpost

using namespace ncpost;

int GetParamsEnum(int group, int index, std::vector<std::u16string>& list, int post) {
  list = choices(post == 0, post ? group + 2 : group + 1, index + 1);
  return int(list.size());
}

int SelParamsEnum(int group, int index, wchar16* text, int post) {
  if (!text) return 0;
  text[0] = 0;
  const int table = post ? group + 2 : group + 1, item = index + 1;
  std::vector<std::u16string> list = choices(post == 0, table, item);
  const float v = post ? n_inq_com_int_val(table, item) : n_inq_pre_com_int_val(table, item);
  const int pos = std::isfinite(v) ? whole_value(v) : -1;
  if (pos >= 0 && pos < int(list.size())) {
    u16ncpy0(text, list[size_t(pos)].c_str(), 250);
    return 1;
  }
  // An enumerated text whose position is not among the choices shows its text.
  wchar16 buf[250] = {0};
  int a = 0, b = 0;
  if (post) n_get_post_text_val(table, item, buf, &a, &b);
  else n_inq_pre_com_text_val(table, item, buf, &a, &b);
  u16ncpy0(text, buf, 250);
  return 0;
}

extern "C" {

void FillExPreCombo(void) {
  gui_bar_ex_clear_combo(35);
  const int n = get_number_of_posts("NAMP");
  for (int i = 0; i < n; ++i) {
    wchar16 name[65] = {0};
    if (n_get_pre_name(i, name)) gui_bar_ex_add_combo_string(35, name);
  }
  const std::u16string loaded = get_pre_name();
  if (loaded.empty() || gui_bar_ex_set_combo_sel(loaded.c_str(), 35) < 0) gui_bar_ex_set_combo_sel1(-1, 35);
}

void GetPre(int bar, int, const wchar16* text) {
  const int number = text ? get_post_number(1, text) : 0;
  wchar16 name[65] = {0};
  int ignored = 0;
  if (number <= 0 || !n_readpre(number, name, &ignored)) {
    const std::u16string loaded = get_pre_name();
    if (loaded.empty() || gui_bar_ex_set_combo_sel(loaded.c_str(), bar) < 0) gui_bar_ex_set_combo_sel1(-1, bar);
  }
}

}  // extern "C"
