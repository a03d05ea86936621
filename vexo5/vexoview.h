// The drawing view, the centre pane of the splitter. For now it paints the
// background of the current module; drawing and input come later.
#pragma once
#include <QWidget>

class CVexoDoc;

class CVexoView : public QWidget {
  Q_OBJECT
 public:
  explicit CVexoView(CVexoDoc* doc, QWidget* parent = nullptr);
  CVexoDoc* GetDocument() const { return doc_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  CVexoDoc* doc_;
};
