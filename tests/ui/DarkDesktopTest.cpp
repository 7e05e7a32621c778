#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>

#include "calculator/Contrast.h"
#include "tests/ui/ShownCalculator.h"
#include "tests/ui/SumoraTestMain.h"
#include "tests/ui/UserSteps.h"
#include "ui/InformationText.h"
#include "ui/MainWnd.h"
#include "ui/Qwindow.h"
#include "ui/SplashWnd.h"

// The windows on a dark desktop: the Fusion style and a dark application
// palette, set before any window is made, as a dark colour scheme does.
// Every control must still draw in the layout's colours.
class DarkDesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void textContrastOfEveryControl();
  void fieldsAndCaptionsDrawDarkOnWhite();
  void resultFieldDrawsNoFocusRing();
  void informationTextHidesFocusRingAndUnfocusedSelection();

 private:
  std::optional<ShownCalculator> shown_;
  MainWnd* wnd_ = nullptr;
};

namespace {

// WCAG 2's contrast ratio, as the web page measures its colours.
double contrast(const QColor& a, const QColor& b) {
  return calculator::contrastRatio({a.red(), a.green(), a.blue()}, {b.red(), b.green(), b.blue()});
}

// What a control draws its text with, and on: fields on their own base,
// push buttons on their face, everything else on the nearest background
// that is painted.
std::pair<QColor, QColor> textAndBackground(const QWidget& control, QPalette::ColorGroup group) {
  const QPalette& palette = control.palette();
  if (qobject_cast<const QLineEdit*>(&control) != nullptr || qobject_cast<const QTextEdit*>(&control) != nullptr) {
    return {palette.color(group, QPalette::Text), palette.color(group, QPalette::Base)};
  }
  if (qobject_cast<const QPushButton*>(&control) != nullptr) {
    return {palette.color(group, QPalette::ButtonText), palette.color(group, QPalette::Button)};
  }
  const QWidget* painted = &control;
  while (!painted->autoFillBackground() && !painted->isWindow()) painted = painted->parentWidget();
  return {palette.color(group, QPalette::WindowText), painted->palette().color(group, QPalette::Window)};
}

bool showsText(const QWidget& widget) {
  return qobject_cast<const QLabel*>(&widget) != nullptr || qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
         qobject_cast<const QGroupBox*>(&widget) != nullptr || qobject_cast<const QLineEdit*>(&widget) != nullptr ||
         qobject_cast<const QTextEdit*>(&widget) != nullptr;
}

// The darkest pixel of the widget as drawn: its text, where it has any.
int darkestGrey(QWidget& widget) {
  const QImage shot = widget.grab().toImage();
  int darkest = 255;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) darkest = std::min(darkest, qGray(shot.pixel(x, y)));
  }
  return darkest;
}

bool hasColour(const QImage& image, const QColor& colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

// Whether the style is told that the widget has the focus when it draws its
// frame: styles that draw a focus ring (Breeze, macOS, Windows 11) draw it
// from that state, Fusion only for line edits.
bool frameDrawnWithFocus(QWidget& widget) {
  class Recording : public QProxyStyle {
   public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* target) const override {
      if (element == PE_Frame || element == PE_FrameLineEdit || element == PE_PanelLineEdit) {
        withFocus = withFocus || option->state.testFlag(State_HasFocus);
      }
      QProxyStyle::drawPrimitive(element, option, painter, target);
    }
    mutable bool withFocus = false;
  };
  Recording style(QStyleFactory::create(QStringLiteral("Fusion")));
  QStyle* before = widget.style();
  widget.setStyle(&style);
  widget.grab();
  widget.setStyle(before);
  return style.withFocus;
}

}  // namespace

void DarkDesktopTest::initTestCase() {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette dark(QColor(220, 220, 220), QColor(53, 53, 53), QColor(80, 80, 80), QColor(25, 25, 25),
                QColor(40, 40, 40), QColor(220, 220, 220), Qt::white, QColor(42, 42, 42), QColor(53, 53, 53));
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::black);
  QApplication::setPalette(dark);
}

void DarkDesktopTest::init() {
  shown_.emplace();
  wnd_ = &shown_->window();
}

void DarkDesktopTest::cleanup() {
  wnd_ = nullptr;
  shown_.reset();
  delete Qwindow::live();
  delete SplashWnd::live();
}

void DarkDesktopTest::textContrastOfEveryControl() {
  Sumora::OpenDefaultWindow();
  SplashWnd& splash = *SplashWnd::live();
  splash.Timer1()->stop();
  Sumora::instance().showInformation();
  Qwindow& information = *Qwindow::live();
  QList<QWidget*> controls = wnd_->centralWidget()->findChildren<QWidget*>();
  controls << splash.findChildren<QWidget*>() << information.findChildren<QWidget*>();
  int checked = 0;
  for (QWidget* control : controls) {
    if (!showsText(*control)) continue;
    const QString name = control->window()->objectName() + "." + control->objectName();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      const auto [text, background] = textAndBackground(*control, group);
      const double ratio = contrast(text, background);
      if (name == QLatin1String("MainWnd.TailText")) {
        // The layout's grey: 4.48:1 on white, just short of 4.5.
        QCOMPARE(text, QColor(119, 119, 119));
        QVERIFY(ratio > 4.4);
        continue;
      }
      QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3 is %4:1")
                                            .arg(name, text.name(), background.name())
                                            .arg(ratio, 0, 'f', 2)));
    }
    ++checked;
  }
  QVERIFY(checked > 20);
  for (QLineEdit* field : wnd_->centralWidget()->findChildren<QLineEdit*>()) {
    QCOMPARE(field->palette().color(QPalette::Base), QColor(Qt::white));
  }
  QCOMPARE(wnd_->pEdit()->palette().color(QPalette::Text), QColor(200, 0, 0));
  QCOMPARE(information.Qfld()->palette().color(QPalette::Text), QColor(Qt::black));
}

// As drawn: white field backgrounds, dark captions and radio labels.
void DarkDesktopTest::fieldsAndCaptionsDrawDarkOnWhite() {
  choose(wnd_->FBtn());
  QTest::keyClicks(wnd_->df1Edit(), "10");
  for (QLineEdit* field : {wnd_->df1Edit(), wnd_->df2Edit(), wnd_->zEdit()}) {
    const QImage shot = field->grab().toImage();
    QCOMPARE(shot.pixelColor(4, shot.height() / 2), QColor(Qt::white));
  }
  QVERIFY(darkestGrey(*wnd_->df1Edit()) < 60);  // "10" in black
  for (QWidget* control : std::initializer_list<QWidget*>{wnd_->ZBtn(), wnd_->TBtn(), wnd_->FBtn(), wnd_->XBtn(),
                                                          wnd_->testBox(), wnd_->StaticText1(), wnd_->Ntext(),
                                                          wnd_->CalcBtn(), wnd_->ClearBtn()}) {
    QVERIFY2(darkestGrey(*control) < 60, qPrintable(control->objectName()));
  }
  QCOMPARE(wnd_->centralWidget()->grab().toImage().pixelColor(595, 395), QColor(Qt::white));
}

// The frame looks the same with and without the focus.
void DarkDesktopTest::resultFieldDrawsNoFocusRing() {
  calculateZ(*wnd_);
  QCOMPARE(wnd_->pEdit()->text(), QStringLiteral(".0500"));
  const QImage unfocused = wnd_->pEdit()->grab().toImage();
  QTest::mouseClick(wnd_->pEdit(), Qt::LeftButton, {}, QPoint(2, 2));
  QVERIFY(wnd_->pEdit()->hasFocus());
  QCOMPARE(wnd_->pEdit()->grab().toImage(), unfocused);
  QVERIFY(!frameDrawnWithFocus(*wnd_->pEdit()));
  // The input fields keep theirs.
  wnd_->zEdit()->setFocus();
  QVERIFY(frameDrawnWithFocus(*wnd_->zEdit()));
}

void DarkDesktopTest::informationTextHidesFocusRingAndUnfocusedSelection() {
  Sumora::instance().showInformation();
  Qwindow& information = *Qwindow::live();
  QVERIFY(QTest::qWaitForWindowActive(&information));
  InformationText* text = information.Qfld();
  QVERIFY(text->hasFocus());
  QVERIFY(!frameDrawnWithFocus(*text));
  const QColor highlight = text->palette().color(QPalette::Active, QPalette::Highlight);
  text->selectAll();
  QVERIFY(hasColour(text->grab().toImage(), highlight));

  wnd_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(wnd_));
  QVERIFY(!text->hasFocus());
  QVERIFY(text->textCursor().hasSelection());
  const QImage unfocused = text->grab().toImage();
  QVERIFY2(!hasColour(unfocused, highlight), "the selection is painted without the focus");
}

SUMORA_TEST_MAIN(DarkDesktopTest)
#include "DarkDesktopTest.moc"
