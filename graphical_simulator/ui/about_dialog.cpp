// The About box: processor name, program name, version, copyright, icon.
#include "about_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallow {

// Draws the same chip picture at 16, 32 and 48 pixels, so the icon can supply the size closest to
// each request.
QIcon program_icon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // At size 32, pin is 4: the pins stand at x = 8, 16 and 24, running from y 0 to 4 and from
        // 28 to 32.
        const double pin = size / 8.0;
        // The pen width is size / 24 but at least 1, so it is 1 at size 16 and 2 at size 48.
        p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, size / 24.0)));
        for (int i = 1; i < 4; ++i) {
            const double x = i * size / 4.0;
            p.drawLine(QPointF(x, 0), QPointF(x, pin));
            p.drawLine(QPointF(x, size - pin), QPointF(x, size));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 48));
        // At size 32 the body is the rectangle (2, 4, 28, 24), which leaves the pin ends uncovered
        // above and below.
        p.drawRoundedRect(QRectF(pin / 2, pin, size - pin, size - 2 * pin), size / 10.0, size / 10.0);
        p.setPen(QColor(255, 220, 90));
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The text size is 5/16 of the icon but at least 6 pixels: 10 at size 32, and 6 rather
        // than 5 at size 16.
        font.setPixelSize(std::max(6, size * 5 / 16));
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, "Z80");
        icon.addPixmap(pixmap);
    }
    return icon;
}

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    setObjectName("ABOUTDLG");
    setWindowTitle(tr("About Tallow Simulator"));

    auto *icon_frame = new QLabel;
    icon_frame->setObjectName("about_icon");
    icon_frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The 32-pixel picture sits in a fixed 44 by 44 frame, which leaves room for the sunken
    // border.
    icon_frame->setPixmap(program_icon().pixmap(32, 32));
    icon_frame->setFixedSize(44, 44);
    icon_frame->setAlignment(Qt::AlignCenter);

    auto *processor = new QLabel("Z80");
    processor->setObjectName("about_processor");
    QFont big = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    big.setPixelSize(18);
    big.setWeight(QFont::DemiBold);
    big.setItalic(true);
    processor->setFont(big);

    auto *name = new QLabel("Tallow Simulator");
    name->setObjectName("about_name");
    auto *version = new QLabel("version 1.00");
    version->setObjectName("about_version");
    auto *copyright = new QLabel("Copyright (c) 2026 the Z80 suite developers");
    copyright->setObjectName("about_copyright");

    auto *texts = new QVBoxLayout;
    texts->addWidget(processor);
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addWidget(copyright);

    auto *top = new QHBoxLayout;
    top->addWidget(icon_frame, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(texts);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // The object names let tests find each label and the OK button.
    buttons->button(QDialogButtonBox::Ok)->setObjectName("id_1");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setLayout(layout);
}

} // namespace tallow
