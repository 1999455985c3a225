/*
 * Checks the two steps a scanned text goes through before it may be opened. LinkPolicy::parse
 * turns the text into a QUrl or gives nothing, and LinkPolicy::decide sorts the address by its
 * scheme into open, confirm or refuse. The second step can also be told where the address came
 * from, which changes the answer for one scheme tested here.
 */
#include "Managers/LinkPolicy.h"
#include "support/GlimmetTest.h"

// What happens with an address read from a stranger's code: every scheme class, and the
// texts that must never reach the desktop's opener.
class TestLinkPolicy : public QObject
{
    Q_OBJECT

private slots:
    void decidesByScheme_data()
    {
        // Parsing and deciding are checked apart, since a text can be a valid URL and still be
        // refused.
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<int>("decision");
        const int open = int(LinkPolicy::Decision::Open);
        const int confirm = int(LinkPolicy::Decision::Confirm);
        const int refuse = int(LinkPolicy::Decision::Refuse);

        QTest::newRow("https") << "https://example.org/a?b=c#d" << true << open;
        QTest::newRow("http") << "http://example.org" << true << open;
        // Schemes do not depend on case, and QUrl stores them in lower case. The same holds for
        // the refused FILE: row below.
        QTest::newRow("scheme in capitals") << "HTTPS://EXAMPLE.ORG" << true << open;
        QTest::newRow("mailto") << "mailto:ada@example.org?subject=Hi" << true << open;
        QTest::newRow("tel") << "tel:+41791234567" << true << open;
        QTest::newRow("sms") << "sms:+41791234567" << true << open;
        QTest::newRow("geo") << "geo:47.3769,8.5417" << true << open;

        // A scheme that is neither on the open list nor refused leads to a question, which is how
        // handlers unknown to the policy are treated.
        QTest::newRow("ftp") << "ftp://example.org/file.zip" << true << confirm;
        QTest::newRow("magnet") << "magnet:?xt=urn:btih:abc" << true << confirm;
        QTest::newRow("custom handler") << "steam://run/440" << true << confirm;
        QTest::newRow("smb share") << "smb://server/share" << true << confirm;

        QTest::newRow("local file") << "file:///etc/passwd" << true << refuse;
        QTest::newRow("file in capitals") << "FILE:///home" << true << refuse;
        QTest::newRow("inline document") << "data:text/html;base64,PHNjcmlwdD4=" << true << refuse;
        QTest::newRow("script") << "javascript:alert(1)" << true << refuse;
        // QUrl accepts these texts as relative references with an empty scheme. They parse, so it
        // is the decision that has to stop them.
        QTest::newRow("no scheme: a host") << "example.org" << true << refuse;
        QTest::newRow("no scheme: a path") << "/usr/bin/xterm" << true << refuse;
        QTest::newRow("no scheme: relative path") << "../../bin/sh" << true << refuse;

        QTest::newRow("space inside the host") << "https://exa mple.org" << false << refuse;
        QTest::newRow("empty") << "" << false << refuse;
    }
    void decidesByScheme()
    {
        QFETCH(QString, payload);
        QFETCH(bool, parses);
        QFETCH(int, decision);
        const std::optional<QUrl> url = LinkPolicy::parse(payload);
        QCOMPARE(url.has_value(), parses);
        // A text that did not parse is passed on as an empty QUrl, so the last two rows also show
        // that an address without any content is refused.
        QCOMPARE(int(LinkPolicy::decide(url.value_or(QUrl()))), decision);
    }

    // The software centre's page opens without a question from the settings' rate row only;
    // from a code it is a scheme like any other.
    void appstreamOpensDirectlyOnlyFromTheStorePage()
    {
        const QUrl page(QStringLiteral("appstream://org.example.App"));
        // Without a second argument the address is treated like one read from a code.
        QCOMPARE(LinkPolicy::decide(page), LinkPolicy::Decision::Confirm);
        QCOMPARE(LinkPolicy::decide(page, LinkPolicy::Source::StorePage),
                 LinkPolicy::Decision::Open);
        // The rate row's trust covers that one scheme, not a changed setting's file.
        QCOMPARE(LinkPolicy::decide(QUrl(QStringLiteral("file:///bin/sh")),
                                    LinkPolicy::Source::StorePage),
                 LinkPolicy::Decision::Refuse);
    }

    // A code may have no text at all; parse takes the missing value and returns no address.
    void absentPayloadHasNoAddress() { QVERIFY(!LinkPolicy::parse(std::nullopt)); }
};

GLIMMET_TEST_GUILESS_MAIN(TestLinkPolicy)
#include "tst_LinkPolicy.moc"
