#pragma once

#include "Kit/Controls/SPSegmentedControl.h"
#include "Views/QRCellCodeItem.h"

#include <QPointer>
#include <optional>

// What the two kind selectors of the code page share: a segmented control with one segment
// per kind, a kind that follows the user's choice, and a report to the owner whenever the kind
// changes from one value to another. Kinds travel as their raw values here; the two cells
// give them their types.
class QRCellSelector : public QRCellCodeItem,
                       public SPSegmentControlCellStyleDelegate,
                       public SPSegmentControlDelegate
{
    Q_OBJECT

public:
    SPSegmentedControl* segmentedControl() const { return m_segmentedControl; }

    // SPSegmentControlCellStyleDelegate
    void selectedState(SPSegmentedControlCell* cell, int index) override;
    void normalState(SPSegmentedControlCell* cell, int index) override;
    // SPSegmentControlDelegate: the selectors do nothing while the indicator is dragged.
    void indicatorViewRelativPosition(qreal, SPSegmentedControl*) override {}

protected:
    struct Segment
    {
        QString title;
        QString imageName; // empty = text only
    };
    struct Look
    {
        QColor tint;         // border and indicator
        QColor shadow;       // indicator shadow
        bool labelColourSet; // segments start in the label colour (else the segment's own)
    };

    QRCellSelector(const FormLoader& loadForm, QWidget* parent);
    // Builds the segments; called by the subclass once it is set up.
    void setUp(const QList<Segment>& segments, const Look& look);

    std::optional<int> rawType() const { return m_type; }
    // Assigning the kind: reports a change from one present value to another, then moves
    // the control to it.
    void setRawType(std::optional<int> type);
    virtual void report(int newType) = 0;

    void updateAppearance() override;

private:
    void restyleSegment(SPSegmentedControlCell* cell, const QColor& colour, bool animated);

    QPointer<SPSegmentedControl> m_segmentedControl;
    std::optional<int> m_type;
};
