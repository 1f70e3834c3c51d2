// The up-down control.
#include "spin_control.h"

#include <QLineEdit>

namespace tallow {

SpinControl::SpinControl(QWidget *parent) : QAbstractSpinBox(parent) {
    setButtonSymbols(UpDownArrows);
    setFocusPolicy(Qt::NoFocus);
    lineEdit()->setReadOnly(true);
    lineEdit()->setFocusPolicy(Qt::NoFocus);
    setFixedWidth(18);
}

// Qt passes +1 for the up arrow; negating it gives −1 for up and +1 for down.
void SpinControl::stepBy(int steps) { emit stepped(-steps); }

} // namespace tallow
