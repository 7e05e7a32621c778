#include "ui/Pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

QPixmap load(const QString& fileName) {
  const QDir folder(resourceFolder());
  if (qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1.0) {
    // The "@2x" suffix makes the image reader set the pixel ratio to 2.
    const QString hiDpi = QFileInfo(fileName).completeBaseName() + QStringLiteral("@2x.png");
    QPixmap picture(folder.filePath(hiDpi));
    if (!picture.isNull()) return picture;
  }
  return QPixmap(folder.filePath(fileName));
}

const QPixmap& cached(QPixmap& slot, const char* fileName) {
  if (slot.isNull()) slot = load(QString::fromLatin1(fileName));
  return slot;
}

}  // namespace

QString resourceFolder() {
  const QDir exeDir(QCoreApplication::applicationDirPath());
  const QString inBuildTree = exeDir.filePath(QStringLiteral("resources"));
  if (QFileInfo(inBuildTree).isDir()) return inBuildTree;
  return QDir::cleanPath(exeDir.filePath(QStringLiteral("../" SUMORA_DATA_DIR)));
}

const QPixmap& Curve() {
  static QPixmap picture;
  return cached(picture, "Curve.png");
}

const QPixmap& q36() {
  static QPixmap picture;
  return cached(picture, "q36.png");
}

const QPixmap& SumoraTitle() {
  static QPixmap picture;
  return cached(picture, "SumoraTitle.png");
}

const QPixmap& SumoraSmTitle() {
  static QPixmap picture;
  return cached(picture, "SumoraSmTitle.png");
}

const QPixmap& pictureNamed(std::string_view name) {
  if (name == "Curve") return Curve();
  if (name == "q36") return q36();
  if (name == "SumoraTitle") return SumoraTitle();
  if (name == "SumoraSmTitle") return SumoraSmTitle();
  static const QPixmap none;
  return none;
}
