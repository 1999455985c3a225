/*
 * Animates values that are set inside a block. run() pushes a Transaction on the collecting()
 * stack and calls the block; the setters in it go through setValue(), which adds a Track to the
 * transaction on top instead of changing the object. Once the block returns, the transaction is
 * popped and its driver applies interpolated values until finish() writes the end values and calls
 * the completion. registry() maps an owner and key to the transaction animating it, so that a
 * newer change takes over from an older one.
 */
#include "Kit/Animation/ViewAnimation.h"

#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/Layer.h"
#include "Kit/Drawing/SnapshotView.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>
#include <vector>

namespace {

struct Track
{
    // Tells whether the object still lives. ownerKey keeps the address for lookups after this has
    // become null, so ownerKey must not be dereferenced.
    QPointer<QObject> owner;
    QObject* ownerKey;
    QByteArray key;
    QVariant from;
    QVariant to;
    std::function<void(const QVariant&)> apply;
};

class Transaction;
using TrackKey = QPair<QObject*, QByteArray>;

// Holds one entry per owner and key, naming the transaction that added it last. Entries go when
// that transaction finishes or is deleted, or when the value is set directly.
QHash<TrackKey, Transaction*>& registry()
{
    static QHash<TrackKey, Transaction*> map;
    return map;
}

// The innermost block is last. A null entry marks a block whose changes apply at once, and an
// empty stack has the same effect.
std::vector<Transaction*>& collecting()
{
    static std::vector<Transaction*> stack;
    return stack;
}

int g_running = 0;

// One animations block: its tracks, its timing and its completion.
class Transaction : public QObject
{
public:
    // Owned by the application, so that one still running or waiting to be deleted when the
    // application ends goes with it.
    Transaction(double duration, double delay, ViewAnimation::Easing easing,
                ViewAnimation::Completion completion)
        : QObject(QCoreApplication::instance())
        , m_easing(std::move(easing))
        , m_completion(std::move(completion))
    {
        ++g_running;
        // The delay is the start of the driver's run, so that it passes in animation time
        // as the motion does (a test's animation driver decides when both move).
        m_delayMs = std::max(0, int(std::lround(delay * 1000)));
        // At least 1 ms, since the progress below is divided by it.
        m_durationMs = std::max(1, int(std::lround(duration * 1000)));
        m_driver.setStartValue(0.0);
        m_driver.setEndValue(1.0);
        m_driver.setDuration(m_delayMs + m_durationMs);
        QObject::connect(&m_driver, &QVariantAnimation::valueChanged, this, [this]() {
            const int ms = m_driver.currentTime();
            // Nothing is applied until the delay is over. With a delay of 100 ms and a duration of
            // 300 ms the driver runs for 400 ms, and at 250 ms t is (250 - 100) / 300 = 0.5.
            if (ms >= m_delayMs)
                step(std::min(1.0, qreal(ms - m_delayMs) / m_durationMs));
        });
        QObject::connect(&m_driver, &QVariantAnimation::finished, this, [this]() { finish(); });
    }

    ~Transaction() override
    {
        --g_running;
        // Entries remain when the transaction is deleted before it finishes, as when the
        // application ends, and would otherwise point to a deleted object.
        registry().removeIf([this](const auto& entry) { return entry.value() == this; });
    }

    // Takes the value over from an earlier transaction, which runs on with its other tracks and
    // still calls its completion. The old track goes at once, so during a delay of the new
    // transaction the value stays where it was.
    void add(Track track)
    {
        const TrackKey key(track.ownerKey, track.key);
        if (Transaction* previous = registry().value(key, nullptr); previous && previous != this)
            previous->drop(key);
        registry().insert(key, this);
        for (Track& existing : m_tracks) {
            // A value set twice in one block keeps the first start and takes the last target: 0 to
            // 50 followed by 0 to 80 animates from 0 to 80.
            if (existing.ownerKey == track.ownerKey && existing.key == track.key) {
                existing.to = track.to;
                existing.apply = std::move(track.apply);
                return;
            }
        }
        m_tracks.push_back(std::move(track));
    }

    void drop(const TrackKey& key)
    {
        std::erase_if(m_tracks, [&key](const Track& t) {
            return t.ownerKey == key.first && t.key == key.second;
        });
    }

    void start()
    {
        if (m_tracks.empty() && m_delayMs == 0) {
            // Nothing to animate: complete on the next turn of the event loop.
            QTimer::singleShot(0, this, [this]() { finish(); });
            return;
        }
        m_driver.start();
    }

private:
    void step(qreal t)
    {
        // The easing may return more than 1, as a spring does when it overshoots, and p is not
        // clamped: from 0 to 100, a p of 1.1 gives 110.
        const qreal p = m_easing ? m_easing(t) : t;
        // Applying may start or stop other animations: work on a copy.
        const std::vector<Track> tracks = m_tracks;
        for (const Track& track : tracks) {
            if (track.owner)
                track.apply(ViewAnimation::interpolate(track.from, track.to, p));
        }
    }

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        const std::vector<Track> tracks = m_tracks;
        for (const Track& track : tracks) {
            registry().remove(TrackKey(track.ownerKey, track.key));
            // Writes the target itself, so the value ends exactly there whatever the easing
            // returned last.
            if (track.owner)
                track.apply(track.to);
        }
        m_tracks.clear();
        ViewAnimation::Completion completion = std::move(m_completion);
        // Deferred because finish() can run inside a signal of m_driver, a member of this object.
        deleteLater();
        if (completion)
            completion(true);
    }

    QVariantAnimation m_driver;
    ViewAnimation::Easing m_easing;
    ViewAnimation::Completion m_completion;
    std::vector<Track> m_tracks;
    int m_delayMs = 0;
    int m_durationMs = 1;
    bool m_finished = false;
};

qreal lerp(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

} // namespace

QVariant ViewAnimation::interpolate(const QVariant& from, const QVariant& to, qreal t)
{
    // The type of the target picks the case, and the start is converted to it. Whole-number types
    // are rounded: 10 to 21 at 0.5 is 15.5, which gives 16.
    switch (to.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return lerp(from.toReal(), to.toReal(), t);
    case QMetaType::Int:
        return int(std::lround(lerp(from.toInt(), to.toInt(), t)));
    case QMetaType::QRect: {
        const QRect a = from.toRect(), b = to.toRect();
        return QRect(int(std::lround(lerp(a.x(), b.x(), t))),
                     int(std::lround(lerp(a.y(), b.y(), t))),
                     int(std::lround(lerp(a.width(), b.width(), t))),
                     int(std::lround(lerp(a.height(), b.height(), t))));
    }
    case QMetaType::QRectF: {
        const QRectF a = from.toRectF(), b = to.toRectF();
        return QRectF(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.width(), b.width(), t),
                      lerp(a.height(), b.height(), t));
    }
    case QMetaType::QPoint: {
        const QPoint a = from.toPoint(), b = to.toPoint();
        return QPoint(int(std::lround(lerp(a.x(), b.x(), t))),
                      int(std::lround(lerp(a.y(), b.y(), t))));
    }
    case QMetaType::QPointF: {
        const QPointF a = from.toPointF(), b = to.toPointF();
        return QPointF(lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t));
    }
    case QMetaType::QSize: {
        const QSize a = from.toSize(), b = to.toSize();
        return QSize(int(std::lround(lerp(a.width(), b.width(), t))),
                     int(std::lround(lerp(a.height(), b.height(), t))));
    }
    case QMetaType::QSizeF: {
        const QSizeF a = from.toSizeF(), b = to.toSizeF();
        return QSizeF(lerp(a.width(), b.width(), t), lerp(a.height(), b.height(), t));
    }
    case QMetaType::QColor: {
        const QColor a = from.value<QColor>().toRgb(), b = to.value<QColor>().toRgb();
        QColor c;
        c.setRgbF(float(lerp(a.redF(), b.redF(), t)), float(lerp(a.greenF(), b.greenF(), t)),
                  float(lerp(a.blueF(), b.blueF(), t)), float(lerp(a.alphaF(), b.alphaF(), t)));
        return c;
    }
    default:
        // Types that cannot be mixed hold the start value until t reaches 1 and then switch.
        return t < 1 ? from : to;
    }
}

ViewAnimation::Easing ViewAnimation::easing(AnimationOptions options)
{
    switch (options & AnimationOptionCurveMask) {
    case AnimationOptionCurveEaseIn:
        return easing(QEasingCurve(QEasingCurve::InQuad));
    case AnimationOptionCurveEaseOut:
        return easing(QEasingCurve(QEasingCurve::OutQuad));
    case AnimationOptionCurveLinear:
        return easing(QEasingCurve(QEasingCurve::Linear));
    default:
        return easing(QEasingCurve(QEasingCurve::InOutQuad));
    }
}

ViewAnimation::Easing ViewAnimation::easing(const QEasingCurve& curve)
{
    return [curve](qreal t) { return curve.valueForProgress(t); };
}

void ViewAnimation::run(double duration, double delay, Easing easing, const Animations& animations,
                        Completion completion)
{
    if (Animator::instant() || duration <= 0) {
        // Changes made now apply at once, even inside an outer animations block.
        collecting().push_back(nullptr);
        if (animations)
            animations();
        collecting().pop_back();
        // On this path the completion runs before run() returns, and no delay is waited for.
        if (completion)
            completion(true);
        return;
    }
    auto* transaction = new Transaction(duration, delay, std::move(easing), std::move(completion));
    // A run() inside the block pushes its own transaction, so an inner block keeps its own timing.
    // The driver starts only after the block has returned, because start() checks whether any
    // tracks were added.
    collecting().push_back(transaction);
    if (animations)
        animations();
    collecting().pop_back();
    transaction->start();
}

int ViewAnimation::runningCount()
{
    return g_running;
}

void ViewAnimation::setValue(QObject* owner, const QByteArray& key, const QVariant& from,
                             const QVariant& to, std::function<void(const QVariant&)> apply)
{
    if (!owner)
        return;
    Transaction* current = collecting().empty() ? nullptr : collecting().back();
    // Without a collecting transaction the value applies at once. An animation of the same value
    // must lose its track first, or its next tick would write over the new value.
    if (!current) {
        const TrackKey trackKey(owner, key);
        if (Transaction* running = registry().value(trackKey, nullptr)) {
            running->drop(trackKey);
            registry().remove(trackKey);
        }
        apply(to);
        return;
    }
    current->add(Track{owner, owner, key, from, to, std::move(apply)});
}

void ViewAnimation::setFrame(QWidget* view, const QRect& frame)
{
    if (!view)
        return;
    QPointer<QWidget> guard(view);
    // The start is the geometry the view has now, so a new frame set in mid-animation continues
    // from where the view is.
    setValue(view, "frame", view->geometry(), frame, [guard](const QVariant& value) {
        if (guard)
            guard->setGeometry(value.toRect());
    });
}

void ViewAnimation::setAlpha(QWidget* view, qreal alpha)
{
    if (!view)
        return;
    Layer* layer = Layer::of(view);
    QPointer<Layer> guard(layer);
    setValue(view, "alpha", layer->opacity(), alpha, [guard](const QVariant& value) {
        if (guard)
            guard->setOpacity(value.toReal());
    });
}

void ViewAnimation::setTransform(QWidget* view, qreal scale, const QPointF& translation)
{
    if (!view)
        return;
    Layer* layer = Layer::of(view);
    QPointer<Layer> guard(layer);
    // Going from scale 1 at (0, 0) to scale 0.5 at (10, 20), the halfway rectangle lies at (5, 10)
    // with sides of 0.75, which unpacks to scale 0.75.
    const QRectF from(layer->translation(), QSizeF(layer->scale(), layer->scale()));
    const QRectF to(translation, QSizeF(scale, scale));
    // Scale and translation travel together, packed in one rectangle.
    setValue(view, "transform", from, to, [guard](const QVariant& value) {
        const QRectF packed = value.toRectF();
        if (guard)
            guard->setTransform(packed.width(), packed.topLeft());
    });
}

void ViewAnimation::setBackgroundColor(QWidget* view, const QColor& color)
{
    if (!view)
        return;
    Layer* layer = Layer::of(view);
    QPointer<Layer> guard(layer);
    QColor from = layer->backgroundColor();
    if (from.alpha() == 0) {
        // Fade from a transparent version of the new colour, not from transparent black.
        from = color;
        from.setAlpha(0);
    }
    setValue(view, "backgroundColor", from, color, [guard](const QVariant& value) {
        if (guard)
            guard->setBackgroundColor(value.value<QColor>());
    });
}

void ViewAnimation::setProperty(QObject* target, const char* name, const QVariant& value)
{
    if (!target)
        return;
    QPointer<QObject> guard(target);
    const QByteArray property(name);
    // The type of the given value decides how it is mixed: an int moves in whole steps even if the
    // property itself is a real number.
    setValue(target, property, target->property(name), value, [guard, property](const QVariant& v) {
        if (guard)
            guard->setProperty(property.constData(), v);
    });
}

void ViewAnimation::transition(QWidget* view, double duration, const Animations& changes,
                               Completion completion)
{
    if (!view || Animator::instant() || duration <= 0 || !view->isVisible()) {
        if (changes)
            changes();
        if (completion)
            completion(true);
        return;
    }
    // A picture of the old look lies over the view and fades out while the view already
    // shows its new look underneath.
    auto* cover = new SnapshotView(view->grab(), view);
    cover->setGeometry(view->rect());
    // The picture is already taken, so the changes show in the view and not in the cover. They run
    // before the fade's own block, so the fade does not collect them.
    if (changes)
        changes();
    cover->show();
    cover->raise();
    QPointer<QWidget> guard(cover);
    run(
        duration, 0, easing(QEasingCurve(QEasingCurve::Linear)), [cover]() { setAlpha(cover, 0); },
        [guard, completion = std::move(completion)](bool finished) {
            // The cover may be gone by now, for instance deleted together with the view.
            if (guard)
                guard->deleteLater();
            if (completion)
                completion(finished);
        });
}
