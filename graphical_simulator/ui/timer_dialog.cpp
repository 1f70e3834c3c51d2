// The "Interrupt timer" dialog driving an InterruptTimer from a coarse clock.
#include "timer_dialog.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tallow {

namespace {
/// How often the clock looks at the time: fine enough for one-second intervals.
constexpr int tick_ms = 100;
} // namespace

// Both spin boxes take their ranges and starting values from InterruptTimer's own constants.
TimerDialog::TimerDialog(InterruptLine &line, QWidget *owner)
    : QDialog(owner), timer_(line) {
    setObjectName("TIMER");
    setWindowTitle("Interrupt timer");
    setModal(false);

    level_ = new QSpinBox(this);
    level_->setObjectName("id_101");
    level_->setRange(InterruptTimer::min_level, InterruptTimer::max_level);
    level_->setValue(InterruptTimer::default_level);
    interval_ = new QSpinBox(this);
    interval_->setObjectName("id_102");
    interval_->setRange(InterruptTimer::min_interval, InterruptTimer::max_interval);
    interval_->setValue(InterruptTimer::default_interval);
    start_ = new QPushButton("Start", this);
    start_->setObjectName("id_103");
    stop_ = new QPushButton("Stop", this);
    stop_->setObjectName("id_104");

    auto *fields = new QFormLayout;
    fields->addRow("Interrupt level", level_);
    fields->addRow("Timer interval (seconds)", interval_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // The clock fires every 100 ms whatever the interval is. The interval is counted by the timer
    // from the elapsed milliseconds passed to it.
    clock_.setInterval(tick_ms);
    connect(&clock_, &QTimer::timeout, this, &TimerDialog::tick);
    connect(start_, &QPushButton::clicked, this, &TimerDialog::start);
    connect(stop_, &QPushButton::clicked, this, &TimerDialog::stop);
    update_controls();
}

void TimerDialog::start() {
    // When the timer refuses to start, nothing else starts and the controls stay unchanged.
    // elapsed_ starts before the clock, so the first tick measures from this moment.
    if (!timer_.start(level_->value(), interval_->value())) return;
    elapsed_.start();
    clock_.start();
    update_controls();
}

void TimerDialog::stop() {
    timer_.stop();
    clock_.stop();
    update_controls();
}

// restart() returns the milliseconds since the previous start or restart and resets the count. A
// tick that arrives late, say at 130 ms, passes 130, so the delay is not lost.
void TimerDialog::tick() { timer_.advance(elapsed_.restart()); }

// The fields are locked while the timer runs, so they keep showing the values given to start().
void TimerDialog::update_controls() {
    const bool running = timer_.running();
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    level_->setEnabled(!running);
    interval_->setEnabled(!running);
}

// The event is ignored, so the dialog is only hidden and survives. clock_ is left running, so a
// started timer keeps counting.
void TimerDialog::closeEvent(QCloseEvent *event) {
    hide();
    event->ignore();
    emit closed();
}

} // namespace tallow
