// Toolbars and dialog bars as data; the screen builds its widgets from them.
#include <algorithm>
#include <map>
#include <memory>

#include "corekit_internal.h"

namespace {

std::map<int, std::unique_ptr<GuiToolBar>>& bars() {
  static std::map<int, std::unique_ptr<GuiToolBar>> b;
  return b;
}

GuiToolBar* bar(int id) {
  auto it = bars().find(id);
  return it == bars().end() ? nullptr : it->second.get();
}

void changed() {
  if (krn::ScreenHost* h = krn::screen_host()) h->barsChanged();
}

// The module a new bar belongs to: the current one, 0 before any.
int owner_now() { return std::max(get_module(), 0); }

int make_bar(const std::u16string& title, int kind, int id, int first, int last) {
  if (id <= 0 || first > last || last - first > 1000) return 0;
  auto b = std::make_unique<GuiToolBar>(id, kind, title, owner_now());
  for (int c = first; c <= last && first > 0; ++c) {
    GuiBarItem it;
    it.type = GuiBarItem::Button;
    it.id = c;
    b->items().push_back(it);
  }
  bars()[id] = std::move(b);
  changed();
  return id;
}

}  // namespace

GuiToolBar::GuiToolBar(int id, int kind, std::u16string title, int owner)
    : id_(id), kind_(kind), owner_(owner), title_(std::move(title)) {
  static long made = 0;
  seq_ = ++made;
}

bool GuiToolBar::holds(int command) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const GuiBarItem& i) { return i.type == GuiBarItem::Button && i.id == command; });
}

GuiBarItem* GuiToolBar::field(GuiBarItem::Type type, int position) {
  for (GuiBarItem& i : items_)
    if (i.type == type && i.id == position) return &i;
  return nullptr;
}

GuiBarItem* GuiToolBar::button(int command) { return field(GuiBarItem::Button, command); }

GuiToolBar* sessionMgr::GetToolBarById(int id) {
  GuiToolBar* b = bar(id);
  return b && b->kind() == 0 ? b : nullptr;
}

GuiToolBar* sessionMgr::GetDialogBarById(int id) {
  GuiToolBar* b = bar(id);
  return b && b->kind() == 1 ? b : nullptr;
}

GuiToolBar* sessionMgr::GetToolBarByButton(int command) {
  for (GuiToolBar* b : krn::shown_bars())
    if (b->holds(command)) return b;
  return nullptr;
}

namespace krn {

std::vector<GuiToolBar*> all_bars() {
  std::vector<GuiToolBar*> r;
  for (auto& [id, b] : bars()) r.push_back(b.get());
  return r;
}

std::vector<GuiToolBar*> shown_bars() {
  std::vector<GuiToolBar*> r;
  int m = get_module();
  for (auto& [id, b] : bars())
    if (b->owner() == 0 || b->owner() == m) r.push_back(b.get());
  return r;
}

void reset_bars() { bars().clear(); }

}  // namespace krn

extern "C" {

int gui_exec_group(const wchar16* title, int kind, int bar_id, const char*, int first, int last, int, int) {
  return make_bar(title ? title : u"", kind == 1 ? 1 : 0, bar_id, first, last);
}

int gui_toolbar_ex(long title_msg, long, long, int bar_id, int, int, int neighbour, int first, int last, int, int,
                   int style, int width, KrnComboCallback combo) {
  int id = make_bar(GetVexoMessage(title_msg), 0, bar_id, first, last);
  if (!id) return 0;
  GuiToolBar* b = bar(id);
  b->setNeighbour(neighbour);
  if (style >= 1 && style <= 3) {
    b->setCombo(combo);
    b->setComboEditable(style == 3);
    b->setComboWidth(width);
    // The box stands in the place of the bar's first two commands, which
    // have no function of their own.
    int n = 0;
    for (GuiBarItem& it : b->items())
      if (it.type == GuiBarItem::Button && n++ < 2 && last - first >= 2) it.hidden = true;
  }
  return id;
}

int gui_bar_add_button(int bar_id, int id) {
  GuiToolBar* b = bar(bar_id);
  if (!b || b->holds(id)) return 0;
  GuiBarItem it;
  it.id = id;
  b->items().push_back(it);
  changed();
  return 1;
}

void gui_remove_bar(int bar_id) {
  if (bars().erase(bar_id)) changed();
}

int gui_bar_ex_add_static(int bar_id, int position, int width, int) {
  GuiToolBar* b = bar(bar_id);
  if (!b) return 0;
  if (!b->field(GuiBarItem::Static, position)) {
    GuiBarItem it;
    it.type = GuiBarItem::Static;
    it.id = position;
    it.width = width;
    b->items().push_back(it);
    changed();
  }
  return 1;
}

void gui_bar_ex_set_static_text(int bar_id, int position, const wchar16* text) {
  GuiToolBar* b = bar(bar_id);
  if (GuiBarItem* f = b ? b->field(GuiBarItem::Static, position) : nullptr) {
    f->text = text ? text : u"";
    changed();
  }
}

int gui_bar_ex_get_static_text(int bar_id, int position, wchar16* buf, int cap) {
  if (buf && cap > 0) buf[0] = 0;
  GuiToolBar* b = bar(bar_id);
  GuiBarItem* f = b ? b->field(GuiBarItem::Static, position) : nullptr;
  if (!f) return -1;
  if (!buf || cap <= 0) return int(f->text.size());
  const size_t n = std::min(f->text.size(), size_t(cap - 1));
  std::copy_n(f->text.data(), n, buf);
  buf[n] = 0;
  return int(n);
}

void gui_bar_ex_change_static_bk(int bar_id, int position, unsigned rgb) {
  GuiToolBar* b = bar(bar_id);
  if (GuiBarItem* f = b ? b->field(GuiBarItem::Static, position) : nullptr) {
    f->background = rgb;
    changed();
  }
}

int gui_bar_add_edit_str(int bar_id, int position, int width, const wchar16* text) {
  GuiToolBar* b = bar(bar_id);
  if (!b || b->field(GuiBarItem::Edit, position)) return 0;
  GuiBarItem it;
  it.type = GuiBarItem::Edit;
  it.id = position;
  it.width = width;
  it.text = text ? text : u"";
  b->items().push_back(it);
  changed();
  return 1;
}

void gui_bar_change_edit_str_value(int bar_id, int position, const wchar16* text) {
  GuiToolBar* b = bar(bar_id);
  if (GuiBarItem* f = b ? b->field(GuiBarItem::Edit, position) : nullptr) {
    f->text = text ? text : u"";
    changed();
  }
}

int gui_bar_ex_add_combo_string(int bar_id, const wchar16* text) {
  GuiToolBar* b = bar(bar_id);
  if (!b || !text) return -1;
  if (!b->hasCombo()) b->setCombo(nullptr);
  b->comboStrings().push_back(text);
  changed();
  return int(b->comboStrings().size()) - 1;
}

void gui_bar_ex_clear_combo(int bar_id) {
  if (GuiToolBar* b = bar(bar_id)) {
    b->comboStrings().clear();
    b->comboIcons().clear();
    b->setComboText(u"");
    b->setComboSelection(-1);
    changed();
  }
}

int gui_bar_ex_find_combo_string(const wchar16* name, int bar_id) {
  GuiToolBar* b = bar(bar_id);
  if (!b || !name) return -1;
  const auto& v = b->comboStrings();
  auto it = std::find(v.begin(), v.end(), std::u16string_view(name));
  return it == v.end() ? -1 : int(it - v.begin());
}

int gui_bar_ex_set_combo_sel(const wchar16* name, int bar_id) {
  int i = gui_bar_ex_find_combo_string(name, bar_id);
  if (i < 0) return -1;
  return gui_bar_ex_set_combo_sel1(i, bar_id);
}

int gui_bar_ex_set_combo_sel1(int index, int bar_id) {
  GuiToolBar* b = bar(bar_id);
  if (!b || index < -1 || index >= int(b->comboStrings().size())) return -1;
  b->setComboSelection(index);
  changed();
  return index;
}

int gui_bar_ex_get_combo_sel1(int bar_id) {
  GuiToolBar* b = bar(bar_id);
  return b ? b->comboSelection() : -1;
}

int gui_bar_ex_delete_combo_name(const wchar16* name, int bar_id) {
  int i = gui_bar_ex_find_combo_string(name, bar_id);
  return i < 0 ? -1 : gui_bar_ex_delete_combo_str(i, bar_id);
}

void gui_bar_combo_chosen(int bar_id, int index) {
  GuiToolBar* b = bar(bar_id);
  if (!b || index < 0 || index >= int(b->comboStrings().size())) return;
  b->setComboSelection(index);
  if (KrnComboCallback cb = b->comboCallback()) cb(bar_id, index, b->comboStrings()[index].c_str());
}

void gui_hide_button(int bar_id, int id, int hide) {
  GuiToolBar* b = bar(bar_id);
  if (GuiBarItem* f = b ? b->button(id) : nullptr) {
    f->hidden = hide != 0;
    changed();
  }
}

void gui_set_button_pressed(int bar_id, int id, int state) {
  GuiToolBar* b = bar(bar_id);
  if (GuiBarItem* f = b ? b->button(id) : nullptr) {
    if (state && b->switching())
      for (GuiBarItem& i : b->items())
        if (i.type == GuiBarItem::Button) i.pressed = false;
    f->pressed = state != 0;
    changed();
  }
}

void gui_set_switching(int bar_id, int on) {
  if (GuiToolBar* b = bar(bar_id)) b->setSwitching(on != 0);
}

void gui_appl_selector(int, int, int id) {
  for (auto& [bid, b] : bars())
    for (GuiBarItem& i : b->items())
      if (i.type == GuiBarItem::Button && i.id >= APP_START && i.id <= APP_PRINTORD) i.pressed = i.id == id;
  changed();
}

int gui_exec_msg(int id) {
  krn_release_message();
  if (krn::ScreenHost* h = krn::screen_host(); h && h->runCommand(id)) return 1;
  int cmd = id, menu = -1;
  return GuiDllOnCommand(&cmd, &menu);
}

}  // extern "C"

// ---------------------------------------------------------------- bars with boxes
// A bar has at most one box: the Parts' box index 0 is it.

namespace {

GuiToolBar* box_of(int bar_id, int box) {
  GuiToolBar* b = bar(bar_id);
  return b && box == 0 && b->hasCombo() ? b : nullptr;
}

void copy_text(wchar16* buf, std::u16string_view t) {
  if (!buf) return;
  size_t n = std::min(t.size(), size_t(KRN_BOX_TEXT - 1));
  std::copy(t.begin(), t.begin() + long(n), buf);
  buf[n] = 0;
}

int add_entry(GuiToolBar* b, const wchar16* text, int icon) {
  b->comboStrings().push_back(text ? text : u"");
  b->comboIcons().resize(b->comboStrings().size() - 1, 0);
  b->comboIcons().push_back(icon);
  changed();
  return int(b->comboStrings().size()) - 1;
}

void make_box(GuiToolBar* b, long label_msg, int width, KrnComboCallback cb) {
  b->setCombo(cb);
  b->setComboEditable(false);
  b->setComboWidth(width);
  b->setComboLabel(label_msg > 0 ? GetVexoMessage(label_msg) : u"");
  b->comboStrings().clear();
  b->comboIcons().clear();
  b->setComboText(u"");
  b->setComboSelection(-1);
}

}  // namespace

extern "C" {

int gui_bar_selector(int, int bar_id, long caption_msg, int, int neighbour, int) {
  int id = make_bar(GetVexoMessage(caption_msg), 1, bar_id, 0, 0);
  if (id) bar(id)->setNeighbour(neighbour);
  return id;
}

int gui_bar_add_box(int bar_id, long label_msg, int, int width, long, int, const wchar16* text, KrnComboCallback cb,
                    int) {
  GuiToolBar* b = bar(bar_id);
  if (!b) return 0;
  make_box(b, label_msg, width, cb);
  if (text && *text) add_entry(b, text, 0);
  changed();
  return 1;
}

int gui_bar_add_box_ex(int bar_id, long label_msg, int width, const int* icons, int first, int last, int, int, long,
                       int, int, KrnComboCallback cb) {
  GuiToolBar* b = bar(bar_id);
  if (!b || (!icons && last >= first) || first < 0 || last - first > 1000) return 0;
  make_box(b, label_msg, width, cb);
  for (int i = first; i <= last; ++i) add_entry(b, u"", icons[i]);
  changed();
  return 1;
}

int gui_bar_combo_add_string(int bar_id, int box, const wchar16* text, int) {
  GuiToolBar* b = box_of(bar_id, box);
  return b && text ? add_entry(b, text, 0) : -1;
}

int gui_bar_combo_set_selection(int bar_id, int box, const wchar16* text) {
  if (!box_of(bar_id, box)) return -1;
  return gui_bar_ex_set_combo_sel(text, bar_id);
}

int gui_bar_combo_get_selection(int bar_id, int box, wchar16* text) {
  GuiToolBar* b = box_of(bar_id, box);
  if (!b) {
    copy_text(text, u"");
    return -1;
  }
  return gui_bar_ex_get_combo_sel(text, bar_id);
}

int gui_bar_comboEx_set_selection(int bar_id, int box, int index) {
  if (!box_of(bar_id, box)) return -1;
  return gui_bar_ex_set_combo_sel1(index, bar_id);
}

void gui_bar_ex_reset_combo(int bar_id) { gui_bar_ex_clear_combo(bar_id); }

int gui_bar_ex_get_combo_sel(wchar16* buf, int bar_id) {
  GuiToolBar* b = bar(bar_id);
  if (!b) {
    copy_text(buf, u"");
    return -1;
  }
  const int i = b->comboSelection();
  if (i >= 0 && i < int(b->comboStrings().size()))
    copy_text(buf, b->comboStrings()[size_t(i)]);
  else
    copy_text(buf, b->comboEditable() ? b->comboText() : std::u16string());
  return i >= 0 && i < int(b->comboStrings().size()) ? i : -1;
}

int gui_bar_ex_add_combo_str(const wchar16* text, int bar_id) { return gui_bar_ex_add_combo_string(bar_id, text); }

int gui_bar_ex_change_combo_str(const wchar16* text, int position, int bar_id) {
  GuiToolBar* b = bar(bar_id);
  if (!b || !text || position < 0 || position >= int(b->comboStrings().size())) return -1;
  b->comboStrings()[size_t(position)] = text;
  changed();
  return position;
}

int gui_bar_ex_delete_combo_str(int position, int bar_id) {
  GuiToolBar* b = bar(bar_id);
  if (!b || position < 0 || position >= int(b->comboStrings().size())) return -1;
  b->comboStrings().erase(b->comboStrings().begin() + position);
  if (position < int(b->comboIcons().size())) b->comboIcons().erase(b->comboIcons().begin() + position);
  if (b->comboSelection() == position)
    b->setComboSelection(-1);
  else if (b->comboSelection() > position)
    b->setComboSelection(b->comboSelection() - 1);
  changed();
  return position;
}

void gui_bar_combo_typed(int bar_id, const wchar16* text) {
  GuiToolBar* b = bar(bar_id);
  if (!b || !b->comboEditable()) return;
  b->setComboText(text ? text : u"");
  const auto& v = b->comboStrings();
  auto it = std::find(v.begin(), v.end(), b->comboText());
  b->setComboSelection(it == v.end() ? -1 : int(it - v.begin()));
}

void gui_bar_set_last_subfun_id(int bar_id, int id) {
  if (GuiToolBar* b = bar(bar_id)) b->setLastSubfun(id);
}

int gui_bar_get_last_subfun_id(int bar_id) {
  GuiToolBar* b = bar(bar_id);
  return b ? b->lastSubfun() : 0;
}

}  // extern "C"
