// The desktop's own file dialog for "Import save": org.freedesktop.portal.FileChooser over the session
// D-Bus (GDBus), asked from a thread of its own so the game keeps running while the dialog is open.
#pragma once

#include "app/host/save_transfer.h"

namespace hl {

// Fills in hooks.fileDialog; hooks.toGame must be set (the app sets it).
void InstallPortalFileDialog(SaveTransferHooks& hooks);
// Whether a dialog is open now (a press meanwhile opens no second one).
bool PortalDialogOpen();

}  // namespace hl
