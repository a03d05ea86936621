#include "statusbar.h"

#include <QFontMetrics>
#include <QLabel>

CColoredStatusBar::CColoredStatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(true); }

bool CColoredStatusBar::SetIndicators(const int* ids, int count, const std::vector<QString>& sizing) {
  if (!ids || count < 1) return false;
  for (QLabel* l : labels_) {
    removeWidget(l);
    delete l;
  }
  labels_.clear();
  ids_.assign(ids, ids + count);
  QFontMetrics fm(font());
  for (int i = 0; i < count; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("pane%1").arg(ids[i]));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    if (i == 0) {
      addWidget(l, 1);
    } else {
      if (size_t(i) < sizing.size() && !sizing[size_t(i)].isEmpty())
        l->setMinimumWidth(fm.horizontalAdvance(sizing[size_t(i)]) + 2 * l->frameWidth() + 4);
      addPermanentWidget(l);
    }
    labels_.push_back(l);
  }
  return true;
}

int CColoredStatusBar::paneId(int pane) const { return pane >= 0 && pane < paneCount() ? ids_[size_t(pane)] : -1; }

int CColoredStatusBar::CommandToIndex(int id) const {
  for (size_t i = 0; i < ids_.size(); ++i)
    if (ids_[i] == id) return int(i);
  return -1;
}

void CColoredStatusBar::setSBStrings(const std::vector<std::u16string>& texts) {
  strings_.clear();
  for (const auto& t : texts) strings_.push_back(QString::fromStdU16String(t));
}

void CColoredStatusBar::initIndicators(int count) {
  for (int i = 0; i < count && i < paneCount() && size_t(i) < strings_.size(); ++i) setPaneText(i, strings_[size_t(i)]);
}

void CColoredStatusBar::setPaneText(int pane, const QString& text) {
  if (QLabel* l = paneLabel(pane)) l->setText(text);
}

QString CColoredStatusBar::paneText(int pane) const {
  QLabel* l = paneLabel(pane);
  return l ? l->text() : QString();
}

QLabel* CColoredStatusBar::paneLabel(int pane) const { return pane >= 0 && pane < paneCount() ? labels_[size_t(pane)] : nullptr; }
