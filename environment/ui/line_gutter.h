// The strip left of the editor text with line numbers and error or warning marks.
#pragma once

#include <QWidget>

namespace bittern {

class SourceEditor;

class LineGutter : public QWidget {
    Q_OBJECT
public:
    explicit LineGutter(SourceEditor *editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    SourceEditor *editor_;
};

} // namespace bittern
