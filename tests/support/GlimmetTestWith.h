#pragma once

// The shared start (GlimmetTest.h) for tests of widgets that must prepare the process before
// the application object exists, such as a display server of their own: an `Environment` is
// made after the isolation and before QApplication, and destroyed after it, whatever the
// tests' outcome.

#include "support/GlimmetTest.h"

#define GLIMMET_TEST_MAIN_WITH(TestObject, Environment)                                            \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        GlimmetTest::isolate();                                                                    \
        Environment environment;                                                                   \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
