/*
 * Emitters and listeners meet at one object, built on first call.
 */
#include "Kit/Drawing/AppearanceNotifier.h"

AppearanceNotifier* AppearanceNotifier::shared()
{
    static AppearanceNotifier notifier;
    return &notifier;
}
