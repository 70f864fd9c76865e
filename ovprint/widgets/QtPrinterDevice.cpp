#include "ovprint/widgets/QtPrinterDevice.h"

#include "ovprint/BillFile.h"
#include "platform/files/FileStatements.h"
#include "platform/vbrt/VbError.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace ovprint {
namespace {

constexpr double TwipsPerInch = 1440.0;
// The run time's "Printer error".
constexpr int PrinterError = 482;

// A till roll: 80 mm wide, with the few millimetres a receipt printer cannot reach.
QPageLayout receiptLayout()
{
    return QPageLayout(QPageSize(QSizeF(80, 200), QPageSize::Millimeter, QStringLiteral("Receipt roll")),
        QPageLayout::Portrait, QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
}

} // namespace

QtPrinterDevice::QtPrinterDevice(QString pdfFolder)
    : m_pdfFolder(std::move(pdfFolder))
    , m_current(QPrinterInfo::defaultPrinterName())
{ }

QtPrinterDevice::~QtPrinterDevice()
{
    // A document still open when the run ends is sent as it stands, as the system did.
    if (m_painter) {
        try {
            closeDoc();
        } catch (const vbrt::VbError &) {
            // Nobody is left to tell.
        }
    }
}

QStringList QtPrinterDevice::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

bool QtPrinterDevice::selectPrinter(const QString &deviceName)
{
    if (deviceName.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(deviceName))
        return false;
    m_current = deviceName;
    return true;
}

QString QtPrinterDevice::outputPrinter() const
{
    return m_current.isEmpty() || QPrinterInfo::printerInfo(m_current).isNull() ? QString() : m_current;
}

void QtPrinterDevice::beginDoc()
{
    m_outputFile.clear();
    const QString target = outputPrinter();
    if (target.isEmpty()) {
        m_outputFile = NewBillFile(m_pdfFolder);
        m_pdf = std::make_unique<QBuffer>();
        m_pdf->open(QIODevice::WriteOnly);
        m_pdfWriter = std::make_unique<QPdfWriter>(m_pdf.get());
        m_pdfWriter->setTitle(QStringLiteral("Orvane bill"));
        m_pdfWriter->setPageLayout(receiptLayout());
        m_device = m_pdfWriter.get();
        m_resolution = m_pdfWriter->resolution();
    } else {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setDocName(QStringLiteral("Orvane bill"));
        m_printer->setPrinterName(target);
        m_device = m_printer.get();
        m_resolution = m_printer->resolution();
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device)) {
        dropDoc();
        vbrt::raise(PrinterError, QStringLiteral("Printer error"));
    }
}

void QtPrinterDevice::printText(const QString &text)
{
    if (!m_painter)
        beginDoc();
    const double dotsPerTwip = m_resolution / TwipsPerInch;
    const QFontMetricsF metrics(m_painter->font(), m_device);
    const int lineTwips = qRound(metrics.height() / dotsPerTwip);
    const int pageTwips = qRound(m_device->pageLayout().paintRectPixels(m_resolution).height() / dotsPerTwip);

    const QStringList lines = text.split(QChar(10));
    for (const QString &line : lines) {
        // A line that would run off the page goes to the top of a new one.
        if (m_y > 0 && m_y + lineTwips > pageTwips) {
            m_device->newPage();
            m_y = 0;
        }
        QString shown = line;
        if (shown.endsWith(QChar(13)))
            shown.chop(1);
        m_painter->drawText(QPointF(m_x * dotsPerTwip, m_y * dotsPerTwip + metrics.ascent()), shown);
        m_x = 0;
        m_y += lineTwips;
    }
}

bool QtPrinterDevice::dropDoc()
{
    const bool ended = m_painter && (!m_painter->isActive() || m_painter->end());
    m_painter.reset();
    m_device = nullptr;
    m_pdfWriter.reset();
    m_pdf.reset();
    m_printer.reset();
    m_x = 0;
    m_y = 0;
    return ended;
}

void QtPrinterDevice::closeDoc()
{
    // The PDF is complete once its painter has ended and its writer has gone.
    const bool toFile = m_pdf != nullptr;
    QByteArray pdf;
    if (toFile) {
        m_painter->end();
        m_pdfWriter.reset();
        pdf = m_pdf->data();
    }
    if (!dropDoc())
        vbrt::raise(PrinterError, QStringLiteral("Printer error"));
    if (toFile)
        platform::writeWholeFile(m_outputFile, pdf);
}

void QtPrinterDevice::endDoc()
{
    if (!m_painter)
        return;
    closeDoc();
}

void QtPrinterDevice::killDoc()
{
    if (!m_painter)
        return;
    // Nothing of a bill written to a file has been written yet.
    if (m_printer)
        m_printer->abort();
    dropDoc();
}

} // namespace ovprint
