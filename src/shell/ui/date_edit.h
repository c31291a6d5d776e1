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

    // The date shown; invalid unless all eight digits were given and form a real date.
    QDate date() const;
    // An invalid date empties the input.
    void setDate(const QDate& date);
    bool isEmpty() const;           // "00/00/0000"
    bool holdsDate() const { return date().isValid(); }
    // The input as given, "_" where a digit is missing: "31/03/201_".
    QString typedText() const;
    // Something that is neither empty nor a date: says "Data inválida" naming it, takes the
    // focus and answers true.
    bool warnIfInvalid();

    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }
    // The month the calendar opens on while the input holds no date (default: today's).
    void setEmptyPage(const QDate& date) { emptyPage_ = date; }

signals:
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Typed;

    template <typename Edit> void editTyped(Edit edit);
    void cutTyped();
    void showTyped();
    void adoptShown();
    void notifyIfChanged();

    QCalendarWidget* calendar_;
    // What was given, blank where nothing was: the input itself shows zeros there and cannot
    // tell a typed zero from a missing digit.
    Typed* typed_;
    QString lastTyped_;
    bool selfEdit_ = false;  // the input's text changes on our account
    QDate emptyPage_;
};
