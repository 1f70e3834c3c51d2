// A bare up-down control: two arrows that report steps and keep no value of their own.
#pragma once

#include <QAbstractSpinBox>

namespace tallow {

/// Reports each step: −1 for the up arrow, +1 for the down arrow (a reversed range, as
/// the classic up-down control has by default).
class SpinControl : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit SpinControl(QWidget *parent = nullptr);
    void stepBy(int steps) override;

signals:
    void stepped(int delta);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

} // namespace tallow
