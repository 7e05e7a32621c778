#pragma once

#include <QWidget>

// Speaks a line to screen readers without moving the focus. Qt 6.4 has no
// announcement event, and its AT-SPI bridge sends a changed name or
// description in a form Orca cannot read out; a notification that starts
// showing is read out, with its name ("notification, p .0500, two-tailed").
// So this is an empty, zero-sized widget whose accessible role is a
// notification: announce() names it and shows it afresh.
class Announcement : public QWidget {
  Q_OBJECT

 public:
  explicit Announcement(QWidget* parent);

  void announce(const QString& text);
  // Hides it and forgets the text, so that nothing stale can be read.
  void withdraw();
};
