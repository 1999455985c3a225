/*
 * Checks which stretches of plain text count as links. links() compares the matches in a text with
 * an expected list and then holds first() against the same list; its rows run from links amid
 * punctuation to look-alikes that must give nothing. kindsAndAddresses() checks the kind and the
 * URL for texts that are a link from end to end. The last test fixes the unit of positions and
 * lengths, on which cutting a match out of its text with QString::mid() depends.
 */
#include "support/GlimmetTest.h"
#include "Extensions/LinkDetector.h"

#include <QTest>

class TestLinkDetector : public QObject
{
    Q_OBJECT

private slots:
    void links_data();
    void links();
    void kindsAndAddresses_data();
    void kindsAndAddresses();
    void positionsCountUtf16Units();
};

void TestLinkDetector::links_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("links");

    // In sentences, with their punctuation.
    QTest::newRow("in sentence") << QStringLiteral("Visit https://example.com/path?q=1&r=2#top now")
                                 << QStringList{"https://example.com/path?q=1&r=2#top"};
    QTest::newRow("full stop") << QStringLiteral("Go to example.com.")
                               << QStringList{"example.com"};
    // A question mark with nothing after it ends the sentence, not the address; in the first row
    // q=1 follows it, so there it starts a query.
    QTest::newRow("question") << QStringLiteral("Seen http://example.org/faq?")
                              << QStringList{"http://example.org/faq"};
    QTest::newRow("comma list") << QStringLiteral("a.com, b.org; c.net!")
                                << QStringList{"a.com", "b.org", "c.net"};
    QTest::newRow("quoted") << QStringLiteral("\"https://example.com/x\"")
                            << QStringList{"https://example.com/x"};
    QTest::newRow("curly quotes") << QStringLiteral("“https://example.com”")
                                  << QStringList{"https://example.com"};
    QTest::newRow("CJK punctuation")
        << QStringLiteral("链接：https://example.com，谢谢") << QStringList{"https://example.com"};
    QTest::newRow("possessive") << QStringLiteral("site.com's page") << QStringList{"site.com"};
    // With no space after the dot, Then looks like one more label of the host, yet the match has
    // to end at com.
    QTest::newRow("next sentence")
        << QStringLiteral("see example.com.Then more") << QStringList{"example.com"};

    // Brackets.
    QTest::newRow("in parentheses")
        << QStringLiteral("(see https://example.com/a)") << QStringList{"https://example.com/a"};
    // The first closing bracket pairs with one inside the address and stays. The second pairs with
    // the one before "see", so it is left out together with the full stop.
    QTest::newRow("balanced in path")
        << QStringLiteral("(see http://en.wikipedia.org/wiki/Foo_(bar)).")
        << QStringList{"http://en.wikipedia.org/wiki/Foo_(bar)"};
    QTest::newRow("square brackets")
        << QStringLiteral("[link: https://x.org/a]") << QStringList{"https://x.org/a"};
    QTest::newRow("angle brackets")
        << QStringLiteral("<https://example.com/mail>") << QStringList{"https://example.com/mail"};

    // Schemes.
    QTest::newRow("ftp") << QStringLiteral("ftp://files.example.org/pub/")
                         << QStringList{"ftp://files.example.org/pub/"};
    QTest::newRow("mailto") << QStringLiteral("mailto:ann@example.com?subject=Hi")
                            << QStringList{"mailto:ann@example.com?subject=Hi"};
    QTest::newRow("tel") << QStringLiteral("Call tel:+41791234567.")
                         << QStringList{"tel:+41791234567"};
    QTest::newRow("sms") << QStringLiteral("sms:+123?body=hi") << QStringList{"sms:+123?body=hi"};
    // The comma between the coordinates is part of the link, the one after z=12 is not: a comma is
    // dropped only where it trails.
    QTest::newRow("geo") << QStringLiteral("geo:47.3769,8.5417?z=12, ok")
                         << QStringList{"geo:47.3769,8.5417?z=12"};
    QTest::newRow("other scheme //")
        << QStringLiteral("open app://item/42") << QStringList{"app://item/42"};
    QTest::newRow("upper case") << QStringLiteral("HTTPS://EXAMPLE.COM/A")
                                << QStringList{"HTTPS://EXAMPLE.COM/A"};
    QTest::newRow("unicode path") << QStringLiteral("https://例子.测试/路径?q=ü")
                                  << QStringList{"https://例子.测试/路径?q=ü"};

    // Hosts without scheme.
    QTest::newRow("host path query")
        << QStringLiteral("example.com/a?b") << QStringList{"example.com/a?b"};
    QTest::newRow("www") << QStringLiteral("WWW.EXAMPLE.COM") << QStringList{"WWW.EXAMPLE.COM"};
    QTest::newRow("country code") << QStringLiteral("news.bbc.co.uk/sport")
                                  << QStringList{"news.bbc.co.uk/sport"};
    QTest::newRow("port") << QStringLiteral("example.com:8080/x")
                          << QStringList{"example.com:8080/x"};
    QTest::newRow("port no path") << QStringLiteral("at example.com:443, fine")
                                  << QStringList{"example.com:443"};
    QTest::newRow("IDN host") << QStringLiteral("münchen.de ist schön")
                              << QStringList{"münchen.de"};
    // The top-level domain is in Cyrillic here and in its ASCII form, xn--p1ai, in the next row,
    // so a rule that wants plain letters at the end of a host would lose both.
    QTest::newRow("IDN tld") << QStringLiteral("пример.рф") << QStringList{"пример.рф"};
    QTest::newRow("punycode tld") << QStringLiteral("xn--mnchen-3ya.xn--p1ai")
                                  << QStringList{"xn--mnchen-3ya.xn--p1ai"};
    QTest::newRow("ipv4") << QStringLiteral("Server at 192.168.0.1:8080/status!")
                          << QStringList{"192.168.0.1:8080/status"};

    // E-mail addresses.
    QTest::newRow("email") << QStringLiteral("Mail john.doe+tag@example.co.uk, thanks!")
                           << QStringList{"john.doe+tag@example.co.uk"};
    QTest::newRow("email full stop")
        << QStringLiteral("Contact: sales@acme.io.") << QStringList{"sales@acme.io"};
    QTest::newRow("email unicode")
        << QStringLiteral("blablö@blub.com") << QStringList{"blablö@blub.com"};

    // No links.
    QTest::newRow("decimal") << QStringLiteral("Version 1.5 or 1.2.3.4.5") << QStringList{};
    QTest::newRow("bad ipv4") << QStringLiteral("256.1.1.1") << QStringList{};
    // Abbreviations and the file names in the next row have the shape of a host, labels joined by
    // dots, so the shape alone must not make a link.
    QTest::newRow("abbreviations") << QStringLiteral("e.g. this, i.e. that, etc.") << QStringList{};
    QTest::newRow("file name") << QStringLiteral("open file.txt and run.exe") << QStringList{};
    QTest::newRow("price") << QStringLiteral("Price: $5.99.") << QStringList{};
    // In this row and the next three a colon follows something that could pass for a scheme, such
    // as T10, Note or C. A colon is not enough: the rows above accept mailto, tel, sms and geo
    // without slashes, and the unfamiliar app with two.
    QTest::newRow("time") << QStringLiteral("10:30 or T10:30") << QStringList{};
    QTest::newRow("label colon") << QStringLiteral("Note:see FN:John") << QStringList{};
    QTest::newRow("drive") << QStringLiteral("C:\\Windows\\notepad.exe") << QStringList{};
    QTest::newRow("wifi code") << QStringLiteral("WIFI:S:Home;T:WPA;P:secret;;") << QStringList{};
    QTest::newRow("bare scheme") << QStringLiteral("http:// and mailto:") << QStringList{};
    QTest::newRow("no tld") << QStringLiteral("john@localhost and localhost:3000") << QStringList{};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TestLinkDetector::links()
{
    QFETCH(QString, text);
    QFETCH(QStringList, links);
    QStringList found;
    qsizetype previousEnd = 0;
    for (const LinkMatch& match : LinkDetector::find(text)) {
        // Matches must come in text order without overlapping, though they may touch. For "a.com,
        // b.org; c.net!" the positions are 0, 7 and 14 and the ends 5, 12 and 19.
        QVERIFY(match.position >= previousEnd);
        previousEnd = match.position + match.length;
        found.append(text.mid(match.position, match.length));
    }
    QCOMPARE(found, links);
    const auto first = LinkDetector::first(text);
    // A failed QCOMPARE leaves the function, so links.first() below is reached only when the list
    // is not empty.
    QCOMPARE(first.has_value(), !links.isEmpty());
    if (first)
        QCOMPARE(text.mid(first->position, first->length), links.first());
}

void TestLinkDetector::kindsAndAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("scheme") << QStringLiteral("https://example.com/a") << int(LinkMatch::Kind::url)
                            << QUrl("https://example.com/a");
    QTest::newRow("host") << QStringLiteral("example.com/a") << int(LinkMatch::Kind::host)
                          << QUrl("http://example.com/a");
    QTest::newRow("email") << QStringLiteral("ann@example.com") << int(LinkMatch::Kind::email)
                           << QUrl("mailto:ann@example.com");
    QTest::newRow("tel") << QStringLiteral("tel:+123") << int(LinkMatch::Kind::url)
                         << QUrl("tel:+123");
}

void TestLinkDetector::kindsAndAddresses()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QUrl, url);
    const auto match = LinkDetector::first(text);
    // Leaves the function when nothing was found, so the empty optional is not dereferenced below.
    QVERIFY(match);
    QCOMPARE(int(match->kind), kind);
    QCOMPARE(match->url, url);
    QCOMPARE(match->length, text.size());
}

void TestLinkDetector::positionsCountUtf16Units()
{
    // The emoji before the link takes two UTF-16 code units.
    const QString text = QStringLiteral("😀 see https://example.com/ü 😀 and a.de");
    const auto matches = LinkDetector::find(text);
    // Has to come before the indexing: with fewer matches the test stops here instead of reading
    // past the end of the list.
    QCOMPARE(matches.size(), 2);
    // The emoji's 2 units, a space and the 4 of "see " make 7. Counting whole characters would
    // give 6, counting UTF-8 bytes 9.
    QCOMPARE(matches[0].position, 7);
    QCOMPARE(matches[0].length, 21);
    QCOMPARE(matches[1].position, text.size() - 4);
    QCOMPARE(matches[1].length, 4);
}

// The class with Q_OBJECT is defined in a source file, not a header, so moc's output has to be
// included here, after the class.
GLIMMET_TEST_GUILESS_MAIN(TestLinkDetector)
#include "tst_linkdetector.moc"
