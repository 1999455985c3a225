#include "Controllers/LinkOpener.h"

#include <QDesktopServices>

void openURL(const QUrl& url, ViewController* /*presenter*/)
{
    QDesktopServices::openUrl(url);
}
