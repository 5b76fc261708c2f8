#include "pdv/app/app_style_sheets.h"

#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/shell/chrome_style.h"
#include "pdv/widgets/auth/auth_backdrop.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

void installAppStyleSheets(ProviderContainer& container) {
  ensureChromeStyle(container);
  // The customer, courier and freight cards of the editor's side panels are
  // also the customers page's list.
  ensureEditorStyle(container);
  installDialogStyles();
  ensureAuthStyle(container);
}

}  // namespace pdv
