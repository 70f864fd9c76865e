/*
 * A preview dialog for a report: a contents tree built from the table of contents beside a
 * scrolling view of one page, with navigation and print buttons. The dialog holds the current page
 * index in m_page. PageView keeps references to the dialog's document and to that index, so
 * showPage only changes m_page and asks for a repaint. PreviewViewer serves IReportViewer with
 * this dialog, and its printReport goes to the default printer without it.
 */
#include "platform/report/widgets/ReportPreview.h"

#include "platform/report/PageRenderer.h"

#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace report {

namespace {

// Holds a contents item's 1-based page number.
constexpr int kPageRole = Qt::UserRole + 1;
// Pixels of grey desk around the sheet.
constexpr int kPaperGap = 12;

// One page on a grey desk, at the screen's own scale (a point of paper is a point on screen).
class PageView : public QWidget
{
public:
    // Both are references to the dialog's own members, so the view reads the current page each
    // time it paints.
    PageView(const Document &document, const int &page, QWidget *parent)
        : QWidget(parent)
        , m_document(document)
        , m_page(page)
    {
        const QSize paper = paperSize();
        // For a 612-point page at 96 dpi: 816 pixels plus 24 of desk gives 840, and the scroll
        // area scrolls anything larger.
        setFixedSize(paper.width() + 2 * kPaperGap, paper.height() + 2 * kPaperGap);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const QSize paper = paperSize();
        const QRect sheet(kPaperGap, kPaperGap, paper.width(), paper.height());
        // The dark shadow, offset 3 pixels, is painted first so the white sheet covers all of it
        // but its edge.
        painter.fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
        painter.fillRect(sheet, Qt::white);
        painter.translate(sheet.topLeft());
        // After scaling, one unit is a point, which is what paintPage draws in.
        painter.scale(scale(), scale());
        paintPage(painter, m_document, m_page);
    }

private:
    double scale() const { return logicalDpiX() / 72.0; }
    QSize paperSize() const
    {
        return QSize(qRound(m_document.pageSize.width() * scale()), qRound(m_document.pageSize.height() * scale()));
    }

    const Document &m_document;
    const int &m_page;
};

} // namespace

ReportPreview::ReportPreview(const Document &document, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_document.title.isEmpty() ? QStringLiteral("Report") : m_document.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_first = new QPushButton(tr("First"), this);
    m_previous = new QPushButton(tr("Previous"), this);
    m_next = new QPushButton(tr("Next"), this);
    m_last = new QPushButton(tr("Last"), this);
    auto *print = new QPushButton(tr("Print..."), this);
    m_first->setObjectName(QStringLiteral("btnFirst"));
    m_previous->setObjectName(QStringLiteral("btnPrevious"));
    m_next->setObjectName(QStringLiteral("btnNext"));
    m_last->setObjectName(QStringLiteral("btnLast"));
    print->setObjectName(QStringLiteral("btnPrint"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(110);
    m_pageLabel->setAlignment(Qt::AlignCenter);

    auto *bar = new QHBoxLayout;
    bar->addWidget(print);
    bar->addSpacing(16);
    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addStretch();

    m_contents = new QTreeWidget(this);
    m_contents->setObjectName(QStringLiteral("treeContents"));
    m_contents->setHeaderLabel(tr("Contents"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollPage"));
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageView = new PageView(m_document, m_page, m_scroll);
    m_pageView->setObjectName(QStringLiteral("pageView"));
    m_scroll->setWidget(m_pageView);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_scroll);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 220, m_pageView->width() + 24 });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(int(m_document.pages.size()) - 1); });
    connect(print, &QPushButton::clicked, this, &ReportPreview::printWithDialog);
    // Items keep 1-based pages, so 1 is subtracted; an item without a page is ignored.
    connect(m_contents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const QVariant page = item->data(0, kPageRole);
        if (page.isValid())
            showPage(page.toInt() - 1);
    });

    buildContents();
    // The wider size leaves room for the contents tree.
    resize(m_document.toc.isEmpty() ? 880 : 1110, 770);
    updateNavigation();
}

void ReportPreview::buildContents()
{
    // A report names a heading again for each of its rows, and the last level can hold a child
    // per distinct amount: each heading finds its children by text in a hash of its own, so the
    // tree builds in time linear in the entries. The tree is put together apart from the widget
    // and handed over whole, so the view does not follow each insertion.
    QList<QTreeWidgetItem *> headings;
    QHash<const QTreeWidgetItem *, QHash<QString, QTreeWidgetItem *>> childrenOf;
    for (const TocEntry &entry : m_document.toc) {
        QTreeWidgetItem *parent = nullptr;
        for (const QString &level : entry.path.split(QLatin1Char('\\'))) {
            // childrenOf[nullptr] holds the top-level headings, and operator[] makes an empty slot
            // on first use. "East\Sales" and then "East\Costs" create East once, with two children
            // under it.
            QTreeWidgetItem *&found = childrenOf[parent][level];
            if (!found) {
                found = new QTreeWidgetItem(QStringList { level });
                // A heading leads to the first page any of its entries stands on.
                found->setData(0, kPageRole, entry.page);
                if (parent)
                    parent->addChild(found);
                else
                    headings.append(found);
            }
            parent = found;
        }
    }
    // The tree widget takes ownership of the items handed to it.
    m_contents->addTopLevelItems(headings);
    m_contents->setVisible(!m_document.toc.isEmpty());
}

void ReportPreview::showPage(int pageIndex)
{
    const int last = int(m_document.pages.size()) - 1;
    // max(last, 0) keeps the bounds ordered for std::clamp when there are no pages, which leaves
    // m_page at 0.
    m_page = std::clamp(pageIndex, 0, std::max(last, 0));
    updateNavigation();
    m_pageView->update();
    // Each page shown starts scrolled to its top left.
    m_scroll->ensureVisible(0, 0);
}

void ReportPreview::updateNavigation()
{
    const int count = int(m_document.pages.size());
    // With no pages, the label reads "Page 0 of 0", and count - 1 is -1, so Next and Last stay
    // disabled.
    m_pageLabel->setText(tr("Page %1 of %2").arg(count ? m_page + 1 : 0).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < count - 1);
    m_last->setEnabled(m_page < count - 1);
}

void ReportPreview::printWithDialog()
{
    QPrinter printer;
    // Full page puts the origin at the paper's edge, to match the zero margins that printDocument
    // sets.
    printer.setFullPage(true);
    printer.setDocName(m_document.title);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printDocument(m_document, printer);
}

void PreviewViewer::showReport(const Document &document, bool modal)
{
    // A modal preview is deleted once exec returns. A modeless one deletes itself on close through
    // WA_DeleteOnClose.
    auto *preview = new ReportPreview(document, m_parent);
    if (modal) {
        preview->exec();
        delete preview;
        return;
    }
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
}

bool PreviewViewer::printReport(const Document &document)
{
    return printToDefaultPrinter(document);
}

} // namespace report
