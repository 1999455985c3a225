#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

// What is shared: a picture, a text or an address.
struct ShareItem
{
    enum class Kind
    {
        Image,
        Text,
        Url,
    };

    Kind kind = Kind::Text;
    QImage image;
    QString text;
    QUrl url;

    static ShareItem fromImage(const QImage& image) { return {Kind::Image, image, {}, {}}; }
    static ShareItem fromText(const QString& text) { return {Kind::Text, {}, text, {}}; }
    static ShareItem fromUrl(const QUrl& url) { return {Kind::Url, {}, {}, url}; }
};
