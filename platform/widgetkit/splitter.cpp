#include "splitter.h"

#include <QStackedWidget>

// Columns may be laid out without width, so they are collapsible.
CSplitterWndEx::CSplitterWndEx(QWidget* parent) : QSplitter(Qt::Horizontal, parent) { setChildrenCollapsible(true); }

bool CSplitterWndEx::CreateStatic(int rows, int cols) {
  if (isCreated() || rows != 1 || cols < 1) return false;
  for (int c = 0; c < cols; ++c) {
    Column col;
    col.stack = new QStackedWidget(this);
    col.stack->setObjectName(QStringLiteral("column%1").arg(c));
    addWidget(col.stack);
    cols_.push_back(col);
  }
  return true;
}

int CSplitterWndEx::AddView(int col, QWidget* view) {
  if (col < 0 || col >= GetColumnCount() || !view) return -1;
  cols_[size_t(col)].stack->addWidget(view);
  views_.push_back({col, view});
  return int(views_.size()) - 1;
}

bool CSplitterWndEx::ShowView(int index) {
  if (index < 0 || size_t(index) >= views_.size()) return false;
  auto [col, view] = views_[size_t(index)];
  cols_[size_t(col)].stack->setCurrentWidget(view);
  return true;
}

QWidget* CSplitterWndEx::GetView(int index) const {
  return index >= 0 && size_t(index) < views_.size() ? views_[size_t(index)].second : nullptr;
}

int CSplitterWndEx::ViewColumn(int index) const {
  return index >= 0 && size_t(index) < views_.size() ? views_[size_t(index)].first : -1;
}

QWidget* CSplitterWndEx::GetPane(int row, int col) const {
  if (row != 0 || col < 0 || col >= GetColumnCount()) return nullptr;
  return cols_[size_t(col)].stack->currentWidget();
}

void CSplitterWndEx::HideColumn(int col) {
  if (col < 0 || col >= GetColumnCount()) return;
  cols_[size_t(col)].hidden = true;
  cols_[size_t(col)].stack->hide();
}

void CSplitterWndEx::ShowColumn(int col) {
  if (col < 0 || col >= GetColumnCount()) return;
  cols_[size_t(col)].hidden = false;
  cols_[size_t(col)].stack->show();
}

bool CSplitterWndEx::IsColumnHidden(int col) const {
  return col >= 0 && col < GetColumnCount() && cols_[size_t(col)].hidden;
}

void CSplitterWndEx::ReturnAllHided() {
  for (int c = 0; c < GetColumnCount(); ++c)
    if (cols_[size_t(c)].hidden) ShowColumn(c);
}

void CSplitterWndEx::SetColumnInfo(int col, int ideal, int min) {
  if (col < 0 || col >= GetColumnCount()) return;
  cols_[size_t(col)].ideal = ideal < 0 ? 0 : ideal;
  cols_[size_t(col)].min = min < 0 ? 0 : min;
}

void CSplitterWndEx::GetColumnInfo(int col, int& ideal, int& min) const {
  ideal = min = 0;
  if (col < 0 || col >= GetColumnCount()) return;
  ideal = cols_[size_t(col)].ideal;
  min = cols_[size_t(col)].min;
}

void CSplitterWndEx::RecalcLayout() {
  if (!isCreated()) return;
  std::vector<int> shown;
  for (int c = 0; c < GetColumnCount(); ++c)
    if (!cols_[size_t(c)].hidden) {
      shown.push_back(c);
      cols_[size_t(c)].stack->show();
    }
  // Handles of hidden columns must be gone before the widths are shared out.
  refresh();
  int left = width() - handleWidth() * (shown.empty() ? 0 : int(shown.size()) - 1);
  if (left < 0) left = 0;
  QList<int> sizes;
  for (int c = 0; c < GetColumnCount(); ++c) sizes.push_back(0);
  for (size_t i = 0; i < shown.size(); ++i) {
    Column& col = cols_[size_t(shown[i])];
    int w;
    if (i + 1 == shown.size())
      w = left;
    else
      w = col.ideal < col.min ? 0 : std::min(col.ideal, left);
    left -= w;
    sizes[shown[i]] = w;
    // The minimum holds for user dragging too.
    col.stack->setMinimumWidth(w > 0 ? std::min(col.min, w) : 0);
  }
  setSizes(sizes);
}

void CSplitterWndEx::SetActivePane(int row, int col) {
  if (row != 0 || col < 0 || col >= GetColumnCount()) return;
  active_ = col;
  if (QWidget* w = GetPane(0, col)) w->setFocus(Qt::OtherFocusReason);
}

QWidget* CSplitterWndEx::GetActivePane() const { return GetPane(0, active_); }
