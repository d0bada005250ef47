// SplitterBar: the vertical bar between the two lists of the main window, which the user drags with
// the mouse.
//
// Pressing the left button on the bar starts a drag that shows a tracking line where the bar would
// go; the line stays where the whole bar fits inside the bar's parent (the main window's client
// area). Releasing the left button ends the drag and, when the left edge has changed, raises dragged
// with the new left edge. Esc or the right button cancels the drag with no signal. The bar never
// moves itself: whoever handles dragged places it.
#pragma once

#include <QPointer>
#include <QWidget>

class SplitterBar : public QWidget {
  Q_OBJECT

 public:
  explicit SplitterBar(QWidget* parent);

  // For tests: whether a drag is going on.
  bool dragging() const { return dragging_; }
  // Where the tracking line stands now (its left edge in parent coordinates); meaningful while
  // dragging.
  int trackedLeft() const;

 signals:
  void dragged(int x);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void track(const QPoint& parentPos);
  void endDrag();
  int confined(int left) const;

  QWidget* line_;  // the tracking line, a sibling drawn over the client area during a drag
  bool dragging_ = false;
  int grabOffset_ = 0;             // where in the bar the mouse took hold
  QPointer<QWidget> focusBefore_;  // the focus widget when the drag began, which gets the focus back
};
