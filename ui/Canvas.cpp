/*
 * Paints from a stored pixmap and turns mouse presses into a signal before passing them on to the
 * parent.
 */
#include "ui/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TranslucentBackground);
}

void Canvas::setBackdrop(const QPixmap& picture) {
  backdrop_ = picture;
  update();
}

void Canvas::paintEvent(QPaintEvent*) {
  // Until a picture is set, nothing is drawn and the parent shows through.
  if (backdrop_.isNull()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0, backdrop_);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit mouseDown(at.x(), at.y());
  event->ignore();  // not captured: the window sees the press too
}
