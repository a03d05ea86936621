// Status bar with indicator panes: pane 0 stretches and shows the message
// line, the others keep the width of their sizing string.
#pragma once
#include <QStatusBar>
#include <QString>
#include <string>
#include <vector>

class QLabel;

class CColoredStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit CColoredStatusBar(QWidget* parent = nullptr);
  // One pane per indicator id; sizing[i] fixes the width of pane i (pane 0
  // always stretches). Answers false for a count below 1.
  bool SetIndicators(const int* ids, int count, const std::vector<QString>& sizing);
  int paneCount() const { return int(labels_.size()); }
  int paneId(int pane) const;
  // Pane of an indicator id, -1 when there is none.
  int CommandToIndex(int id) const;
  // Keeps the texts the next initIndicators shows.
  void setSBStrings(const std::vector<std::u16string>& texts);
  // Shows the kept texts in the first count panes.
  void initIndicators(int count);
  void setPaneText(int pane, const QString& text);
  QString paneText(int pane) const;
  QLabel* paneLabel(int pane) const;

 private:
  std::vector<QLabel*> labels_;
  std::vector<int> ids_;
  std::vector<QString> strings_;
};
