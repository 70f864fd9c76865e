#pragma once

#include "platform/report/IReportViewer.h"
#include "platform/report/ReportDocument.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

// The report preview: one page at a time with page navigation, the table of contents as a
// tree beside it (hidden when the report has none) and a Print button.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    explicit ReportPreview(const Document &document, QWidget *parent = nullptr);

    int currentPage() const { return m_page; } // 0-based
    void showPage(int pageIndex);

private:
    void buildContents();
    void updateNavigation();
    void printWithDialog();

    Document m_document;
    int m_page = 0;
    QWidget *m_pageView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QTreeWidget *m_contents = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPushButton *m_first = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_last = nullptr;
};

// The viewer programs hand to report code: previews in this window, prints to the default
// printer.
class PreviewViewer : public IReportViewer
{
public:
    explicit PreviewViewer(QWidget *parent = nullptr)
        : m_parent(parent)
    { }
    void showReport(const Document &document, bool modal) override;
    bool printReport(const Document &document) override;

private:
    QWidget *m_parent;
};

} // namespace report
