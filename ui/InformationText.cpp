#include "ui/InformationText.h"

#include <QImage>
#include <QMimeData>
#include <QStyleOptionFrame>

#include "ui/WindowSetup.h"

namespace {

bool hasData(const QMimeData* source) { return source != nullptr && !source->formats().isEmpty(); }

}  // namespace

InformationText::InformationText(QWidget* parent) : QTextEdit(parent) {
  // The text control paints a selection without the focus in the inactive
  // colours: make those the plain text colours.
  QPalette colours = palette();
  colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Base));
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Active, QPalette::Text));
  setPalette(colours);
}

// Nothing is read from files, devices or the network. A resource must still
// be a value: given none, the document reads the file itself, and given no
// image, Qt's image handler does. An image is one transparent pixel.
QVariant InformationText::loadResource(int type, const QUrl&) {
  if (type == QTextDocument::ImageResource) {
    QImage nothing(1, 1, QImage::Format_ARGB32);
    nothing.fill(Qt::transparent);
    return nothing;
  }
  return QVariant(QByteArray());
}

void InformationText::initStyleOption(QStyleOptionFrame* option) const {
  QTextEdit::initStyleOption(option);
  withoutFocusRing(*option);
}

bool InformationText::canInsertFromMimeData(const QMimeData* source) const {
  return hasData(source) && QTextEdit::canInsertFromMimeData(source);
}

void InformationText::insertFromMimeData(const QMimeData* source) {
  if (hasData(source)) QTextEdit::insertFromMimeData(source);
}
