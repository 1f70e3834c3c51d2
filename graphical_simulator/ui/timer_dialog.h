// The modeless "Interrupt timer" dialog: a level and an interval, Start and Stop.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include "interrupt_timer.h"

class QPushButton;
class QSpinBox;

namespace tallow {

/// Dialog "TIMER". Controls: the level field id 101 ("Interrupt level", 1 to 7, initially 7),
/// the interval field id 102 ("Timer interval (seconds)", 1 to 3600, initially 10), each
/// with its spin arrows; "Start" id 103 and "Stop" id 104 (disabled until started). The
/// timer keeps running while the dialog is hidden; Stop or closing the program stops it.
class TimerDialog : public QDialog {
    Q_OBJECT
public:
    TimerDialog(InterruptLine &line, QWidget *owner);

    const InterruptTimer &timer() const { return timer_; }

public slots:
    void start();
    void stop();

signals:
    /// The close box hid the dialog (the menu item unchecks).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void tick();
    void update_controls();

    InterruptTimer timer_;
    QTimer clock_;
    QElapsedTimer elapsed_;
    QSpinBox *level_;
    QSpinBox *interval_;
    QPushButton *start_;
    QPushButton *stop_;
};

} // namespace tallow
