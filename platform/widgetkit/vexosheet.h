// A property sheet: pages on tabs with OK, Cancel and Apply. A page opens
// (OnInitDialog) the first time it is shown; the sheet walks the pages in
// tab order on OK, Apply and Cancel. The sheet is a VexoDlg, so a test, an
// automatic run or a lesson fills it through the dialog script: a scripted
// field shows its page first and then counts as typed and left (the page's
// OnFieldLeft), and the control id of the Apply button presses Apply.
#pragma once
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QWidget>
#include <vector>

#include "vexodlg.h"

// Command id of the sheet's Apply button.
#define ID_APPLY_NOW 12321

class VexoPropertySheet;

class VexoPropertyPage : public QWidget {
  Q_OBJECT
 public:
  explicit VexoPropertyPage(int dialog_id, const QString& title, QWidget* parent = nullptr);
  int dialogId() const { return dialog_id_; }
  VexoPropertySheet* sheet() const { return sheet_; }
  // The page has been shown (OnInitDialog has run).
  bool opened() const { return opened_; }
  // Marks the page changed: Apply of the sheet is enabled (1) or not.
  void SetModified(bool changed);
  bool modified() const { return modified_; }
  // Fields by control id (registered with the sheet too).
  void setControlId(QWidget* w, int id);
  QWidget* control(int id) const;
  const std::vector<int>& controlIds() const { return ids_; }

  // Called by the sheet.
  bool openPage();
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() {}
  virtual void OnCancel() {}
  virtual void OnApply() {}
  // A field was left after the user (or a script) typed into it.
  virtual void OnFieldLeft(int id) { (void)id; }

 protected:
  // Enter moves to the next field.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend class VexoPropertySheet;
  int dialog_id_;
  VexoPropertySheet* sheet_ = nullptr;
  std::vector<int> ids_;
  std::map<int, QWidget*> controls_;
  bool opened_ = false;
  bool modified_ = false;
};

class VexoPropertySheet : public VexoDlg {
  Q_OBJECT
 public:
  VexoPropertySheet(int dialog_id, const QString& caption, QWidget* parent = nullptr);
  void AddPage(VexoPropertyPage* page);
  int pageCount() const { return int(pages_.size()); }
  VexoPropertyPage* page(int i) const { return i >= 0 && i < pageCount() ? pages_[size_t(i)] : nullptr; }
  VexoPropertyPage* activePage() const;
  int activeIndex() const;
  // Shows page i (opening it the first time).
  void setActivePage(int i);
  void setTabTitle(int i, const QString& title);
  QTabWidget* tabs() const { return tabs_; }
  QPushButton* applyButton() const { return apply_; }
  // A page changed: Apply is enabled when any page is modified.
  void pageModified();
  bool setControlText(int id, const QString& value) override;

 protected:
  // Opens the first page.
  bool OnInitDialog() override;
  // OK of every page in tab order.
  bool OnOK() override;
  // Cancel of every page in tab order.
  void OnCancel() override;
  // Apply: the active page takes its fields, Apply of every page in tab
  // order, the active page unchanged.
  virtual void OnApplyNow();
  // Keys that reach the sheet (Enter on a button or the tabs): Enter runs
  // OK once and is consumed.
  void keyPressEvent(QKeyEvent* e) override;
  // What a key that reaches the sheet does; true when it was consumed.
  virtual bool PreTranslateKey(QKeyEvent* e);

 private:
  QTabWidget* tabs_;
  QPushButton *ok_, *cancel_, *apply_;
  std::vector<VexoPropertyPage*> pages_;
};
