#pragma once
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date input that may be left empty ("00/00/0000"), typed as dd/mm/yyyy digits or picked
// from a drop-down calendar (the button at its right, Alt+Down or F4).
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; invalid when the input is empty or does not hold a real date.
    QDate date() const;
    // An invalid date empties the input.
    void setDate(const QDate& date);
    bool isEmpty() const;           // "00/00/0000"
    bool holdsDate() const { return date().isValid(); }

    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

signals:
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCalendarWidget* calendar_;
};
