/*
 * Collects steps in a small builder and plays them in order on the Layer of a widget. play() first
 * finishes what still runs on that widget, then either writes the end values directly, when
 * Animator is instant, or hands a copy of the steps to a Player. For a step played in time, next()
 * reads the start values, tick() writes the values between, and endStep() writes the final ones;
 * done() calls the completion after the last step.
 */
#include "Kit/Animation/LayerAnimation.h"

#include "Kit/Animation/Animator.h"
#include "Kit/Drawing/Layer.h"

#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr const char* kPlayerName = "_glimmet_layerAnimation";

struct Values
{
    qreal scale;
    qreal rotation;
    qreal borderWidth;
    qreal opacity;
};

Values read(const Layer* layer)
{
    return {layer->scale(), layer->rotation(), layer->borderWidth(), layer->opacity()};
}

// Deltas add to the start value, absolute values replace it, and fields the step leaves unset stay
// as they were. From scale 1, a scaleBy of -0.08 gives 0.92.
Values target(const Values& start, const LayerAnimation::Step& step)
{
    Values end = start;
    if (step.scaleBy)
        end.scale += *step.scaleBy;
    if (step.rotateBy)
        end.rotation += *step.rotateBy;
    if (step.borderWidth)
        end.borderWidth = *step.borderWidth;
    if (step.opacity)
        end.opacity = *step.opacity;
    return end;
}

// Writes just the properties the step sets, so that changes made elsewhere to the others meanwhile
// are not overwritten.
void write(Layer* layer, const Values& v, const LayerAnimation::Step& step)
{
    if (step.scaleBy)
        layer->setScale(v.scale);
    if (step.rotateBy)
        layer->setRotation(v.rotation);
    if (step.borderWidth)
        layer->setBorderWidth(v.borderWidth);
    if (step.opacity)
        layer->setOpacity(v.opacity);
}

Values mix(const Values& a, const Values& b, qreal t)
{
    auto lerp = [t](qreal x, qreal y) { return x + (y - x) * t; };
    return {lerp(a.scale, b.scale), lerp(a.rotation, b.rotation),
            lerp(a.borderWidth, b.borderWidth), lerp(a.opacity, b.opacity)};
}

// Plays the steps of one animation; a child of the animated widget.
class Player : public QObject
{
public:
    Player(QWidget* view, std::vector<LayerAnimation::Step> steps, std::function<void()> completion)
        : QObject(view)
        , m_layer(Layer::of(view))
        , m_steps(std::move(steps))
        , m_completion(std::move(completion))
    {
        setObjectName(QString::fromLatin1(kPlayerName));
        m_driver.setStartValue(0.0);
        m_driver.setEndValue(1.0);
        QObject::connect(&m_driver, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& value) { tick(value.toReal()); });
        QObject::connect(&m_driver, &QVariantAnimation::finished, this, [this]() {
            endStep();
            next();
        });
    }

    void start() { next(); }

    // Jumps to the end state of every remaining step.
    void finishNow()
    {
        // Stopping does not emit finished, so the driver does not call endStep() and next() as
        // well.
        m_driver.stop();
        if (m_index >= 0 && m_index < int(m_steps.size()))
            endStep();
        // The layer is read again for each remaining step because relative changes build on the
        // result of the step before.
        while (++m_index < int(m_steps.size())) {
            m_start = read(m_layer);
            endStep();
        }
        done();
    }

private:
    void next()
    {
        ++m_index;
        if (m_index >= int(m_steps.size())) {
            done();
            return;
        }
        const LayerAnimation::Step& step = m_steps[m_index];
        m_start = read(m_layer);
        m_end = target(m_start, step);
        const double seconds = step.duration * (step.autoreverse ? 2 : 1);
        // An autoreversing step of 0.1 s runs for 200 ms. The floor of 1 ms lets a zero duration
        // still pass through the driver.
        m_driver.setDuration(std::max(1, int(std::lround(seconds * 1000))));
        m_driver.start();
    }

    void tick(qreal t)
    {
        const LayerAnimation::Step& step = m_steps[m_index];
        // Autoreversing folds the progress: t of 0.25 gives 0.5, 0.5 gives 1, and 0.75 gives 0.5
        // again.
        const qreal phase = step.autoreverse ? (t < 0.5 ? 2 * t : 2 - 2 * t) : t;
        write(m_layer, mix(m_start, m_end, step.curve.valueForProgress(phase)), step);
    }

    void endStep()
    {
        const LayerAnimation::Step& step = m_steps[m_index];
        // The end is worked out from m_start because finishNow() does not fill m_end for the steps
        // it jumps over.
        write(m_layer, step.autoreverse ? m_start : target(m_start, step), step);
    }

    void done()
    {
        if (m_done)
            return;
        m_done = true;
        // With the name cleared first, a completion that starts a new animation on this widget
        // does not find this player again. Deletion is deferred because done() can run inside a
        // signal of m_driver, which is a member.
        setObjectName(QString());
        std::function<void()> completion = std::move(m_completion);
        deleteLater();
        if (completion)
            completion();
    }

    Layer* m_layer;
    std::vector<LayerAnimation::Step> m_steps;
    std::function<void()> m_completion;
    QVariantAnimation m_driver;
    int m_index = -1;
    Values m_start{};
    Values m_end{};
    bool m_done = false;
};

Player* playerOf(const QWidget* view)
{
    if (!view)
        return nullptr;
    // The cast relies on no other direct child using this name. Nested widgets are not searched,
    // so their animations do not count as this view's.
    return static_cast<Player*>(
        view->findChild<QObject*>(QString::fromLatin1(kPlayerName), Qt::FindDirectChildrenOnly));
}

} // namespace

LayerAnimation::LayerAnimation(QWidget* view)
    : m_view(view)
{}

LayerAnimation::Step& LayerAnimation::current()
{
    if (m_steps.empty())
        m_steps.emplace_back();
    return m_steps.back();
}

LayerAnimation& LayerAnimation::step(double duration, const QEasingCurve& curve)
{
    Step step;
    step.duration = duration;
    step.curve = curve;
    m_steps.push_back(step);
    return *this;
}

LayerAnimation& LayerAnimation::scaleBy(qreal delta)
{
    current().scaleBy = delta;
    return *this;
}

LayerAnimation& LayerAnimation::rotateBy(qreal degrees)
{
    current().rotateBy = degrees;
    return *this;
}

LayerAnimation& LayerAnimation::borderWidth(qreal width)
{
    current().borderWidth = width;
    return *this;
}

LayerAnimation& LayerAnimation::opacity(qreal opacity)
{
    current().opacity = opacity;
    return *this;
}

LayerAnimation& LayerAnimation::autoreverse()
{
    current().autoreverse = true;
    return *this;
}

bool LayerAnimation::isPlaying(const QWidget* view)
{
    return playerOf(view) != nullptr;
}

void LayerAnimation::finish(QWidget* view)
{
    if (Player* player = playerOf(view))
        player->finishNow();
}

void LayerAnimation::play(std::function<void()> completion)
{
    if (!m_view)
        return;
    finish(m_view);
    Layer* layer = Layer::of(m_view);
    if (Animator::instant()) {
        for (const Step& step : m_steps) {
            // An autoreversing step ends where it began, so there is nothing to write.
            if (!step.autoreverse)
                write(layer, target(read(layer), step), step);
        }
        if (completion)
            completion();
        return;
    }
    auto* player = new Player(m_view, m_steps, std::move(completion));
    player->start();
}
