// The access-code dialog 183 "Authorization For User And Info": the old
// code and the new code twice, typed hidden; OK keeps the new code hashed.
#pragma once
#include <QLineEdit>
#include <QPushButton>

#include "authform.h"
#include "vexodlg.h"

class CAuthDlg : public VexoDlg {
  Q_OBJECT
 public:
  explicit CAuthDlg(QWidget* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  bool OnOK() override;
  void OnCancel() override;

 private:
  void wipeFields();
  setup::AuthCodeForm form_;
  QLineEdit *old_, *new_, *again_;
  QPushButton* ok_;
};

namespace setup {
int run_auth_dialog();
}
