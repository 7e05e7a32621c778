#pragma once

#include "ui/FileType.h"

// The file types Sumora declares. Nothing opens, saves or tests files of
// them; the declaration is all there is.
class FileTypes {
 public:
  static FileType Text();
};
