// The configuration dialog 169 "Config": configurations and their folders.
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "configform.h"
#include "vexodlg.h"

class CConfigDlg : public VexoDlg {
  Q_OBJECT
 public:
  explicit CConfigDlg(QWidget* parent = nullptr);
  setup::ConfigForm& form() { return form_; }
  // Buttons are pressed and combo entries chosen as the user would.
  bool setControlText(int id, const QString& value) override;

 protected:
  bool OnInitDialog() override;
  bool OnOK() override;
  void OnCancel() override;

 private:
  // Shows the form's names, selection, folders and button states.
  void fill();
  void takeEdits();
  setup::ConfigForm form_;
  QComboBox* combo_;
  QLabel *user_, *program_;
  std::array<QLineEdit*, VXF_COUNT> edits_{};
  QPushButton *new_, *rename_, *delete_, *apply_, *ok_;
  bool filling_ = false;
};

namespace setup {
int run_config_dialog();
}
