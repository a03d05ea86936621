// Pieces the cutting dialogs build their grids from.
#pragma once
#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <initializer_list>
#include <string>
#include <utility>

#include "vexodlg.h"

namespace pathdlg_rows {

inline std::u16string u16(const QString& s) { return s.toStdU16String(); }
inline QString qs(const char16_t* s) { return QString::fromUtf16(s ? s : u""); }

// The accepting button (text ok) and Cancel side by side on a row of g;
// answers both, for callers that give them control ids.
inline std::pair<QPushButton*, QPushButton*> ok_cancel_row(VexoDlg* d, QGridLayout* g, int row, const char* ok = "OK") {
  auto* yes = new QPushButton(QString::fromUtf8(ok), d);
  auto* no = new QPushButton(QStringLiteral("Cancel"), d);
  g->addWidget(yes, row, 0);
  g->addWidget(no, row, 1);
  QObject::connect(yes, &QPushButton::clicked, d, &VexoDlg::accept);
  QObject::connect(no, &QPushButton::clicked, d, &VexoDlg::reject);
  return {yes, no};
}

// One radio button of the group per (control id, text), each across a row of
// g from row on; row ends past them. f(button) is called for each.
template <class F>
void radio_rows(VexoDlg* d, QGridLayout* g, QButtonGroup* group, std::initializer_list<std::pair<int, const char*>> rows,
                int& row, F f) {
  for (const auto& [id, text] : rows) {
    auto* b = new QRadioButton(QString::fromUtf8(text), d);
    group->addButton(b);
    d->setControlId(b, id);
    g->addWidget(b, row++, 0, 1, 2);
    f(b);
  }
}
inline void radio_rows(VexoDlg* d, QGridLayout* g, QButtonGroup* group, std::initializer_list<std::pair<int, const char*>> rows,
                       int& row) {
  radio_rows(d, g, group, rows, row, [](QRadioButton*) {});
}

}  // namespace pathdlg_rows
