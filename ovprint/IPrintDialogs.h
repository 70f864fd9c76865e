#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace ovdblib {
class clsOVRegPrint;
}

// What the bill printer needs of its two dialogs. The dialogs are windows and live in the
// widgets library (frmSelectPrinter, frmFlexPrint); the program hands factories for them to the
// bill printer, so the printer's rules stay usable, and testable, without a window system.
namespace ovprint {

class IPrinterSelectDialog
{
public:
    virtual ~IPrinterSelectDialog() = default;
    // Fills the dialog; must be called before it is shown.
    virtual bool Initialise(const QString &sDefaultPrinter) = 0;
    // Shows the dialog modally; returns once it is hidden or closed.
    virtual void ShowModal() = 0;
    virtual bool Canceled() const = 0;
    virtual QString DefaultPrinter() const = 0;
};

class IPageSetupDialog
{
public:
    virtual ~IPageSetupDialog() = default;
    virtual bool InitialisePageSetup(const QString &sTempalte, bool bolIsVertical, bool bolOnlyValues) = 0;
    virtual void ShowModal() = 0;
    virtual bool Canceled() const = 0;
    virtual QString ReceiptPrefix() const = 0;
    virtual int32_t ReceiptNo() const = 0;
    virtual bool IsVertical() const = 0;
    virtual bool OnlyValues() const = 0;
    virtual QString Template() const = 0;
};

using PrinterSelectFactory = std::function<std::unique_ptr<IPrinterSelectDialog>()>;
// The page set-up shows the receipt counter of these print settings.
using PageSetupFactory
    = std::function<std::unique_ptr<IPageSetupDialog>(std::shared_ptr<ovdblib::clsOVRegPrint> settings)>;

} // namespace ovprint
