#pragma once

#include "ovprint/IPrinterDevice.h"

#include <QString>

#include <memory>

class QBuffer;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace ovprint {

// The printer over Qt Print Support. The current printer starts as the system's default
// printer. Where no printer is set up at all, bills are written as PDF files, one per
// document, into the given folder, on a page as wide as a till roll. Such a file is made in
// memory and written whole when the document ends: a bill the disk does not take fails there,
// and leaves no file.
class QtPrinterDevice : public IPrinterDevice
{
public:
    explicit QtPrinterDevice(QString pdfFolder);
    ~QtPrinterDevice() override;

    QStringList printerNames() override;
    QString currentPrinter() const override { return m_current; }
    bool selectPrinter(const QString &deviceName) override;

    int currentX() const override { return m_x; }
    void setCurrentX(int twips) override { m_x = twips; }
    int currentY() const override { return m_y; }
    void setCurrentY(int twips) override { m_y = twips; }

    void printText(const QString &text) override;
    void endDoc() override;
    void killDoc() override;

    // The installed printer documents go to now; "" when they are written as PDF files.
    QString outputPrinter() const;
    // The PDF file of the last document begun without a printer ("" when it went to a printer).
    QString lastOutputFile() const { return m_outputFile; }

private:
    void beginDoc();
    // Ends the painting and lets go of the document; true when the painter ended well.
    bool dropDoc();
    void closeDoc();

    QString m_pdfFolder;
    QString m_current;
    QString m_outputFile;
    // The document: for an installed printer, or a PDF made in memory.
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QBuffer> m_pdf;
    std::unique_ptr<QPdfWriter> m_pdfWriter;
    QPagedPaintDevice *m_device = nullptr;
    int m_resolution = 0;
    std::unique_ptr<QPainter> m_painter;
    int m_x = 0;
    int m_y = 0;
};

} // namespace ovprint
