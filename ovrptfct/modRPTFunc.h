#pragma once

#include <QImage>
#include <QString>

namespace report {
struct Shown;
}

// Helpers every report of the factory shares.
namespace ovrptfct {

// The caption printed in a report header's "Sort by:" field; empty for sorts without one.
QString GetSortCaption(int eSort);

// "Page n", "Printed at: " with the clock's general date, and the library's version.
void FillPageFooter(int page, report::Shown &fldPrintedAt, report::Shown &fldPage, report::Shown &fldVersion);

// "Orvane Reports version: major.minor.revision".
QString VersionText();

// The product logo banner of the page headers (134 x 17).
QImage ProductLogo();

} // namespace ovrptfct
