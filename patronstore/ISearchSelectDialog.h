#pragma once

#include "patronstore/PatronStoreHost.h"

class QObject;

namespace patronstore {

// What the search needs of the selection dialog (frmSearchSelect in the widgets library).
class ISearchSelectDialog
{
public:
    virtual ~ISearchSelectDialog() = default;

    // False when the collection is missing or the list cannot be filled.
    virtual bool Initialise(MemberCollection colSearchResults) = 0;
    // Shows the dialog modally, owned by the window when one is given; returns once it is hidden
    // or closed.
    virtual void ShowModal(QObject *FormOwner) = 0;
    // True once the user closed the window instead of choosing.
    virtual bool Canceled() const = 0;
    // The chosen member alone after a choice; the collection Initialise received otherwise.
    virtual MemberCollection FinalResults() const = 0;
    // Closes the dialog from the program (not a cancel).
    virtual void Close() = 0;
};

} // namespace patronstore
