#pragma once

#include <QTest>

#include "ui/Sumora.h"

// The main function of a window test program: the application starts as
// the program starts (Sumora::start), then the test object runs, as
// QTEST_MAIN would run it. Fonts are sized as under QTEST_MAIN.
#define SUMORA_TEST_MAIN(TestObject)                                          \
  int main(int argc, char** argv) {                                           \
    const std::unique_ptr<Sumora> app = Sumora::start(argc, argv);            \
    app->setAttribute(Qt::AA_Use96Dpi, true);                                 \
    TestObject test;                                                          \
    QTEST_SET_MAIN_SOURCE_PATH                                                \
    return QTest::qExec(&test, argc, argv);                                   \
  }
