// The stack window "STACK": 16 words from SP + offset, with SP's row marked.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QListWidget;

namespace tallow {

class RunControl;
class SpinControl;

class StackWindow : public QDialog {
    Q_OBJECT
public:
    StackWindow(RunControl &control, QWidget *parent = nullptr);

    /// Re-reads SP and memory.
    void refresh();
    /// The list is disabled while a run goes on.
    void set_running(bool running);
    /// Reset and opening: back to SP.
    void reset_offset();
    /// The spin control's step: the offset moves by 2 bytes per step.
    void step(int delta);
    int16_t offset() const { return offset_; }
    /// The row carrying "SP  ==>", or -1.
    int mark_row() const;
    QListWidget *list() const { return list_; }

signals:
    /// The close box: the menu item loses its check mark.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    RunControl &control_;
    QListWidget *list_;
    std::array<QLabel *, 16> marks_{};
    SpinControl *spin_;
    int16_t offset_ = 0;
};

} // namespace tallow
