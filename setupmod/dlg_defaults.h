// The Defaults sheet on screen: CDefaults and its pages. Each page shows the
// fields of its headless page (pages.h) and hands every event to it.
#pragma once
#include <QComboBox>
#include <QLineEdit>
#include <map>

#include "pages.h"
#include "vexosheet.h"

// A settings page built from its rows: a label and an edit (with its "a"
// button) or a list per row.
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

 protected:
  // Shows the engine's texts, entries and selections.
  void fill();

 private:
  setup::SettingsPage& engine_;
  std::map<int, QLineEdit*> edits_;
  std::map<int, QComboBox*> lists_;
  bool filling_ = false;
};

// Dimension page (dialog 167).
class CDimPage : public CSettingsPage {
  Q_OBJECT
 public:
  CDimPage(setup::SettingsPage& engine, QWidget* parent = nullptr) : CSettingsPage(engine, parent) {}
};

// A page that comes with a later version: it says so.
class CPendingPage : public VexoPropertyPage {
  Q_OBJECT
 public:
  CPendingPage(int dialog, const QString& title, QWidget* parent = nullptr);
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
