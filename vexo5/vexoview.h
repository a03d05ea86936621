// The drawing view, the centre pane of the splitter: the module's background
// and drawing (the core's display list), the start picture with the version
// line, and the mouse and keyboard input turned into world coordinates.
#pragma once
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class CVexoDoc;
class QPainter;

class CVexoView : public QWidget {
  Q_OBJECT
 public:
  explicit CVexoView(CVexoDoc* doc, QWidget* parent = nullptr);
  CVexoDoc* GetDocument() const { return doc_; }
  // The start picture's path for a chosen name: a plain name of the Program
  // folder ("" chooses the default); country 90 and 86 have their own
  // default pictures when present.
  static QString StartPicturePath(const QString& chosen);
  // Paints the display list on a painter of the view's size.
  static void PaintDisplayList(QPainter& p);
  // Windows virtual-key code of a Qt key (0 when it has none).
  static int VirtualKey(int qt_key);
  // True while the view paints (a module's redraw must not ask for another).
  bool painting() const { return painting_; }
  // The display list's generation the last painting showed.
  unsigned long paintedGeneration() const { return painted_generation_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  // Draws the start picture (or arranges the Start screen with the order or
  // model) into the view.
  void start_draw(QPainter& p);
  void button_down(int button, int flags, QPointF pos);
  void button_up(int button, int flags, QPointF pos);
  CVexoDoc* doc_;
  bool painting_ = false;
  unsigned long painted_generation_ = 0;
  QRect picture_rect_;
  bool picture_captured_ = false;
  // A left+right chord acts as one middle-button release; the releases of
  // the two buttons that follow within the chord's time are swallowed.
  QElapsedTimer chord_;
  int chord_swallow_ = 0;  // bits 1 left, 2 right still to swallow
};
