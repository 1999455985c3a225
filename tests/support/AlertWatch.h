#pragma once

// Takes every alert presented while it lives, in place of the window. An alert the test
// expects (its title or message holds an expected text) is answered as the test says, or kept
// for the test to answer; any other alert (an error the test did not expect, a question it
// did not foresee) is recorded, closed unanswered, and fails the test at `verify()`, which the
// test's cleanup() calls. So a test cannot pass over an error alert shown on its way.
//
//   GlimmetTest::AlertWatch alerts;
//   alerts.expect(Strings::text("t_save_question"), "b_save");   // answered with its button
//   alerts.expect(Strings::text("t_delete"));                      // kept: alerts.taken()
//   ...
//   GLIMMET_VERIFY_ALERTS(alerts);

#include "Kit/Popups/AlertController.h"
#include "Platform/Strings.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace GlimmetTest {

class AlertWatch
{
public:
    using Answer = std::function<void(AlertController*)>;

    AlertWatch() { install(); }
    AlertWatch(const AlertWatch&) = delete;
    AlertWatch& operator=(const AlertWatch&) = delete;
    ~AlertWatch() { AlertController::setPresentationHook({}); }

    // Alerts whose title or message holds `text` are expected; `answer` runs on each (at once),
    // or, without one, the alert waits in taken() for the test to answer.
    void expect(const QString& text, Answer answer = {})
    {
        m_rules.append({text, std::move(answer)});
    }
    // Expected alerts answered with the button titled with the string `buttonKey`'s text
    // (b_ok, b_save…); when the alert has no such button, the first one. From the event
    // loop, as a person's tap comes after the alert showed.
    void expect(const QString& text, const char* buttonKey)
    {
        const QString button = Strings::text(buttonKey);
        expect(text, [button](AlertController* alert) {
            QTimer::singleShot(0, alert, [alert, button] {
                if (!alert->triggerAction(button))
                    alert->triggerAction(0);
            });
        });
    }
    // Every alert expected (the answer decides), for tests that answer every question alike:
    // still, an error alert is never taken for a question.
    void expectAnyQuestion(Answer answer)
    {
        m_anyQuestion = std::move(answer);
    }

    // The expected alerts seen so far, answered or not, in order.
    const QList<QPointer<AlertController>>& taken() const { return m_taken; }
    int count() const { return int(m_taken.size()); }
    // Alerts no rule expected: "title — message".
    const QStringList& unexpected() const { return m_unexpected; }
    bool clean() const { return m_unexpected.isEmpty(); }
    QString report() const
    {
        return QStringLiteral("unexpected alert(s): ") + m_unexpected.join(QStringLiteral("; "));
    }
    // Forgets what was seen and the rules (between test functions).
    void reset()
    {
        m_taken.clear();
        m_unexpected.clear();
        m_rules.clear();
        m_anyQuestion = {};
        install();
    }

private:
    struct Rule
    {
        QString text;
        Answer answer;
    };

    void install()
    {
        AlertController::setPresentationHook([this](AlertController* alert) { take(alert); });
    }

    void take(AlertController* alert)
    {
        for (const Rule& rule : std::as_const(m_rules)) {
            if (rule.text.isEmpty() || !(alert->title().contains(rule.text) ||
                                         alert->message().contains(rule.text)))
                continue;
            m_taken.append(alert);
            if (rule.answer)
                rule.answer(alert);
            return;
        }
        const bool error = alert->title() == Strings::text("t_error");
        if (m_anyQuestion && !error) {
            m_taken.append(alert);
            m_anyQuestion(alert);
            return;
        }
        m_unexpected.append(alert->title() + QStringLiteral(" — ") + alert->message());
        alert->deleteLater();
    }

    QList<Rule> m_rules;
    Answer m_anyQuestion;
    QList<QPointer<AlertController>> m_taken;
    QStringList m_unexpected;
};

} // namespace GlimmetTest

// In a test function (or cleanup()): fails with the alerts no rule expected.
#define GLIMMET_VERIFY_ALERTS(watch) QVERIFY2((watch).clean(), qPrintable((watch).report()))
