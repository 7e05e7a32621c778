#pragma once

#include <QString>
#include <QStringList>

// A file type the application declares to the system.
struct FileType {
  QString name;
  QString macType;
  QString macCreator;
  QStringList extensions;
  QString mimeType;
  bool imported = false;
  QStringList conformsTo;
};
