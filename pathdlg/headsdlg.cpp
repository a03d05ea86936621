// The Heads dialog (5120) on widgetkit: the total number of heads and the
// heads below the master; values in the module (autocut_run.h).
#include "pathdlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "autocut_run.h"
#include "vexodlg.h"
#include "viewkit.h"

namespace {

class HeadsDlg : public VexoDlg {
 public:
  HeadsDlg() : VexoDlg(5120) {
    setWindowTitle(QStringLiteral("Heads"));
    auto* g = new QGridLayout(this);
    const std::pair<int, const char*> rows[] = {{6131, "Total Number Of Heads"}, {6132, "Heads Below Master"}};
    int row = 0;
    for (const auto& [id, text] : rows) {
      g->addWidget(new QLabel(QString::fromUtf8(text), this), row, 0);
      auto* e = new QLineEdit(this);
      setControlId(e, id);
      g->addWidget(e, row++, 1);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* indicate = new QPushButton(QStringLiteral("Indicate Parts Distance"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    setControlId(indicate, 6135);
    g->addWidget(ok, row, 0);
    g->addWidget(indicate, row, 1);
    g->addWidget(cancel, row, 2);
    connect(ok, &QPushButton::clicked, this, &VexoDlg::accept);
    connect(indicate, &QPushButton::clicked, this, &VexoDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &VexoDlg::reject);
  }
  int result() const { return result_; }

 protected:
  bool OnInitDialog() override {
    int total = 1, below = 0;
    cut_headsdlg_open(&total, &below);
    setControlText(6131, QString::number(total));
    setControlText(6132, QString::number(below));
    return true;
  }
  bool OnOK() override {
    // A field that is not a whole number reads as 0 (a total of 0 is one head).
    result_ = cut_headsdlg_accept(controlText(6131).trimmed().toInt(), controlText(6132).trimmed().toInt());
    return true;
  }

 private:
  int result_ = 2;
};

}  // namespace

extern "C" {

int GetHeadsNumber(void* parent, int* heads, int* below) {
  (void)parent;
  save_screen(0);
  HeadsDlg d;
  const int r = d.DoModal();
  save_screen(2);
  if (r != IDOK) return 2;
  int b = 0;
  const int h = GetNHeads(&b);
  if (heads) *heads = h;
  if (below) *below = b;
  return d.result();
}

}  // extern "C"
