/*
 * Defines the cash-register port's provider, which has no default and must be overridden.
 */
#include "pdv/ports/cashier_notifier_port.h"

namespace pdv {

const Provider<std::shared_ptr<CashierNotifierPort>> cashierNotifierPortProvider =
    Provider<std::shared_ptr<CashierNotifierPort>>::mustOverride("cashierNotifierPortProvider");

}  // namespace pdv
