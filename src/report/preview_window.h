#pragma once
// The screen preview: pages drawn on demand, navigation, zoom, text search, an outline of
// pages and groups (hidden at open), printing, export to files and the report archive.
#include <QImage>
#include <QWidget>

#include "report/export.h"
#include "report/page_model.h"
#include "report/print.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QTreeWidget;

namespace report {

class Report;
class PageView;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(Document doc, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    const Document& document() const { return doc_; }
    int currentPage() const { return page_; }  // from 0
    int zoomPercent() const;                   // the zoom in force, whatever its mode
    QString searchText() const;
    bool outlineVisible() const;
    QRectF highlight() const { return highlight_; }  // mm on the current page; empty when none
    int pagesRendered() const { return rendered_; }   // how many times a page was drawn

    // The files proposed in the user's documents folder, or in the home folder when there is none.
    static QString proposedExportPath(ExportFormat format);
    static QString proposedArchivePath();

    // Shows the window maximised and returns when it is closed.
    void exec();

    // The page as drawn on screen at the current zoom (what the view shows).
    QImage currentPageImage();

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void goToPage(int index);
    void setZoomPercent(int percent);
    void zoomWholePage();
    void zoomPageWidth();
    void setSearchText(const QString& text);
    bool findNext();  // from after the last match; wraps to the first page
    void setOutlineVisible(bool visible);
    void toggleOutline();

    void print();               // the platform's print dialog, then the printer
    void printTo(QPrinter& printer);
    // What went out is told in the status line, a print that did not as a message with the reason.
    void printTo(const PrintRequest& request);
    void exportDialog();        // format choice and file name, a question before replacing, then the export
    bool exportTo(ExportFormat format, const QString& path);  // errors shown as messages
    void saveArchive();         // asks for the file ("ReportArchive.raf" proposed), then as exportDialog
    void openArchive();
    bool openArchiveFrom(const QString& path);

signals:
    void closed();
    void pageChanged(int index);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class PageView;
    // Tells of any file the export would refuse to replace (a folder, a read-only file), and
    // asks the user before the export replaces any file; true to go on.
    bool readyToExport(ExportFormat format, const QString& path) const;
    enum class ZoomMode { Percent, WholePage, PageWidth };
    void applyZoom();
    void refresh();
    void fillOutline();
    const QImage& renderedPage();

    Document doc_;
    int page_ = 0;
    ZoomMode zoomMode_ = ZoomMode::WholePage;
    int percent_ = 100;
    double dpi_ = 96;
    QRectF highlight_;
    int matchPage_ = -1, matchItem_ = -1;
    int rendered_ = 0;
    QImage cache_;
    int cachePage_ = -1;
    double cacheDpi_ = 0;

    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QSpinBox* pageSpin_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* status_ = nullptr;
};

// Prints the report to the screen: lays it out and opens the preview, maximised, until the
// user closes it. The window is titled `title`, or by the document's name when it is empty.
void preview(Report& report, QWidget* parent = nullptr, const QString& title = {});

}  // namespace report
