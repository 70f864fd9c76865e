#pragma once

namespace ovpro {

class clsOV_Main;
class IConsoleMenus;

// Puts the sibling programs of the install records into the View menu's add-ins and the
// drop-down of the toolbar's "applaunch" button, in record order; records without a name are
// programs that are not installed.
void LoadAddInsMenu(clsOV_Main &objMain, IConsoleMenus &frm);

} // namespace ovpro
