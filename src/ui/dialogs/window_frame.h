// Outer sizes for top-level windows.
//
// The program gives every window's size as its outer size (frame and title bar included), while Qt
// sizes a window by its inside. These helpers convert through the frame margins the window system
// reports. Some window systems tell the margins only once the window is on screen (X11 learns them
// when the window manager has framed it, which may come after the last show, move or resize event),
// so OuterSizeKeeper applies a wanted outer size and place again whenever the margins it was
// computed with turn out to have changed, and on X11 it hears of every change of the frame the
// window manager announces.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

// The frame margins of top-level `window` as the window system knows them now: on X11 the extents the
// window manager has stated, otherwise what Qt reports. The native window is created first when it
// does not exist yet. Zero margins when the system does not (yet) tell them.
QMargins frameMarginsOf(QWidget& window);

// The inside size that gives `window` the outer size `outer`, never negative.
QSize innerSizeFor(QWidget& window, const QSize& outer);

// The top-left corner that centres a window of outer size `outer` on the primary screen's available
// area.
QPoint centredOnPrimaryScreen(const QSize& outer);

// True when `outer` (screen coordinates) shares at least one pixel with some screen.
bool touchesAnyScreen(const QRect& outer);

// Keeps the outer size and place of one top-level window right while its frame margins become known.
// It is a child of the window and checks the margins again at the window's show, move and resize
// events and whenever the window manager changes the frame.
class OuterSizeKeeper : public QObject {
  Q_OBJECT

 public:
  enum class Mode { Fixed, Minimum };

  // `outer` is the fixed outer size (Mode::Fixed) or the minimum outer size (Mode::Minimum).
  OuterSizeKeeper(QWidget& window, Mode mode, const QSize& outer);

  // Resizes the window to the outer size `outer` now (bounded by the minimum) and again when the
  // margins first change.
  void resizeOuter(const QSize& outer);
  // Puts the window's outer top-left corner at `place` (screen coordinates) now and again when the
  // margins first change: a window placed before its frame is known otherwise ends up with its
  // inside where the frame should be.
  void moveOuter(const QPoint& place);
  // Applies the constraint for the margins known now.
  void apply();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyConstraint(const QMargins& margins);
  // Applies the constraint and whatever waits for the real margins when the margins have changed.
  void recheck();

  QWidget& window_;
  Mode mode_;
  QSize outer_;
  QMargins margins_;
  QSize pendingOuter_;                  // a wanted outer size still waiting for the real margins; invalid when none
  std::optional<QPoint> pendingPlace_;  // likewise a wanted outer top-left corner
};
