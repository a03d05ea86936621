// The command grid engine over widgetkit's CGridCtrl.
#include "commandgrid.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <algorithm>

#include "corekit.h"
#include "gridctrl.h"
#include "ncpost.h"

namespace dm {

namespace {

// Carries a command group from the loaded definition into the grid and back. fill_command_grid
// lays out columns and headers, and fill_command_row fills each row and records the shown texts in
// the RowModel. read_command_grid later compares the cells with those texts and stores only the
// rows that differ. The same RowModel must therefore serve both directions, with model index i at
// grid row i + 1.
QString q(const std::u16string& s) { return QString::fromStdU16String(s); }
std::u16string u(const QString& s) { return s.toStdU16String(); }

bool three_columns(int group, int post) { return post && (group == 4 || group == 7 || group == 8 || group == 10); }
bool four_columns(int group, int post) { return post && group == 12; }

// Says only which items may have a button; callers also check the format. In group 10, for
// example, item 9 passes but items 8 and 12 do not.
bool in_button_rule(int group, int item) {
  switch (group) {
    case 8: return true;
    case 4: return item >= 7 && item <= 9;
    case 7: return item >= 3 && item <= 6;
    case 10: return item != 8 && item != 12;
    default: return false;
  }
}

// A negative value shows as an empty cell: -1 gives "", 0 gives "0".
std::u16string int_text(int v) { return v >= 0 ? bk::from_utf8(std::to_string(v)) : u""; }

// Never refuses: an empty or unreadable text counts as 0.
int int_of(const QString& s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : 0;
}

}  // namespace

bool attribute_button_row(int group, int item) {
  if (!in_button_rule(group, item)) return false;
  // group + 2 is the post's table number. Pre formats are not asked, so group must be a post
  // group.
  const int f = n_inq_com_format(group + 2, item);
  return f == 0 || f == 1;
}

std::u16string box_name(int post) {
  // Zeroed, so the name is empty if the call writes nothing.
  wchar16 buf[66] = {0};
  gui_bar_ex_get_combo_sel(buf, post ? 34 : 35);
  return buf;
}

void fill_command_row(CGridCtrl* grid, int i, RowModel& rows, int group, int post) {
  if (!grid || i < 0 || i >= rows.size()) return;
  const int r = i + 1, item = rows.items[size_t(i)];
  const unsigned char kind = rows.kinds[size_t(i)];
  const int table = group_table(group, post);
  grid->SetItemText(r, 0, q(rows.labels[size_t(i)]));
  // A kNone row repeats its label as the value; read_command_grid skips such rows.
  std::u16string value = kind == kNone ? rows.labels[size_t(i)] : value_text(group, item, kind, post);
  grid->SetItemText(r, 1, q(value));
  // Allows a row to be refilled on a model whose shown texts are not sized yet.
  if (rows.shown.size() < size_t(rows.size())) rows.shown.resize(size_t(rows.size()));
  // The baseline for finding edits. Refilling a row after Apply renews it, so a stored edit no
  // longer counts as a change.
  rows.shown[size_t(i)] = value;
  switch (kind) {
    case kEnumNumber:
    case kEnumText: {
      std::vector<std::u16string> list;
      GetParamsEnum(group, item - 1, list, post);
      QStringList options;
      for (const auto& c : list) options << q(c);
      // A stored text that is none of the choices stays visible and selectable.
      if (!options.contains(q(value))) options << q(value);
      grid->SetCellCombo(r, 1);
      grid->SetComboCellOptions(r, 1, options);
      break;
    }
    case kFree: grid->SetCellNormal(r, 1); break;
    case kFixed: grid->SetCellReadOnly(r, 1); break;
    default: break;
  }
  if (three_columns(group, post)) {
    if (in_button_rule(group, item) && kind == kFree && (n_inq_com_format(table, item) <= 1)) {
      grid->SetCellButton(r, 2);
      grid->SetButtonCellLable(r, 2, q(GetVexoMessage(100807)));
    } else {
      // Rows without a button get a locked cell, as read_command_grid does not read column 2 in
      // these groups.
      grid->SetCellReadOnly(r, 2);
    }
  }
  if (four_columns(group, post)) {
    wchar16 text[250] = {0};
    int a = -1, b = -1;
    n_get_post_text_val(table, item, text, &a, &b);
    if (rows.shown_a.size() < size_t(rows.size())) rows.shown_a.resize(size_t(rows.size()));
    if (rows.shown_b.size() < size_t(rows.size())) rows.shown_b.resize(size_t(rows.size()));
    // Kept as displayed text, so a negative value is compared as the empty cell the user saw.
    rows.shown_a[size_t(i)] = int_text(a);
    rows.shown_b[size_t(i)] = int_text(b);
    grid->SetItemText(r, 2, q(rows.shown_a[size_t(i)]));
    grid->SetItemText(r, 3, q(rows.shown_b[size_t(i)]));
    grid->SetCellNormal(r, 2);
    grid->SetCellNormal(r, 3);
  }
}

void fill_command_grid(CGridCtrl* grid, const std::u16string& title, RowModel& rows, int group, int post) {
  if (!grid) return;
  // The header without the blanks around it.
  const std::u16string header = q(GetVexoMessage(10029)).trimmed().toStdU16String();
  grid->DeleteAllItems();
  // Only the data rows; InsertRow then adds the header on top. 12 model rows make 13 grid rows.
  grid->SetRowCount(rows.size());
  rows.shown.assign(size_t(rows.size()), u"");
  if (three_columns(group, post)) {
    grid->SetColumnCount(3);
    const int r = grid->InsertRow(q(title), 0);
    grid->SetItemText(r, 1, q(header));
    grid->SetItemText(r, 2, QString());
    // At least 300, so the widths stay usable when the viewport is still narrow.
    const int w = std::max(grid->viewport()->width(), 300);
    // The button column shows its label whole.
    const int b = std::max(18, QFontMetrics(grid->font()).horizontalAdvance(q(GetVexoMessage(100807))) + 16);
    grid->SetColumnWidth(0, w / 2);
    grid->SetColumnWidth(1, w / 2 - b);
    // Takes the pixel lost by halving an odd width. With w = 301 and b = 40 the columns are 150,
    // 110 and 41, together 301.
    grid->SetColumnWidth(2, w - 2 * (w / 2) + b);
  } else if (four_columns(group, post)) {
    grid->SetColumnCount(4);
    const int r = grid->InsertRow(q(title), 0);
    grid->SetItemText(r, 1, q(GetVexoMessage(9880)));
    grid->SetItemText(r, 2, q(GetVexoMessage(64)));
    grid->SetItemText(r, 3, q(GetVexoMessage(65)));
  } else {
    grid->SetColumnCount(2);
    const int r = grid->InsertRow(q(title), 0);
    grid->SetItemText(r, 1, q(header));
  }
  for (int i = 0; i < rows.size(); ++i) fill_command_row(grid, i, rows, group, post);
  grid->SetFixedColumnCount(1);
  for (int r = 1; r <= rows.size(); ++r) grid->SetItemBkColour(r, 0, 0xFFFFFF);
  // In three-column groups the header above the buttons is empty and is left out.
  const int headers = four_columns(group, post) ? 4 : 2;
  // Adds one state bit and keeps the others.
  for (int c = 0; c < headers; ++c) grid->SetItemState(0, c, grid->GetItemState(0, c) | 1u);
  grid->SetFixedRowCount(1);
}

void load_command_group(CGridCtrl* grid, const std::u16string& title, RowModel& rows, int group, int post) {
  // Must come first: the fill takes the row count, labels and kinds from the model.
  build_command_rows(rows, group, post);
  fill_command_grid(grid, title, rows, group, post);
}

int read_command_grid(CGridCtrl* grid, const RowModel& rows, int group, int post, int* bad_row) {
  if (bad_row) *bad_row = 0;
  // Answers 0 with *bad_row at 0, so a caller can tell this from a refused cell.
  if (!grid) return 0;
  const int table = group_table(group, post);
  const std::u16string name = box_name(post);
  // An edit held back until every row has been checked; a and b go along with the text when it is
  // stored.
  struct Change {
    int item;
    unsigned char kind;
    int format;
    std::u16string text;
    float number;
    int a, b;
  };
  std::vector<Change> changes;
  // First every changed cell is read and checked, then stored: a refused cell
  // leaves the whole group as it was.
  for (int i = 0; i < rows.size(); ++i) {
    const int r = i + 1, item = rows.items[size_t(i)];
    const unsigned char kind = rows.kinds[size_t(i)];
    if (kind == kFixed || kind == kNone) continue;
    const std::u16string text = u(grid->GetItemText(r, 1));
    const bool g12 = four_columns(group, post);
    // A row without a recorded text counts as unchanged.
    bool changed = i < int(rows.shown.size()) && text != rows.shown[size_t(i)];
    if (g12 && i < int(rows.shown_a.size()) &&
        (u(grid->GetItemText(r, 2)) != rows.shown_a[size_t(i)] || u(grid->GetItemText(r, 3)) != rows.shown_b[size_t(i)]))
      changed = true;
    if (!changed) continue;
    const int format = post ? n_inq_com_format(table, item) : n_inq_pre_com_format(table, item);
    Change c{item, kind, format, text, 0, 0, 0};
    if (kind == kEnumNumber || kind == kEnumText) {
      std::vector<std::u16string> list;
      GetParamsEnum(group, item - 1, list, post);
      // Choices are stored by position in the list, with 0 passed as the fallback for a text that
      // is not in it.
      c.number = float(choice_position(list, text, 0));
    } else if (format == 2) {
      // Format 2 is a number. Returning here stores nothing, since earlier edits are only in
      // changes so far.
      if (!read_number(text, converts(group, item, post), &c.number)) {
        if (bad_row) *bad_row = r;
        return 0;
      }
    }
    wchar16 old[250] = {0};
    int a = -1, b = -1;
    // Fetches the stored integers so that writing a text outside group 12 passes them back
    // unchanged; for a pre both stay -1.
    if (post) n_get_post_text_val(table, item, old, &a, &b);
    if (g12) {
      c.a = int_of(grid->GetItemText(r, 2));
      c.b = int_of(grid->GetItemText(r, 3));
    } else {
      c.a = a;
      c.b = b;
    }
    changes.push_back(std::move(c));
  }
  for (const Change& c : changes) {
    auto set_number = [&](float v) {
      if (post) n_set_com_int_val(table, c.item, v);
      else n_set_pre_com_int_val(table, c.item, v);
    };
    auto set_text = [&](const std::u16string& t) {
      n_set_com_text_val(post ? 0 : 1, name.c_str(), table, c.item, t.c_str(), int(t.size()), c.a, c.b);
    };
    if (c.kind == kEnumNumber) {
      set_number(c.number);
    } else if (c.kind == kEnumText) {
      // This kind keeps both the position and the text, so both are set.
      set_number(c.number);
      set_text(c.text);
    } else if (c.format == 2) {
      set_number(c.number);
      // The integers of group 12 can only be stored together with a text. The stored text is
      // fetched and written back with the new c.a and c.b; the a and b read here are dropped.
      if (four_columns(group, post)) {
        wchar16 old[250] = {0};
        int a = 0, b = 0;
        n_get_post_text_val(table, c.item, old, &a, &b);
        set_text(old);
      }
    } else {
      set_text(c.text);
    }
  }
  return 1;
}

}  // namespace dm
