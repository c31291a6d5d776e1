#include "shell/ui/date_edit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>

#include "shell/ui/desenhos.h"

namespace {

const QString kEmpty = QStringLiteral("00/00/0000");

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent), calendar_(new QCalendarWidget(this))
{
    // Unfilled positions show as zeros, so an empty input reads "00/00/0000".
    setInputMask(QStringLiteral("99/99/9999;0"));
    setText(QString());

    QAction* drop = addAction(desenhos::calendario(), QLineEdit::TrailingPosition);
    drop->setToolTip(tr("Calendário"));
    connect(drop, &QAction::triggered, this, &DateEdit::showCalendar);

    calendar_->setWindowFlags(Qt::Popup);
    calendar_->setGridVisible(true);
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        setDate(d);
        calendar_->hide();
        setFocus();
    });
    connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& d) {
        setDate(d);
        calendar_->hide();
        setFocus();
    });
    connect(this, &QLineEdit::textChanged, this, [this] { emit dateChanged(date()); });
}

QDate DateEdit::date() const
{
    const QString t = displayText();  // "dd/mm/yyyy" with zeros where nothing was typed
    if (t.size() != 10)
        return {};
    bool okD = false, okM = false, okY = false;
    const int d = t.mid(0, 2).toInt(&okD);
    const int m = t.mid(3, 2).toInt(&okM);
    const int y = t.mid(6, 4).toInt(&okY);
    if (!okD || !okM || !okY || y < 1)
        return {};
    return QDate(y, m, d);  // invalid for 31/02 and the like
}

void DateEdit::setDate(const QDate& date)
{
    if (!date.isValid()) {
        setText(QString());
        return;
    }
    setText(QStringLiteral("%1%2%3")
                .arg(date.day(), 2, 10, QLatin1Char('0'))
                .arg(date.month(), 2, 10, QLatin1Char('0'))
                .arg(date.year(), 4, 10, QLatin1Char('0')));
}

bool DateEdit::isEmpty() const
{
    return displayText() == kEmpty;
}

void DateEdit::showCalendar()
{
    const QDate current = date();
    if (current.isValid())
        calendar_->setSelectedDate(current);
    else
        calendar_->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    calendar_->adjustSize();
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus();
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
