#pragma once

#include <QTextEdit>

// The Information window's text area: editable, styled text allowed, but
//  - it draws no focus ring, and its selection only while it has the focus;
//  - a paste or drop of data with no formats at all (what the clipboard
//    holds when nobody owns it) is ignored: Qt 6.4 crashes on it;
//  - pasted HTML never loads a resource: an <img src> naming a file, a
//    device or a FIFO would otherwise be read (/dev/zero until memory runs
//    out, a FIFO for ever). Such an image shows as nothing.
class InformationText : public QTextEdit {
  Q_OBJECT

 public:
  explicit InformationText(QWidget* parent = nullptr);

  QVariant loadResource(int type, const QUrl& name) override;

 protected:
  void initStyleOption(QStyleOptionFrame* option) const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};
