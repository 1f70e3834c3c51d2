// Printing the document: 61 lines a page in a fixed-pitch font, in twips.
#include "main_window.h"

#include "print_box.h"
#include "print_layout.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>

namespace bittern {

// Untitled text is never printed.
void MainWindow::print_with_dialog() {
    if (path_.isEmpty()) return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintCollateCopies |
                                                       QAbstractPrintDialog::PrintShowPageSize;
    // The Selection choice is offered only when text is selected.
    if (editor_->textCursor().hasSelection()) options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted) return;
    // At least one copy, even if the printer reports zero.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1); // the copies are printed here, each from a new page
    print_to(printer, dialog.printRange() == QAbstractPrintDialog::Selection, copies);
}

// Prints the whole document once on the default printer without a dialog.
void MainWindow::print_default() {
    if (path_.isEmpty()) return;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        message(QMessageBox::Critical, QStringLiteral("Bittern"),
                QStringLiteral("No default printer is set up: %1 was not printed.").arg(name_));
        return;
    }
    QPrinter printer(info);
    print_to(printer, false, 1);
}

bool MainWindow::print_to(QPrinter &printer, bool selection_only, int copies) {
    QTextDocument *document = editor_->document();
    // An empty document returns success without starting the printer.
    if (document->isEmpty()) return true; // nothing to print
    int first = 0, last = document->blockCount() - 1;
    bool valid = true;
    if (selection_only) {
        const QTextCursor cursor = editor_->textCursor();
        first = document->findBlock(cursor.selectionStart()).blockNumber();
        // Ends at the character before selectionEnd, so a selection that stops at the start of a
        // line leaves that line out: a selection ending on block 5's first character gives last =
        // 4.
        last = document->findBlock(cursor.selectionEnd() - 1).blockNumber();
        valid = cursor.hasSelection() && last >= first;
    }
    auto failed = [&] {
        message(QMessageBox::Critical, QStringLiteral("Bittern"),
                QStringLiteral("Error or abort while printing %1").arg(name_), QMessageBox::Ok, this);
        return false;
    };
    if (!valid) return failed();

    QStringList lines;
    for (QTextBlock block = document->findBlockByNumber(first); block.isValid() && block.blockNumber() <= last;
         block = block.next())
        lines << block.text();
    const std::vector<QStringList> pages = paginate(lines);
    last_printed_pages = pages;

    printer.setDocName(name_);
    PrintBox box(name_, this);
    box.show();
    QPainter painter;
    // The box is shown before begin, so a failure here still reaches failed() with the box open;
    // it closes when box leaves scope.
    if (!painter.begin(&printer)) return failed();
    // Twips: 1440 to the inch.
    const double scale = printer.resolution() / 1440.0;
    painter.scale(scale, scale);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // After the twip scale, this size is in twips, so each line is print_line_height twips tall.
    font.setPixelSize(print_line_height);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // Stretches or narrows each line horizontally so that one character step equals
    // print_char_width twips, measured on 'M' in this fixed-pitch font.
    const double squeeze = print_char_width / metrics.horizontalAdvance(QLatin1Char('M'));

    bool ok = true;
    bool first_page = true;
    // first_page is shared across copies, so a new page is started before every page but the very
    // first, and each copy begins on a fresh sheet.
    for (int copy = 0; copy < copies && ok; ++copy) {
        for (const QStringList &page : pages) {
            if (!first_page && !printer.newPage()) {
                ok = false;
                break;
            }
            first_page = false;
            for (int k = 0; k < page.size(); ++k) {
                // Lets a click on Cancel be handled between lines; without this, aborted() could
                // not change during the loop.
                QApplication::processEvents();
                if (box.aborted()) {
                    ok = false;
                    break;
                }
                painter.save();
                // Line k is drawn print_top + k × print_line_height twips down; for example, the
                // third line (k = 2) sits two line heights below print_top.
                painter.translate(print_left, print_top + print_line_height * k);
                painter.scale(squeeze, 1.0);
                // Text is drawn from its baseline, so the ascent is added to put the top of the
                // line at the translated point.
                painter.drawText(QPointF(0, metrics.ascent()), page[k]);
                painter.restore();
            }
            if (!ok) break;
        }
    }
    // Cancel and a failed newPage both abort the job before the painter ends.
    if (!ok) printer.abort();
    const bool ended = painter.end();
    box.hide();
    if (!ok || !ended) return failed();
    return true;
}

} // namespace bittern
