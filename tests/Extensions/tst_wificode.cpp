/*
 * Checks how the text of a Wi-Fi code becomes a network name, security, password and hidden flag,
 * and how the password is masked for showing. Each function ending in _data fills a table, and Qt
 * Test runs the function of the matching name once per row. Accepted texts go through parse and
 * refused ones through notWifi, so a new case is normally just a new row.
 */
#include "Extensions/WifiCode.h"
#include "Platform/Strings.h"
#include "support/GlimmetTest.h"

class TestWifiCode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { Strings::install(); }
    void parse_data();
    void parse();
    void notWifi_data();
    void notWifi();
    void passwordHiddenForShow_data();
    void passwordHiddenForShow();
};

using Security = WifiCode::Security;
// Column values travel inside a QVariant, which needs the enum to be known to the meta-type
// system.
Q_DECLARE_METATYPE(WifiCode::Security)

void TestWifiCode::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<Security>("security");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("hidden");

    QTest::newRow("router sticker") << "WIFI:S:Home-5G;T:WPA;P:correct horse;;"
                                    << "Home-5G" << Security::WPA << "correct horse" << false;
    QTest::newRow("fields in any order") << "WIFI:P:pa55word;H:true;T:WPA;S:Attic;;"
                                         << "Attic" << Security::WPA << "pa55word" << true;
    QTest::newRow("lower-case letters") << "wifi:s:cafe;t:wpa;p:latte123;h:TRUE;;"
                                        << "cafe" << Security::WPA << "latte123" << true;
    // A backslash makes the next character part of the value: \; \, and \: lose their backslash in
    // the name, and the password comes out as a\b"c;d. Raw strings keep the C++ compiler from
    // eating the backslashes first.
    QTest::newRow("escapes") << R"(WIFI:S:My\;Net\,work\:1;T:WPA;P:a\\b\"c\;d;;)"
                             << "My;Net,work:1" << Security::WPA << R"(a\b"c;d)" << false;
    QTest::newRow("quoted values") << R"(WIFI:S:"Quoted Net";T:WPA;P:"12345678";;)"
                                   << "Quoted Net" << Security::WPA << "12345678" << false;
    // The password is all hex digits, yet it must come back as these ten characters and not as
    // five bytes.
    QTest::newRow("hex-looking password stays text")
        << "WIFI:S:Lab;T:WPA;P:ABCDEF0123;;"
        << "Lab" << Security::WPA << "ABCDEF0123" << false;
    QTest::newRow("WPA3 as SAE") << "WIFI:T:SAE;S:Office;P:s3cret!!;;"
                                 << "Office" << Security::SAE << "s3cret!!" << false;
    QTest::newRow("WEP") << "WIFI:S:Old;T:WEP;P:0123456789;;"
                         << "Old" << Security::WEP << "0123456789" << false;
    QTest::newRow("open network") << "WIFI:S:Airport Free WiFi;T:nopass;P:;;"
                                  << "Airport Free WiFi" << Security::Open << "" << false;
    QTest::newRow("no type, no password") << "WIFI:S:Guest;;"
                                          << "Guest" << Security::Open << "" << false;
    // Without a type the password decides: "welcome1" gives WPA, while the row above has none and
    // gives Open.
    QTest::newRow("no type, a password") << "WIFI:S:Guest;P:welcome1;;"
                                         << "Guest" << Security::WPA << "welcome1" << false;
    QTest::newRow("WPA2 spelled out") << "WIFI:T:WPA2;S:Flat 4;P:hunter22;;"
                                      << "Flat 4" << Security::WPA << "hunter22" << false;
    // Parsing still succeeds and fills in the name and password; only isSupported() turns such a
    // network down.
    QTest::newRow("enterprise is recognised, not joined")
        << "WIFI:T:WPA2-EAP;S:eduroam;E:PEAP;I:alice;P:pw;;"
        << "eduroam" << Security::Enterprise << "pw" << false;
    QTest::newRow("unicode name") << "WIFI:S:Café Ñandú 📶;T:WPA;P:mot de passe;;"
                                  << "Café Ñandú 📶" << Security::WPA << "mot de passe" << false;
    QTest::newRow("trailing text after ;;") << "WIFI:S:Net;T:WPA;P:pw123456;;\n"
                                            << "Net" << Security::WPA << "pw123456" << false;
}

void TestWifiCode::parse()
{
    QFETCH(QString, text);
    const auto wifi = WifiCode::parse(text);
    // Leaves the function on failure, so the lines below do not dereference an empty result.
    QVERIFY(wifi);
    // QTEST looks up the expected value in the named column of the current row, which is why only
    // text is fetched.
    QTEST(wifi->ssid, "ssid");
    QTEST(wifi->security, "security");
    QTEST(wifi->password, "password");
    QTEST(wifi->hidden, "hidden");
    QCOMPARE(wifi->isSupported(), wifi->security != Security::Enterprise);
    QCOMPARE(wifi->unsupportedReason().isEmpty(), wifi->isSupported());
    // The reason has to name the network. The name is fixed here because the enterprise row is the
    // only unsupported one; another such row would need its own name checked.
    if (!wifi->isSupported())
        QVERIFY(wifi->unsupportedReason().contains(QLatin1String("eduroam")));
}

void TestWifiCode::notWifi_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain text") << "Hello, world";
    // The prefix must open the text; a whole code further along does not count.
    QTest::newRow("a link") << "https://example.org/WIFI:S:x;;";
    QTest::newRow("no name") << "WIFI:T:WPA;P:secret;;";
    QTest::newRow("empty name") << "WIFI:S:;T:WPA;P:secret;;";
    QTest::newRow("prefix only") << "WIFI:";
    QTest::newRow("not a field") << "WIFI:hello world";
}

void TestWifiCode::notWifi()
{
    QFETCH(QString, text);
    QVERIFY(!WifiCode::parse(text));
}

void TestWifiCode::passwordHiddenForShow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The mask is eight bullets whatever the length, so it does not give the length away:
    // "hunter22" has eight characters, a;b;c in the next row has five.
    const QString dots(8, QChar(0x2022));
    QTest::newRow("password") << "WIFI:S:Attic;T:WPA;P:hunter22;;"
                              << "WIFI:S:Attic;T:WPA;P:" + dots + ";;";
    // Masking has to run to the first unescaped semicolon. Stopping at the first one of any kind
    // would leave b\;c readable.
    QTest::newRow("escaped ; in it, lower case key") << "WIFI:p:a\\;b\\;c;S:Attic;;"
                                                     << "WIFI:p:" + dots + ";S:Attic;;";
    QTest::newRow("open network") << "WIFI:S:Cafe;T:nopass;;"
                                  << "WIFI:S:Cafe;T:nopass;;";
    // Without the prefix, P: is ordinary text and stays as it is.
    QTest::newRow("not Wi-Fi") << "P:secret"
                               << "P:secret";
}

void TestWifiCode::passwordHiddenForShow()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(WifiCode::textWithPasswordHidden(text), shown);
}

GLIMMET_TEST_GUILESS_MAIN(TestWifiCode)
#include "tst_wificode.moc"
