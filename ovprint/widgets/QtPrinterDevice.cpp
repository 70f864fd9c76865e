#include "ovprint/widgets/QtPrinterDevice.h"

#include "ovprint/BillFile.h"
#include "platform/vbrt/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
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
    if (m_painter)
        closeDoc();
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
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Orvane bill"));
    m_outputFile.clear();
    const QString target = outputPrinter();
    if (target.isEmpty()) {
        m_outputFile = NewBillFile(m_pdfFolder);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_outputFile);
        printer->setPageLayout(receiptLayout());
    } else {
        printer->setPrinterName(target);
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get()))
        vbrt::raise(PrinterError, QStringLiteral("Printer error"));
    m_printer = std::move(printer);
    m_painter = std::move(painter);
}

void QtPrinterDevice::printText(const QString &text)
{
    if (!m_painter)
        beginDoc();
    const double dotsPerTwip = m_printer->resolution() / TwipsPerInch;
    const QFontMetricsF metrics(m_painter->font(), m_printer.get());
    const int lineTwips = qRound(metrics.height() / dotsPerTwip);
    const int pageTwips
        = qRound(m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height() / dotsPerTwip);

    const QStringList lines = text.split(QChar(10));
    for (const QString &line : lines) {
        // A line that would run off the page goes to the top of a new one.
        if (m_y > 0 && m_y + lineTwips > pageTwips) {
            m_printer->newPage();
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

void QtPrinterDevice::closeDoc()
{
    m_painter->end();
    m_painter.reset();
    m_printer.reset();
    m_x = 0;
    m_y = 0;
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
    m_printer->abort();
    closeDoc();
    // A bill written to a file is abandoned by removing what was written of it.
    if (!m_outputFile.isEmpty())
        QFile::remove(m_outputFile);
}

} // namespace ovprint
