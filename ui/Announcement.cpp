/*
 * Gives the widget its notification role through an accessibility factory, which the first
 * instance installs for the whole process.
 */
#include "ui/Announcement.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* notificationFor(const QString& className, QObject* object) {
  if (className == QLatin1String("Announcement") && object != nullptr && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  }
  // Null passes other classes on to the remaining factories.
  return nullptr;
}

}  // namespace

Announcement::Announcement(QWidget* parent) : QWidget(parent) {
  static const bool registered = [] {
    QAccessible::installFactory(&notificationFor);
    return true;
  }();
  (void)registered;
  setObjectName(QStringLiteral("Announcement"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
  hide();
}

void Announcement::announce(const QString& text) {
  // Without hiding first, show() would do nothing while an earlier notification is still up.
  hide();
  setAccessibleName(text);
  show();
}

void Announcement::withdraw() {
  hide();
  setAccessibleName(QString());
}
