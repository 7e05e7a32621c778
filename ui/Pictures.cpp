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

// A picture by file name, kept once loaded.
struct Kept {
  std::string_view name;
  QPixmap picture;
};

}  // namespace

QString resourceFolder() {
  const QDir exeDir(QCoreApplication::applicationDirPath());
  const QString inBuildTree = exeDir.filePath(QStringLiteral("resources"));
  if (QFileInfo(inBuildTree).isDir()) return inBuildTree;
  return QDir::cleanPath(exeDir.filePath(QStringLiteral("../" SUMORA_DATA_DIR)));
}

const QPixmap& pictureNamed(std::string_view name) {
  // Made on first use: a picture cannot exist before the application does.
  static Kept pictures[] = {{"Curve", {}}, {"q36", {}}, {"SumoraTitle", {}}, {"SumoraSmTitle", {}}};
  for (Kept& kept : pictures) {
    if (kept.name != name) continue;
    if (kept.picture.isNull()) kept.picture = load(QString::fromUtf8(name) + QStringLiteral(".png"));
    return kept.picture;
  }
  static const QPixmap none;
  return none;
}

const QPixmap& Curve() { return pictureNamed("Curve"); }
const QPixmap& q36() { return pictureNamed("q36"); }
const QPixmap& SumoraTitle() { return pictureNamed("SumoraTitle"); }
const QPixmap& SumoraSmTitle() { return pictureNamed("SumoraSmTitle"); }
