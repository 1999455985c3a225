#pragma once

// For tests that run a program as a child and check how it ended.

#include <QDebug>
#include <QString>

namespace GlimmetTest {

// The status a sanitizer ends a program with in the sanitized run (scripts/test --sanitize sets
// it): none of glimmet's own (0, 1, 2), so a finding in a child never passes for the status a
// test expects of it.
constexpr int sanitizerExitCode = 86;

// A child's error output, shown in the test's log when a sanitizer ended the child, so that
// the failure that follows comes with the sanitizer's report.
inline void showSanitizerReport(int exitCode, const QString& errorOutput)
{
    if (exitCode == sanitizerExitCode)
        qWarning().noquote() << "A sanitizer ended the child:\n" << errorOutput;
}

} // namespace GlimmetTest
