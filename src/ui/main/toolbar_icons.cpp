/*
 * Draws each toolbar image with antialiased QPainter calls onto a transparent 24 × 24 pixmap and
 * wraps the pixmap in an icon. The view and edit images start from a shared ruled sheet and add a
 * lens or a pencil. Coordinates ending in .5 put one-pixel lines on pixel centres, so they stay
 * sharp.
 */
#include "ui/main/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kInk(40, 40, 40);

// A sheet of paper with a folded corner, the base of the view and edit images.
void drawSheet(QPainter& p) {
  QPainterPath sheet;
  sheet.moveTo(4.5, 2.5);
  sheet.lineTo(14.5, 2.5);
  sheet.lineTo(19.5, 7.5);
  sheet.lineTo(19.5, 21.5);
  sheet.lineTo(4.5, 21.5);
  sheet.closeSubpath();
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  p.drawLine(QPointF(14.5, 2.5), QPointF(14.5, 7.5));
  p.drawLine(QPointF(14.5, 7.5), QPointF(19.5, 7.5));
  p.setPen(QPen(QColor(150, 150, 150), 1));
  // Three ruled lines, at y 10, 13 and 16.
  for (int y = 10; y <= 18; y += 3) {
    p.drawLine(QPointF(7, y + 0.5), QPointF(16, y + 0.5));
  }
}

void drawView(QPainter& p) {
  drawSheet(p);
  p.setPen(QPen(QColor(30, 80, 160), 2));
  p.setBrush(QColor(200, 225, 255, 200));
  p.drawEllipse(QPointF(11, 12), 5, 5);
  p.setPen(QPen(QColor(30, 80, 160), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(15, 16), QPointF(20, 21));
}

void drawAdd(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 150, 60));
  p.drawEllipse(QRectF(2, 2, 20, 20));
  p.setBrush(Qt::white);
  // Both bars are 3 wide and centred on 12, the circle's centre: 10.5 + 1.5 = 12.
  p.drawRect(QRectF(10.5, 6, 3, 12));
  p.drawRect(QRectF(6, 10.5, 12, 3));
}

void drawEdit(QPainter& p) {
  drawSheet(p);
  // The pencil is drawn upright in a frame turned 45 degrees about (13, 12); save and restore keep
  // that frame out of any later drawing.
  p.save();
  p.translate(13, 12);
  p.rotate(45);
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(240, 190, 50));
  p.drawRect(QRectF(-2.5, -10, 5, 15));
  p.setBrush(QColor(230, 120, 120));
  p.drawRect(QRectF(-2.5, -12, 5, 2));
  QPainterPath tip;
  tip.moveTo(-2.5, 5);
  tip.lineTo(2.5, 5);
  tip.lineTo(0, 9);
  tip.closeSubpath();
  p.setBrush(QColor(250, 225, 180));
  p.drawPath(tip);
  p.restore();
}

void drawDelete(QPainter& p) {
  p.setPen(QPen(QColor(200, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(5, 5), QPointF(19, 19));
  p.drawLine(QPointF(19, 5), QPointF(5, 19));
}

void drawMove(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(250, 215, 110));
  p.drawRect(QRectF(1.5, 8.5, 12, 10));
  // A small tab on top of the folder's body; the arrow drawn next overlaps the folder.
  p.drawRect(QRectF(1.5, 6.5, 5, 2));
  QPainterPath arrow;
  arrow.moveTo(9, 11);
  arrow.lineTo(16, 11);
  arrow.lineTo(16, 7);
  arrow.lineTo(23, 13.5);
  arrow.lineTo(16, 20);
  arrow.lineTo(16, 16);
  arrow.lineTo(9, 16);
  arrow.closeSubpath();
  p.setBrush(QColor(30, 110, 200));
  p.drawPath(arrow);
}

}  // namespace

QIcon toolbarIcon(ToolbarButton button) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // A value outside the five draws nothing and leaves the image transparent.
  switch (button) {
    case ToolbarButton::View:
      drawView(painter);
      break;
    case ToolbarButton::Add:
      drawAdd(painter);
      break;
    case ToolbarButton::Edit:
      drawEdit(painter);
      break;
    case ToolbarButton::Delete:
      drawDelete(painter);
      break;
    case ToolbarButton::Move:
      drawMove(painter);
      break;
  }
  // Painting ends before the pixmap is turned into an icon.
  painter.end();
  return QIcon(pixmap);
}
