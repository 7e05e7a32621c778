#pragma once

#include <QPixmap>
#include <QWidget>

// A transparent surface that shows a picture at its top-left corner, unscaled,
// and reports mouse presses. It never takes the keyboard focus.
class Canvas : public QWidget {
  Q_OBJECT

 public:
  explicit Canvas(QWidget* parent = nullptr);

  void setBackdrop(const QPixmap& picture);
  const QPixmap& backdrop() const { return backdrop_; }

 signals:
  // Press position in the canvas's own coordinates.
  void mouseDown(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPixmap backdrop_;
};
