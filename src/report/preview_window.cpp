/*
 * Shows a laid-out Document in a window whose toolbar offers printing, export, saving and opening
 * report archives, a page outline, zoom, page moves and text search. The window keeps the current
 * page index, the zoom as a dpi, and one rendered image of the current page. PageView paints that
 * image centred and gets it from renderedPage, which renders again only when the page or the dpi
 * has changed. Every page move and zoom change ends in refresh, which updates the page spinner and
 * resizes the view to the page at the current dpi. exec shows the window maximised and
 * application-modal, then runs a local event loop until closeEvent emits closed.
 */
#include "report/preview_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "platform/app_error.h"
#include "platform/file_set.h"
#include "platform/message_service.h"
#include "report/engine.h"
#include "report/render.h"

namespace report {

namespace {
// The prompt shown in the search field at start; findNext treats it like an empty field, so
// pressing Enter on the prompt searches for nothing.
const QString kSearchDefault = QStringLiteral("<Texto a localizar>");
// Zoom limits in percent of the screen's logical dpi; they bound both a chosen percentage and the
// computed fit zooms.
constexpr int kMinZoom = 10, kMaxZoom = 800;
}

// Draws the current page only, when it is shown: a long report opens at once.
class PageView : public QWidget {
public:
    explicit PageView(PreviewWindow* owner) : QWidget(owner), owner_(owner) {
        // paintEvent fills the whole widget itself, so Qt can skip clearing the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        // With no pages only the dark background shows, and renderedPage is never asked for a
        // page.
        if (owner_->doc_.pageCount() == 0) return;
        const QImage& img = owner_->renderedPage();
        p.drawImage(pageOrigin(), img);
        if (!owner_->highlight_.isEmpty()) p.fillRect(highlightArea(), QColor(255, 220, 0, 110));
    }

public:
    // The page is centred. refresh makes the widget 16 px larger than the page, so the page gets
    // about an 8 px margin, and more when the viewport is larger.
    QPoint pageOrigin() {
        const QImage& img = owner_->renderedPage();
        return {(width() - img.width()) / 2, (height() - img.height()) / 2};
    }

    QRectF highlightArea() {
        // Item rectangles are in millimetres; k turns them into pixels at the current dpi, e.g. at
        // 96 dpi 1 mm is about 3.78 px.
        const double k = owner_->dpi_ / 25.4;
        const QRectF& h = owner_->highlight_;
        const QPoint at = pageOrigin();
        return {at.x() + h.x() * k, at.y() + h.y() * k, h.width() * k, h.height() * k};
    }

private:
    PreviewWindow* owner_;
};

PreviewWindow::PreviewWindow(Document doc, QWidget* parent) : QWidget(parent, Qt::Window), doc_(std::move(doc)) {
    setWindowTitle(doc_.shownTitle());
    // preview() keeps the window on the stack, so Qt must not delete it on close.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* bar = new QToolBar(this);
    // Adds a toolbar action with an optional shortcut and connects it to a slot of this window.
    auto act = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = bar->addAction(text);
        if (!key.isEmpty()) a->setShortcut(key);
        // A tool button pads its text with a blank on either side on top of the style's margin:
        // with them the toolbar needs more than 1000 pixels, and "Fechar" went to the overflow menu.
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            b->setMaximumWidth(b->sizeHint().width() - 2 * b->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    act(QStringLiteral("Imprimir"), QKeySequence::Print, &PreviewWindow::print);
    act(QStringLiteral("Exportar"), QKeySequence(), &PreviewWindow::exportDialog);
    act(QStringLiteral("Salvar arquivo"), QKeySequence::Save, &PreviewWindow::saveArchive);
    act(QStringLiteral("Abrir arquivo"), QKeySequence::Open, &PreviewWindow::openArchive);
    bar->addSeparator();
    act(QStringLiteral("Estrutura"), QKeySequence(), &PreviewWindow::toggleOutline);
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    // The item data selects the mode: 0 is the whole page, −1 the page width, and any positive
    // number a percentage.
    zoomBox_->addItem(QStringLiteral("Página inteira"), 0);
    zoomBox_->addItem(QStringLiteral("Largura da página"), -1);
    for (int z : {50, 75, 100, 150, 200, 300}) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    // activated fires even when the same entry is chosen again, so picking a fit zoom again
    // recomputes it.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
        const int z = zoomBox_->itemData(i).toInt();
        if (z == 0) zoomWholePage(); else if (z < 0) zoomPageWidth(); else setZoomPercent(z);
    });
    bar->addWidget(zoomBox_);
    bar->addSeparator();
    act(QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home), &PreviewWindow::firstPage);
    act(QStringLiteral("<"), QKeySequence(Qt::Key_PageUp), &PreviewWindow::previousPage);
    pageSpin_ = new QSpinBox(bar);
    // At least 1, so the range stays valid for a document with no pages.
    pageSpin_->setRange(1, std::max(1, doc_.pageCount()));
    // The spinner counts pages from 1 and goToPage from 0; editingFinished fires on Enter or when
    // focus leaves, not on every keystroke.
    connect(pageSpin_, &QSpinBox::editingFinished, this, [this] { goToPage(pageSpin_->value() - 1); });
    bar->addWidget(pageSpin_);
    pageCount_ = new QLabel(bar);
    bar->addWidget(pageCount_);
    act(QStringLiteral(">"), QKeySequence(Qt::Key_PageDown), &PreviewWindow::nextPage);
    act(QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End), &PreviewWindow::lastPage);
    bar->addSeparator();
    search_ = new QLineEdit(kSearchDefault, bar);
    // Room for the prompt whole; a wider field pushed the last controls off the toolbar.
    search_->setMinimumWidth(search_->fontMetrics().horizontalAdvance(kSearchDefault)
                             + 2 * search_->fontMetrics().averageCharWidth());
    search_->setMaximumWidth(260);
    connect(search_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // Typing in the field resets the search position, so the next search starts from the current
    // page again.
    connect(search_, &QLineEdit::textEdited, this, [this] { matchPage_ = matchItem_ = -1; });
    bar->addWidget(search_);
    act(QStringLiteral("Localizar"), QKeySequence::FindNext, &PreviewWindow::findNext);
    bar->addSeparator();
    // The window opens maximised: a way back to the dialog that does not need the title bar.
    act(QStringLiteral("Fechar"), QKeySequence(Qt::Key_Escape), &QWidget::close);

    outline_ = new QTreeWidget(this);
    outline_->setHeaderHidden(true);
    // Hidden until the Estrutura action toggles it.
    outline_->setVisible(false);
    connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        // Page entries and outline entries both carry their page index under Qt::UserRole.
        goToPage(it->data(0, Qt::UserRole).toInt());
    });
    view_ = new PageView(this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // eventFilter watches the viewport's resizes to keep the fit zooms fitted.
    scroll_->viewport()->installEventFilter(this);
    auto* split = new QSplitter(this);
    split->addWidget(outline_);
    split->addWidget(scroll_);
    // Extra width goes to the page view, not to the outline.
    split->setStretchFactor(1, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(bar);
    lay->addWidget(split, 1);
    lay->addWidget(status_);
    fillOutline();
    resize(1000, 700);
    // applyZoom reads the viewport size and refresh uses the dpi it sets, so both run after the
    // layout is built and in this order; later viewport resizes correct the fit through
    // eventFilter.
    applyZoom();
    refresh();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::fillOutline() {
    outline_->clear();
    std::vector<QTreeWidgetItem*> pages;
    for (int i = 0; i < doc_.pageCount(); ++i) {
        // One top-level entry per page; outline entries then become children of the page they
        // point to.
        auto* it = new QTreeWidgetItem(outline_, QStringList(QStringLiteral("Página %1").arg(i + 1)));
        it->setData(0, Qt::UserRole, i);
        pages.push_back(it);
    }
    for (const OutlineEntry& o : doc_.outline) {
        // Outline entries that point outside the document, or that have no text, are skipped.
        if (o.page < 0 || o.page >= int(pages.size()) || o.text.isEmpty()) continue;
        // The level is shown as two spaces of indent per level, not as depth in the tree.
        auto* it = new QTreeWidgetItem(pages[o.page], QStringList(QString(o.level * 2, QLatin1Char(' ')) + o.text));
        it->setData(0, Qt::UserRole, o.page);
    }
}

// The dpi relative to the screen's, rounded: 144 dpi on a 96 dpi screen is 150%.
int PreviewWindow::zoomPercent() const { return int(dpi_ / logicalDpiX() * 100.0 + 0.5); }

QString PreviewWindow::searchText() const { return search_->text(); }

bool PreviewWindow::outlineVisible() const { return !outline_->isHidden(); }

namespace {

// The user's documents folder, or the home folder on an account that has none.
QDir proposedFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the location is empty or is not an existing folder.
    return QDir(!docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath());
}

// The export's choices: OK exports, after the question before replacing a file; on "Não" or
// a failed export the dialog stays open with the format and the name as typed.
class ExportChoice : public QDialog {
public:
    ExportChoice(QWidget* parent, std::function<bool()> exported) : QDialog(parent), exported_(std::move(exported)) {}
    // OK runs the export callback and closes the dialog only when it returns true.
    void accept() override {
        if (exported_()) QDialog::accept();
    }

private:
    std::function<bool()> exported_;
};

void showError(const QString& text) {
    platform::MessageService::show(text, QStringLiteral("Erro"), platform::MsgIcon::Critical);
}

}  // namespace

QString PreviewWindow::proposedExportPath(ExportFormat format) {
    return proposedFolder().filePath(QStringLiteral("Report.") + formatInfo(format).extension);
}

QString PreviewWindow::proposedArchivePath() { return proposedFolder().filePath(QStringLiteral("ReportArchive.raf")); }

bool PreviewWindow::readyToExport(ExportFormat format, const QString& path) const {
    // exportFiles lists every file the export would write for this path, so the checks below cover
    // formats that write several files.
    const QStringList files = exportFiles(doc_, format, path);
    // What the export would refuse (a folder, a read-only file, a folder closed to writing, two
    // pages that end at one file) is told now, not after a question about replacing it.
    try {
        platform::filesToReplace(files);
    } catch (const platform::AppError& e) {
        showError(e.message());
        return false;
    }
    QStringList existing;
    for (const QString& f : files)
        if (QFileInfo::exists(f)) existing << QDir::toNativeSeparators(f);
    // No file would be overwritten, so there is nothing to ask.
    if (existing.isEmpty()) return true;
    // Names the first existing file and counts the rest: three existing files give "… e outros 2
    // …".
    const QString text =
        existing.size() == 1
            ? QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?").arg(existing.front())
            : QStringLiteral("Os arquivos \"%1\" e outros %2 desta exportação já existem.\nDeseja substituí-los?")
                  .arg(existing.front())
                  .arg(existing.size() - 1);
    // Enter keeps the file.
    return platform::MessageService::show(text, QStringLiteral("Exportar relatório"), platform::MsgIcon::Question,
                                          platform::MsgYes | platform::MsgNo, platform::MsgNo) == platform::MsgYes;
}

void PreviewWindow::exec() {
    // Application-modal plus a local event loop makes exec block like a dialog; control returns
    // only after closeEvent emits closed.
    setWindowModality(Qt::ApplicationModal);
    showMaximized();
    QEventLoop loop;
    connect(this, &PreviewWindow::closed, &loop, &QEventLoop::quit);
    loop.exec();
}

const QImage& PreviewWindow::renderedPage() {
    // Only one image is cached, so going back and forth between two pages renders each time;
    // rendered_ counts the renders.
    if (cachePage_ != page_ || cacheDpi_ != dpi_) {
        cache_ = pageImage(doc_, page_, dpi_);
        cachePage_ = page_;
        cacheDpi_ = dpi_;
        ++rendered_;
    }
    return cache_;
}

// An empty image when there are no pages, since renderedPage would have nothing to render.
QImage PreviewWindow::currentPageImage() { return doc_.pageCount() ? renderedPage() : QImage(); }

void PreviewWindow::refresh() {
    const int n = doc_.pageCount();
    // Signals are blocked so that setting the range and the value does not notify anything
    // connected to the spinner.
    pageSpin_->blockSignals(true);
    pageSpin_->setRange(1, std::max(1, n));
    pageSpin_->setValue(page_ + 1);
    pageSpin_->blockSignals(false);
    pageCount_->setText(QStringLiteral(" de %1 ").arg(n));
    const double k = dpi_ / 25.4;
    // The page at the current dpi plus 16 px, but never smaller than the viewport, so a small page
    // stays centred. Example: 297 mm at 96 dpi is 1122 px, so the view is 1138 px wide.
    view_->resize(QSize(int(doc_.pageSize.width() * k) + 16, int(doc_.pageSize.height() * k) + 16)
                      .expandedTo(scroll_->viewport()->size()));
    view_->update();
}

void PreviewWindow::applyZoom() {
    const double screen = logicalDpiX();
    // Taking off 16 px matches the margin refresh adds, so a fitted page makes a view no larger
    // than the viewport.
    const QSize vp = scroll_->viewport()->size() - QSize(16, 16);
    const double wholeWidth = doc_.pageSize.width() / 25.4, wholeHeight = doc_.pageSize.height() / 25.4;  // inches
    switch (zoomMode_) {
    case ZoomMode::Percent: dpi_ = screen * percent_ / 100.0; break;
    // Takes the smaller of the two fits: 297×210 mm in an 800×600 viewport gives min(784/11.69,
    // 584/8.27) ≈ min(67.0, 70.6), so 67.0 dpi.
    case ZoomMode::WholePage: dpi_ = std::min(vp.width() / wholeWidth, vp.height() / wholeHeight); break;
    case ZoomMode::PageWidth: dpi_ = vp.width() / wholeWidth; break;
    }
    // Every mode is clamped, fit zooms included, to between 10% and 800% of the screen's dpi.
    dpi_ = std::clamp(dpi_, screen * kMinZoom / 100.0, screen * kMaxZoom / 100.0);
}

// The whole-page and page-width zooms follow the room the page has.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == scroll_->viewport() && e->type() == QEvent::Resize) {
        // A percentage zoom keeps its dpi; refresh still runs so the view keeps covering the new
        // viewport.
        if (zoomMode_ != ZoomMode::Percent) applyZoom();
        refresh();
    }
    // The event is passed on and never consumed.
    return QWidget::eventFilter(watched, e);
}

void PreviewWindow::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // Emitted after the base class has handled the close, and it ends the loop in exec.
    emit closed();
}

void PreviewWindow::goToPage(int index) {
    if (doc_.pageCount() == 0) return;
    // Out-of-range indices are clamped, so previousPage on the first page and nextPage on the last
    // page stay where they are.
    index = std::clamp(index, 0, doc_.pageCount() - 1);
    // A highlight belongs to one page and is dropped on leaving it; findNext sets it again after
    // calling goToPage.
    if (index != page_) highlight_ = QRectF();
    page_ = index;
    refresh();
    // Every move shows the top of the page.
    scroll_->verticalScrollBar()->setValue(0);
    // Emitted on every call, even when the index did not change.
    emit pageChanged(page_);
}

void PreviewWindow::firstPage() { goToPage(0); }
void PreviewWindow::previousPage() { goToPage(page_ - 1); }
void PreviewWindow::nextPage() { goToPage(page_ + 1); }
void PreviewWindow::lastPage() { goToPage(doc_.pageCount() - 1); }

void PreviewWindow::setZoomPercent(int percent) {
    zoomMode_ = ZoomMode::Percent;
    // The percentage is clamped here, and applyZoom then clamps the resulting dpi again.
    percent_ = std::clamp(percent, kMinZoom, kMaxZoom);
    applyZoom();
    refresh();
}

void PreviewWindow::zoomWholePage() { zoomMode_ = ZoomMode::WholePage; applyZoom(); refresh(); }
void PreviewWindow::zoomPageWidth() { zoomMode_ = ZoomMode::PageWidth; applyZoom(); refresh(); }

void PreviewWindow::setSearchText(const QString& text) {
    search_->setText(text);
    // A new search text restarts the search from the current page.
    matchPage_ = matchItem_ = -1;
}

bool PreviewWindow::findNext() {
    const QString needle = search_->text();
    if (needle.isEmpty() || needle == kSearchDefault || doc_.pageCount() == 0) return false;
    // After a match the search goes on from the next item; otherwise it starts at the top of the
    // current page.
    int startPage = matchPage_ >= 0 ? matchPage_ : page_;
    int startItem = matchPage_ >= 0 ? matchItem_ + 1 : 0;
    const int n = doc_.pageCount();
    // n + 1 steps visit the start page twice, the second time from its first item, so matches
    // before the starting item on that page are found last.
    for (int step = 0; step <= n; ++step) {
        const int p = (startPage + step) % n;
        const auto& items = doc_.pages[p].items;
        for (int i = (step == 0 ? startItem : 0); i < int(items.size()); ++i) {
            if (items[i].isText() && items[i].text.contains(needle, Qt::CaseInsensitive)) {
                matchPage_ = p;
                matchItem_ = i;
                goToPage(p);
                // Set after goToPage, which clears the highlight when the page changes.
                highlight_ = items[i].rect;
                // At a large zoom the match may lie outside the part of the page in sight; a
                // box wider than the window is shown from the side its text is set against.
                const QRectF area = view_->highlightArea();
                const double x = items[i].align == Align::Left    ? area.left()
                                 : items[i].align == Align::Right ? area.right()
                                                                  : area.center().x();
                // ensureVisible takes a point and its margins: 50 px sideways, and half the box
                // height plus 20 px vertically, so the whole line height comes into view.
                scroll_->ensureVisible(int(x), int(area.center().y()), 50, int(area.height() / 2) + 20);
                view_->update();
                status_->clear();
                return true;
            }
        }
    }
    // No match anywhere: the search position and the highlight reset, and the status bar names the
    // text that was not found.
    matchPage_ = matchItem_ = -1;
    highlight_ = QRectF();
    view_->update();
    status_->setText(QStringLiteral("Texto não encontrado: ") + needle);
    return false;
}

void PreviewWindow::setOutlineVisible(bool visible) { outline_->setVisible(visible); }
void PreviewWindow::toggleOutline() { setOutlineVisible(!outlineVisible()); }

void PreviewWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc_.title);
    // All pages are preselected as the print range.
    printer.setFromTo(1, doc_.pageCount());
    // The print to a file proposes the export's file, not one in the folder the program started
    // from; naming it makes the printer a PDF one, and the default printer stays the choice.
    const bool toQueue = printer.outputFormat() == QPrinter::NativeFormat;
    printer.setOutputFileName(proposedExportPath(ExportFormat::Pdf));
    if (toQueue) printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) printTo(printer);
}

void PreviewWindow::printTo(QPrinter& printer) {
    printer.setDocName(doc_.title);
    printTo(PrintRequest::of(printer));
}

void PreviewWindow::printTo(const PrintRequest& request) {
    try {
        // printDocument's result goes to the status bar; an AppError clears the status bar and
        // shows a message box instead.
        status_->setText(printDocument(doc_, request));
    } catch (const platform::AppError& e) {
        status_->clear();
        showError(e.message());
    }
}

bool PreviewWindow::exportTo(ExportFormat format, const QString& path) {
    try {
        const QStringList files = exportDocument(doc_, format, path);
        // Every written file is listed, separated by commas.
        status_->setText(QStringLiteral("Gravado: ") + files.join(QStringLiteral(", ")));
        return true;
    } catch (const platform::AppError& e) {
        showError(e.message());
        return false;
    }
}

void PreviewWindow::exportDialog() {
    QComboBox* formats = nullptr;
    QLineEdit* file = nullptr;
    // Captures the pointer by reference because formats is created after the dialog; the callbacks
    // run only once it is set.
    auto formatOf = [&formats] { return ExportFormat(formats->currentData().toInt()); };
    ExportChoice dlg(this, [&] {
        const QString path = file->text().trimmed();
        // An empty path closes the dialog without exporting; otherwise the dialog closes only if
        // the replace check passes and the export succeeds.
        return path.isEmpty() || (readyToExport(formatOf(), path) && exportTo(formatOf(), path));
    });
    dlg.setWindowTitle(QStringLiteral("Exportar relatório"));
    formats = new QComboBox(&dlg);
    for (const FormatInfo& f : exportFormats()) formats->addItem(f.description, int(f.format));
    file = new QLineEdit(proposedExportPath(ExportFormat::Pdf), &dlg);
    file->setMinimumWidth(420);
    auto* browse = new QPushButton(QStringLiteral("..."), &dlg);
    // Changing the format swaps only the extension and keeps the folder and base name:
    // docs/Report.pdf becomes docs/Report plus the new format's extension.
    connect(formats, &QComboBox::currentIndexChanged, &dlg, [=] {
        QFileInfo fi(file->text());
        file->setText(fi.dir().filePath(fi.completeBaseName() + QLatin1Char('.') + formatInfo(formatOf()).extension));
    });
    // Copies the pointers and the formatOf lambda; formatOf still refers to formats by reference,
    // which holds while dlg.exec runs.
    connect(browse, &QPushButton::clicked, &dlg, [=, &dlg] {
        // The question before replacing comes with OK, once for every file the export writes.
        const QString f = QFileDialog::getSaveFileName(&dlg, QStringLiteral("Exportar relatório"), file->text(),
                                                       formatInfo(formatOf()).description, nullptr,
                                                       QFileDialog::DontConfirmOverwrite);
        // Cancelling the file dialog leaves the typed name as it was.
        if (!f.isEmpty()) file->setText(f);
    });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file, 1);
    fileRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Formato:"), formats);
    form->addRow(QStringLiteral("Arquivo:"), fileRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addLayout(form);
    lay->addWidget(buttons);
    // Runs modally; the dialog and every widget parented to it go away when the function returns.
    dlg.exec();
}

// "Não" to replacing a file, or a failed save, opens the choice again with the name chosen.
void PreviewWindow::saveArchive() {
    // The first proposal is ReportArchive.raf in the documents folder; each later round starts
    // from the name last chosen.
    QString f = proposedArchivePath();
    do {
        f = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar arquivo de relatório"), f,
                                         formatInfo(ExportFormat::Archive).description, nullptr,
                                         QFileDialog::DontConfirmOverwrite);
        // Cancelling the file dialog ends the loop without saving.
        if (f.isEmpty()) return;
    } while (!readyToExport(ExportFormat::Archive, f) || !exportTo(ExportFormat::Archive, f));
}

void PreviewWindow::openArchive() {
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir arquivo de relatório"),
                                                   proposedArchivePath(), formatInfo(ExportFormat::Archive).description);
    if (!f.isEmpty()) openArchiveFrom(f);
}

bool PreviewWindow::openArchiveFrom(const QString& path) {
    try {
        // The document is replaced only when loading succeeds; on an error the window keeps
        // showing the old one.
        doc_ = Document::loadFromFile(path);
    } catch (const platform::AppError& e) {
        showError(e.message());
        return false;
    }
    setWindowTitle(doc_.shownTitle());
    page_ = 0;
    // −1 forces renderedPage to render the new document even when the page index and the dpi are
    // unchanged.
    cachePage_ = -1;
    highlight_ = QRectF();
    matchPage_ = matchItem_ = -1;
    fillOutline();
    // The new document's page size may differ, so the fit zooms are recomputed.
    applyZoom();
    refresh();
    emit pageChanged(0);
    return true;
}

void preview(Report& report, QWidget* parent, const QString& title) {
    // The whole document is laid out before the window exists, while its pages render only as they
    // are shown.
    Document doc = layout(report);
    doc.caption = title;  // kept in the report archive
    PreviewWindow w(std::move(doc), parent);
    // Blocks until the window closes; the window is destroyed when the function returns.
    w.exec();
}

}  // namespace report
