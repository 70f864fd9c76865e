#pragma once

#include <QString>
#include <QStringList>

namespace ovprint {

// The printer of the original library: the installed printers, the current one, and a text
// page written line by line at a position in twips (1/1440 inch) measured from the top left
// corner of the printable area. The current printer is shared by every bill of a run: a
// printer made current by one bill stays current for the next.
class IPrinterDevice
{
public:
    virtual ~IPrinterDevice() = default;

    // Device names of the installed printers, in the system's order (empty when none is set up).
    // Raises a run-time error when they cannot be collected.
    virtual QStringList printerNames() = 0;

    // Device name of the current printer ("" when there is none to name).
    virtual QString currentPrinter() const = 0;
    // Makes the installed printer with exactly this device name current; false, and the current
    // printer kept, when none matches.
    virtual bool selectPrinter(const QString &deviceName) = 0;

    virtual int currentX() const = 0;
    virtual void setCurrentX(int twips) = 0;
    virtual int currentY() const = 0;
    virtual void setCurrentY(int twips) = 0;

    // Prints the text at the current position in the printer's current font, starting a
    // document when none is open. Each line feed starts a new line at the left edge; afterwards
    // the position is the left edge of the next line.
    virtual void printText(const QString &text) = 0;
    // Ends the open document, which sends it to the printer.
    virtual void endDoc() = 0;
    // Abandons the open document, so the next text starts a document of its own. Nothing
    // happens when no document is open.
    virtual void killDoc() = 0;
};

} // namespace ovprint
