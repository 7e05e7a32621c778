/*
 * Builds the declaration by value; fields not set here, such as extensions, stay empty.
 */
#include "ui/FileTypes.h"

FileType FileTypes::Text() {
  FileType type;
  type.name = QStringLiteral("text");
  type.macType = QStringLiteral("TEXT");
  type.macCreator = QStringLiteral("R*ch");
  type.imported = true;
  return type;
}
