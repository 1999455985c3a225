#include "support/GlimmetTest.h"

QString GlimmetTest::sharedPath(const QString& relative)
{
    return QStringLiteral(GLIMMET_SHARED_DIR "/") + relative;
}
