// The message dialog of the Assemble command.
#include "compile_dialog.h"

#include "diagnostic_line.h"
#include "marlin_api.h"

#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace bittern {

namespace {

// Entries hold "file<TAB>line<TAB>text": drawn in three columns under the headings,
// while the item's text stays the entry as written.
class EntryDelegate : public QStyledItemDelegate {
public:
    // stops holds the pixel offset of each column's left edge, one per tab-separated part.
    EntryDelegate(const QList<int> &stops, QObject *parent) : QStyledItemDelegate(parent), stops_(stops) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // The text is cleared before the base control is drawn, so the style paints background,
        // selection and focus without text. The parts are then drawn column by column.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        // While the row is selected the highlighted-text colour is used, so the text stays
        // readable on the selection.
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        const QStringList parts = text.split(QLatin1Char('\t'));
        for (int i = 0; i < parts.size(); ++i) {
            // Parts beyond the last stop all start at the last stop. For example, with stops {0,
            // L, T}, "a.asm\t12\tbad" draws at 2, L+2 and T+2. The first two parts are clipped at
            // the next stop and the last part runs to the row's right edge.
            int x = opt.rect.left() + 2 + (i < stops_.size() ? stops_[i] : stops_.last());
            int right = i + 1 < parts.size() && i + 1 < stops_.size() ? opt.rect.left() + stops_[i + 1]
                                                                      : opt.rect.right();
            // The width is clamped to 0 in case x already lies past the right bound.
            painter->drawText(QRect(x, opt.rect.top(), std::max(0, right - x), opt.rect.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Wide enough for the columns, so that the list scrolls sideways for long texts.
        QString text = index.data().toString();
        int last = text.lastIndexOf(QLatin1Char('\t'));
        int tabs = int(text.count(QLatin1Char('\t')));
        // The last part starts at the stop indexed by the number of tabs. With no tab, lastIndexOf
        // gives -1, so the whole text is measured from 0. With more tabs than stops, only the text
        // after the last tab is counted from 0.
        int x = tabs < stops_.size() ? stops_[tabs] : 0;
        size.setWidth(std::max(size.width(), x + option.fontMetrics.horizontalAdvance(text.mid(last + 1)) + 8));
        return size;
    }

private:
    QList<int> stops_;
};

// These are the lists in layout order. showOnly walks them to show exactly one.
const int list_ids[] = {MARLIN_LIST_PROGRESS, MARLIN_LIST_ERRORS, MARLIN_LIST_WARNINGS,
                        MARLIN_LIST_ERROR_FILES, MARLIN_LIST_WARNING_FILES};

} // namespace

// The dialog is non-modal and deletes itself when closed. The title uses the lower-cased file
// name.
CompileDialog::CompileDialog(const QString &fileName, QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("CompileDlg"));
    setWindowTitle(QStringLiteral("Assemble %1").arg(fileName.toLower()));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics metrics(fixed);
    // Columns: the file name padded to 20 characters, then the line number, then the text.
    const int line_column = metrics.horizontalAdvance(QString(21, QLatin1Char('M')));
    const int text_column = line_column + metrics.horizontalAdvance(QStringLiteral("MMMMMMM"));
    const QList<int> stops{0, line_column, text_column};

    auto *headings = new QHBoxLayout;
    headings->setSpacing(0);
    // Heading widths follow the delegate's stops (+2 for its offset), so each label sits over its
    // column. The last heading has width 0 and takes stretch 1 to fill the rest. heading() finds
    // the labels as "id_104" to "id_106".
    const struct { int id; const char *text; int width; } heading_rows[] = {
        {104, "Messages", line_column}, {105, "", text_column - line_column}, {106, "", 0}};
    for (const auto &h : heading_rows) {
        auto *label = new QLabel(QString::fromLatin1(h.text), this);
        label->setObjectName(QStringLiteral("id_%1").arg(h.id));
        label->setFont(fixed);
        if (h.width)
            label->setFixedWidth(h.width + 2);
        headings->addWidget(label, h.width ? 0 : 1);
    }

    auto *lists = new QVBoxLayout;
    lists->addLayout(headings);
    // Each list is named "id_<list id>" so that list() can find it. Only the progress list starts
    // visible.
    for (int id : list_ids) {
        auto *list = new QListWidget(this);
        list->setObjectName(QStringLiteral("id_%1").arg(id));
        list->setFont(fixed);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setItemDelegate(new EntryDelegate(stops, list));
        list->setVisible(id == MARLIN_LIST_PROGRESS);
        lists->addWidget(list, 1);
    }
    // Double-clicking an error or warning entry requests a jump, and the flag tells which list it
    // came from.
    connect(list(MARLIN_LIST_ERRORS), &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { itemActivated(true, item); });
    connect(list(MARLIN_LIST_WARNINGS), &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { itemActivated(false, item); });

    auto *buttons = new QVBoxLayout;
    // Errors starts disabled and Warnings hidden until finish() finds entries for them. Files
    // starts hidden.
    const struct { int id; const char *text; bool visible, enabled; } button_rows[] = {
        {101, "Cancel", true, true},
        {102, "&Errors", true, false},
        {103, "&Warnings", false, false},
        {999, "Files", false, true},
    };
    for (const auto &b : button_rows) {
        auto *button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QStringLiteral("id_%1").arg(b.id));
        // No button is auto-default, so Enter reaches keyPressEvent, which decides by done_.
        button->setAutoDefault(false);
        button->setVisible(b.visible);
        button->setEnabled(b.enabled);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    button(101)->setDefault(true);
    connect(button(101), &QPushButton::clicked, this, &QDialog::close);
    connect(button(102), &QPushButton::clicked, this, &CompileDialog::toggleErrors);
    connect(button(103), &QPushButton::clicked, this, &CompileDialog::toggleWarnings);
    connect(button(999), &QPushButton::clicked, this, &CompileDialog::showFiles);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    // The initial size is 72 M's wide and 14 font lines high.
    resize(metrics.horizontalAdvance(QString(72, QLatin1Char('M'))), 14 * metrics.height());
}

// Lookups go by object name among direct children and give nullptr when nothing matches. Only
// add_string checks for that.
QListWidget *CompileDialog::list(int id) const {
    return findChild<QListWidget *>(QStringLiteral("id_%1").arg(id), Qt::FindDirectChildrenOnly);
}
QPushButton *CompileDialog::button(int id) const {
    return findChild<QPushButton *>(QStringLiteral("id_%1").arg(id), Qt::FindDirectChildrenOnly);
}
QLabel *CompileDialog::heading(int id) const {
    return findChild<QLabel *>(QStringLiteral("id_%1").arg(id), Qt::FindDirectChildrenOnly);
}

// The counts are simply the number of entries in the error and warning lists.
int CompileDialog::errorCount() const { return list(MARLIN_LIST_ERRORS)->count(); }
int CompileDialog::warningCount() const { return list(MARLIN_LIST_WARNINGS)->count(); }

// An unknown list id is ignored. Text is decoded from the local 8-bit encoding.
void CompileDialog::add_string(int list_id, const std::string &text) {
    if (QListWidget *target = list(list_id)) {
        target->addItem(QString::fromLocal8Bit(text.data(), qsizetype(text.size())));
        // The event loop does not run during the assembly: show the progress now, but
        // not for every one of many thousand entries.
        if (isVisible() && target->isVisible() && (!repainted_.isValid() || repainted_.elapsed() >= 50)) {
            target->repaint();
            repainted_.start();
        }
    }
}

void CompileDialog::message_box(const std::string &text) {
    // The text is trimmed and passed with the owner widget to the error_message_ callback.
    error_message_(parentWidget(), QString::fromLocal8Bit(text.data(), qsizetype(text.size())).trimmed());
}

// Positions are kept at their entry index in the error or warning vector, so row N of a list
// matches position N. Indices outside 0 to 1000000 are dropped, which bounds the resize. Skipped
// indices get default positions with an empty file.
void CompileDialog::diagnostic_position(const DiagnosticPosition &position) {
    auto &positions = position.is_error ? error_positions_ : warning_positions_;
    if (position.entry_index < 0 || position.entry_index > 1000000)
        return;
    if (positions.size() <= std::size_t(position.entry_index))
        positions.resize(std::size_t(position.entry_index) + 1);
    DiagnosticPosition &kept = positions[std::size_t(position.entry_index)];
    kept = position;
    // Relative to the current directory of the call, which is the output directory.
    if (!kept.file.empty())
        kept.file = QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(kept.file)))
                        .toStdString();
}

// Call this once the assembly ends. It enables Errors and shows Warnings only when they have
// entries, and appends the summary to the progress list. It also sets done_, so Enter then closes
// and Esc no longer does, and it renames Cancel to OK.
QString CompileDialog::finish() {
    const QString summary = QString::fromStdString(assembly_summary(errorCount(), warningCount()));
    if (errorCount() > 0)
        button(102)->setEnabled(true);
    if (warningCount() > 0) {
        button(103)->setVisible(true);
        button(103)->setEnabled(true);
    }
    list(MARLIN_LIST_PROGRESS)->addItem(summary);
    done_ = true;
    button(101)->setText(QStringLiteral("OK"));
    return summary;
}

// Hides every list except the one given.
void CompileDialog::showOnly(QListWidget *shown) {
    for (int id : list_ids)
        list(id)->setVisible(list(id) == shown);
}

void CompileDialog::setHeadings(const QString &a, const QString &b, const QString &c) {
    heading(104)->setText(a);
    heading(105)->setText(b);
    heading(106)->setText(c);
}

// Switches between the error list and the progress list, with headings to match.
void CompileDialog::toggleErrors() {
    if (!errors_shown_) {
        showOnly(list(MARLIN_LIST_ERRORS));
        setHeadings(QStringLiteral("File"), QStringLiteral("Line"), QStringLiteral("Error"));
        button(102)->setText(QStringLiteral("&Messages"));
    } else {
        showOnly(list(MARLIN_LIST_PROGRESS));
        setHeadings(QStringLiteral("Message"), QString(), QString());
        button(102)->setText(QStringLiteral("&Errors"));
    }
    // Clearing warnings_shown_ keeps the two toggles from both believing their list is on screen.
    errors_shown_ = !errors_shown_;
    // The other list is no longer shown: its button goes back to its own name.
    warnings_shown_ = false;
    button(103)->setText(QStringLiteral("&Warnings"));
}

// The counterpart of toggleErrors for the warning list. It resets the error toggle in the same
// way.
void CompileDialog::toggleWarnings() {
    if (!warnings_shown_) {
        showOnly(list(MARLIN_LIST_WARNINGS));
        setHeadings(QStringLiteral("File"), QStringLiteral("Line"), QStringLiteral("Warning"));
        button(103)->setText(QStringLiteral("&Messages"));
    } else {
        showOnly(list(MARLIN_LIST_PROGRESS));
        setHeadings(QStringLiteral("Message"), QString(), QString());
        button(103)->setText(QStringLiteral("&Warnings"));
    }
    warnings_shown_ = !warnings_shown_;
    errors_shown_ = false;
    button(102)->setText(QStringLiteral("&Errors"));
}

// Shows only the error-files list, with blank headings.
void CompileDialog::showFiles() {
    showOnly(list(MARLIN_LIST_ERROR_FILES));
    setHeadings(QString(), QString(), QString());
}

// If the row is out of range, only is_error is set in the result. listed_file comes from the files
// list at the same row, when that row exists. Line and message are parsed from the entry text. A
// position recorded for the row with a non-empty file overrides both file and line.
DiagnosticJump CompileDialog::jumpFor(bool is_error, int row) const {
    DiagnosticJump jump;
    jump.is_error = is_error;
    QListWidget *entries = list(is_error ? MARLIN_LIST_ERRORS : MARLIN_LIST_WARNINGS);
    QListWidget *files = list(is_error ? MARLIN_LIST_ERROR_FILES : MARLIN_LIST_WARNING_FILES);
    if (row < 0 || row >= entries->count())
        return jump;
    if (row < files->count())
        jump.listed_file = files->item(row)->text();
    const DiagnosticLine parsed = parse_diagnostic_line(entries->item(row)->text().toStdString());
    jump.line = parsed.line;
    jump.message = QString::fromStdString(parsed.message);
    const auto &positions = is_error ? error_positions_ : warning_positions_;
    if (std::size_t(row) < positions.size() && !positions[std::size_t(row)].file.empty()) {
        jump.file = QString::fromStdString(positions[std::size_t(row)].file);
        jump.line = positions[std::size_t(row)].line;
    }
    return jump;
}

// The row of the clicked item in its own list selects the entry.
void CompileDialog::itemActivated(bool is_error, QListWidgetItem *item) {
    QListWidget *entries = list(is_error ? MARLIN_LIST_ERRORS : MARLIN_LIST_WARNINGS);
    emit jumpRequested(jumpFor(is_error, entries->row(item)));
}

void CompileDialog::keyPressEvent(QKeyEvent *event) {
    // Enter closes once the assembly is done and does nothing before.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (done_)
            close();
        return;
    }
    // Esc closes only while the assembly is not done.
    if (event->key() == Qt::Key_Escape) {
        if (!done_)
            close();
        return;
    }
    // All other keys get the default dialog handling.
    QDialog::keyPressEvent(event);
}

// activated is emitted each time the dialog becomes the active window, and the base class still
// handles the event.
void CompileDialog::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit activated();
    QDialog::changeEvent(event);
}

} // namespace bittern
