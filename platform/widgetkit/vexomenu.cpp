#include "vexomenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "basekit.h"
#include "corekit.h"

namespace {

std::map<int, std::vector<MenuEntry>>& tables() {
  static std::map<int, std::vector<MenuEntry>> t;
  return t;
}

int g_write_flag = 0;

// The key of a popup: "#" and its position path from the menu bar.
std::u16string popup_key(const std::vector<int>& path) {
  std::u16string k = u"#";
  for (size_t i = 0; i < path.size(); ++i) {
    if (i) k += u'.';
    k += bk::format("%d", path[i]);
  }
  return k;
}

std::u16string section_of(int menu_id) { return bk::format("$$MENU %d", menu_id); }

// Walks the built menu: fn(key, action) for items and popups (popups through
// their menuAction).
template <class Fn>
void walk(QWidget* w, std::vector<int>& path, Fn fn) {
  int popup_pos = 0;
  for (QAction* a : w->actions()) {
    if (a->isSeparator()) continue;
    if (QMenu* m = a->menu()) {
      path.push_back(popup_pos++);
      fn(popup_key(path), a);
      walk(m, path, fn);
      path.pop_back();
    } else {
      fn(bk::format("%d", a->data().toInt()), a);
    }
  }
}

std::u16string escaped(const QString& s) {
  std::u16string r;
  for (char16_t c : s.toStdU16String()) {
    if (c == u'\n')
      r += u"\\n";
    else if (c == u'\t')
      r += u"\\t";
    else
      r += c;
  }
  return r;
}

}  // namespace

VexoMenu::VexoMenu() = default;
VexoMenu::~VexoMenu() { DestroyMenu(); }

void VexoMenu::RegisterMenu(int menu_id, std::vector<MenuEntry> table) { tables()[menu_id] = std::move(table); }
bool VexoMenu::HasMenu(int menu_id) { return tables().count(menu_id) > 0; }

bool VexoMenu::LoadMenu(int menu_id) {
  auto it = tables().find(menu_id);
  if (it == tables().end()) return false;
  auto bar = std::make_unique<QMenuBar>();
  std::vector<QWidget*> stack{bar.get()};
  for (const MenuEntry& e : it->second) {
    QWidget* parent = stack.back();
    QString text = QString::fromUtf16(e.text ? e.text : u"");
    switch (e.kind) {
      case MenuEntry::Popup: {
        auto* m = new QMenu(text, parent);
        parent->addAction(m->menuAction());
        stack.push_back(m);
        break;
      }
      case MenuEntry::End:
        if (stack.size() < 2) return false;
        stack.pop_back();
        break;
      case MenuEntry::Separator:
        if (auto* m = qobject_cast<QMenu*>(parent)) m->addSeparator();
        break;
      case MenuEntry::Item: {
        auto* a = new QAction(text, parent);
        a->setData(e.id);
        parent->addAction(a);
        int id = e.id;
        QObject::connect(a, &QAction::triggered, a, [this, id] {
          if (onCommand) onCommand(id);
        });
        QObject::connect(a, &QAction::hovered, a, [this, id] {
          if (onHover) onHover(id);
        });
        break;
      }
    }
  }
  if (stack.size() != 1) return false;
  DestroyMenu();
  bar_ = built_ = bar.release();
  menu_id_ = menu_id;
  return true;
}

QMenuBar* VexoMenu::TakeMenu() {
  QMenuBar* b = bar_;
  bar_ = nullptr;
  return b;
}

void VexoMenu::DestroyMenu() {
  delete bar_;
  bar_ = nullptr;
}

bool VexoMenu::SetMenuTextFile(int menu_id) {
  if (!built_) return false;
  const krn::LangFile& f = krn::menu_texts();
  std::u16string section = section_of(menu_id);
  if (!f.hasSection(section)) return false;
  std::vector<int> path;
  walk(built_, path, [&](const std::u16string& key, QAction* a) {
    std::u16string t;
    if (f.text(section, key, t)) a->setText(QString::fromStdU16String(t));
  });
  return true;
}

bool VexoMenu::SaveMenuTextFile(int menu_id) {
  if (!built_) return false;
  std::u16string path = bk::global_name(u"MENU_CAP.VXO", VXF_USER);
  std::u16string section = section_of(menu_id);
  // Keep every other section of an earlier capture.
  std::vector<std::u16string> kept;
  if (BkFile* in = FileOpenText(path.c_str(), 0)) {
    std::u16string line;
    bool skip = false;
    while (bk::get_line(in, line)) {
      while (!line.empty() && line.back() == u'\r') line.pop_back();
      if (line.rfind(u"$$", 0) == 0) skip = line == section;
      if (!skip) kept.push_back(line);
    }
    FileClose(in);
  }
  return bk::write_whole_file(path, 1, [&](BkFile* out) {
    for (const auto& l : kept) FileWriteString(out, (l + u"\r\n").c_str());
    FileWriteString(out, (section + u"\r\n").c_str());
    std::vector<int> p;
    walk(built_, p, [&](const std::u16string& key, QAction* a) {
      FileWriteFormat(out, "%8d\t %-32.32s \t %s\r\n", 20261216, bk::to_utf8(key).c_str(),
                      bk::to_utf8(escaped(a->text())).c_str());
    });
  });
}

QAction* VexoMenu::FindAction(int id) const {
  if (!built_) return nullptr;
  for (QAction* a : built_->findChildren<QAction*>())
    if (!a->menu() && !a->isSeparator() && a->data().toInt() == id) return a;
  return nullptr;
}

std::vector<std::pair<std::u16string, std::u16string>> VexoMenu::Rows() const {
  std::vector<std::pair<std::u16string, std::u16string>> rows;
  if (!built_) return rows;
  std::vector<int> p;
  walk(built_, p, [&](const std::u16string& key, QAction* a) { rows.push_back({key, a->text().toStdU16String()}); });
  return rows;
}

extern "C" {
int get_write_flag(void) { return g_write_flag; }
void set_write_flag(int on) { g_write_flag = on ? 1 : 0; }
}
