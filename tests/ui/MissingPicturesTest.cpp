#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "tests/ui/ShownCalculator.h"
#include "tests/ui/SumoraTestMain.h"
#include "tests/ui/UserSteps.h"
#include "ui/Canvas.h"
#include "ui/MainWnd.h"
#include "ui/Pictures.h"

// Runs from a folder without pictures: the window must work without them,
// and a picture that appears later is loaded on the next request.
class MissingPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QDir(resourceFolder()).removeRecursively(); }
  void cleanupTestCase() { QDir(resourceFolder()).removeRecursively(); }

  void windowWorksWithoutPictures() {
    const ShownCalculator shown;
    MainWnd& wnd = shown.window();
    QVERIFY(wnd.Canvas1()->backdrop().isNull());
    QVERIFY(wnd.Canvas3()->backdrop().isNull());
    wnd.grab();  // paints every canvas

    calculateZ(wnd);
    QCOMPARE(wnd.pEdit()->text(), QStringLiteral(".0500"));
  }

  void failedLoadIsTriedAgain() {
    QVERIFY(Curve().isNull());
    QVERIFY(QDir().mkpath(resourceFolder()));
    QVERIFY(QFile::copy(QStringLiteral(SUMORA_SOURCE_RESOURCES "/Curve.png"), resourceFolder() + "/Curve.png"));
    const QPixmap& loaded = Curve();
    QCOMPARE(loaded.size(), QSize(110, 66));
    QCOMPARE(Curve().cacheKey(), loaded.cacheKey());
  }
};

SUMORA_TEST_MAIN(MissingPicturesTest)
#include "MissingPicturesTest.moc"
