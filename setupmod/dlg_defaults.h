// The Defaults sheet on screen: CDefaults and its pages. Each page shows the
// fields of its headless page (pages.h) and hands every event to it.
#pragma once
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <map>

#include "pages.h"
#include "vexosheet.h"
#include "vexowidgets.h"

// A settings page built from its rows: a label and an edit (with its "a"
// button), a list, a check box or a row of radio buttons per row; rows of a
// group stand in a box of their own.
class CSettingsPage : public VexoPropertyPage {
  Q_OBJECT
 public:
  CSettingsPage(setup::SettingsPage& engine, QWidget* parent = nullptr);
  setup::SettingsPage& engine() const { return engine_; }
  bool OnInitDialog() override;
  void OnOK() override { engine_.ok(); }
  void OnCancel() override { engine_.cancel(); }
  void OnApply() override { engine_.apply(); }
  void OnFieldLeft(int id) override;
  void refill() { fill(); }

 protected:
  // Shows the engine's texts, entries, selections and buttons.
  void fill();
  QLineEdit* addEdit(int id);

  setup::SettingsPage& engine_;
  std::map<int, QLineEdit*> edits_;
  std::map<int, QComboBox*> lists_;
  std::map<int, QComboBox*> icon_lists_;  // entries built once, with their icons
  std::map<int, QAbstractButton*> buttons_;
  VexoImageList images_;  // the icons of the icon lists, kept with the page
  bool filling_ = false;
};

// Feed Rate page (dialog 168): the arc and corner tables.
class CFeedPage : public CSettingsPage {
  Q_OBJECT
 public:
  CFeedPage(setup::SettingsPage& engine, QWidget* parent = nullptr);
  void OnFieldLeft(int id) override;
};

// Dimension page (dialog 167).
class CDimPage : public CSettingsPage {
  Q_OBJECT
 public:
  CDimPage(setup::SettingsPage& engine, QWidget* parent = nullptr) : CSettingsPage(engine, parent) {}
};

class CDefaults : public VexoPropertySheet {
  Q_OBJECT
 public:
  explicit CDefaults(QWidget* parent = nullptr);
  setup::DefaultsSheet& engine() { return sheet_; }

 protected:
  bool OnInitDialog() override;
  bool OnOK() override;      // defaults_on_ok
  void OnCancel() override;  // defaults_on_cancel
  void OnApplyNow() override;  // defaults_on_apply
  bool PreTranslateKey(QKeyEvent* e) override;  // defaults_pretranslate

 private:
  setup::DefaultsSheet sheet_;
};

namespace setup {
// Runs the Defaults sheet modally (command 10003); 1 OK, 2 Cancel.
int run_defaults_sheet();
}  // namespace setup
