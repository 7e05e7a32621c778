#include "ui/InformationText.h"

#include <QMimeData>
#include <QStyleOptionFrame>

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

// Nothing is read from files, devices or the network; an empty resource is
// still a value, so the document does not try the file itself.
QVariant InformationText::loadResource(int, const QUrl&) { return QVariant(QByteArray()); }

void InformationText::initStyleOption(QStyleOptionFrame* option) const {
  QTextEdit::initStyleOption(option);
  option->state &= ~QStyle::State_HasFocus;
}

bool InformationText::canInsertFromMimeData(const QMimeData* source) const {
  return hasData(source) && QTextEdit::canInsertFromMimeData(source);
}

void InformationText::insertFromMimeData(const QMimeData* source) {
  if (hasData(source)) QTextEdit::insertFromMimeData(source);
}
