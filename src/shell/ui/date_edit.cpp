/*
 * A dd/mm/yyyy date input kept in step with a hidden Typed twin. The visible edit shows missing
 * digits as zeros, while the twin's blank placeholder records which digits were really given.
 * Keys, input-method text, middle-click paste and menu edits go to the twin first, after the
 * cursor and selection are copied across. showTyped() then mirrors the twin back with blanks as
 * zeros. date() reads only the twin, text set from outside flows the other way through
 * adoptShown(), and each change of the twin's text emits dateChanged once.
 */
#include "shell/ui/date_edit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLocale>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <functional>
#include <memory>

#include "platform/message_service.h"
#include "shell/ui/desenhos.h"

namespace {

// The visible text when no digit is given; adoptShown() treats exactly this text as empty.
const QString kEmpty = QStringLiteral("00/00/0000");
const QChar kBlank = QLatin1Char(' ');

// Same cursor and selection, the selection's direction included.
void copyCursor(const QLineEdit& from, QLineEdit& to)
{
    const int cursor = from.cursorPosition();
    if (!from.hasSelectedText()) {
        to.setCursorPosition(cursor);
        return;
    }
    const int start = from.selectionStart();
    // With the cursor at the selection's start the selection runs right to left, so the anchor is
    // its end and the length comes out negative: selection 3..7 with the cursor at 3 gives anchor
    // 7, length -4.
    const int anchor = cursor == start ? from.selectionEnd() : start;
    to.setSelection(anchor, cursor - anchor);
}

}  // namespace

// The same mask with a blank that is no digit, never shown: every edit runs here first, with
// the line edit's own rules, and the input shows the outcome.
class DateEdit::Typed : public QLineEdit {
public:
    explicit Typed(QWidget* parent) : QLineEdit(parent)
    {
        // The space placeholder is what lets date() tell an unfilled position from a typed zero.
        setInputMask(QStringLiteral("99/99/9999; "));
        setText(QString());
        setFocusPolicy(Qt::NoFocus);
        setVisible(false);
    }
    using QLineEdit::keyPressEvent;

    // With the blanks as given: zeros on screen, "_" when the date is named.
    QString withBlanks(QChar blank) const { return displayText().replace(kBlank, blank); }
};

DateEdit::DateEdit(QWidget* parent)
    : QLineEdit(parent), calendar_(new QCalendarWidget(this)), typed_(new Typed(this))
{
    // Seeded with the twin's empty text so that construction emits no dateChanged.
    lastTyped_ = typed_->displayText();
    // Unfilled positions show as zeros, so an empty input reads "00/00/0000".
    setInputMask(QStringLiteral("99/99/9999;0"));
    setText(QString());
    // A drop would edit the input behind the typed digits' back.
    setAcceptDrops(false);

    QAction* drop = addAction(desenhos::calendario(), QLineEdit::TrailingPosition);
    drop->setToolTip(tr("Calendário"));
    connect(drop, &QAction::triggered, this, &DateEdit::showCalendar);

    calendar_->setWindowFlags(Qt::Popup);
    // Month and day names in Portuguese whatever the machine's locale, as the dates themselves.
    calendar_->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendar_->setGridVisible(true);
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    // Clicking a day and activating one both set the date, close the popup and give the focus back
    // to the input.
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
    // Changes from showTyped() or a passed-through key are flagged by selfEdit_; any other change
    // came from outside and is copied into the twin.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!selfEdit_)
            adoptShown();
    });
}

QDate DateEdit::date() const
{
    const QString t = typed_->displayText();  // "dd/mm/yyyy", blanks where nothing was given
    // Any blank means a missing digit, so the result is an invalid date.
    if (t.size() != 10 || t.contains(kBlank))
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
    // The digits are zero-padded and joined without slashes; the mask supplies them.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        typed_->setText(QString());
    else
        typed_->setText(QStringLiteral("%1%2%3")
                            .arg(date.day(), 2, 10, QLatin1Char('0'))
                            .arg(date.month(), 2, 10, QLatin1Char('0'))
                            .arg(date.year(), 4, 10, QLatin1Char('0')));
    showTyped();
}

bool DateEdit::isEmpty() const
{
    // Compares the visible text, so given digits that are all zeros also count as empty.
    return displayText() == kEmpty;
}

QString DateEdit::typedText() const
{
    return typed_->withBlanks(QLatin1Char('_'));
}

bool DateEdit::warnIfInvalid()
{
    // Empty inputs and complete real dates pass silently; a partial date or one such as 31/02
    // warns.
    if (isEmpty() || holdsDate())
        return false;
    platform::MessageService::show(QStringLiteral("Data inválida: %1").arg(typedText()), QStringLiteral("Atenção"),
                                   platform::MsgIcon::Warning);
    setFocus();
    return true;
}

template <typename Edit> void DateEdit::editTyped(Edit edit)
{
    copyCursor(*this, *typed_);
    edit();
    showTyped();
}

void DateEdit::cutTyped()
{
    if (!hasSelectedText())
        return;
    // Copied from the visible input, so missing digits reach the clipboard as zeros.
    copy();  // the digits as shown
    editTyped([this] { typed_->del(); });
}

void DateEdit::showTyped()
{
    // Without selfEdit_ the textChanged handler would feed this text back into the twin, turning
    // every shown zero into a given digit.
    selfEdit_ = true;
    setText(typed_->withBlanks(QLatin1Char('0')));
    selfEdit_ = false;
    copyCursor(*typed_, *this);
    notifyIfChanged();
}

void DateEdit::adoptShown()
{
    // Text set from outside (setText, clear): every digit shown counts as given, all zeros as
    // empty.
    const QString shown = displayText();
    // An all-zero text empties the twin; otherwise every shown digit, zeros included, becomes a
    // given one.
    typed_->setText(shown == kEmpty ? QString() : shown);
    notifyIfChanged();
}

void DateEdit::notifyIfChanged()
{
    const QString now = typed_->displayText();
    // Only a change of the twin's text emits, so a caret move or a repeated mirror emits nothing.
    if (now == lastTyped_)
        return;
    lastTyped_ = now;
    emit dateChanged(date());
}

void DateEdit::showCalendar()
{
    const QDate current = date();
    if (current.isValid())
        calendar_->setSelectedDate(current);
    else
    {
        const QDate pagina = emptyPage_.isValid() ? emptyPage_ : QDate::currentDate();
        calendar_->setCurrentPage(pagina.year(), pagina.month());
    }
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
    // Cut goes through cutTyped() so the removed digits become blanks in the twin rather than
    // zeros.
    if (event->matches(QKeySequence::Cut)) {
        cutTyped();
        event->accept();
        return;
    }
    copyCursor(*this, *typed_);
    const QString before = typed_->displayText();
    // A clone goes to the twin so the original event is still untouched for the pass-through
    // below.
    const std::unique_ptr<QKeyEvent> copia(event->clone());
    typed_->keyPressEvent(copia.get());
    // A change in the twin means the key was an edit: its result is mirrored and the visible edit
    // never sees the key.
    if (typed_->displayText() != before) {
        showTyped();
        event->accept();
        return;
    }
    // Moves, Return and the like; an edit that changed nothing here changes nothing there.
    selfEdit_ = true;
    QLineEdit::keyPressEvent(event);
    selfEdit_ = false;
    // If the pass-through left the visible text out of step with the twin, the twin's version is
    // shown again.
    if (displayText() != typed_->withBlanks(QLatin1Char('0')))
        showTyped();
}

void DateEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is applied; composition in progress is ignored, and the event is
    // accepted either way.
    if (!event->commitString().isEmpty() && !isReadOnly())
        editTyped([this, text = event->commitString()] { typed_->insert(text); });
    event->accept();
}

void DateEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()
        && rect().contains(event->position().toPoint())) {
        editTyped([this, text = clipboard->text(QClipboard::Selection)] { typed_->insert(text); });
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void DateEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // Undo, redo, cut, paste and delete are rewired to act on the twin; the other actions keep
    // their standard slots.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* a : menu->actions()) {
        const QString nome = a->objectName();
        std::function<void()> acao;
        if (nome == QLatin1String("edit-undo")) {
            a->setEnabled(typed_->isUndoAvailable());
            acao = [this] { editTyped([this] { typed_->undo(); }); };
        } else if (nome == QLatin1String("edit-redo")) {
            a->setEnabled(typed_->isRedoAvailable());
            acao = [this] { editTyped([this] { typed_->redo(); }); };
        } else if (nome == QLatin1String("edit-cut")) {
            acao = [this] { cutTyped(); };
        } else if (nome == QLatin1String("edit-paste")) {
            acao = [this] { editTyped([this] { typed_->paste(); }); };
        } else if (nome == QLatin1String("edit-delete")) {
            acao = [this] { editTyped([this] { typed_->del(); }); };
        }
        if (acao) {
            // Disconnecting first keeps the standard slot from also editing the visible input.
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, acao);
        }
    }
    menu->exec(event->globalPos());
}
