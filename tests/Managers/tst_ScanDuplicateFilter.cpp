/*
 * Feeds ScanDuplicateFilter with made-up sight times and checks the verdict on each sight. The
 * time is passed to offer in milliseconds, except in the last test, which leaves it out and moves
 * the Clock source instead. Earlier offers decide later verdicts, so the order of calls matters
 * and each test or row starts with a new filter.
 */
#include "Managers/ScanDuplicateFilter.h"
#include "Model/AMCoreData.h"
#include "Model/Code.h"
#include "Platform/Clock.h"
#include "support/GlimmetTest.h"

#include <QScopeGuard>

using Verdict = ScanDuplicateFilter::Verdict;
Q_DECLARE_METATYPE(ScanDuplicateFilter::Verdict)

class TestScanDuplicateFilter : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the times (ms) one code is seen at, then a second code, and what each sight
    // of the first gives.
    void repeats_data()
    {
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<QList<Verdict>>("verdicts");
        // The pause counts from the latest sight, not the first: 1600, 3000 and 4400 each come
        // 1400 ms after the sight before, so the code never leaves the view.
        QTest::newRow("stays in view: one read")
            << QList<qint64>{0, 100, 200, 1600, 3000, 4400}
            << QList<Verdict>{Verdict::New,         Verdict::StillInView, Verdict::StillInView,
                              Verdict::StillInView, Verdict::StillInView, Verdict::StillInView};
        // The limit is inclusive: a gap of 1500 ms is still in view, 1501 ms in the next row is
        // not.
        QTest::newRow("back within the pause")
            << QList<qint64>{0, 1500} << QList<Verdict>{Verdict::New, Verdict::StillInView};
        QTest::newRow("back after the pause, same session")
            << QList<qint64>{0, 1501, 9000}
            << QList<Verdict>{Verdict::New, Verdict::SeenThisSession, Verdict::SeenThisSession};
    }
    void repeats()
    {
        QFETCH(QList<qint64>, times);
        QFETCH(QList<Verdict>, verdicts);
        ScanDuplicateFilter filter;
        for (int i = 0; i < times.size(); ++i) {
            QCOMPARE(filter.offer(QStringLiteral("A"), QRCodeType::qr, times[i]), verdicts[i]);
            // Another code in between changes nothing for the first.
            QCOMPARE(filter.offer(QStringLiteral("B"), QRCodeType::qr, times[i]),
                     i == 0 ? Verdict::New : verdicts[i]);
        }
    }

    void kindAndTextMakeTheCode()
    {
        ScanDuplicateFilter filter;
        QCOMPARE(filter.offer(QStringLiteral("123"), QRCodeType::qr, 0), Verdict::New);
        QCOMPARE(filter.offer(QStringLiteral("123"), QRCodeType::bar, 0), Verdict::New);
        // bar has the raw value 1, so a key made of kind, colon and text without care would take
        // this qr text for the bar code 123.
        QCOMPARE(filter.offer(QStringLiteral("1:123"), QRCodeType::qr, 0), Verdict::New);
        QCOMPARE(filter.offer(QStringLiteral("123 "), QRCodeType::qr, 0), Verdict::New);
    }

    void historyIgnoredAndNewSession()
    {
        const auto saved = AMCoreData::context()->insert<Code>();
        saved->setRawValue(QStringLiteral("old"));
        saved->setType(QRCodeType::bar);
        ScanDuplicateFilter filter(500);
        filter.ignore(AMCoreData::fetch<Code>(AMCoreData::context()));
        QCOMPARE(filter.offer(QStringLiteral("old"), QRCodeType::qr, 0), Verdict::New);
        QCOMPARE(filter.offer(QStringLiteral("old"), QRCodeType::bar, 0), Verdict::InHistory);
        // The session answer goes before the history answer once the code has been offered and the
        // pause of 500 ms is over.
        QCOMPARE(filter.offer(QStringLiteral("old"), QRCodeType::bar, 5000),
                 Verdict::SeenThisSession);

        // Forgets the session but not the ignored codes: the bar code is InHistory again without a
        // second ignore.
        filter.reset();
        QCOMPARE(filter.offer(QStringLiteral("old"), QRCodeType::qr, 6000), Verdict::New);
        QCOMPARE(filter.offer(QStringLiteral("old"), QRCodeType::bar, 6000), Verdict::InHistory);
    }

    void clockSeamGivesTheTime()
    {
        QDateTime now = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
        Clock::setSource([&now] { return now; });
        // Clears the source even when a failed check returns early; the source refers to now,
        // which ends with this test.
        const auto restore = qScopeGuard([] { Clock::setSource({}); });
        ScanDuplicateFilter filter(1500);
        QCOMPARE(filter.offer(QStringLiteral("A"), QRCodeType::qr), Verdict::New);
        now = now.addMSecs(1400);
        QCOMPARE(filter.offer(QStringLiteral("A"), QRCodeType::qr), Verdict::StillInView);
        now = now.addMSecs(1600);
        QCOMPARE(filter.offer(QStringLiteral("A"), QRCodeType::qr), Verdict::SeenThisSession);
    }
};

GLIMMET_TEST_GUILESS_MAIN(TestScanDuplicateFilter)
#include "tst_ScanDuplicateFilter.moc"
